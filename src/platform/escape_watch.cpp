// Escape presses recorded by an application-wide event filter, with events pumped while loops poll.
#include "platform/escape_watch.h"

#include <QCoreApplication>
#include <QKeyEvent>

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
  // is forgotten here rather than seen by the loop's first poll.
  pumpEvents();
  m_pressedSinceQuery = false;
}

bool EscapeWatch::escapePressed()
{
  if (m_lastPumpMs < 0 || coarseMilliseconds() - m_lastPumpMs >= pumpIntervalMs)
    pumpEvents();
  const bool pressed = m_pressedSinceQuery;
  m_pressedSinceQuery = false;
  if (pressed)
    ++m_stops;
  return pressed;
}

void EscapeWatch::runPendingEvents()
{
  QCoreApplication::processEvents();
  m_lastPumpMs = coarseMilliseconds();
}

bool EscapeWatch::eventFilter(QObject* watched, QEvent* event)
{
  // No "key down" state is kept: the release of a press that closed a dialog
  // may never arrive, and a remembered down key would stop every later loop.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && !key->isAutoRepeat())
      m_pressedSinceQuery = true;
  }
  return QObject::eventFilter(watched, event);
}

} // namespace tarvek
