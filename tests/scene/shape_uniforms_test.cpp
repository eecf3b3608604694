// Tests of the shape programs' uniforms: pixel rays, the parallel-projection check and the bound on a sphere's size on screen.
#include "scene/shape_uniforms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using Matrix = std::array<float, 16>;
using Point = std::array<double, 4>;

constexpr double kPi = 3.14159265358979323846;

Matrix ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
  Matrix m{};
  m[0] = static_cast<float>(2 / (right - left));
  m[5] = static_cast<float>(2 / (top - bottom));
  m[10] = static_cast<float>(-2 / (zFar - zNear));
  m[12] = static_cast<float>(-(right + left) / (right - left));
  m[13] = static_cast<float>(-(top + bottom) / (top - bottom));
  m[14] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
  m[15] = 1;
  return m;
}

Matrix frustum(double left, double right, double bottom, double top, double zNear, double zFar)
{
  Matrix m{};
  m[0] = static_cast<float>(2 * zNear / (right - left));
  m[5] = static_cast<float>(2 * zNear / (top - bottom));
  m[8] = static_cast<float>((right + left) / (right - left));
  m[9] = static_cast<float>((top + bottom) / (top - bottom));
  m[10] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
  m[11] = -1;
  m[14] = static_cast<float>(-2 * zFar * zNear / (zFar - zNear));
  return m;
}

Matrix perspective(double fovyDegrees, double aspect, double zNear, double zFar)
{
  const double top = zNear * std::tan(fovyDegrees * kPi / 360);
  return frustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

Point times(const Matrix& m, const Point& p)
{
  Point out{};
  for (int row = 0; row < 4; ++row)
    out[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row] * p[3];
  return out;
}

// A turn about (1, 1, 0), a stretch of 1.5 and a shift, as the view's
// rotation, zoom and pan make.
Matrix modelView(double shiftZ)
{
  const double c = std::cos(0.6), s = std::sin(0.6), k = 1.5;
  const double x = 1 / std::sqrt(2.0), y = x;
  Matrix m{};
  m[0] = static_cast<float>(k * (c + x * x * (1 - c)));
  m[1] = static_cast<float>(k * (y * x * (1 - c)));
  m[2] = static_cast<float>(k * (-y * s));
  m[4] = static_cast<float>(k * (x * y * (1 - c)));
  m[5] = static_cast<float>(k * (c + y * y * (1 - c)));
  m[6] = static_cast<float>(k * (x * s));
  m[8] = static_cast<float>(k * (y * s));
  m[9] = static_cast<float>(k * (-x * s));
  m[10] = static_cast<float>(k * c);
  m[12] = 0.7f;
  m[13] = -0.4f;
  m[14] = static_cast<float>(shiftZ);
  m[15] = 1;
  return m;
}

struct View {
  std::string what;
  Matrix projection;
  std::array<int, 4> viewport;
};

std::vector<View> views()
{
  return {{"orthographic", ortho(-8, 8, -6, 6, 1, 60), {0, 0, 800, 600}},
          {"orthographic, right half", ortho(-4, 4, -6, 6, 1, 60), {400, 0, 400, 600}},
          {"perspective", perspective(45, 4.0 / 3, 2, 80), {0, 0, 800, 600}},
          {"off-centre frustum", frustum(-1, 3, -2, 1, 2, 80), {0, 0, 640, 480}}};
}

// The near and far points of a pixel's ray project back onto that pixel,
// on the near and the far plane, for parallel and perspective projections
// and a viewport that does not start at the window's corner.
TEST(ShapeUniformsTest, pixelRaysRunThroughTheirPixelFromNearToFarPlane)
{
  for (const View& view : views()) {
    const auto rays = pixelRays(view.projection, view.viewport);
    ASSERT_TRUE(rays) << view.what;
    const auto [vx, vy, w, h] = view.viewport;
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{
             {vx + 0.5, vy + 0.5}, {vx + w - 0.5, vy + 0.5}, {vx + 0.37 * w, vy + 0.81 * h}, {vx + w - 0.5, vy + h - 0.5}}) {
      Point nearPoint{}, farPoint{};
      for (std::size_t k = 0; k < 4; ++k) {
        nearPoint[k] = rays->origin[k] + x * rays->stepX[k] + y * rays->stepY[k];
        farPoint[k] = nearPoint[k] + rays->reach[k];
      }
      for (const auto& [point, depth] : {std::pair{nearPoint, -1.0}, std::pair{farPoint, 1.0}}) {
        const Point clip = times(view.projection, point);
        const std::string where = view.what + " at " + std::to_string(x) + ", " + std::to_string(y);
        EXPECT_NEAR(clip[0] / clip[3], (x - vx) / w * 2 - 1, 1e-4) << where;
        EXPECT_NEAR(clip[1] / clip[3], (y - vy) / h * 2 - 1, 1e-4) << where;
        EXPECT_NEAR(clip[2] / clip[3], depth, 1e-4) << where;
      }
    }
  }
  EXPECT_FALSE(pixelRays(Matrix{}, {0, 0, 100, 100})) << "a projection with no inverse";
}

