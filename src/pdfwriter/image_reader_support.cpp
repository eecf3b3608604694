// The out-of-line parts of what the picture readers share: the bounded
// file's positioning, the raster's allocation, palettes and the reader entry.

#include "pdfwriter/image_reader_support.h"

#include <new>

namespace quillet::reader_support {

// Shared pieces for the picture readers. BoundedFile measures the file once, so each read, block
// and skip is checked against the bytes left, and hold counts every buffer against
// kMaxRasterBytes. allocate checks the size and that tally before allocRaster makes anything.
// runReader opens the file, runs a decoder, and turns a ReadFailure or bad_alloc into a code.
BoundedFile::BoundedFile(std::FILE* file) : file_(file)
{
  // The size comes from seeking to the end and back; a stream that cannot seek fails here as
  // kImageReadError.
  if (std::fseek(file_, 0, SEEK_END) != 0)
    raise(kImageReadError);
  const long end = std::ftell(file_);
  if (end < 0 || std::fseek(file_, 0, SEEK_SET) != 0)
    raise(kImageReadError);
  size_ = static_cast<std::uint64_t>(end);
}

Bytes BoundedFile::block(std::uint64_t count)
{
  // Checked before hold, so nothing is counted or allocated for bytes the file lacks.
  if (count > remaining())
    raise(kImageReadError);
  hold(count);
  Bytes bytes(static_cast<std::size_t>(count));
  read(bytes.data(), bytes.size());
  return bytes;
}

void BoundedFile::skip(std::uint64_t count)
{
  if (count > remaining())
    raise(kImageReadError);
  seek(position_ + count);
}

void BoundedFile::seek(std::uint64_t offset)
{
  // An offset equal to the size is allowed, landing at the end.
  if (offset > size_)
    raise(kImageCorrupt);
  if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
    raise(kImageReadError);
  position_ = offset;
}

void checkSize(std::uint64_t width, std::uint64_t height)
{
  if (width == 0 || height == 0)
    raise(kImageZeroSize);
  if (checkPictureBudget(width, height) != kImageOk)
    raise(kImageOverBudget);
}

void allocate(RasterRecord& raster, BoundedFile& in, std::uint64_t width, std::uint64_t height,
              int bits, std::uint64_t storedBytes)
{
  checkSize(width, height);
  if (storedBytes > in.remaining())
    raise(kImageReadError);
  // Rows are padded to 4 bytes: width 3 at 8 bits gives (24 + 31) / 32 * 4 = 4.
  const std::uint64_t stride = (width * std::uint64_t(bits) + 31) / 32 * 4;
  in.hold(stride * height);
  // Below 24 bits, the 24-bit copy the loader later makes also counts against the tally.
  if (bits < 24)
    in.hold(width * height * 3);
  raster.width = static_cast<std::int32_t>(width);
  raster.height = static_cast<std::int32_t>(height);
  raster.bits = static_cast<std::uint8_t>(bits);
  if (int code = allocRaster(raster); code != kImageOk)
    raise(code);
}

void applyPalette(RasterRecord& raster, const Palette& palette)
{
  // setEntry drops indices past paletteCount, so a 4-bit raster keeps the first 16 entries.
  for (std::size_t i = 0; i < 256; ++i)
    setEntry(raster, i, palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]);
}

void grayPalette(RasterRecord& raster)
{
  for (std::size_t i = 0; i < raster.paletteCount; ++i)
    setEntry(raster, i, std::uint8_t(i), std::uint8_t(i), std::uint8_t(i));
}

int runReader(void (*decode)(BoundedFile&, RasterRecord&), const std::string& path,
              RasterRecord* raster)
{
  if (!raster) {
    setImageError(kImageNoRaster);
    return kImageNoRaster;
  }
  initRaster(*raster);
  PictureFile file;
  int code = file.open(path);
  if (code == kImageOk) {
    try {
      BoundedFile bytes(file.stream());
      decode(bytes, *raster);
    } catch (const ReadFailure& failure) {
      code = failure.code;
    } catch (const std::bad_alloc&) {
      code = kImageNoMemory;
    }
  }
  if (code != kImageOk)
    freeRaster(*raster);
  // Runs on success too, setting the last image error back to 0.
  setImageError(code);
  return code;
}

} // namespace quillet::reader_support
