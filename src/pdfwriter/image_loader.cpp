// Image files read into 24-bit RGB by their extension, with limits against hostile sizes.
#include "pdfwriter/image_loader.h"

#include "pdfwriter/image_readers.h"
#include "pdfwriter/jpeg_reader.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include <gif_lib.h>
#include <png.h>
#include <tiffio.h>

namespace quillet {

namespace {

// Holds the last image result code for this thread. The other thread-locals hold its details for
// describeImageError, and setImageError clears them whenever the code changes.
thread_local int t_lastError = 0;
thread_local int t_openError = 0;
thread_local std::uint64_t t_claimedWidth = 0;
thread_local std::uint64_t t_claimedHeight = 0;
// A fixed array, not a std::string: a thread-local with a destructor
// registers it at first use, which allocates, and glibc ends the process
// when that fails.
thread_local char t_tiffReason[256] = {};
thread_local bool t_sourceIsDevice = false;

// Frees the raster and records code, then returns code so a reader can end with return fail(...).
int fail(RasterRecord& raster, int code)
{
  freeRaster(raster);
  setImageError(code);
  return code;
}

// Makes room for rows [0, rows) of a raster whose first row allocRaster
// made: the buffer grows with the rows actually decoded, never at once to
// the size the header claims.
int growRows(RasterRecord& raster, std::uint64_t rows, std::uint64_t totalRows)
{
  // The capacity grows by doubling but never past the whole image. For example, with stride 300,
  // asking for 10 rows reserves min(totalRows * 300, max(3000, twice the old capacity)).
  const std::size_t stride = std::size_t(raster.stride);
  const std::size_t need = std::size_t(rows) * stride;
  if (need <= raster.pixels.size())
    return kImageOk;
  try {
    if (need > raster.pixels.capacity())
      raster.pixels.reserve(
          std::min(std::size_t(totalRows) * stride, std::max(need, raster.pixels.capacity() * 2)));
    raster.pixels.resize(need);
  } catch (const std::bad_alloc&) {
    // A failed allocation reports kImageNoMemory and leaves the rows already decoded in place.
    return kImageNoMemory;
  }
  return kImageOk;
}

// allocRaster for the first row only; growRows adds the others.
int allocFirstRow(RasterRecord& raster, std::int32_t height)
{
  // allocRaster checks and sizes only one row here. The full height is restored for the later row
  // loops, so the caller must check the claimed size against the budget itself.
  raster.height = 1;
  const int code = allocRaster(raster);
  raster.height = height;
  return code;
}

std::string extensionOf(const std::string& path)
{
  // Only the final path component is searched, so a dot in a directory name such as dir.x/file is
  // ignored.
  std::size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::size_t dot = name.find_last_of('.');
  if (dot == std::string::npos)
    return {};
  // Keeps at most three characters, upper-cased in ASCII. "a.tiff" gives "TIF" and is read as
  // TIFF, "a.jpeg" gives "JPE" and matches no reader, and a name without a dot gives an empty
  // string.
  std::string ext = name.substr(dot + 1, 3);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return ext;
}

// The JPEG reader's rows, copied into the raster once all are decoded.
int decodeJpeg(std::FILE* file, RasterRecord* raster)
{
  JpegRows rows(file);
  // Errors from the JPEG reader come back unchanged, and the raster is left untouched.
  if (const int code = rows.finish(); code != kImageOk)
    return code;
  const std::size_t stride = std::size_t(rows.width()) * 3;
  try {
    raster->pixels.resize(stride * std::size_t(rows.height()));
  } catch (const std::bad_alloc&) {
    return kImageNoMemory;
  }
  for (std::int32_t y = 0; y < rows.height(); ++y)
    std::memcpy(raster->pixels.data() + std::size_t(y) * stride, rows.row(y), stride);
  // The raster's size fields are set only after the copy succeeds, so a failed resize leaves them
  // as they were.
  raster->width = rows.width();
  raster->height = rows.height();
  raster->bits = 24;
  raster->stride = rows.width() * 3;
  return kImageOk;
}

// The number of ancillary chunks libpng will cache.
constexpr png_uint_32 kPngMaxChunks = 1000;
// The most bytes one ancillary chunk may take, 8 MiB.
constexpr png_alloc_size_t kPngMaxChunkBytes = 8 << 20;
// The deflate bound, shared by the PNG check and the TIFF deflate ratio.
constexpr std::uint64_t kDeflateMaxRatio = 1032;

// The largest block libpng may take: rows of the widest image allowed and
// ancillary chunks of reasonable size. A text chunk claiming a gigabyte is
// read into a buffer of its claimed length, which no other limit checks.
constexpr png_alloc_size_t kPngMaxBlock = 16 << 20;

png_voidp pngMalloc(png_structp, png_alloc_size_t size)
{
  // A null return makes libpng report running out of memory as an error, which reaches pngError
  // and the jump in decodePng.
  return size <= kPngMaxBlock ? std::malloc(size) : nullptr;
}

void pngFree(png_structp, png_voidp block)
{
  std::free(block);
}

void pngError(png_structp png, png_const_charp)
{
  // Drops the message and jumps back to the setjmp in decodePng, which returns
  // kImageLibraryFailed.
  png_longjmp(png, 1);
}

// Warnings are ignored so that they never stop decoding.
void pngWarning(png_structp, png_const_charp) {}

// Walks the chunk headers before libpng reads any: a chunk whose data runs
// past the end of the file is refused as a short file before anything is
// allocated for it. The file is left at its start.
int checkPngChunks(std::FILE* file)
{
  const std::uint64_t size = fileSize(file);
  // Starts past the 8-byte signature.
  std::uint64_t at = 8;
  unsigned char header[8];
  int code = kImageOk;
  while (at + 8 <= size) {
    if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0 ||
        std::fread(header, 1, 8, file) != 8) {
      code = kImageReadError;
      break;
    }
    const std::uint64_t length = std::uint64_t(header[0]) << 24 | std::uint64_t(header[1]) << 16 |
                                 std::uint64_t(header[2]) << 8 | header[3];
    // Data and checksum.
    if (length + 4 > size - at - 8) {
      code = kImageReadError;
      break;
    }
    // Stops at IEND, so anything after it is not checked.
    if (std::memcmp(header + 4, "IEND", 4) == 0)
      break;
    // Skips the length, type, data and checksum fields.
    at += 12 + length;
  }
  // Rewinds so that libpng reads from the signature, whatever the walk found.
  std::rewind(file);
  return code;
}

// No C++ object lives across the jump: only the caller's raster, which is
// written into, never constructed here.
int decodePng(std::FILE* file, RasterRecord* raster)
{
  if (const int code = checkPngChunks(file); code != kImageOk)
    return code;
  png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning,
                                             nullptr, pngMalloc, pngFree);
  if (!png)
    return kImageNoMemory;
  png_infop info = png_create_info_struct(png);
  // volatile because rows changes after setjmp and is read again after a longjmp.
  png_bytep* volatile rows = nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return kImageNoMemory;
  }
  // setjmp returns nonzero only when pngError jumps back. rows is still null unless the jump comes
  // from png_read_image or png_read_end.
  if (setjmp(png_jmpbuf(png))) {
    std::free(rows);
    png_destroy_read_struct(&png, &info, nullptr);
    return kImageLibraryFailed;
  }
  png_init_io(png, file);
  // Every size reaches the budget check below, which names it.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  // Ancillary chunks are read whole before any image check; these bound
  // them, and the text chunks, which need not be kept, are not read at all.
  png_set_chunk_cache_max(png, kPngMaxChunks);
  png_set_chunk_malloc_max(png, kPngMaxChunkBytes);
  // Five four-letter chunk names, each ending in its own null byte, matching the count of 5 below.
  static constexpr png_byte kSkipped[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT";
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 5);
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  int colourType = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  if (const int code = checkPictureBudget(width, height); code != kImageOk) {
    png_destroy_read_struct(&png, &info, nullptr);
    return code;
  }
  // Each row of filtered data is at least one byte more than its pixels, and
  // deflate shrinks by at most 1032 to 1.
  const std::uint64_t rawBytes = std::uint64_t(height) * (png_get_rowbytes(png, info) + 1);
  // For example, a 1000-byte file allows at most 1000 * 1032 + 1032 = 1,033,032 bytes of filtered
  // rows.
  if (rawBytes > fileSize(file) * kDeflateMaxRatio + kDeflateMaxRatio) {
    png_destroy_read_struct(&png, &info, nullptr);
    return kImageReadError;
  }
  // These transforms turn every colour type and depth into 8-bit RGB without alpha, and interlaced
  // images are merged into whole rows.
  if (colourType == PNG_COLOR_TYPE_PALETTE)
    png_set_palette_to_rgb(png);
  if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8)
    png_set_expand_gray_1_2_4_to_8(png);
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    png_set_gray_to_rgb(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // This guard confirms that the transforms above gave 3 bytes per pixel before rows are handed to
  // libpng.
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 3) {
    png_destroy_read_struct(&png, &info, nullptr);
    return kImageUnsupported;
  }
  raster->width = static_cast<std::int32_t>(width);
  raster->height = static_cast<std::int32_t>(height);
  raster->bits = 24;
  int code = allocRaster(*raster);
  if (code == kImageOk)
    rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (code == kImageOk && !rows)
    code = kImageNoMemory;
  if (code != kImageOk) {
    png_destroy_read_struct(&png, &info, nullptr);
    return code;
  }
  for (png_uint_32 y = 0; y < height; ++y)
    rows[y] = raster->pixels.data() + static_cast<std::size_t>(y) * raster->stride;
  png_read_image(png, rows);
  // Reads the chunks after the image data with no info struct to fill, so what follows the pixels
  // is consumed and dropped.
  png_read_end(png, nullptr);
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return kImageOk;
}

