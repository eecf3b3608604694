// Drawing the scene each frame: lights, projections, zoom, stereo pairs and fog.
#include "scene/scene_object.h"

#include "model/display_settings.h"
#include "runtime/math_util.h"
#include "scene/gl_api.h"
#include "runtime/usable_processors.h"
#include "scene/hidden_shapes.h"
#include "scene/host_control.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

namespace tarvek {
namespace {

constexpr std::array<float, 4> kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 4> kGreyLight{0.65f, 0.65f, 0.65f, 1.0f};


// Nearest integer, halves to even (the default rounding mode).
int roundEven(float x) { return static_cast<int>(std::lrint(x)); }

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
    zoomPerspective();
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
  if (drawCostlyPass(shapes)) {
    m_gl.popMatrix();
    return;
  }
  using Way = HiddenShapePolicy::Way;
  const bool large = hiddenShapesSkipped && shapes >= hiddenShapeScene;
  Way way = large ? m_hiddenShapePolicy.next(m_gl.depthReadCheap()) : Way::Whole;
  const double started = way != Way::Whole ? m_passClock->seconds() : 0.0;
  // Knowing nothing of what showed (a new scene, or a depth not read), a
  // pass draws everything and learns.
  if (way == Way::Skip
      && std::none_of(m_lists.begin(), m_lists.end(), [&](const SceneList& list) {
           return listShown(list) && list.shown[static_cast<std::size_t>(m_eye)].has_value();
         }))
    way = Way::Learn;
  std::vector<bool> partly(m_lists.size(), false);
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    const SceneList& list = m_lists[i];
    if (!listShown(list))
      continue;
    const std::optional<ShapeSubset>& shown = list.shown[static_cast<std::size_t>(m_eye)];
    if (way == Way::Skip && shown) {
      drawRecordShapes(list.record, list.buffers, m_gl, listStyle(list), *shown);
      drawRecordLines(list.record, list.buffers, m_gl, listStyle(list));
      partly[i] = true;
    } else {
      drawRecord(list.record, list.buffers, m_gl, listStyle(list));
    }
  }
  if (way != Way::Whole)
    drawUnhiddenShapes(partly, way, started);
  m_gl.popMatrix();
}

void Scene::drawUnhiddenShapes(const std::vector<bool>& partly, HiddenShapePolicy::Way way, double started)
{
  const auto eye = static_cast<std::size_t>(m_eye);
  const std::array<int, 4> viewport = m_gl.viewportQuery();
  const auto forget = [&] {
    for (SceneList& list : m_lists)
      list.shown[eye].reset();
  };
  const std::size_t pixels = static_cast<std::size_t>(std::max(viewport[2], 0)) * static_cast<std::size_t>(std::max(viewport[3], 0));
  std::vector<float> depth = m_gl.readDepth(viewport);
  if (depth.empty() || depth.size() != pixels) {
    // Nothing tells what is hidden: what was drawn in part is drawn whole,
    // in its own order, as a pass that skips nothing draws it.
    for (std::size_t i = 0; i < m_lists.size(); ++i)
      if (partly[i])
        drawRecord(m_lists[i].record, m_lists[i].buffers, m_gl, listStyle(m_lists[i]));
    return forget();
  }
  // Reading the depth waited for the drawing: in a pass that drew
  // everything, what that costs.
  if (way == HiddenShapePolicy::Way::Learn)
    m_hiddenShapePolicy.learned(m_passClock->seconds() - started);
  const ScreenProjector projector(m_gl.currentMatrix(GlMatrixMode::Projection),
                                  m_gl.currentMatrix(GlMatrixMode::ModelView), viewport);
  if (!m_hiddenShapeTeam)
    m_hiddenShapeTeam = std::make_unique<WorkTeam>(std::min(usableProcessors(), 8u));
  WorkTeam& team = *m_hiddenShapeTeam;
  // What each list drawn in part has drawn by the end of the pass.
  std::vector<ShapeSubset> drawn(m_lists.size());
  {
    const DrawnDepth sofar{DepthPyramid(std::move(depth), viewport[2], viewport[3]), viewport[0], viewport[1]};
    for (std::size_t i = 0; i < m_lists.size(); ++i) {
      if (!partly[i])
        continue;
      const SceneList& list = m_lists[i];
      const ShapeSubset& first = *list.shown[eye];
      ShapeSubset more = unhiddenShapes(list.record, list.runs, projector, sofar, team);
      more.spheres = without(more.spheres, first.spheres);
      more.cylinders = without(more.cylinders, first.cylinders);
      if (!more.empty())
        drawRecordShapes(list.record, list.buffers, m_gl, listStyle(list), more);
      drawn[i] = {joined(first.spheres, more.spheres), joined(first.cylinders, more.cylinders)};
    }
  }
  // What shows for the next pass: of what was drawn, what the finished
  // depth does not hide.
  depth = m_gl.readDepth(viewport);
  if (depth.size() != pixels)
    return forget();
  const DrawnDepth finished{DepthPyramid(std::move(depth), viewport[2], viewport[3]), viewport[0], viewport[1]};
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    SceneList& list = m_lists[i];
    if (listShown(list))
      list.shown[eye] = unhiddenShapes(list.record, list.runs, projector, finished, team, partly[i] ? &drawn[i] : nullptr);
  }
  if (way == HiddenShapePolicy::Way::Skip)
    m_hiddenShapePolicy.skipped(m_passClock->seconds() - started);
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

bool Scene::handleViewResize(float, float) { return true; }

} // namespace tarvek
