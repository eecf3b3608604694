// Checking, deleting and reading whole files, reading on to the end of pipes as well.
#include "runtime/file_util.h"

#include "runtime/runtime_error.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <functional>
#include <new>
#include <span>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvek {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// What readToEnd gives when a pipe or device stayed silent too long, and
// what readFileBytes makes of a read past the most bytes.
constexpr int kSilent = -1;
constexpr int kTooLong = -2;

// Reads the open descriptor to its end into memory that room gives:
// room(got) returns the free space after the first `got` bytes, growing the
// memory first when it is full; no room ends the read. A pipe or device is
// waited for while its writer is silent, longestSilence at most. Returns 0
// with got the bytes read, kSilent, or the errno of the read that failed.
int readToEnd(int fd, std::size_t& got, const std::function<std::span<char>(std::size_t)>& room,
              std::chrono::milliseconds longestSilence)
{
  got = 0;
  for (;;) {
    const std::span<char> free = room(got);
    if (free.empty())
      return 0;
    const ssize_t n = ::read(fd, free.data(), free.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && errno == EAGAIN) {
      // The silence is counted from the last bytes on, across interruptions.
      const auto until = std::chrono::steady_clock::now() + longestSilence;
      for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0)
          return kSilent;
        pollfd ready{fd, POLLIN, 0};
        const int answer = ::poll(&ready, 1, static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
        if (answer > 0)
          break;
        if (answer < 0 && errno != EINTR)
          return errno;
      }
      continue;
    }
    if (n < 0)
      return errno;
    if (n == 0)
      return 0;
    got += static_cast<std::size_t>(n);
  }
}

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

std::string silenceRefusal(const std::string& path, SourceKind kind,
                           std::chrono::milliseconds silence)
{
  return "\"" + path + "\" is " + (kind == SourceKind::Pipe ? "a pipe" : "a device")
         + ", not a file, and nothing came from it for "
         + std::to_string((silence.count() + 999) / 1000) + " seconds.";
}

std::string byteLimitText(std::uint64_t bytes)
{
  constexpr std::uint64_t kKiB = 1024;
  if (bytes % (kKiB * kKiB * kKiB) == 0)
    return std::to_string(bytes / (kKiB * kKiB * kKiB)) + " GiB";
  if (bytes % (kKiB * kKiB) == 0)
    return std::to_string(bytes / (kKiB * kKiB)) + " MiB";
  if (bytes % kKiB == 0)
    return std::to_string(bytes / kKiB) + " KiB";
  return std::to_string(bytes) + " bytes";
}

FileStatus readFileBytes(const std::string& path, std::string& bytes, const ReadBounds& bounds)
{
  bytes.clear();
  const ReadSource source = openForReading(path);
  const int fd = source.fd;
  if (fd < 0)
    return FileStatus::failure(fileErrorText("Could not read", path, errno));
  const std::string limit =
      bounds.mostBytes == 0 ? std::string()
                            : byteLimitText(bounds.mostBytes) + " " + bounds.holder + " may hold.";
  if (bounds.mostBytes > 0 && source.expected > bounds.mostBytes) {
    ::close(fd);
    return FileStatus::failure("\"" + path + "\" is " + std::to_string(source.expected)
                               + " bytes long, more than the " + limit);
  }
  // Read straight into the result; one spare byte lets the final read see
  // the end without growing it. Past the most bytes, the read stops at once.
  const std::size_t most = bounds.mostBytes > 0 ? static_cast<std::size_t>(bounds.mostBytes)
                                                : static_cast<std::size_t>(-1) - 1;
  std::size_t got = 0;
  int error = 0;
  try {
    // Kept in place as it grows: a pipe read to its limit is never copied.
    if (bounds.mostBytes > 0 && source.kind != SourceKind::File)
      bytes.reserve(most + 1);
    bytes.resize(source.expected + 1);
    error = readToEnd(fd, got, [&bytes, most](std::size_t filled) {
      if (filled > most)
        return std::span<char>();
      if (filled == bytes.size())
        bytes.resize(bytes.size() + std::min(kReadBlock, most + 1 - filled));
      return std::span<char>(bytes.data() + filled, bytes.size() - filled);
    }, bounds.longestSilence);
  } catch (const std::bad_alloc&) {
    error = ENOMEM;
  }
  ::close(fd);
  if (error == 0 && got > most)
    error = kTooLong;
  if (error != 0) {
    bytes.clear();
    if (error == kSilent)
      return FileStatus::failure(silenceRefusal(path, source.kind, bounds.longestSilence));
    if (error == kTooLong)
      return FileStatus::failure("\"" + path + "\" holds more than the " + limit);
    return FileStatus::failure(fileErrorText("Could not read", path, error));
  }
  bytes.resize(got);
  return FileStatus::success();
}

std::string readFileText(const std::string& path)
{
  std::string bytes;
  if (!readFileBytes(path, bytes))
    return {};
  return bytes;
}

} // namespace tarvek
