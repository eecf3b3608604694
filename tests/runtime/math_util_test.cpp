// Tests of the small maths helpers: ties in min and max, lowest-bit truth, clamped arcs, angles in one turn.
#include "runtime/math_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tarvek {
namespace {

// Ties keep the first argument, which only signed zeros can show.
TEST(MathUtilTest, minAndMaxKeepTheFirstArgumentOnATie)
{
  EXPECT_FALSE(std::signbit(minOf(0.0, -0.0)));
  EXPECT_TRUE(std::signbit(maxOf(-0.0, 0.0)));
  EXPECT_EQ(maxOf3(1.0, 3.0, 2.0), 3.0);
}

TEST(MathUtilTest, isOddIsTheLowestBit)
{
  EXPECT_TRUE(isOdd(-3));
  EXPECT_TRUE(isOdd(-1));
  EXPECT_FALSE(isOdd(4));
  EXPECT_FALSE(isOdd(2));
}

// The arc functions clamp rather than return NaN, and use the decimal π.
TEST(MathUtilTest, arcFunctionsClampAndUseTheDecimalPi)
{
  EXPECT_EQ(clampedAcos(1.5), 0.0);
  EXPECT_EQ(clampedAcos(-1.0), 3.141592654);
  EXPECT_DOUBLE_EQ(clampedAcos(0.0), 2.0 * std::atan(1.0));
  EXPECT_EQ(clampedAsin(-2.0), -3.141592654 / 2.0);
  EXPECT_EQ(clampedAsin(2.0), 3.141592654 / 2.0);
}

TEST(MathUtilTest, angle2piTakesYFirstAndStaysInOneTurn)
{
  EXPECT_DOUBLE_EQ(angle2pi(-1, 0), 3.141592654 / 2 + 3.141592654);
  EXPECT_DOUBLE_EQ(angle2pi(0, -1), 3.141592654);
  EXPECT_DOUBLE_EQ(angle2pi(-1, 1), std::atan(-1.0) + 6.283185307);
  EXPECT_NEAR(angle2pi(-1, 1), 5.497787144, 1e-9);
  EXPECT_EQ(angle2pi(0, 0), 0.0);
  EXPECT_DOUBLE_EQ(angle2pi(1, 1), std::atan(1.0));
}

} // namespace
} // namespace tarvek
