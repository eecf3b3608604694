// Tests of the farthest-depth pyramid: its answers against every pixel a rectangle holds.
#include "scene/depth_pyramid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace tarvek {
namespace {

// The farthest depth of the pixels whose centres lie in the rectangle, one
// by one.
float farthestByHand(const std::vector<float>& depth, int width, int height, double x0, double y0, double x1,
                     double y1)
{
  float far = -std::numeric_limits<float>::infinity();
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (x + 0.5 >= x0 && x + 0.5 < x1 && y + 0.5 >= y0 && y + 0.5 < y1)
        far = std::max(far, depth[static_cast<std::size_t>(y * width + x)]);
  return far;
}

// Odd sizes leave half-filled squares at every level; rectangles with
// fractional edges, partly or wholly outside the image, of every size.
// The answer is never nearer than a pixel the rectangle holds, and a
// rectangle holding no pixel centre is answered as empty.
TEST(DepthPyramidTest, neverNearerThanAnyPixelTheRectangleHolds)
{
  std::mt19937 random(7);
  for (const auto& [width, height] : {std::pair{37, 23}, std::pair{1, 9}, std::pair{64, 64}, std::pair{5, 1}}) {
    std::vector<float> depth(static_cast<std::size_t>(width * height));
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (float& d : depth)
      d = unit(random);
    const DepthPyramid pyramid(depth, width, height);
    std::uniform_real_distribution<double> place(-8.0, 72.0), size(0.0, 40.0);
    int empty = 0, exact = 0;
    for (int i = 0; i < 5000; ++i) {
      const double x0 = place(random), y0 = place(random);
      const double x1 = x0 + size(random) * (i % 4 == 0 ? 0.05 : 1.0), y1 = y0 + size(random);
      const float byHand = farthestByHand(depth, width, height, x0, y0, x1, y1);
      const float answer = pyramid.farthest(x0, y0, x1, y1);
      if (std::isinf(byHand)) {
        ++empty;
        EXPECT_TRUE(std::isinf(answer) && answer < 0) << width << "x" << height << " at " << x0 << ", " << y0;
        continue;
      }
      EXPECT_GE(answer, byHand) << width << "x" << height << " at " << x0 << ", " << y0 << " to " << x1 << ", " << y1;
      exact += answer == byHand;
    }
    EXPECT_GT(empty, 0);
    EXPECT_GT(exact, 0);
  }
}

TEST(DepthPyramidTest, aSinglePixelIsAnsweredByItsOwnDepth)
{
  std::vector<float> depth(12 * 10, 1.0f);
  depth[static_cast<std::size_t>(4 * 12 + 7)] = 0.25f;
  const DepthPyramid pyramid(depth, 12, 10);
  EXPECT_EQ(pyramid.farthest(7.0, 4.0, 8.0, 5.0), 0.25f);
  EXPECT_EQ(pyramid.farthest(7.4, 4.4, 7.6, 4.6), 0.25f) << "the centre alone";
  EXPECT_EQ(pyramid.farthest(6.0, 4.0, 8.0, 5.0), 1.0f) << "with its neighbour";
}

} // namespace
} // namespace tarvek
