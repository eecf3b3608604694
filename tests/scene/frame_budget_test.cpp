// Tests of the frame budget: the pixel estimate, front-to-back order, pieces, and a costly pass drawn in pieces that Escape stops.
#include "fake_host.h"
#include "scene/frame_budget.h"
#include "scene_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace tarvek {
namespace {

// 10 pixels a unit across a 400 x 300 viewport centred on the origin; a
// larger z is nearer the eye.
const std::array<float, 16> kProjection{0.05f, 0, 0, 0, 0, 0.0667f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
const std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const std::array<int, 4> kViewport{0, 0, 400, 300};

SphereRecord sphere(float x, float y, float z, float r) { return {{x, y, z}, r, {200, 200, 200, 255}}; }

TEST(FrameBudgetTest, pixelsAreDiscsClippedToTheViewport)
{
  const ScreenProjector projector(kProjection, kIdentity, kViewport);
  SceneRecord record;
  // A disc of 30 pixels radius, one filling the view and beyond, one outside.
  record.spheres.push_back(sphere(0, 0, 0, 3));
  record.spheres.push_back(sphere(0, 0, 0, 100));
  record.spheres.push_back(sphere(1000, 0, 0, 3));
  const double disc = std::numbers::pi * 30 * 30;
  EXPECT_NEAR(estimatedPixels(record, projector, kViewport), disc + 400 * 300, 0.02 * disc);
  // Some of them, each shape in view counted 10 pixels more and one
  // outside 1.
  const ShapeSubset firstAndOutside{{0, 2}, {}};
  EXPECT_NEAR(estimatedPixels(record, projector, kViewport, &firstAndOutside), disc, 0.02 * disc);
  EXPECT_NEAR(estimatedPixels(record, projector, kViewport, &firstAndOutside, {10.0, 1.0})
                  - estimatedPixels(record, projector, kViewport, &firstAndOutside),
              11.0, 1e-6);
  EXPECT_NEAR(estimatedPixels(record, projector, kViewport, nullptr, {10.0, 1.0})
                  - estimatedPixels(record, projector, kViewport),
              21.0, 1e-6);

  // A large record is estimated from a sample, scaled to its size.
  SceneRecord many;
  for (int i = 0; i < 100000; ++i)
    many.spheres.push_back(sphere(static_cast<float>(i % 7) - 3, 0, 0, 1));
  EXPECT_NEAR(estimatedPixels(many, projector, kViewport), 100000 * std::numbers::pi * 100, 0.05 * 100000 * 314);
}

TEST(FrameBudgetTest, shapesComeFrontMostFirstAndThoseOutOfViewNot)
{
  const ScreenProjector projector(kProjection, kIdentity, kViewport);
  SceneRecord atoms, bonds;
  atoms.spheres.push_back(sphere(0, 0, 0, 3));
  atoms.spheres.push_back(sphere(0, 0, 5, 3));
  atoms.spheres.push_back(sphere(1000, 0, 9, 3));
  bonds.cylinders.push_back({{0, 0, -5}, {1, 0, -5}, 1, {255, 255, 255, 255}});
  const std::vector<FrontShape> order = frontToBack({&atoms, nullptr, &bonds}, projector, kViewport);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0].list, 0u);
  EXPECT_EQ(order[0].index, 1u);
  EXPECT_EQ(order[1].index, 0u);
  EXPECT_TRUE(order[2].cylinder);
  EXPECT_EQ(order[2].list, 2u);

  // Only the listed shapes.
  const std::vector<ShapeSubset> among{{{0, 2}, {}}, {}, {}};
  const std::vector<FrontShape> some = frontToBack({&atoms, nullptr, &bonds}, projector, kViewport, &among);
  ASSERT_EQ(some.size(), 1u);
  EXPECT_EQ(some[0].list, 0u);
  EXPECT_EQ(some[0].index, 0u);
}

