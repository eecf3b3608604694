// Tests of the screen bounds of spheres and cylinders: every point of a shape falls within its rectangle, no nearer than its depth.
#include "scene/screen_bounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tarvek {
namespace {

using Matrix = std::array<float, 16>;

Matrix ortho(double half, double aspect)
{
  Matrix m{};
  m[0] = static_cast<float>(1 / (half * aspect));
  m[5] = static_cast<float>(1 / half);
  m[10] = static_cast<float>(-2.0 / 59.0);
  m[14] = static_cast<float>(-61.0 / 59.0);
  m[15] = 1;
  return m;
}

Matrix perspective(double tanHalf, double aspect)
{
  const double zNear = 2, zFar = 80;
  Matrix m{};
  m[0] = static_cast<float>(1 / (tanHalf * aspect));
  m[5] = static_cast<float>(1 / tanHalf);
  m[10] = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
  m[11] = -1;
  m[14] = static_cast<float>(-2 * zFar * zNear / (zFar - zNear));
  return m;
}

// A stretch of the model's x, y and z by `scales`, a turn, and a shift
// along the view.
Matrix modelView(double shiftZ, const std::array<double, 3>& scales)
{
  const double c = std::cos(0.9), s = std::sin(0.9);
  const auto [kx, ky, kz] = scales;
  Matrix m{};
  m[0] = static_cast<float>(kx * c);
  m[2] = static_cast<float>(-kx * s);
  m[5] = static_cast<float>(ky);
  m[8] = static_cast<float>(kz * s);
  m[10] = static_cast<float>(kz * c);
  m[12] = 0.4f;
  m[14] = static_cast<float>(shiftZ);
  m[15] = 1;
  return m;
}

struct Window {
  double x = 0, y = 0, depth = 0;
  bool inFront = false;
};

// A model point's window position and depth, as the GL finds them.
Window project(const Matrix& projection, const Matrix& mv, const std::array<int, 4>& viewport,
               const std::array<double, 3>& p)
{
  std::array<double, 4> eye{}, clip{};
  for (int row = 0; row < 4; ++row)
    eye[row] = mv[row] * p[0] + mv[4 + row] * p[1] + mv[8 + row] * p[2] + mv[12 + row];
  for (int row = 0; row < 4; ++row)
    clip[row] = projection[row] * eye[0] + projection[4 + row] * eye[1] + projection[8 + row] * eye[2]
                + projection[12 + row] * eye[3];
  Window w;
  w.inFront = clip[3] > 0 && clip[2] >= -clip[3];
  w.x = viewport[0] + (clip[0] / clip[3] + 1) / 2 * viewport[2];
  w.y = viewport[1] + (clip[1] / clip[3] + 1) / 2 * viewport[3];
  w.depth = (clip[2] / clip[3] + 1) / 2;
  return w;
}

std::array<double, 3> unitVector(std::mt19937& random)
{
  std::normal_distribution<double> normal;
  std::array<double, 3> v{normal(random), normal(random), normal(random)};
  const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return {v[0] / length, v[1] / length, v[2] / length};
}

// Points on the surface of spheres and of closed cylinders (side and caps),
// under parallel and perspective views and a viewport off the window's
// corner, lie inside their shape's rectangle and no nearer than its depth;
// also where the model-view matrix stretches each axis by another amount
// (the largest last), so a sphere is drawn as an ellipsoid.
TEST(ScreenBoundsTest, everyPointOfAShapeLiesWithinItsBounds)
{
  const std::array<int, 4> viewport{100, 40, 400, 300};
  struct View {
    const char* what;
    Matrix projection;
    Matrix mv;
  };
  const std::array<double, 3> even{1.3, 1.3, 1.3}, uneven{0.6, 1.1, 1.9};
  const std::vector<View> views{{"parallel", ortho(8, 4.0 / 3), modelView(-30, even)},
                                {"perspective", perspective(0.4, 4.0 / 3), modelView(-30, even)},
                                {"parallel, uneven", ortho(8, 4.0 / 3), modelView(-30, uneven)},
                                {"perspective, uneven", perspective(0.4, 4.0 / 3), modelView(-30, uneven)}};
  std::mt19937 random(3);
  std::uniform_real_distribution<double> place(-6, 6), radius(0.05, 1.5);
  for (const View& view : views) {
    const ScreenProjector projector(view.projection, view.mv, viewport);
    for (int i = 0; i < 300; ++i) {
      const std::array<double, 3> a{place(random), place(random), place(random)};
      const std::array<double, 3> b{place(random), place(random), place(random)};
      const double r = radius(random);
      const SphereRecord sphere{{static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])},
                                static_cast<float>(r), {}};
      const CylinderRecord cylinder{{static_cast<float>(a[0]), static_cast<float>(a[1]), static_cast<float>(a[2])},
                                    {static_cast<float>(b[0]), static_cast<float>(b[1]), static_cast<float>(b[2])},
                                    static_cast<float>(r), {}};
      const ScreenBounds ball = projector.sphere(sphere);
      const ScreenBounds rod = projector.cylinder(cylinder);
      const std::array<double, 3> axis{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      for (int j = 0; j < 200; ++j) {
        const auto u = unitVector(random);
        // On the sphere; on the cylinder's side or a cap, at its rim or within.
        const std::array<double, 3> onBall{a[0] + r * u[0], a[1] + r * u[1], a[2] + r * u[2]};
        const double along = std::uniform_real_distribution<double>(0, 1)(random);
        const double t = j % 3 == 0 ? 0.0 : j % 3 == 1 ? 1.0 : along;
        const double reach = j % 3 == 2 ? r : r * along;
        const double dot = (u[0] * axis[0] + u[1] * axis[1] + u[2] * axis[2]) / (axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
        std::array<double, 3> across{u[0] - dot * axis[0], u[1] - dot * axis[1], u[2] - dot * axis[2]};
        const double length = std::sqrt(across[0] * across[0] + across[1] * across[1] + across[2] * across[2]);
        const std::array<double, 3> onRod{a[0] + t * axis[0] + reach * across[0] / length,
                                          a[1] + t * axis[1] + reach * across[1] / length,
                                          a[2] + t * axis[2] + reach * across[2] / length};
        for (const auto& [point, bounds, what] :
             {std::tuple{onBall, ball, "sphere"}, std::tuple{onRod, rod, "cylinder"}}) {
          const Window w = project(view.projection, view.mv, viewport, point);
          ASSERT_TRUE(w.inFront);
          const std::string where = std::string(view.what) + " " + what + " " + std::to_string(i);
          EXPECT_GE(w.x, bounds.x0 - 1e-6) << where;
          EXPECT_LE(w.x, bounds.x1 + 1e-6) << where;
          EXPECT_GE(w.y, bounds.y0 - 1e-6) << where;
          EXPECT_LE(w.y, bounds.y1 + 1e-6) << where;
          EXPECT_GE(w.depth, bounds.nearest - 1e-6) << where;
          const bool meets = std::string(what) == "sphere" ? projector.rayMeets(projector.eyeShape(sphere), w.x, w.y)
                                                           : projector.rayMeets(projector.eyeShape(cylinder), w.x, w.y);
          EXPECT_TRUE(meets) << where << " at " << w.x << ", " << w.y;
        }
      }
    }
  }
}

// The bounds of a model-space box hold those of every sphere and cylinder
// whose centre or ends lie in it with no larger radius, in each view of
// the test above; boxes flat along an axis included.
TEST(ScreenBoundsTest, aBoxsBoundsHoldThoseOfEveryShapeWithinIt)
{
  const std::array<int, 4> viewport{100, 40, 400, 300};
  const std::array<double, 3> even{1.3, 1.3, 1.3}, uneven{0.6, 1.1, 1.9};
  const std::vector<std::pair<Matrix, Matrix>> views{{ortho(8, 4.0 / 3), modelView(-30, even)},
                                                     {perspective(0.4, 4.0 / 3), modelView(-30, even)},
                                                     {ortho(8, 4.0 / 3), modelView(-30, uneven)},
                                                     {perspective(0.4, 4.0 / 3), modelView(-30, uneven)}};
  std::mt19937 random(11);
  std::uniform_real_distribution<float> place(-6, 6), size(0, 3), unit(0, 1), radius(0.05f, 1.5f);
  for (std::size_t v = 0; v < views.size(); ++v) {
    const ScreenProjector projector(views[v].first, views[v].second, viewport);
    for (int i = 0; i < 200; ++i) {
      std::array<float, 3> lo{}, hi{};
      for (std::size_t k = 0; k < 3; ++k) {
        lo[k] = place(random);
        hi[k] = lo[k] + (static_cast<std::size_t>(i % 5) == k ? 0.0f : size(random));
      }
      const float most = radius(random);
      const ScreenBounds box = projector.modelBox(lo, hi, most);
      const auto inside = [&] {
        std::array<float, 3> p{};
        for (std::size_t k = 0; k < 3; ++k)
          p[k] = i % 2 == 0 && unit(random) < 0.5f ? (unit(random) < 0.5f ? lo[k] : hi[k]) : lo[k] + unit(random) * (hi[k] - lo[k]);
        for (std::size_t k = 0; k < 3; ++k)
          p[k] = std::clamp(p[k], lo[k], hi[k]);
        return p;
      };
      for (int j = 0; j < 20; ++j) {
        const float r = most * (j % 4 == 0 ? 1.0f : unit(random));
        for (const ScreenBounds& shape : {projector.sphere({inside(), r, {}}), projector.cylinder({inside(), inside(), r, {}})}) {
          EXPECT_LE(box.x0, shape.x0) << "view " << v << ", box " << i;
          EXPECT_LE(box.y0, shape.y0) << "view " << v << ", box " << i;
          EXPECT_GE(box.x1, shape.x1) << "view " << v << ", box " << i;
          EXPECT_GE(box.y1, shape.y1) << "view " << v << ", box " << i;
          EXPECT_LE(box.nearest, shape.nearest) << "view " << v << ", box " << i;
        }
      }
    }
  }
}

// In a parallel view (turned and stretched, evenly or not, the viewport
// off the window's corner), each row's span holds every pixel whose ray
// meets the shape and no pixel well inside it is missed by the ray:
// spheres, cylinders at any slant, one seen end on, and one lying along
// the rows.
TEST(ScreenBoundsTest, rowSpansHoldExactlyThePixelsWhoseRaysMeetTheShape)
{
  const std::array<int, 4> viewport{100, 40, 400, 300};
  EXPECT_FALSE(ScreenProjector(perspective(0.4, 4.0 / 3), modelView(-30, {1, 1, 1}), viewport).parallel());
  long inside = 0;
  for (const std::array<double, 3>& scales : {std::array<double, 3>{1.3, 1.3, 1.3}, std::array<double, 3>{0.6, 1.1, 1.9}}) {
    const ScreenProjector projector(ortho(8, 4.0 / 3), modelView(-30, scales), viewport);
    ASSERT_TRUE(projector.parallel());
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(-6, 6), radius(0.05, 1.5);
    std::vector<ScreenProjector::EyeShape> shapes;
    for (int i = 0; i < 100; ++i) {
      const std::array<float, 3> a{static_cast<float>(place(random)), static_cast<float>(place(random)),
                                   static_cast<float>(place(random))};
      const std::array<float, 3> b{static_cast<float>(place(random)), static_cast<float>(place(random)),
                                   static_cast<float>(place(random))};
      const auto r = static_cast<float>(radius(random));
      shapes.push_back(projector.eyeShape(SphereRecord{a, r, {}}));
      shapes.push_back(projector.eyeShape(CylinderRecord{a, b, r, {}}));
    }
    // Along the view (eye x nought: kx c x + kz s z = 0), and along window x
    // (eye z nought).
    const double c = std::cos(0.9), sn = std::sin(0.9);
    const auto [kx, ky, kz] = scales;
    shapes.push_back(projector.eyeShape(
        CylinderRecord{{0, 0, 0}, {static_cast<float>(-2 * kz * sn), 0, static_cast<float>(2 * kx * c)}, 1.0f, {}}));
    shapes.push_back(projector.eyeShape(
        CylinderRecord{{0, 0, 0}, {static_cast<float>(2 * kz * c), 0, static_cast<float>(2 * kx * sn)}, 0.5f, {}}));
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      const ScreenProjector::RowSpans spans(projector, shapes[i]);
      for (int py = 40; py < 340; py += 3) {
        const double y = py + 0.5;
        const ScreenProjector::Span span = spans.at(y);
        for (int px = 100; px < 500; ++px) {
          const double x = px + 0.5;
          const bool meets = projector.rayMeets(shapes[i], x, y);
          if (meets) {
            EXPECT_TRUE(x >= span.lo && x <= span.hi) << "shape " << i << " at " << x << ", " << y;
          }
          if (x > span.lo + 0.01 && x < span.hi - 0.01) {
            EXPECT_TRUE(meets) << "shape " << i << " at " << x << ", " << y;
            ++inside;
          }
        }
      }
    }
  }
  EXPECT_GT(inside, 10000);
}

