// The typical distance from an atom to its nearest neighbour.
#include "model/neighbour_distance.h"

#include "model/pair_distance.h"
#include "model/pair_walk_tally.h"
#include "model/row_grid.h"
#include "platform/abort.h"
#include "runtime/big_buffer.h"
#include "runtime/usable_processors.h"
#include "runtime/work_team.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace tarvek {

namespace {

constexpr double kFarthest = 999.0;
// The reach the search starts from: a little above a carbon bond.
constexpr double kFirstReach = 1.5;
// Pairs looked at per place, and in all at the least, before the places
// count as a crowd.
constexpr std::int64_t kMostPairsPerPlace = 1024;
constexpr std::int64_t kFewestPairs = 1 << 16;

// The finite points gathered into cells kRepeatDistance wide, each place
// the first point of its cell, weighing as the points in the cell.
struct Places {
  BigVector<float> x, y, z;
  BigVector<std::int64_t> weight;
};

// Below this many points the places are gathered on the calling thread
// alone: starting threads would cost more than it saves.
constexpr std::size_t kPointsOnOneThread = std::size_t{1} << 15;
constexpr unsigned kMostThreads = 8;
// Marks a point that takes no part.
constexpr std::uint8_t kNoShard = 0xFF;

// The cell of a point, kRepeatDistance wide; adding 0 makes -0 and 0 one
// cell. A place's cell comes again from its point, which lies in it.
std::array<double, 3> cellOf(float px, float py, float pz)
{
  const double scale = 1.0 / static_cast<double>(kRepeatDistance);
  return {std::floor(px * scale) + 0.0, std::floor(py * scale) + 0.0, std::floor(pz * scale) + 0.0};
}

std::uint64_t cellHash(const std::array<double, 3>& cell)
{
  std::uint64_t h = std::bit_cast<std::uint64_t>(cell[0]);
  h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9u ^ std::bit_cast<std::uint64_t>(cell[1]);
  h = (h ^ (h >> 31)) * 0x94D049BB133111EBu ^ std::bit_cast<std::uint64_t>(cell[2]);
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9u;
  return h ^ (h >> 31);
}

// The places, found by hash tables on a work team: the cells are shared out
// among the members by their hash, and each member meets the points of its
// cells in index order, so a cell's first point is its place, as a single
// table would find it. The places are then taken in order of their first
// point.
Places gather(WorkTeam& team, std::span<const float> x, std::span<const float> y, std::span<const float> z)
{
  const std::size_t points = x.size();
  const unsigned shards = team.size();
  BigVector<std::uint64_t> hash(points);
  BigVector<std::uint8_t> shard(points);
  team.run([&](unsigned t) {
    for (std::size_t i = team.partStart(points, t); i < team.partStart(points, t + 1); ++i) {
      if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(z[i])) {
        shard[i] = kNoShard;
        continue;
      }
      hash[i] = cellHash(cellOf(x[i], y[i], z[i]));
      shard[i] = static_cast<std::uint8_t>((hash[i] >> 32) % shards);
    }
  });
  // The points a place stands for, at the index of its first point; 0
  // elsewhere.
  BigVector<std::int64_t> weight(points, 0);
  team.run([&](unsigned t) {
    std::size_t mine = 0;
    for (std::size_t i = 0; i < points; ++i)
      mine += shard[i] == t ? 1 : 0;
    std::size_t slots = 16;
    while (slots < 2 * mine)
      slots *= 2;
    // Each slot holds the index of a place's point, plus one; 0 is empty.
    BigVector<std::uint32_t> table(slots, 0);
    for (std::size_t i = 0; i < points; ++i) {
      if (shard[i] != t)
        continue;
      for (std::size_t slot = hash[i] & (slots - 1);; slot = (slot + 1) & (slots - 1)) {
        const std::uint32_t held = table[slot];
        if (held == 0) {
          table[slot] = static_cast<std::uint32_t>(i) + 1;
          weight[i] = 1;
          break;
        }
        if (cellOf(x[held - 1], y[held - 1], z[held - 1]) == cellOf(x[i], y[i], z[i])) {
          ++weight[held - 1];
          break;
        }
      }
    }
  });
  const auto count = static_cast<std::size_t>(std::count_if(weight.begin(), weight.end(), [](std::int64_t w) { return w > 0; }));
  Places places;
  places.x.reserve(count);
  places.y.reserve(count);
  places.z.reserve(count);
  places.weight.reserve(count);
  for (std::size_t i = 0; i < points; ++i) {
    if (weight[i] == 0)
      continue;
    places.x.push_back(x[i]);
    places.y.push_back(y[i]);
    places.z.push_back(z[i]);
    places.weight.push_back(weight[i]);
  }
  return places;
}

