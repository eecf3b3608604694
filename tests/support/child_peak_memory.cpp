// Runs work in a forked child and measures the child's peak memory.
#include "support/child_peak_memory.h"

#include "support/process_status.h"

#include <chrono>
#include <fstream>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvek::test {

ChildRun runInChild(const std::function<bool()>& work)
{
  int channel[2];
  // When the pipe or fork fails, a default ChildRun with ended false reports it.
  if (::pipe(channel) != 0)
    return {};
  const pid_t child = ::fork();
  if (child < 0)
    return {};
  if (child == 0) {
    ::close(channel[0]);
    ChildRun run;
    // Writing "5" to clear_refs resets VmHWM to current use, so the peak less VmRSS counts only
    // what work adds.
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKiB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    run.answer = work();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakKiB = statusKiB("VmHWM:") - before;
    run.ended = true;
    // The struct travels raw through the pipe; _exit skips the destructors and atexit handlers
    // copied from the parent.
    static_cast<void>(::write(channel[1], &run, sizeof run));
    ::_exit(0);
  }
  ::close(channel[1]);
  ChildRun run;
  // A short read, as when the child died before writing, keeps ended false. wait4 still reaps the
  // child and fills maxRssKiB in KiB.
  if (::read(channel[0], &run, sizeof run) != static_cast<ssize_t>(sizeof run))
    run = {};
  ::close(channel[0]);
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) == child)
    run.maxRssKiB = usage.ru_maxrss;
  return run;
}

} // namespace tarvek::test
