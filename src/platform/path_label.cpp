// A status label that shortens a long path in its middle, the file name kept in view.
#include "platform/path_label.h"

#include "platform/path_elision.h"
#include "platform/plain_tool_tip.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace tarvek {

// The ignored horizontal policy lets layouts make the label narrower than its text, which is what
// shownText shortens for; plain text without wrapping keeps it to the one line it measures.
PathLabel::PathLabel(QWidget* parent) : QLabel(parent)
{
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setSizePolicy(QSizePolicy::Ignored, sizePolicy().verticalPolicy());
}

QRect PathLabel::textRect() const
{
  QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  // QLabel's own rule: a negative indent means half an "x" inside a frame.
  int shift = indent();
  if (shift < 0)
    shift = frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
  // visualAlignment turns leading and trailing into left or right for the layout direction, so the
  // indent is taken off the side the text starts from.
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  if (align & Qt::AlignLeft)
    room.setLeft(room.left() + shift);
  else if (align & Qt::AlignRight)
    room.setRight(room.right() - shift);
  return room;
}

QString PathLabel::shownText() const
{
  const QFontMetrics metrics = fontMetrics();
  // Widths are measured with the same font metrics and the same textRect that paintEvent draws
  // into, so the shortened text fits exactly where it is painted.
  const std::u32string shown =
      elideKeepingFileName(text().toStdU32String(), textRect().width(), [&metrics](std::u32string_view part) {
        return metrics.horizontalAdvance(QString::fromUcs4(part.data(), static_cast<qsizetype>(part.size())));
      });
  return QString::fromStdU32String(shown);
}

QString PathLabel::toolTipText() const
{
  const QString hint = plainToolTip(this);
  // When nothing was left out the whole text is already visible, so the tooltip is the hint alone,
  // or hidden when there is no hint.
  if (shownText() == text())
    return hint;
  return hint.isEmpty() ? text() : text() + QLatin1Char('\n') + hint;
}

bool PathLabel::event(QEvent* event)
{
  if (event->type() != QEvent::ToolTip)
    return QLabel::event(event);
  // A ToolTip event is handled here and always accepted, so QLabel's own tooltip, which could draw
  // markup, never shows.
  const QString tip = toolTipText();
  if (tip.isEmpty())
    QToolTip::hideText();
  else
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), literalToolTip(tip), this);
  return true;
}

void PathLabel::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  // QLabel's painting is replaced: the frame is drawn first, then shownText in the same aligned
  // rectangle.
  drawFrame(&painter);
  const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
  style()->drawItemText(&painter, textRect(), static_cast<int>(align), palette(), isEnabled(), shownText(),
                        foregroundRole());
}

} // namespace tarvek
