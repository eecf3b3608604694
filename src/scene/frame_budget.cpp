// Estimating a frame's shaded pixels, ordering its shapes front to back and cutting them into pieces; the scene's costly pass.
#include "scene/frame_budget.h"

#include "platform/abort.h"
#include "runtime/usable_processors.h"
#include "runtime/work_team.h"
#include "scene/hidden_shapes.h"
#include "scene/scene_object.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <optional>

namespace tarvek {

double shapePixels(const ScreenBounds& b, const std::array<int, 4>& viewport, bool sphere)
{
  const double x0 = std::max(b.x0, static_cast<double>(viewport[0]));
  const double y0 = std::max(b.y0, static_cast<double>(viewport[1]));
  const double x1 = std::min(b.x1, static_cast<double>(viewport[0]) + viewport[2]);
  const double y1 = std::min(b.y1, static_cast<double>(viewport[1]) + viewport[3]);
  if (x1 <= x0 || y1 <= y0)
    return 0.0;
  const double area = (x1 - x0) * (y1 - y0);
  // A disc fills pi/4 of its square; one cut by the viewport's edge, more.
  const bool whole = x0 == b.x0 && y0 == b.y0 && x1 == b.x1 && y1 == b.y1;
  return sphere && whole ? area * std::numbers::pi / 4.0 : area;
}

namespace {

// Shapes [0, n) or those of among, one at a time.
template <typename Visit>
void eachShape(std::size_t n, const std::vector<std::uint32_t>* among, std::size_t step, Visit visit)
{
  const std::size_t count = among != nullptr ? among->size() : n;
  for (std::size_t k = 0; k < count; k += step)
    visit(among != nullptr ? (*among)[k] : k);
}

template <typename Records, typename Bounds>
double sampledPixels(const Records& records, const std::vector<std::uint32_t>* among, Bounds bounds,
                     const std::array<int, 4>& viewport, bool sphere, const ShapeCosts& costs, std::size_t sample)
{
  const std::size_t n = among != nullptr ? among->size() : records.size();
  if (n == 0)
    return 0.0;
  double sum = 0.0;
  std::size_t taken = 0;
  eachShape(records.size(), among, std::max<std::size_t>(1, n / std::max<std::size_t>(sample, 1)), [&](std::size_t i) {
    const double pixels = shapePixels(bounds(records[i]), viewport, sphere);
    sum += pixels > 0.0 ? pixels + costs.inView : costs.outside;
    ++taken;
  });
  return sum * static_cast<double>(n) / static_cast<double>(taken);
}

} // namespace

double estimatedPixels(const SceneRecord& record, const ScreenProjector& projector,
                       const std::array<int, 4>& viewport, const ShapeSubset* among, const ShapeCosts& costs,
                       std::size_t sample)
{
  return sampledPixels(record.spheres, among != nullptr ? &among->spheres : nullptr,
                       [&](const SphereRecord& s) { return projector.sphere(s); }, viewport, true, costs, sample)
         + sampledPixels(record.cylinders, among != nullptr ? &among->cylinders : nullptr,
                         [&](const CylinderRecord& c) { return projector.cylinder(c); }, viewport, false, costs,
                         sample);
}

std::vector<FrontShape> frontToBack(const std::vector<const SceneRecord*>& records,
                                    const ScreenProjector& projector, const std::array<int, 4>& viewport,
                                    const std::vector<ShapeSubset>* among, double frontPixels)
{
  std::vector<FrontShape> order;
  for (std::size_t l = 0; l < records.size(); ++l) {
    if (records[l] == nullptr)
      continue;
    const SceneRecord& record = *records[l];
    const auto take = [&](const ScreenBounds& b, std::size_t i, bool cylinder) {
      const double pixels = shapePixels(b, viewport, !cylinder);
      if (pixels > 0.0)
        order.push_back({b.nearest, static_cast<float>(pixels), static_cast<std::uint32_t>(l),
                         static_cast<std::uint32_t>(i), cylinder});
    };
    const ShapeSubset* only = among != nullptr ? &(*among)[l] : nullptr;
    eachShape(record.spheres.size(), only != nullptr ? &only->spheres : nullptr, 1,
              [&](std::size_t i) { take(projector.sphere(record.spheres[i]), i, false); });
    eachShape(record.cylinders.size(), only != nullptr ? &only->cylinders : nullptr, 1,
              [&](std::size_t i) { take(projector.cylinder(record.cylinders[i]), i, true); });
  }
  const auto before = [](const FrontShape& a, const FrontShape& b) {
    if (a.nearest != b.nearest)
      return a.nearest < b.nearest;
    if (a.list != b.list)
      return a.list < b.list;
    if (a.cylinder != b.cylinder)
      return !a.cylinder;
    return a.index < b.index;
  };
  // Only a front part wanted: the shapes that take about twice its share
  // of all pixels are set apart and ordered, more while they fall short.
  double total = 0.0;
  for (const FrontShape& s : order)
    total += s.pixels;
  auto sorted = order.begin();
  double reached = 0.0;
  while (frontPixels < total && sorted != order.end()) {
    const auto left = static_cast<double>(order.end() - sorted);
    const double share = (frontPixels - reached) / (total - reached);
    const auto take = static_cast<std::ptrdiff_t>(std::min(left, 64.0 + 2.0 * share * left));
    std::nth_element(sorted, sorted + take, order.end(), before);
    std::sort(sorted, sorted + take, before);
    for (auto s = sorted; s != sorted + take; ++s)
      reached += s->pixels;
    sorted += take;
    if (reached >= frontPixels)
      return order;
  }
  std::sort(sorted, order.end(), before);
  return order;
}

FramePieces::FramePieces(std::vector<FrontShape> order, std::size_t lists, double piecePixels,
                         double limitPixels)
    : m_order(std::move(order)), m_lists(lists), m_piecePixels(piecePixels), m_limitPixels(limitPixels)
{
}

bool FramePieces::next(std::vector<ShapeSubset>& piece)
{
  piece.assign(m_lists, {});
  if (m_at >= m_order.size() || m_cut)
    return false;
  if (m_spent >= m_limitPixels) {
    m_cut = true;
    return false;
  }
  double pixels = 0.0;
  // At least one shape per piece, however large.
  do {
    const FrontShape& s = m_order[m_at++];
    (s.cylinder ? piece[s.list].cylinders : piece[s.list].spheres).push_back(s.index);
    pixels += s.pixels;
  } while (m_at < m_order.size() && pixels < m_piecePixels);
  m_spent += pixels;
  for (ShapeSubset& subset : piece) {
    std::sort(subset.spheres.begin(), subset.spheres.end());
    std::sort(subset.cylinders.begin(), subset.cylinders.end());
  }
  return true;
}

std::vector<ShapeSubset> FramePieces::rest() const
{
  std::vector<ShapeSubset> left(m_lists);
  for (std::size_t k = m_at; k < m_order.size(); ++k) {
    const FrontShape& s = m_order[k];
    (s.cylinder ? left[s.list].cylinders : left[s.list].spheres).push_back(s.index);
  }
  for (ShapeSubset& subset : left) {
    std::sort(subset.spheres.begin(), subset.spheres.end());
    std::sort(subset.cylinders.begin(), subset.cylinders.end());
  }
  return left;
}

double Scene::framePixels() const
{
  const ScreenProjector projector(m_gl.currentMatrix(GlMatrixMode::Projection),
                                  m_gl.currentMatrix(GlMatrixMode::ModelView), m_passViewport);
  double pixels = 0.0;
  for (const SceneList& list : m_lists) {
    if (listShown(list))
      pixels += estimatedPixels(list.record, projector, m_passViewport);
  }
  return pixels;
}

void Scene::drawCostlyPass()
{
  const std::array<int, 4> viewport = m_passViewport;
  const double viewPixels = static_cast<double>(std::max(viewport[2], 0)) * std::max(viewport[3], 0);
  const ScreenProjector projector(m_gl.currentMatrix(GlMatrixMode::Projection),
                                  m_gl.currentMatrix(GlMatrixMode::ModelView), viewport);
  std::vector<const SceneRecord*> records(m_lists.size(), nullptr);
  for (std::size_t i = 0; i < m_lists.size(); ++i) {
    if (listShown(m_lists[i]))
      records[i] = &m_lists[i].record;
  }
  // One Escape stops the frame, whichever eye it comes in.
  if (m_eye == 0)
    m_abort.clearEscape();
  // Rounds, each four times the one before (from a view's worth of
  // pixels), draw the front-most of what is left in pieces; after each the
  // rest is tested against the depth drawn and only what may show stays.
  // Within the budget the rounds' pixels add up to it at most; past it a
  // round of a budget's worth follows while the last one hid enough.
  // What may show is left out only when one did not, and then the frame
  // is simplified.
  const std::size_t lists = m_lists.size();
  WorkTeam& team = hiddenShapeTeam();
  std::vector<ShapeSubset> piece;
  // What this pass drew seeds the next pass's "shown last time", should
  // that one be drawn whole with the hidden-shape step.
  std::vector<ShapeSubset> drawn(lists);
  std::optional<std::vector<ShapeSubset>> left;
  double spent = 0.0, round = viewPixels;
  bool stopped = false, cut = false;
  for (;;) {
    // Past the budget, a budget's worth a round.
    const double roundPixels = spent < framePixelBudget ? std::min(round, framePixelBudget - spent) : framePixelBudget;
    round *= 4.0;
    FramePieces pieces(frontToBack(records, projector, viewport, left ? &*left : nullptr, roundPixels), lists,
                       framePixelBudget / 32.0, roundPixels);
    while (pieces.next(piece)) {
      for (std::size_t i = 0; i < lists; ++i) {
        if (piece[i].empty())
          continue;
        drawRecordShapes(m_lists[i].record, m_lists[i].buffers, m_gl, listStyle(m_lists[i]), piece[i]);
        drawn[i].spheres.insert(drawn[i].spheres.end(), piece[i].spheres.begin(), piece[i].spheres.end());
        drawn[i].cylinders.insert(drawn[i].cylinders.end(), piece[i].cylinders.begin(), piece[i].cylinders.end());
      }
      if (m_abort.escapePressed()) {
        stopped = true;
        break;
      }
    }
    spent += pieces.spent();
    if (stopped || pieces.drawn() == pieces.total())
      break;
    std::vector<ShapeSubset> rest = pieces.rest();
    std::vector<float> depth = m_gl.readDepth(viewport);
    if (depth.size() != static_cast<std::size_t>(viewPixels)) {
      cut = true;
      break;
    }
    const DrawnDepth drawnDepth{DepthPyramid(std::move(depth), viewport[2], viewport[3]), viewport[0], viewport[1]};
    std::size_t tested = 0, shows = 0;
    for (std::size_t i = 0; i < lists; ++i) {
      tested += rest[i].spheres.size() + rest[i].cylinders.size();
      if (records[i] != nullptr && !rest[i].empty())
        rest[i] = unhiddenShapes(*records[i], m_lists[i].runs, projector, drawnDepth, team, &rest[i]);
      shows += rest[i].spheres.size() + rest[i].cylinders.size();
    }
    if (shows == 0)
      break;
    // Past the budget the rounds go on only while the depth a round drew
    // hides at least a quarter as many shapes as it drew, so that what is
    // left shrinks by more than a round each time: where the test cannot
    // tell (shapes piled on one another) the rest would cost a whole pass.
    if (spent >= framePixelBudget && 4 * (tested - shows) < pieces.drawn()) {
      cut = true;
      break;
    }
    left = std::move(rest);
  }
  for (const SceneList& list : m_lists) {
    if (listShown(list))
      drawRecordLines(list.record, list.buffers, m_gl, listStyle(list));
  }
  for (std::size_t i = 0; i < lists; ++i) {
    std::sort(drawn[i].spheres.begin(), drawn[i].spheres.end());
    std::sort(drawn[i].cylinders.begin(), drawn[i].cylinders.end());
    m_lists[i].shown[static_cast<std::size_t>(m_eye)] = std::move(drawn[i]);
  }
  const FrameDrawn way = stopped ? FrameDrawn::Stopped : cut ? FrameDrawn::Simplified : FrameDrawn::Whole;
  m_frameWay = std::max(m_frameWay, way);
}

WorkTeam& Scene::hiddenShapeTeam()
{
  if (!m_hiddenShapeTeam)
    m_hiddenShapeTeam = std::make_unique<WorkTeam>(std::min(usableProcessors(), 8u));
  return *m_hiddenShapeTeam;
}

void Scene::noteFrame(FrameDrawn drawn)
{
  // A change in how frames are drawn is told once; a stop answers the
  // user's Escape and is told every time, though another message may have
  // taken the status line since the last one.
  if (drawn == m_frameDrawn && drawn != FrameDrawn::Stopped)
    return;
  m_frameDrawn = drawn;
  if (!frameNote)
    return;
  switch (drawn) {
  case FrameDrawn::Whole:
    return frameNote({});
  case FrameDrawn::Simplified:
    return frameNote(kSimplifiedFrameNote);
  case FrameDrawn::Stopped:
    return frameNote(kStoppedFrameNote);
  }
}

} // namespace tarvek
