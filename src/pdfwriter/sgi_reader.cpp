// The SGI image reader: 1, 3 or 4 one-byte channels, verbatim or run-length coded.

#include "pdfwriter/image_readers.h"

#include "pdfwriter/image_reader_support.h"

namespace quillet {
namespace {

using namespace reader_support;

void decodeSgi(BoundedFile& in, RasterRecord& raster)
{
  const unsigned magic = in.u16be();
  const unsigned storage = in.u8();
  const unsigned bytesPerChannel = in.u8();
  const unsigned dimension = in.u16be();
  const unsigned xSize = in.u16be();
  const unsigned ySize = in.u16be();
  const unsigned zSize = in.u16be();
  // Twelve header bytes have been read; skipping 92 more reaches the colour-map word at 104. That
  // word ends at 108, and skipping 404 lands at offset 512, where the data begins.
  in.skip(8 + 4 + 80);
  const auto colourMap = static_cast<std::int32_t>(in.u32be());
  in.skip(512 - 108);
  // For dimensions 1 and 2 zSize is ignored and one channel is assumed. A one-dimensional image
  // also has its height forced to 1 below.
  const unsigned channels = dimension < 3 ? 1 : zSize;
  if (magic != 474 || storage > 1 || bytesPerChannel != 1 || colourMap > 0 ||
      (channels != 1 && channels != 3 && channels != 4))
    raise(kImageUnsupported);
  const std::size_t width = xSize;
  const std::size_t height = dimension == 1 ? 1 : ySize;
  const int bits = int(channels) * 8;
  checkSize(width, height);

  // The bottom row is stored first; channel c goes to byte c of a pixel.
  auto target = [&](std::size_t c, std::size_t y) {
    // y counts from the file's first stored row, so y 0 lands on raster row height - 1.
    return rowOf(raster, height - 1 - y) + c;
  };
  if (storage == 0) {
    // The byte count is that of the verbatim planes, one byte per pixel per channel. Channels are
    // stored as whole planes and interleaved here with a stride of channels.
    allocate(raster, in, width, height, bits, std::uint64_t(width) * height * channels);
    if (channels == 1)
      grayPalette(raster);
    Bytes stored(width);
    for (std::size_t c = 0; c < channels; ++c)
      for (std::size_t y = 0; y < height; ++y) {
        in.read(stored.data(), width);
        std::uint8_t* out = target(c, y);
        for (std::size_t x = 0; x < width; ++x)
          out[x * channels] = stored[x];
      }
    return;
  }
  const std::size_t rows = height * channels;
  // Two tables follow the header, each of rows big-endian 32-bit entries: row offsets, then row
  // lengths.
  const Bytes starts = in.block(rows * 4);
  const Bytes lengths = in.block(rows * 4);
  auto be32 = [](const Bytes& table, std::size_t i) {
    const std::uint8_t* p = &table[i * 4];
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  };
  // Every row lies in the file and can fill its width (127 pixels per 2
  // bytes, then its end mark) before the raster is made.
  for (std::size_t i = 0; i < rows; ++i) {
    const std::uint64_t start = be32(starts, i), length = be32(lengths, i);
    // Both bounds are checked without overflow: the length is compared with what remains after
    // start, not start + length with the size.
    if (start > in.size() || length > in.size() - start ||
        length < fewestRunBytes(width, 127, 2) + 1)
      raise(kImageCorrupt);
  }
  allocate(raster, in, width, height, bits);
  if (channels == 1)
    grayPalette(raster);
  in.seek(0);
  // Row offsets are counted from the file's start, so the whole file is read into memory again
  // from offset 0.
  const Bytes file = in.block(in.size());
  for (std::size_t c = 0; c < channels; ++c)
    for (std::size_t y = 0; y < height; ++y) {
      // The tables list all rows of channel 0, then channel 1, and so on. With height 10, row 3 of
      // channel 2 is entry 23.
      const std::size_t i = c * height + y;
      const std::uint64_t start = be32(starts, i);
      const std::uint64_t length = be32(lengths, i);
      // Each row is read through a cursor limited to its own recorded length, so a row cannot read
      // into its neighbour.
      ByteCursor row(file.data() + start, std::size_t(length), kImageCorrupt);
      std::uint8_t* out = target(c, y);
      for (std::size_t x = 0;;) {
        const unsigned head = row.u8();
        const std::size_t count = head & 0x7F;
        if (count == 0)
          break;
        // A run longer than the pixels left in the row is rejected before anything is written.
        if (count > width - x)
          raise(kImageCorrupt);
        // The high bit marks count literal bytes; without it, one byte is repeated count times.
        if (head & 0x80) {
          const std::uint8_t* literal = row.take(count);
          for (std::size_t k = 0; k < count; ++k)
            out[(x + k) * channels] = literal[k];
        } else {
          const std::uint8_t value = row.u8();
          for (std::size_t k = 0; k < count; ++k)
            out[(x + k) * channels] = value;
        }
        x += count;
      }
    }
}

} // namespace

int readSGI(const std::string& path, RasterRecord* raster)
{
  return runReader(decodeSgi, path, raster);
}

} // namespace quillet
