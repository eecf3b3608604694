// When a pass of a large scene tests for hidden shapes, judged by what the test cost and saved in the last passes.
#pragma once

namespace tarvek {

// Processor seconds, behind an interface tests can replace.
class ProcessorClock {
public:
  virtual ~ProcessorClock() = default;
  // Processor seconds from an arbitrary start.
  virtual double seconds() = 0;
};

// Processor time of every thread of the process, a software GL's own
// rasterisers included.
ProcessorClock& processClock();

// How a pass draws a large scene:
//  - Whole: every shape, no depth read back; it costs what the clock shows
//    from its start to the next pass's;
//  - Skip: what showed last time (or, knowing nothing, every shape), then
//    what the depth read back does not hide; it costs what the clock shows
//    over the pass, and from what its drawing cost per shape it estimates
//    what drawing everything would have cost.
// Skipping goes on while it costs no more than drawing everything: as a
// whole pass just before it measured, or else as last estimated. A
// pass whose test did not pay is followed by whole ones, and then by a
// skipping probe, after ever longer waits while probes fail. A pass that
// opened the view (drew more shapes new to it than shapes that showed last
// time) spent on learning what shows now, for the passes after it: it is
// judged only when the skipping pass before it opened the view too.
class HiddenShapePolicy {
public:
  enum class Way { Whole, Skip };

  // The way of the pass that starts at `now` on the pass clock.
  Way next(double now);
  // What the Skip pass just drawn cost, what drawing everything would have
  // cost as it estimated (negative: no estimate), and whether it opened the
  // view.
  void skipped(double seconds, double wholeEstimate, bool opened);
  // The Skip pass just drawn could not read the depth back and drew
  // everything besides: it did not pay.
  void depthUnread() { waitLonger(); }
  // A pass of the scene that did not ask for its way (one over the frame
  // budget, or too small to test): a whole pass before it is not measured
  // across it.
  void passedBy() { m_wholeStarted = -1.0; }
  // Starts afresh, as for a new scene.
  void reset() { *this = HiddenShapePolicy(); }

  // Whole passes after a failed probe, at first and at most.
  static constexpr int kFirstWait = 8;
  static constexpr int kLongestWait = 128;

private:
  // Whole passes next, for the current wait; the one after is longer.
  void waitLonger();

  // When the last pass started, if it was whole; negative otherwise.
  double m_wholeStarted = -1.0;
  // What the whole pass just before this one cost, and what drawing
  // everything cost as the last skipping pass estimated; negative when
  // not known.
  double m_wholeMeasured = -1.0;
  double m_wholeEstimated = -1.0;
  // The last skipping pass opened the view.
  bool m_opened = false;
  // Whole passes still to draw, and the wait after the next failed probe.
  int m_waitLeft = 0;
  int m_wait = kFirstWait;
};

} // namespace tarvek
