// The farthest-depth pyramid of a depth image and its rectangle queries.
#include "scene/depth_pyramid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tarvek {

DepthPyramid::DepthPyramid(std::vector<float> depth, int width, int height) : m_width(width), m_height(height)
{
  m_levels.push_back({width, height, std::move(depth)});
  while (m_levels.back().width > 1 || m_levels.back().height > 1) {
    const Level& below = m_levels.back();
    Level level{(below.width + 1) / 2, (below.height + 1) / 2, {}};
    level.depth.resize(static_cast<std::size_t>(level.width) * static_cast<std::size_t>(level.height));
    for (int y = 0; y < level.height; ++y) {
      const int y0 = 2 * y, y1 = std::min(2 * y + 1, below.height - 1);
      for (int x = 0; x < level.width; ++x) {
        const int x0 = 2 * x, x1 = std::min(2 * x + 1, below.width - 1);
        const auto at = [&](int bx, int by) {
          return below.depth[static_cast<std::size_t>(by) * static_cast<std::size_t>(below.width) + static_cast<std::size_t>(bx)];
        };
        level.depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) + static_cast<std::size_t>(x)] =
            std::max({at(x0, y0), at(x1, y0), at(x0, y1), at(x1, y1)});
      }
    }
    m_levels.push_back(std::move(level));
  }
}

float DepthPyramid::farthest(double x0, double y0, double x1, double y1) const
{
  // Pixel i has its centre at i + 0.5: the first and last whose centres
  // lie in the rectangle.
  const auto first = [](double lo) { return std::ceil(lo - 0.5); };
  const auto last = [](double hi) { return std::ceil(hi - 0.5) - 1.0; };
  const double fx = std::max(first(x0), 0.0), lx = std::min(last(x1), m_width - 1.0);
  const double fy = std::max(first(y0), 0.0), ly = std::min(last(y1), m_height - 1.0);
  if (!(fx <= lx) || !(fy <= ly))
    return -std::numeric_limits<float>::infinity();
  int ax = static_cast<int>(fx), bx = static_cast<int>(lx), ay = static_cast<int>(fy), by = static_cast<int>(ly);
  // Climb until the span is at most two texels each way.
  std::size_t k = 0;
  while (k + 1 < m_levels.size() && (bx - ax > 1 || by - ay > 1)) {
    ax /= 2;
    bx /= 2;
    ay /= 2;
    by /= 2;
    ++k;
  }
  const Level& level = m_levels[k];
  float far = -std::numeric_limits<float>::infinity();
  for (int y = ay; y <= by; ++y)
    for (int x = ax; x <= bx; ++x)
      far = std::max(far, level.depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) + static_cast<std::size_t>(x)]);
  return far;
}

} // namespace tarvek
