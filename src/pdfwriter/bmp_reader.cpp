// The BMP reader: 1, 4, 8 and 24-bit pictures, uncompressed, RLE8 or RLE4.

#include "pdfwriter/image_readers.h"

#include "pdfwriter/image_reader_support.h"

#include <array>
#include <climits>
#include <cstring>

namespace quillet {
namespace {

using namespace reader_support;

// Rows are stored bottom-up unless the height is negative. Each pixel becomes 24-bit RGB through
// the palette or by swapping the stored blue-green-red order. Uncompressed data is read row by
// row; RLE data is read into memory and walked by a cursor.
void decodeBmp(BoundedFile& in, RasterRecord& raster)
{
  if (in.u8() != 'B' || in.u8() != 'M')
    raise(kImageCorrupt);
  in.skip(8);
  const std::uint32_t dataOffset = in.u32le();
  const std::uint32_t infoSize = in.u32le();
  if (infoSize < 40)
    raise(kImageUnsupported);
  const auto width = static_cast<std::int32_t>(in.u32le());
  const auto height = static_cast<std::int32_t>(in.u32le());
  const unsigned planes = in.u16le();
  const unsigned bits = in.u16le();
  const std::uint32_t compression = in.u32le();
  in.skip(12);
  const std::uint32_t coloursUsed = in.u32le();
  // Skips the 4-byte important-colours field and any header bytes beyond 40. The check above keeps
  // infoSize - 40 from wrapping.
  in.skip(4 + std::uint64_t(infoSize - 40));
  if (planes != 1)
    raise(kImageCorrupt);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
    raise(kImageUnsupported);
  const bool rle8 = compression == 1, rle4 = compression == 2;
  if (!(compression == 0 || (rle8 && bits == 8) || (rle4 && bits == 4)))
    raise(kImageUnsupported);
  // INT32_MIN has no positive int32, so it is refused; every other negative height is negated in
  // 64 bits below.
  if (width < 0 || height == INT32_MIN)
    raise(kImageCorrupt);
  const bool topDown = height < 0;
  const std::uint64_t w = std::uint64_t(width);
  const std::uint64_t h = std::uint64_t(topDown ? -std::int64_t(height) : height);

  // Blue, green, red and a spare byte per entry; writers may store fewer
  // than 2^bits entries, the others stay black.
  std::array<std::uint8_t, 256 * 3> palette{};
  if (bits < 24) {
    const std::uint32_t full = 1u << bits;
    // A count of 0, or one not below 2^bits, means the full table. For example, 8 bits with
    // coloursUsed 16 reads 64 bytes.
    const std::uint32_t entries = coloursUsed > 0 && coloursUsed < full ? coloursUsed : full;
    const Bytes stored = in.block(std::uint64_t(entries) * 4);
    for (std::uint32_t i = 0; i < entries; ++i) {
      palette[i * 3] = stored[i * 4 + 2];
      palette[i * 3 + 1] = stored[i * 4 + 1];
      palette[i * 3 + 2] = stored[i * 4];
    }
  }
  // The pixel data may not start inside the header or palette already read.
  if (dataOffset < in.position())
    raise(kImageCorrupt);
  in.seek(dataOffset);
  // Each row is padded to a multiple of 4 bytes. For example, 24 bits at width 5 gives (120 + 31)
  // / 32 * 4 = 16 bytes.
  const std::uint64_t rowBytes = (bits * w + 31) / 32 * 4;
  allocate(raster, in, w, h, 24, compression == 0 ? rowBytes * h : 0);

  // In bottom-up files, file row 0 lands on the last raster row.
  auto target = [&](std::uint64_t fileRow) { return rowOf(raster, topDown ? fileRow : h - 1 - fileRow); };
  auto put = [&](std::uint8_t* row, std::uint64_t x, unsigned index) {
    std::memcpy(row + x * 3, &palette[index * 3], 3);
  };

  if (compression == 0) {
    Bytes stored(static_cast<std::size_t>(rowBytes));
    for (std::uint64_t y = 0; y < h; ++y) {
      in.read(stored.data(), stored.size());
      std::uint8_t* row = target(y);
      for (std::uint64_t x = 0; x < w; ++x) {
        if (bits == 24) {
          row[x * 3] = stored[x * 3 + 2];
          row[x * 3 + 1] = stored[x * 3 + 1];
          row[x * 3 + 2] = stored[x * 3];
        } else if (bits == 8) {
          put(row, x, stored[x]);
        } else if (bits == 4) {
          // Even x takes the high nibble and odd x the low one.
          put(row, x, (stored[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
        } else {
          // The most significant bit is the leftmost pixel.
          put(row, x, (stored[x / 8] >> (7 - x % 8)) & 0x01);
        }
      }
    }
    return;
  }

  // A cursor that runs out of bytes raises kImageReadError, so a truncated stream never reads past
  // its end.
  const Bytes coded = in.block(in.remaining());
  ByteCursor c(coded.data(), coded.size(), kImageReadError);
  std::uint64_t x = 0, y = 0;
  auto nibble = [](std::uint8_t byte, std::uint64_t k) { return k % 2 ? byte & 0x0F : byte >> 4; };
  for (;;) {
    const unsigned count = c.u8();
    const unsigned value = c.u8();
    // In an encoded run, RLE4 alternates the high and low nibble of value. Pixels past the width
    // are dropped, but x still advances.
    if (count > 0) {
      if (y >= h)
        raise(kImageCorrupt);
      std::uint8_t* row = target(y);
      for (unsigned k = 0; k < count; ++k, ++x)
        if (x < w)
          put(row, x, rle4 ? nibble(std::uint8_t(value), k) : value);
      continue;
    }
    // End of line. y may reach h here so that a trailing end-of-line is accepted; a later pixel
    // run at y >= h is refused.
    if (value == 0) {
      x = 0;
      if (++y > h)
        raise(kImageCorrupt);
    } else if (value == 1) {
      // End of bitmap. Any pixel not yet written keeps its allocated value.
      return;
    } else if (value == 2) {
      x += c.u8();
      y += c.u8();
      if (x > w || y >= h)
        raise(kImageCorrupt);
    } else {
      if (y >= h)
        raise(kImageCorrupt);
      // In an absolute run, the stored bytes are padded to an even count. For example, RLE4 with
      // value 5 takes 3 bytes plus 1 pad byte.
      const std::size_t stored = rle4 ? (value + 1) / 2 : value;
      const std::uint8_t* run = c.take(stored + stored % 2);
      std::uint8_t* row = target(y);
      for (unsigned k = 0; k < value; ++k, ++x)
        if (x < w)
          put(row, x, rle4 ? nibble(run[k / 2], k) : run[k]);
    }
  }
}

} // namespace

int readBMP(const std::string& path, RasterRecord* raster)
{
  return runReader(decodeBmp, path, raster);
}

} // namespace quillet
