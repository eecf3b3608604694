// Loads a picture file onto a pixel canvas for the complex image workspace.
#include "tools/picture_loader.h"

#include "imaging/ui/image_toolkit.h"
#include "runtime/runtime_error.h"
#include "tools/pixel_canvas.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace tarvek {

void loadPictureOntoCanvas(const std::string& path, PixelCanvas& canvas)
{
  // The one checked reading of outside pictures: the picture budget, the
  // JPEG scan limit and every refusal with its reason.
  ImageToolkit toolkit;
  std::optional<QImage> read = toolkit.read(path);
  if (!read)
    throw RuntimeError(toolkit.lastErrorText());

  const int w = canvas.width();
  const int h = canvas.height();
  // Only the part the canvas shows is converted, not a copy of the whole.
  const QImage picture =
      read->copy(0, 0, std::min(w, read->width()), std::min(h, read->height()))
          .convertToFormat(QImage::Format_RGB32);
  read.reset();
  std::vector<std::uint32_t> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
  const int columns = std::min(w, picture.width());
  const int rows = std::min(h, picture.height());
  for (int y = 0; y < rows; ++y) {
    const auto* line = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    for (int x = 0; x < columns; ++x)
      block[static_cast<std::size_t>(y) * w + x] = line[x] & 0xFFFFFFu;
  }
  canvas.writeBlock(w, h, block);
}

} // namespace tarvek
