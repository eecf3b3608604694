// The image browser's thumbnail strip.
#include "imaging/ui/thumbnail_strip.h"

#include "imaging/ui/image_toolkit.h"
#include "platform/abort.h"
#include "platform/plain_tool_tip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvek {

namespace {

// Thumbnails stand one pixel below the strip's top edge.
constexpr int kThumbnailTop = 1;

} // namespace

ThumbnailStrip::ThumbnailStrip(ImageToolkit& toolkit, AbortToken& abort, QWidget* parent)
    : QWidget(parent), m_toolkit(toolkit), m_abort(abort)
{
  // The scroll bar's value is the number of the first thumbnail in view, so every change of it
  // only repaints; the paint works out the places from that value.
  scrollBar = new QScrollBar(Qt::Horizontal, this);
  connect(scrollBar, &QScrollBar::valueChanged, this, [this] { layoutThumbnails(); });
  // A zero-interval timer fires each time the event queue is empty, so one thumbnail is made per
  // pass of the event loop and the window keeps answering in between.
  m_ticks.setInterval(0);
  connect(&m_ticks, &QTimer::timeout, this, [this] { thumbnailTick(); });
  setAutoFillBackground(true);
}

void ThumbnailStrip::setThumbSize(float width, float height)
{
  m_thumbWidth = width;
  m_thumbHeight = height;
}

void ThumbnailStrip::createThumbnails(const std::string& folder, const QStringList& names)
{
  // While a run goes on the call does nothing, and the running run keeps its own folder and names.
  if (m_run.running())
    return;
  // A press of Escape left over from earlier work is forgotten, or it would end the new run at its
  // first tick.
  m_abort.clearEscape();
  clearThumbnails();
  setThumbSize(kThumbnailSize, kThumbnailSize);
  // The run and the scroll bar count in 32 bits, so a longer list is cut to the largest int32.
  const auto count = static_cast<std::int32_t>(
      std::min<qsizetype>(names.size(), std::numeric_limits<std::int32_t>::max()));
  // When the run refuses to start, the strip stays cleared and keeps the previous folder and
  // names.
  if (!m_run.start(count))
    return;
  m_folder = folder;
  m_names = names;
  scrollBar->setRange(1, count);
  scrollBar->setValue(1);
  // With ticks by hand, a test calls thumbnailTick itself and the timer stays idle.
  if (!m_ticksByHand)
    m_ticks.start();
}

bool ThumbnailStrip::thumbnailTick()
{
  if (!m_run.running()) {
    m_ticks.stop();
    return false;
  }
  // A stop asked between two ticks ends the run before the next thumbnail.
  if (m_run.stopRequested()) {
    endRun();
    return m_run.running();
  }
  // next() gives the 1-based number of the thumbnail to make; value() gives an empty name instead
  // of failing when i is past the list.
  const std::int32_t i = m_run.next();
  const std::int32_t n = m_run.fileCount();
  const QString name = m_names.value(i - 1);
  if (progress)
    progress("Creating thumbnail " + std::to_string(i) + " of " + std::to_string(n)
             + " (ESC to stop) ");
  // The tooltip and an empty slot are added before loadImage, which writes slot i - 1 through
  // at(), so images and tooltips stay at the same index; the 3rd of 10 files "a.png" gets "a.png
  // [3/10]".
  m_tooltips.push_back(QStringLiteral("%1 [%2/%3]").arg(name).arg(i).arg(n));
  m_thumbnails.emplace_back();
  loadImage(m_folder + name.toStdString(), i);
  update();
  // Polling Escape may let events run, and one of them may delete the window.
  const QPointer<ThumbnailStrip> alive(this);
  const bool escape = m_abort.escapePressed();
  if (!alive)
    return false;
  const ThumbnailRun::Step step = m_run.made(escape);
  if (step.finished) {
    endRun();
    // runEnded may have started the next folder's run, so the result is read from the run and not
    // fixed to false.
    return m_run.running();
  }
  if (step.layout)
    layoutThumbnails();
  return true;
}

void ThumbnailStrip::endRun()
{
  // The timer stops before finish() and the callback, so a run started from runEnded restarts the
  // timer itself.
  m_ticks.stop();
  const bool newFolderDue = m_run.finish();
  layoutThumbnails();
  if (runEnded)
    runEnded(newFolderDue);
}

void ThumbnailStrip::clearThumbnails()
{
  m_thumbnails.clear();
  m_tooltips.clear();
  update();
}

