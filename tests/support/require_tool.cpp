// Finding outside programs on PATH for oracle tests, and failing or skipping when one is missing.
#include "support/require_tool.h"

#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace tarvek::test {

bool ciMode()
{
  const char* ci = std::getenv("CI");
  // Only the exact value "true" counts; an unset CI or a value such as "1" is not CI mode.
  return ci != nullptr && std::string_view(ci) == "true";
}

std::string findTool(const std::string& program)
{
  // A program containing a slash is not searched for: it is returned as given when executable,
  // otherwise empty.
  if (program.find('/') != std::string::npos)
    return ::access(program.c_str(), X_OK) == 0 ? program : std::string();
  const char* path = std::getenv("PATH");
  // With no PATH the search falls back to /usr/bin, then /bin.
  std::string_view rest = path ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    auto colon = rest.find(':');
    std::string dir(rest.substr(0, colon));
    // The last element has no colon after it, so rest becomes empty and the loop ends once it is
    // checked.
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    // Empty elements, from "::" or a leading colon, are skipped rather than taken as the current
    // folder.
    if (dir.empty())
      continue;
    std::string candidate = dir + "/" + program;
    // Directories are excluded because access with X_OK also succeeds on a searchable directory.
    if (::access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate))
      return candidate;
  }
  return {};
}

namespace {

bool reportMissing(const std::string& what, const std::string& package)
{
  std::string why = what + " is missing: install the Debian package " + package
                    + " (scripts/deps test does)";
  // GTEST_SKIP returns from the function it is written in, so it sits inside a lambda to let
  // reportMissing still reach return false.
  if (ciMode())
    ADD_FAILURE() << why;
  else
    [&why] { GTEST_SKIP() << why; }();
  return false;
}

} // namespace

bool requireTool(const std::string& program, const std::string& package)
{
  // With the short-circuit, reportMissing runs only when the tool is not found, and its false
  // becomes the result.
  return !findTool(program).empty() || reportMissing(program, package);
}

bool requireFile(const std::string& path, const std::string& package)
{
  return std::filesystem::is_regular_file(path) || reportMissing(path, package);
}

bool requirePythonModule(const std::string& module, const std::string& package)
{
  // A full path makes findTool check that exact file rather than search PATH.
  const char* python = "/usr/bin/python3";
  if (findTool(python).empty())
    return reportMissing(python, "python3");
  // The module counts as present when "python3 -c import module" exits with code 0.
  return runTool(python, {"-c", "import " + module}).exitCode == 0
         || reportMissing("The Python module " + module, package);
}

} // namespace tarvek::test
