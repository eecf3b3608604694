// Tests of the scene's own state: empty start, table bounds, element tables, colours and background.
#include "scene/scene_rig.h"

#include "model/element_tables.h"
#include "runtime/random_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tarvek {
namespace {

using test::SceneRig;

TEST(SceneObjectTest, newSceneHoldsNothing)
{
  // A fresh rig has no lists and no fill objects, reads zero from its element tables, holds an
  // identity view matrix, and makes no GL calls while the scene is built.
  SceneRig rig;
  EXPECT_EQ(rig.scene.atomListCount(), 0);
  EXPECT_EQ(rig.scene.fillObjectCount(), 0);
  EXPECT_EQ(rig.scene.getAtomRadius(7), 0.0f);
  // Index 120 is the last valid table slot, since 121 throws below.
  EXPECT_EQ(rig.scene.getAtomColor(120), 0u);
  CMatrix::Matrix m;
  rig.scene.viewMatrix().getMatrix(m);
  EXPECT_EQ(m, (CMatrix::Matrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}));
  EXPECT_TRUE(rig.gl.calls.empty());
}

TEST(SceneObjectTest, accessorsRefuseIndicesOutsideTheTables)
{
  SceneRig rig;
  // Table indices are checked at both ends: 121 is one past the last slot, and -1 is also refused.
  EXPECT_THROW(rig.scene.setAtomRadius(121, 1.0f), std::out_of_range);
  EXPECT_THROW(rig.scene.setAtomColor(-1, 1), std::out_of_range);
  EXPECT_THROW(rig.scene.getAtomRadius(121), std::out_of_range);
  EXPECT_THROW(rig.scene.boxCentre(3), std::out_of_range);
  EXPECT_THROW(rig.scene.boxBound(0, 2), std::out_of_range);
  // Record 21 is rejected while field 0 lies inside a record.
  EXPECT_THROW(rig.scene.fillField(21, 0), std::out_of_range);
  // Fields beyond the record give 0 without looking at the record number.
  for (int i : {0, 25, -3})
    EXPECT_EQ(rig.scene.fillField(i, 9), 0.0f) << "record " << i;
}

TEST(SceneObjectTest, elementTablesArePushedIntoTheScene)
{
  SceneRig rig;
  RandomSource random(1);
  // Seed 1 keeps the random source repeatable, so the table contents are the same each run.
  initElementTable(rig.model, rig.scene, random);
  // Carbon is index 5 with a fixed display colour and radius.
  EXPECT_GT(rig.scene.getAtomRadius(5), 0.0f);
  EXPECT_NE(rig.scene.getAtomColor(5), 0u);
}

TEST(SceneObjectTest, fillColourReadsAsItsIntegerValue)
{
  SceneRig rig;
  rig.model.structureKind = StructureKind::BuckyBall;
  rig.display.insertFlag = true;
  rig.preferences.backgroundColor = 0xFF0000;
  rig.addAtom(0, 0, 0);
  rig.scene.setAtomData();
  ASSERT_EQ(rig.scene.fillObjectCount(), 1);
  // 0xFF0000 is 16711680, which is below 2^24, so the float holds the colour exactly and an exact
  // comparison works.
  EXPECT_EQ(rig.scene.fillField(0, 7), 16711680.0f);
  EXPECT_EQ(rig.scene.fillField(0, 8), 1.0f);
  EXPECT_EQ(rig.scene.fillField(0, 6), 3.4f);
}

