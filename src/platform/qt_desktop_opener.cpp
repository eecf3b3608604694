// Addresses, files and folders handed to QDesktopServices.
#include "platform/qt_desktop_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tarvek {

namespace {

bool openLocal(const std::string& path)
{
  // openFile and openFolder both come here; an empty path returns false without asking the
  // desktop, and any other is made absolute against the process's current folder.
  if (path.empty())
    return false;
  QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

} // namespace

bool QtDesktopOpener::openAddress(const std::string& address)
{
  QUrl url(QString::fromStdString(address));
  // A string QUrl accepts but that has no scheme, such as a bare relative path, is refused, and
  // the && order means openUrl is never called for it.
  return url.isValid() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
}

bool QtDesktopOpener::openFile(const std::string& path)
{
  return openLocal(path);
}

bool QtDesktopOpener::openFolder(const std::string& path)
{
  return openLocal(path);
}

} // namespace tarvek
