// Drawing the scene each frame: lights, projections, zoom, stereo pairs and fog.
#include "scene/scene_object.h"

#include "model/display_settings.h"
#include "runtime/math_util.h"
#include "scene/gl_api.h"
#include "scene/frame_budget.h"
#include "scene/hidden_shapes.h"
#include "scene/host_control.h"
#include "scene/pass_plan.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

namespace tarvek {
namespace {

constexpr std::array<float, 4> kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 4> kGreyLight{0.65f, 0.65f, 0.65f, 1.0f};


// What the GL spends on a shape apart from its pixels, in pixels shaded:
// in the viewport its vertices, setup and binning; outside, its vertices.
constexpr ShapeCosts kShapeCosts{32.0, 8.0};
// Shapes of each kind sampled to estimate that work: enough for a cost.
constexpr std::size_t kWorkSample = 256;

// Every sphere and cylinder of a record.
ShapeSubset everyShape(const SceneRecord& record)
{
  ShapeSubset all;
  all.spheres.resize(record.spheres.size());
  all.cylinders.resize(record.cylinders.size());
  std::iota(all.spheres.begin(), all.spheres.end(), 0u);
  std::iota(all.cylinders.begin(), all.cylinders.end(), 0u);
  return all;
}

std::size_t shapeCount(const ShapeSubset& s) { return s.spheres.size() + s.cylinders.size(); }
std::size_t shapeCount(const std::vector<ShapeSubset>& subsets)
{
  return std::accumulate(subsets.begin(), subsets.end(), std::size_t{0},
                         [](std::size_t n, const ShapeSubset& s) { return n + shapeCount(s); });
}

// Nearest integer, halves to even (the default rounding mode).
int roundEven(float x) { return static_cast<int>(std::lrint(x)); }

// Whether the bounds may hold a pixel of the viewport; bounds not known
// (NaN) may.
bool mayMeet(const ScreenBounds& b, const std::array<int, 4>& viewport)
{
  return !(b.x1 <= viewport[0] || b.x0 >= viewport[0] + viewport[2] || b.y1 <= viewport[1]
           || b.y0 >= viewport[1] + viewport[3]);
}

// The shapes, ascending, of the runs whose bounds may meet the viewport,
// in out; false, out left empty, when every run may.
bool runsInView(const std::vector<ShapeRun>& runs, const ScreenProjector& projector,
                const std::array<int, 4>& viewport, std::vector<std::uint32_t>& out)
{
  bool culled = false;
  for (const ShapeRun& run : runs) {
    const bool meets = mayMeet(projector.modelBox(run.lo, run.hi, run.radius), viewport);
    if (!meets && !culled) {
      // Every run before met it: the shapes before this run's.
      culled = true;
      out.resize(run.first);
      std::iota(out.begin(), out.end(), 0u);
    }
    if (meets && culled) {
      for (std::uint32_t i = run.first; i < run.end; ++i)
        out.push_back(i);
    }
  }
  return culled;
}

// What a culled whole pass draws of a record: the shapes of its runs that
// may meet the viewport; none (everything) when all of them may.
std::optional<ShapeSubset> shapesInView(const SceneRecord& record, const ShapeRuns& runs,
                                        const ScreenProjector& projector, const std::array<int, 4>& viewport)
{
  ShapeSubset some;
  const bool spheresCulled = runsInView(runs.spheres, projector, viewport, some.spheres);
  const bool cylindersCulled = runsInView(runs.cylinders, projector, viewport, some.cylinders);
  if (!spheresCulled && !cylindersCulled)
    return std::nullopt;
  const ShapeSubset all = everyShape(record);
  if (!spheresCulled)
    some.spheres = all.spheres;
  if (!cylindersCulled)
    some.cylinders = all.cylinders;
  return some;
}

} // namespace

void hostFrameStart(GlApi& gl, float width, float height, bool ownsProjection, const ViewDepth& depth)
{
  if (ownsProjection && width > 0.0f && height > 0.0f) {
    gl.matrixMode(GlMatrixMode::Projection);
    gl.loadIdentity();
    gl.perspective(kViewFieldOfView, static_cast<double>(width) / height, depth.zNear, depth.zFar);
  }
  gl.matrixMode(GlMatrixMode::ModelView);
  gl.loadIdentity();
  gl.lookAt(0.0, 0.0, depth.eye, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0);
}

void Scene::initGl()
{
  m_gl.light1(GlLightParam::Ambient, {0.0f, 0.0f, 0.0f, 1.0f});
  m_gl.light1(GlLightParam::Diffuse, m_lightColour);
  m_gl.light1(GlLightParam::Specular, kWhite);
  m_gl.enable(GlCapability::Light1);
  m_gl.lightModelTwoSide(false);
  m_gl.clearColor(0.0f, 0.5f, 0.5f, 0.0f);
  // What was asked of GL before this context existed.
  if (m_backColorSet)
    m_gl.clearColor(m_fogColor[0], m_fogColor[1], m_fogColor[2], 0.0f);
  applyProjection();
  uploadPendingLists();
}

void Scene::applyProjection()
{
  switch (m_projection) {
  case Projection::Host:
    useHostProjection();
    break;
  case Projection::Ortho:
    zoomOrtho();
    break;
  case Projection::Perspective:
    // Also the whole view's perspective kept after leaving a stereo mode,
    // which zoomPerspective leaves alone.
    loadWholePerspective();
    break;
  }
}

void Scene::drawScene()
{
  m_gl.shadeModelSmooth();
  m_gl.translatef(0.0f, 0.0f, zoom);
  m_gl.translatef(panX, panY, 0.0f);
  setBackground();

  const float w = m_host->viewWidth(), h = m_host->viewHeight();
  if (anaglyphMode == AnaglyphMode::None && stereoMode != StereoMode::None) {
    m_passViewport = {0, 0, roundEven(w / 2.0f), roundEven(h)};
    m_gl.viewport(0, 0, roundEven(w / 2.0f), roundEven(h));
  } else {
    m_passViewport = {0, 0, roundEven(w), roundEven(h)};
    m_gl.viewport(0, 0, roundEven(w), roundEven(h));
    if (anaglyphMode != AnaglyphMode::None)
      m_gl.colorMask(true, false, false, true);
  }
  m_gl.enable(GlCapability::Light1);
  m_gl.material(GlLightParam::Ambient, kWhite);
  m_gl.material(GlLightParam::Diffuse, kWhite);
  m_gl.material(GlLightParam::Specular, kWhite);
  m_gl.materialShininess(50.0f);
  m_gl.rotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  if (anaglyphMode == AnaglyphMode::Greyscale)
    m_gl.disable(GlCapability::ColorMaterial);
  else
    m_gl.enable(GlCapability::ColorMaterial);
  m_gl.colorMaterialFrontAmbientDiffuse();
  if (fogOn) {
    // Fog deepens across the structure, whatever its size.
    const ViewDepth depth = viewDepth();
    const double distance = depth.eye - zoom;
    m_gl.linearFog(m_fogColor, static_cast<float>(std::max(distance - frameRadius(), 0.0)),
                   static_cast<float>(distance + frameRadius()));
  }
  else
    m_gl.disable(GlCapability::Fog);

  m_frameWay = FrameDrawn::Whole;
  m_eye = 0;
  drawPass();
  if (stereoMode == StereoMode::None)
    return noteFrame(m_frameWay);
  // The second eye: background, light, material and fog stay; its turn
  // lies outside the pass's push and pop.
  if (anaglyphMode != AnaglyphMode::None) {
    m_gl.colorMask(false, true, true, true);
    m_gl.clear(false, true);
    m_gl.rotatef(-3.0f, 0.0f, 0.0f, 1.0f);
  } else {
    const int half = roundEven(w / 2.0f);
    m_passViewport = {half, 0, half, roundEven(h)};
    m_gl.viewport(half, 0, half, roundEven(h));
    if (stereoMode == StereoMode::RelaxedEyePair)
      m_gl.rotatef(-3.0f, 0.0f, 0.0f, 1.0f);
    else if (stereoMode == StereoMode::CrossEyePair)
      m_gl.rotatef(3.0f, 0.0f, 0.0f, 1.0f);
  }
  m_eye = 1;
  drawPass();
  m_gl.flush();
  m_gl.colorMask(true, true, true, true);
  noteFrame(m_frameWay);
}

bool Scene::listShown(const SceneList& list) const
{
  const ListKind kind = list.record.kind;
  return !((kind == ListKind::Atoms && !m_display.atomsShown) || (kind == ListKind::Bonds && !m_display.bondsShown));
}

ShapeStyle Scene::listStyle(const SceneList& list) const
{
  ShapeStyle style;
  style.colourMaterial = anaglyphMode != AnaglyphMode::Greyscale;
  style.fog = fogOn;
  // Flat inserts are unlit, except in the anaglyphs, whose masks need the
  // lit colours.
  style.lit = !(list.record.kind == ListKind::Fill && m_display.flatInserts && anaglyphMode == AnaglyphMode::None);
  return style;
}

void Scene::drawPass()
{
  m_gl.pushMatrix();
  CMatrix::Matrix m{};
  m_viewMatrix.getMatrix(m);
  m_gl.multMatrixf(m.data());
  m_gl.polygonModeFill();
  std::size_t shapes = 0;
  for (const SceneList& list : m_lists)
    shapes += listShown(list) ? list.record.spheres.size() + list.record.cylinders.size() : 0;
  PassFacts facts;
  facts.stopped = m_frameWay == FrameDrawn::Stopped;
  facts.shapes = shapes;
  facts.viewPixels = static_cast<double>(std::max(m_passViewport[2], 0)) * std::max(m_passViewport[3], 0);
  facts.budget = framePixelBudget;
  facts.largeScene = hiddenShapeScene;
  facts.skippingOn = hiddenShapesSkipped;
  facts.cullingOn = wholePassesCulled;
  facts.depthReadCheap = m_gl.depthReadCheap();
  bool asked = false;
  const PassWay way = planPass(facts, [this] { return framePixels(); }, [&] {
    asked = true;
    return m_hiddenShapePolicy.next(m_passClock->seconds()) == HiddenShapePolicy::Way::Skip;
  });
  if (!asked)
    m_hiddenShapePolicy.passedBy();
  switch (way) {
  case PassWay::Stopped:
    break;
  case PassWay::OverBudget:
    drawCostlyPass();
    break;
  case PassWay::Skipping:
    drawUnhiddenShapes();
    break;
  case PassWay::CulledWhole:
    drawShapesInView();
    break;
  case PassWay::Plain:
    for (const SceneList& list : m_lists) {
      if (listShown(list))
        drawRecord(list.record, list.buffers, m_gl, listStyle(list));
    }
    break;
  }
  m_gl.popMatrix();
}

void Scene::drawShapesInView()
{
  const std::array<int, 4> viewport = m_gl.viewportQuery();
  const ScreenProjector projector(m_gl.currentMatrix(GlMatrixMode::Projection),
                                  m_gl.currentMatrix(GlMatrixMode::ModelView), viewport);
  for (const SceneList& list : m_lists) {
    if (!listShown(list))
      continue;
    if (const std::optional<ShapeSubset> some = shapesInView(list.record, list.runs, projector, viewport)) {
      drawRecordShapes(list.record, list.buffers, m_gl, listStyle(list), *some);
      drawRecordLines(list.record, list.buffers, m_gl, listStyle(list));
    } else
      drawRecord(list.record, list.buffers, m_gl, listStyle(list));
  }
}

// One skipping pass: its view, its lists' records (null for a list not
// shown), what each list has drawn so far, and the processor time spent
// drawing and in the depth reads that waited for it, with their number.
struct Scene::SkippingPass {
  std::size_t eye = 0;
  std::array<int, 4> viewport{};
  std::size_t pixels = 0;
  ScreenProjector projector;
  WorkTeam& team;
  double started = 0.0;
  std::vector<const SceneRecord*> records;
  std::vector<ShapeSubset> drawn;
  double drawing = 0.0;
  int reads = 0;

