// Small file helpers: whether a file or folder is there, deleting, reading whole files.
#pragma once

#include "runtime/file_status.h"

#include <cstddef>
#include <functional>
#include <span>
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

// The file's bytes into bytes, or why they could not be read.
FileStatus readFileBytes(const std::string& path, std::string& bytes);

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

// Reads the open descriptor to its end into memory that room gives:
// room(got) returns the free space after the first `got` bytes, growing the
// memory first when it is full. A pipe or device is waited for while its
// writer is silent. Returns 0 with got the bytes read, or the errno of the
// read that failed.
int readToEnd(int fd, std::size_t& got, const std::function<std::span<char>(std::size_t)>& room);

} // namespace tarvek