// How many pixel bytes one stored byte can stand for at most, or 0 when the
// compression has no useful bound (fax codes).
std::uint64_t bestTiffRatio(std::uint16_t compression)
{
  // A result of 0 turns off the size check in readTIFF. For example, LZW gives 4096 * 8 / 9 + 1 =
  // 3641.
  switch (compression) {
  case COMPRESSION_NONE:
    return 1;
  case COMPRESSION_PACKBITS:
    return 64;
  case COMPRESSION_LZW:
    return 4096 * 8 / 9 + 1;
  case COMPRESSION_ADOBE_DEFLATE:
  case COMPRESSION_DEFLATE:
    return kDeflateMaxRatio;
  default:
    return 0;
  }
}

int tiffSilent(TIFF*, void*, const char*, const char*, va_list)
{
  // Warnings are swallowed, and returning 1 lets libtiff go on.
  return 1;
}

// libtiff reads the picture through its stream, which the caller closes.
tmsize_t tiffRead(thandle_t file, void* to, tmsize_t count)
{
  return tmsize_t(std::fread(to, 1, std::size_t(count), static_cast<std::FILE*>(file)));
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t)
{
  // The file is opened read-only, so writes report zero bytes.
  return 0;
}

toff_t tiffSeek(thandle_t file, toff_t offset, int whence)
{
  auto* stream = static_cast<std::FILE*>(file);
  // An offset too large for off_t is refused as a failed seek instead of being truncated.
  if (offset > toff_t(std::numeric_limits<off_t>::max()) ||
      ::fseeko(stream, off_t(offset), whence) != 0)
    return toff_t(-1);
  return toff_t(::ftello(stream));
}