// The GL draws nothing of a shape wholly nearer than the near plane or
// behind the eye: such a shape has no pixels and comes last. One cut by the
// near plane is as near as can be, and bounded by its part beyond it, not
// by the whole view.
TEST(ScreenBoundsTest, onlyWhatLiesBeyondTheNearPlaneIsBounded)
{
  const std::array<int, 4> viewport{0, 0, 320, 240};
  Matrix shift{};
  shift[0] = shift[5] = shift[10] = shift[15] = 1;
  shift[14] = -30;
  // The eye at model z 30; the near plane 2 in front of it in perspective,
  // 1 in parallel.
  const ScreenProjector lens(perspective(0.4, 4.0 / 3), shift, viewport);
  const ScreenProjector flat(ortho(8, 4.0 / 3), shift, viewport);
  struct Case {
    const char* what;
    const ScreenProjector& projector;
    SphereRecord sphere;
  };
  const std::vector<Case> empty{{"round the eye", lens, {{0.0f, 0.0f, 30.0f}, 1.0f, {}}},
                                {"between the eye and the near plane", lens, {{0.5f, 0.0f, 28.5f}, 0.4f, {}}},
                                {"behind the eye", lens, {{0.0f, 0.0f, 35.0f}, 1.0f, {}}},
                                {"nearer than the near plane, parallel", flat, {{0.0f, 0.0f, 30.0f}, 0.5f, {}}}};
  for (const Case& c : empty) {
    const ScreenBounds b = c.projector.sphere(c.sphere);
    EXPECT_TRUE(b.x1 <= b.x0 && b.y1 <= b.y0) << c.what;
    EXPECT_EQ(b.nearest, 1.0f) << c.what;
    const ScreenBounds run = c.projector.modelBox(c.sphere.centre, c.sphere.centre, c.sphere.radius);
    EXPECT_TRUE(run.x1 <= run.x0) << c.what << ", as a run";
  }
  // Cut by the near plane, right of the centre and above it: its part beyond
  // the plane is a small cap there.
  const ScreenBounds cut = lens.sphere({{0.5f, 0.3f, 28.0f}, 0.2f, {}});
  EXPECT_EQ(cut.nearest, 0.0f);
  EXPECT_GT(cut.x0, 160.0);
  EXPECT_GT(cut.y0, 120.0);
  EXPECT_LT((cut.x1 - cut.x0) * (cut.y1 - cut.y0), 0.1 * 320 * 240);
}

