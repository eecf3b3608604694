// The start-up: per-user folders made and filled on the first run, the marker written and removed.
#include "shell/startup.h"

#include "platform/prompts.h"
#include "runtime/atomic_file.h"
#include "runtime/file_util.h"
#include "runtime/path_util.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace tarvek {

namespace fs = std::filesystem;

namespace {

// Makes one folder level only; parents must already exist. A failure comes back as a sentence that
// names the folder and the system's reason.
FileStatus makeFolder(const std::string& folder)
{
  std::error_code error;
  fs::create_directory(folder, error);
  if (error)
    return FileStatus::failure("Could not create the folder \"" + folder +
                               "\": " + error.message() + ".");
  return FileStatus::success();
}

} // namespace

FileStatus copyFolderFiles(const std::string& source, const std::string& target)
{
  // The target is made before the source is checked, so a missing source still leaves an empty
  // target folder.
  if (!folderExists(target)) {
    if (auto status = makeFolder(target); !status)
      return status;
  }
  if (!folderExists(source))
    return FileStatus::success();
  std::error_code error;
  // A listing error, whether on opening or on stepping, ends the loop and is reported after it. A
  // copy error returns at once.
  for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Names starting with '.' are skipped, and so is anything that is not a regular file, such as
    // a sub-folder.
    if (name.empty() || name[0] == '.' || !it->is_regular_file())
      continue;
    const std::string to = withTrailingSlash(target) + name;
    // A non-empty file already in the target is kept as it is. An empty one is replaced, which is
    // why the copy overwrites.
    if (isNonEmptyFile(to))
      continue;
    std::error_code copyError;
    fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, copyError);
    if (copyError)
      return FileStatus::failure("Could not copy \"" + it->path().string() + "\" to \"" + to +
                                 "\": " + copyError.message() + ".");
  }
  if (error)
    return FileStatus::failure("Could not list the folder \"" + source + "\": " + error.message() +
                               ".");
  return FileStatus::success();
}

StartupState startUp(const std::string& configFolder, const std::string& homeFolder,
                     const std::string& programFolder, bool decimalComma, Prompts& prompts)
{
  StartupState state;
  // Present while the styled buttons are chosen; the next start reads it.
  state.styledButtonsMarker = withTrailingSlash(configFolder) + "tarvek/styled_buttons";
  state.styledButtons = isNonEmptyFile(state.styledButtonsMarker);
  state.decimalComma = decimalComma;
  state.userFolder = withTrailingSlash(homeFolder) + "tarvek/";
  state.exportFolder = state.userFolder + "Export/";
  state.importFolder = state.userFolder + "Import/";
  state.imagesFolder = state.userFolder + "Images/";
  state.pdfFolder = state.userFolder + "PDF/";

  // An existing user folder means set-up is done. Nothing is copied again, even if its sub-folders
  // have gone.
  if (folderExists(state.userFolder))
    return state;
  prompts.message("The following user folder will be created:\r\n" + state.userFolder +
                      "\r\n\r\nIt holds the folders Export, Import, Images and PDF, with the "
                      "sample files of the program folder.",
                  "Folder Setup", MessageIcon::Information);
  // When the user folder cannot be made, no sub-folder is tried. The returned state still holds
  // all the paths.
  if (auto status = makeFolder(state.userFolder); !status) {
    prompts.message(status.error(), {}, MessageIcon::Exclamation);
    return state;
  }
  const std::string program = withTrailingSlash(programFolder);
  // The program folder's source names are upper-case; the user's targets are mixed-case.
  const std::pair<const char*, const std::string*> copies[] = {{"EXPORT/", &state.exportFolder},
                                                               {"IMPORT/", &state.importFolder},
                                                               {"IMAGES/", &state.imagesFolder},
                                                               {"PDF/", &state.pdfFolder}};
  for (const auto& [from, to] : copies) {
    // Each failed folder is reported on its own, and the remaining folders are still copied.
    if (auto status = copyFolderFiles(program + from, *to); !status)
      prompts.message(status.error(), {}, MessageIcon::Exclamation);
  }
  return state;
}

FileStatus writeStyledButtonsMarker(const std::string& markerPath)
{
  std::error_code error;
  // An error making the marker's parent folder is not returned here; the write's own status is.
  fs::create_directories(fs::path(markerPath).parent_path(), error);
  return writeFileAtomic(markerPath, "styled buttons\n");
}

void deleteStyledButtonsMarker(const std::string& markerPath)
{
  // Only a non-empty marker is removed. An empty one already reads as absent at start.
  if (isNonEmptyFile(markerPath))
    deleteFile(markerPath);
}

} // namespace tarvek