  // The work of drawing list i's shapes (all, or those of among), in
  // pixels shaded: their pixels and each one's own cost.
  double work(std::size_t i, const ShapeSubset* among) const
  {
    return estimatedPixels(*records[i], projector, viewport, among, kShapeCosts, kWorkSample);
  }
  double work(const std::vector<ShapeSubset>& subsets) const
  {
    double sum = 0.0;
    for (std::size_t i = 0; i < records.size(); ++i)
      sum += records[i] != nullptr ? work(i, &subsets[i]) : 0.0;
    return sum;
  }
};

void Scene::drawUnhiddenShapes()
{
  const std::array<int, 4> viewport = m_gl.viewportQuery();
  SkippingPass pass{static_cast<std::size_t>(m_eye),
                    viewport,
                    static_cast<std::size_t>(std::max(viewport[2], 0)) * static_cast<std::size_t>(std::max(viewport[3], 0)),
                    ScreenProjector(m_gl.currentMatrix(GlMatrixMode::Projection),
                                    m_gl.currentMatrix(GlMatrixMode::ModelView), viewport),
                    hiddenShapeTeam(),
                    m_passClock->seconds(),
                    std::vector<const SceneRecord*>(m_lists.size(), nullptr),
                    std::vector<ShapeSubset>(m_lists.size())};
  const std::size_t lists = m_lists.size();
  bool known = false;
  for (std::size_t i = 0; i < lists; ++i) {
    if (listShown(m_lists[i])) {
      pass.records[i] = &m_lists[i].record;
      known = known || m_lists[i].shown[pass.eye].has_value();
    }
  }
  // First what showed last time, with the lines; then what the depth does
  // not hide. Knowing nothing of what showed, every shape is left to draw.
  std::vector<ShapeSubset> left(lists);
  for (std::size_t i = 0; i < lists; ++i) {
    if (pass.records[i] == nullptr)
      continue;
    if (const std::optional<ShapeSubset>& shown = m_lists[i].shown[pass.eye]) {
      drawRecordShapes(*pass.records[i], m_lists[i].buffers, m_gl, listStyle(m_lists[i]), *shown);
      pass.drawn[i] = *shown;
    } else if (!known)
      left[i] = everyShape(*pass.records[i]);
    drawRecordLines(*pass.records[i], m_lists[i].buffers, m_gl, listStyle(m_lists[i]));
  }
  const std::size_t first = shapeCount(pass.drawn);
  std::optional<DrawnDepth> depth;
  if (known) {
    depth = readPassDepth(pass, pass.started);
    if (!depth)
      return skipFailed(pass);
    for (std::size_t i = 0; i < lists; ++i) {
      if (pass.records[i] == nullptr)
        continue;
      const ShapeSubset more = unhiddenShapes(*pass.records[i], m_lists[i].runs, pass.projector, *depth, pass.team);
      left[i] = {without(more.spheres, pass.drawn[i].spheres), without(more.cylinders, pass.drawn[i].cylinders)};
    }
  }
  // What the depth does not hide is drawn at once, and the depth read
  // again for the test of what showed.
  if (!depth || shapeCount(left) > 0) {
    const double since = m_passClock->seconds();
    drawMore(pass, left);
    depth = readPassDepth(pass, since);
    if (!depth)
      return skipFailed(pass);
  }
  // What shows for the next pass: of what was drawn, what the finished
  // depth does not hide.
  for (std::size_t i = 0; i < lists; ++i) {
    if (pass.records[i] != nullptr)
      m_lists[i].shown[pass.eye] = unhiddenShapes(*pass.records[i], m_lists[i].runs, pass.projector, *depth, pass.team,
                                                  &pass.drawn[i]);
  }
  // What drawing everything would have cost: this pass's drawing, less
  // its reads, scaled by the work of every shape over that of those drawn.
  // A whole pass that draws only the runs that may be in view spends
  // nothing on nearly every shape outside it.
  const ShapeCosts wholeCosts{kShapeCosts.inView, wholePassesCulled ? 0.0 : kShapeCosts.outside};
  double all = 0.0;
  for (std::size_t i = 0; i < lists; ++i) {
    if (pass.records[i] != nullptr)
      all += estimatedPixels(*pass.records[i], pass.projector, pass.viewport, nullptr, wholeCosts, kWorkSample);
  }
  const double done = pass.work(pass.drawn);
  const double net = pass.drawing - pass.reads * m_depthReadSeconds;
  m_hiddenShapePolicy.skipped(m_passClock->seconds() - pass.started,
                              done > 0.0 && net > 0.0 ? net * all / done : -1.0, shapeCount(pass.drawn) - first > first);
}

void Scene::drawMore(SkippingPass& pass, const std::vector<ShapeSubset>& more)
{
  for (std::size_t i = 0; i < more.size(); ++i) {
    if (more[i].empty())
      continue;
    drawRecordShapes(m_lists[i].record, m_lists[i].buffers, m_gl, listStyle(m_lists[i]), more[i]);
    pass.drawn[i] = {joined(pass.drawn[i].spheres, more[i].spheres), joined(pass.drawn[i].cylinders, more[i].cylinders)};
  }
}

std::optional<DrawnDepth> Scene::readPassDepth(SkippingPass& pass, double since)
{
  std::vector<float> depth = m_gl.readDepth(pass.viewport);
  if (pass.pixels == 0 || depth.size() != pass.pixels)
    return std::nullopt;
  const double now = m_passClock->seconds();
  pass.drawing += now - since;
  ++pass.reads;
  if (pass.pixels != m_depthReadPixels) {
    // Reads with nothing left to wait for: what a read itself costs, the
    // least of a few, as the machine may be busy with other work.
    m_depthReadSeconds = std::numeric_limits<double>::infinity();
    for (int k = 0; k < 3; ++k) {
      const double from = m_passClock->seconds();
      m_gl.readDepth(pass.viewport);
      m_depthReadSeconds = std::min(m_depthReadSeconds, m_passClock->seconds() - from);
    }
    m_depthReadPixels = pass.pixels;
  }
  return DrawnDepth{DepthPyramid(std::move(depth), pass.viewport[2], pass.viewport[3]), pass.viewport[0],
                    pass.viewport[1]};
}

void Scene::skipFailed(SkippingPass& pass)
{
  // Nothing tells what is hidden: the lists are drawn whole, as a pass
  // that skips nothing draws them, and what showed is forgotten.
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    if (pass.records[i] != nullptr)
      drawRecord(m_lists[i].record, m_lists[i].buffers, m_gl, listStyle(m_lists[i]));
  }
  for (SceneList& list : m_lists)
    list.shown[pass.eye].reset();
  m_hiddenShapePolicy.depthUnread();
}

