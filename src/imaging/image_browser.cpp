// The image browser's rules without widgets.
#include "imaging/image_browser.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tarvek {

namespace {

// Under the default rounding mode nearbyint rounds ties to even, so 2.5 gives 2 and 3.5 gives 4.
int roundHalfEven(double v)
{
  return static_cast<int>(std::nearbyint(v));
}

// UTF-8 continuation bytes have the bit pattern 10xxxxxx.
bool continuationByte(char c)
{
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

ViewPlacement viewPlacement(int viewWidth, int viewHeight, int imageWidth, int imageHeight)
{
  ViewPlacement placement;
  // An empty image keeps the defaults: origin 0, 0, scale 1, not scaled.
  if (imageWidth < 1 || imageHeight < 1)
    return placement;
  if (imageWidth <= viewWidth && imageHeight <= viewHeight) {
    // For example, a 100 × 50 image in a 641 × 480 view gives x = 270.5, rounded to 270, and y =
    // 215.
    placement.x = roundHalfEven((viewWidth - imageWidth) / 2.0);
    placement.y = roundHalfEven((viewHeight - imageHeight) / 2.0);
    placement.drawn = {imageWidth, imageHeight};
    return placement;
  }
  // For example, an 800 × 600 image in a 410 × 310 view gives s = min(300/600, 400/800) = 0.5. It
  // is drawn 400 × 300 at x = 5, y = 5.
  const double s = std::min((viewHeight - 10.0) / imageHeight, (viewWidth - 10.0) / imageWidth);
  const double w = imageWidth * s;
  const double h = imageHeight * s;
  placement.x = (viewWidth - w) / 2.0;
  placement.y = (viewHeight - h) / 2.0;
  // A view narrower than its margins leaves nothing to draw.
  placement.drawn = {std::max(0, roundHalfEven(w)), std::max(0, roundHalfEven(h))};
  placement.scale = s;
  placement.scaled = true;
  return placement;
}

PixelSize thumbnailFit(int w, int h, PixelSize box)
{
  if (w < 1 || h < 1 || box.width < 1 || box.height < 1)
    return {};
  const double ratio = static_cast<double>(h) / w;
  double width = box.width;
  // For example, a 200 × 100 picture gives 100 × 50. A 100 × 300 picture overflows the height, so
  // it becomes 33 × 100.
  double height = std::nearbyint(box.width * ratio);
  if (height > box.height) {
    height = box.height;
    width = std::nearbyint(box.height / ratio);
  }
  return {std::max(1, static_cast<int>(width)), std::max(1, static_cast<int>(height))};
}

std::int32_t stepIndex(std::int32_t index, std::int32_t step, std::int32_t count)
{
  if (count < 1)
    return -1;
  // The sum is taken in 64 bits so it cannot overflow. A step past either end goes to the far end,
  // not modulo: index 2, step 10, count 5 gives 0.
  const std::int64_t i = static_cast<std::int64_t>(index) + step;
  if (i < 0)
    return count - 1;
  if (i >= count)
    return 0;
  return static_cast<std::int32_t>(i);
}

std::string sizeText(std::uint64_t length)
{
  // Integer division rounds down, so 1500 bytes give "1 KB" and under 1024 give "0 KB".
  return std::to_string(length / 1024) + " KB";
}

std::string pixelSizeText(int width, int height)
{
  return std::to_string(width) + " x " + std::to_string(height);
}

std::string depthText(int bitsPerPixel)
{
  return std::to_string(bitsPerPixel) + " Bits/Pixel";
}

std::string typeText(const std::string& path)
{
  // Three characters, not bytes: a UTF-8 name keeps its last letters whole.
  std::size_t start = path.size();
  // Each step backs over one character's continuation bytes to its lead byte, so "a.jpg" yields
  // "JPG".
  for (int characters = 0; characters < 3 && start > 0; ++characters) {
    --start;
    while (start > 0 && continuationByte(path[start]))
      --start;
  }
  std::string type = path.substr(start);
  for (char& c : type)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return type;
}

int thumbnailLeft(std::int32_t i, std::int32_t value, int thumbWidth)
{
  // The thumbnail numbered value sits at 2, and each later one 105 pixels further; i = value + 1
  // gives 107.
  return static_cast<int>((static_cast<std::int64_t>(i) - value) * (thumbWidth + 5) + 2);
}

std::int32_t visibleThumbnails(int stripWidth, int thumbWidth)
{
  // For example, a 450-pixel strip with 100-pixel thumbnails gives 550/100 + 1 = 6.5, which rounds
  // to 6.
  return roundHalfEven((static_cast<double>(stripWidth) + thumbWidth) / thumbWidth + 1);
}

bool ThumbnailRun::start(std::int32_t fileCount)
{
  if (m_state != Idle)
    return false;
  // A stop asked of an earlier run must not cut this one short.
  m_stop = false;
  if (fileCount < 1)
    return false;
  m_fileCount = fileCount;
  m_next = 1;
  m_state = Running;
  return true;
}

ThumbnailRun::Step ThumbnailRun::made(bool escape)
{
  Step step;
  // With 3 files, the thumbnails made at next 1 and 2 continue the run, and the one at next 3
  // finishes it.
  step.finished = escape || stopRequested() || m_next >= m_fileCount;
  step.layout = step.finished || m_next % 10 == 0;
  ++m_next;
  return step;
}

bool ThumbnailRun::finish()
{
  // The pending folder is read before the state returns to idle.
  const bool newFolderDue = m_state == NewFolder;
  m_state = Idle;
  return newFolderDue;
}

void ThumbnailRun::folderChanged()
{
  if (m_state == Running)
    m_state = NewFolder;
}

void ThumbnailRun::close()
{
  // The stop flag stays set until the next start clears it.
  m_stop = true;
  m_state = Idle;
}

} // namespace tarvek
