// A writer that feeds a named pipe slowly from a thread of its own.
#pragma once

#include <string>
#include <thread>

namespace tarvek::test {

// Holds the named pipe at path open for writing from now on, and writes
// bytes into it from a thread of its own in four pieces with a pause of
// 50 ms before each, then closes it: a reader sees a writer at once and
// the end after the last piece.
std::thread feedSlowly(const std::string& path, const std::string& bytes);

} // namespace tarvek::test
