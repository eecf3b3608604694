// Running an outside program without a shell, collecting its output and killing it if it hangs.
#include "support/run_tool.h"

#include "support/require_tool.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvek::test {

namespace {

// Closes both ends of a pipe pair; used on the failure paths before fork and never after it.
void closeBoth(int fds[2])
{
  ::close(fds[0]);
  ::close(fds[1]);
}

} // namespace

ToolResult runTool(const std::string& program, const std::vector<std::string>& args,
                   std::chrono::seconds timeout, const std::string& workingDir)
{
  ToolResult result;
  // An unknown program leaves exitCode at -1 and puts the reason in err instead of starting
  // anything.
  const std::string path = findTool(program);
  if (path.empty()) {
    result.err = program + ": not found";
    return result;
  }
  // argv[0] is the resolved path, and the list ends with nullptr as execv requires; the pointers
  // stay valid because path and args outlive the exec.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  int outPipe[2];
  int errPipe[2];
  // With O_CLOEXEC, the only pipe ends the program keeps are the ones dup2 copies onto 1 and 2,
  // because dup2 clears the flag on the copy.
  if (::pipe2(outPipe, O_CLOEXEC) != 0)
    return result;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    closeBoth(outPipe);
    return result;
  }
  pid_t child = ::fork();
  if (child < 0) {
    closeBoth(outPipe);
    closeBoth(errPipe);
    return result;
  }
  if (child == 0) {
    // Standard input comes from /dev/null, so a program that reads its input sees end-of-file at
    // once.
    int devNull = ::open("/dev/null", O_RDONLY);
    ::dup2(devNull, 0);
    ::dup2(outPipe[1], 1);
    ::dup2(errPipe[1], 2);
    // A failed chdir and a failed exec both end the child with 127.
    if (!workingDir.empty() && ::chdir(workingDir.c_str()) != 0)
      ::_exit(127);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  // The loop ends only when both pipes report end-of-file, which is when every writer has closed
  // them, or when the deadline passes.
  int open = 2;
  while (open > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
    // On timeout the child is killed; any pipe still open is closed below, and waitpid reaps the
    // child.
    if (left.count() <= 0) {
      result.timedOut = true;
      ::kill(child, SIGKILL);
      break;
    }
    // The poll waits only for the time left; EINTR just loops again, and any other poll error
    // stops reading.
    int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR)
      break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0)
        continue;
      char block[4096];
      ssize_t n = ::read(fds[i].fd, block, sizeof block);
      if (n > 0) {
        sinks[i]->append(block, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (auto& f : fds)
    if (f.fd >= 0)
      ::close(f.fd);

  int status = 0;
  // waitpid is retried on EINTR so the child is always reaped.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Only a normal exit within the time sets exitCode, so a death by signal or a timeout leaves -1.
  if (!result.timedOut && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  return result;
}

} // namespace tarvek::test