int tiffClose(thandle_t)
{
  // Does not close the stream, because the PictureFile that opened it does that.
  return 0;
}

toff_t tiffSize(thandle_t file)
{
  return fileSize(static_cast<std::FILE*>(file));
}

int tiffMap(thandle_t, void**, toff_t*)
{
  // Returning 0 refuses mapping, so libtiff reads everything through tiffRead.
  return 0;
}

void tiffUnmap(thandle_t, void*, toff_t) {}

int readGifBytes(GifFileType* gif, GifByteType* to, int count)
{
  // UserData is the stream passed to DGifOpen in readGIF.
  return int(std::fread(to, 1, std::size_t(count), static_cast<std::FILE*>(gif->UserData)));
}

// Keeps libtiff's first error, the one nearest the fault.
int tiffKeepError(TIFF*, void* reason, const char*, const char* format, va_list args)
{
  // reason is the std::string owned by readTIFF for the life of the TIFF handle.
  auto& text = *static_cast<std::string*>(reason);
  if (text.empty()) {
    char buffer[512];
    // Messages longer than 511 characters are cut.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    text = buffer;
  }
  return 1;
}

} // namespace

std::string describeImageError(const std::string& path, int code, int openError)
{
  std::string reason;
  switch (code) {
  case kImageCannotOpen: {
    char buffer[256];
    // openError is the errno value recorded by noteCannotOpen, and 0 gives the generic text.
    reason = openError ? ::strerror_r(openError, buffer, sizeof buffer) : "it cannot be opened";
    break;
  }
  case kImageNotTiff:
    return "The image file " + path + " cannot be read as TIFF: " +
           (t_lastError == kImageNotTiff && t_tiffReason[0] != 0 ? t_tiffReason
                                                                    : "libtiff gave no reason");
  case kImageOverBudget:
    // The claimed sizes are named only if they were noted for this same over-budget result.
    reason = t_lastError == kImageOverBudget
                 ? pictureBudgetRefusal(pictureFileName(path), static_cast<long long>(t_claimedWidth),
                                        static_cast<long long>(t_claimedHeight))
                 : "it is larger than the pictures that can be read";
    break;
  case kImageSourceEmpty:
    return tarvek::emptyPictureSourceRefusal(path, t_sourceIsDevice);
  case kImageSourceSilent:
    return "\"" + path + "\" is " + (t_sourceIsDevice ? "a device" : "a pipe") +
           ", not a file, and nothing came from it for " +
           std::to_string(kLongestPictureSilence.count() / 1000) + " seconds.";
  case kImageSourceTooLong:
    return "\"" + path + "\" holds more than the " +
           std::to_string(tarvek::kMostPictureFileBytes >> 20) + " MiB a picture may hold.";
  case kImageUnknownExtension:
    reason = "its name does not end in an image kind the library reads (JPG, PNG, GIF, TIF, "
             "BMP, TGA, CEL, RGB, PSD, IFF)";
    break;
  case kImageUnsupported:
    reason = "this variant of its format is not supported (such as CMYK JPEG, 16-bit "
             "samples or JPEG inside TIFF)";
    break;
  case kImageBadBits:
    reason = "its bits per pixel are not 1, 4, 8, 16, 24 or 32";
    break;
  case kImageNoMemory:
    reason = "memory ran out while reading it";
    break;
  case kImageZeroSize:
    reason = "its width or height is 0";
    break;
  case kImageReadError:
    reason = "the file ends before its image data, or could not be read";
    break;
  case kImageLibraryFailed:
    reason = "its decoder stopped at an error in the file";
    break;
  case kImageNoRaster:
    reason = "the reader was given no raster to fill";
    break;
  case kImageCorrupt:
    reason = "its image data is corrupt";
    break;
  default:
    reason = "the reader failed with code " + std::to_string(code);
  }
  return "The image file " + path + " cannot be placed: " + reason;
}

int lastImageError()
{
  return t_lastError;
}

void setImageError(int code)
{
  // Setting the code already noted keeps its details.
  if (code != t_lastError) {
    t_openError = 0;
    t_claimedWidth = t_claimedHeight = 0;
    t_tiffReason[0] = 0;
    t_sourceIsDevice = false;
  }
  t_lastError = code;
}

int lastImageOpenError()
{
  return t_openError;
}

int noteCannotOpen(int openError)
{
  // Setting kImageOk first clears the details of an earlier cannot-open result, even though the
  // code then set is the same.
  setImageError(kImageOk);
  setImageError(kImageCannotOpen);
  t_openError = openError;
  return kImageCannotOpen;
}

