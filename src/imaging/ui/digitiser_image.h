// Reading picture files: the size limits, the decode, and the digitiser's red levels over white.
#pragma once

#include "imaging/hough.h"
#include "imaging/jpeg_file.h"

#include <QImage>
#include <QSize>

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvek {

// A picture read for the atom search: the image as decoded and the red
// levels of it laid over white (transparent parts read white). When it
// cannot be used, error holds the sentence naming the file and all else is
// empty.
struct DigitiserImage {
  QImage image;
  RedLevels red;
  std::string error;

  bool ok() const { return error.empty(); }
};

// Decodes the picture at path as the image browser does (ImageToolkit::read,
// the one checked reading of outside pictures): a picture outside the
// picture budget, a file that does not decode, a truncated or damaged JPEG,
// one of more scans than any real picture and an uncompressed bitmap that
// ends before its last row are refused with the sentence naming the file.
DigitiserImage readDigitiserImage(const std::string& path);

// A picture decoded by the program's JPEG reader as an RGB888 image.
QImage jpegImage(const JpegPicture& picture);

// The picture budget's sentence refusing a picture of that size read from
// path, or "" when the budget lets it through (or the size is unknown).
std::string pictureSizeRefusal(const std::string& path, const QSize& size);

// True for an uncompressed bitmap whose file ends before the rows its header
// promises: Qt's decoder would leave the missing rows blank.
bool bitmapCutShort(const std::string& path);
// The same for the first bytes of a bitmap (its head at least) and the size
// of its whole file.
bool bitmapCutShort(std::string_view bytes, std::uint64_t size);

// The red channel of image composed over white, top row first.
RedLevels redLevelsOverWhite(const QImage& image);

} // namespace tarvek
