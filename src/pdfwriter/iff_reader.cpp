// The IFF ILBM reader: 8 bit planes and a mask plane, ByteRun1 compressed.

#include "pdfwriter/image_readers.h"

#include "pdfwriter/image_reader_support.h"

#include <algorithm>
#include <cstring>

namespace quillet {
namespace {

using namespace reader_support;

// Compares the four-byte chunk identifier at id with name, so id must point at four readable
// bytes; in.block(4) supplies them.
bool isChunk(const std::uint8_t* id, const char* name)
{
  return std::memcmp(id, name, 4) == 0;
}

// ByteRun1 rows of 8 bit planes (and the mask plane with masking 1), each
// plane row a whole number of 16-bit words, assembled into index bytes.
// -128 is the code's no-op.
void ilbmBody(const Bytes& data, RasterRecord& raster, bool maskPlane)
{
  const std::size_t width = std::size_t(raster.width);
  // Each plane row is padded to whole 16-bit words. For example, a width of 20 gives (20 + 15) /
  // 16 * 2 = 4 bytes per plane row.
  const std::size_t planeBytes = (width + 15) / 16 * 2;
  // With masking 1, each row's mask plane is decoded into a ninth slot so the cursor stays aligned
  // with the next row. Only the first eight planes build the pixel index.
  Bytes planes(planeBytes * (maskPlane ? 9 : 8));
  ByteCursor c(data.data(), data.size(), kImageCorrupt);
  for (std::int32_t y = 0; y < raster.height; ++y) {
    for (std::size_t at = 0; at < planes.size();) {
      const int control = c.s8();
      if (control == -128)
        continue;
      if (control < 0) {
        // A negative control repeats the next byte 1 - control times, so -3 writes 4 copies. A run
        // that would pass the row's end is cut to fit rather than refused.
        const std::size_t count = std::min(std::size_t(1 - control), planes.size() - at);
        std::memset(planes.data() + at, c.u8(), count);
        at += count;
      } else {
        const std::size_t count = std::size_t(control) + 1;
        // A literal copies control + 1 bytes, so 5 copies 6, and those bytes must fit in what is
        // left of the row.
        if (count > planes.size() - at)
          raise(kImageCorrupt);
        std::memcpy(planes.data() + at, c.take(count), count);
        at += count;
      }
    }
    std::uint8_t* row = rowOf(raster, std::uint64_t(y));
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t byte = x / 8;
      const unsigned shift = 7 - unsigned(x % 8);
      unsigned index = 0;
      for (unsigned p = 0; p < 8; ++p)
        index |= ((planes[p * planeBytes + byte] >> shift) & 1u) << p;
      row[x] = std::uint8_t(index);
    }
  }
  // The body must be used up exactly. Bytes left over after the last row count as corruption.
  if (c.consumed() != data.size())
    raise(kImageCorrupt);
}

void decodeIff(BoundedFile& in, RasterRecord& raster)
{
  const Bytes form = in.block(4);
  const std::uint32_t formSize = in.u32be();
  const Bytes ilbm = in.block(4);
  if (!isChunk(form.data(), "FORM") || !isChunk(ilbm.data(), "ILBM"))
    raise(kImageCorrupt);
  unsigned width = 0, height = 0, masking = 0, transparent = 0;
  bool header = false, body = false;
  Palette colours{};
  // position starts at 4 because the form size also counts the ILBM tag already read.
  for (std::uint64_t position = 4; position < formSize;) {
    const Bytes id = in.block(4);
    const std::uint32_t size = in.u32be();
    if (isChunk(id.data(), "BMHD")) {
      if (size < 20)
        raise(kImageCorrupt);
      width = in.u16be();
      height = in.u16be();
      in.skip(4);
      const unsigned planes = in.u8();
      masking = in.u8();
      const unsigned compression = in.u8();
      in.skip(1);
      transparent = in.u16be();
      // Skips the last 6 bytes of the 20-byte header, plus whatever a longer header adds.
      in.skip(6 + std::uint64_t(size - 20));
      if (planes != 8 || compression != 1)
        raise(kImageUnsupported);
      checkSize(width, height);
      header = true;
    } else if (isChunk(id.data(), "CMAP")) {
      if (!header)
        raise(kImageCorrupt);
      const Bytes map = in.block(size);
      // Only whole three-byte entries are copied, up to the palette's size. A shorter map leaves
      // the remaining colours zero.
      std::copy_n(map.begin(), std::min(map.size() / 3 * 3, colours.size()), colours.begin());
    } else if (isChunk(id.data(), "CRNG") || isChunk(id.data(), "CAMG")) {
      in.skip(size);
    } else if (isChunk(id.data(), "BODY")) {
      if (!header)
        raise(kImageCorrupt);
      const Bytes data = in.block(size);
      // ByteRun1 codes at most 128 bytes of a row's planes in 2.
      const std::uint64_t rowBytes = (width + 15) / 16 * 2 * (masking == 1 ? 9 : 8);
      // A body too small to hold every row is refused before allocate reserves the raster.
      if (std::uint64_t(height) * fewestRunBytes(rowBytes, 128, 2) > data.size())
        raise(kImageCorrupt);
      allocate(raster, in, width, height, 8);
      applyPalette(raster, colours);
      // Masking 2 makes the header's transparent value the palette index treated as transparent.
      if (masking == 2)
        raster.transparentIndex = static_cast<std::int16_t>(transparent);
      ilbmBody(data, raster, masking == 1);
      body = true;
    } else {
      // Any chunk other than these five kinds is refused.
      raise(kImageCorrupt);
    }
    // Chunks of odd size are followed by a pad byte.
    if (size % 2 && position + 8 + size < formSize)
      in.skip(1);
    // position counts the pad byte even when it was not skipped at the form's end, and that is
    // what ends the loop there.
    position += 8 + std::uint64_t(size) + size % 2;
  }
  if (!body)
    raise(kImageCorrupt);
}

} // namespace

int readIFF(const std::string& path, RasterRecord* raster)
{
  return runReader(decodeIff, path, raster);
}

} // namespace quillet