int checkPictureBudget(std::uint64_t width, std::uint64_t height)
{
  const auto side = static_cast<std::uint64_t>(kLargestPictureSide);
  // The sides are checked first, so the product is computed only when both are within the side
  // limit.
  if (width > side || height > side ||
      width * height > static_cast<std::uint64_t>(kLargestPicturePixels))
    return noteOverBudget(width, height);
  return kImageOk;
}

int noteOverBudget(std::uint64_t width, std::uint64_t height)
{
  setImageError(kImageOk);
  setImageError(kImageOverBudget);
  t_claimedWidth = width;
  t_claimedHeight = height;
  return kImageOverBudget;
}

int noteNotTiff(const std::string& reason)
{
  setImageError(kImageOk);
  setImageError(kImageNotTiff);
  std::size_t kept = std::min(reason.size(), sizeof t_tiffReason - 1);
  // Cut at a character's start, never inside one.
  while (kept > 0 && kept < reason.size() && (static_cast<unsigned char>(reason[kept]) & 0xC0) == 0x80)
    --kept;
  std::memcpy(t_tiffReason, reason.data(), kept);
  t_tiffReason[kept] = 0;
  return kImageNotTiff;
}

int notePictureSource(int code, bool device)
{
  setImageError(kImageOk);
  setImageError(code);
  t_sourceIsDevice = device;
  return code;
}

void initRaster(RasterRecord& raster)
{
  raster = RasterRecord{};
}

void freeRaster(RasterRecord& raster)
{
  // Swapping with empty vectors releases their storage, which clear alone would keep.
  std::vector<std::uint8_t>().swap(raster.pixels);
  std::vector<std::uint8_t>().swap(raster.palette);
  raster.width = raster.height = 0;
  raster.bits = 0;
  raster.paletteCount = 0;
  raster.paletteEntrySize = 0;
  raster.stride = 0;
  raster.padded = 0;
  // -1 is the value readers leave when no transparent index is set.
  raster.transparentIndex = -1;
  raster.swapRedBlue = 0;
}

int allocRaster(RasterRecord& raster)
{
  // The error state is cleared first, so success leaves kImageOk and each failure records its own
  // code.
  setImageError(kImageOk);
  auto result = [](int code) {
    setImageError(code);
    return code;
  };
  if (raster.width <= 0 || raster.height <= 0)
    return result(kImageZeroSize);
  if (checkPictureBudget(std::uint64_t(raster.width), std::uint64_t(raster.height)) != kImageOk)
    return kImageOverBudget;
  switch (raster.bits) {
  case 1:
  case 4:
  case 8:
  case 16:
  case 24:
  case 32:
    break;
  default:
    return result(kImageBadBits);
  }
  // Bytes per row are rounded up to whole bytes: width 10 at 4 bits gives 5 bytes, and padding
  // then rounds that to 8.
  std::uint64_t stride = (std::uint64_t(raster.bits) * std::uint64_t(raster.width) + 7) / 8;
  if (raster.padded)
    stride = (stride + 3) & ~std::uint64_t(3);
  if (stride * std::uint64_t(raster.height) > kMaxRasterBytes)
    return result(kImageNoMemory);
  try {
    raster.palette.clear();
    raster.pixels.clear();
    if (raster.bits <= 8) {
      // An entry size of 4 set by the caller is kept. Otherwise padded rasters get 4-byte entries
      // and others get 3.
      if (raster.paletteEntrySize != 4)
        raster.paletteEntrySize = raster.padded ? 4 : 3;
      // Paletted rasters always get 2^bits entries, zero-filled. Deeper rasters keep the empty
      // palette cleared above.
      raster.paletteCount = static_cast<std::uint16_t>(1u << raster.bits);
      raster.palette.assign(std::size_t(raster.paletteCount) * raster.paletteEntrySize, 0);
    }
    raster.stride = static_cast<std::int32_t>(stride);
    raster.pixels.assign(stride * std::uint64_t(raster.height), 0);
  } catch (const std::bad_alloc&) {
    std::vector<std::uint8_t>().swap(raster.palette);
    std::vector<std::uint8_t>().swap(raster.pixels);
    // Both buffers are released so that a failed raster holds no memory.
    return result(kImageNoMemory);
  }
  return kImageOk;
}

