// Valid XYZ files of 1.7 and 1.4 million atoms imported as a user imports them, in a child under a 3 GB address-space limit.
#include "main_window_rig.h"

#include "platform/escape_watch.h"
#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "support/address_sanitizer.h"
#include "support/click_menu.h"
#include "support/grid_xyz_file.h"
#include "support/picture_match.h"
#include "support/process_status.h"
#include "support/rerun_in_child.h"
#include "support/scratch_dir.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// Steps run inside the view's frames, one at each pump a frame makes, as a
// user acting while the view draws: a tick is posted when the view begins
// to paint, and each tick delivered while the frame is under way runs the
// next step and posts the next tick. A frame that makes no pump runs none.
class FrameSteps : public QObject {
public:
  FrameSteps(GlHost& host, const EventPump& pump) : m_host(host), m_pump(pump)
  {
    host.installEventFilter(this);
    QObject::connect(&host, &QOpenGLWidget::frameSwapped, this, [this] { ++swapped; });
  }

  void arm(std::vector<std::function<void()>> steps)
  {
    m_steps = std::move(steps);
    m_next = 0;
  }
  bool done() const { return m_next == m_steps.size(); }

  // Runs events until a frame has reached the screen and no further one
  // follows it: a marker posted behind every waiting repaint comes back
  // with no frame drawn in between.
  void settle(int swappedBefore)
  {
    while (swapped == swappedBefore)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    for (int seen = -1; seen != swapped;) {
      seen = swapped;
      bool back = false;
      QMetaObject::invokeMethod(this, [&back] { back = true; }, Qt::QueuedConnection);
      while (!back)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }

  int swapped = 0;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == &m_host && event->type() == QEvent::Paint && !done())
      QCoreApplication::postEvent(this, new QEvent(kTick));
    return false;
  }
  bool event(QEvent* event) override
  {
    if (event->type() != kTick)
      return QObject::event(event);
    if (m_pump.inFrame() && !done()) {
      m_steps[m_next++]();
      if (!done())
        QCoreApplication::postEvent(this, new QEvent(kTick));
    }
    return true;
  }

private:
  static constexpr QEvent::Type kTick = QEvent::User;
  GlHost& m_host;
  const EventPump& m_pump;
  std::vector<std::function<void()>> m_steps;
  std::size_t m_next = 0;
};

// The window over a real view and the program's own Escape watch, the
// dense file chosen for File › Import Xmol Data with no tube and bonds
// wanted, and steps to run inside its frames.
struct DenseWindow {
  explicit DenseWindow(const std::string& path)
      : host(new GlHost(viewPrompts)), rig({}, host, {}, {}, nullptr, {}, &watch), steps(*host, watch)
  {
    rig.prompts.answerYesNo(false);
    rig.prompts.answerYesNo(true);
    rig.dialogs.answer(FileChoice{path, 2});
    Scene& scene = rig.mainWindow->scene();
    scene.frameNote = [this, show = scene.frameNote](const std::string& note) {
      notes.push_back(note);
      show(note);
    };
  }
  bool noted(const char* note, std::size_t from = 0) const
  {
    return std::find(notes.begin() + std::ptrdiff_t(from), notes.end(), note) != notes.end();
  }

  // The view as the screen shows it.
  QImage shownView() const
  {
    const QPoint at = host->mapTo(rig.mainWindow.get(), QPoint(0, 0));
    return rig.mainWindow->screen()
        ->grabWindow(rig.mainWindow->winId(), at.x(), at.y(), host->width(), host->height())
        .toImage();
  }
  // The share of the shown view's pixels that are not the background.
  double drawnShare() const
  {
    const QImage view = shownView().convertToFormat(QImage::Format_RGB32);
    const std::uint32_t b = rig.preferences.backgroundColor;
    const QColor background(int(b & 0xff), int((b >> 8) & 0xff), int((b >> 16) & 0xff));
    long drawn = 0;
    for (int y = 0; y < view.height(); ++y)
      for (int x = 0; x < view.width(); ++x) {
        const QColor c = view.pixelColor(x, y);
        drawn += std::max({std::abs(c.red() - background.red()), std::abs(c.green() - background.green()),
                           std::abs(c.blue() - background.blue())}) > test::PictureMatch::kDrawnLevel;
      }
    return view.isNull() ? 0.0 : double(drawn) / (double(view.width()) * view.height());
  }
  QCheckBox& atomsBox() const { return *test::displayBoxes(*rig.mainWindow)[0]; }
  void pressEscape() const { QTest::keyClick(host, Qt::Key_Escape); }

