// The Photoshop reader: 8-bit RGB, grayscale, indexed and duotone, raw or PackBits.

#include "pdfwriter/image_readers.h"

#include "pdfwriter/image_reader_support.h"

#include <cstring>

namespace quillet {
namespace {

using namespace reader_support;

void decodePsd(BoundedFile& in, RasterRecord& raster)
{
  // The file must open with the 4-byte signature and version 1; the 6 bytes skipped next lie
  // between the version and the channel count.
  const Bytes signature = in.block(4);
  if (std::memcmp(signature.data(), "8BPS", 4) != 0 || in.u16be() != 1)
    raise(kImageCorrupt);
  in.skip(6);
  const unsigned channels = in.u16be();
  const std::uint32_t rows = in.u32be();
  const std::uint32_t columns = in.u32be();
  const unsigned depth = in.u16be();
  const unsigned mode = in.u16be();
  // Zero channels is corrupt. Beyond that, only 8-bit depth, at most 4 channels and modes 1, 2, 3
  // and 8 are read, and mode 3 (RGB) needs at least 3 channels.
  if (channels == 0)
    raise(kImageCorrupt);
  const bool rgb = mode == 3;
  if (channels > 4 || depth != 8 || (mode != 1 && mode != 2 && !rgb && mode != 8) ||
      (rgb && channels < 3))
    raise(kImageUnsupported);
  // RGB keeps each channel as one byte, so 3 channels give 24 bits and 4 give 32; every other mode
  // keeps a single 8-bit plane.
  const int bits = rgb ? int(channels) * 8 : 8;
  checkSize(columns, rows);

  const std::uint32_t modeLength = in.u32be();
  Palette colours{};
  if (mode == 2) {
    if (modeLength < 768)
      raise(kImageCorrupt);
    // The 768 bytes hold 256 first components, then 256 second, then 256 third, and they are
    // interleaved per entry: entry 5's second component, levels[261], lands in colours[16].
    const Bytes levels = in.block(768);
    for (std::size_t i = 0; i < 256; ++i)
      for (std::size_t c = 0; c < 3; ++c)
        colours[i * 3 + c] = levels[c * 256 + i];
    in.skip(modeLength - 768);
  } else if (mode == 8) {
    in.skip(modeLength);
  } else if (modeLength != 0) {
    raise(kImageUnsupported);
  }
  in.skip(in.u32be());
  in.skip(in.u32be());

  // Photoshop stores red, green, blue, alpha planes; red goes last in the
  // pixel and the loader swaps it back, as for the other blue-first formats.
  static constexpr std::size_t kRgbByte[] = {2, 1, 0, 3};
  const std::size_t used = rgb ? channels : 1;
  const std::size_t pixelBytes = std::size_t(bits) / 8;
  auto target = [&](std::size_t c, std::size_t y) {
    return rowOf(raster, y) + (rgb ? kRgbByte[c] : 0);
  };
  const unsigned compression = in.u16be();
  Bytes counts;
  if (compression == 0) {
    allocate(raster, in, columns, rows, bits, std::uint64_t(columns) * rows * used);
  } else if (compression == 1) {
    // Two big-endian bytes per row for every channel. Only the first used × rows counts are
    // checked and read, so the planes of extra channels in a non-RGB image are never read.
    counts = in.block(std::uint64_t(channels) * rows * 2);
    // Every row read must be able to fill its columns, 128 bytes per 2.
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < used * rows; ++i) {
      const std::uint64_t count = std::uint64_t(counts[2 * i]) << 8 | counts[2 * i + 1];
      if (count < fewestRunBytes(columns, 128, 2))
        raise(kImageCorrupt);
      total += count;
    }
    allocate(raster, in, columns, rows, bits, total);
  } else {
    raise(kImageUnsupported);
  }
  if (mode == 2)
    applyPalette(raster, colours);
  else if (!rgb)
    grayPalette(raster);
  if (compression == 0) {
    // Raw planes come channel by channel and row by row, each row being columns bytes, scattered
    // into the pixels with a stride of pixelBytes.
    Bytes stored(columns);
    for (std::size_t c = 0; c < used; ++c)
      for (std::size_t y = 0; y < rows; ++y) {
        in.read(stored.data(), stored.size());
        std::uint8_t* out = target(c, y);
        for (std::size_t x = 0; x < columns; ++x)
          out[x * pixelBytes] = stored[x];
      }
  } else {
    for (std::size_t c = 0; c < used; ++c)
      for (std::size_t y = 0; y < rows; ++y) {
        const std::size_t i = (c * rows + y) * 2;
        const Bytes coded = in.block(std::size_t(counts[i]) << 8 | counts[i + 1]);
        ByteCursor packed(coded.data(), coded.size(), kImageCorrupt);
        std::uint8_t* out = target(c, y);
        // A row is decoded until its counted bytes are used up; the count check below keeps every
        // run inside the row's columns.
        for (std::size_t x = 0; packed.consumed() < coded.size();) {
          const unsigned control = packed.u8();
          // 128 is PackBits' no-op, which ImageMagick ends its rows with.
          if (control == 128)
            continue;
          // Control 0..127 copies control + 1 literal bytes; 129..255 repeats the next byte 257 −
          // control times, so 255 gives 2 copies and 129 gives 128.
          const std::size_t count = control > 128 ? 257 - control : control + 1;
          if (count > columns - x)
            raise(kImageCorrupt);
          if (control >= 128) {
            const std::uint8_t value = packed.u8();
            for (std::size_t k = 0; k < count; ++k)
              out[(x + k) * pixelBytes] = value;
          } else {
            const std::uint8_t* literal = packed.take(count);
            for (std::size_t k = 0; k < count; ++k)
              out[(x + k) * pixelBytes] = literal[k];
          }
          x += count;
        }
      }
  }
  if (rgb)
    raster.swapRedBlue = 1;
}

} // namespace

int readPSD(const std::string& path, RasterRecord* raster)
{
  return runReader(decodePsd, path, raster);
}

} // namespace quillet
