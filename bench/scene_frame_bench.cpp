// What a frame of the 3-D view costs: the view at 800 x 600 on the
// synthetic tube of scene_compile_bench (rings of 100 atoms), 10^4 and 10^5
// atoms, bonds as cylinders or as lines, stereo mode 0 or 3 (the colour
// anaglyph draws the lists twice, so it should take 1.5 to 2.5 times mode
// 0). The projection is orthographic, fitted to the tube. A frame is the
// view's synchronous repaint plus glFinish().
//
// Counters: ms per frame, CPU ms per frame (all threads, the GL's
// rasterisers included: steadier than the wall time on a busy machine),
// shapes (spheres, cylinders, lines) per frame,
// million shapes per second, and LP_NUM_THREADS (llvmpipe's threads; 0 when
// unset).
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bench/scene_frame_bench

#include "bench_support.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/surface_format.h"
#include "scene/gl_host.h"
#include "scene/scene_object.h"
#include "platform/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>

#include <sys/resource.h>

namespace {

using namespace tarvek;
using bench::NeverAbort;

// CPU time of every thread of the process, the GL's own included.
double processCpuSeconds()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec); };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Spheres, cylinders and lines the scene's lists draw.
double shapesOf(const Scene& scene)
{
  double n = 0;
  for (const auto& list : scene.lists())
    n += static_cast<double>(list.record.spheres.size() + list.record.cylinders.size() + list.record.lines.size());
  return n;
}

// Arguments: atoms, bonds as lines (0/1), stereo mode (0/3).
void BM_frame(benchmark::State& state)
{
  Model model;
  bench::ringTube(model, state.range(0));
  DisplaySettings display;
  // The orthographic volume fits the whole tube.
  display.orthoProjection = true;
  Preferences preferences;
  preferences.optionFlags[9] = state.range(1) != 0;
  NeverAbort abort;
  QtPrompts prompts;
  QTemporaryDir dir;
  GlHost host(prompts);
  host.resize(800, 600);
  Scene scene(model, display, preferences, abort, abort, host.gl(), host,
             QDir(dir.path()).filePath("tmp.xyz").toStdString(),
             QDir(dir.path()).filePath("tmp.zyx").toStdString());
  scene.attachHost(host);
  host.setScene(&scene);
  scene.clearScene();
  scene.setBackground();
  scene.setAtomData();
  scene.setBondData();
  scene.zoomReset(1);
  scene.zoomOrtho();
  for (std::int64_t i = 0; i < state.range(2); ++i)
    scene.toggleStereo(1);
  host.show();
  if (!QTest::qWaitForWindowExposed(&host)) {
    state.SkipWithError("no window");
    return;
  }
  host.repaint();

  double seconds = 0;
  const double cpuBefore = processCpuSeconds();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    host.repaintNow();
    glFinish();
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(frame);
    seconds += frame;
  }

  const double cpu = processCpuSeconds() - cpuBefore;
  const double passes = state.range(2) == 3 ? 2 : 1;
  const double shapes = shapesOf(scene) * passes;
  const auto frames = static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = 1e3 * seconds / frames;
  state.counters["cpu_ms_per_frame"] = 1e3 * cpu / frames;
  state.counters["shapes_per_frame"] = shapes;
  state.counters["Mshapes_per_s"] = shapes * frames / seconds / 1e6;
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.counters["LP_NUM_THREADS"] = threads != nullptr ? std::atof(threads) : 0.0;
  host.setScene(nullptr);
}

BENCHMARK(BM_frame)
    ->ArgNames({"atoms", "lines", "stereo"})
    ->ArgsProduct({{10000, 100000}, {0, 1}, {0, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
  tarvek::setDefaultSurfaceFormat();
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
