// The shared counts of a pair walk on a work team, with the polls of Escape on the calling thread.
#pragma once

#include "model/bond_search.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace tarvek {

class AbortToken;

// What the members of a work team walking pairs share: the pairs looked at
// and bonds found, how the walk is to end (Complete while it goes on, then
// TooDense past mostPairs pairs or mostBonds bonds, or Stopped by Escape),
// and the polls of Escape, made on the calling thread (member 0 of the team)
// alone: while it walks, at its own reports, and when its part is done,
// woken by the others as their reports pass a poll. One poll per
// kPairsPerPoll pairs in all, as one thread walking them would make.
class PairWalkTally {
public:
  // Pairs looked at between two polls of Escape.
  static constexpr std::int64_t kPairsPerPoll = std::int64_t{1} << 16;

  // Thrown by report out of a member's walk once the walk is to end.
  struct WalkEnd {};

  PairWalkTally(unsigned threads, std::int64_t mostPairs, std::int64_t mostBonds);

  // Adds a member's pairs looked at and bonds found since its last report.
  // Throws WalkEnd when the walk is to end.
  void report(unsigned member, std::int64_t pairs, std::int64_t bonds, AbortToken& abort);

  // Runs a member's walk, which reports as it goes, to its end or to the
  // WalkEnd of a report, and then finishes the member. Any other exception
  // ends the walk as Stopped for all and passes on, once the member is
  // finished.
  template <typename Walk>
  void walk(unsigned member, AbortToken& abort, Walk memberWalk)
  {
    try {
      memberWalk();
    } catch (const WalkEnd&) {
    } catch (...) {
      settle(BondSearchEnd::Stopped);
      finish(member, abort);
      throw;
    }
    finish(member, abort);
  }

  // Called by every member when its walk is over. The calling thread then
  // waits for the others, polling as they pass polls, and last makes the
  // polls of their final reports.
  void finish(unsigned member, AbortToken& abort);

  // Ends the walk as end unless it has ended already.
  void settle(BondSearchEnd end);

  BondSearchEnd end() const { return static_cast<BondSearchEnd>(m_end.load()); }

private:
  bool pollsDue() const;
  void pollDue(AbortToken& abort);
  void wake();

  const unsigned m_threads;
  const std::int64_t m_mostPairs;
  const std::int64_t m_mostBonds;
  std::atomic<std::int64_t> m_pairs{0};
  std::atomic<std::int64_t> m_bonds{0};
  std::atomic<int> m_end{static_cast<int>(BondSearchEnd::Complete)};
  std::int64_t m_polled = 0;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  unsigned m_finished = 0;
};

} // namespace tarvek
