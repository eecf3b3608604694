// When a pass of a large scene tests for hidden shapes, and the processor clock it is judged by.
#include "scene/hidden_shape_policy.h"

#include <algorithm>
#include <ctime>

namespace tarvek {
namespace {

class ProcessCpuClock : public ProcessorClock {
public:
  double seconds() override
  {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  }
};

} // namespace

ProcessorClock& processClock()
{
  static ProcessCpuClock clock;
  return clock;
}

HiddenShapePolicy::Way HiddenShapePolicy::next(bool depthReadCheap)
{
  if (!depthReadCheap)
    m_last = Way::Whole;
  else if (m_waitLeft > 0) {
    --m_waitLeft;
    m_last = Way::Whole;
  } else if (m_last == Way::Learn && m_learned)
    m_last = Way::Skip;
  else if (m_last != Way::Skip || m_skips >= kSkipsBetweenLearning)
    m_last = Way::Learn;
  m_learned = false;
  if (m_last == Way::Learn)
    m_skips = 0;
  return m_last;
}

void HiddenShapePolicy::learned(double wholeSeconds)
{
  m_whole = wholeSeconds;
  m_learned = true;
}

void HiddenShapePolicy::skipped(double seconds)
{
  ++m_skips;
  if (m_whole < 0.0 || seconds <= m_whole) {
    m_wait = kFirstWait;
    return;
  }
  m_waitLeft = m_wait;
  m_wait = std::min(2 * m_wait, kLongestWait);
}

} // namespace tarvek
