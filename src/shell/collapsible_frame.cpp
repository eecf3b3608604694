// The collapsible panel: its bold caption, and a left click on the caption passed to the window.
#include "shell/collapsible_frame.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace tarvek {

// The caption label is created with the frame as its Qt parent, so deleting the frame deletes the
// label too.
CollapsibleFrame::CollapsibleFrame(const QString& caption, QWidget* parent)
    : QFrame(parent), m_caption(new QLabel(caption, this))
{
  setFrameShape(QFrame::StyledPanel);
  QFont bold = m_caption->font();
  bold.setBold(true);
  m_caption->setFont(bold);
  // The label sits in no layout, so it is placed by hand 6 pixels in and 1 down, and adjustSize
  // gives it the size of its text.
  m_caption->move(6, 1);
  m_caption->adjustSize();
  m_caption->setCursor(Qt::PointingHandCursor);
  // The frame filters the label's events, which is how eventFilter below sees clicks on the
  // caption.
  m_caption->installEventFilter(this);
}

QString CollapsibleFrame::caption() const
{
  return m_caption->text();
}

void CollapsibleFrame::setCaption(const QString& caption)
{
  m_caption->setText(caption);
  // Without adjustSize a longer caption would be cut off at the old label width.
  m_caption->adjustSize();
}

bool CollapsibleFrame::eventFilter(QObject* watched, QEvent* event)
{
  // Only a left-button release on the caption, with a callback set, is taken; presses, other
  // buttons and an empty onCaptionClick fall through to QFrame.
  if (watched == m_caption && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && onCaptionClick) {
    onCaptionClick();
    // True consumes the release, so the label does not also handle it.
    return true;
  }
  return QFrame::eventFilter(watched, event);
}

} // namespace tarvek