int expandToRGB(RasterRecord& raster)
{
  if (raster.width <= 0 || raster.height <= 0)
    return kImageZeroSize;
  if (raster.bits != 1 && raster.bits != 4 && raster.bits != 8)
    return kImageBadBits;
  std::size_t outStride = std::size_t(raster.width) * 3;
  // Padded output rows keep 4-byte alignment until normaliseRaster packs them.
  if (raster.padded)
    outStride = (outStride + 3) & ~std::size_t(3);
  try {
    std::vector<std::uint8_t> out(outStride * raster.height, 0);
    const std::size_t entry = raster.paletteEntrySize;
    for (std::int32_t y = 0; y < raster.height; ++y) {
      const std::uint8_t* row = raster.pixels.data() + std::size_t(y) * raster.stride;
      std::uint8_t* target = out.data() + std::size_t(y) * outStride;
      for (std::int32_t x = 0; x < raster.width; ++x) {
        unsigned index = 0;
        if (raster.bits == 8)
          index = row[x];
        else if (raster.bits == 4)
          index = (row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
        else
          index = (row[x / 8] >> (7 - x % 8)) & 0x01;
        // An index beyond the palette leaves its pixel black, because out starts zero-filled.
        if (index < raster.paletteCount)
          std::memcpy(target + std::size_t(x) * 3, &raster.palette[index * entry], 3);
      }
    }
    // The raster is switched to the new pixels and its format only after the whole conversion
    // succeeds, so a failed allocation leaves it unchanged.
    raster.pixels = std::move(out);
  } catch (const std::bad_alloc&) {
    return kImageNoMemory;
  }
  raster.bits = 24;
  raster.stride = static_cast<std::int32_t>(outStride);
  std::vector<std::uint8_t>().swap(raster.palette);
  raster.paletteCount = 0;
  raster.paletteEntrySize = 0;
  return kImageOk;
}

namespace {

template <typename Convert>
int convertTo24(RasterRecord& raster, int bits, int inBytes, Convert convert)
{
  if (raster.bits != bits)
    return kImageBadBits;
  const std::size_t outStride = std::size_t(raster.width) * 3;
  try {
    // Output rows are always packed at width * 3, whatever the input stride.
    std::vector<std::uint8_t> out(outStride * raster.height);
    for (std::int32_t y = 0; y < raster.height; ++y) {
      const std::uint8_t* row = raster.pixels.data() + std::size_t(y) * raster.stride;
      std::uint8_t* target = out.data() + std::size_t(y) * outStride;
      for (std::int32_t x = 0; x < raster.width; ++x)
        convert(row + std::size_t(x) * inBytes, target + std::size_t(x) * 3);
    }
    raster.pixels = std::move(out);
  } catch (const std::bad_alloc&) {
    return kImageNoMemory;
  }
  raster.bits = 24;
  raster.stride = static_cast<std::int32_t>(outStride);
  return kImageOk;
}

} // namespace

int convert16To24(RasterRecord& raster)
{
  return convertTo24(raster, 16, 2, [](const std::uint8_t* in, std::uint8_t* out) {
    // Reads a little-endian word. Its low five bits go to byte 0, bits 5 to 9 to byte 1 and bits
    // 10 to 14 to byte 2, each scaled up so that 31 becomes 248. The top bit is dropped.
    unsigned v = in[0] | (unsigned(in[1]) << 8);
    out[0] = static_cast<std::uint8_t>((v << 3) & 0xF8);
    out[1] = static_cast<std::uint8_t>((v >> 2) & 0xF8);
    out[2] = static_cast<std::uint8_t>((v >> 7) & 0xF8);
  });
}

int convert32To24(RasterRecord& raster)
{
  return convertTo24(raster, 32, 4,
                     [](const std::uint8_t* in, std::uint8_t* out) { std::memcpy(out, in, 3); });
}

int normaliseRaster(RasterRecord& raster)
{
  int code = kImageOk;
  switch (raster.bits) {
  case 1:
  case 4:
  case 8:
    code = expandToRGB(raster);
    break;
  case 16:
    code = convert16To24(raster);
    break;
  case 32:
    code = convert32To24(raster);
    break;
  case 24:
    break;
  default:
    code = kImageBadBits;
  }
  if (code != kImageOk)
    return code;
  // Packed rows for the caller; a padded raster drops its row ends here.
  const std::size_t packed = std::size_t(raster.width) * 3;
  if (std::size_t(raster.stride) != packed) {
    // Rows move forward in place, and since packed is less than the stride a destination never
    // overtakes a row not yet moved. Row 0 is already in place.
    for (std::int32_t y = 1; y < raster.height; ++y)
      std::memmove(raster.pixels.data() + y * packed,
                   raster.pixels.data() + std::size_t(y) * raster.stride, packed);
    raster.pixels.resize(packed * raster.height);
    raster.stride = static_cast<std::int32_t>(packed);
  }
  if (raster.swapRedBlue) {
    // Swaps bytes 0 and 2 of every pixel, then clears the flag so a second call does not swap
    // again.
    for (std::size_t i = 0; i + 2 < raster.pixels.size(); i += 3)
      std::swap(raster.pixels[i], raster.pixels[i + 2]);
    raster.swapRedBlue = 0;
  }
  return kImageOk;
}

namespace {

int readWith(int (*decode)(std::FILE*, RasterRecord*), const std::string& path,
             RasterRecord* raster)
{
  if (!raster) {
    setImageError(kImageNoRaster);
    return kImageNoRaster;
  }
  PictureFile file;
  int code = file.open(path);
  if (code == kImageOk)
    code = decode(file.stream(), raster);
  // On any failure, fail frees whatever the decoder put in the raster.
  if (code != kImageOk)
    return fail(*raster, code);
  return kImageOk;
}

} // namespace

int readJPEG(const std::string& path, RasterRecord* raster)
{
  return readWith(decodeJpeg, path, raster);
}

int readPNG(const std::string& path, RasterRecord* raster)
{
  return readWith(decodePng, path, raster);
}

namespace {

// An LZW code of at most 12 bits stands for at most 4096 pixels.
constexpr std::uint64_t kLzwMaxPixelsPerByte = 4096 * 8 / 12 + 1;

// The first image of the file, read record by record so that nothing is
// allocated beyond what its descriptor, checked against the file's size,
// allows; later images are never read. Rows come back top to bottom.
int readFirstGifImage(GifFileType* gif, std::uint64_t bytes, std::vector<GifPixelType>& pixels,
                      GifImageDesc& desc, GraphicsControlBlock& control)
{
  GifRecordType type = UNDEFINED_RECORD_TYPE;
  do {
    if (DGifGetRecordType(gif, &type) != GIF_OK)
      return kImageLibraryFailed;
    if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* block = nullptr;
      if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return kImageLibraryFailed;
      // A graphics control block met before the image supplies its transparent index. Every
      // extension's sub-blocks are drained until the block pointer is null.
      if (code == GRAPHICS_EXT_FUNC_CODE && block)
        DGifExtensionToGCB(block[0], block + 1, &control);
      while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
          return kImageLibraryFailed;
    } else if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif) != GIF_OK)
        return kImageLibraryFailed;
      desc = gif->Image;
      if (desc.Width <= 0 || desc.Height <= 0)
        return kImageCorrupt;
      const std::uint64_t count = std::uint64_t(desc.Width) * std::uint64_t(desc.Height);
      if (const int code = checkPictureBudget(std::uint64_t(desc.Width), std::uint64_t(desc.Height));
          code != kImageOk)
        return code;
      // For example, a 1000-byte file may claim at most 2,731,000 pixels.
      if (count > bytes * kLzwMaxPixelsPerByte)
        return kImageReadError;
      try {
        pixels.assign(count, 0);
      } catch (const std::bad_alloc&) {
        return kImageNoMemory;
      }
      // Interlaced images store rows 0, 8, 16 and so on first, then from 4 every 8, from 2 every
      // 4, and finally the odd rows.
      static constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
      const int passes = desc.Interlace ? 4 : 1;
      for (int pass = 0; pass < passes; ++pass) {
        const int step = desc.Interlace ? kStep[pass] : 1;
        for (int y = desc.Interlace ? kStart[pass] : 0; y < desc.Height; y += step)
          if (DGifGetLine(gif, &pixels[std::size_t(y) * desc.Width], desc.Width) != GIF_OK)
            return kImageLibraryFailed;
      }
      return kImageOk;
    }
  } while (type != TERMINATE_RECORD_TYPE);
  // Reaching the end of the file before any image descriptor counts as corruption.
  return kImageCorrupt;
}

} // namespace

