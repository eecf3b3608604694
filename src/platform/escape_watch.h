// Escape polling for long loops through an application-wide event filter, and events held back while a frame is drawn.
#pragma once

#include "platform/abort.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class QEvent;

namespace tarvek {

// Escape polling for long loops. An application-wide event filter records
// each Escape press (auto-repeat ignored); escapePressed() lets
// pending events run itself when the last pump is 50 ms old, so a loop that
// only polls still sees the key and keeps the window alive. Create it after
// the QApplication.
//
// While a frame is drawn, a pump runs no timers or socket notifiers, and
// the filter holds back paints, window changes and the user's input: an
// Escape press stops the frame and is spent; the rest is posted again, in
// its order, when the frame ends. For Escape the frame is one loop from its
// start: a press made since then stops it, whatever clearEscape() its
// passes call. A press that stops a frame is not counted in stops(), which
// tells work whether Escape cut it short. Events of an event loop started
// inside a frame (a modal window) are not held.
class EscapeWatch : public QObject, public AbortToken, public EventPump {
public:
  EscapeWatch();
  ~EscapeWatch() override;

  void clearEscape() override;
  bool escapePressed() override;
  long stops() const override { return m_stops; }

protected:
  void runPendingEvents() override;
  void firstFrameStarted() override;
  void lastFrameEnded() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool holdingEvents() const;

  // What a frame held back; no event stands for an update of the whole
  // widget.
  struct HeldEvent {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
  };

  bool m_pressedSinceQuery = false;
  // A press made before the frame began, kept for the loop the frame
  // interrupted.
  bool m_pressedBeforeFrame = false;
  long m_stops = 0;
  // When events were last pumped, coarse milliseconds; below 0 before the
  // first pump.
  std::int64_t m_lastPumpMs = -1;
  // The thread's event-loop nesting when the frame began.
  int m_frameLoopLevel = 0;
  std::vector<HeldEvent> m_held;
};

} // namespace tarvek
