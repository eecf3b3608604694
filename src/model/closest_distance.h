// The smallest distance over the pairs of a point set, found on a row grid.
#pragma once

#include "model/cell_rule.h"
#include "model/row_grid.h"

#include <algorithm>
#include <limits>

namespace tarvek {

// The smallest distance(a, b) over all pairs of the set (a and b are
// RowGrid::Members, in either order), or cap when no pair is closer than cap
// (cap may be infinite). The grid starts at startReach (1 when that is not
// positive or not below cap) and doubles until the closest pair it sees lies
// within its reach, which proves no closer pair sits further apart in the
// grid; so a start near the typical spacing costs one or two builds.
// distance must be symmetric and at most a few rounding steps from the
// Euclidean distance. Runs on the calling thread.
template <typename Distance>
double closestDistance(const SearchSet& set, double startReach, double cap, RowGrid& grid,
                       Distance&& distance)
{
  if (set.count - set.first < 2)
    return cap;
  double reach = startReach > 0.0 && startReach < cap ? startReach : 1.0;
  for (;;) {
    grid.build(set, reach);
    double best = std::numeric_limits<double>::infinity();
    grid.forEachPair(0, 1, [&](const RowGrid::Member& a, const RowGrid::Member& b) {
      best = std::min(best, static_cast<double>(distance(a, b)));
    });
    if (best <= reach || reach >= cap)
      return std::min(best, cap);
    reach = std::min(reach * 2.0, cap);
  }
}

} // namespace tarvek
