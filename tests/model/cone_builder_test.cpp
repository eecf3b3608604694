// Tests of the cone builder: apex angles, atom counts, materials, the wedge edge and refused cones.
#include "model/cone_builder.h"

#include "model/brute_force_bonds.h"
#include "model/model.h"
#include "runtime/runtime_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace tarvek {
namespace {

constexpr double kDegrees = 180.0 / 3.141592653589793;

// The expected apex angles are twice asin(1 − d/360): for d = 180 that is asin(0.5) = 30°, so 60°.
// The 0.005° tolerance sits below the two decimals given.
TEST(ConeBuilderTest, apexAngleFollowsTheDisclination)
{
  const struct {
    float d;
    double apexDegrees;
  } cases[] = {{60, 112.89}, {120, 83.62}, {180, 60.00}, {240, 38.94}, {300, 19.19}};
  for (const auto& c : cases) {
    Model model;
    buildCone(model, c.d, 10.0f, 1.42f, 0.0f);
    EXPECT_NEAR(model.coneApexAngle * kDegrees, c.apexDegrees, 0.005) << "d = " << c.d;
    EXPECT_EQ(model.coneDisclination, c.d);
    EXPECT_EQ(model.coneHeight, 10.0f);
    EXPECT_EQ(model.bondLength, 1.42f);
  }
}

// The slant length from apex to rim is 10 / cos 30° = 11.547, and it bounds the radius of the flat
// sheet.
TEST(ConeBuilderTest, halfTurnConeOfHeight10)
{
  Model model;
  buildCone(model, 180.0f, 10.0f, 1.42f, 0.0f);
  // R = 11.547: nx = 6, ny = 4, a patch of 13 × 9 cells of 4 atoms.
  EXPECT_EQ(model.workCount, 468);
  EXPECT_EQ(model.sheetCount, 78);
  // ASSERT rather than EXPECT: the loops below index the sheet and atom arrays with the same i, so
  // a count mismatch would read past one of them.
  ASSERT_EQ(model.atomCount, model.sheetCount);
  EXPECT_EQ(model.atomX.size(), static_cast<std::size_t>(model.atomCount));
  EXPECT_EQ(model.sheetX.size(), static_cast<std::size_t>(model.sheetCount));
  EXPECT_EQ(model.workX.size(), static_cast<std::size_t>(model.workCount));
  EXPECT_EQ(model.atomType, model.sheetType);
  float radius = 0;
  for (int i = 0; i < model.sheetCount; ++i)
    radius = std::max(radius, std::hypot(model.sheetX[i], model.sheetY[i]));
  EXPECT_LE(radius, 11.547f);
  // The apex sits at z = 0 and the rim at z = −height, so every atom z lies in [−10, 0].
  EXPECT_GE(*std::min_element(model.atomZ.begin(), model.atomZ.end()), -10.0f);
  EXPECT_LE(*std::max_element(model.atomZ.begin(), model.atomZ.end()), 0.0f);
  // Rolling keeps each atom's distance from the apex.
  for (int i = 0; i < model.atomCount; ++i)
    EXPECT_NEAR(std::hypot(model.atomX[i], model.atomY[i], model.atomZ[i]),
                std::hypot(model.sheetX[i], model.sheetY[i]), 1e-4)
        << "atom " << i;
}

// The counts fall as the disclination grows, from 320 at d = 60 to 21 at d = 300. Exact numbers
// catch any change in the patch, the wedge cut or the radius bound.
TEST(ConeBuilderTest, atomCountsOfTheFiveCones)
{
  const struct {
    float d;
    int atoms;
  } cases[] = {{60, 320}, {120, 136}, {180, 78}, {240, 46}, {300, 21}};
  for (const auto& c : cases) {
    Model model;
    buildCone(model, c.d, 10.0f, 1.42f, 0.0f);
    EXPECT_EQ(model.atomCount, c.atoms) << "d = " << c.d;
    EXPECT_EQ(model.sheetCount, c.atoms) << "d = " << c.d;
  }
}

// Carbon is type 3 throughout; a two-element material puts one element on
// each sublattice, so nearest neighbours always differ.
TEST(ConeBuilderTest, typesFollowTheMaterial)
{
  Model carbon;
  buildCone(carbon, 120.0f, 10.0f, 1.42f, 0.0f);
  for (const auto* types : {&carbon.workType, &carbon.sheetType, &carbon.atomType})
    EXPECT_TRUE(std::all_of(types->begin(), types->end(), [](std::int16_t t) { return t == 3; }));

  // Material index 4 is the test's boron nitride. Only the effect on the types is checked here,
  // not what index 4 stands for otherwise.
  Model boronNitride;
  boronNitride.materialIndex = 4;
  buildCone(boronNitride, 120.0f, 10.0f, 1.42f, 0.0f);
  EXPECT_EQ(boronNitride.atomType, boronNitride.sheetType);
  EXPECT_TRUE(std::all_of(boronNitride.atomType.begin(), boronNitride.atomType.end(),
                          [](std::int16_t t) { return t == 1 || t == 2; }));
  const test::PairLoop patch{boronNitride.workX.data(), boronNitride.workY.data(),
                             boronNitride.workZ.data(), nullptr, 0, boronNitride.workCount};
  // The 1.3–1.5 window brackets the 1.42 spacing, so these are nearest-neighbour pairs in the flat
  // patch.
  const auto neighbours = patch.bonds(1.3f, 1.5f);
  // This guards against an empty pair list, which would let the type check below pass without
  // testing anything.
  EXPECT_GT(neighbours.size(), 600u);
  for (const auto& [i, j] : neighbours) {
    const std::int16_t ti = boronNitride.workType[i], tj = boronNitride.workType[j];
    EXPECT_TRUE((ti == 1 && tj == 2) || (ti == 2 && tj == 1)) << i << "-" << j;
  }
}

TEST(ConeBuilderTest, wedgeBoundaryIsLeftOutStrictly)
{
  // At d = 90 the patch atoms on the negative y axis sit at exactly 270°.
  Model model;
  buildCone(model, 90.0f, 10.0f, 1.42f, 0.0f);
  // Counting patch atoms on the negative y axis proves the boundary case actually occurs.
  // Otherwise the sheet check below would pass vacuously.
  int onAxis = 0;
  for (int i = 0; i < model.workCount; ++i)
    if (model.workX[i] == 0.0f && model.workY[i] < 0.0f && model.workY[i] > -11.0f)
      ++onAxis;
  EXPECT_GT(onAxis, 0);
  // None of those exactly-on-boundary atoms may reach the sheet: an angle equal to the wedge edge
  // counts as inside the removed wedge.
  for (int i = 0; i < model.sheetCount; ++i)
    EXPECT_FALSE(model.sheetX[i] == 0.0f && model.sheetY[i] < 0.0f) << "sheet atom " << i;
}

TEST(ConeBuilderTest, zOffsetMovesTheApex)
{
  Model model;
  // With a z offset of 25 the apex moves to z = 25 and the rim to 25 − 10 = 15.
  buildCone(model, 60.0f, 10.0f, 1.42f, 25.0f);
  EXPECT_GE(*std::min_element(model.atomZ.begin(), model.atomZ.end()), 15.0f);
  EXPECT_LE(*std::max_element(model.atomZ.begin(), model.atomZ.end()), 25.0f);
}

TEST(ConeBuilderTest, tinyHeightLeavesEmptySets)
{
  Model model;
  // A populated cone is built first, so the second call must clear the old sheet and atom sets
  // rather than leave them behind. A height of 0.5 admits no atoms.
  buildCone(model, 60.0f, 10.0f, 1.42f, 0.0f);
  buildCone(model, 180.0f, 0.5f, 1.42f, 0.0f);
  EXPECT_EQ(model.sheetCount, 0);
  EXPECT_EQ(model.atomCount, 0);
  EXPECT_TRUE(model.sheetX.empty());
  EXPECT_TRUE(model.atomX.empty());
}

TEST(ConeBuilderTest, largeConeGrowsWithoutLosingAtoms)
{
  Model model;
  // The exact counts at height 250 show the arrays grow to hold every work and kept atom instead
  // of stopping at some capacity.
  buildCone(model, 60.0f, 250.0f, 1.42f, 0.0f);
  EXPECT_EQ(model.workCount, 319060);
  EXPECT_EQ(model.atomCount, 204390);
}

// A refused cone changes nothing at all.
TEST(ConeBuilderTest, refusesImpossibleConesAndChangesNothing)
{
  // The disclination range is open at both ends, and NaN fails it too. The bond length must be
  // finite and strictly positive, so infinity and NaN are refused along with 0 and negatives.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string badAngle = "The disclination must lie between 0 and 360 degrees.";
  const std::string badBond = "The bond length must be a positive number.";
  const struct {
    float d, a;
    const std::string& message;
  } cases[] = {{0, 1.42f, badAngle},   {360, 1.42f, badAngle}, {-60, 1.42f, badAngle},
               {420, 1.42f, badAngle}, {nan, 1.42f, badAngle}, {120, 0, badBond},
               {120, -1.42f, badBond}, {120, nan, badBond},
               {120, std::numeric_limits<float>::infinity(), badBond}};
  // The reference model is built and given a bond, so the equality check at the end also covers
  // the bond arrays.
  Model before;
  buildCone(before, 240.0f, 6.0f, 1.3f, 0.0f);
  before.bondCount = 1;
  before.bondAtom1 = {0};
  before.bondAtom2 = {1};
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so one refused call cannot hide another's changes.
    Model model = before;
    try {
      buildCone(model, c.d, 10.0f, c.a, 0.0f);
      ADD_FAILURE() << "d = " << c.d << ", a = " << c.a << " was accepted";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.what(), c.message) << "d = " << c.d << ", a = " << c.a;
    }
    // Equality is checked after the throw: a refusal must happen before any field is written.
    EXPECT_TRUE(model == before) << "d = " << c.d << ", a = " << c.a;
  }
}

} // namespace
} // namespace tarvek
