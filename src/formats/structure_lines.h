// The lines of a coordinate file, read in blocks of a few MiB.
#pragma once

#include "runtime/file_util.h"
#include "runtime/line_splitter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvek {

class AbortToken;

// What a reader lets a file hold; 0 leaves a limit unset. The limits are
// named in the refusals as "the 32 MiB a PDB part may hold", with `holder`
// the reader's kind of file ("a PDB part").
struct LineLimits {
  std::uint64_t fileBytes = 0;
  std::size_t lineBytes = 0;
  const char* holder = "";
};

// Gives a structure file's lines one at a time, without their ends: CR LF,
// LF and a lone CR each end a line, the last line needs no end, and a
// leading UTF-8 byte-order mark is dropped. The file is read into one block
// of kBlockBytes, never mapped and never opened for writing, so neither a
// huge file nor one that another process shortens can exhaust memory or
// fault. A line longer than the block gives only its first kBlockBytes;
// the rest is skipped when the next line is asked for, so a refusal on
// the first line never reads the rest of a huge file.
//
// With limits set, a file longer than limits.fileBytes is refused before
// anything is read (and, when it says no size, once it reads past them),
// and a line longer than limits.lineBytes as soon as its start is read:
// both throw RuntimeError naming the file and the limit.
//
// A named pipe or a device is read as it comes, with nothing ever waited
// for without end: one that no program writes into (or that gives nothing
// at all) is refused at once, and one silent for the longest silence
// (kLongestSilence unless the constructor is given another) while its
// writer keeps it open is refused then. Both refusals name the file.
//
// Escape is polled once a block, and every kPollSlice while a pipe is
// silent, counting presses from the opening on; a press throws
// RuntimeError, as does a file that cannot be read.
class StructureLines {
public:
  static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;
  static constexpr std::chrono::milliseconds kLongestSilence = tarvek::kLongestSilence;
  static constexpr std::chrono::milliseconds kPollSlice{100};

  // The lines of bytes held in memory; path names them in refusals.
  explicit StructureLines(std::string_view bytes, const std::string& path = {},
                          LineLimits limits = {});
  // The lines of the file at path; path also names it in messages.
  StructureLines(const std::string& path, AbortToken* abort, LineLimits limits = {},
                 std::chrono::milliseconds longestSilence = kLongestSilence);
  ~StructureLines();
  StructureLines(const StructureLines&) = delete;
  StructureLines& operator=(const StructureLines&) = delete;

  // The next line, valid until the next call; false at the end.
  bool next(std::string_view& line);

  // The number of the line next() gave last, from 1.
  std::uint64_t lineNumber() const { return m_lineNumber; }

  // The bytes from the start of the line next() will give on to the end,
  // as the file's size promised when it was opened; 0 when it said no size.
  std::uint64_t bytesLeft() const;
  // Whether the file said its size.
  bool sized() const { return m_size > 0 || m_fd < 0; }

private:
  // Keeps the bytes from m_pos on, moved to the block's start, and reads
  // more after them; false at the end of the file.
  bool readMore();
  // Reads past the rest of an over-long line and its end.
  void skipRest();
  // Waits, in slices of kPollSlice, until a silent pipe or device has bytes
  // or its writer left; throws the refusal when Escape or the longest
  // silence comes first.
  void awaitBytes();
  // Throws the refusal of a file of `bytes` bytes when they pass the limit:
  // its size when sizeKnown (told before reading), else what was read so far.
  void checkFileBytes(std::uint64_t bytes, bool sizeKnown) const;
  // Throws the refusal of the line now read when its `bytes` pass the limit.
  void checkLineBytes(std::size_t bytes) const;

  std::string m_path;
  AbortToken* m_abort = nullptr;
  LineLimits m_limits;
  std::chrono::milliseconds m_longestSilence = kLongestSilence;
  int m_fd = -1;
  SourceKind m_kind = SourceKind::File;
  char* m_block = nullptr;
  const char* m_data = nullptr;
  std::uint64_t m_size = 0;
  // The file offset of m_data[0].
  std::uint64_t m_offset = 0;
  std::size_t m_pos = 0;
  std::size_t m_end = 0;
  LineSplitter m_splitter;
  bool m_eof = false;
  bool m_skipping = false;
  bool m_started = false;
  std::uint64_t m_lineNumber = 0;
};

} // namespace tarvek
