// The hidden-shape test: each shape's screen bounds against the farthest depth drawn where it may show.
#include "scene/hidden_shapes.h"

#include "runtime/work_team.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace tarvek {
namespace {

// Depth buffers keep 24 bits or fewer: a surface stored there may read a
// little nearer than it was drawn.
constexpr float kDepthSlack = 1.0f / (1 << 20);

ScreenBounds bounds(const ScreenProjector& projector, const SphereRecord& s) { return projector.sphere(s); }
ScreenBounds bounds(const ScreenProjector& projector, const CylinderRecord& c) { return projector.cylinder(c); }

// Outlines of up to this many pixels are looked at pixel by pixel where
// their rectangle alone does not tell; in a parallel projection, where
// each row's pixels that the shape may cover can be found at once, more.
// Larger ones are looked at in tiles, splitting at most this many.
constexpr int kTilesSplit = 32;
constexpr double kPixelsLookedAt = 1024.0;
constexpr double kPixelsLookedAtInRows = 65536.0;
// Rectangles of up to this many pixels are read before the pyramid, and
// looked at pixel by pixel.
constexpr double kFewPixels = 16.0;

// Behind the farthest depth drawn over the whole rectangle.
bool behindRectangle(const ScreenBounds& b, const DrawnDepth& depth)
{
  return b.nearest > depth.pyramid.farthest(b.x0 - depth.x, b.y0 - depth.y, b.x1 - depth.x, b.y1 - depth.y) + kDepthSlack;
}

// The least depth at which a pixel may show a shape whose nearest depth is
// `nearest`: the depths d with d + kDepthSlack >= nearest, in single
// precision as the pixel loops would add them, are those at or past it.
// Found once a shape, so that each pixel is one comparison.
float openFrom(float nearest)
{
  constexpr float kDown = -std::numeric_limits<float>::infinity(), kUp = std::numeric_limits<float>::infinity();
  float from = nearest - kDepthSlack;
  while (from + kDepthSlack >= nearest)
    from = std::nextafter(from, kDown);
  while (!(from + kDepthSlack >= nearest))
    from = std::nextafter(from, kUp);
  return from;
}

// Whether a pixel of row[from..to] is at or past depth `open`.
bool anyOpen(const float* row, int from, int to, float open)
{
  for (int x = from; x <= to; ++x)
    if (row[x] >= open)
      return true;
  return false;
}

// Whether a pixel of the image columns fx..lx, rows fy..ly may show the
// shape: a tile shows nothing where its farthest depth is nearer than
// `open` or no ray through it meets the shape; otherwise its quarters are
// looked at, and a few pixels one by one. Only the tiles along the
// shape's outline and the open parts of the depth are split, no more than
// split of them: past that the shape may show.
bool tilesMayShow(const ScreenProjector& projector, const ScreenProjector::EyeShape& shape, const DrawnDepth& depth,
                  float open, int fx, int fy, int lx, int ly, int& split)
{
  if (!(depth.pyramid.farthest(fx, fy, lx + 1, ly + 1) >= open))
    return false;
  const double x0 = depth.x + fx + 0.5, y0 = depth.y + fy + 0.5, x1 = depth.x + lx + 0.5, y1 = depth.y + ly + 0.5;
  if (!projector.raysMayMeet(shape, x0, y0, x1, y1))
    return false;
  // Open almost everywhere it may cover (shapes piled on one another): not
  // worth telling.
  if (--split < 0)
    return true;
  if (static_cast<double>(lx - fx + 1) * (ly - fy + 1) <= kFewPixels) {
    for (int y = fy; y <= ly; ++y)
      for (int x = fx; x <= lx; ++x)
        if (depth.pyramid.row(y)[x] >= open && projector.rayMeets(shape, depth.x + x + 0.5, depth.y + y + 0.5))
          return true;
    return false;
  }
  const int mx = fx + (lx - fx) / 2, my = fy + (ly - fy) / 2;
  const bool splitX = lx > fx, splitY = ly > fy;
  return tilesMayShow(projector, shape, depth, open, fx, fy, mx, my, split)
         || (splitX && tilesMayShow(projector, shape, depth, open, mx + 1, fy, lx, my, split))
         || (splitY && tilesMayShow(projector, shape, depth, open, fx, my + 1, mx, ly, split))
         || (splitX && splitY && tilesMayShow(projector, shape, depth, open, mx + 1, my + 1, lx, ly, split));
}

// Hidden: behind the drawn depth at every pixel the shape may cover. First
// the farthest depth over its whole rectangle (over a few pixels, those
// pixels themselves); then, for an outline small enough, each pixel of it
// that is not nearer than the shape and whose ray meets it. A shape that
// shows mostly shows at its middle: the pixel there is looked at first,
// the rows from there outwards.
template <typename Shape>
bool hidden(const Shape& shape, const ScreenBounds& b, const ScreenProjector& projector, const DrawnDepth& depth)
{
  const double x0 = b.x0 - depth.x, y0 = b.y0 - depth.y, x1 = b.x1 - depth.x, y1 = b.y1 - depth.y;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return behindRectangle(b, depth);
  // The pixels whose centres lie in the rectangle, within the image.
  const DepthPyramid& image = depth.pyramid;
  const int width = image.width(), height = image.height();
  const int firstX = std::max(firstCentre(x0, width), 0), lastX = std::min(firstCentre(x1, width) - 1, width - 1);
  const int firstY = std::max(firstCentre(y0, height), 0), lastY = std::min(firstCentre(y1, height) - 1, height - 1);
  if (firstX > lastX || firstY > lastY)
    return true;
  const double pixels = static_cast<double>(lastX - firstX + 1) * static_cast<double>(lastY - firstY + 1);
  const bool parallel = projector.parallel();
  if (std::isnan(b.nearest))
    return false;
  const float open = openFrom(b.nearest);
  // A few pixels are read as fast as the pyramid's texels over them, and
  // their depths tell at least as much: when none is open, the shape's
  // outline need not be known.
  if (pixels <= kFewPixels) {
    bool any = false;
    for (int y = firstY; y <= lastY && !any; ++y)
      any = anyOpen(image.row(y), firstX, lastX, open);
    if (!any)
      return true;
  } else if (behindRectangle(b, depth)) {
    return true;
  }
  if (pixels > (parallel ? kPixelsLookedAtInRows : kPixelsLookedAt)) {
    int split = kTilesSplit;
    return !tilesMayShow(projector, projector.eyeShape(shape), depth, open, firstX, firstY, lastX, lastY, split);
  }
  const int middleX = firstX + (lastX - firstX) / 2, middleY = firstY + (lastY - firstY) / 2;
  // Finding each row's span costs a few rays' tests: not worth it for the
  // smallest.
  if (parallel && pixels > kFewPixels) {
    const ScreenProjector::RowSpans spans(projector, projector.eyeShape(shape));
    const auto rowShows = [&](int y) {
      const ScreenProjector::Span span = spans.at(depth.y + y + 0.5);
      const int from = std::max(firstX, firstCentre(span.lo - depth.x, width));
      const int to = std::min(lastX, lastCentre(span.hi - depth.x, width));
      return anyOpen(image.row(y), from, to, open);
    };
    for (int y = middleY; y <= lastY; ++y)
      if (rowShows(y))
        return false;
    for (int y = middleY - 1; y >= firstY; --y)
      if (rowShows(y))
        return false;
    return true;
  }
  // Only the pixels not nearer than the shape ask for its outline.
  std::optional<ScreenProjector::EyeShape> eye;
  const auto shows = [&](int x, int y) {
    if (!(image.row(y)[x] >= open))
      return false;
    if (!eye)
      eye = projector.eyeShape(shape);
    return projector.rayMeets(*eye, depth.x + x + 0.5, depth.y + y + 0.5);
  };
  if (shows(middleX, middleY))
    return false;
  for (int y = firstY; y <= lastY; ++y)
    for (int x = firstX; x <= lastX; ++x)
      if ((x != middleX || y != middleY) && shows(x, y))
        return false;
  return true;
}

// The indices (all of the runs', or those of among) whose shape is not
// hidden, in order. The team's members take chunks of runs in turn (what
// shows gathers in a few places, so equal shares would not be equal work),
// each chunk's findings kept apart to be joined in order.
template <typename Shape>
std::vector<std::uint32_t> unhidden(const BigVector<Shape>& shapes, const std::vector<ShapeRun>& runs,
                                    const std::vector<std::uint32_t>* among, const ScreenProjector& projector,
                                    const DrawnDepth& depth, WorkTeam& team)
{
  constexpr std::size_t kRunsPerChunk = 32;
  const std::size_t chunks = (runs.size() + kRunsPerChunk - 1) / kRunsPerChunk;
  std::vector<std::vector<std::uint32_t>> found(chunks);
  std::atomic<std::size_t> next{0};
  team.run([&](unsigned) {
    for (std::size_t chunk = next++; chunk < chunks; chunk = next++) {
      const std::size_t last = std::min(runs.size(), (chunk + 1) * kRunsPerChunk);
      for (std::size_t r = chunk * kRunsPerChunk; r < last; ++r) {
        const ShapeRun& run = runs[r];
        const auto test = [&](std::uint32_t index) {
          const Shape& shape = shapes[index];
          if (!hidden(shape, bounds(projector, shape), projector, depth))
            found[chunk].push_back(index);
        };
        if (among == nullptr) {
          if (behindRectangle(projector.modelBox(run.lo, run.hi, run.radius), depth))
            continue;
          for (std::uint32_t index = run.first; index < run.end; ++index)
            test(index);
          continue;
        }
        const auto from = std::lower_bound(among->begin(), among->end(), run.first);
        const auto to = std::lower_bound(from, among->end(), run.end);
        if (from == to || behindRectangle(projector.modelBox(run.lo, run.hi, run.radius), depth))
          continue;
        std::for_each(from, to, test);
      }
    }
  });
  std::size_t total = 0;
  for (const auto& part : found)
    total += part.size();
  std::vector<std::uint32_t> out;
  out.reserve(total);
  for (auto& part : found) {
    out.insert(out.end(), part.begin(), part.end());
    std::vector<std::uint32_t>().swap(part);
  }
  return out;
}

// Runs of consecutive shapes, each with the box of its centres or ends.
template <typename Shape, typename Points>
std::vector<ShapeRun> runsOf(const BigVector<Shape>& shapes, Points points)
{
  // Kept as long as the record: no room to spare.
  std::vector<ShapeRun> runs;
  runs.reserve((shapes.size() + kShapesPerRun - 1) / kShapesPerRun);
  for (std::size_t first = 0; first < shapes.size(); first += kShapesPerRun) {
    ShapeRun run;
    run.first = static_cast<std::uint32_t>(first);
    run.end = static_cast<std::uint32_t>(std::min<std::size_t>(shapes.size(), first + kShapesPerRun));
    run.lo = run.hi = points(shapes[first]).front();
    for (std::uint32_t i = run.first; i < run.end; ++i) {
      for (const std::array<float, 3>& p : points(shapes[i])) {
        for (std::size_t k = 0; k < 3; ++k) {
          run.lo[k] = std::min(run.lo[k], p[k]);
          run.hi[k] = std::max(run.hi[k], p[k]);
        }
      }
      run.radius = std::max(run.radius, shapes[i].radius);
    }
    runs.push_back(run);
  }
  return runs;
}

} // namespace