  EscapeWatch watch;
  test::FakePrompts viewPrompts;
  GlHost* host;
  test::MainWindowRig rig;
  FrameSteps steps;
  // The frames' notes to the status line, in their order.
  std::vector<std::string> notes;
};

// The child's part of the window's answers: imports the dense file, lets
// its frames settle, then clicks the Atoms box and presses Escape while a
// frame of the pile is drawn. Says whether the click waited for the frame
// and ran after it, and whether Escape stopped the frame and said so.
int answersInChild(const std::string& path)
{
  DenseWindow w(path);
  Scene& scene = w.rig.mainWindow->scene();
  int swapped = w.steps.swapped;
  w.rig.mainWindow->fileCommands().importXmolAction->trigger();
  w.steps.settle(swapped);
  const bool simplified = scene.frameDrawn() == Scene::FrameDrawn::Simplified && w.noted(kSimplifiedFrameNote);
  bool clickWaited = false;
  const std::size_t notesBefore = w.notes.size();
  w.steps.arm({[&] {
    test::clickDrawn(w.atomsBox());
    clickWaited = w.atomsBox().isChecked() && w.rig.display.atomsShown;
    w.pressEscape();
  }});
  swapped = w.steps.swapped;
  w.host->update();
  w.steps.settle(swapped);
  std::printf("atoms=%d simplified=%d steps=%d click_waited=%d click_ran=%d stopped=%d peak_rss_mib=%ld\n",
              scene.drawnAtomCount, simplified ? 1 : 0, w.steps.done() ? 1 : 0, clickWaited ? 1 : 0,
              !w.atomsBox().isChecked() && !w.rig.display.atomsShown ? 1 : 0,
              w.noted(kStoppedFrameNote, notesBefore) ? 1 : 0, test::statusKiB("VmHWM:") / 1024);
  for (const auto& m : w.rig.prompts.messages())
    std::printf("message %s\n", m.text.c_str());
  std::fflush(stdout);
  return 0;
}

// The child's part of a user's session with the dense file: imports it by
// mouse and presses Escape twice during its first frame that lets events
// run, then clicks the Atoms box off and on three times. Says, after each
// settled step, how much of the shown view is drawn and what the status
// line says.
int atomsAndEscapeInChild(const std::string& path)
{
  DenseWindow w(path);
  Scene& scene = w.rig.mainWindow->scene();
  w.steps.arm({[&] {
    w.pressEscape();
    w.pressEscape();
  }});
  int swapped = w.steps.swapped;
  test::clickMenuItem(*w.rig.mainWindow->menuBar(), *w.rig.mainWindow->fileCommands().importXmolAction);
  w.steps.settle(swapped);
  const auto report = [&](const char* step) {
    std::printf("step=%s drawn=%.3f way=%d status=[%s] notes=", step, w.drawnShare(), int(scene.frameDrawn()),
                w.rig.status(0).c_str());
    for (const auto& n : w.notes)
      std::printf("[%s]", n.c_str());
    std::printf("\n");
  };
  std::printf("atoms=%d escape_in_frame=%d stopped=%d\n", scene.drawnAtomCount, w.steps.done() ? 1 : 0,
              w.noted(kStoppedFrameNote) ? 1 : 0);
  report("import");
  for (int round = 0; round < 3; ++round) {
    for (const char* step : {"off", "on"}) {
      swapped = w.steps.swapped;
      test::clickDrawn(w.atomsBox());
      w.steps.settle(swapped);
      report(step);
    }
  }
  std::fflush(stdout);
  return 0;
}

