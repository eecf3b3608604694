// What a frame of the 3-D view costs: the view at 800 x 600 on the
// synthetic tube of scene_compile_bench (rings of 100 atoms), 10^4 and 10^5
// atoms, bonds as cylinders or as lines, stereo mode 0 or 3 (the colour
// anaglyph draws the lists twice, so it should take 1.5 to 2.5 times mode
// 0). The projection is orthographic, fitted to the tube. A frame is the
// view's synchronous repaint plus glFinish().
//
// The pose rows BM_frame/<pose>/<still|turning> draw the 10^5-atom tube
// with balls and cylinders in each pose of kPoses, the same pose every
// frame or turned 3 degrees about the screen's vertical axis before each,
// kPoseFrames frames from the pose. BM_hiddenShapes/<pose> times the
// hidden-shape test alone against a depth read back once.
//
// Counters: ms per frame, CPU ms per frame (all threads, the GL's
// rasterisers included: steadier than the wall time on a busy machine),
// shapes (spheres, cylinders, lines) per frame,
// million shapes per second, and LP_NUM_THREADS (llvmpipe's threads; 0 when
// unset); the pose rows also px_per_A, the pixels an ångström spans.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build/bench/scene_frame_bench

#include "bench_support.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/surface_format.h"
#include "runtime/work_team.h"
#include "scene/gl_host.h"
#include "scene/hidden_shape_policy.h"
#include "scene/hidden_shapes.h"
#include "scene/scene_object.h"
#include "platform/qt_prompts.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace tarvek;
using bench::NeverAbort;

// Spheres, cylinders and lines the scene's lists draw.
double shapesOf(const Scene& scene)
{
  double n = 0;
  for (const auto& list : scene.lists())
    n += static_cast<double>(list.record.spheres.size() + list.record.cylinders.size() + list.record.lines.size());
  return n;
}

// The view of a tube at 800 x 600, orthographic, in the program's start
// pose for defaultAxis, framed there.
struct TubeView {
  TubeView(std::int64_t atoms, bool lines, std::int16_t defaultAxis)
      : host(prompts),
        scene(model, display, preferences, abort, abort, host.gl(), host,
              QDir(dir.path()).filePath("tmp.xyz").toStdString(), QDir(dir.path()).filePath("tmp.zyx").toStdString())
  {
    bench::ringTube(model, atoms);
    display.orthoProjection = true;
    preferences.setOption(OptionFlag::BondLines, lines);
    preferences.defaultAxis = defaultAxis;
    host.resize(800, 600);
    scene.attachHost(host);
    host.setScene(&scene);
    scene.clearScene();
    scene.setBackground();
    scene.setAtomData();
    scene.setBondData();
    scene.zoomReset(1);
    scene.zoomOrtho();
  }
  ~TubeView() { host.setScene(nullptr); }
  TubeView(const TubeView&) = delete;
  TubeView& operator=(const TubeView&) = delete;

  bool show()
  {
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
      return false;
    host.repaint();
    return true;
  }
  // Half the height of the orthographic volume, in ångström.
  double halfHeight()
  {
    host.makeCurrent();
    const std::array<float, 16> projection = host.gl().currentMatrix(GlMatrixMode::Projection);
    host.doneCurrent();
    return 1.0 / static_cast<double>(projection[5]);
  }
  // Frames drawn with their wall and CPU time; turn (degrees about the
  // screen's vertical axis) before each.
  void measure(benchmark::State& state, float turn, double passes)
  {
    double seconds = 0;
    const double cpuBefore = processClock().seconds();
    for (auto _ : state) {
      const auto start = std::chrono::steady_clock::now();
      if (turn != 0.0f)
        scene.keyRotate(1, turn / 5.0f, 1);
      host.repaintNow();
      glFinish();
      const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      state.SetIterationTime(frame);
      seconds += frame;
    }
    const double cpu = processClock().seconds() - cpuBefore;
    const double shapes = shapesOf(scene) * passes;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = 1e3 * seconds / frames;
    state.counters["cpu_ms_per_frame"] = 1e3 * cpu / frames;
    state.counters["shapes_per_frame"] = shapes;
    state.counters["Mshapes_per_s"] = shapes * frames / seconds / 1e6;
    const char* threads = std::getenv("LP_NUM_THREADS");
    state.counters["LP_NUM_THREADS"] = threads != nullptr ? std::atof(threads) : 0.0;
  }

  Model model;
  DisplaySettings display;
  Preferences preferences;
  NeverAbort abort;
  QtPrompts prompts;
  QTemporaryDir dir;
  GlHost host;
  Scene scene;
};

// Arguments: atoms, bonds as lines (0/1), stereo mode (0/3).
void BM_frame(benchmark::State& state)
{
  TubeView view(state.range(0), state.range(1) != 0, 0);
  for (std::int64_t i = 0; i < state.range(2); ++i)
    view.scene.toggleStereo(1);
  if (!view.show()) {
    state.SkipWithError("no window");
    return;
  }
  view.measure(state, 0.0f, state.range(2) == 3 ? 2 : 1);
}

