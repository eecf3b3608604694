// A valid XYZ file of 1,728,000 atoms imported as a user imports it, in a child under a 3 GB address-space limit.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "support/address_sanitizer.h"
#include "support/grid_xyz_file.h"
#include "support/process_status.h"
#include "support/rerun_in_child.h"
#include "support/scratch_dir.h"

#include <QAction>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>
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

// Runs this test again in a child process under the address-space limit.
test::RerunResult runChild(const std::string& path)
{
  return test::rerunInChild("LargeImportGlTest.*", [&path] {
    const rlimit limit{kAddressLimit, kAddressLimit};
    ::setrlimit(RLIMIT_AS, &limit);
    ::setenv(kChildFile, path.c_str(), 1);
    // glibc reserves 64 MB of address space for each thread's malloc arena,
    // untouched and so no memory, but counted against the limit: with the
    // GL driver's and the bond search's threads that is 2 GB. Four arenas
    // leave the limit to what the import really takes.
    ::setenv("MALLOC_ARENA_MAX", "4", 1);
  }, kChildSeconds);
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
  const test::RerunResult child = runChild(path);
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
