// Running one test of this test program again in a fresh child process.
#include "support/rerun_in_child.h"

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace tarvek::test {

RerunResult rerunInChild(const std::string& filter, const std::function<void()>& prepare, int seconds)
{
  RerunResult result;
  int channel[2];
  // When the pipe or the fork fails, a default RerunResult is returned.
  if (::pipe(channel) != 0)
    return result;
  const std::string filterArgument = "--gtest_filter=" + filter;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::dup2(channel[1], STDOUT_FILENO);
    // In the child, stdout already goes to the pipe; prepare runs, then the same executable
    // restarts with only the gtest filter, and _exit(127) follows if execv returns.
    prepare();
    char* const argv[] = {const_cast<char*>("rerun"), const_cast<char*>(filterArgument.c_str()), nullptr};
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return result;
  }
  // The pipe is drained on its own thread while the parent polls, so a child writing more than the
  // pipe holds does not block; the read ends at end of file because the parent closed its write
  // end.
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
      result.out.append(buffer, static_cast<std::size_t>(n));
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  pid_t done = 0;
  // Polls every 50 ms until the child ends or the deadline passes.
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // On timeout the child is killed and reaped, leaving exited and status at their defaults.
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else {
    result.exited = WIFEXITED(status);
    // A normal exit gives its exit code; death by a signal gives the negated signal number, so
    // SIGSEGV (11) gives -11.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  // Joining after the child is reaped lets the reader finish on end of file.
  reader.join();
  ::close(channel[0]);
  return result;
}

} // namespace tarvek::test