BENCHMARK(BM_frame)
    ->ArgNames({"atoms", "lines", "stereo"})
    ->ArgsProduct({{10000, 100000}, {0, 1}, {0, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The poses of the pose rows, defined here once; bench/jmol_frame_ratio.py
// reads their names from the rows and mirrors the turns. Each starts from
// the program's start pose for defaultAxis (0: the tube's axis points at
// the viewer, 1: it lies along the screen's x axis), turns turnX then
// turnY degrees about the screen's x and y axes, and is framed there when
// it turned; then the orthographic volume is set: ringHeight > 0 makes
// the front ring's diameter (atom centres) that part of the view's height
// (its smaller side), closer > 0 shows that many times closer than framed,
// both 0 keep the framing.
struct Pose {
  const char* name;
  std::int16_t defaultAxis;
  float turnX;
  float turnY;
  double ringHeight;
  double closer;
};
constexpr Pose kPoses[] = {
    {"end_on", 0, 0.0f, 0.0f, 0.8, 0.0},
    {"side_on", 1, 0.0f, 0.0f, 0.0, 0.0},
    {"oblique_close", 0, 35.0f, 25.0f, 0.0, 4.0},
};
// Frames of a pose row; turning, they cover 60 degrees.
constexpr int kPoseFrames = 20;
constexpr float kTurnPerFrame = 3.0f;
constexpr std::int64_t kPoseAtoms = 100000;

// Shows the view in the pose; false (the row skipped) without a window.
bool showPose(benchmark::State& state, TubeView& view, const Pose& pose)
{
  // keyRotate turns 5 x its angle: axis 2 about the screen's x, 1 its y.
  if (pose.turnX != 0.0f || pose.turnY != 0.0f) {
    view.scene.keyRotate(2, pose.turnX / 5.0f, 1);
    view.scene.keyRotate(1, pose.turnY / 5.0f, 1);
    view.scene.frameStructure();
  }
  if (!view.show()) {
    state.SkipWithError("no window");
    return false;
  }
  // The orthographic half height shrinks by the zoom, one for one.
  const double framed = view.halfHeight();
  double wanted = framed;
  if (pose.ringHeight > 0.0)
    wanted = bench::kRingAtoms * 1.42 / (2 * 3.141592654) / pose.ringHeight;
  else if (pose.closer > 0.0)
    wanted = framed / pose.closer;
  view.scene.zoom = static_cast<float>(framed - wanted);
  view.scene.zoomOrtho();
  view.host.repaint();
  state.counters["px_per_A"] = 300.0 / view.halfHeight();
  return true;
}

void poseFrame(benchmark::State& state, const Pose& pose, bool turning)
{
  TubeView view(kPoseAtoms, false, pose.defaultAxis);
  if (showPose(state, view, pose))
    view.measure(state, turning ? kTurnPerFrame : 0.0f, 1);
}

// The hidden-shape test alone: the pose turned by the row's degrees about
// the screen's vertical axis (turned, the inside of an end-on tube opens),
// drawn whole, its depth read back once; then every
// shape of the tube tested against that depth, as a pass tests them, by a
// team of two (the pinned cores). Counters: CPU ms per test (all threads)
// and the shapes that may show.
void poseHiddenShapes(benchmark::State& state, const Pose& pose)
{
  TubeView view(kPoseAtoms, false, pose.defaultAxis);
  view.scene.hiddenShapesSkipped = false;
  if (!showPose(state, view, pose))
    return;
  view.scene.keyRotate(1, static_cast<float>(state.range(0)) / 5.0f, 1);
  view.host.repaintNow();
  view.host.makeCurrent();
  GlApi& gl = view.host.gl();
  const std::array<int, 4> viewport = gl.viewportQuery();
  std::vector<float> depth = gl.readDepth(viewport);
  const std::array<float, 16> projection = gl.currentMatrix(GlMatrixMode::Projection);
  const std::array<float, 16> camera = gl.currentMatrix(GlMatrixMode::ModelView);
  view.host.doneCurrent();
  if (depth.empty()) {
    state.SkipWithError("no depth");
    return;
  }
  // The pass's model-view: the camera's times the view's turn.
  CMatrix::Matrix turn{};
  view.scene.viewMatrix().getMatrix(turn);
  std::array<float, 16> modelView{};
  for (int column = 0; column < 4; ++column)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k)
        modelView[4 * column + row] += camera[4 * k + row] * turn[4 * column + k];
  const ScreenProjector projector(projection, modelView, viewport);
  const DrawnDepth drawn{DepthPyramid(std::move(depth), viewport[2], viewport[3]), viewport[0], viewport[1]};
  WorkTeam team(2);
  double shown = 0;
  const double cpuBefore = processClock().seconds();
  for (auto _ : state) {
    shown = 0;
    for (const auto& list : view.scene.lists()) {
      const ShapeSubset subset = unhiddenShapes(list.record, list.runs, projector, drawn, team);
      shown += static_cast<double>(subset.spheres.size() + subset.cylinders.size());
    }
  }
  state.counters["cpu_ms_per_test"] = 1e3 * (processClock().seconds() - cpuBefore) / static_cast<double>(state.iterations());
  state.counters["shown"] = shown;
}

const bool kPoseRows = [] {
  for (const Pose& pose : kPoses) {
    for (const bool turning : {false, true}) {
      benchmark::RegisterBenchmark((std::string("BM_frame/") + pose.name + (turning ? "/turning" : "/still")).c_str(),
                                   [&pose, turning](benchmark::State& state) { poseFrame(state, pose, turning); })
          ->Iterations(kPoseFrames)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime();
    }
    benchmark::RegisterBenchmark((std::string("BM_hiddenShapes/") + pose.name).c_str(),
                                 [&pose](benchmark::State& state) { poseHiddenShapes(state, pose); })
        ->ArgName("turn")
        ->Args({0})
        ->Args({3})
        ->Args({12})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  return true;
}();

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
