// A size line of this process's /proc/self/status, for the tests and benchmarks that watch memory.
#pragma once

#include <fstream>
#include <string>

namespace tarvek::test {

// The value of the status line starting with name (for example "VmHWM:"),
// KiB; 0 when there is none.
inline long statusKiB(const std::string& name)
{
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(name, 0) == 0)
      return std::stol(line.substr(name.size()));
  return 0;
}

} // namespace tarvek::test
