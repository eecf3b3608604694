// Taking paths apart by their slashes, and finding the program's data folder.
#include "runtime/path_util.h"

#include "runtime/file_util.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

#ifndef TARVEK_SOURCE_DATA_DIR
#error "TARVEK_SOURCE_DATA_DIR must name the source tree's data folder"
#endif

namespace tarvek {

std::string withTrailingSlash(std::string_view path)
{
  std::string result(path);
  if (result.empty() || result.back() != '/')
    result += '/';
  return result;
}

std::string fileNamePart(std::string_view path)
{
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string folderPart(std::string_view path)
{
  auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(0, slash + 1));
}

std::string withoutExtension(std::string_view path)
{
  auto nameStart = path.rfind('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  auto dot = path.rfind('.');
  if (dot == std::string_view::npos || dot < nameStart)
    return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string chooseProgramFolder(std::string_view dataDirOverride, std::string_view binaryFolder)
{
  if (!dataDirOverride.empty())
    return withTrailingSlash(dataDirOverride);
  if (!binaryFolder.empty()) {
    // lexically_normal folds the ".." textually without touching the disk, so "/usr/bin" gives
    // "/usr/share/tarvek" even when "bin" is a link; folderExists then checks the result.
    auto installed = (std::filesystem::path(binaryFolder) / "../share/tarvek").lexically_normal();
    if (folderExists(installed.string()))
      return withTrailingSlash(installed.string());
  }
  // Build-time fallback, taken when no override is given and no installed data folder exists
  // beside the executable or its folder is unknown.
  return withTrailingSlash(TARVEK_SOURCE_DATA_DIR);
}

std::string executableFolder()
{
  std::error_code ec;
  // On Linux /proc/self/exe links to the running executable; any error (no /proc, for one) leaves
  // ec set and the result "".
  auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : program.parent_path().string();
}

std::string userHomeFolder()
{
  std::string home;
  if (const char* value = std::getenv("HOME"); value != nullptr && *value != '\0') {
    home = value;
  } else if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir) {
    home = user->pw_dir;
  }
  // Strips every trailing "/" but never the first character, so "/home/u//" becomes "/home/u" and
  // "/" stays "/" for the check below.
  while (home.size() > 1 && home.back() == '/')
    home.pop_back();
  return home == "/" ? std::string() : home;
}

std::string userConfigFolder()
{
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config != '\0')
    return config;
  return userHomeFolder() + "/.config";
}

std::string userCacheFolder()
{
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache != '\0')
    return cache;
  // Reads $HOME directly, not through userHomeFolder: no password-database fallback and no
  // trimming of trailing slashes here.
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::string(home) + "/.cache";
  return {};
}

std::string findProgramFolder()
{
  const char* overrideDir = std::getenv("TARVEK_DATA_DIR");
  // An unset TARVEK_DATA_DIR is passed as "", which chooseProgramFolder treats as no override.
  return chooseProgramFolder(overrideDir ? overrideDir : "", executableFolder());
}

} // namespace tarvek
