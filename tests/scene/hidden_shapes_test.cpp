// Tests of the hidden-shape test: shapes behind, before, beside and through a drawn wall.
#include "scene/hidden_shapes.h"

#include "runtime/work_team.h"

#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarvek {
namespace {

// A parallel view of x, y in -10..10 on 200 x 200 pixels (10 a unit),
// depth from 0 (eye-space z 0, window depth 0) to 1 (z -100), looking down
// -z: window depth is -z / 100.
std::array<float, 16> parallel()
{
  return {0.1f, 0, 0, 0, 0, 0.1f, 0, 0, 0, 0, -0.02f, 0, 0, 0, -1, 1};
}

constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// A wall at window depth `wall` everywhere but a square hole (background,
// depth 1) over pixels 80..119 of both axes.
DrawnDepth wallWithHole(float wall)
{
  std::vector<float> depth(200 * 200, wall);
  for (int y = 80; y < 120; ++y)
    for (int x = 80; x < 120; ++x)
      depth[static_cast<std::size_t>(y * 200 + x)] = 1.0f;
  return {DepthPyramid(std::move(depth), 200, 200), 0, 0};
}

// The wall at depth 0.5 (z -50) hides what lies wholly behind it; what
// comes before it, reaches into the hole or lies partly before it shows; a
// shape off the view is hidden; a shape beside the hole whose outline
// corner, but not itself, lies over the hole is hidden.
TEST(HiddenShapesTest, onlyShapesWhollyBehindTheDrawnDepthAreHidden)
{
  const ScreenProjector projector(parallel(), kIdentity, {0, 0, 200, 200});
  const DrawnDepth depth = wallWithHole(0.5f);
  struct Case {
    const char* what;
    SphereRecord sphere;
    bool shows;
  };
  const std::vector<Case> cases{
      {"behind the wall", {{-6, -6, -70}, 1, {}}, false},
      {"before the wall", {{-6, -6, -30}, 1, {}}, true},
      {"cutting through the wall", {{-6, -6, -50.5f}, 1, {}}, true},
      {"behind the hole", {{0, 0, -70}, 1, {}}, true},
      {"half over the hole's edge", {{-2, 0, -70}, 0.5f, {}}, true},
      // Its outline reaches pixel (80, 80) of the hole, 1.4 pixels from its
      // centre; the sphere, of radius 1.2 pixels, does not.
      {"outline corner over the hole", {{-2.05f, -2.05f, -70}, 0.12f, {}}, false},
      {"off the view", {{30, 0, -30}, 1, {}}, false},
  };
  SceneRecord record;
  for (const Case& c : cases)
    record.spheres.push_back(c.sphere);
  // A bond behind the wall, one from behind the wall to before it.
  record.cylinders.push_back({{-6, -6, -80}, {-4, -6, -80}, 0.3f, {}});
  record.cylinders.push_back({{-6, -6, -80}, {-6, -4, -20}, 0.3f, {}});
  WorkTeam team(3);
  const ShapeRuns runs = shapeRuns(record);
  const ShapeSubset shown = unhiddenShapes(record, runs, projector, depth, team);
  std::vector<std::uint32_t> wanted;
  for (std::uint32_t i = 0; i < cases.size(); ++i)
    if (cases[i].shows)
      wanted.push_back(i);
  EXPECT_EQ(shown.spheres, wanted);
  EXPECT_EQ(shown.cylinders, (std::vector<std::uint32_t>{1}));

  // Among a subset only, in its order.
  ShapeSubset among;
  among.spheres = {0, 1, 3};
  among.cylinders = {0};
  const ShapeSubset some = unhiddenShapes(record, runs, projector, depth, team, &among);
  EXPECT_EQ(some.spheres, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_TRUE(some.cylinders.empty());
}

// Runs of one shape each: every shape tested on its own.
ShapeRuns singleRuns(const SceneRecord& record)
{
  ShapeRuns runs;
  for (std::uint32_t i = 0; i < record.spheres.size(); ++i)
    runs.spheres.push_back({i, i + 1, record.spheres[i].centre, record.spheres[i].centre, record.spheres[i].radius});
  for (std::uint32_t i = 0; i < record.cylinders.size(); ++i) {
    const CylinderRecord& c = record.cylinders[i];
    ShapeRun run{i, i + 1, c.start, c.end, c.radius};
    for (std::size_t k = 0; k < 3; ++k) {
      run.lo[k] = std::min(c.start[k], c.end[k]);
      run.hi[k] = std::max(c.start[k], c.end[k]);
    }
    runs.cylinders.push_back(run);
  }
  return runs;
}

// A run is tested before its shapes, and its bounds hold theirs: a run
// whose bounds reach over the hole though none of its shapes does shows
// none of them; a run lying behind the wall but for one shape over the
// hole, or one before the wall, shows that shape only; a run wholly behind
// the wall shows nothing. Turned and in perspective, scattered shapes come
// out as tested one by one.
TEST(HiddenShapesTest, runsOfShapesHideNothingThatShows)
{
  const ScreenProjector projector(parallel(), kIdentity, {0, 0, 200, 200});
  const DrawnDepth depth = wallWithHole(0.5f);
  SceneRecord record;
  const auto run = [&](std::array<float, 3> start, std::array<float, 3> step) {
    for (std::uint32_t k = 0; k < kShapesPerRun; ++k)
      record.spheres.push_back({{start[0] + k * step[0], start[1] + k * step[1], start[2] + k * step[2]}, 0.3f, {}});
  };
  // Behind the wall along the hole's left edge, then round its corner.
  run({-2.5f, -2.5f, -70}, {0, 0.3f, 0});
  for (std::uint32_t k = 8; k < kShapesPerRun; ++k)
    record.spheres[k].centre = {-2.5f + 0.3f * static_cast<float>(k - 7), -2.5f, -70};
  // Behind the wall far from the hole, but shape 5 over the hole.
  run({-8, -8, -70}, {0.2f, 0, 0});
  record.spheres[kShapesPerRun + 5].centre = {0, 0, -90};
  // Behind the wall, shape 3 before it.
  run({6, 6, -70}, {0, 0.2f, 0});
  record.spheres[2 * kShapesPerRun + 3].centre = {6, 6.6f, -20};
  // Wholly behind the wall.
  run({-8, 6, -60}, {0.2f, 0, 0});
  // Bonds: a run behind the wall round the hole, one of them through it.
  for (std::uint32_t k = 0; k < kShapesPerRun; ++k) {
    const float x = -3.0f + 0.4f * static_cast<float>(k);
    record.cylinders.push_back({{x, -3.0f, -70}, {x + 0.4f, -3.0f, -70}, 0.2f, {}});
  }
  record.cylinders[4].end = {0, 0, -75};
  const ShapeRuns runs = shapeRuns(record);
  ASSERT_EQ(runs.spheres.size(), 4u);
  WorkTeam team(2);
  const ShapeSubset shown = unhiddenShapes(record, runs, projector, depth, team);
  EXPECT_EQ(shown.spheres, (std::vector<std::uint32_t>{kShapesPerRun + 5, 2 * kShapesPerRun + 3}));
  EXPECT_EQ(shown.cylinders, (std::vector<std::uint32_t>{4}));
  const ShapeSubset alone = unhiddenShapes(record, singleRuns(record), projector, depth, team);
  EXPECT_EQ(shown.spheres, alone.spheres);
  EXPECT_EQ(shown.cylinders, alone.cylinders);

  // Shapes strewn over and round the view, so that runs hold strangers
  // with wide bounds; seen in parallel, and turned in perspective.
  SceneRecord strewn;
  std::uint32_t seed = 12345;
  const auto uniform = [&](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int i = 0; i < 3000; ++i) {
    const std::array<float, 3> p{uniform(-14, 14), uniform(-14, 14), uniform(-95, -5)};
    strewn.spheres.push_back({p, uniform(0.05f, 1.5f), {}});
    strewn.cylinders.push_back({p, {p[0] + uniform(-3, 3), p[1] + uniform(-3, 3), p[2] + uniform(-3, 3)}, uniform(0.05f, 0.8f), {}});
  }
  // Perspective, 90 degrees, near 1, far 100; turned 20 degrees about y.
  const std::array<float, 16> perspective{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -101.0f / 99, -1, 0, 0, -200.0f / 99, 0};
  const float c = std::cos(0.35f), s = std::sin(0.35f);
  const std::array<float, 16> turned{c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1};
  // A wall about halfway in, in diagonal stripes with gaps.
  const auto uneven = [](float wallDepth) {
    std::vector<float> wall(200 * 200);
    for (std::size_t i = 0; i < wall.size(); ++i)
      wall[i] = (i / 200 + i % 200) % 37 < 30 ? wallDepth + 0.00005f * static_cast<float>(i % 200) : 1.0f;
    return DrawnDepth{DepthPyramid(std::move(wall), 200, 200), 0, 0};
  };
  struct View {
    std::array<float, 16> projection;
    std::array<float, 16> modelView;
    float wallDepth;
  };
  for (const View& v : {View{parallel(), kIdentity, 0.5f}, View{perspective, turned, 0.985f}}) {
    const ScreenProjector view(v.projection, v.modelView, {0, 0, 200, 200});
    const DrawnDepth depth = uneven(v.wallDepth);
    const ShapeSubset inRuns = unhiddenShapes(strewn, shapeRuns(strewn), view, depth, team);
    const ShapeSubset oneByOne = unhiddenShapes(strewn, singleRuns(strewn), view, depth, team);
    EXPECT_EQ(inRuns.spheres, oneByOne.spheres);
    EXPECT_EQ(inRuns.cylinders, oneByOne.cylinders);
    EXPECT_GT(oneByOne.spheres.size(), 0u);
    EXPECT_LT(oneByOne.spheres.size(), strewn.spheres.size());
  }
}

// A sphere and a cylinder seen end on, 2 pixels in radius and behind a
// wall, have the rectangle 97.3 .. 101.3 each way: pixels 97..100. A slit
// in the wall along one edge line of those pixels (a column or a row)
// shows them there only, so they are kept; a slit just outside leaves them
// hidden. The last line is even, so no coarser level of the depth pyramid
// takes it in by chance.
TEST(HiddenShapesTest, aShapeShowingOnlyAtAnEdgeOfItsRectangleIsKept)
{
  const ScreenProjector projector(parallel(), kIdentity, {0, 0, 200, 200});
  SceneRecord record;
  record.spheres.push_back({{-0.07f, -0.07f, -70}, 0.2f, {}});
  record.cylinders.push_back({{-0.07f, -0.07f, -70}, {-0.07f, -0.07f, -75}, 0.2f, {}});
  struct Case {
    const char* what;
    bool column;
    int at;
    bool shows;
  };
  const std::vector<Case> cases{
      {"last column", true, 100, true},
      {"last row", false, 100, true},
      {"first column", true, 97, true},
      {"first row", false, 97, true},
      {"column after the last", true, 101, false},
      {"row after the last", false, 101, false},
  };
  WorkTeam team(2);
  for (const Case& c : cases) {
    std::vector<float> wall(200 * 200, 0.5f);
    for (int i = 0; i < 200; ++i)
      wall[static_cast<std::size_t>(c.column ? i * 200 + c.at : c.at * 200 + i)] = 1.0f;
    const DrawnDepth depth{DepthPyramid(std::move(wall), 200, 200), 0, 0};
    const ShapeSubset shown = unhiddenShapes(record, shapeRuns(record), projector, depth, team);
    const std::vector<std::uint32_t> wanted = c.shows ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{};
    EXPECT_EQ(shown.spheres, wanted) << c.what;
    EXPECT_EQ(shown.cylinders, wanted) << c.what;
  }
}

// Behind a wall with one open pixel, a shape shows exactly when that
// pixel lies on it: at the middle of its rectangle (looked at first), on
// its rim with the middle covered, in a row below the middle (looked at
// after the rows above), but not in a corner of its rectangle that it
// does not reach. A sphere of 1.3 pixels (its 3 x 3 pixels read without
// the pyramid), one of 10 (row by row) and a cylinder of 3 lying across
// the view, each with its middle pixel at (100, 100). A depth within the
// depth buffer's rounding of the shape's counts as open, one a little
// nearer does not.
TEST(HiddenShapesTest, aShapeShowingThroughASinglePixelIsKept)
{
  const ScreenProjector projector(parallel(), kIdentity, {0, 0, 200, 200});
  struct Pixel {
    int x, y;
    bool shows;
  };
  struct Shape {
    const char* what;
    SceneRecord record;
    std::vector<Pixel> pixels;
  };
  // Pixel (100, 100) has its centre at (0.05, 0.05).
  SceneRecord small, large, across;
  small.spheres.push_back({{0.05f, 0.05f, -70}, 0.13f, {}});
  large.spheres.push_back({{0.05f, 0.05f, -70}, 1.0f, {}});
  across.cylinders.push_back({{-0.95f, 0.05f, -70}, {1.05f, 0.05f, -70}, 0.3f, {}});
  const std::vector<Shape> shapes{
      {"small sphere", small, {{100, 100, true}, {101, 100, true}, {100, 99, true}, {99, 99, false}}},
      {"large sphere", large, {{100, 100, true}, {109, 100, true}, {106, 94, true}, {90, 90, false}}},
      {"cylinder", across, {{100, 100, true}, {112, 100, true}, {95, 98, true}, {87, 97, false}}},
  };
  WorkTeam team(2);
  for (const Shape& shape : shapes) {
    const ShapeRuns runs = shapeRuns(shape.record);
    const float nearest = shape.record.spheres.empty() ? projector.cylinder(shape.record.cylinders[0]).nearest
                                                       : projector.sphere(shape.record.spheres[0]).nearest;
    const auto shown = [&](Pixel pixel, float open) {
      std::vector<float> wall(200 * 200, 0.5f);
      wall[static_cast<std::size_t>(pixel.y * 200 + pixel.x)] = open;
      const DrawnDepth depth{DepthPyramid(std::move(wall), 200, 200), 0, 0};
      const ShapeSubset subset = unhiddenShapes(shape.record, runs, projector, depth, team);
      return subset.spheres.size() + subset.cylinders.size() == 1;
    };
    for (const Pixel& pixel : shape.pixels)
      EXPECT_EQ(shown(pixel, 1.0f), pixel.shows) << shape.what << " through " << pixel.x << ", " << pixel.y;
    const Pixel middle = shape.pixels.front();
    EXPECT_TRUE(shown(middle, nearest - 1.0f / (1 << 21))) << shape.what << ": within the buffer's rounding";
    EXPECT_FALSE(shown(middle, nearest - 1.0f / (1 << 19))) << shape.what << ": nearer than the rounding";
  }
}

// In perspective a shape too large to look at pixel by pixel is looked at
// in tiles: behind a wall with one open pixel it shows when that pixel
// lies on it (at its middle, near its rim, in a row or column of its own),
// but not through a corner of its rectangle that it does not reach.
TEST(HiddenShapesTest, aLargeShapeInPerspectiveShowsOnlyThroughPixelsOnIt)
{
  // 200 x 200 pixels, 45 degrees across, near 2, far 80: a sphere of radius
  // 3 at 10 is some 79 pixels in radius, its rectangle some 107.
  const double n = 2, f = 80, focal = 1 / std::tan(3.141592653589793 / 8);
  const std::array<float, 16> lens{static_cast<float>(focal), 0, 0, 0, 0, static_cast<float>(focal), 0, 0, 0, 0,
                                   static_cast<float>(-(f + n) / (f - n)), -1, 0, 0,
                                   static_cast<float>(-2 * f * n / (f - n)), 0};
  const ScreenProjector projector(lens, kIdentity, {0, 0, 200, 200});
  SceneRecord ball, rod;
  ball.spheres.push_back({{0, 0, -10}, 3.0f, {}});
  rod.cylinders.push_back({{-3, 0, -10}, {3, 0, -10}, 2.0f, {}});
  const struct {
    const char* what;
    const SceneRecord& record;
    int x, y;
    bool shows;
  } cases[] = {
      {"sphere, middle", ball, 100, 100, true},
      {"sphere, near its rim", ball, 172, 100, true},
      {"sphere, below its middle", ball, 100, 30, true},
      {"sphere, a corner of its rectangle", ball, 170, 170, false},
      {"sphere, past its rim", ball, 182, 100, false},
      {"cylinder, middle", rod, 100, 100, true},
      {"cylinder, near an end", rod, 20, 110, true},
      {"cylinder, a corner of its rectangle", rod, 15, 160, false},
  };
  WorkTeam team(2);
  for (const auto& c : cases) {
    std::vector<float> wall(200 * 200, 0.5f);
    wall[static_cast<std::size_t>(c.y * 200 + c.x)] = 1.0f;
    const DrawnDepth depth{DepthPyramid(std::move(wall), 200, 200), 0, 0};
    const ShapeSubset shown = unhiddenShapes(c.record, shapeRuns(c.record), projector, depth, team);
    EXPECT_EQ(shown.spheres.size() + shown.cylinders.size() == 1, c.shows) << c.what;
    // The pixel lies on the shape exactly when its ray meets it.
    const ScreenProjector::EyeShape eye =
        c.record.spheres.empty() ? projector.eyeShape(c.record.cylinders[0]) : projector.eyeShape(c.record.spheres[0]);
    EXPECT_EQ(projector.rayMeets(eye, c.x + 0.5, c.y + 0.5), c.shows) << c.what;
  }
}

TEST(HiddenShapesTest, subsetsOfIndicesJoinAndSubtract)
{
  EXPECT_EQ(joined({1, 4, 9}, {2, 4, 10}), (std::vector<std::uint32_t>{1, 2, 4, 9, 10}));
  EXPECT_EQ(without({1, 4, 9, 10}, {4, 10, 11}), (std::vector<std::uint32_t>{1, 9}));
}

} // namespace
} // namespace tarvek
