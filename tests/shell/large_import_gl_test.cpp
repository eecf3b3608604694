// Valid XYZ files of 1.7 and 1.4 million atoms imported as a user imports them, in a child under a 3 GB address-space limit.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "support/address_sanitizer.h"
#include "support/grid_xyz_file.h"
#include "support/process_status.h"
#include "support/scratch_dir.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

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

// The child's part for the dense file: imports it while a timer notes each
// turn of the event loop, so the longest wait the window made the user
// sit through shows; then draws a frame with Escape pressed during it.
// Escape is polled as the window's watch polls it, letting events run at
// most every 50 ms.
int denseImportInChild(const std::string& path)
{
  using Clock = std::chrono::steady_clock;
  test::FakePrompts viewPrompts;
  auto* host = new GlHost(viewPrompts);
  test::MainWindowRig rig({}, host);
  auto lastPump = Clock::now();
  rig.abort.pumpOnPoll = true;
  rig.abort.onPump = [&] {
    if (Clock::now() - lastPump < std::chrono::milliseconds(50))
      return;
    QCoreApplication::processEvents();
    lastPump = Clock::now();
  };
  rig.prompts.answerYesNo(false);
  rig.prompts.answerYesNo(true);
  rig.dialogs.answer(FileChoice{path, 2});
  std::vector<Clock::time_point> turns;
  QTimer ticks;
  ticks.setInterval(20);
  // The first turn of the loop after the import's last question or message.
  Clock::time_point lastQuestion{};
  std::size_t asked = 0;
  QObject::connect(&ticks, &QTimer::timeout, [&] {
    turns.push_back(Clock::now());
    if (const std::size_t n = rig.prompts.calls.size(); n != asked) {
      asked = n;
      lastQuestion = turns.back();
    }
  });
  ticks.start();
  Scene& scene = rig.mainWindow->scene();
  rig.mainWindow->fileCommands().importXmolAction->trigger();
  QTest::qWait(200);
  const QImage frame = host->grabFramebuffer();
  turns.push_back(Clock::now());
  double longestWait = 0.0;
  for (std::size_t i = 1; i < turns.size(); ++i)
    if (turns[i - 1] >= lastQuestion)
      longestWait = std::max(longestWait, std::chrono::duration<double>(turns[i] - turns[i - 1]).count());
  const bool simplified = scene.frameDrawn() == Scene::FrameDrawn::Simplified &&
                          rig.status(0) == kSimplifiedFrameNote;
  // Escape at the first poll of the next frame.
  rig.abort.pressAfter = 1;
  host->repaintNow();
  const bool stopped = scene.frameDrawn() == Scene::FrameDrawn::Stopped && rig.status(0) == kStoppedFrameNote;
  std::printf("atoms %d frame %d simplified %d stopped %d longest_wait_s %.2f peak_rss_mib %ld\n",
              scene.drawnAtomCount, frame.isNull() ? 0 : 1, simplified ? 1 : 0, stopped ? 1 : 0, longestWait,
              test::statusKiB("VmHWM:") / 1024);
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
ChildResult runChild(const std::string& path, const char* test)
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
    const std::string filter = std::string("--gtest_filter=LargeImportGlTest.") + test;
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

// Writes the file, imports it in a child that runs the current test, and
// gives what the child said; a child that did not end by itself with
// status 0 fails the test.
void importInChildProcess(void (*write)(const std::string&), ChildResult& child)
{
  test::ScratchDir dir;
  const std::string path = dir.file("structure.xyz").string();
  write(path);
  child = runChild(path, ::testing::UnitTest::GetInstance()->current_test_info()->name());
  ASSERT_TRUE(child.exited) << "the child did not end by itself within " << kChildSeconds
                            << " s or was killed (status " << child.status << "):\n"
                            << child.out;
  ASSERT_EQ(child.status, 0) << child.out;
  std::printf("%s", child.out.c_str());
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
  ChildResult child;
  ASSERT_NO_FATAL_FAILURE(importInChildProcess([](const std::string& path) { test::writeGridXyz(path); }, child));
  const bool shown = child.out.find("atoms " + std::to_string(test::kGridAtoms) + " ") != std::string::npos &&
                     child.out.find(" frame 1 ") != std::string::npos;
  // A refusal names the limit in its message.
  const std::size_t message = child.out.find("\nmessage ");
  const bool refused = message != std::string::npos && child.out.find("limit", message) != std::string::npos &&
                       child.out.find("GB", message) != std::string::npos;
  EXPECT_TRUE(shown || refused) << child.out;
}

// 1.4 million atoms piled into 0.01 Å, each sphere covering the whole view:
// the window keeps answering while the file is imported and drawn, the
// frame is drawn front-most shapes first up to its budget and says so in
// the status line, Escape stops a frame, and the import stays well below
// the memory the grid of typical neighbour distances once took.
TEST(LargeImportGlTest, densePileKeepsTheWindowAnswering)
{
  if (const char* path = std::getenv(kChildFile)) {
    EXPECT_EQ(denseImportInChild(path), 0);
    return;
  }
#ifdef TARVEK_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer maps its shadow beyond any address-space limit";
#endif
  ChildResult child;
  ASSERT_NO_FATAL_FAILURE(importInChildProcess(test::writeDenseXyz, child));
  int atoms = 0, frame = 0, simplified = 0, stopped = 0;
  double wait = 0.0;
  long peak = 0;
  const std::size_t line = child.out.find("atoms ");
  ASSERT_NE(line, std::string::npos) << child.out;
  ASSERT_EQ(std::sscanf(child.out.c_str() + line, "atoms %d frame %d simplified %d stopped %d longest_wait_s %lf peak_rss_mib %ld",
                        &atoms, &frame, &simplified, &stopped, &wait, &peak),
            6)
      << child.out;
  EXPECT_EQ(atoms, test::kDenseAtoms);
  EXPECT_EQ(frame, 1);
  EXPECT_EQ(simplified, 1);
  EXPECT_EQ(stopped, 1);
  EXPECT_LT(wait, 5.0);
  EXPECT_LT(peak, 1536);
}

} // namespace
} // namespace tarvek
