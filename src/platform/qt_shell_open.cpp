// Addresses, files and folders handed to QDesktopServices.
#include "platform/qt_shell_open.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tarvek {

namespace {

bool openLocal(const std::string& path)
{
  // An empty path is refused here, before anything reaches QDesktopServices.
  if (path.empty())
    return false;
  // A relative path is made absolute against the current folder, since a file URL needs an
  // absolute path.
  QString absolute = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  return QDesktopServices::openUrl(QUrl::fromLocalFile(absolute));
}

} // namespace

bool QtShellOpen::openAddress(const std::string& address)
{
  QUrl url(QString::fromStdString(address));
  // Text with no scheme, such as a bare name without "scheme:", is refused instead of being opened
  // as a relative address.
  return url.isValid() && !url.scheme().isEmpty() && QDesktopServices::openUrl(url);
}

bool QtShellOpen::openFile(const std::string& path)
{
  return openLocal(path);
}

bool QtShellOpen::openFolder(const std::string& path)
{
  return openLocal(path);
}

} // namespace tarvek
