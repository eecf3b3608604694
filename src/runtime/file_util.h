// Small file helpers: whether a file or folder is there, deleting, reading whole files.
#pragma once

#include "runtime/file_status.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace tarvek {

// True when path names a file of at least one byte. A file of length 0 counts
// as absent, as callers rely on. Never throws: a missing file, a folder or a
// path through a file all give false.
bool isNonEmptyFile(const std::string& path);

// True when path names a directory (a file is no folder to write into).
bool folderExists(const std::string& path);

// Deletes the file when isNonEmptyFile holds; a missing or empty file is left
// alone. Throws RuntimeError when the deletion itself fails.
void deleteFile(const std::string& path);

// The file's bytes unchanged (line ends and UTF-8 included); "" when the path
// is missing, a folder, or cannot be read.
std::string readFileText(const std::string& path);

// What openForReading opened.
enum class SourceKind {
  // A regular file (or a folder, whose reads fail): read as usual.
  File,
  // A pipe, named or not, or a device: no size is known ahead, and it stays
  // non-blocking, so a read gives EAGAIN while its writer is silent and the
  // end at once when no program writes into it.
  Pipe,
  Device,
};

struct ReadSource {
  // The descriptor, or -1 with errno set.
  int fd = -1;
  // The size of a regular file; 0 for a pipe or device.
  std::size_t expected = 0;
  SourceKind kind = SourceKind::File;
};

// Opens path for reading without ever waiting: a named pipe that no program
// writes into opens at once (a plain open would wait for a writer for ever).
ReadSource openForReading(const std::string& path);

// How long a pipe or device whose writer keeps it open may stay silent
// before a read gives up on it.
inline constexpr std::chrono::milliseconds kLongestSilence{10'000};

// The refusal of a pipe or device (kind) at path that gave nothing for
// `silence`, counted in whole seconds, a part of one as one.
std::string silenceRefusal(const std::string& path, SourceKind kind,
                           std::chrono::milliseconds silence);

// A limit as refusals name it: "64 KiB", "32 MiB", "32 GiB", or bytes.
std::string byteLimitText(std::uint64_t bytes);

// How far readFileBytes goes.
struct ReadBounds {
  // The longest a pipe or device whose writer keeps it open may be silent.
  std::chrono::milliseconds longestSilence = kLongestSilence;
  // The most bytes the file may hold, 0 for no limit, and what kind of file
  // holds them, as the refusal names it: "the 64 MiB a picture may hold".
  std::uint64_t mostBytes = 0;
  const char* holder = "";
};

// The file's bytes into bytes, or why they could not be read. A pipe or
// device is read as it comes and waited for while its writer is silent, for
// the longest silence at most from the last bytes that came; one that no
// program writes into gives what was written, perhaps nothing, at once. A
// file past the most bytes is refused before it is read, or once that many
// came when it said no size.
FileStatus readFileBytes(const std::string& path, std::string& bytes, const ReadBounds& bounds = {});

} // namespace tarvek
