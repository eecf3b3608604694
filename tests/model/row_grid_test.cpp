// The row grid's two walks and the closest-pair search on it, against plain
// loops over every pair.
#include "model/cell_rule.h"
#include "model/closest_distance.h"
#include "model/pair_distance.h"
#include "model/row_grid.h"
#include "runtime/work_team.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tarvek::test {
namespace {

using Pairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

struct Points {
  std::vector<float> x, y, z;
  std::vector<std::int16_t> type;

  void add(double px, double py, double pz, std::int16_t t = 3)
  {
    x.push_back(static_cast<float>(px));
    y.push_back(static_cast<float>(py));
    z.push_back(static_cast<float>(pz));
    type.push_back(t);
  }
};

struct Case {
  const char* name;
  Points points;
  double reach;
  double margin;
  bool typed;
  std::int32_t first;

  SearchSet set() const
  {
    return {points.x.data(), points.y.data(), points.z.data(), typed ? points.type.data() : nullptr,
            first, static_cast<std::int32_t>(points.x.size())};
  }
};

// Random points in a box of the given sides, every fifth of type 0.
Points cloud(int count, std::array<double, 3> side, unsigned seed)
{
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  Points p;
  for (int i = 0; i < count; ++i)
    p.add(side[0] * unit(random), side[1] * unit(random), side[2] * unit(random),
          i % 5 == 0 ? 0 : 3);
  return p;
}

// Cases for the walks: a box with few cells for its points, one with few
// rows but many cells (a tube's wall), one with more rows than it keeps (a
// diagonal line), a flat sheet, points heaped on a lattice, far outliers
// whose cells are clamped (on every axis, and along x alone), a fine lattice
// in free units, non-finite points, and an infinite reach.
std::vector<Case> walkCases()
{
  std::vector<Case> cases;
  cases.push_back({"cloud", cloud(700, {12, 9, 10}, 1), 1.5, CellRule::kAngstromMargin, true, 0});
  cases.push_back({"sheet in free units", cloud(700, {40, 25, 0}, 2), 1.2,
                   CellRule::kFreeUnitMargin, false, 0});
  Points line;
  for (int i = 0; i < 600; ++i)
    line.add(0.9 * i, 0.7 * i + 0.3 * (i % 3), -0.5 * i);
  cases.push_back({"diagonal line from point 40", line, 1.5, CellRule::kAngstromMargin, false, 40});
  Points tube;
  for (int i = 0; i < 700; ++i)
    tube.add(6.0 * std::cos(0.37 * i), 6.0 * std::sin(0.37 * i), 0.11 * i);
  cases.push_back({"tube wall", tube, 1.5, CellRule::kAngstromMargin, false, 0});
  Points heaps;
  for (int i = 0; i < 600; ++i)
    heaps.add(i % 4, i / 4 % 3, i % 5 == 0 ? -0.0 : 0.0);
  cases.push_back({"heaps", heaps, 1.0, CellRule::kAngstromMargin, false, 0});
  Points far = cloud(300, {6, 6, 6}, 3);
  for (int i = 0; i < 40; ++i)
    far.add(i % 2 == 0 ? 3e38 : -3e38, i % 3 == 0 ? 2e38 : 1.0, (i % 5) * 0.5);
  cases.push_back({"far outliers", far, 1.5, CellRule::kAngstromMargin, false, 0});
  Points farAlongX = cloud(300, {6, 6, 6}, 5);
  for (int i = 0; i < 40; ++i)
    farAlongX.add(i % 2 == 0 ? 3e38 : -1e30 * i, 0.2 * (i % 4), 0.3 * (i % 3));
  cases.push_back({"far outliers along x", farAlongX, 1.5, CellRule::kAngstromMargin, false, 0});
  Points fine;
  for (int i = 0; i < 500; ++i)
    fine.add(1e-7 * (i % 25), 1e-7 * (i / 25), 0.0);
  cases.push_back({"fine lattice in free units", fine, 1e-7, CellRule::kFreeUnitMargin, false, 0});
  Points holes = cloud(500, {8, 8, 8}, 4);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  holes.x[3] = nan;
  holes.y[10] = kInfinity;
  holes.z[11] = -kInfinity;
  cases.push_back({"non-finite points", holes, 1.5, CellRule::kAngstromMargin, true, 0});
  cases.push_back({"infinite reach", holes, HUGE_VAL, CellRule::kAngstromMargin, true, 5});
  return cases;
}

// The points of the set the grid bins, by index.
std::vector<std::int32_t> binned(const Case& c)
{
  const SearchSet set = c.set();
  const CellRule rule(c.reach, c.margin);
  std::vector<std::int32_t> ids;
  for (std::int32_t i = set.first; i < set.count; ++i)
    if (rule.takesPart(set, i))
      ids.push_back(i);
  return ids;
}

// Every pair of binned points a, b with a < b in the same or adjacent cells:
// a in order of cells (by z, then y, then x), then of index, and for each a
// the points b in the same order.
Pairs cellPairsInOrder(const Case& c)
{
  const SearchSet set = c.set();
  const CellRule rule(c.reach, c.margin);
  const auto cell = [&](std::int32_t i) {
    if (rule.oneCell())
      return std::array<std::int32_t, 3>{0, 0, 0};
    return std::array<std::int32_t, 3>{rule.cellOf(set.z[i]), rule.cellOf(set.y[i]),
                                       rule.cellOf(set.x[i])};
  };
  std::vector<std::int32_t> order = binned(c);
  std::sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
    return std::pair(cell(a), a) < std::pair(cell(b), b);
  });
  Pairs pairs;
  for (const std::int32_t a : order)
    for (const std::int32_t b : order) {
      const auto ca = cell(a);
      const auto cb = cell(b);
      bool adjacent = true;
      for (std::size_t k = 0; k < 3; ++k)
        adjacent = adjacent && std::llabs(std::int64_t{ca[k]} - cb[k]) <= 1;
      if (b > a && adjacent)
        pairs.emplace_back(a, b);
    }
  return pairs;
}