int readGIF(const std::string& path, RasterRecord* raster)
{
  if (!raster) {
    setImageError(kImageNoRaster);
    return kImageNoRaster;
  }
  PictureFile file;
  if (const int code = file.open(path); code != kImageOk)
    return fail(*raster, code);
  int error = 0;
  GifFileType* gif = DGifOpen(file.stream(), readGifBytes, &error);
  if (!gif)
    return fail(*raster, error == D_GIF_ERR_NOT_ENOUGH_MEM ? kImageNoMemory : noteCannotOpen(0));
  auto finish = [&](int code) {
    int closeError = 0;
    // Closes the handle exactly once. A close failure changes only a result that would otherwise
    // be success.
    if (DGifCloseFile(gif, &closeError) != GIF_OK && code == kImageOk)
      code = kImageLibraryFailed;
    return code == kImageOk ? kImageOk : fail(*raster, code);
  };
  if (const int code = checkPictureBudget(std::uint64_t(gif->SWidth), std::uint64_t(gif->SHeight));
      code != kImageOk)
    return finish(code);
  const std::uint64_t bytes = fileSize(file.stream());
  std::vector<GifPixelType> indices;
  GifImageDesc desc{};
  GraphicsControlBlock control{};
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  if (int code = readFirstGifImage(gif, bytes, indices, desc, control); code != kImageOk)
    return finish(code);
  // A local colour map takes precedence over the global one. An image with neither is refused.
  const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
  if (!map || !map->Colors)
    return finish(kImageCorrupt);
  // The raster covers the logical screen, not just the image rectangle, so it is allocated and
  // budget-checked at the screen's size.
  raster->width = gif->SWidth;
  raster->height = gif->SHeight;
  raster->bits = 8;
  if (int code = allocRaster(*raster); code != kImageOk)
    return finish(code);
  if (control.TransparentColor != NO_TRANSPARENT_COLOR)
    raster->transparentIndex = static_cast<std::int16_t>(control.TransparentColor);
  // Copies at most 256 entries, and any missing entries stay black.
  const int entries = std::min(map->ColorCount, int(raster->paletteCount));
  for (int i = 0; i < entries; ++i) {
    std::uint8_t* entry = &raster->palette[std::size_t(i) * raster->paletteEntrySize];
    entry[0] = map->Colors[i].Red;
    entry[1] = map->Colors[i].Green;
    entry[2] = map->Colors[i].Blue;
  }
  // Areas outside the image rectangle show the background index.
  std::fill(raster->pixels.begin(), raster->pixels.end(),
            static_cast<std::uint8_t>(gif->SBackGroundColor));
  // The rectangle is clipped to the screen, which some writers exceed.
  const int left = std::max(desc.Left, 0);
  const int top = std::max(desc.Top, 0);
  const int right = std::min(desc.Left + desc.Width, raster->width);
  const int bottom = std::min(desc.Top + desc.Height, raster->height);
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x)
      raster->pixels[std::size_t(y) * raster->stride + x] =
          indices[std::size_t(y - desc.Top) * desc.Width + (x - desc.Left)];
  return finish(kImageOk);
}

