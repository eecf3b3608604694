// When a pass of a large scene tests for hidden shapes, and the processor clock it is judged by.
#include "scene/hidden_shape_policy.h"

#include <algorithm>
#include <ctime>

namespace tarvek {
namespace {

// Reads CLOCK_PROCESS_CPUTIME_ID, which counts processor time across every thread of the process,
// and joins seconds and nanoseconds into one double.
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

// Measures the whole pass now ending from its recorded start. Each pending wait yields one Whole
// pass before Skip returns.
HiddenShapePolicy::Way HiddenShapePolicy::next(double now)
{
  m_wholeMeasured = m_wholeStarted >= 0.0 ? now - m_wholeStarted : -1.0;
  Way way = Way::Skip;
  if (m_waitLeft > 0) {
    --m_waitLeft;
    way = Way::Whole;
  }
  m_wholeStarted = way == Way::Whole ? now : -1.0;
  return way;
}

void HiddenShapePolicy::skipped(double seconds, double wholeEstimate, bool opened)
{
  if (wholeEstimate >= 0.0)
    m_wholeEstimated = wholeEstimate;
  // A pass that did not open the view is always judged; an opening one only after another opening
  // pass.
  const bool judged = !opened || m_opened;
  m_opened = opened;
  if (!judged)
    return;
  const double whole = m_wholeMeasured >= 0.0 ? m_wholeMeasured : m_wholeEstimated;
  if (whole < 0.0 || seconds <= whole)
    m_wait = kFirstWait;
  else
    waitLonger();
}

void HiddenShapePolicy::waitLonger()
{
  m_waitLeft = m_wait;
  // Waits grow 8, 16, 32, 64, 128, then stay at 128.
  m_wait = std::min(2 * m_wait, kLongestWait);
}

} // namespace tarvek
