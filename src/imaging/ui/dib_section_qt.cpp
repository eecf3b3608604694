// DibSection and Qt pictures: copying in and out, painting, the clipboard.
#include "imaging/ui/dib_section_qt.h"

#include "imaging/dib_section.h"
#include "platform/prompts.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace tarvek {

namespace {

// The picture as blue, green, red bytes; alpha is laid over white, as a DIB
// has none.
QImage bgrOf(const QImage& picture)
{
  // Without alpha, a plain format conversion is enough. With alpha, the picture is painted over a
  // white canvas, so transparent pixels become white whatever their colour channels hold.
  if (!picture.hasAlphaChannel())
    return picture.convertToFormat(QImage::Format_BGR888);
  QImage opaque(picture.size(), QImage::Format_BGR888);
  opaque.fill(Qt::white);
  QPainter painter(&opaque);
  painter.drawImage(0, 0, picture);
  // The painter is ended before the image is returned, so all drawing is finished in it.
  painter.end();
  return opaque;
}

} // namespace

void createFromPicture(DibSection& dib, const QImage& picture)
{
  // Copying happens only when create accepts the size; -1, -1 means the DIB's full size, which
  // here equals the picture's.
  if (dib.create(picture.width(), picture.height()))
    copyFromPicture(dib, picture, 0, 0, -1, -1);
}

void copyFromPicture(DibSection& dib, const QImage& source, std::int32_t sx, std::int32_t sy,
                     std::int32_t w, std::int32_t h)
{
  if (!dib.isValid() || source.isNull())
    return;
  if (w < 0)
    w = dib.width();
  if (h < 0)
    h = dib.height();
  // Clip the rectangle to the source; what moves in from the left or top
  // moves the target corner with it.
  std::int32_t tx = 0;
  std::int32_t ty = 0;
  // For example, sx = -5 and w = 20 put the target 5 pixels in and copy 15 pixels starting at
  // source column 0.
  if (sx < 0) {
    tx = -sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    ty = -sy;
    h += sy;
    sy = 0;
  }
  // The width is then cut to what the source has right of sx and what the DIB has right of tx; a
  // rectangle wholly outside either ends with nothing copied.
  w = std::min({w, source.width() - sx, dib.width() - tx});
  h = std::min({h, source.height() - sy, dib.height() - ty});
  if (w <= 0 || h <= 0)
    return;
  const QImage bgr = bgrOf(source.copy(sx, sy, w, h));
  const std::size_t stride = static_cast<std::size_t>(dib.bytesPerRow());
  for (std::int32_t y = 0; y < h; ++y) {
    // DIB rows are stored bottom up, so picture row ty + y goes to memory row height - 1 - (ty +
    // y). Each row copies 3 bytes per pixel, blue first, starting 3 * tx bytes into the row.
    const std::size_t memoryRow = static_cast<std::size_t>(dib.height() - 1 - (ty + y));
    std::memcpy(dib.bits() + memoryRow * stride + 3 * static_cast<std::size_t>(tx),
                bgr.constScanLine(y), 3 * static_cast<std::size_t>(w));
  }
}

void paintPicture(const DibSection& dib, QPainter& painter, std::int32_t tx, std::int32_t ty,
                  std::int32_t w, std::int32_t h, std::int32_t sx, std::int32_t sy)
{
  if (!dib.isValid())
    return;
  if (w < 0)
    w = dib.width();
  if (h < 0)
    h = dib.height();
  painter.save();
  // Source mode copies the pixels as they are instead of blending them over what is already
  // painted.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(QPoint(tx, ty), toQImage(dib), QRect(sx, sy, w, h));
  painter.restore();
}

bool copyToClipboard(const DibSection& dib, bool mode, Prompts& prompts)
{
  if (mode) {
    prompts.message("Noch nicht verfügbar!", "", MessageIcon::None);
    return false;
  }
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!dib.isValid() || clipboard == nullptr)
    return false;
  clipboard->setImage(toQImage(dib));
  return true;
}

QImage toQImage(const DibSection& dib)
{
  if (!dib.isValid())
    return QImage();
  QImage bgr(dib.width(), dib.height(), QImage::Format_BGR888);
  const std::size_t stride = static_cast<std::size_t>(dib.bytesPerRow());
  for (std::int32_t y = 0; y < dib.height(); ++y) {
    const std::size_t memoryRow = static_cast<std::size_t>(dib.height() - 1 - y);
    std::memcpy(bgr.scanLine(y), dib.bits() + memoryRow * stride,
                3 * static_cast<std::size_t>(dib.width()));
  }
  // Rows are flipped back to top first, and the BGR data is converted to RGB888.
  return bgr.convertToFormat(QImage::Format_RGB888);
}

} // namespace tarvek
