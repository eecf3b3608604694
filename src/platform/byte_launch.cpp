// Starting a program with its path, arguments and working folder as the system names them, bytes kept.
#include "platform/byte_launch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvek {

std::string findOnPath(const std::string& name)
{
  if (name.empty())
    return {};
  // A name with a slash is not searched for and is kept only when it is executable.
  if (name.find('/') != std::string::npos)
    return ::access(name.c_str(), X_OK) == 0 ? name : std::string();
  const char* path = std::getenv("PATH");
  // Used when PATH is unset.
  const std::string folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  std::size_t start = 0;
  // The bound includes the end, so a trailing colon yields one more, empty, entry.
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos)
      end = folders.size();
    // An empty entry means the current folder: "/usr/bin:" tries /usr/bin and then ./name.
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    struct stat info {};
    // The regular-file test keeps out folders, which also pass the X_OK check.
    if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    start = end + 1;
  }
  return {};
}

ByteLaunch::ByteLaunch(const std::string& program, const std::vector<std::string>& args,
                       const std::string& folder)
{
  const std::string found = program.find('/') == std::string::npos ? findOnPath(program) : program;
  // When nothing is found, the name is kept as given; execv then fails, and startDetached returns
  // false.
  m_words.push_back(found.empty() ? program : found);
  m_words.insert(m_words.end(), args.begin(), args.end());
  // The pointers are taken only after every word is in place, and m_words must not change
  // afterwards, or they would dangle.
  for (std::string& word : m_words)
    m_argv.push_back(word.data());
  m_argv.push_back(nullptr);
  if (folder.empty())
    return;
  // O_PATH is enough for fchdir, and O_CLOEXEC keeps the handle from passing to the program.
  m_folder = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (m_folder < 0)
    m_problem = "The folder " + folder + " cannot be entered: " + std::strerror(errno) + ".";
}

ByteLaunch::~ByteLaunch()
{
  if (m_folder >= 0)
    ::close(m_folder);
}

void ByteLaunch::runInChild() const noexcept
{
  if (m_folder >= 0 && ::fchdir(m_folder) != 0)
    ::_exit(127);
  ::execv(m_argv[0], m_argv.data());
}

bool ByteLaunch::startDetached() const
{
  if (!m_problem.empty())
    return false;
  // The grandchild runs the program; the pipe closes on its exec, or
  // carries the reason when the exec failed.
  int report[2];
  // O_CLOEXEC closes the write end on a successful exec, so the parent reads end of file; on
  // failure the grandchild writes errno first.
  if (::pipe2(report, O_CLOEXEC) != 0)
    return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(report[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild == 0) {
      runInChild();
      const int error = errno;
      [[maybe_unused]] const ssize_t written = ::write(report[1], &error, sizeof error);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(report[1]);
  if (child < 0) {
    ::close(report[0]);
    return false;
  }
  int status = 0;
  // Reaps the middle child, whose exit code is 0 only when the second fork succeeded.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t got = 0;
  do
    got = ::read(report[0], &error, sizeof error);
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  // Success needs the middle child to exit with 0 and the pipe to close with no error written.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

} // namespace tarvek
