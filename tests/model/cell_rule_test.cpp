// The cell rule of the pair searches: neighbours within the reach share a
// cell or lie in adjacent ones, and only points that can meet a bound take part.
#include "model/cell_rule.h"
#include "model/pair_distance.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace tarvek::test {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Floats in order as integers (-0 and 0 as one), so a bisection can halve
// the floats between two.
std::int64_t orderOf(float f)
{
  const auto bits = std::bit_cast<std::int32_t>(f);
  return bits < 0 ? -std::int64_t{bits & 0x7fffffff} : bits;
}

float floatAt(std::int64_t order)
{
  return std::bit_cast<float>(order < 0 ? static_cast<std::int32_t>(-order | 0x80000000)
                                        : static_cast<std::int32_t>(order));
}

// The farthest float b >= a along an axis whose distance from a, as the
// searches compute it, is at most the (finite) reach.
float farthestWithin(float a, double reach)
{
  const auto within = [&](std::int64_t order) {
    return pairDistance(a, 0.0f, 0.0f, floatAt(order), 0.0f, 0.0f) <= reach;
  };
  std::int64_t low = orderOf(a);
  std::int64_t high = orderOf(std::numeric_limits<float>::max());
  if (within(high))
    return floatAt(high);
  while (high - low > 1) {
    const std::int64_t middle = low + (high - low) / 2;
    (within(middle) ? low : high) = middle;
  }
  return floatAt(low);
}

// A pair at the very edge of the reach must never fall two cells apart, or
// the walks, which look only into adjacent cells, would miss it. The reaches
// are floats, as the bond windows are: at bond lengths, at a zero reach, on a fine lattice in free units (no absolute
// margin), where a float step is near the reach, at the top of the float
// range, and beyond the clamp, where far cells merge.
TEST(CellRuleTest, pairsWithinTheReachLieInTheSameOrAdjacentCells)
{
  struct Case {
    const char* name;
    double reach;
    double margin;
    double spread;
  };
  const Case cases[] = {
      {"bond lengths", 1.491f, CellRule::kAngstromMargin, 100.0},
      {"bond lengths in free units", 1.491f, CellRule::kFreeUnitMargin, 100.0},
      {"zero reach", 0.0, CellRule::kAngstromMargin, 1.0},
      {"fine lattice in free units", 1e-7f, CellRule::kFreeUnitMargin, 1.0},
      {"reach near a float step", 0.0625, CellRule::kFreeUnitMargin, 1e6},
      {"huge reach", 1e30f, CellRule::kAngstromMargin, 3e38},
      {"beyond the clamp", 1e-3f, CellRule::kAngstromMargin, 3e38},
  };
  for (const Case& c : cases) {
    const CellRule rule(c.reach, c.margin);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-c.spread, c.spread);
    for (int trial = 0; trial < 20000; ++trial) {
      // Half the points lie a float step below a whole number of reaches,
      // where a cell boundary is near and rounding matters most.
      float a = static_cast<float>(place(random));
      if (trial % 2 == 1 && c.reach > 0.0)
        a = std::nextafter(static_cast<float>(std::nearbyint(a / c.reach) * c.reach), -kInfinity);
      const float b = farthestWithin(a, c.reach);
      const std::int64_t apart = std::int64_t{rule.cellOf(b)} - rule.cellOf(a);
      ASSERT_TRUE(apart == 0 || apart == 1)
          << c.name << ": " << a << " and " << b << " lie " << apart << " cells apart";
    }
  }
}

// Far coordinates are clamped to the outermost cells instead of wrapping.
TEST(CellRuleTest, farCoordinatesClampToTheOutermostCells)
{
  const CellRule rule(1e-3, CellRule::kAngstromMargin);
  EXPECT_EQ(rule.cellOf(3e38f), CellRule::kMaxCell);
  EXPECT_EQ(rule.cellOf(-3e38f), -CellRule::kMaxCell);
}

// Points of type < 1 (with a type array) take no part, nor do points with
// a non-finite coordinate while the reach is finite; an infinite reach
// takes every typed point.
TEST(CellRuleTest, onlyPointsThatCanMeetABoundTakePart)
{
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> x{0.0f, 1.0f, 2.0f, 3.0f, 4.0f, kInfinity};
  const std::vector<float> y{0.0f, 0.0f, 0.0f, 0.0f, nan, 0.0f};
  const std::vector<float> z{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  const std::vector<std::int16_t> type{1, 0, -1, 2, 1, 1};
  struct Case {
    const char* name;
    const std::int16_t* types;
    double reach;
    std::vector<bool> expected;
  };
  const Case cases[] = {
      {"typed, finite reach", type.data(), 1.42, {true, false, false, true, false, false}},
      {"typed, infinite reach", type.data(), HUGE_VAL, {true, false, false, true, true, true}},
      {"untyped, finite reach", nullptr, 1.42, {true, true, true, true, false, false}},
      {"untyped, infinite reach", nullptr, HUGE_VAL, {true, true, true, true, true, true}},
  };
  for (const Case& c : cases) {
    const SearchSet set{x.data(), y.data(), z.data(), c.types, 0, 6};
    const CellRule rule(c.reach, CellRule::kAngstromMargin);
    EXPECT_EQ(rule.oneCell(), std::isinf(c.reach)) << c.name;
    for (std::int32_t i = 0; i < 6; ++i)
      EXPECT_EQ(rule.takesPart(set, i), c.expected[static_cast<std::size_t>(i)])
          << c.name << ", point " << i;
  }
}

} // namespace
} // namespace tarvek::test
