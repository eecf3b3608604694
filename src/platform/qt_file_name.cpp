// Paths handed to Qt's file classes as the system gives them, bytes kept.
#include "platform/qt_file_name.h"

#include "runtime/path_util.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace tarvek {

QString fromBytes(const std::string& bytes)
{
  return QFile::decodeName(QByteArray::fromStdString(bytes));
}

bool qtNamesExactly(const std::string& path)
{
  const QByteArray bytes = QByteArray::fromStdString(path);
  return QFile::encodeName(QFile::decodeName(bytes)) == bytes;
}

QtFileName::QtFileName(const std::string& path)
{
  const std::string folder = folderPart(path);
  // A path with no folder part has no folder to hold open, so it is named as it is even when Qt
  // changes its bytes.
  if (qtNamesExactly(path) || folder.empty()) {
    m_name = fromBytes(path);
    return;
  }
  std::error_code ignored;
  // The folder is made first so that open() can reach a folder a file is about to be saved into; a
  // failure here only shows as the open below failing.
  std::filesystem::create_directories(folder, ignored);
  // Decoding and encoding again must give back the same bytes; a name with bytes that are no valid
  // UTF-8 comes back changed, so the answer is false.
  m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  m_reached = m_folder >= 0;
  m_name = m_reached ? QStringLiteral("/proc/self/fd/%1/").arg(m_folder) + fromBytes(fileNamePart(path))
                     : fromBytes(path);
}

QtFileName::~QtFileName()
{
  if (m_folder >= 0)
    ::close(m_folder);
}

bool openForQt(const std::string& path, QFile& file)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  // When QFile refuses the descriptor it has not taken it, so it is closed here, and errno is set
  // because the close may have left another value.
  if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    errno = EIO;
    return false;
  }
  return true;
}

} // namespace tarvek
