// Escape as the user's way to stop long work, and the event pump that keeps the window alive meanwhile.
#pragma once

namespace tarvek {

// Escape as the user's way to stop long work. Loops call clearEscape() once
// before they start and escapePressed() inside: only a press made after the
// start stops the loop. A key pressed before it, even one still held down
// (its release may go to a window that has closed), never does.
class AbortToken {
public:
  virtual ~AbortToken() = default;
  virtual void clearEscape() = 0;
  // True when Escape was pressed since the previous query or clearEscape().
  virtual bool escapePressed() = 0;
  // How many queries have answered true so far: work compares the figure
  // before and after to tell whether Escape cut it short.
  virtual long stops() const = 0;
};

// Shown in place of a structure's description when Escape cut the work on it
// short.
inline constexpr char kStoppedByEscapeNote[] =
    "Stopped by Escape: the structure shown is incomplete.";

// Lets pending window events run, so a long loop keeps the window alive.
// While they run, pumping() is true: a user command those events would
// start is refused (runCommand), as it would rebuild what the running work
// is still using.
//
// While a frame is drawn (between frameStarted() and frameEnded(), which
// may nest), a pump runs nothing that would draw, act on the user's input
// or change the scene: those events wait and run in their order once the
// outermost frame has ended. The frame still learns of Escape.
class EventPump {
public:
  virtual ~EventPump() = default;

  void frameStarted()
  {
    if (m_frames++ == 0)
      firstFrameStarted();
  }
  void frameEnded()
  {
    if (--m_frames == 0)
      lastFrameEnded();
  }
  bool inFrame() const { return m_frames > 0; }

  // Marks a frame under way for its lifetime.
  class Frame {
  public:
    explicit Frame(EventPump& pump) : m_pump(pump) { m_pump.frameStarted(); }
    ~Frame() { m_pump.frameEnded(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

  private:
    EventPump& m_pump;
  };

  void pumpEvents()
  {
    ++m_depth;
    try {
      runPendingEvents();
    } catch (...) {
      --m_depth;
      throw;
    }
    --m_depth;
  }
  bool pumping() const { return m_depth > 0; }

protected:
  virtual void runPendingEvents() = 0;
  virtual void firstFrameStarted() {}
  virtual void lastFrameEnded() {}

private:
  int m_depth = 0;
  int m_frames = 0;
};

} // namespace tarvek
