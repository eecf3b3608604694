// Reading a picture file for the digitiser.
#include "imaging/ui/digitiser_image.h"

#include "imaging/ui/image_toolkit.h"
#include "runtime/picture_budget.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarvek {

namespace {

// The bitmap's file and information headers, as far as the check reads them.
constexpr std::size_t kBitmapHeadBytes = 54;

// Reads `width` bytes starting at `at` as an unsigned little-endian number, working from the last
// byte down: bytes 01 02 give 0x0201.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, std::size_t width)
{
  std::uint32_t value = 0;
  for (std::size_t i = width; i-- > 0;)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

DigitiserImage refused(std::string sentence)
{
  DigitiserImage result;
  result.error = std::move(sentence);
  return result;
}

} // namespace

// Copies rows of width * 3 bytes, which have no padding, into the QImage's scan lines, which Qt
// aligns to 4 bytes.
QImage jpegImage(const JpegPicture& picture)
{
  QImage image(picture.width, picture.height, QImage::Format_RGB888);
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
  for (int y = 0; y < picture.height; ++y)
    std::copy_n(picture.rgb.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes,
                image.scanLine(y));
  return image;
}

std::string pictureSizeRefusal(const std::string& path, const QSize& size)
{
  return pictureBudgetRefusal(pictureFileName(path), size.width(), size.height());
}

// Reads at most the 54 head bytes; a shorter file leaves the head shorter, and the byte check may
// then refuse it as no bitmap. A size that cannot be read counts as not cut short.
bool bitmapCutShort(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::string head(kBitmapHeadBytes, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<std::size_t>(in.gcount()));
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  return !error && bitmapCutShort(head, size);
}

bool bitmapCutShort(std::string_view bytes, std::uint64_t size)
{
  const std::string head(bytes.substr(0, kBitmapHeadBytes));
  // A head under 26 bytes or without the "BM" signature is not judged, and counts as not cut
  // short.
  if (head.size() < 26 || head.compare(0, 2, "BM") != 0)
    return false;
  const std::uint32_t infoSize = littleEndian(head, 14, 4);
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::int64_t bits = 0;
  // A 12-byte header holds 16-bit width, height and bit count. A header of 40 bytes or more holds
  // 32-bit signed ones; the height's sign gives only the row order, so its absolute value is used.
  if (infoSize == 12) {
    width = littleEndian(head, 18, 2);
    height = littleEndian(head, 20, 2);
    bits = littleEndian(head, 24, 2);
  } else if (infoSize >= 40 && head.size() >= 34) {
    width = static_cast<std::int32_t>(littleEndian(head, 18, 4));
    height = std::abs(std::int64_t{static_cast<std::int32_t>(littleEndian(head, 22, 4))});
    bits = littleEndian(head, 28, 2);
    const std::uint32_t compression = littleEndian(head, 30, 4);
    // Any other compression code is not judged and counts as not cut short.
    if (compression != 0 && compression != 3 && compression != 6)
      return false;
  } else {
    return false;
  }
  // Rows are padded to whole 32-bit words: a width of 10 at 24 bits gives (240 + 31) / 32 * 4 = 32
  // bytes.
  const std::int64_t stride = (width * bits + 31) / 32 * 4;
  // In doubles: a hostile header's rows times stride overflow 64 bits, and a
  // claim beyond 2^53 bytes is cut short whatever its rounding.
  const double needed = static_cast<double>(littleEndian(head, 10, 4))
                        + static_cast<double>(stride) * static_cast<double>(height);
  // The promised size is the pixel data offset plus rows times stride, and a file smaller than
  // that is cut short. A width of 0 or less is never judged cut short.
  return width > 0 && static_cast<double>(size) < needed;
}

RedLevels redLevelsOverWhite(const QImage& image)
{
  RedLevels red;
  red.width = image.width();
  red.height = image.height();
  red.red.resize(static_cast<std::size_t>(red.width) * static_cast<std::size_t>(red.height));
  std::uint8_t* out = red.red.data();
  forEachRowAs(image, QImage::Format_ARGB32, [&](int, const QRgb* row) {
    for (int x = 0; x < red.width; ++x) {
      const int alpha = qAlpha(row[x]);
      *out++ = static_cast<std::uint8_t>((qRed(row[x]) * alpha + 255 * (255 - alpha) + 127) / 255);
    }
  });
  return red;
}

DigitiserImage readDigitiserImage(const std::string& path)
{
  ImageToolkit toolkit;
  // All the refusal checks live in toolkit.read; its last error text becomes the sentence shown to
  // the user.
  std::optional<QImage> image = toolkit.read(path);
  if (!image)
    return refused(toolkit.lastErrorText());
  DigitiserImage result;
  result.red = redLevelsOverWhite(*image);
  result.image = std::move(*image);
  return result;
}

} // namespace tarvek
