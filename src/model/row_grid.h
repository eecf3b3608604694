// Points in rows of cells, and the walks over their pairs that the pair searches take.
#pragma once

#include "model/cell_rule.h"
#include "runtime/big_buffer.h"
#include "runtime/work_team.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace tarvek {

// The points of a search set binned across one axis in square cells of
// CellRule's width, in rows along that axis: every pair within the reach
// lies in one row or in two neighbouring ones, and at most a cell apart
// along them. Rows are found by their place in the box when it has few of
// them for its points, else by their cell, from a sorted list of the
// occupied ones. With an infinite reach every point shares one row. The
// grid is built in one of two ways, each for its own walk:
//
// - build(): rows along the box's longest axis, each holding its points in
//   order along the axis (then of index). forEachPair(part, parts, visit)
//   looks from each point along its own row and into four of the eight
//   rows around it, so it meets each pair within the reach exactly once, in
//   either order, and far fewer pairs beyond it than a walk over whole
//   cells. Along the longest axis the rows are fewest, and a tube's or a
//   sheet's lie in its wall, so most rows around one are empty. The walk
//   can be cut into parts for several threads. For searches whose result is
//   a minimum or a set of pairs.
// - buildCells(): rows along x, each holding its points in order of cell
//   along it, then of index. forEachCellPair(visit) meets every pair of
//   points in the same or adjacent cells once, lower index first, in an
//   order fixed by the cells and indices alone. For searches that count the
//   pairs they meet or sum over them: their result then does not depend on
//   which axis of the box is longest. A compact box (at most 4 cells a
//   point) also keeps the start of every cell, so the runs of points in the
//   cells around one are read straight from it.
//
// Order of use: a build, then its walk (forEachPair for each part, on any
// threads at once); build again for another set or reach (the memory is
// reused).
class RowGrid {
public:
  // A point's copy beside its row neighbours: one cache line serves a run.
  struct Member {
    float x, y, z;
    std::int32_t id;
  };

  // A grid whose cells are widened by the given absolute margin
  // (CellRule::kAngstromMargin or kFreeUnitMargin).
  explicit RowGrid(double absoluteMargin = CellRule::kAngstromMargin)
      : m_absoluteMargin(absoluteMargin)
  {
  }

  // Bins the points of the set for the given reach in rows along the box's
  // longest axis, on the team's threads or on the calling thread alone.
  void build(const SearchSet& set, double reach, WorkTeam& team);
  void build(const SearchSet& set, double reach);

  // Bins the points of the set for the given reach in rows along x, each
  // in order of cell, then of index, on the calling thread.
  void buildCells(const SearchSet& set, double reach);

  // The points binned.
  std::size_t memberCount() const { return m_members.size(); }

  // After build(): calls visit(a, b) for every pair of binned points a, b
  // that lie in the same or neighbouring rows and at most a cell width apart
  // along them, once each; only those in part `part` of `parts` (about as
  // many points each).
  template <typename Visit>
  void forEachPair(unsigned part, unsigned parts, Visit&& visit) const
  {
    assert(!m_cellOrder);
    const std::size_t members = m_members.size();
    const std::size_t from = WorkTeam::partStart(members, part, parts);
    const std::size_t to = WorkTeam::partStart(members, part + 1, parts);
    if (from == to)
      return;
    const Member* const m = m_members.data();
    if (m_rule.oneCell()) {
      for (std::size_t i = from; i < to; ++i)
        for (std::size_t j = i + 1; j < members; ++j)
          visit(m[i], m[j]);
      return;
    }
    const std::size_t firstRow = rowAt(from);
    const std::size_t endRow = rowAt(to);
    if (firstRow == endRow)
      return;
    std::array<std::size_t, 4> cursors{};
    if (!m_dense)
      for (std::size_t k = 0; k < 4; ++k)
        cursors[k] = static_cast<std::size_t>(
            std::lower_bound(m_rowKey.begin(), m_rowKey.end() - 1, m_rowKey[firstRow] + kAhead[k])
            - m_rowKey.begin());
    // A straight row's place in the box, followed along instead of divided
    // out for every row.
    std::int64_t u = m_dense ? static_cast<std::int64_t>(firstRow) % m_nu : 0;
    std::int64_t v = m_dense ? static_cast<std::int64_t>(firstRow) / m_nu : 0;
    const std::int32_t* const start = m_rowStart.data();
    for (std::size_t r = firstRow; r < endRow; ++r) {
      const auto begin = static_cast<std::size_t>(start[r]);
      const auto end = static_cast<std::size_t>(start[r + 1]);
      if (begin < end) {
        pairsWithin(begin, end, visit);
        std::array<std::size_t, 4> ahead{};
        const std::size_t rows = m_dense ? rowsAhead(r, u, v, ahead) : rowsAhead(r, cursors, ahead);
        for (std::size_t k = 0; k < rows; ++k)
          pairsAcross(begin, end, static_cast<std::size_t>(start[ahead[k]]),
                      static_cast<std::size_t>(start[ahead[k] + 1]), visit);
      }
      if (m_dense && ++u == m_nu) {
        u = 0;
        ++v;
      }
    }
  }

