// The Targa reader: colour-mapped, true-colour and gray, raw or run-length coded.

#include "pdfwriter/image_readers.h"

#include "pdfwriter/image_reader_support.h"

#include <cstring>

namespace quillet {
namespace {

using namespace reader_support;

// Reads the Targa header field by field, rejects what it cannot draw, sizes the raster, fills the
// palette, unpacks the pixels into `stored` (raw or run-length), then copies rows into the raster
// in display order.
void decodeTga(BoundedFile& in, RasterRecord& raster)
{
  const unsigned idLength = in.u8();
  const unsigned mapType = in.u8();
  const unsigned type = in.u8();
  const unsigned mapFirst = in.u16le();
  const unsigned mapLength = in.u16le();
  const unsigned mapEntryBits = in.u8();
  // These four bytes are the image's x and y origin, two bytes each, which the raster does not
  // use.
  in.skip(4);
  const unsigned width = in.u16le();
  const unsigned height = in.u16le();
  const unsigned depth = in.u8();
  const unsigned descriptor = in.u8();
  if (type == 0 || (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32))
    raise(kImageUnsupported);
  // The low three bits give the image kind and bit 3 marks run-length coding. Type 10 gives kind 2
  // and passes because 10 == 2 + 8; type 4 gives kind 4 and is rejected.
  const unsigned kind = type & 7;
  if ((type != kind && type != kind + 8) || kind < 1 || kind > 3 || mapLength > 256 ||
      mapType > 1)
    raise(kImageUnsupported);
  // Indices and gray levels are single bytes here.
  if ((kind != 2) != (depth == 8))
    raise(kImageUnsupported);
  // A present colour map must have 15-, 16-, 24- or 32-bit entries.
  if (mapType == 1 && mapEntryBits != 15 && mapEntryBits != 16 && mapEntryBits != 24 &&
      mapEntryBits != 32)
    raise(kImageUnsupported);
  in.skip(idLength);
  // 15-bit pixels take two bytes each, the same as 16-bit ones.
  const int bits = depth == 15 ? 16 : int(depth);
  // Bytes to read for the colour map: 256 entries of 24 bits give 768; no map gives 0.
  const std::uint64_t mapBytes = mapType == 1 ? std::uint64_t(mapLength) * ((mapEntryBits + 7) / 8) : 0;
  const std::uint64_t pixelBytes = std::uint64_t(bits) / 8;
  const std::uint64_t pixels = std::uint64_t(width) * height;
  // The last argument is the byte count the rest of the file must hold. Raw data needs every
  // pixel. Run-length data gets fewestRunBytes with 128, the longest run one head byte states, and
  // 1 + pixelBytes, one head plus one pixel.
  allocate(raster, in, width, height, bits,
           mapBytes + (type == kind ? pixels * pixelBytes : fewestRunBytes(pixels, 128, 1 + pixelBytes)));

  if (mapType == 1) {
    const unsigned entryBytes = (mapEntryBits + 7) / 8;
    const Bytes map = in.block(mapBytes);
    // Only colour-mapped images keep their entries; a map in a true-colour or gray file is read
    // past and dropped.
    if (kind == 1) {
      for (unsigned k = 0; k < mapLength; ++k) {
        const std::uint8_t* e = &map[k * entryBytes];
        if (entryBytes == 2) {
          // A 16-bit entry holds three 5-bit channels from the low bits up, each shifted into the
          // top of its byte. 0x7FFF gives F8 F8 F8, and bit 15 is dropped. Entries stay in file
          // order, blue first, as swapRedBlue expects.
          const unsigned v = e[0] | unsigned(e[1]) << 8;
          setEntry(raster, mapFirst + k, std::uint8_t(v << 3), std::uint8_t((v >> 2) & 0xF8),
                   std::uint8_t((v >> 7) & 0xF8));
        } else {
          // 24- and 32-bit entries keep their first three bytes; a 32-bit entry's fourth byte is
          // dropped.
          setEntry(raster, mapFirst + k, e[0], e[1], e[2]);
        }
      }
    }
  }
  // Gray images, and 8-bit indices without a map, are shown through a gray ramp.
  if (bits == 8 && (kind == 3 || mapType == 0))
    grayPalette(raster);

  const std::size_t pixelCount = std::size_t(width) * height;
  Bytes stored;
  if (type == kind) {
    stored = in.block(pixelCount * pixelBytes);
  } else {
    // All remaining bytes are taken as coded data. Decoding stops once every pixel is filled, so
    // trailing bytes are ignored.
    const Bytes coded = in.block(in.remaining());
    ByteCursor c(coded.data(), coded.size(), kImageReadError);
    in.hold(pixelCount * pixelBytes);
    stored.resize(pixelCount * pixelBytes);
    for (std::size_t at = 0; at < pixelCount;) {
      const unsigned head = c.u8();
      // The high bit marks a repeated pixel and the low seven bits give the count less one. 0x83
      // repeats the next pixel 4 times; 0x03 copies the next 4 pixels as they are.
      const std::size_t count = (head & 0x7F) + 1;
      // A run that would pass the last pixel fails the read instead of writing beyond `stored`.
      if (count > pixelCount - at)
        raise(kImageCorrupt);
      std::uint8_t* out = stored.data() + at * pixelBytes;
      if (head & 0x80) {
        const std::uint8_t* pixel = c.take(pixelBytes);
        for (std::size_t k = 0; k < count; ++k)
          std::memcpy(out + k * pixelBytes, pixel, pixelBytes);
      } else {
        std::memcpy(out, c.take(count * pixelBytes), count * pixelBytes);
      }
      at += count;
    }
  }

  // Descriptor bit 5 marks top-down rows; without it row y of the file becomes raster row height -
  // 1 - y. Bit 4 mirrors each row.
  const bool topFirst = descriptor & 0x20;
  const bool rightToLeft = descriptor & 0x10;
  const std::size_t rowBytes = std::size_t(width) * pixelBytes;
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* from = stored.data() + y * rowBytes;
    std::uint8_t* row = rowOf(raster, topFirst ? y : height - 1 - y);
    if (!rightToLeft) {
      std::memcpy(row, from, rowBytes);
      continue;
    }
    for (std::size_t x = 0; x < width; ++x)
      std::memcpy(row + x * pixelBytes, from + (width - 1 - x) * pixelBytes, pixelBytes);
  }
  // Targa keeps blue before red in pixels and map entries, so the bytes are copied unchanged and
  // flagged for swapping.
  raster.swapRedBlue = 1;
}

} // namespace

// Hands decodeTga to runReader with the path and the raster; its result is returned as it stands.
int readTGA(const std::string& path, RasterRecord* raster)
{
  return runReader(decodeTga, path, raster);
}

} // namespace quillet
