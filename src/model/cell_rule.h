// The cell rule of the pair searches: the points searched, the cell width, a coordinate's cell.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tarvek {

// The points one search looks at: rows first .. count - 1 of parallel
// arrays; with a type array only points of type >= 1 take part.
struct SearchSet {
  const float* x;
  const float* y;
  const float* z;
  const std::int16_t* type;
  std::int32_t first;
  std::int32_t count;
};

// How the pair searches bin points for a reach: in cubic cells at least as
// wide as the reach, so every pair whose distance is at most the reach lies
// in the same or adjacent cells. Cell coordinates are clamped to
// ±kMaxCell, which merges far cells but never separates neighbours. Points
// with a non-finite coordinate take no part unless the reach is infinite;
// then every point lies in one cell. RowGrid bins by it.
class CellRule {
public:
  // Added to the cell width beside a relative 1e-6, so a pair two cells
  // apart never rounds to a distance equal to the reach. Searches in Å take
  // 1e-6 Å, which keeps a zero reach workable; points in free units, whose
  // reach is never 0, take none, so a fine lattice (spacing 1e-7) still
  // spreads over many cells.
  static constexpr double kAngstromMargin = 1e-6;
  static constexpr double kFreeUnitMargin = 0.0;
  static constexpr std::int32_t kMaxCell = 1 << 30;

  CellRule() = default;
  // A product rounds monotonically like the quotient; the relative slack in
  // the width covers its last bit, so points within the reach still land in
  // the same or adjacent cells.
  CellRule(double reach, double absoluteMargin)
      : m_edge(reach * (1.0 + 1e-6) + absoluteMargin), m_inverseEdge(1.0 / m_edge),
        m_oneCell(!std::isfinite(m_edge))
  {
  }

  // The cell width.
  double edge() const { return m_edge; }

  // Whether the reach is infinite, so every point lies in one cell.
  bool oneCell() const { return m_oneCell; }

  // The cell along one axis of a finite coordinate: the floor, without a
  // call, of its product with the inverse width, clamped.
  std::int32_t cellOf(float coordinate) const
  {
    const double t = std::clamp(static_cast<double>(coordinate) * m_inverseEdge, -double{kMaxCell},
                                double{kMaxCell});
    const auto c = static_cast<std::int32_t>(t);
    return c > t ? c - 1 : c;
  }

  // Whether point i of the set is binned.
  bool takesPart(const SearchSet& set, std::int32_t i) const
  {
    if (set.type != nullptr && set.type[i] < 1)
      return false;
    // With a finite reach a non-finite coordinate can meet no bound.
    return m_oneCell
           || (std::isfinite(set.x[i]) && std::isfinite(set.y[i]) && std::isfinite(set.z[i]));
  }

private:
  double m_edge = 0.0;
  double m_inverseEdge = 0.0;
  bool m_oneCell = false;
};

} // namespace tarvek
