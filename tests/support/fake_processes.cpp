// The scripted outside programs: lookups from a table, starts and runs recorded and answered in order.
#include "support/fake_processes.h"

#include <gtest/gtest.h>

namespace tarvek::test {

std::string FakeProcesses::findExecutable(const std::string& name)
{
  // A name missing from installed gives an empty string, which stands for a program that was not
  // found.
  auto it = installed.find(name);
  return it == installed.end() ? std::string() : it->second;
}

bool FakeProcesses::startDetached(const std::string& program, const std::vector<std::string>& args,
                                  const std::string& folder)
{
  // A detached start is recorded with detached true and no wait text, and answers detachedStarts.
  calls.push_back({program, args, folder, {}, true});
  return detachedStarts;
}

bool FakeProcesses::startWatched(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& folder,
                                 std::function<void(const std::string&)> onError)
{
  calls.push_back({program, args, folder, {}, true});
  // Only the latest watched start's error callback is kept; an earlier one is replaced.
  watchedError = std::move(onError);
  return detachedStarts;
}

ProcessResult FakeProcesses::run(const std::string& program, const std::vector<std::string>& args,
                                 const std::string& folder, const std::string& waitText)
{
  calls.push_back({program, args, folder, waitText, false});
  // onRun runs after the call is recorded, so calls.back() is this run, and before the scripted
  // answer is taken.
  if (onRun)
    onRun(calls.back());
  // An unscripted run fails the test and returns a failed start naming the program.
  if (m_results.empty()) {
    ADD_FAILURE() << "unscripted run of " << program;
    return ProcessResult::failedToStart("unscripted run of " + program);
  }
  auto result = m_results.front();
  m_results.pop_front();
  return result;
}

} // namespace tarvek::test
