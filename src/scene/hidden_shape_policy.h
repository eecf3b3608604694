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
//  - Whole: every shape, no depth read back;
//  - Learn: every shape, then the depth read back to learn what showed; the
//    drawing up to that read measures what drawing everything costs;
//  - Skip: what showed last time, then what the depth does not hide, then
//    what shows now; the whole pass measures what skipping costs.
// Skipping goes on while it costs no more than drawing everything did.
// A pass whose test did not pay is followed by whole ones, and then by a
// probe (Learn, then Skip), after ever longer waits while probes fail.
// Skipping passes learn again now and then, as what drawing everything
// costs changes with the pose. Where reading the depth back stalls the GL
// (a graphics card), every pass is whole.
class HiddenShapePolicy {
public:
  enum class Way { Whole, Learn, Skip };

  // The way of the next pass.
  Way next(bool depthReadCheap);
  // What the Learn pass just drawn cost up to its depth read.
  void learned(double wholeSeconds);
  // What the Skip pass just drawn cost.
  void skipped(double seconds);
  // Starts afresh, as for a new scene.
  void reset() { *this = HiddenShapePolicy(); }

  // Whole passes after a failed probe, at first and at most.
  static constexpr int kFirstWait = 2;
  static constexpr int kLongestWait = 128;
  // Skipping passes between two that learn again.
  static constexpr int kSkipsBetweenLearning = 64;

private:
  Way m_last = Way::Whole;
  // What drawing everything cost, negative before it is known.
  double m_whole = -1.0;
  // Whole passes still to draw, and the wait after the next failed probe.
  int m_waitLeft = 0;
  int m_wait = kFirstWait;
  // Skipping passes since the last that learned.
  int m_skips = 0;
  bool m_learned = false;
};

} // namespace tarvek
