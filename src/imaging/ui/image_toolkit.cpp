// The imaging toolkit over Qt's image readers and the program's JPEG reader.
#include "imaging/ui/image_toolkit.h"

#include "imaging/gif_writer.h"
#include "imaging/image_browser.h"
#include "imaging/jpeg_file.h"
#include "imaging/ui/digitiser_image.h"
#include "platform/outside_image.h"
#include "platform/qt_file_name.h"
#include "runtime/file_util.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QPixelFormat>

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace tarvek {

namespace {

// The depth the file stores, told by the format its reader decodes into:
// Qt widens 24-bit colour to 32-bit formats that ignore their alpha byte.
int storedBitsPerPixel(QImage::Format format)
{
  const QPixelFormat pixels = QImage::toPixelFormat(format);
  const int bits = static_cast<int>(pixels.bitsPerPixel());
  if (bits == 32 && pixels.alphaUsage() == QPixelFormat::IgnoresAlpha)
    return 24;
  return bits;
}

// Why Qt's reader gave no picture. Qt names no reason when a decoder stops
// without one: the data it could not decode is then what failed.
std::string qtFailure(const std::string& path, const QImageReader& reader)
{
  std::string reason = reader.error() == QImageReader::UnknownError
                           ? "its picture data is damaged or cut short"
                           : reader.errorString().toStdString();
  return "The picture " + path + " cannot be read: " + reason + ".";
}

// Whether Qt's PNG reader, given a scaled size, shrinks the picture row by
// row as it decodes it: for 8-bit colour, with or without alpha, that is
// not interlaced. Every other PNG it decodes whole and then scales, with
// copies of the whole picture on the way.
bool pngShrinksWhileDecoding(QIODevice& file)
{
  const QByteArray head = file.peek(29);
  if (head.size() < 29 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
    return false;
  const auto byte = [&head](int at) { return static_cast<unsigned char>(head[at]); };
  const int colourType = byte(25);
  return byte(24) == 8 && (colourType == 2 || colourType == 4 || colourType == 6) && byte(28) == 0;
}

} // namespace

void forEachRowAs(const QImage& image, QImage::Format format,
                  const std::function<void(int y, const QRgb* row)>& take)
{
  // Opaque 32-bit pixels read the same in every 32-bit ARGB format.
  if (image.format() == format || image.format() == QImage::Format_RGB32) {
    for (int y = 0; y < image.height(); ++y)
      take(y, reinterpret_cast<const QRgb*>(image.constScanLine(y)));
    return;
  }
  // Strips under 65,536 pixels, which Qt converts on this thread.
  const int stripRows = std::clamp(65535 / std::max(image.width(), 1), 1, 64);
  for (int top = 0; top < image.height(); top += stripRows) {
    const int rows = std::min(stripRows, image.height() - top);
    const QImage strip = image.copy(0, top, image.width(), rows).convertToFormat(format);
    for (int y = 0; y < rows; ++y)
      take(top + y, reinterpret_cast<const QRgb*>(strip.constScanLine(y)));
  }
}

QImage shrunkImage(const QImage& image, int w, int h)
{
  const int width = image.width();
  const int height = image.height();
  if (w < 1 || h < 1 || w > width || h > height)
    return QImage();
  QImage result(w, h, QImage::Format_ARGB32_Premultiplied);
  if (result.isNull())
    return result;
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    column[static_cast<std::size_t>(x)] = static_cast<int>(std::int64_t{x} * w / width);
  // The channel sums and pixel counts of the result row being gathered.
  std::vector<std::uint64_t> sums(static_cast<std::size_t>(w) * 4);
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(w));
  int gathering = 0;
  const auto finishRow = [&] {
    auto* out = reinterpret_cast<QRgb*>(result.scanLine(gathering));
    for (std::size_t c = 0; c < counts.size(); ++c) {
      const std::uint64_t n = std::max<std::uint32_t>(counts[c], 1);
      const auto mean = [&](std::size_t k) {
        return static_cast<int>((sums[4 * c + k] + n / 2) / n);
      };
      out[c] = qRgba(mean(1), mean(2), mean(3), mean(0));
    }
    std::fill(sums.begin(), sums.end(), 0);
    std::fill(counts.begin(), counts.end(), 0);
  };
  forEachRowAs(image, QImage::Format_ARGB32_Premultiplied, [&](int y, const QRgb* row) {
    const int target = static_cast<int>(std::int64_t{y} * h / height);
    if (target != gathering) {
      finishRow();
      gathering = target;
    }
    for (int x = 0; x < width; ++x) {
      const auto c = static_cast<std::size_t>(column[static_cast<std::size_t>(x)]);
      const QRgb p = row[x];
      sums[4 * c] += static_cast<std::uint64_t>(qAlpha(p));
      sums[4 * c + 1] += static_cast<std::uint64_t>(qRed(p));
      sums[4 * c + 2] += static_cast<std::uint64_t>(qGreen(p));
      sums[4 * c + 3] += static_cast<std::uint64_t>(qBlue(p));
      ++counts[c];
    }
  });
  finishRow();
  return result;
}

QSize fittedSize(const QSize& picture, const QSize& box)
{
  const PixelSize fit =
      thumbnailFit(picture.width(), picture.height(), {box.width(), box.height()});
  return fit.width > 0 ? QSize(fit.width, fit.height) : QSize();
}

std::optional<QImage> ImageToolkit::read(const std::string& path)
{
  return decode(path, std::nullopt, false);
}

std::optional<QImage> ImageToolkit::readScaled(const std::string& path, const QSize& box)
{
  return decode(path, box, true);
}

std::optional<QImage> ImageToolkit::readWithin(const std::string& path, const QSize& box)
{
  return decode(path, box, false);
}

std::optional<QImage> ImageToolkit::refuse(std::string reason)
{
  m_lastErrorText = std::move(reason);
  m_bitsPerPixel = 0;
  m_pictureSize = QSize();
  return std::nullopt;
}

std::optional<QImage> ImageToolkit::decode(const std::string& path,
                                           const std::optional<QSize>& box, bool growToBox)
{
  ++m_readCount;
  m_lastErrorText.clear();
  m_bitsPerPixel = 0;
  m_pictureSize = QSize();
  // The size a picture of this size is to come at.
  const auto target = [&box, growToBox](const QSize& picture) {
    if (!box || (!growToBox && picture.width() <= box->width() && picture.height() <= box->height()))
      return picture;
    return fittedSize(picture, *box);
  };
  if (box && box->isEmpty())
    return refuse("No picture fits into " + std::to_string(box->width()) + " x "
                  + std::to_string(box->height()) + " pixels.");
  // A pipe gives its bytes once, as they come: they are read whole first,
  // with no endless wait for a silent writer, and every check and decoder
  // reads them from memory. A file or device is read where it lies.
  std::optional<std::string> piped;
  if (const ReadSource source = openForReading(path); source.fd >= 0) {
    ::close(source.fd);
    if (source.kind == SourceKind::Pipe) {
      piped.emplace();
      if (const FileStatus status = readFileBytes(path, *piped, kPictureReadBounds); !status)
        return refuse(status.error());
    }
  }
  if (std::string problem = piped ? prepareOutsideImageBytes(*piped, path) : prepareOutsideImage(path);
      !problem.empty())
    return refuse(std::move(problem));
  // Opened by its bytes, so a name that is no valid UTF-8 is read too; the
  // format is told by the content.
  QFile file;
  QBuffer buffer;
  QIODevice* device = &file;
  if (piped) {
    buffer.setData(piped->data(), static_cast<qsizetype>(piped->size()));
    buffer.open(QIODevice::ReadOnly);
    device = &buffer;
  } else if (!openForQt(path, file)) {
    return refuse(fileErrorText("Could not read", path, errno));
  }
  const bool pngShrinks = pngShrinksWhileDecoding(*device);
  QImageReader reader(device);
  // Asked first: a reader that failed on the size forgets its format.
  const QByteArray format = reader.format();
  const QSize header = reader.size();
  if (std::string tooLarge = pictureSizeRefusal(path, header); !tooLarge.empty())
    return refuse(std::move(tooLarge));
  const QImage::Format stored = reader.imageFormat();
  const bool scaleWhileDecoding = box && header.isValid() && !header.isEmpty();
  QImage image;
  if (format == "jpeg") {
    // The program's reader refuses a truncated or damaged file, where Qt's
    // fills the missing part with grey.
    const QSize least = scaleWhileDecoding ? target(header) : QSize();
    const JpegPicture picture =
        piped ? readJpegBytes(*piped, path, least.width(), least.height())
        : scaleWhileDecoding ? readJpegFileReduced(path, least.width(), least.height())
                             : readJpegFile(path);
    if (!picture.ok())
      return refuse(picture.error);
    image = jpegImage(picture);
  } else if (piped ? bitmapCutShort(*piped, piped->size()) : bitmapCutShort(path)) {
    return refuse("The picture " + path + " cannot be read: the file ends before its last row.");
  } else {
    if (scaleWhileDecoding && pngShrinks && target(header) != header)
      reader.setScaledSize(target(header));
    image = reader.read();
    if (image.isNull())
      return refuse(qtFailure(path, reader));
  }
  // Formats whose header tells no size are checked once decoded.
  if (!scaleWhileDecoding) {
    if (std::string tooLarge = pictureSizeRefusal(path, image.size()); !tooLarge.empty())
      return refuse(std::move(tooLarge));
  }
  m_pictureSize = scaleWhileDecoding ? header : image.size();
  if (box) {
    const QSize fitted = target(m_pictureSize);
    if (image.size() != fitted)
      image = fitted.width() <= image.width() && fitted.height() <= image.height()
                  ? shrunkImage(image, fitted.width(), fitted.height())
                  : resample(image, fitted.width(), fitted.height());
  }
  // A GIF holds at most 256 colours, whatever Qt decodes it into.
  m_bitsPerPixel = format == "gif" ? 8
                   : storedBitsPerPixel(stored != QImage::Format_Invalid ? stored : image.format());
  return image;
}

QImage ImageToolkit::resample(const QImage& image, int w, int h)
{
  if (w < 1 || h < 1)
    return QImage();
  return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ImageToolkit::draw(QPainter& painter, const QImage& image, int x, int y)
{
  painter.drawImage(x, y, image);
}

bool ImageToolkit::copyToClipboard(const QImage& image)
{
  if (image.isNull()) {
    m_lastErrorText = "There is no picture to copy.";
    return false;
  }
  QGuiApplication::clipboard()->setImage(image);
  return true;
}

bool ImageToolkit::writeAnimatedGIF(const std::vector<QImage>& frames,
                                    const std::vector<std::int32_t>& times,
                                    const std::string& path)
{
  m_lastErrorText.clear();
  if (frames.size() != times.size()) {
    m_lastErrorText = "Could not write " + path + ": " + std::to_string(frames.size())
                      + " frames and " + std::to_string(times.size()) + " frame times.";
    return false;
  }
  const std::vector<std::int32_t> delays = gifDelays(times);
  GifWriter writer(path);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const QImage rgb = frames[i].convertToFormat(QImage::Format_RGB888);
    // Qt pads rows to 4 bytes; the writer takes them packed.
    std::vector<std::uint8_t> packed(static_cast<std::size_t>(rgb.width()) * 3
                                     * static_cast<std::size_t>(rgb.height()));
    const std::size_t rowBytes = static_cast<std::size_t>(rgb.width()) * 3;
    for (int y = 0; y < rgb.height(); ++y)
      std::copy_n(rgb.constScanLine(y), rowBytes, packed.data() + rowBytes * y);
    if (!writer.addFrame(rgb.width(), rgb.height(), packed.data(), delays[i])) {
      m_lastErrorText = writer.error();
      return false;
    }
  }
  if (!writer.finish()) {
    m_lastErrorText = writer.error();
    return false;
  }
  return true;
}

} // namespace tarvek