TEST(SceneObjectTest, backgroundFollowsSettingsOrAnaglyphWhite)
{
  SceneRig rig;
  rig.preferences.backgroundColor = packColor(0, 122, 185);
  // The first call clears with the preference colour: 0/255, 122/255 and 185/255, with alpha 0.
  // The second call, in anaglyph Colour mode, forces white.
  rig.scene.setBackground();
  rig.scene.anaglyphMode = AnaglyphMode::Colour;
  rig.scene.setBackground();
  // 185 / 255 as a float is 0.72549021, shortest 0.7254902.
  static_assert(0.72549021f == 0.7254902f);
  EXPECT_EQ(rig.gl.calls, (std::vector<std::string>{"clearColor(0,0.47843137,0.7254902,0)",
                                                    "clearColor(1,1,1,0)"}));
  // The fog colour follows the last background but has alpha 1, while the clear colour has alpha
  // 0.
  EXPECT_EQ(rig.scene.getFogColor(), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST(SceneObjectTest, backColourWithoutContextKeepsOnlyTheFogColour)
{
  SceneRig rig;
  rig.context.available = false;
  // Without a context, only the fog colour is kept: no GL call is made and the context is never
  // released.
  rig.scene.setBackColorGL(1, 1, 1);
  EXPECT_TRUE(rig.gl.calls.empty());
  EXPECT_EQ(rig.scene.getFogColor(), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(rig.context.doneCurrentCalls, 0);

  rig.context.available = true;
  rig.scene.setBackColorGL(0.25, 0.5, 1);
  EXPECT_EQ(rig.gl.calls, std::vector<std::string>{"clearColor(0.25,0.5,1,0)"});
  // With a context, one clearColor is issued and doneCurrent runs once after it.
  EXPECT_EQ(rig.context.doneCurrentCalls, 1);
}

TEST(SceneObjectTest, selectRotatingDragsMakesDragsRotate)
{
  SceneRig rig;
  EXPECT_EQ(rig.scene.getDragMode(), DragMode::None);
  rig.scene.selectRotatingDrags();
  EXPECT_EQ(rig.scene.getDragMode(), DragMode::Rotate);
}

TEST(SceneObjectTest, vectorMethods)
{
  using V3 = Scene::V3;
  V3 zero{0, 0, 0};
  // A zero vector is left as it is rather than divided by its zero length.
  Scene::makeUnit(zero);
  EXPECT_EQ(zero, (V3{0, 0, 0}));
  Scene::normalizeVector(zero);
  EXPECT_EQ(zero, (V3{0, 0, 0}));

  V3 v{3, 0, 4};
  Scene::makeUnit(v);
  // Length 5, so 3/5 and 4/5 give 0.6 and 0.8.
  EXPECT_EQ(v, (V3{0.6f, 0, 0.8f}));
  V3 w{0, 0, 2};
  Scene::normalizeVector(w);
  EXPECT_EQ(w, (V3{0, 0, 1}));

  V3 a{2, 0, 0}, b{0, 5, 0};
  // angle normalises its arguments in place, so a and b come back as unit vectors.
  EXPECT_NEAR(Scene::angle(a, b), std::numbers::pi / 2, 1e-6);
  EXPECT_EQ(a, (V3{1, 0, 0})) << "angle makes its arguments unit vectors";
  EXPECT_EQ(b, (V3{0, 1, 0}));

  V3 r;
  Scene::crossProduct(r, {1, 0, 0}, {0, 1, 0});
  EXPECT_EQ(r, (V3{0, 0, 1}));
  Scene::subtractVectors(r, {1, 2, 3}, {3, 2, 1});
  EXPECT_EQ(r, (V3{-2, 0, 2}));
  float length = 0, dot = 0;
  Scene::vectorLength(length, {3, 4, 12});
  EXPECT_EQ(length, 13.0f);
  Scene::dotProduct(dot, {1, 2, 3}, {4, -5, 6});
  // 1·4 + 2·(−5) + 3·6 = 4 − 10 + 18 = 12.
  EXPECT_EQ(dot, 12.0f);
  V3 p{1, 2, 3}, q{4, 5, 6};
  Scene::swapVectors(p, q);
  EXPECT_EQ(p, (V3{4, 5, 6}));
  EXPECT_EQ(q, (V3{1, 2, 3}));
  EXPECT_TRUE(Scene::vectorsEqual(p, {4, 5, 6}));
  // vectorsEqual compares exactly: 6.0000005f rounds to the next float above 6, which is enough to
  // make the vectors differ.
  EXPECT_FALSE(Scene::vectorsEqual(p, {4, 5, 6.0000005f}));
}

} // namespace
} // namespace tarvek