struct Crowded {};
struct Stopped {};

// Stands in for Escape when the caller gives none: never pressed.
class NoEscape : public AbortToken {
public:
  void clearEscape() override {}
  bool escapePressed() override { return false; }
  long stops() const override { return 0; }
};

// Lowers slot to d, as several threads may at once.
void lowerTo(double& slot, double d)
{
  std::atomic_ref<double> ref(slot);
  double held = ref.load(std::memory_order_relaxed);
  while (d < held && !ref.compare_exchange_weak(held, d, std::memory_order_relaxed)) {
  }
}

// The walk over the grid's cell pairs on the team, each member its part:
// lowers nearest (by place) to the distance of every pair beyond
// kRepeatDistance and returns the shortest of those. Nothing, and nearest
// part done, when the walk ended early: tally.end() says whether the
// members met more than its pairs in all or Escape was pressed.
std::optional<double> walkOnTeam(const RowGrid& grid, WorkTeam& team, PairWalkTally& tally,
                                 AbortToken& abort, BigVector<double>& nearest)
{
  // Pairs are reported to the tally in batches.
  constexpr std::int64_t kBatch = 4096;
  std::vector<double> shortestOf(team.size(), std::numeric_limits<double>::infinity());
  team.run([&](unsigned t) {
    std::int64_t pairs = 0;
    double shortest = std::numeric_limits<double>::infinity();
    tally.walk(t, abort, [&] {
      grid.forEachCellPair(t, team.size(), [&](const RowGrid::Member& a, const RowGrid::Member& b) {
        if (++pairs == kBatch) {
          pairs = 0;
          tally.report(t, kBatch, 0, abort);
        }
        const double d = pairDistance(a.x, a.y, a.z, b.x, b.y, b.z);
        if (d <= kRepeatDistance)
          return;
        shortest = std::min(shortest, d);
        lowerTo(nearest[static_cast<std::size_t>(a.id)], d);
        lowerTo(nearest[static_cast<std::size_t>(b.id)], d);
      });
      tally.report(t, pairs, 0, abort);
    });
    shortestOf[t] = shortest;
  });
  if (tally.end() != BondSearchEnd::Complete)
    return std::nullopt;
  return *std::min_element(shortestOf.begin(), shortestOf.end());
}

// The lower weighted median of the nearest distances, or infinity when it
// lies beyond every distance found.
double weightedMedian(const BigVector<double>& nearest, const BigVector<std::int64_t>& weight,
                      std::int64_t total)
{
  const std::int64_t middle = (total + 1) / 2;
  if (total == static_cast<std::int64_t>(nearest.size())) {
    // Every place one point: a selection, no sort.
    BigVector<double> order(nearest);
    std::nth_element(order.begin(), order.begin() + (middle - 1), order.end());
    return order[static_cast<std::size_t>(middle - 1)];
  }
  BigVector<std::pair<double, std::int64_t>> order(nearest.size());
  for (std::size_t p = 0; p < nearest.size(); ++p)
    order[p] = {nearest[p], weight[p]};
  std::sort(order.begin(), order.end());
  std::int64_t seen = 0;
  for (const auto& [distance, w] : order) {
    seen += w;
    if (seen >= middle)
      return distance;
  }
  return std::numeric_limits<double>::infinity();
}

} // namespace