int readTIFF(const std::string& path, RasterRecord* raster)
{
  if (!raster) {
    setImageError(kImageNoRaster);
    return kImageNoRaster;
  }
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options)
    return fail(*raster, kImageNoMemory);
  std::string reason;
  // The handler collects libtiff's first error message into reason, which noteNotTiff later
  // records.
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffKeepError, &reason);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffSilent, nullptr);
  // Strip tables and tag arrays of hostile size fail instead of allocating.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(kMaxRasterBytes));
  PictureFile file;
  if (const int code = file.open(path); code != kImageOk) {
    TIFFOpenOptionsFree(options);
    return fail(*raster, code);
  }
  TIFF* tif = TIFFClientOpenExt(path.c_str(), "r", file.stream(), tiffRead, tiffWrite, tiffSeek,
                                tiffClose, tiffSize, tiffMap, tiffUnmap, options);
  // The options are needed only while opening, so they are freed right away on both paths.
  TIFFOpenOptionsFree(options);
  if (!tif)
    return fail(*raster, noteNotTiff(reason));
  auto finish = [&](int code) {
    // Closes the TIFF handle once on every path, then frees the raster on failure.
    TIFFClose(tif);
    return code == kImageOk ? kImageOk : fail(*raster, code);
  };
  std::uint32_t width = 0, height = 0, rowsPerStrip = 0;
  std::uint16_t compression = 1, photometric = 0, bitsPerSample = 1, samples = 1;
  std::uint16_t orientation = 1, planar = 1;
  // A missing width or height stays 0, passes the budget, and is refused as kImageZeroSize by
  // allocRaster.
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
    return finish(kImageCorrupt);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
  if (photometric == PHOTOMETRIC_YCBCR || photometric == PHOTOMETRIC_CIELAB ||
      photometric == PHOTOMETRIC_LOGL || photometric == PHOTOMETRIC_LOGLUV)
    return finish(kImageUnsupported);
  // Bits per pixel: 8-bit RGB gives 24, and RGB with one extra sample gives 32.
  const long bits = long(bitsPerSample) * samples;
  // Separate planes and 16-bit pixels (16-bit gray, gray with alpha) are
  // not 5-5-5 words; they are refused rather than misread.
  if (planar != PLANARCONFIG_CONTIG || bits == 16)
    return finish(kImageUnsupported);
  if (bits == 32) {
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    // 32 bits are accepted only with an extra-samples tag, which marks the fourth byte that
    // convert32To24 drops.
    if (!TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra) || extraCount == 0)
      return finish(kImageUnsupported);
  }
  if (bits <= 8 && photometric != PHOTOMETRIC_MINISWHITE && photometric != PHOTOMETRIC_MINISBLACK &&
      photometric != PHOTOMETRIC_PALETTE)
    return finish(kImageUnsupported);
  if ((bits == 24 || bits == 32) && (photometric != PHOTOMETRIC_RGB || bitsPerSample != 8))
    return finish(kImageUnsupported);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
  if (TIFFGetField(tif, TIFFTAG_ORIENTATION, &orientation) && orientation != ORIENTATION_TOPLEFT &&
      orientation != ORIENTATION_BOTLEFT)
    return finish(kImageUnsupported);
  if (compression == COMPRESSION_OJPEG || compression == COMPRESSION_JPEG || compression == 34661)
    return finish(kImageUnsupported);
  // The size is checked here because allocFirstRow sizes only one row.
  if (const int code = checkPictureBudget(width, height); code != kImageOk)
    return finish(code);
  if (bits > 32)
    return finish(kImageBadBits);
  if (const std::uint64_t ratio = bestTiffRatio(compression);
      ratio && std::uint64_t(width) * height * std::uint64_t(bits) / 8 > fileSize(file.stream()) * ratio)
    return finish(kImageReadError);
  raster->width = static_cast<std::int32_t>(width);
  raster->bits = static_cast<std::uint8_t>(bits);
  if (int code = allocFirstRow(*raster, static_cast<std::int32_t>(height)); code != kImageOk)
    return finish(code);
  // A missing, zero or oversized value means that one strip holds every row.
  if (rowsPerStrip == 0 || rowsPerStrip > height)
    rowsPerStrip = height;
  const tmsize_t scanline = TIFFScanlineSize(tif);
  // Each decoded row must cover at least the raster's row bytes copied from it.
  if (scanline < raster->stride)
    return finish(kImageCorrupt);
  std::vector<std::uint8_t> strip;
  try {
    strip.resize(std::size_t(scanline) * rowsPerStrip);
  } catch (const std::bad_alloc&) {
    return finish(kImageNoMemory);
  }
  const std::uint32_t strips = TIFFNumberOfStrips(tif);
  std::uint32_t row = 0;
  for (std::uint32_t s = 0; s < strips && row < height; ++s) {
    // The last strip may hold fewer rows than rowsPerStrip.
    const std::uint32_t rows = std::min(rowsPerStrip, height - row);
    if (TIFFReadEncodedStrip(tif, s, strip.data(), tmsize_t(rows) * scanline) < 0)
      return finish(noteNotTiff(reason));
    if (int code = growRows(*raster, row + rows, height); code != kImageOk)
      return finish(code);
    for (std::uint32_t r = 0; r < rows; ++r, ++row)
      std::memcpy(raster->pixels.data() + std::size_t(row) * raster->stride,
                  strip.data() + std::size_t(r) * scanline, raster->stride);
  }
  // The file held fewer strips than its height needs.
  if (row < height)
    return finish(kImageReadError);
  if (orientation == ORIENTATION_BOTLEFT)
    for (std::uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(raster->pixels.begin() + std::size_t(top) * raster->stride,
                       raster->pixels.begin() + std::size_t(top + 1) * raster->stride,
                       raster->pixels.begin() + std::size_t(bottom) * raster->stride);
  if (bits <= 8) {
    const int count = raster->paletteCount;
    const int entry = raster->paletteEntrySize;
    if (photometric == PHOTOMETRIC_PALETTE) {
      std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
      if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
        return finish(kImageCorrupt);
      // Some writers store 8-bit values in the 16-bit map.
      bool wide = false;
      // If any entry reaches 256 the map holds 16-bit values, scaled so that 65535 becomes 255.
      // Otherwise the low bytes are used as they are.
      for (int i = 0; i < count; ++i)
        wide = wide || red[i] >= 256 || green[i] >= 256 || blue[i] >= 256;
      auto value = [wide](std::uint16_t v) {
        return static_cast<std::uint8_t>(wide ? v / 257 : v & 0xFF);
      };
      for (int i = 0; i < count; ++i) {
        raster->palette[std::size_t(i) * entry] = value(red[i]);
        raster->palette[std::size_t(i) * entry + 1] = value(green[i]);
        raster->palette[std::size_t(i) * entry + 2] = value(blue[i]);
      }
    } else {
      for (int i = 0; i < count; ++i) {
        // Spreads the levels evenly over 0 to 255: with 16 entries, entry i gets i * 17.
        // MinIsWhite reverses the ramp.
        int level = i * 255 / (count - 1);
        if (photometric == PHOTOMETRIC_MINISWHITE)
          level = 255 - level;
        std::memset(&raster->palette[std::size_t(i) * entry], level, 3);
      }
    }
  }
  return finish(kImageOk);
}

