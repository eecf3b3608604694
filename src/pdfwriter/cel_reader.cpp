// The cel reader: the simple 8-bit cel and the first frame of the flic-style cel.

#include "pdfwriter/image_readers.h"

#include "pdfwriter/image_reader_support.h"

#include <cstring>

namespace quillet {
namespace {

using namespace reader_support;

// The simple cel: a 32-byte header, a palette of 6-bit levels, then the
// index rows from the top.
void decodeSimpleCel(BoundedFile& in, RasterRecord& raster)
{
  const unsigned width = in.u16le();
  const unsigned height = in.u16le();
  in.skip(4);
  const unsigned bits = in.u8();
  const unsigned compression = in.u8();
  in.skip(20);
  if (bits != 8 || compression != 0)
    raise(kImageUnsupported);
  allocate(raster, in, width, height, 8, 256 * 3 + std::uint64_t(width) * height);
  const Bytes levels = in.block(256 * 3);
  for (std::size_t i = 0; i < 256; ++i)
    setEntry(raster, i, std::uint8_t(levels[i * 3] << 2), std::uint8_t(levels[i * 3 + 1] << 2),
             std::uint8_t(levels[i * 3 + 2] << 2));
  in.read(raster.pixels.data(), raster.pixels.size());
}

void celColours(const Bytes& data, Palette& palette)
{
  ByteCursor c(data.data(), data.size(), kImageCorrupt);
  const unsigned packets = c.u8() | unsigned(c.u8()) << 8;
  std::size_t index = 0;
  for (unsigned p = 0; p < packets; ++p) {
    index += c.u8();
    std::size_t count = c.u8();
    if (count == 0)
      count = 256;
    if (index + count > 256)
      raise(kImageCorrupt);
    std::memcpy(&palette[index * 3], c.take(count * 3), count * 3);
    index += count;
  }
  if (c.consumed() != data.size())
    raise(kImageCorrupt);
}

void celByteRun(const Bytes& data, RasterRecord& raster)
{
  ByteCursor c(data.data(), data.size(), kImageCorrupt);
  const std::size_t width = std::size_t(raster.width);
  for (std::int32_t y = 0; y < raster.height; ++y) {
    std::uint8_t* row = rowOf(raster, std::uint64_t(y));
    c.u8();
    for (std::size_t x = 0; x < width;) {
      const int count = c.s8();
      const std::size_t n = std::size_t(count < 0 ? -count : count);
      if (n > width - x)
        raise(kImageCorrupt);
      if (count > 0)
        std::memset(row + x, c.u8(), n);
      else
        std::memcpy(row + x, c.take(n), n);
      x += n;
    }
  }
  // Chunks are padded to an even size.
  if (c.consumed() != data.size() && c.consumed() + 1 != data.size())
    raise(kImageCorrupt);
}

// The flic-style cel: chunks after a 128-byte header, of which the first
// frame that gives a palette or a picture is decoded. The raster is made
// once a picture's data is known to be there.
void decodeFlicCel(BoundedFile& in, RasterRecord& raster)
{
  in.skip(2);
  const unsigned magic = in.u16le();
  in.skip(2);
  const unsigned width = in.u16le();
  const unsigned height = in.u16le();
  const unsigned depth = in.u16le();
  if (magic != 0xAF12 && magic != 0xAF11)
    raise(kImageUnsupported);
  in.skip(128 - 14);
  if (depth != 8)
    raise(kImageUnsupported);
  checkSize(width, height);
  const std::uint64_t pixels = std::uint64_t(width) * height;
  Palette colours{};
  bool palette = false, image = false;
  while (!palette && !image) {
    const std::uint32_t size = in.u32le();
    const unsigned type = in.u16le();
    const unsigned subChunks = in.u16le();
    in.skip(8);
    if (type == 0xF100) {
      if (size < 16)
        raise(kImageCorrupt);
      in.skip(size - 16);
      continue;
    }
    if (type != 0xF1FA)
      continue;
    for (unsigned s = 0; s < subChunks && !(palette && image); ++s) {
      const std::uint32_t subSize = in.u32le();
      const unsigned subType = in.u16le();
      if (subSize < 6)
        raise(kImageCorrupt);
      const std::uint64_t dataSize = subSize - 6;
      if (subType == 4 || subType == 11) {
        celColours(in.block(dataSize), colours);
        palette = true;
      } else if (subType == 7 || subType == 12 || subType == 18) {
        in.skip(dataSize);
      } else if (subType == 13) {
        in.skip(dataSize);
        image = true;
      } else if (subType == 15) {
        const Bytes data = in.block(dataSize);
        // A row is its packet-count byte and runs of at most 127 pixels.
        if (height * (1 + fewestRunBytes(width, 127, 2)) > data.size() + 1)
          raise(kImageCorrupt);
        allocate(raster, in, width, height, 8);
        celByteRun(data, raster);
        image = true;
      } else if (subType == 16) {
        if (dataSize != pixels)
          raise(kImageCorrupt);
        allocate(raster, in, width, height, 8, pixels);
        in.read(raster.pixels.data(), raster.pixels.size());
        image = true;
        break;
      } else {
        raise(kImageUnsupported);
      }
    }
  }
  // A palette alone, or a cleared picture, is index 0 everywhere.
  if (raster.pixels.empty())
    allocate(raster, in, width, height, 8);
  applyPalette(raster, colours);
}

void decodeCel(BoundedFile& in, RasterRecord& raster)
{
  if (in.u16le() == 0x9119)
    decodeSimpleCel(in, raster);
  else
    decodeFlicCel(in, raster);
}

} // namespace

int readCEL(const std::string& path, RasterRecord* raster)
{
  return runReader(decodeCel, path, raster);
}

} // namespace quillet
