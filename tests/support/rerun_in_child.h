// Running one test of this test program again in a fresh child process, for work that needs a process of its own.
#pragma once

#include <functional>
#include <string>

namespace tarvek::test {

struct RerunResult {
  // The child ended by itself within the time it had.
  bool exited = false;
  // Its exit status, or minus the signal that ended it.
  int status = -1;
  // What it wrote on standard output.
  std::string out;
};

// Runs this program again as a new process with --gtest_filter=filter,
// after prepare() has run in the child (to set variables and limits the
// test reads). A child still running after `seconds` is killed. A fresh
// process shares no threads, pools or memory with this one, so what it
// measures is its own.
RerunResult rerunInChild(const std::string& filter, const std::function<void()>& prepare, int seconds);

} // namespace tarvek::test