std::unique_ptr<LoadedImage> loadImageFile(const std::string& path)
{
  RasterRecord raster;
  initRaster(raster);
  setImageError(kImageOk);
  const std::string ext = extensionOf(path);
  // Readers may leave paletted, 16-bit, 32-bit or padded rasters, and normaliseRaster turns each
  // of them into packed 24-bit rows.
  int code = kImageOk;
  if (ext == "TIF")
    code = readTIFF(path, &raster);
  else if (ext == "PNG")
    code = readPNG(path, &raster);
  else if (ext == "JPG")
    code = readJPEG(path, &raster);
  else if (ext == "GIF")
    code = readGIF(path, &raster);
  else if (ext == "BMP")
    code = readBMP(path, &raster);
  else if (ext == "TGA")
    code = readTGA(path, &raster);
  else if (ext == "CEL")
    code = readCEL(path, &raster);
  else if (ext == "RGB")
    code = readSGI(path, &raster);
  else if (ext == "PSD")
    code = readPSD(path, &raster);
  else if (ext == "IFF")
    code = readIFF(path, &raster);
  else
    code = kImageUnknownExtension;
  if (code == kImageOk)
    code = normaliseRaster(raster);
  if (code != kImageOk) {
    // Setting the same code again keeps the details a reader noted, such as the claimed size of an
    // over-budget picture.
    setImageError(code);
    return nullptr;
  }
  try {
    auto image = std::make_unique<LoadedImage>();
    image->width = raster.width;
    image->height = raster.height;
    // Moves the packed RGB rows into the result, so pixels holds width * 3 bytes per row.
    image->pixels = std::move(raster.pixels);
    return image;
  } catch (const std::bad_alloc&) {
    setImageError(kImageNoMemory);
    return nullptr;
  }
}

ImageRows::ImageRows(const std::string& path)
{
  setImageError(kImageOk);
  // Only JPEG files are read row by row. Every other kind is loaded whole here, and its result
  // code is kept for finish.
  if (extensionOf(path) != "JPG") {
    m_whole = loadImageFile(path);
    m_code = m_whole ? kImageOk : lastImageError();
    return;
  }
  if (m_code = m_file.open(path); m_code != kImageOk)
    return;
  // The JPEG reader reads from m_file's stream, which is why the file is opened first and its code
  // checked.
  m_jpeg = std::make_unique<JpegRows>(m_file.stream());
}

ImageRows::~ImageRows() = default;

std::int32_t ImageRows::width() const
{
  return m_jpeg ? m_jpeg->width() : m_whole ? m_whole->width : 0;
}

std::int32_t ImageRows::height() const
{
  return m_jpeg ? m_jpeg->height() : m_whole ? m_whole->height : 0;
}

const unsigned char* ImageRows::row(int y)
{
  if (m_jpeg)
    return m_jpeg->row(y);
  // Rows of a whole image are packed at width * 3 bytes, and a row out of range gives null.
  if (!m_whole || y < 0 || y >= m_whole->height)
    return nullptr;
  return m_whole->pixels.data() + std::size_t(y) * std::size_t(m_whole->width) * 3;
}

int ImageRows::finish()
{
  // For JPEG the final code comes from the row reader. For whole images it is the code kept since
  // construction.
  if (m_jpeg)
    m_code = m_jpeg->finish();
  setImageError(m_code);
  return m_code;
}

} // namespace quillet