  // After buildCells(): calls visit(a, b) for every pair of binned points
  // a, b in the same or adjacent cells with a.id < b.id. The points a come
  // in order of their cells (by z, then y, then x), then of index; for each
  // a, the points b in the same order.
  template <typename Visit>
  void forEachCellPair(Visit&& visit) const
  {
    forEachCellPair(0, 1, visit);
  }

  // The same walk cut into parts for several threads: only the points a of
  // part `part` of `parts` (whole rows, about as many points each). The
  // parts one after another make the whole walk, in its order.
  template <typename Visit>
  void forEachCellPair(unsigned part, unsigned parts, Visit&& visit) const
  {
    assert(m_cellOrder);
    const Member* const m = m_members.data();
    const std::size_t members = m_members.size();
    const std::size_t from = WorkTeam::partStart(members, part, parts);
    const std::size_t to = WorkTeam::partStart(members, part + 1, parts);
    if (from == to)
      return;
    if (m_rule.oneCell()) {
      for (std::size_t i = from; i < to; ++i)
        for (std::size_t j = i + 1; j < members; ++j)
          visit(m[i], m[j]);
      return;
    }
    const std::int32_t* const start = m_rowStart.data();
    const std::size_t firstRow = rowAt(from);
    const std::size_t endRow = rowAt(to);
    if (firstRow == endRow)
      return;
    std::array<std::size_t, 9> cursors{};
    if (!m_dense)
      for (std::size_t k = 0; k < 9; ++k)
        cursors[k] = static_cast<std::size_t>(
            std::lower_bound(m_rowKey.begin(), m_rowKey.end() - 1, m_rowKey[firstRow] + kAround[k])
            - m_rowKey.begin());
    std::int64_t u = m_dense ? static_cast<std::int64_t>(firstRow) % m_nu : 0;
    std::int64_t v = m_dense ? static_cast<std::int64_t>(firstRow) / m_nu : 0;
    for (std::size_t r = firstRow; r < endRow; ++r) {
      const auto begin = static_cast<std::size_t>(start[r]);
      const auto end = static_cast<std::size_t>(start[r + 1]);
      if (begin < end) {
        std::array<std::size_t, 9> around{};
        const std::size_t count =
            m_dense ? rowsAround(r, u, v, around) : rowsAround(r, cursors, around);
        if (m_compact)
          cellPairsByTable(r, around, count, visit);
        else
          cellPairsByCursors(begin, end, around, count, visit);
      }
      if (m_dense && ++u == m_nu) {
        u = 0;
        ++v;
      }
    }
  }

private:
  // A row's key in the list of occupied rows: its cells v then u across the
  // rows (u the first axis other than the row's, v the second), each from
  // the box's low corner plus 1, so the rows around one are fixed offsets
  // away and a row below u = 0 is no row.
  static constexpr std::uint64_t kVStep = std::uint64_t{1} << 32;
  // The four rows looked into from a row: u + 1; then v + 1 at u - 1, u, u + 1.
  static constexpr std::array<std::uint64_t, 4> kAhead{1, kVStep - 1, kVStep, kVStep + 1};
  // The nine rows around a row and itself, v - 1 .. v + 1 then u - 1 ..
  // u + 1, as offsets from its key (modulo 2^64).
  static constexpr std::array<std::uint64_t, 9> kAround{
      ~kVStep, ~kVStep + 1, ~kVStep + 2, ~std::uint64_t{0}, 0, 1, kVStep - 1, kVStep, kVStep + 1};

  // The row holding member `member` (the first row starting at or after it).
  std::size_t rowAt(std::size_t member) const
  {
    return static_cast<std::size_t>(std::lower_bound(m_rowStart.begin(), m_rowStart.end() - 1,
                                                     static_cast<std::int32_t>(member))
                                    - m_rowStart.begin());
  }
  // The pairs of row members begin .. end - 1 among themselves, each with
  // those after it along the row.
  template <typename Visit>
  void pairsWithin(std::size_t begin, std::size_t end, Visit& visit) const
  {
    const Member* const m = m_members.data();
    const float Member::*const along = m_along;
    const double edge = m_rule.edge();
    for (std::size_t i = begin; i < end; ++i) {
      const double reach = static_cast<double>(m[i].*along) + edge;
      for (std::size_t j = i + 1; j < end && m[j].*along <= reach; ++j)
        visit(m[i], m[j]);
    }
  }

