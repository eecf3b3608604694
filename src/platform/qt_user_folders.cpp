// Qt's own per-user files (its settings, its shader cache) kept inside the folders the system names.
#include "platform/qt_user_folders.h"

#include "platform/qt_file_name.h"
#include "runtime/path_util.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>

#include <optional>
#include <string>

namespace tarvek {

void keepQtFilesInTheUsersFolders()
{
  const std::string cache = userCacheFolder();
  QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache, !cache.empty() && !qtNamesExactly(cache));

  // Kept until the next call: Qt names the folder by the handle it holds.
  static std::optional<QtFileName> configFolder;
  configFolder.reset();
  const std::string config = userConfigFolder();
  QString name = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (!config.empty() && !qtNamesExactly(config)) {
    configFolder.emplace(withTrailingSlash(config));
    // A folder that cannot be opened gets no Qt settings at all: they are
    // sent below a file, where nothing can be made.
    name = configFolder->reached() ? configFolder->name() : QStringLiteral("/dev/null");
  }
  for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, name);
}

} // namespace tarvek