// Runs this test again in a child process under the address-space limit.
test::RerunResult runChild(const std::string& path, const char* test)
{
  return test::rerunInChild(std::string("LargeImportGlTest.") + test, [&path] {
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

// Writes the file, imports it in a child that runs the current test, and
// gives what the child said; a child that did not end by itself with
// status 0 fails the test.
void importInChildProcess(void (*write)(const std::string&), test::RerunResult& child)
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
  test::RerunResult child;
  ASSERT_NO_FATAL_FAILURE(importInChildProcess([](const std::string& path) { test::writeGridXyz(path); }, child));
  const bool shown = child.out.find("atoms " + std::to_string(test::kGridAtoms) + " ") != std::string::npos &&
                     child.out.find(" frame 1 ") != std::string::npos;
  // A refusal names the limit in its message.
  const std::size_t message = child.out.find("\nmessage ");
  const bool refused = message != std::string::npos && child.out.find("limit", message) != std::string::npos &&
                       child.out.find("GB", message) != std::string::npos;
  EXPECT_TRUE(shown || refused) << child.out;
}

// The number after "key=" in the child's report, or -1 when it said none.
double reported(const std::string& out, const std::string& key, std::size_t from = 0)
{
  const std::size_t at = out.find(key + "=", from);
  if (at == std::string::npos)
    return -1.0;
  return std::strtod(out.c_str() + at + key.size() + 1, nullptr);
}

// In the child, runs its part (out stays empty); in the parent, imports the
// dense file in a child that runs the current test and gives what the child
// said, the atoms it drew checked.
void runDenseChild(int (*part)(const std::string&), std::string& out)
{
  if (const char* path = std::getenv(kChildFile)) {
    EXPECT_EQ(part(path), 0);
    return;
  }
  test::RerunResult child;
  ASSERT_NO_FATAL_FAILURE(importInChildProcess(test::writeDenseXyz, child));
  out = child.out;
  EXPECT_EQ(reported(out, "atoms"), test::kDenseAtoms) << out;
}

// 1.4 million atoms piled into 0.01 Å, each sphere covering all the others:
// the frame is drawn front-most shapes first up to its budget and tells the
// status line so; a click on the Atoms box made while a frame is drawn
// waits for the frame to end and then runs, and Escape pressed with it stops
// the frame at its next poll; the import stays well below the memory the
// grid of typical neighbour distances once took.
TEST(LargeImportGlTest, densePileKeepsTheWindowAnswering)
{
#ifdef TARVEK_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer maps its shadow beyond any address-space limit";
#endif
  std::string out;
  ASSERT_NO_FATAL_FAILURE(runDenseChild(answersInChild, out));
  if (out.empty())
    return;
  EXPECT_EQ(reported(out, "simplified"), 1) << out;
  EXPECT_EQ(reported(out, "steps"), 1) << "the frame made too few pumps for the steps:\n" << out;
  EXPECT_EQ(reported(out, "click_waited"), 1) << out;
  EXPECT_EQ(reported(out, "click_ran"), 1) << out;
  EXPECT_EQ(reported(out, "stopped"), 1) << out;
  const double peak = reported(out, "peak_rss_mib");
  EXPECT_GT(peak, 0) << out;
  EXPECT_LT(peak, 1536) << out;
}

// The dense file imported by mouse with Escape pressed twice during its
// first long frame, then the Atoms box clicked off and on three times: the
// view shows the pile after every step that has atoms on (and nothing with
// them off), and the frame Escape stopped says so in the status line.
TEST(LargeImportGlTest, densePileStaysDrawnThroughEscapeAndAtomsClicks)
{
#ifdef TARVEK_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer maps its shadow beyond any address-space limit";
#endif
  std::string out;
  ASSERT_NO_FATAL_FAILURE(runDenseChild(atomsAndEscapeInChild, out));
  if (out.empty())
    return;
  EXPECT_EQ(reported(out, "escape_in_frame"), 1) << "the first frame made too few pumps:\n" << out;
  EXPECT_EQ(reported(out, "stopped"), 1) << out;
  std::size_t line = 0;
  int steps = 0;
  while ((line = out.find("step=", line)) != std::string::npos) {
    const bool off = out.compare(line, 8, "step=off") == 0;
    const double drawn = reported(out, "drawn", line);
    if (off)
      EXPECT_LT(drawn, 0.01) << out.substr(line, out.find('\n', line) - line);
    else
      EXPECT_GT(drawn, 0.05) << "the view is blank: " << out.substr(line, out.find('\n', line) - line);
    ++steps;
    ++line;
  }
  EXPECT_EQ(steps, 7) << out;
}

} // namespace
} // namespace tarvek