  // The pairs of row members begin .. end - 1 with those of another row,
  // low .. high - 1, within the edge along them: both rows are in order, so
  // the start of each member's window only moves forward.
  template <typename Visit>
  void pairsAcross(std::size_t begin, std::size_t end, std::size_t low, std::size_t high,
                   Visit& visit) const
  {
    const Member* const m = m_members.data();
    const float Member::*const along = m_along;
    const double edge = m_rule.edge();
    for (std::size_t i = begin; i < end; ++i) {
      const double left = static_cast<double>(m[i].*along) - edge;
      while (low < high && m[low].*along < left)
        ++low;
      if (low == high)
        return;
      const double right = static_cast<double>(m[i].*along) + edge;
      for (std::size_t j = low; j < high && m[j].*along <= right; ++j)
        visit(m[i], m[j]);
    }
  }

  // The rows ahead of row r that lie in the box: indexed straight from its
  // place (u, v), or found by the cursors, which only move forward as r
  // grows. Returns their number.
  std::size_t rowsAhead(std::size_t r, std::int64_t u, std::int64_t v,
                        std::array<std::size_t, 4>& ahead) const
  {
    const auto nu = static_cast<std::size_t>(m_nu);
    std::size_t n = 0;
    if (u + 1 < m_nu)
      ahead[n++] = r + 1;
    if (v + 1 < m_nv) {
      if (u > 0)
        ahead[n++] = r + nu - 1;
      ahead[n++] = r + nu;
      if (u + 1 < m_nu)
        ahead[n++] = r + nu + 1;
    }
    return n;
  }
  std::size_t rowsAhead(std::size_t r, std::array<std::size_t, 4>& cursors,
                        std::array<std::size_t, 4>& ahead) const
  {
    return listedRows(r, kAhead, cursors, ahead);
  }

  // The rows around row r and itself that lie in the box, in order: indexed
  // straight from its place (u, v), or found by the cursors, which only
  // move forward as r grows. Returns their number.
  std::size_t rowsAround(std::size_t r, std::int64_t u, std::int64_t v,
                         std::array<std::size_t, 9>& around) const
  {
    std::size_t n = 0;
    for (std::int64_t dv = -1; dv <= 1; ++dv)
      for (std::int64_t du = -1; du <= 1; ++du)
        if (u + du >= 0 && u + du < m_nu && v + dv >= 0 && v + dv < m_nv)
          around[n++] = static_cast<std::size_t>(static_cast<std::int64_t>(r) + dv * m_nu + du);
    return n;
  }
  std::size_t rowsAround(std::size_t r, std::array<std::size_t, 9>& cursors,
                         std::array<std::size_t, 9>& around) const
  {
    return listedRows(r, kAround, cursors, around);
  }
  // The listed rows at the given key offsets from row r, found by one cursor
  // an offset, each moving only forward as r grows.
  template <std::size_t N>
  std::size_t listedRows(std::size_t r, const std::array<std::uint64_t, N>& offsets,
                         std::array<std::size_t, N>& cursors, std::array<std::size_t, N>& found) const
  {
    std::size_t n = 0;
    for (std::size_t k = 0; k < N; ++k) {
      const std::uint64_t key = m_rowKey[r] + offsets[k];
      std::size_t& c = cursors[k];
      while (m_rowKey[c] < key)
        ++c;
      if (m_rowKey[c] == key)
        found[n++] = c;
    }
    return n;
  }

  // Pairs each point of one cell (members first .. last - 1) with the
  // points of the runs, in order, whose index is above its own.
  template <typename Visit>
  void cellPairs(std::size_t first, std::size_t last,
                 const std::array<std::array<std::size_t, 2>, 9>& runs, std::size_t count,
                 Visit& visit) const
  {
    const Member* const m = m_members.data();
    for (std::size_t i = first; i < last; ++i)
      for (std::size_t k = 0; k < count; ++k)
        for (std::size_t j = runs[k][0]; j < runs[k][1]; ++j)
          if (m[j].id > m[i].id)
            visit(m[i], m[j]);
  }