// Shapes round the eye and the near plane, in perspective: every point of
// one that lies beyond the near plane falls within its bounds and those of
// a run holding it; a shape with empty bounds has no such point.
TEST(ScreenBoundsTest, pointsBeyondTheNearPlaneOfShapesCutByItLieWithinTheirBounds)
{
  const std::array<int, 4> viewport{100, 40, 400, 300};
  Matrix shift{};
  shift[0] = shift[5] = shift[10] = shift[15] = 1;
  for (const Matrix& mv : {shift, modelView(0, {1.0, 1.0, 1.0})}) {
    const Matrix projection = perspective(0.4, 4.0 / 3);
    const ScreenProjector projector(projection, mv, viewport);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> place(-3, 3), radius(0.05, 1.5);
    int cut = 0, none = 0;
    for (int i = 0; i < 400; ++i) {
      const std::array<double, 3> a{place(random), place(random), place(random) - 1.5};
      const std::array<double, 3> b{a[0] + place(random), a[1] + place(random), a[2] + place(random)};
      const double r = radius(random);
      const auto point = [](const std::array<double, 3>& q) {
        return std::array<float, 3>{static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])};
      };
      const SphereRecord sphere{point(a), static_cast<float>(r), {}};
      const CylinderRecord cylinder{point(a), point(b), static_cast<float>(r), {}};
      const std::array<double, 3> axis{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
      ScreenBounds run = projector.modelBox({std::min(sphere.centre[0], cylinder.end[0]), std::min(sphere.centre[1], cylinder.end[1]), std::min(sphere.centre[2], cylinder.end[2])},
                                            {std::max(sphere.centre[0], cylinder.end[0]), std::max(sphere.centre[1], cylinder.end[1]), std::max(sphere.centre[2], cylinder.end[2])},
                                            sphere.radius);
      for (const auto& [what, bounds, along] :
           {std::tuple{"sphere", projector.sphere(sphere), 0.0}, std::tuple{"cylinder", projector.cylinder(cylinder), 1.0}}) {
        int beyond = 0;
        for (int j = 0; j < 300; ++j) {
          const auto u = unitVector(random);
          const double t = along * std::uniform_real_distribution<double>(0, 1)(random);
          const std::array<double, 3> p{a[0] + t * axis[0] + r * u[0], a[1] + t * axis[1] + r * u[1],
                                        a[2] + t * axis[2] + r * u[2]};
          const Window w = project(projection, mv, viewport, p);
          if (!w.inFront)
            continue;
          ++beyond;
          const std::string where = std::string(what) + " " + std::to_string(i);
          EXPECT_TRUE(w.x >= bounds.x0 - 1e-6 && w.x <= bounds.x1 + 1e-6 && w.y >= bounds.y0 - 1e-6
                      && w.y <= bounds.y1 + 1e-6)
              << where << " at " << w.x << ", " << w.y;
          EXPECT_GE(w.depth, bounds.nearest - 1e-6) << where;
          EXPECT_TRUE(w.x >= run.x0 - 1e-6 && w.x <= run.x1 + 1e-6 && w.y >= run.y0 - 1e-6 && w.y <= run.y1 + 1e-6)
              << where << " in its run";
        }
        cut += beyond > 0 && bounds.nearest == 0.0f ? 1 : 0;
        none += beyond == 0 && bounds.x1 <= bounds.x0 ? 1 : 0;
      }
    }
    // Both kinds were met.
    EXPECT_GT(cut, 20);
    EXPECT_GT(none, 20);
  }
}

} // namespace
} // namespace tarvek
