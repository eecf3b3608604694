// Qt's own per-user files (its settings, its shader cache) kept inside the folders the system names.
#include "platform/qt_user_folders.h"

#include "platform/qt_file_name.h"
#include "runtime/path_util.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tarvek {

namespace {

// The folder Qt keeps its cache in, as bytes.
std::string userCacheFolder()
{
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache != '\0')
    return cache;
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return std::string(home) + "/.cache";
  return {};
}

} // namespace

void keepQtFilesInTheUsersFolders()
{
  const std::string cache = userCacheFolder();
  QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache, !cache.empty() && !qtNamesExactly(cache));

  // Kept open until the next call: Qt names the folder by this handle.
  static int configHandle = -1;
  if (configHandle >= 0)
    ::close(configHandle);
  configHandle = -1;
  const std::string config = userConfigFolder();
  QString name = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (!config.empty() && !qtNamesExactly(config)) {
    std::error_code ignored;
    std::filesystem::create_directories(config, ignored);
    configHandle = ::open(config.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened gets no Qt settings at all.
    name = QStringLiteral("/proc/self/fd/%1").arg(configHandle);
  }
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, name);
}

} // namespace tarvek
