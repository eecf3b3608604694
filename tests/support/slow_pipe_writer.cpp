// A writer that feeds a named pipe slowly from a thread of its own.
#include "support/slow_pipe_writer.h"

#include <algorithm>
#include <chrono>

#include <fcntl.h>
#include <unistd.h>

namespace tarvek::test {

std::thread feedSlowly(const std::string& path, const std::string& bytes)
{
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  return std::thread([fd, bytes] {
    const std::size_t piece = bytes.size() / 4 + 1;
    for (std::size_t at = 0; fd >= 0 && at < bytes.size(); at += piece) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      const std::size_t size = std::min(piece, bytes.size() - at);
      if (::write(fd, bytes.data() + at, size) != static_cast<ssize_t>(size))
        break;
    }
    if (fd >= 0)
      ::close(fd);
  });
}

} // namespace tarvek::test
