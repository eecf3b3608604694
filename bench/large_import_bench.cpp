// What importing the 1,728,000-atom XYZ grid costs as a user meets it: File ›
// Import Xmol Data in the main window, "not a tube", "bonds wanted", until
// the structure with its 5.1 million bonds is drawn in the real GL view.
// The grid (120^3 carbon atoms 1.42 Å apart, CR LF, two decimals) is the gl
// test's, written once per run. Each of the three repetitions imports it
// once into a new window; the median is the figure to quote.
//
// Counters: seconds per import (the wall time, also the row's time), atoms
// and bonds shown, and where the time goes, told by the questions the
// import asks, the Escape polls its loops start with and the event pump in
// which the view shows its frame: read_s (reading and parsing the file),
// bond_length_s (measuring the typical neighbour distance), bond_search_s,
// atom_records_s (atom records, their scene file lines and upload),
// bond_records_s (the same for the bonds), first_frame_s (the event pump
// that draws and shows the first frame; the frame is drawn after the
// command when its pumps did not) and rest_s (the coordinate list and the
// status bar, after the frame).
//
// peak_rss_mib is the process's resident high-water mark (VmHWM), which
// only ever grows: it is read once, after the first import of the run, so
// it tells what one import into a fresh window takes (with the window and
// the GL driver); later rows report that same first figure.
//
// BM_ImportDense imports the dense file of the gl test instead: 1,404,928
// atoms piled into a box of 0.01 Å (no bonds, the message says so), each
// drawn sphere covering the whole view. Counters: seconds from the command
// to the first frame shown (first_frame_s is that frame's own time) and
// peak_rss_mib. VmHWM is the process's: run the row alone
// (--benchmark_filter=Dense) for its own peak.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bench/large_import_bench

#include "bench_window.h"
#include "platform/surface_format.h"
#include "scene/gl_host.h"
#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "support/grid_xyz_file.h"
#include "support/process_status.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tarvek::bench {
namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
  return std::chrono::duration<double>(to - from).count();
}

// The grid file, written on first use and removed by main.
const std::string& gridFile()
{
  static const std::string path = [] {
    const std::string file = scratchFile("grid.xyz").string();
    test::writeGridXyz(file);
    return file;
  }();
  return path;
}

// The dense file, written on first use and removed by main.
const std::string& denseFile()
{
  static const std::string path = [] {
    const std::string file = scratchFile("dense.xyz").string();
    test::writeDenseXyz(file);
    return file;
  }();
  return path;
}

// The user's answers, No (not a tube) and then Yes (bonds wanted), with the
// moment each question came; messages are kept, as one means the import was
// refused.
class TimedAnswers : public QuietPrompts {
public:
  void message(const std::string& text, const std::string&, MessageIcon) override { messages.push_back(text); }
  bool yesNo(const std::string&, const std::string&, MessageIcon) override
  {
    asked.push_back(Clock::now());
    return asked.size() > 1;
  }

  std::vector<Clock::time_point> asked;
  std::vector<std::string> messages;
};

// The Escape watch, noting when each loop starts polling, and each pump of
// window events in which the view showed a frame.
class TimedEscape : public EscapeWatch {
public:
  struct Pump {
    Clock::time_point begin, end;
  };

  void clearEscape() override
  {
    cleared.push_back(Clock::now());
    EscapeWatch::clearEscape();
  }

  std::vector<Clock::time_point> cleared;
  std::vector<Pump> framePumps;
  long frames = 0;

protected:
  void runPendingEvents() override
  {
    const auto begin = Clock::now();
    const long before = frames;
    EscapeWatch::runPendingEvents();
    if (frames > before)
      framePumps.push_back({begin, Clock::now()});
  }
};

// The open dialog, choosing the given file with the XYZ filter.
class GridChoice : public FileDialogs {
public:
  explicit GridChoice(const std::string& file) : m_file(file) {}
  std::optional<FileChoice> open(const std::string&, const std::string&, const std::string&, const std::string&,
                                 int) override
  {
    return FileChoice{m_file, 2};
  }
  std::optional<FileChoice> save(const std::string&, const std::string&, const std::string&, const std::string&,
                                 int) override
  {
    return std::nullopt;
  }

private:
  std::string m_file;
};

// Where one import's time went, seconds, from the marks it left; empty
// when it did not ask, search, compile and draw as expected.
struct Split {
  double read = 0, bondLength = 0, bondSearch = 0, atomRecords = 0, bondRecords = 0, firstFrame = 0, rest = 0;
};

std::optional<Split> splitOf(Clock::time_point start, const TimedAnswers& answers, const TimedEscape& escape,
                             Clock::time_point commandEnd, Clock::time_point end)
{
  if (answers.asked.size() != 2)
    return std::nullopt;
  // The atom and the bond compile each start polling after the second
  // answer; the first frame after them shows the structure.
  std::vector<Clock::time_point> compiles;
  for (const auto t : escape.cleared)
    if (t > answers.asked[1])
      compiles.push_back(t);
  if (compiles.size() < 2)
    return std::nullopt;
  Split split{secondsBetween(start, answers.asked[0]), secondsBetween(answers.asked[0], answers.asked[1]),
              secondsBetween(answers.asked[1], compiles[0]), secondsBetween(compiles[0], compiles[1])};
  for (const TimedEscape::Pump& pump : escape.framePumps) {
    if (pump.begin > compiles[1]) {
      split.bondRecords = secondsBetween(compiles[1], pump.begin);
      split.firstFrame = secondsBetween(pump.begin, pump.end);
      split.rest = secondsBetween(pump.end, commandEnd);
      return split;
    }
  }
  // No frame during the command: the one drawn after it.
  split.bondRecords = secondsBetween(compiles[1], commandEnd);
  split.firstFrame = secondsBetween(commandEnd, end);
  return split;
}

