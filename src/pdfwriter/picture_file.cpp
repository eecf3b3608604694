// Opening a picture for the readers: a file where it lies, a pipe or device read whole into memory first.
#include "pdfwriter/picture_file.h"

#include "pdfwriter/image_loader.h"
#include "runtime/picture_budget.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {

namespace {

constexpr std::size_t kReadBlock = 64 * 1024;

// Reads the pipe or device fd to its end into bytes, one byte past the
// picture budget at most. kImageOk, or why not, noted.
int readWhole(int fd, bool device, std::vector<char>& bytes)
{
  const std::size_t most = std::size_t(tarvek::kMostPictureFileBytes);
  std::size_t got = 0;
  try {
    // Address space only: pages are taken as bytes arrive, and the bytes
    // are never copied as they grow.
    bytes.reserve(most + 1);
    for (;;) {
      if (got > most)
        return notePictureSource(kImageSourceTooLong, device);
      if (got == bytes.size())
        bytes.resize(std::min(bytes.size() + kReadBlock, most + 1));
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n > 0) {
        got += std::size_t(n);
        continue;
      }
      if (n == 0)
        break;
      if (errno == EINTR)
        continue;
      if (errno != EAGAIN)
        return noteCannotOpen(errno);
      // The silence is counted from the last bytes on.
      const auto until = std::chrono::steady_clock::now() + kLongestPictureSilence;
      for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
          return notePictureSource(kImageSourceSilent, device);
        pollfd ready{fd, POLLIN, 0};
        const int answer =
            ::poll(&ready, 1, static_cast<int>(std::min<decltype(left)>(left, INT_MAX)));
        if (answer > 0)
          break;
        if (answer < 0 && errno != EINTR)
          return noteCannotOpen(errno);
      }
    }
  } catch (const std::bad_alloc&) {
    setImageError(kImageNoMemory);
    return kImageNoMemory;
  }
  bytes.resize(got);
  if (got == 0)
    return notePictureSource(kImageSourceEmpty, device);
  return kImageOk;
}

} // namespace

PictureFile::~PictureFile()
{
  if (m_stream)
    std::fclose(m_stream);
}

int PictureFile::open(const std::string& path)
{
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return noteCannotOpen(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int error = errno;
    ::close(fd);
    return noteCannotOpen(error);
  }
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    m_stream = ::fdopen(fd, "rb");
    if (!m_stream) {
      const int error = errno;
      ::close(fd);
      return noteCannotOpen(error);
    }
    return kImageOk;
  }
  const int code = readWhole(fd, !S_ISFIFO(info.st_mode), m_bytes);
  ::close(fd);
  if (code != kImageOk) {
    std::vector<char>().swap(m_bytes);
    return code;
  }
  m_stream = ::fmemopen(m_bytes.data(), m_bytes.size(), "rb");
  if (!m_stream)
    return errno == ENOMEM ? (setImageError(kImageNoMemory), kImageNoMemory)
                           : noteCannotOpen(errno);
  return kImageOk;
}

std::uint64_t fileSize(std::FILE* file)
{
  struct stat info {};
  const int fd = ::fileno(file);
  if (fd >= 0)
    return ::fstat(fd, &info) == 0 ? std::uint64_t(info.st_size) : 0;
  // A stream over memory has no descriptor: its end tells its size.
  const long at = std::ftell(file);
  if (at < 0 || std::fseek(file, 0, SEEK_END) != 0)
    return 0;
  const long end = std::ftell(file);
  std::fseek(file, at, SEEK_SET);
  return end < 0 ? 0 : std::uint64_t(end);
}

} // namespace quillet