  // The cell walk over row r of a compact box: each cell's runs in the rows
  // around are read straight from the table of cell starts.
  template <typename Visit>
  void cellPairsByTable(std::size_t r, const std::array<std::size_t, 9>& around,
                        std::size_t rowsAroundCount, Visit& visit) const
  {
    const auto nx = static_cast<std::size_t>(m_nx);
    const std::int32_t* const table = m_cellStart.data();
    const std::int32_t* const own = table + r * nx;
    std::array<std::array<std::size_t, 2>, 9> runs;
    for (std::size_t c = 0; c < nx; ++c) {
      const auto first = static_cast<std::size_t>(own[c]);
      const auto last = static_cast<std::size_t>(own[c + 1]);
      if (first == last)
        continue;
      const std::size_t from = c > 0 ? c - 1 : 0;
      const std::size_t to = std::min(c + 1, nx - 1) + 1;
      std::size_t count = 0;
      for (std::size_t k = 0; k < rowsAroundCount; ++k) {
        const std::int32_t* const row = table + around[k] * nx;
        if (row[from] < row[to])
          runs[count++] = {static_cast<std::size_t>(row[from]), static_cast<std::size_t>(row[to])};
      }
      cellPairs(first, last, runs, count, visit);
    }
  }

  // The cell walk over row r (members begin .. end - 1) where the box has
  // too many cells for a table: in each row around, the run of points in
  // the cells next to the current one only moves forward as the cells of
  // row r do.
  template <typename Visit>
  void cellPairsByCursors(std::size_t begin, std::size_t end,
                          const std::array<std::size_t, 9>& around, std::size_t rowsAroundCount,
                          Visit& visit) const
  {
    const std::int32_t* const start = m_rowStart.data();
    const std::int32_t* const cell = m_cell.data();
    std::array<std::size_t, 9> low{};
    std::array<std::size_t, 9> high{};
    std::array<std::size_t, 9> stop{};
    for (std::size_t k = 0; k < rowsAroundCount; ++k) {
      low[k] = high[k] = static_cast<std::size_t>(start[around[k]]);
      stop[k] = static_cast<std::size_t>(start[around[k] + 1]);
    }
    std::array<std::array<std::size_t, 2>, 9> runs;
    for (std::size_t i = begin; i < end;) {
      const std::int32_t c = cell[i];
      std::size_t next = i + 1;
      while (next < end && cell[next] == c)
        ++next;
      std::size_t count = 0;
      for (std::size_t k = 0; k < rowsAroundCount; ++k) {
        while (low[k] < stop[k] && cell[low[k]] < c - 1)
          ++low[k];
        high[k] = std::max(high[k], low[k]);
        while (high[k] < stop[k] && cell[high[k]] <= c + 1)
          ++high[k];
        if (low[k] < high[k])
          runs[count++] = {low[k], high[k]};
      }
      cellPairs(i, next, runs, count, visit);
      i = next;
    }
  }

  struct Cells;
  void bin(const SearchSet& set, double reach, bool cellOrder, WorkTeam& team);
  void binStraight(const Cells& cells, std::size_t binned, WorkTeam& team);
  void binCellsStraight(const Cells& cells, std::size_t binned, std::int32_t lowX,
                        std::int64_t nx);
  void binCellTable(const Cells& cells, std::size_t binned, std::int32_t lowX, std::int64_t nx);
  void binSorted(const Cells& cells, std::size_t binned);
  void sortRows(WorkTeam& team);

  double m_absoluteMargin;
  CellRule m_rule;
  // Whether rows run along x in order of cell, then of index (buildCells),
  // or along the longest axis in order along it (build).
  bool m_cellOrder = false;
  // The coordinate the rows run along.
  float Member::*m_along = &Member::x;
  // Rows indexed straight, (v - lowV) * nu + (u - lowU), with the box nu by
  // nv cells across the rows.
  bool m_dense = true;
  std::int64_t m_nu = 0;
  std::int64_t m_nv = 0;
  // The points of row r: m_members[m_rowStart[r] .. m_rowStart[r + 1] - 1].
  BigScratch<Member> m_members;
  BigScratch<std::int32_t> m_rowStart;
  // With rows in order of cell, each member's cell along its row; or, in a
  // compact box, the first member of every cell, row by row, x fastest,
  // and an end mark.
  bool m_compact = false;
  std::int64_t m_nx = 0;
  BigScratch<std::int32_t> m_cell;
  BigScratch<std::int32_t> m_cellStart;
  // Each binning thread's points a row, then where it puts the next.
  BigScratch<std::int32_t> m_place;
  // With rows in order of cell, the points in order of x cell while they
  // are binned.
  BigScratch<std::int32_t> m_order;
  // The keys of the occupied rows, in order, and an end mark above all,
  // when rows are not indexed straight.
  BigScratch<std::uint64_t> m_rowKey;
  // A point's row key, its place along the row as a number in the same
  // order, and its index.
  struct Sortable {
    std::uint64_t key;
    std::uint32_t along;
    std::int32_t id;
  };
  BigScratch<Sortable> m_sortable;
};

} // namespace tarvek
