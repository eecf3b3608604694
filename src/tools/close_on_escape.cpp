// Tool windows that Escape closes, as it closes a dialog.
#include "tools/close_on_escape.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace tarvek {

namespace {

// The filter has the window as its QObject parent, so Qt deletes it together with the window.
class EscapeCloser : public QObject {
public:
  explicit EscapeCloser(QWidget& window) : QObject(&window), m_window(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    // Events for any other object, and events other than key presses, pass through untouched.
    if (watched != &m_window || event->type() != QEvent::KeyPress)
      return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Only a bare Escape counts; Shift+Escape and other combinations go on as usual.
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
      return false;
    m_window.close();
    // Returning true consumes the key, so nothing else handles it once the window is closing.
    return true;
  }

private:
  QWidget& m_window;
};

} // namespace

void closeOnEscape(QWidget& window)
{
  window.installEventFilter(new EscapeCloser(window));
}

} // namespace tarvek
