// Opening a picture for the readers: a file where it lies, a pipe or device read whole into memory first.
#pragma once

// Internal to the PDF writer. The readers seek, and a pipe can be read only
// once, as it comes; a named pipe opened plainly waits for a writer for
// ever. So every picture is opened without waiting, and a pipe or device is
// read whole, within the picture budget and a bounded wait for a silent
// writer, then handed to the readers from memory.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quillet {

// How long a pipe or device whose writer keeps it open may stay silent
// before its picture is refused.
inline constexpr std::chrono::milliseconds kLongestPictureSilence{10'000};

class PictureFile {
public:
  PictureFile() = default;
  ~PictureFile();
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // kImageOk with the stream open for reading and seeking; otherwise the
  // error code, also left as the calling thread's last image error.
  int open(const std::string& path);

  // The open stream, null before a successful open.
  std::FILE* stream() const { return m_stream; }

private:
  std::FILE* m_stream = nullptr;
  std::vector<char> m_bytes;
};

// The open stream's size in bytes; 0 when it cannot be told.
std::uint64_t fileSize(std::FILE* file);

} // namespace quillet
