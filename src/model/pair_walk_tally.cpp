// The shared counts of a pair walk on a work team, with the polls of Escape on the calling thread.
#include "model/pair_walk_tally.h"

#include "platform/abort.h"

namespace tarvek {

PairWalkTally::PairWalkTally(unsigned threads, std::int64_t mostPairs, std::int64_t mostBonds)
    : m_threads(threads), m_mostPairs(mostPairs), m_mostBonds(mostBonds)
{
}

// Each call adds to shared atomic totals, so members may report at once; fetch_add returns the old
// value, hence the added pairs.
void PairWalkTally::report(unsigned member, std::int64_t pairs, std::int64_t bonds,
                           AbortToken& abort)
{
  const std::int64_t total = m_pairs.fetch_add(pairs, std::memory_order_relaxed) + pairs;
  const std::int64_t totalBonds = m_bonds.fetch_add(bonds, std::memory_order_relaxed) + bonds;
  if (total > m_mostPairs || totalBonds > m_mostBonds)
    settle(BondSearchEnd::TooDense);
  if (member == 0)
    pollDue(abort);
  else if (total / kPairsPerPoll != (total - pairs) / kPairsPerPoll)
    wake();
  // This throws whichever way the walk ended, whether by this report, another member's or a poll.
  if (end() != BondSearchEnd::Complete)
    throw WalkEnd{};
}

void PairWalkTally::finish(unsigned member, AbortToken& abort)
{
  std::unique_lock lock(m_mutex);
  ++m_finished;
  if (member != 0) {
    lock.unlock();
    m_wake.notify_one();
    return;
  }
  for (;;) {
    lock.unlock();
    pollDue(abort);
    lock.lock();
    if (m_finished == m_threads)
      break;
    m_wake.wait(lock, [&] { return m_finished == m_threads || pollsDue(); });
  }
  lock.unlock();
  // After every member has finished, this makes the polls still due from their last reports.
  pollDue(abort);
}

void PairWalkTally::settle(BondSearchEnd end)
{
  int running = static_cast<int>(BondSearchEnd::Complete);
  // Only a Complete end is replaced, so the first end settled stays.
  m_end.compare_exchange_strong(running, static_cast<int>(end));
}

bool PairWalkTally::pollsDue() const
{
  return end() == BondSearchEnd::Complete
         && m_polled < m_pairs.load(std::memory_order_relaxed) / kPairsPerPoll;
}

void PairWalkTally::pollDue(AbortToken& abort)
{
  while (pollsDue()) {
    ++m_polled;
    if (abort.escapePressed())
      settle(BondSearchEnd::Stopped);
  }
}

void PairWalkTally::wake()
{
  { const std::lock_guard lock(m_mutex); }
  m_wake.notify_one();
}

} // namespace tarvek