ShapeRuns shapeRuns(const SceneRecord& record)
{
  ShapeRuns runs;
  using Point = std::array<float, 3>;
  runs.spheres = runsOf(record.spheres, [](const SphereRecord& s) { return std::array<Point, 1>{s.centre}; });
  runs.cylinders = runsOf(record.cylinders, [](const CylinderRecord& c) { return std::array<Point, 2>{c.start, c.end}; });
  return runs;
}

ShapeSubset unhiddenShapes(const SceneRecord& record, const ShapeRuns& runs, const ScreenProjector& projector,
                           const DrawnDepth& depth, WorkTeam& team, const ShapeSubset* among)
{
  ShapeSubset subset;
  subset.spheres =
      unhidden(record.spheres, runs.spheres, among != nullptr ? &among->spheres : nullptr, projector, depth, team);
  subset.cylinders =
      unhidden(record.cylinders, runs.cylinders, among != nullptr ? &among->cylinders : nullptr, projector, depth, team);
  return subset;
}

// A large scene's subsets hold millions of indices: the results take the
// room they need at most, not what growing by doubling would leave over.
std::vector<std::uint32_t> without(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
  std::vector<std::uint32_t> out;
  out.reserve(a.size());
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

std::vector<std::uint32_t> joined(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
  std::vector<std::uint32_t> out;
  out.reserve(a.size() + b.size());
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

} // namespace tarvek
