// Tests of the hidden-shape test: shapes behind, before, beside and through a drawn wall.
#include "scene/hidden_shapes.h"

#include "runtime/work_team.h"

#include <gtest/gtest.h>

#include <array>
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
  const ShapeSubset shown = unhiddenShapes(record, projector, depth, team);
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
  const ShapeSubset some = unhiddenShapes(record, projector, depth, team, &among);
  EXPECT_EQ(some.spheres, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_TRUE(some.cylinders.empty());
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
    const ShapeSubset shown = unhiddenShapes(record, projector, depth, team);
    const std::vector<std::uint32_t> wanted = c.shows ? std::vector<std::uint32_t>{0} : std::vector<std::uint32_t>{};
    EXPECT_EQ(shown.spheres, wanted) << c.what;
    EXPECT_EQ(shown.cylinders, wanted) << c.what;
  }
}

TEST(HiddenShapesTest, subsetsOfIndicesJoinAndSubtract)
{
  EXPECT_EQ(joined({1, 4, 9}, {2, 4, 10}), (std::vector<std::uint32_t>{1, 2, 4, 9, 10}));
  EXPECT_EQ(without({1, 4, 9, 10}, {4, 10, 11}), (std::vector<std::uint32_t>{1, 9}));
}

} // namespace
} // namespace tarvek
