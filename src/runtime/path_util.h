// Path names split into folder, file name and extension, and where the program's data lies.
#pragma once

#include <string>
#include <string_view>

namespace tarvek {

// Paths use "/" as separator and are kept as the system gives them: bytes,
// never decoded, so a name that is no valid UTF-8 still names its file. None
// of these functions touches the disk except executableFolder,
// findProgramFolder, chooseProgramFolder, userHomeFolder, userConfigFolder
// and userCacheFolder.

// The path with "/" appended unless it already ends in one; "" gives "/".
std::string withTrailingSlash(std::string_view path);

// The text after the last "/": "/a/b/c.xyz" gives "c.xyz", "/a/b/" gives "",
// a path without "/" comes back whole.
std::string fileNamePart(std::string_view path);

// The path up to and including the last "/": "/a/b/c.xyz" gives "/a/b/".
// A path without "/" comes back whole; "" gives "".
std::string folderPart(std::string_view path);

// The path without the extension of its last component: "/a/b/tube.xyz"
// gives "/a/b/tube", "tube.tar.gz" gives "tube.tar". A dot in a folder name
// is no extension: "/home/u/v1.2/tube" comes back whole.
std::string withoutExtension(std::string_view path);

// The folder of the running program's executable, without a final "/";
// "" when the system does not tell.
std::string executableFolder();

// The user's home folder, its bytes as the environment holds them: $HOME
// when set and not empty, else the password database's home. No final "/":
// the root folder gives "".
std::string userHomeFolder();

// The user's configuration folder, its bytes as the environment holds them:
// $XDG_CONFIG_HOME when set and not empty, else userHomeFolder()/.config.
// No final "/".
std::string userConfigFolder();

// The user's cache folder, its bytes as the environment holds them:
// $XDG_CACHE_HOME when set and not empty, else $HOME/.cache; "" when HOME is
// unset or empty too.
std::string userCacheFolder();

// The program folder's data (tarvek.dat, lib/, DATA/, help/), ending in "/".
std::string findProgramFolder();

// findProgramFolder's rule with its inputs given: dataDirOverride
// (TARVEK_DATA_DIR) when not empty; else <binaryFolder>/../share/tarvek when
// that folder exists (an installed program); else the source tree's data
// folder, for a program run from its build tree.
std::string chooseProgramFolder(std::string_view dataDirOverride, std::string_view binaryFolder);

} // namespace tarvek
