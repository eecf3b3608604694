// The farthest-depth pyramid of a depth image and its rectangle queries.
#include "scene/depth_pyramid.h"

#include <algorithm>
#include <bit>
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
  int ax = std::max(firstCentre(x0, m_width), 0), bx = std::min(firstCentre(x1, m_width) - 1, m_width - 1);
  int ay = std::max(firstCentre(y0, m_height), 0), by = std::min(firstCentre(y1, m_height) - 1, m_height - 1);
  if (ax > bx || ay > by || std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1))
    return -std::numeric_limits<float>::infinity();
  // The level where the span is at most two texels each way: none below
  // the one where a texel is as wide as half the span is.
  const auto span = static_cast<unsigned>(std::max(bx - ax, by - ay));
  std::size_t k = span > 1 ? static_cast<std::size_t>(std::bit_width(span)) - 1 : 0;
  k = std::min(k, m_levels.size() - 1);
  ax >>= k;
  bx >>= k;
  ay >>= k;
  by >>= k;
  while (k + 1 < m_levels.size() && (bx - ax > 1 || by - ay > 1)) {
    ax /= 2;
    bx /= 2;
    ay /= 2;
    by /= 2;
    ++k;
  }
  const Level& level = m_levels[k];
  const auto at = [&](int x, int y) {
    return level.depth[static_cast<std::size_t>(y) * static_cast<std::size_t>(level.width) + static_cast<std::size_t>(x)];
  };
  return std::max({at(ax, ay), at(bx, ay), at(ax, by), at(bx, by)});
}

} // namespace tarvek
