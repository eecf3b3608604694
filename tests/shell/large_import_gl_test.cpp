// A valid XYZ file of 1,728,000 atoms imported as a user imports it, in a child under a 3 GB address-space limit.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "support/address_sanitizer.h"
#include "support/grid_xyz_file.h"
#include "support/process_status.h"
#include "support/scratch_dir.h"

#include <QAction>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tarvek {
namespace {

constexpr const char* kChildFile = "TARVEK_LARGE_IMPORT_FILE";
constexpr rlim_t kAddressLimit = rlim_t{3} << 30;
// Longer than any sound import takes on a busy machine.
constexpr int kChildSeconds = 600;

// The child's part: imports the file through File › Import Xmol Data into a
// real view and says on standard output what it showed, or the message it
// gave instead.
int importInChild(const std::string& path)
{
  test::FakePrompts viewPrompts;
  auto* host = new GlHost(viewPrompts);
  test::MainWindowRig rig({}, host);
  // Not a tube; bonds wanted, as many as there are.
  rig.prompts.answerYesNo(false);
  rig.prompts.answerYesNo(true);
  rig.dialogs.answer(FileChoice{path, 2});
  rig.mainWindow->fileCommands().importXmolAction->trigger();
  Scene& scene = rig.mainWindow->scene();
  scene.scheduleRepaint();
  QTest::qWait(100);
  const QImage frame = host->grabFramebuffer();
  std::printf("atoms %d bonds %d frame %d peak_rss_mib %ld peak_vm_mib %ld\n", scene.drawnAtomCount,
              scene.drawnBondCount, frame.isNull() ? 0 : 1, test::statusKiB("VmHWM:") / 1024,
              test::statusKiB("VmPeak:") / 1024);
  for (const auto& m : rig.prompts.messages())
    std::printf("message %s\n", m.text.c_str());
  std::fflush(stdout);
  return 0;
}

struct ChildResult {
  bool exited = false;
  int status = -1;
  std::string out;
};

// Runs this test again in a child process under the address-space limit.
ChildResult runChild(const std::string& path)
{
  ChildResult result;
  int channel[2];
  if (::pipe(channel) != 0)
    return result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    ::dup2(channel[1], STDOUT_FILENO);
    const rlimit limit{kAddressLimit, kAddressLimit};
    ::setrlimit(RLIMIT_AS, &limit);
    ::setenv(kChildFile, path.c_str(), 1);
    // glibc reserves 64 MB of address space for each thread's malloc arena,
    // untouched and so no memory, but counted against the limit: with the
    // GL driver's and the bond search's threads that is 2 GB. Four arenas
    // leave the limit to what the import really takes.
    ::setenv("MALLOC_ARENA_MAX", "4", 1);
    const std::string filter = "--gtest_filter=LargeImportGlTest.*";
    char* const argv[] = {const_cast<char*>("large_import"), const_cast<char*>(filter.c_str()), nullptr};
    ::execv("/proc/self/exe", argv);
    ::_exit(127);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return result;
  }
  std::thread reader([&] {
    char buffer[4096];
    for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;)
      result.out.append(buffer, static_cast<std::size_t>(n));
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kChildSeconds);
  int status = 0;
  pid_t done = 0;
  while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  if (done == 0) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
  } else {
    result.exited = WIFEXITED(status);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  reader.join();
  ::close(channel[0]);
  return result;
}

// The grid either appears whole, its atoms and bonds counted, or is refused
// with a message that names the limit; the child never runs out of address
// space on the way (which would end it with an error or a signal).
TEST(LargeImportGlTest, gridImportShowsOrIsRefusedWithinTheMemoryLimit)
{
  if (const char* path = std::getenv(kChildFile)) {
    EXPECT_EQ(importInChild(path), 0);
    return;
  }
#ifdef TARVEK_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer maps its shadow beyond any address-space limit";
#endif
  test::ScratchDir dir;
  const std::string path = dir.file("grid.xyz").string();
  test::writeGridXyz(path);
  const ChildResult child = runChild(path);
  ASSERT_TRUE(child.exited) << "the child did not end by itself within " << kChildSeconds
                            << " s or was killed (status " << child.status << "):\n"
                            << child.out;
  ASSERT_EQ(child.status, 0) << child.out;
  std::printf("%s", child.out.c_str());
  const bool shown = child.out.find("atoms " + std::to_string(test::kGridAtoms) + " ") != std::string::npos &&
                     child.out.find(" frame 1 ") != std::string::npos;
  // A refusal names the limit in its message.
  const std::size_t message = child.out.find("\nmessage ");
  const bool refused = message != std::string::npos && child.out.find("limit", message) != std::string::npos &&
                       child.out.find("GB", message) != std::string::npos;
  EXPECT_TRUE(shown || refused) << child.out;
}

} // namespace
} // namespace tarvek