TEST(ShapeUniformsTest, parallelProjectionIsAnOrthoAlongTheEyesAxis)
{
  EXPECT_TRUE(parallelProjection(ortho(-8, 8, -6, 6, 1, 60)));
  EXPECT_TRUE(parallelProjection(ortho(-4, 12, -2, 6, 1, 60))) << "off centre";
  EXPECT_FALSE(parallelProjection(perspective(45, 1.5, 2, 80)));
  Matrix turned = ortho(-8, 8, -6, 6, 1, 60);
  turned[1] = 0.1f;
  EXPECT_FALSE(parallelProjection(turned)) << "turned about the view axis";
}

// The outline a sphere's quad covers: the screen rectangle of the eye-space
// box about it, clipped to the viewport; its larger side in pixels.
double outlinePixels(const View& view, const Matrix& mv, const std::array<float, 3>& centre, double radius)
{
  const Point eye = times(mv, {centre[0], centre[1], centre[2], 1});
  double lowX = 1e300, highX = -1e300, lowY = 1e300, highY = -1e300;
  for (int corner = 0; corner < 8; ++corner) {
    const Point p{eye[0] + ((corner & 1) != 0 ? radius : -radius), eye[1] + ((corner & 2) != 0 ? radius : -radius),
                  eye[2] + ((corner & 4) != 0 ? radius : -radius), 1};
    const Point clip = times(view.projection, p);
    const double x = (clip[0] / clip[3] + 1) / 2 * view.viewport[2];
    const double y = (clip[1] / clip[3] + 1) / 2 * view.viewport[3];
    lowX = std::min(lowX, x);
    highX = std::max(highX, x);
    lowY = std::min(lowY, y);
    highY = std::max(highY, y);
  }
  const double w = std::min<double>(highX, view.viewport[2]) - std::max(lowX, 0.0);
  const double h = std::min<double>(highY, view.viewport[3]) - std::max(lowY, 0.0);
  return w <= 0 || h <= 0 ? 0 : std::max(w, h);
}

// No sphere of the extent has a larger outline on screen than the bound,
// in either projection, whatever its place: on the axis, at the edges, in
// the corners, half out of the view.
TEST(ShapeUniformsTest, largestSpherePixelsBoundsEveryOutline)
{
  std::mt19937 random(61);
  ShapeExtent extent;
  extent.centre = {0.5f, -0.3f, 0.2f};
  extent.reach = 9.0f;
  extent.largestRadius = 0.8f;
  const Matrix mv = modelView(-40);
  for (const View& view : views()) {
    const double bound = largestSpherePixels(view.projection, mv, view.viewport, extent);
    ASSERT_TRUE(std::isfinite(bound)) << view.what;
    double widest = 0;
    std::uniform_real_distribution<double> unit(-1, 1);
    for (int i = 0; i < 20000; ++i) {
      std::array<double, 3> offset{};
      do {
        offset = {unit(random), unit(random), unit(random)};
      } while (offset[0] * offset[0] + offset[1] * offset[1] + offset[2] * offset[2] > 1);
      const std::array<float, 3> centre{static_cast<float>(extent.centre[0] + extent.reach * offset[0]),
                                        static_cast<float>(extent.centre[1] + extent.reach * offset[1]),
                                        static_cast<float>(extent.centre[2] + extent.reach * offset[2])};
      // Radii are eye-space ones: the model-view matrix stretches by 1.5.
      widest = std::max(widest, outlinePixels(view, mv, centre, 1.5 * extent.largestRadius));
    }
    EXPECT_LE(widest, bound) << view.what;
    EXPECT_GT(widest, 0) << view.what;
  }
}

TEST(ShapeUniformsTest, largestSpherePixelsIsTightInParallelAndUnboundedNearTheEye)
{
  // 50 pixels a unit; spheres of radius 1 stretched by 1.5.
  const Matrix parallel = ortho(-8, 8, -6, 6, 1, 60);
  ShapeExtent extent;
  extent.reach = 5.0f;
  extent.largestRadius = 1.0f;
  const float size = largestSpherePixels(parallel, modelView(-30), {0, 0, 800, 600}, extent);
  EXPECT_GE(size, 150.0f);
  EXPECT_LE(size, 152.0f);

  const Matrix lens = perspective(45, 4.0 / 3, 2, 80);
  EXPECT_TRUE(std::isfinite(largestSpherePixels(lens, modelView(-30), {0, 0, 800, 600}, extent)));
  EXPECT_FALSE(std::isfinite(largestSpherePixels(lens, modelView(-8), {0, 0, 800, 600}, extent)))
      << "the spheres may reach the eye";
  EXPECT_FALSE(std::isfinite(largestSpherePixels(parallel, modelView(-30), {0, 0, 800, 600}, ShapeExtent{})))
      << "an extent that knows nothing";
}

} // namespace
} // namespace tarvek