std::optional<float> typicalNeighbourDistance(std::span<const float> x, std::span<const float> y,
                                              std::span<const float> z, AbortToken* abortOrNull)
{
  assert(x.size() == y.size() && x.size() == z.size());
  NoEscape noEscape;
  AbortToken& abort = abortOrNull != nullptr ? *abortOrNull : noEscape;
  abort.clearEscape();
  WorkTeam team(x.size() >= kPointsOnOneThread ? std::min(usableProcessors(), kMostThreads) : 1u);
  const Places places = gather(team, x, y, z);
  const std::size_t count = places.x.size();
  if (count < 2)
    return std::nullopt;
  std::int64_t total = 0;
  for (const std::int64_t w : places.weight)
    total += w;
  const SearchSet set{places.x.data(), places.y.data(), places.z.data(), nullptr, 0,
                      static_cast<std::int32_t>(count)};
  const std::int64_t mostPairs =
      std::max(kFewestPairs, kMostPairsPerPlace * static_cast<std::int64_t>(count));
  RowGrid grid;
  BigVector<double> nearest(count);
  double shortest = std::numeric_limits<double>::infinity();
  // The reach doubles until the median place finds its neighbour within it:
  // distances up to the reach are exact, those beyond it lie above them. The
  // walk over cells meets the same pairs in the same order whatever the
  // box's shape, so a crowd ends the search at the same pair. A team walks
  // the pairs first; as the least distances do not depend on the order met,
  // it finds what one thread would, unless the pairs pass the limit: then
  // one thread walks them again and stops at that same pair.
  for (double reach = kFirstReach;; reach = std::min(2.0 * reach, kFarthest)) {
    grid.buildCells(set, reach);
    std::fill(nearest.begin(), nearest.end(), std::numeric_limits<double>::infinity());
    PairWalkTally tally(team.size(), mostPairs, std::numeric_limits<std::int64_t>::max());
    const std::optional<double> teamShortest =
        team.size() > 1 ? walkOnTeam(grid, team, tally, abort, nearest) : std::nullopt;
    if (tally.end() == BondSearchEnd::Stopped)
      return std::nullopt;
    std::int64_t pairs = 0;
    try {
      if (teamShortest) {
        shortest = std::min(shortest, *teamShortest);
      } else {
        if (team.size() > 1)
          std::fill(nearest.begin(), nearest.end(), std::numeric_limits<double>::infinity());
        grid.forEachCellPair([&](const RowGrid::Member& a, const RowGrid::Member& b) {
          if (++pairs > mostPairs)
            throw Crowded{};
          if (pairs % PairWalkTally::kPairsPerPoll == 0 && abort.escapePressed())
            throw Stopped{};
          const double d = pairDistance(a.x, a.y, a.z, b.x, b.y, b.z);
          if (d <= kRepeatDistance)
            return;
          shortest = std::min(shortest, d);
          double& nearA = nearest[static_cast<std::size_t>(a.id)];
          double& nearB = nearest[static_cast<std::size_t>(b.id)];
          nearA = std::min(nearA, d);
          nearB = std::min(nearB, d);
        });
      }
    } catch (const Crowded&) {
      if (shortest < kFarthest)
        return static_cast<float>(shortest);
      return std::nullopt;
    } catch (const Stopped&) {
      return std::nullopt;
    }
    for (double& d : nearest)
      if (d > reach)
        d = std::numeric_limits<double>::infinity();
    const double median = weightedMedian(nearest, places.weight, total);
    if (median <= reach)
      return static_cast<float>(median);
    if (reach >= kFarthest) {
      // Fewer than half the places have a neighbour in reach: the median of
      // those that do.
      BigVector<double> found;
      BigVector<std::int64_t> weights;
      std::int64_t foundTotal = 0;
      for (std::size_t p = 0; p < count; ++p)
        if (nearest[p] <= reach) {
          found.push_back(nearest[p]);
          weights.push_back(places.weight[p]);
          foundTotal += places.weight[p];
        }
      if (found.empty())
        return std::nullopt;
      return static_cast<float>(weightedMedian(found, weights, foundTotal));
    }
  }
}

} // namespace tarvek
