// The hidden-shape test: each shape's screen bounds against the farthest depth drawn where it may show.
#include "scene/hidden_shapes.h"

#include "runtime/work_team.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tarvek {
namespace {

// Depth buffers keep 24 bits or fewer: a surface stored there may read a
// little nearer than it was drawn.
constexpr float kDepthSlack = 1.0f / (1 << 20);

ScreenBounds bounds(const ScreenProjector& projector, const SphereRecord& s) { return projector.sphere(s); }
ScreenBounds bounds(const ScreenProjector& projector, const CylinderRecord& c) { return projector.cylinder(c); }

// Outlines of up to this many pixels are looked at pixel by pixel where
// their rectangle alone does not tell.
constexpr double kPixelsLookedAt = 1024.0;

// Hidden: behind the drawn depth at every pixel the shape may cover. First
// the farthest depth over its whole rectangle; then, for a small outline,
// each pixel of it that is not nearer than the shape and whose ray meets it.
template <typename Shape>
bool hidden(const Shape& shape, const ScreenBounds& b, const ScreenProjector& projector, const DrawnDepth& depth)
{
  const double x0 = b.x0 - depth.x, y0 = b.y0 - depth.y, x1 = b.x1 - depth.x, y1 = b.y1 - depth.y;
  if (b.nearest > depth.pyramid.farthest(x0, y0, x1, y1) + kDepthSlack)
    return true;
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return false;
  // The pixels whose centres lie in the rectangle, within the image.
  const auto pixel = [](double edge, int size) { return static_cast<int>(std::clamp(std::ceil(edge - 0.5), -1.0, size + 1.0)); };
  const int width = depth.pyramid.width(), height = depth.pyramid.height();
  const int firstX = std::max(pixel(x0, width), 0), lastX = std::min(pixel(x1, width) - 1, width - 1);
  const int firstY = std::max(pixel(y0, height), 0), lastY = std::min(pixel(y1, height) - 1, height - 1);
  if (static_cast<double>(lastX - firstX + 1) * static_cast<double>(lastY - firstY + 1) > kPixelsLookedAt)
    return false;
  const ScreenProjector::EyeShape eye = projector.eyeShape(shape);
  for (int y = firstY; y <= lastY; ++y)
    for (int x = firstX; x <= lastX; ++x)
      if (depth.pyramid.at(x, y) + kDepthSlack >= b.nearest
          && projector.rayMeets(eye, depth.x + x + 0.5, depth.y + y + 0.5))
        return false;
  return true;
}

// The indices (all below count, or those of among) whose shape is not
// hidden, in order, the work split over the team.
template <typename Shape>
std::vector<std::uint32_t> unhidden(const BigVector<Shape>& shapes, const std::vector<std::uint32_t>* among,
                                    const ScreenProjector& projector, const DrawnDepth& depth, WorkTeam& team)
{
  const std::size_t count = shapes.size();
  const std::size_t n = among != nullptr ? among->size() : count;
  std::vector<std::vector<std::uint32_t>> parts(team.size());
  team.run([&](unsigned member) {
    const std::size_t first = team.partStart(n, member), last = team.partStart(n, member + 1);
    for (std::size_t i = first; i < last; ++i) {
      const auto index = among != nullptr ? (*among)[i] : static_cast<std::uint32_t>(i);
      const Shape& shape = shapes[index];
      if (!hidden(shape, bounds(projector, shape), projector, depth))
        parts[member].push_back(index);
    }
  });
  std::vector<std::uint32_t> out;
  for (const auto& part : parts)
    out.insert(out.end(), part.begin(), part.end());
  return out;
}

} // namespace

ShapeSubset unhiddenShapes(const SceneRecord& record, const ScreenProjector& projector, const DrawnDepth& depth,
                           WorkTeam& team, const ShapeSubset* among)
{
  ShapeSubset subset;
  subset.spheres = unhidden(record.spheres, among != nullptr ? &among->spheres : nullptr, projector, depth, team);
  subset.cylinders = unhidden(record.cylinders, among != nullptr ? &among->cylinders : nullptr, projector, depth, team);
  return subset;
}

std::vector<std::uint32_t> without(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
  std::vector<std::uint32_t> out;
  std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

std::vector<std::uint32_t> joined(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
  std::vector<std::uint32_t> out;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

} // namespace tarvek