template <typename Volume>
void Scene::loadOwnProjection(float w, float h, Volume volume)
{
  m_host->setOwnsProjection(false);
  {
    GlContextGuard guard(m_context);
    if (guard.current()) {
      m_gl.viewport(0, 0, roundEven(w), roundEven(h));
      m_gl.matrixMode(GlMatrixMode::Projection);
      m_gl.loadIdentity();
      volume();
      m_gl.matrixMode(GlMatrixMode::ModelView);
      m_gl.loadIdentity();
    }
  }
  scheduleRepaint();
}

void Scene::zoomOrtho()
{
  const bool ortho = m_display.orthoProjection;
  if (!ortho && stereoMode == StereoMode::None)
    return;
  m_projection = Projection::Ortho;
  const float w = m_host->viewWidth(), h = m_host->viewHeight();
  if (w <= 0.0f || h <= 0.0f)
    return;
  clampZoom();
  const double s = orthoHalfSize();
  const double aspect = viewportAspect();
  const ViewDepth depth = viewDepth();
  // Deep enough for the whole scene wherever the zoom has put it.
  const double distance = depth.eye - zoom;
  const double reach = 2.0 * frameRadius();

  loadOwnProjection(w, h, [&] {
    if (!ortho && !isAnaglyph(stereoMode)) {
      m_gl.perspective(kViewFieldOfView, (static_cast<double>(w) / h) / 2.0, depth.zNear, depth.zFar);
    } else {
      const double x = aspect >= 1.0 ? s * aspect : s;
      const double y = aspect >= 1.0 ? s : s / aspect;
      m_gl.ortho(-x, x, -y, y, distance - reach, distance + reach);
    }
  });
}

