// Checking, deleting and reading whole files, reading on to the end of pipes as well.
#include "runtime/file_util.h"

#include "runtime/runtime_error.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvek {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

} // namespace

bool isNonEmptyFile(const std::string& path)
{
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  return !ec && size > 0;
}

bool folderExists(const std::string& path)
{
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

void deleteFile(const std::string& path)
{
  if (!isNonEmptyFile(path))
    return;
  if (::unlink(path.c_str()) != 0)
    throw RuntimeError(fileErrorText("Could not delete", path, errno));
}

ReadSource openForReading(const std::string& path)
{
  ReadSource source;
  source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (source.fd < 0)
    return source;
  struct stat info {};
  if (::fstat(source.fd, &info) != 0) {
    const int error = errno;
    ::close(source.fd);
    source.fd = -1;
    errno = error;
    return source;
  }
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
    ::fcntl(source.fd, F_SETFL, ::fcntl(source.fd, F_GETFL) & ~O_NONBLOCK);
    if (S_ISREG(info.st_mode))
      source.expected = static_cast<std::size_t>(info.st_size);
  } else {
    source.kind = S_ISFIFO(info.st_mode) ? SourceKind::Pipe : SourceKind::Device;
  }
  return source;
}

FileStatus readFileBytes(const std::string& path, std::string& bytes)
{
  bytes.clear();
  const ReadSource source = openForReading(path);
  const int fd = source.fd;
  if (fd < 0)
    return FileStatus::failure(fileErrorText("Could not read", path, errno));
  // Read straight into the result; one spare byte lets the final read see
  // the end without growing it.
  std::size_t got = 0;
  int error = 0;
  try {
    bytes.resize(source.expected + 1);
    error = readToEnd(fd, got, [&bytes](std::size_t filled) {
      if (filled == bytes.size())
        bytes.resize(bytes.size() + kReadBlock);
      return std::span<char>(bytes.data() + filled, bytes.size() - filled);
    });
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  ::close(fd);
  if (error != 0) {
    bytes.clear();
    return FileStatus::failure(fileErrorText("Could not read", path, error));
  }
  bytes.resize(got);
  return FileStatus::success();
}

int readToEnd(int fd, std::size_t& got, const std::function<std::span<char>(std::size_t)>& room)
{
  got = 0;
  for (;;) {
    const std::span<char> free = room(got);
    const ssize_t n = ::read(fd, free.data(), free.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, -1) < 0 && errno != EINTR)
        return errno;
      continue;
    }
    if (n < 0)
      return errno;
    if (n == 0)
      return 0;
    got += static_cast<std::size_t>(n);
  }
}

std::string readFileText(const std::string& path)
{
  std::string bytes;
  if (!readFileBytes(path, bytes))
    return {};
  return bytes;
}

} // namespace tarvek