void ThumbnailStrip::loadImage(const std::string& path, std::int32_t i)
{
  const int w = static_cast<int>(std::nearbyint(m_thumbWidth));
  const int h = static_cast<int>(std::nearbyint(m_thumbHeight));
  QImage box(w, h, QImage::Format_RGB888);
  // The box takes the strip's background colour, so the margins round a smaller picture, or a box
  // with no picture, blend with the strip.
  box.fill(palette().color(backgroundRole()));
  QPainter painter(&box);
  const QImage picture = loadScaledImage(path);
  // Centring example: a 100-pixel box and a 60-pixel-wide picture give a left offset of 20.
  if (!picture.isNull())
    ImageToolkit::draw(painter, picture,
                       static_cast<int>(std::nearbyint((w - picture.width()) / 2.0)),
                       static_cast<int>(std::nearbyint((h - picture.height()) / 2.0)));
  painter.setPen(Qt::white);
  // With a one-pixel pen, a rectangle of w - 1 by h - 1 puts the outline on the box's outermost
  // pixels.
  painter.drawRect(0, 0, w - 1, h - 1);
  painter.end();
  m_thumbnails.at(static_cast<std::size_t>(i - 1)) = std::move(box);
}

QImage ThumbnailStrip::loadScaledImage(const std::string& path)
{
  const QSize fit(static_cast<int>(std::nearbyint(m_thumbWidth)),
                  static_cast<int>(std::nearbyint(m_thumbHeight)));
  // An empty optional becomes a null image, which loadImage takes as a file that did not decode.
  return m_toolkit.readScaled(path, fit).value_or(QImage());
}

void ThumbnailStrip::appendThumbnail(QImage thumbnail, QString tooltip)
{
  m_thumbnails.push_back(std::move(thumbnail));
  m_tooltips.push_back(std::move(tooltip));
}

void ThumbnailStrip::layoutThumbnails()
{
  // Places are computed while painting, so a layout only schedules a repaint.
  update();
}

std::pair<std::int32_t, std::int32_t> ThumbnailStrip::shownRange() const
{
  // Before any run the scroll value can be below 1; it is raised to 1 so the range starts at a
  // valid number.
  const std::int32_t first = std::max(1, scrollBar->value());
  const std::int32_t visible = visibleThumbnails(width(), static_cast<int>(m_thumbWidth));
  // The sum is taken in 64 bits so it cannot wrap near the int32 limit; the cap at thumbnailCount
  // keeps thumbnails not yet made out of the range.
  const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(
      thumbnailCount(), static_cast<std::int64_t>(first) + visible));
  return {first, last};
}

QRect ThumbnailStrip::thumbnailRect(std::int32_t i) const
{
  const int w = static_cast<int>(std::nearbyint(m_thumbWidth));
  const int h = static_cast<int>(std::nearbyint(m_thumbHeight));
  return QRect(thumbnailLeft(i, scrollBar->value(), w), kThumbnailTop, w, h);
}

std::int32_t ThumbnailStrip::thumbnailAt(const QPoint& pos) const
{
  const auto [first, last] = shownRange();
  // Only thumbnails in view are tested; when no rectangle holds the point the result is 0, the
  // background.
  for (std::int32_t i = first; i <= last; ++i)
    if (thumbnailRect(i).contains(pos))
      return i;
  return 0;
}

QString ThumbnailStrip::tooltipAt(const QPoint& pos) const
{
  const std::int32_t i = thumbnailAt(pos);
  return i > 0 ? m_tooltips.at(static_cast<std::size_t>(i - 1)) : QString();
}

bool ThumbnailStrip::event(QEvent* event)
{
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString tip = tooltipAt(help->pos());
    // Passing the thumbnail's rectangle lets Qt hide the tip once the pointer leaves that
    // thumbnail; returning true keeps QWidget from handling the tooltip itself.
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), literalToolTip(tip), this, thumbnailRect(thumbnailAt(help->pos())));
    return true;
  }
  return QWidget::event(event);
}

void ThumbnailStrip::paintEvent(QPaintEvent*)
{
  QPainter painter(this);
  const auto [first, last] = shownRange();
  for (std::int32_t i = first; i <= last; ++i) {
    const QRect place = thumbnailRect(i);
    ImageToolkit::draw(painter, thumbnail(i), place.left(), place.top());
  }
}

void ThumbnailStrip::mouseReleaseEvent(QMouseEvent* event)
{
  // Only a left-button release counts as a click; other buttons do nothing.
  if (event->button() != Qt::LeftButton)
    return;
  const std::int32_t i = thumbnailAt(event->position().toPoint());
  if (i > 0) {
    if (thumbnailClicked)
      thumbnailClicked(i);
  } else if (backgroundClicked) {
    backgroundClicked();
  }
}

} // namespace tarvek