// Every pair of binned points a < b whose pairDistance is at most the reach.
std::set<std::pair<std::int32_t, std::int32_t>> pairsWithinReach(const Case& c)
{
  const SearchSet set = c.set();
  const std::vector<std::int32_t> ids = binned(c);
  std::set<std::pair<std::int32_t, std::int32_t>> pairs;
  for (std::size_t k = 0; k < ids.size(); ++k)
    for (std::size_t l = k + 1; l < ids.size(); ++l) {
      const std::int32_t a = ids[k];
      const std::int32_t b = ids[l];
      if (pairDistance(set.x[a], set.y[a], set.z[a], set.x[b], set.y[b], set.z[b]) <= c.reach)
        pairs.emplace(a, b);
    }
  return pairs;
}

// The walk over cells meets exactly the pairs in the same or adjacent cells
// in the order of cells, then index: the order a sum over it takes. Cut into
// parts, the parts one after another walk the same pairs in the same order.
// A grid serves every case of its margin and both builds in turn, so
// nothing of a build may outlast it.
TEST(RowGridTest, cellWalkMeetsNeighbouringPairsInTheOrderOfCellsThenIndex)
{
  RowGrid inAngstrom;
  RowGrid inFreeUnits(CellRule::kFreeUnitMargin);
  for (const Case& c : walkCases()) {
    RowGrid& g = c.margin == CellRule::kAngstromMargin ? inAngstrom : inFreeUnits;
    g.build(c.set(), 2.0 * c.reach + 1.0);
    g.buildCells(c.set(), c.reach);
    const Pairs expected = cellPairsInOrder(c);
    for (const unsigned parts : {0u, 1u, 2u, 7u}) {
      Pairs walked;
      const auto visit = [&](const RowGrid::Member& a, const RowGrid::Member& b) { walked.emplace_back(a.id, b.id); };
      if (parts == 0)
        g.forEachCellPair(visit);
      for (unsigned part = 0; part < parts; ++part)
        g.forEachCellPair(part, parts, visit);
      ASSERT_EQ(walked.size(), expected.size()) << c.name << " in " << parts << " parts";
      for (std::size_t k = 0; k < expected.size(); ++k)
        ASSERT_EQ(walked[k], expected[k]) << c.name << " in " << parts << " parts, pair " << k;
    }
  }
}

// The walk along rows meets every pair within the reach exactly once, in
// either order, whether in one part or cut into parts for a team.
TEST(RowGridTest, rowWalkMeetsEveryPairWithinTheReachOnce)
{
  RowGrid inAngstrom;
  RowGrid inFreeUnits(CellRule::kFreeUnitMargin);
  WorkTeam team(3);
  for (const Case& c : walkCases()) {
    RowGrid& g = c.margin == CellRule::kAngstromMargin ? inAngstrom : inFreeUnits;
    const std::set<std::pair<std::int32_t, std::int32_t>> expected = pairsWithinReach(c);
    for (const unsigned parts : {1u, 3u}) {
      g.buildCells(c.set(), 2.0 * c.reach + 1.0);
      if (parts == 1)
        g.build(c.set(), c.reach);
      else
        g.build(c.set(), c.reach, team);
      EXPECT_EQ(g.memberCount(), binned(c).size()) << c.name;
      std::set<std::pair<std::int32_t, std::int32_t>> met;
      std::size_t repeats = 0;
      for (unsigned part = 0; part < parts; ++part)
        g.forEachPair(part, parts, [&](const RowGrid::Member& a, const RowGrid::Member& b) {
          repeats += met.emplace(std::min(a.id, b.id), std::max(a.id, b.id)).second ? 0 : 1;
        });
      EXPECT_EQ(repeats, 0u) << c.name << " in " << parts << " parts";
      for (const auto& pair : expected)
        ASSERT_TRUE(met.count(pair) == 1)
            << c.name << " in " << parts << " parts misses " << pair.first << ", " << pair.second;
    }
  }
}

// The closest pair on the grid is the plain loop's, whichever reach the
// search starts from, and the cap when no pair is closer.
TEST(RowGridTest, closestDistanceIsThePairLoopsMinimum)
{
  for (const Case& c : walkCases()) {
    if (std::isinf(c.reach))
      continue;
    const SearchSet set = c.set();
    const std::vector<std::int32_t> ids = binned(c);
    double expected = kInfinity;
    for (std::size_t k = 0; k < ids.size(); ++k)
      for (std::size_t l = k + 1; l < ids.size(); ++l) {
        const std::int32_t a = ids[k];
        const std::int32_t b = ids[l];
        const float d = pairDistance(set.x[a], set.y[a], set.z[a], set.x[b], set.y[b], set.z[b]);
        if (d > 0.0f)
          expected = std::min<double>(expected, d);
      }
    const auto distance = [](const RowGrid::Member& a, const RowGrid::Member& b) {
      const float d = pairDistance(a.x, a.y, a.z, b.x, b.y, b.z);
      return d > 0.0f ? d : kInfinity;
    };
    RowGrid grid(c.margin);
    for (const double start : {c.reach / 64.0, c.reach, 0.0}) {
      EXPECT_EQ(closestDistance(set, start, HUGE_VAL, grid, distance), expected)
          << c.name << " from " << start;
      EXPECT_EQ(closestDistance(set, start, expected / 2.0, grid, distance), expected / 2.0)
          << c.name << " from " << start;
    }
  }
}

} // namespace
} // namespace tarvek::test
