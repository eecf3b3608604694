// What the PDF writer's own picture readers share: bounded file, byte cursor, raster, palettes.
#pragma once

// Internal to the PDF writer: what the library's own picture readers share,
// namely the bounded file they read from, the cursor over coded bytes in
// memory, the raster's allocation under the picture budget, palettes, and
// the entry that turns a decoder's failure into an image error code.

#include "pdfwriter/image_loader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace quillet::reader_support {

using Bytes = std::vector<std::uint8_t>;

// Thrown from anywhere inside a decoder; the reader's entry catches it,
// closes the file and empties the raster.
struct ReadFailure {
  int code;
};

[[noreturn]] inline void raise(int code)
{
  throw ReadFailure{code};
}

// The open file with its size known, so that no count read from it makes
// the reader allocate more than the file can fill. It also keeps the tally
// of what the decoder holds: every block read, the raster, its 24-bit
// expansion and the working buffers all count against one budget (the
// loader's raster cap), so no file makes a reader hold several times it.
class BoundedFile {
public:
  explicit BoundedFile(std::FILE* file);

  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }
  std::uint64_t remaining() const { return size_ - position_; }

  void read(std::uint8_t* to, std::size_t count)
  {
    if (count > remaining() || std::fread(to, 1, count, file_) != count)
      raise(kImageReadError);
    position_ += count;
  }
  std::uint8_t u8()
  {
    std::uint8_t byte = 0;
    read(&byte, 1);
    return byte;
  }
  std::uint16_t u16le()
  {
    const unsigned low = u8();
    return static_cast<std::uint16_t>(low | unsigned(u8()) << 8);
  }
  std::uint16_t u16be()
  {
    const unsigned high = u8();
    return static_cast<std::uint16_t>(high << 8 | u8());
  }
  std::uint32_t u32le()
  {
    const std::uint32_t low = u16le();
    return low | std::uint32_t(u16le()) << 16;
  }
  std::uint32_t u32be()
  {
    const std::uint32_t high = u16be();
    return high << 16 | u16be();
  }
  // Counts a buffer the decoder is about to hold; past the budget the
  // picture is refused as out of memory.
  void hold(std::uint64_t bytes)
  {
    if (bytes > kMaxRasterBytes - held_)
      raise(kImageNoMemory);
    held_ += bytes;
  }

  // A block of count bytes read and counted against the budget.
  Bytes block(std::uint64_t count);
  void skip(std::uint64_t count);
  // An offset the file itself names; outside the file it is corrupt.
  void seek(std::uint64_t offset);

private:
  std::FILE* file_;
  std::uint64_t size_ = 0;
  std::uint64_t position_ = 0;
  std::uint64_t held_ = 0;
};

// Coded data already in memory; running off its end raises endCode (short
// file, or corrupt where the data's length was given).
class ByteCursor {
public:
  ByteCursor(const std::uint8_t* data, std::size_t size, int endCode)
      : data_(data), size_(size), endCode_(endCode)
  {
  }
  std::size_t consumed() const { return at_; }
  std::uint8_t u8()
  {
    if (at_ >= size_)
      raise(endCode_);
    return data_[at_++];
  }
  std::int8_t s8() { return static_cast<std::int8_t>(u8()); }
  const std::uint8_t* take(std::size_t count)
  {
    if (count > size_ - at_)
      raise(endCode_);
    const std::uint8_t* from = data_ + at_;
    at_ += count;
    return from;
  }

private:
  const std::uint8_t* data_;
  std::size_t size_;
  int endCode_;
  std::size_t at_ = 0;
};

// Refuses, as soon as the header is read, an empty picture and one over the
// picture budget.
void checkSize(std::uint64_t width, std::uint64_t height);

// Sets the size and allocates. Before any buffer is made it applies
// checkSize and refuses a file too short to hold the storedBytes its pixel
// data needs at least from here (at the format's best compression), so that
// a header claiming more than the file holds costs no memory. The raster,
// and for fewer than 24 bits the 24-bit copy the loader expands it to,
// count against the budget.
void allocate(RasterRecord& raster, BoundedFile& in, std::uint64_t width, std::uint64_t height,
              int bits, std::uint64_t storedBytes = 0);

// Sets entry `index` of the raster's palette; one past its entries is
// ignored.
inline void setEntry(RasterRecord& raster, std::size_t index, std::uint8_t red,
                     std::uint8_t green, std::uint8_t blue)
{
  if (index >= raster.paletteCount)
    return;
  std::uint8_t* entry = &raster.palette[index * raster.paletteEntrySize];
  entry[0] = red;
  entry[1] = green;
  entry[2] = blue;
}

// A palette read before the raster exists: 256 red, green, blue triples.
using Palette = std::array<std::uint8_t, 256 * 3>;

// Copies all 256 entries into the raster's palette.
void applyPalette(RasterRecord& raster, const Palette& palette);

// Entry i is the gray level i.
void grayPalette(RasterRecord& raster);

// Runs of at most `longest` pixels in `runBytes` bytes each: the fewest
// bytes that can code `count` pixels.
inline std::uint64_t fewestRunBytes(std::uint64_t count, std::uint64_t longest,
                                    std::uint64_t runBytes)
{
  return (count + longest - 1) / longest * runBytes;
}

// The first byte of raster row `row`.
inline std::uint8_t* rowOf(RasterRecord& raster, std::uint64_t row)
{
  return raster.pixels.data() + row * std::uint64_t(raster.stride);
}

// Opens path and runs decode over it, as the readers of image_readers.h
// promise: 0 with the raster filled, or the error code with the raster
// emptied, left as the last image error too.
int runReader(void (*decode)(BoundedFile&, RasterRecord&), const std::string& path,
              RasterRecord* raster);

} // namespace quillet::reader_support