// Asked only for a front part, the order puts first, as the whole order
// does, the front-most shapes whose pixels reach it, and keeps every shape
// after them. Ties of depth (shapes in pairs at the same z) keep their
// order by list and index.
TEST(FrameBudgetTest, aFrontPartComesInTheWholeOrder)
{
  const ScreenProjector projector(kProjection, kIdentity, kViewport);
  SceneRecord atoms, bonds;
  for (int i = 0; i < 500; ++i) {
    const auto z = static_cast<float>((i * 37) % 190 / 2);
    atoms.spheres.push_back(sphere(static_cast<float>(i % 30) - 15, static_cast<float>(i % 17) - 8, z,
                                   0.2f + 0.1f * static_cast<float>(i % 5)));
    bonds.cylinders.push_back({{0, 0, z}, {1, static_cast<float>(i % 3), z}, 0.3f, {255, 255, 255, 255}});
  }
  const std::vector<const SceneRecord*> records{&atoms, nullptr, &bonds};
  const std::vector<FrontShape> whole = frontToBack(records, projector, kViewport);
  ASSERT_EQ(whole.size(), 1000u);
  double total = 0.0;
  for (const FrontShape& s : whole)
    total += s.pixels;
  const auto key = [](const FrontShape& s) { return std::tuple(s.list, s.cylinder, s.index); };
  for (const double part : {0.0, 1.0, 0.01 * total, 0.5 * total, 0.999 * total, total, 2.0 * total}) {
    const std::vector<FrontShape> order = frontToBack(records, projector, kViewport, nullptr, part);
    ASSERT_EQ(order.size(), whole.size()) << part;
    double reached = 0.0;
    std::size_t k = 0;
    for (; k < order.size() && (k == 0 || reached < part); ++k) {
      EXPECT_EQ(key(order[k]), key(whole[k])) << part << ", shape " << k;
      reached += order[k].pixels;
    }
    auto a = order, b = whole;
    const auto byKey = [&](const FrontShape& x, const FrontShape& y) { return key(x) < key(y); };
    std::sort(a.begin(), a.end(), byKey);
    std::sort(b.begin(), b.end(), byKey);
    EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), [&](const FrontShape& x, const FrontShape& y) {
      return key(x) == key(y);
    })) << part;
  }
}

