// Qt's own per-user files (its settings, its shader cache) kept inside the folders the system names.
#pragma once

namespace tarvek {

// Qt derives its per-user folders from HOME and the XDG variables as text,
// so a home whose name is no valid UTF-8 would give it a look-alike folder
// beside the real one (the bytes replaced by U+FFFD) to write into. Where
// that would happen, Qt's settings (the file dialog's state) go into the
// user's configuration folder, reached through a handle this process keeps
// on it, and the shader cache is not kept on disk. Call before the
// application object is made, and again whenever HOME or the XDG variables
// change.
void keepQtFilesInTheUsersFolders();

} // namespace tarvek