// The main window over the real GL view, importing the given file when
// asked, with the timed answers and Escape watch; shown means exposed.
struct ImportWindow {
  explicit ImportWindow(const std::string& file) : choice(file)
  {
    QObject::connect(view, &QOpenGLWidget::frameSwapped, [this] { ++escape.frames; });
    shown = QTest::qWaitForWindowExposed(&window.mainWindow());
  }
  // False, with the row skipped, when the window was not shown.
  bool ready(benchmark::State& state)
  {
    if (!shown)
      state.SkipWithError("the main window was not shown");
    return shown;
  }

  TimedAnswers answers;
  TimedEscape escape;
  GridChoice choice;
  GlHost* view = new GlHost(answers);
  BenchWindow window{WindowLayers{&answers, &choice, &escape, view}};
  bool shown = false;
};

void BM_ImportGrid(benchmark::State& state)
{
  // Written before the window, outside the timing.
  ImportWindow import(gridFile());
  if (!import.ready(state))
    return;
  TimedAnswers& answers = import.answers;
  TimedEscape& escape = import.escape;
  MainWindow& mainWindow = import.window.mainWindow();
  const Scene& scene = mainWindow.scene();
  static double peakMiB = -1.0;

  Split split;
  double seconds = 0;
  for (auto _ : state) {
    answers.asked.clear();
    escape.cleared.clear();
    escape.framePumps.clear();
    const long framesBefore = escape.frames;
    const auto start = Clock::now();
    mainWindow.fileCommands().importXmolAction->trigger();
    const auto commandEnd = Clock::now();
    // The command's own event pumps usually show the first frame; if they
    // did not, it is drawn here.
    if (escape.frames == framesBefore) {
      import.view->repaintNow();
      glFinish();
    }
    const auto end = Clock::now();
    seconds = secondsBetween(start, end);
    state.SetIterationTime(seconds);
    if (peakMiB < 0)
      peakMiB = static_cast<double>(test::statusKiB("VmHWM:")) / 1024.0;

    if (!answers.messages.empty()) {
      state.SkipWithError(("refused: " + answers.messages.front()).c_str());
      return;
    }
    const std::optional<Split> found = splitOf(start, answers, escape, commandEnd, end);
    if (!found) {
      state.SkipWithError("the import did not ask, search, compile and draw as expected");
      return;
    }
    split = *found;
  }

  state.counters["seconds"] = seconds;
  state.counters["read_s"] = split.read;
  state.counters["bond_length_s"] = split.bondLength;
  state.counters["bond_search_s"] = split.bondSearch;
  state.counters["atom_records_s"] = split.atomRecords;
  state.counters["bond_records_s"] = split.bondRecords;
  state.counters["first_frame_s"] = split.firstFrame;
  state.counters["rest_s"] = split.rest;
  state.counters["atoms"] = scene.drawnAtomCount;
  state.counters["bonds"] = scene.drawnBondCount;
  state.counters["peak_rss_mib"] = peakMiB;
}

void BM_ImportDense(benchmark::State& state)
{
  ImportWindow import(denseFile());
  if (!import.ready(state))
    return;
  TimedEscape& escape = import.escape;
  MainWindow& mainWindow = import.window.mainWindow();
  const Scene& scene = mainWindow.scene();
  static double peakMiB = -1.0;
  double seconds = 0, frameSeconds = 0;
  for (auto _ : state) {
    escape.framePumps.clear();
    const long framesBefore = escape.frames;
    const auto start = Clock::now();
    mainWindow.fileCommands().importXmolAction->trigger();
    if (escape.frames == framesBefore) {
      const auto before = Clock::now();
      import.view->repaintNow();
      glFinish();
      frameSeconds = secondsBetween(before, Clock::now());
    } else {
      frameSeconds = secondsBetween(escape.framePumps.back().begin, escape.framePumps.back().end);
    }
    seconds = secondsBetween(start, Clock::now());
    state.SetIterationTime(seconds);
    if (peakMiB < 0)
      peakMiB = static_cast<double>(test::statusKiB("VmHWM:")) / 1024.0;
  }
  state.counters["seconds"] = seconds;
  state.counters["first_frame_s"] = frameSeconds;
  state.counters["atoms"] = scene.drawnAtomCount;
  state.counters["peak_rss_mib"] = peakMiB;
}

// Each repetition imports once into a window of its own.
BENCHMARK(BM_ImportDense)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_ImportGrid)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);

} // namespace
} // namespace tarvek::bench

int main(int argc, char** argv)
{
  tarvek::setDefaultSurfaceFormat();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove(tarvek::bench::scratchFile("grid.xyz"));
  std::filesystem::remove(tarvek::bench::scratchFile("dense.xyz"));
  return 0;
}
