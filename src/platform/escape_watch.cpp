// Escape presses recorded by an application-wide event filter, with events pumped while loops poll and held back while a frame is drawn.
#include "platform/escape_watch.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QThread>
#include <QWidget>

#include <time.h>

namespace tarvek {

namespace {

constexpr std::int64_t pumpIntervalMs = 50;

// The coarse monotonic clock in milliseconds. Loops poll once per atom or
// bond, millions of times in a large structure: this clock reads in a few
// nanoseconds where the precise one takes tens (more in a virtual machine),
// and its steps of a few milliseconds are fine against the pump interval.
std::int64_t coarseMilliseconds()
{
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return std::int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

// Whether an event would draw, change a window or act on the user's input,
// and so must wait until the frame under way has ended. Input is held where
// it reaches a widget or an action, after the window has routed it, so that
// a key still resolves to its shortcut; what the window system does to a
// window is held at the window.
bool waitsForFrameEnd(const QObject& receiver, const QEvent& event)
{
  switch (event.type()) {
  case QEvent::UpdateRequest:
  case QEvent::UpdateLater:
  case QEvent::Paint:
    return true;
  case QEvent::Expose:
  case QEvent::Resize:
  case QEvent::Move:
  case QEvent::Close:
    return receiver.isWindowType();
  case QEvent::Shortcut:
    return true;
  // Only asks the focus widget whether it takes the key itself.
  case QEvent::ShortcutOverride:
    return false;
  default:
    return event.isInputEvent() && !receiver.isWindowType();
  }
}

} // namespace

EscapeWatch::EscapeWatch()
{
  QCoreApplication::instance()->installEventFilter(this);
}

EscapeWatch::~EscapeWatch()
{
  if (auto* app = QCoreApplication::instance())
    app->removeEventFilter(this);
}

void EscapeWatch::clearEscape()
{
  // Deliver key events still queued, so a press made before the loop started
  // is forgotten here rather than seen by the loop's first poll. Inside a
  // frame the loop is the frame: a press made since it began still counts.
  pumpEvents();
  if (!inFrame())
    m_pressedSinceQuery = false;
}

bool EscapeWatch::escapePressed()
{
  if (m_lastPumpMs < 0 || coarseMilliseconds() - m_lastPumpMs >= pumpIntervalMs)
    pumpEvents();
  const bool pressed = m_pressedSinceQuery;
  m_pressedSinceQuery = false;
  if (pressed && !inFrame())
    ++m_stops;
  return pressed;
}

void EscapeWatch::runPendingEvents()
{
  // Timers and notifiers would run their work mid-frame: they fire after it.
  if (holdingEvents())
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers);
  else
    QCoreApplication::processEvents();
  m_lastPumpMs = coarseMilliseconds();
}

bool EscapeWatch::holdingEvents() const
{
  return inFrame() && QThread::currentThread()->loopLevel() == m_frameLoopLevel;
}

void EscapeWatch::firstFrameStarted()
{
  m_frameLoopLevel = QThread::currentThread()->loopLevel();
  m_pressedBeforeFrame = m_pressedSinceQuery;
  m_pressedSinceQuery = false;
}

void EscapeWatch::lastFrameEnded()
{
  m_pressedSinceQuery = m_pressedBeforeFrame;
  std::vector<HeldEvent> held;
  held.swap(m_held);
  for (HeldEvent& h : held) {
    if (h.receiver.isNull())
      continue;
    // A paint outside its window's repaint would draw nothing: ask for one.
    auto* widget = qobject_cast<QWidget*>(h.receiver.data());
    if (h.event == nullptr) {
      if (widget != nullptr)
        widget->update();
    } else if (h.event->type() == QEvent::Paint && widget != nullptr) {
      widget->update(static_cast<const QPaintEvent&>(*h.event).region());
    } else {
      const bool update = h.event->type() == QEvent::UpdateRequest;
      QCoreApplication::postEvent(h.receiver.data(), h.event.release(),
                                  update ? Qt::LowEventPriority : Qt::NormalEventPriority);
    }
  }
}

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event)
{
  const bool holding = holdingEvents();
  // No "key down" state is kept: the release of a press that closed a dialog
  // may never arrive, and a remembered down key would stop every later loop.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && !key->isAutoRepeat()) {
      m_pressedSinceQuery = true;
      if (holding)
        return true;
    }
  }
  if (holding && waitsForFrameEnd(*watched, *event)) {
    // An update asked for during a paint comes in an event of Qt's own that
    // cannot be copied whole: the widget is updated whole instead.
    const bool updateLater = event->type() == QEvent::UpdateLater;
    m_held.push_back({watched, updateLater ? nullptr : std::unique_ptr<QEvent>(event->clone())});
    return true;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace tarvek
