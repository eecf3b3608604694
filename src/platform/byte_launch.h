// Starting a program with its path, arguments and working folder as the system names them, bytes kept.
#pragma once

#include <string>
#include <vector>

namespace tarvek {

// A program, its arguments and the folder it starts in, kept as bytes, so a
// name that is no valid UTF-8 (a home folder named in another encoding)
// reaches the program unchanged. The folder is opened when the object is
// made and entered through that handle in the child; everything the child
// needs is prepared beforehand, so the child calls only what is safe
// between fork and exec.
class ByteLaunch {
public:
  // An empty folder keeps the current one. A program named without a
  // folder is looked up on PATH, bytes kept.
  ByteLaunch(const std::string& program, const std::vector<std::string>& args, const std::string& folder);
  ~ByteLaunch();
  ByteLaunch(const ByteLaunch&) = delete;
  ByteLaunch& operator=(const ByteLaunch&) = delete;

  // Empty when the launch can go ahead; else why not, naming the folder.
  const std::string& problem() const { return m_problem; }

  // In a child between fork and exec: enters the folder and runs the
  // program. Returns only when that failed, with errno set; a child that
  // could not enter the folder ends at once with code 127.
  void runInChild() const noexcept;

  // Starts the program on its own, not as our child, and returns at once;
  // false when it could not be started.
  bool startDetached() const;

private:
  std::vector<std::string> m_words;
  std::vector<char*> m_argv;
  int m_folder = -1;
  std::string m_problem;
};

// The full path of the program called name on PATH, as bytes; "" when
// there is none.
std::string findOnPath(const std::string& name);

} // namespace tarvek
