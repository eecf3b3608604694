// The imaging toolkit: decoding picture files, resampling, drawing, the
// clipboard and animated GIF files, for the image browser and the GIF
// assembly. Its read is the one checked reading of pictures from outside:
// the digitiser and the nano-hole workspace read through it too.
#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QPainter;

namespace tarvek {

// One toolkit per user (a window, one GIF assembly). Pictures are values:
// a read hands back a QImage, and nothing has to be released. A call that
// fails keeps its reason in lastErrorText() until the next call that can fail.
class ImageToolkit {
public:
  // Decodes the picture at path, its format told by its content (JPEG, PNG,
  // GIF, BMP and whatever else Qt reads; the first frame of an animation).
  // Refused, with the reason kept: a file that does not decode, a truncated
  // or damaged JPEG, an uncompressed bitmap cut short, and a picture outside
  // the picture budget (told from the header before decoding wherever the
  // header gives the size). A named pipe is read whole first, as the JPEG
  // reader reads a file (kPictureReadBounds): a writer silent for longer
  // than the longest silence, or one that gives more than a picture may
  // hold, is refused with a sentence naming the pipe.
  std::optional<QImage> read(const std::string& path);

  // As read, decoded straight at the size that fits box keeping the aspect
  // (see fittedSize): a large JPEG is decoded at 1/2, 1/4 or 1/8 of its size
  // and then resampled, and an 8-bit colour PNG shrunk row by row as it is
  // decoded, so they cost a fraction of a full decode. Any other picture is
  // decoded whole and averaged down a few rows at a time (shrunkImage),
  // never copied whole. The size limits apply to the picture's own size.
  std::optional<QImage> readScaled(const std::string& path, const QSize& box);

  // As readScaled, for a picture larger than box only: one that fits comes
  // at its own size. What a view keeps of a picture it shows, so that it
  // holds no more than a screenful while other pictures are decoded.
  std::optional<QImage> readWithin(const std::string& path, const QSize& box);

  // The size of the last picture read, as its file stores it, whatever size
  // it was decoded at; empty after a failed read.
  QSize pictureSize() const { return m_pictureSize; }

  // Colour depth of the last file read or read scaled, in bits per pixel, as
  // its file stores it: a colour JPEG 24, a grey JPEG 8, an RGB PNG 24, an
  // RGBA PNG 32, a palette PNG or a GIF 8, a 24-bit BMP 24. 0 after a failed
  // read.
  int bitsPerPixel() const { return m_bitsPerPixel; }

  // How many times read and readScaled were called, failed calls included.
  int readCount() const { return m_readCount; }

  // The image at w x h pixels, smoothly resampled; a null image for a size
  // below 1 x 1.
  static QImage resample(const QImage& image, int w, int h);

  // Draws image at its own pixel size with its top-left corner at (x, y).
  static void draw(QPainter& painter, const QImage& image, int x, int y);

  // Puts image on the clipboard; false (the clipboard untouched) for a null
  // image.
  bool copyToClipboard(const QImage& image);

  // Writes frames as a looping animated GIF at path through GifWriter, frame
  // i shown from times[i] milliseconds (the last for 250 ms). False, with the
  // reason kept and no file written, when the lists differ in length, a
  // frame is null or of another size than the first, or the file cannot be
  // saved.
  bool writeAnimatedGIF(const std::vector<QImage>& frames, const std::vector<std::int32_t>& times,
                        const std::string& path);

  const std::string& lastErrorText() const { return m_lastErrorText; }

private:
  // Decodes at the size that fits box (see fittedSize) when there is one:
  // growing small pictures to it with growToBox, else leaving them as
  // they are.
  std::optional<QImage> decode(const std::string& path, const std::optional<QSize>& box,
                               bool growToBox);
  std::optional<QImage> refuse(std::string reason);

  std::string m_lastErrorText;
  int m_bitsPerPixel = 0;
  int m_readCount = 0;
  QSize m_pictureSize;
};

// Calls take(y, row) for each row of image, top first, in `format` (ARGB32
// or its premultiplied form): the image's own rows when it has that format
// or is opaque RGB32, else a few rows at a time converted, so no converted
// copy of the whole picture is made.
void forEachRowAs(const QImage& image, QImage::Format format,
                  const std::function<void(int y, const QRgb* row)>& take);

// image averaged down to w x h (each pixel the mean of the picture's pixels
// it covers, in premultiplied ARGB), for w and h no larger than the
// image's; never more than the result and a few rows of memory beyond the
// image.
QImage shrunkImage(const QImage& image, int w, int h);

// The size of a w x h picture fitted into box keeping its aspect: as wide as
// the box when that fits its height, else as high as the box; the other side
// rounded half to even and at least 1. Small pictures grow to the box.
QSize fittedSize(const QSize& picture, const QSize& box);

} // namespace tarvek