void Scene::zoomPerspective()
{
  if (stereoMode == StereoMode::None || m_display.orthoProjection) {
    m_host->scheduleRepaint();
    return;
  }
  loadWholePerspective();
}

void Scene::loadWholePerspective()
{
  m_projection = Projection::Perspective;
  const float w = m_host->viewWidth(), h = m_host->viewHeight();
  if (w <= 0.0f || h <= 0.0f)
    return;
  const ViewDepth depth = viewDepth();
  loadOwnProjection(w, h, [&] { m_gl.perspective(kViewFieldOfView, static_cast<double>(w) / h, depth.zNear, depth.zFar); });
}

void Scene::useHostProjection()
{
  m_projection = Projection::Host;
  m_host->setOwnsProjection(true);
  m_host->scheduleRepaint();
}

void Scene::resize()
{
  if (isSideBySide(stereoMode) && !m_display.orthoProjection)
    zoomOrtho();
}

void Scene::toggleStereo(std::int16_t step)
{
  // Steps run through the modes in their order; a step down from none
  // wraps to the last, a step past either end leaves stereo.
  const int next = static_cast<int>(stereoMode) + step;
  const bool leaving = next == 0 || next >= 5;
  stereoMode = leaving ? StereoMode::None : next < 0 ? StereoMode::GreyscaleAnaglyph : static_cast<StereoMode>(next);
  anaglyphMode = AnaglyphMode::None;
  m_anaglyphBackground = 0xFFFFFF;
  m_lightColour = stereoMode == StereoMode::GreyscaleAnaglyph ? kGreyLight : kWhite;
  {
    GlContextGuard guard(m_context);
    if (guard.current())
      m_gl.light1(GlLightParam::Diffuse, m_lightColour);
  }
  const bool ortho = m_display.orthoProjection;
  if (isAnaglyph(stereoMode)) {
    anaglyphMode = stereoMode == StereoMode::ColourAnaglyph ? AnaglyphMode::Colour : AnaglyphMode::Greyscale;
    setBackground();
    if (!ortho) {
      zoomPerspective();
      m_host->scheduleRepaint();
      return;
    }
  } else {
    setBackground();
    if (leaving) {
      // A perspective over the whole view, as the pair had its halves.
      if (!ortho) {
        loadWholePerspective();
        zoomPerspective();
        return;
      }
      m_host->scheduleRepaint();
    }
  }
  zoomOrtho();
  m_host->scheduleRepaint();
}

void Scene::toggleFog()
{
  fogOn = !fogOn;
  m_host->scheduleRepaint();
}

void Scene::scheduleRepaint() { m_host->scheduleRepaint(); }

bool Scene::handleViewResize(float, float)
{
  // A projection of the scene's own was made for the old size; the framing
  // follows the new shape by itself.
  if (m_projection != Projection::Host)
    applyProjection();
  return true;
}

} // namespace tarvek