TEST(FrameBudgetTest, piecesFollowTheOrderUpToTheLimit)
{
  std::vector<FrontShape> order;
  for (std::uint32_t i = 0; i < 10; ++i)
    order.push_back({0.1f * static_cast<float>(i), 100.0f, i % 2, 9 - i, false});
  FramePieces pieces(order, 2, 250.0, 600.0);
  std::vector<ShapeSubset> piece;
  ASSERT_TRUE(pieces.next(piece));
  // Three shapes reach 250 pixels; each list's indices ascending.
  EXPECT_EQ(piece[0].spheres, (std::vector<std::uint32_t>{7, 9}));
  EXPECT_EQ(piece[1].spheres, (std::vector<std::uint32_t>{8}));
  ASSERT_TRUE(pieces.next(piece));
  EXPECT_FALSE(pieces.next(piece)) << "600 pixels spent";
  EXPECT_EQ(pieces.drawn(), 6u);
  EXPECT_EQ(pieces.total(), 10u);
  EXPECT_EQ(pieces.spent(), 600.0);
  // The four not given, per list, ascending.
  const std::vector<ShapeSubset> rest = pieces.rest();
  EXPECT_EQ(rest[0].spheres, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(rest[1].spheres, (std::vector<std::uint32_t>{0, 2}));

  // A shape larger than a piece is a piece of its own.
  FramePieces large({{0.0f, 1e9f, 0, 0, false}, {0.5f, 1.0f, 0, 1, false}}, 1, 10.0, 1e12);
  ASSERT_TRUE(large.next(piece));
  EXPECT_EQ(piece[0].spheres.size(), 1u);
  ASSERT_TRUE(large.next(piece));
  EXPECT_FALSE(large.next(piece));
  EXPECT_EQ(large.drawn(), 2u);
}

struct CostlyRig : test::SceneRig {
  test::FakeHost host;
  std::vector<std::string> notes;
  CostlyRig()
  {
    scene.attachHost(host);
    gl.scriptedViewport = kViewport;
    gl.projection = kProjection;
    scene.frameNote = [this](const std::string& note) { notes.push_back(note); };
    // Three atoms piled up, each covering the whole view.
    for (int i = 0; i < 3; ++i)
      addAtom(0, 0, 0.001f * static_cast<float>(i));
    display.atomsShown = true;
    display.bondsShown = true;
    atomRadiusScale(100.0f);
    setData(true);
  }
  void atomRadiusScale(float s) { display.atomRadiusScale = s; }
  std::size_t piecesDrawn()
  {
    gl.calls.clear();
    scene.drawScene();
    return static_cast<std::size_t>(std::count_if(gl.calls.begin(), gl.calls.end(), [](const std::string& c) {
      return c.rfind("drawInstances(SPHERES", 0) == 0 && c.find("only=1)") != std::string::npos;
    }));
  }
};

// A costly pass draws the front-most view's worth, then tests the rest
// against the depth drawn: what it hides is left out and the frame is
// whole; what may show is drawn, up to the budget, and only what may show
// past it makes the frame simplified. A depth that cannot be read tells
// nothing, so the rest counts as left out.
TEST(FrameBudgetTest, aCostlyPassLeavesOutOnlyWhatTheDepthHides)
{
  // Each atom fills the 120,000-pixel view and is a piece of its own; a
  // depth of 0 hides every atom, of 1 none.
  const struct {
    const char* what;
    double budget;
    std::vector<float> depth;
    std::size_t pieces;
    Scene::FrameDrawn way;
  } cases[] = {
      {"the rest hidden", 240000.0 - 1.0, std::vector<float>(120000, 0.0f), 1, Scene::FrameDrawn::Whole},
      {"the rest may show, one more within the budget", 240000.0 - 1.0, std::vector<float>(120000, 1.0f), 2,
       Scene::FrameDrawn::Simplified},
      {"the rest may show and fits the budget", 360000.0 - 1.0, std::vector<float>(120000, 1.0f), 3,
       Scene::FrameDrawn::Whole},
      {"no depth", 240000.0 - 1.0, {}, 1, Scene::FrameDrawn::Simplified},
  };
  for (const auto& c : cases) {
    CostlyRig rig;
    rig.scene.framePixelBudget = c.budget;
    rig.scene.hiddenShapesSkipped = false;
    rig.gl.depth = c.depth;
    EXPECT_EQ(rig.piecesDrawn(), c.pieces) << c.what;
    EXPECT_EQ(rig.scene.frameDrawn(), c.way) << c.what;
    EXPECT_EQ(rig.notes, c.way == Scene::FrameDrawn::Whole ? std::vector<std::string>{}
                                                           : std::vector<std::string>{kSimplifiedFrameNote})
        << c.what;
    // What was drawn seeds what the next whole pass draws first.
    ASSERT_TRUE(rig.scene.lists().at(0).shown[0]) << c.what;
    EXPECT_EQ(rig.scene.lists().at(0).shown[0]->spheres.size(), c.pieces) << c.what;
  }
}

TEST(FrameBudgetTest, aCostlyPassIsDrawnInPiecesThatEscapeStops)
{
  CostlyRig rig;
  rig.scene.framePixelBudget = 240000.0 - 1.0;
  rig.scene.hiddenShapesSkipped = false;
  rig.gl.depth.assign(120000, 1.0f);
  EXPECT_EQ(rig.piecesDrawn(), 2u);
  EXPECT_EQ(rig.notes, (std::vector<std::string>{kSimplifiedFrameNote}));

  rig.abort.pressAfter = 1;
  EXPECT_EQ(rig.piecesDrawn(), 1u);
  EXPECT_EQ(rig.scene.frameDrawn(), Scene::FrameDrawn::Stopped);
  EXPECT_EQ(rig.notes.back(), kStoppedFrameNote);

  // Within the budget the pass is drawn whole, and the note goes.
  rig.abort.pressAfter = LONG_MAX;
  rig.scene.framePixelBudget = 1e9;
  EXPECT_EQ(rig.piecesDrawn(), 0u);
  EXPECT_EQ(rig.scene.frameDrawn(), Scene::FrameDrawn::Whole);
  EXPECT_EQ(rig.notes.back(), "");
  EXPECT_EQ(rig.notes.size(), 3u);
  rig.piecesDrawn();
  EXPECT_EQ(rig.notes.size(), 3u) << "a note only when the way of drawing changes";
}

// In a stereo frame an Escape in the first eye stops the second too, and
// the status line says the frame was stopped.
TEST(FrameBudgetTest, escapeInTheFirstEyeStopsTheWholeStereoFrame)
{
  for (const StereoMode stereo : {StereoMode::RelaxedEyePair, StereoMode::ColourAnaglyph}) {
    CostlyRig rig;
    // One atom a piece in either eye's viewport.
    rig.scene.framePixelBudget = 1.0;
    rig.scene.hiddenShapesSkipped = false;
    while (rig.scene.stereoMode != stereo)
      rig.scene.toggleStereo(1);
    rig.abort.pressAfter = 1;
    EXPECT_EQ(rig.piecesDrawn(), 1u) << static_cast<int>(stereo);
    EXPECT_EQ(rig.scene.frameDrawn(), Scene::FrameDrawn::Stopped);
    EXPECT_EQ(rig.notes, (std::vector<std::string>{kStoppedFrameNote}));
  }
}

} // namespace
} // namespace tarvek
