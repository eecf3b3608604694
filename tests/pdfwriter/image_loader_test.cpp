// Tests of the image loader: each format's pixels, refused colour spaces, hostile files, error reasons.
#include "pdfwriter/image_fixtures.h"
#include "pdfwriter/image_loader.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace quillet {
namespace {

using tarvek::test::ScratchDir;
using test::Bytes;

// Prints at most the first 48 bytes, with a bar after each third so pixel boundaries show; for
// example {1, 2, 3, 4} becomes "1 2 3 | 4 ".
std::string describe(const Bytes& bytes)
{
  std::ostringstream out;
  for (std::size_t i = 0; i < bytes.size() && i < 48; ++i)
    out << int(bytes[i]) << (i % 3 == 2 ? " | " : " ");
  return out.str();
}

// Loads `path` and expects exactly these pixels.
void expectPixels(const std::filesystem::path& path, int width, int height, const Bytes& rgb,
                  const std::string& name)
{
  const auto image = loadImageFile(path);
  ASSERT_TRUE(image) << name << ": error " << lastImageError();
  EXPECT_EQ(image->width, width) << name;
  EXPECT_EQ(image->height, height) << name;
  // Every successful load is expected to come back as 24-bit RGB.
  EXPECT_EQ(image->bitsPerPixel, 24) << name;
  EXPECT_EQ(image->pixels, rgb) << name << "\n got " << describe(image->pixels) << "\nwant "
                                << describe(rgb);
}

// Checks both that the load fails and that it leaves this code in lastImageError.
void expectError(const std::filesystem::path& path, int code, const std::string& name)
{
  EXPECT_FALSE(loadImageFile(path)) << name;
  EXPECT_EQ(lastImageError(), code) << name;
}

// An odd width, so rows of depths below 8 bits end in a part-filled byte.
constexpr int kW = 7, kH = 3;

std::uint16_t sampleOf(int x, int y, int c, int range)
{
  return static_cast<std::uint16_t>((x * 37 + y * 91 + c * 53) % range);
}

TEST(ImageLoaderTest, readerIsChosenByTheLastExtension)
{
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("dir.v2"));
  Bytes gray(16 * 8, 100);
  // Every one of these names holds JPEG data, so only the name decides which reader runs.
  for (const char* name : {"photo.jpg", "PHOTO.Jpg", "dir.v2/photo.jpg", "photo.jpeg", "photo",
                           "archive.tar.gz", "x.bmp"})
    test::writeJpegFile(dir.file(name), 16, 8, 1, JCS_GRAYSCALE, gray, 100);
  test::PngFixture png{2, 1, PNG_COLOR_TYPE_RGB, 8, false, {1, 2, 3, 4, 5, 6}, {}, {}};
  test::writePngFile(dir.file("photo.v2.png"), png);
  test::TiffFixture tiff{2, 1, 8,  3,  PHOTOMETRIC_RGB,   COMPRESSION_NONE, 0,
                         1, 0, -1, {}, {1, 2, 3, 4, 5, 6}};
  test::writeTiffFile(dir.file("photo.tiff"), tiff);

  for (const char* name :
       {"photo.jpg", "PHOTO.Jpg", "dir.v2/photo.jpg", "photo.v2.png", "photo.tiff"}) {
    // Of these, the last extension matches case-insensitively, a dot in a directory name is not
    // taken, and a name with two dots uses its last part.
    EXPECT_TRUE(loadImageFile(dir.file(name))) << name << ": error " << lastImageError();
    // A successful load leaves error code 0.
    EXPECT_EQ(lastImageError(), 0) << name;
  }
  for (const char* name : {"photo.jpeg", "photo", "archive.tar.gz"})
    expectError(dir.file(name), kImageUnknownExtension, name);
  // The name picks the BMP reader, which cannot read the JPEG bytes, so the failure is corruption
  // rather than an unknown extension.
  expectError(dir.file("x.bmp"), kImageCorrupt, "x.bmp");
  expectError(dir.file("missing.png"), kImageCannotOpen, "missing.png");
  for (const char* name : {"missing.jpg", "missing.gif", "missing.tif"})
    expectError(dir.file(name), kImageCannotOpen, name);
}

TEST(ImageLoaderTest, jpegGivesRgbAndRefusesOtherColourSpaces)
{
  ScratchDir dir;
  // A flat colour survives quality 100 within a step of rounding (an edge
  // would not: the chroma is smoothed across it); the gray halves are exact
  // but for rounding.
  Bytes rgb(32 * 16 * 3), gray(32 * 16), cmyk(32 * 16 * 4, 10);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool left = x < 16;
      std::uint8_t* p = &rgb[(y * 32 + x) * 3];
      p[0] = 200;
      p[1] = 40;
      p[2] = 90;
      gray[y * 32 + x] = left ? 30 : 220;
    }
  test::writeJpegFile(dir.file("rgb.jpg"), 32, 16, 3, JCS_RGB, rgb, 100);
  test::writeJpegFile(dir.file("gray.jpg"), 32, 16, 1, JCS_GRAYSCALE, gray, 100);
  test::writeJpegFile(dir.file("cmyk.jpg"), 32, 16, 4, JCS_CMYK, cmyk, 100);
  // The length is given explicitly because the literal holds zero bytes, which would otherwise end
  // the string early.
  dir.write("corrupt.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00garbage", 17));

  auto image = loadImageFile(dir.file("rgb.jpg"));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->pixels.size(), rgb.size());
  for (std::size_t i = 0; i < rgb.size(); ++i)
    ASSERT_NEAR(image->pixels[i], rgb[i], 2) << "byte " << i;

  image = loadImageFile(dir.file("gray.jpg"));
  ASSERT_TRUE(image);
  ASSERT_EQ(image->pixels.size(), gray.size() * 3);
  for (std::size_t i = 0; i < gray.size(); ++i) {
    // A gray JPEG is expanded to three equal channels per pixel.
    EXPECT_EQ(image->pixels[3 * i], image->pixels[3 * i + 1]) << "pixel " << i;
    EXPECT_EQ(image->pixels[3 * i], image->pixels[3 * i + 2]) << "pixel " << i;
    ASSERT_NEAR(image->pixels[3 * i], gray[i], 1) << "pixel " << i;
  }
  // A CMYK JPEG is refused as unsupported rather than converted.
  expectError(dir.file("cmyk.jpg"), kImageUnsupported, "CMYK");
  expectError(dir.file("corrupt.jpg"), kImageLibraryFailed, "corrupt header");
}

// Every PNG arrives as 8-bit RGB whatever its colour type and depth.
TEST(ImageLoaderTest, pngOfEveryKindBecomes8BitRgb)
{
  ScratchDir dir;
  // A 256-entry palette whose colours differ by index; each palette case takes its first 2^depth
  // entries.
  Bytes palette;
  for (int i = 0; i < 256; ++i)
    for (int c = 0; c < 3; ++c)
      palette.push_back(static_cast<std::uint8_t>((i * 7 + c * 80) & 0xFF));
  const struct {
    const char* name;
    int colourType;
    int depth;
    bool interlaced;
  } cases[] = {
      {"gray 1", PNG_COLOR_TYPE_GRAY, 1, false},
      {"gray 2", PNG_COLOR_TYPE_GRAY, 2, false},
      {"gray 4", PNG_COLOR_TYPE_GRAY, 4, false},
      {"gray 8", PNG_COLOR_TYPE_GRAY, 8, false},
      {"gray 16", PNG_COLOR_TYPE_GRAY, 16, false},
      {"gray alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
      {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, false},
      {"palette 2", PNG_COLOR_TYPE_PALETTE, 2, false},
      {"palette 4", PNG_COLOR_TYPE_PALETTE, 4, false},
      {"palette 8", PNG_COLOR_TYPE_PALETTE, 8, false},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16, false},
      {"rgba 8", PNG_COLOR_TYPE_RGBA, 8, false},
      {"rgba 16", PNG_COLOR_TYPE_RGBA, 16, false},
      {"interlaced rgb", PNG_COLOR_TYPE_RGB, 8, true},
  };
  for (const auto& c : cases) {
    test::PngFixture fixture;
    fixture.width = kW;
    fixture.height = kH;
    fixture.colourType = c.colourType;
    fixture.depth = c.depth;
    fixture.interlaced = c.interlaced;
    const int channels = c.colourType == PNG_COLOR_TYPE_GRAY         ? 1
                         : c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                         : c.colourType == PNG_COLOR_TYPE_PALETTE    ? 1
                         : c.colourType == PNG_COLOR_TYPE_RGB        ? 3
                                                                     : 4;
    // As in the PNG fixtures, 16-bit samples range over 0 to 255 and are scaled by 257, while
    // smaller depths use their whole range.
    const int range = c.depth == 16 ? 256 : 1 << c.depth;
    const int entries = 1 << c.depth;
    if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
      fixture.palette.assign(palette.begin(), palette.begin() + 3 * entries);
      // Alpha 128 on every entry; the expected colours ignore it, since the loader returns RGB
      // only.
      fixture.transparency.assign(entries, 128);
    }
    Bytes expected;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::uint16_t first = 0;
        for (int ch = 0; ch < channels; ++ch) {
          const std::uint16_t v = sampleOf(x, y, ch, range);
          // 16-bit samples of v * 257 keep v in the high byte.
          fixture.samples.push_back(c.depth == 16 ? std::uint16_t(v * 257) : v);
          // Channel 0 is the gray level or the palette index that decides the expected colour.
          if (ch == 0)
            first = v;
          if (c.colourType == PNG_COLOR_TYPE_RGB || c.colourType == PNG_COLOR_TYPE_RGBA)
            if (ch < 3)
              expected.push_back(static_cast<std::uint8_t>(v));
        }
        if (c.colourType == PNG_COLOR_TYPE_PALETTE)
          expected.insert(expected.end(), &palette[3 * first], &palette[3 * first + 3]);
        if (c.colourType == PNG_COLOR_TYPE_GRAY || c.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
          // Gray below 8 bits is stretched to 0 to 255; at depth 2 the level 2 becomes 2 * 255 / 3
          // = 170, while at 16 bits the high byte already holds the level.
          const int level = c.depth >= 8 ? first : first * 255 / (range - 1);
          expected.insert(expected.end(), 3, static_cast<std::uint8_t>(level));
        }
      }
    const auto path = dir.file(std::string(c.name) + ".png");
    test::writePngFile(path, fixture);
    expectPixels(path, kW, kH, expected, c.name);
  }
}

TEST(ImageLoaderTest, gifDrawsTheFirstImageOnItsScreen)
{
  ScratchDir dir;
  // Four entries: black, then one full channel each.
  const Bytes map4 = {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  auto colour = [](const Bytes& map, int index) {
    return Bytes(map.begin() + 3 * index, map.begin() + 3 * index + 3);
  };
  auto indices = [](int w, int h) {
    Bytes out;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        out.push_back(static_cast<std::uint8_t>((x + 2 * y) % 4));
    return out;
  };
  // Builds the whole screen: inside the image rectangle the map colour of its index, outside it
  // the background entry if the map has one, else black; parts of the image beyond the screen are
  // cut off.
  auto plainExpected = [&](const test::GifFixture& fixture, const Bytes& map) {
    Bytes out;
    for (int y = 0; y < fixture.screenHeight; ++y)
      for (int x = 0; x < fixture.screenWidth; ++x) {
        const int ix = x - fixture.left, iy = y - fixture.top;
        const bool inside = ix >= 0 && iy >= 0 && ix < fixture.width && iy < fixture.height;
        const Bytes c =
            inside ? colour(map, fixture.indices[iy * fixture.width + ix])
                   : (fixture.background < int(map.size() / 3) ? colour(map, fixture.background)
                                                               : Bytes{0, 0, 0});
        out.insert(out.end(), c.begin(), c.end());
      }
    return out;
  };

  // A 5 x 9 screen with background 1, fully covered by an image of the same size at 0, 0.
  test::GifFixture plain{5, 9, 1, map4, 0, 0, 5, 9, false, {}, indices(5, 9)};
  test::GifFixture interlaced = plain;
  interlaced.interlaced = true;
  test::GifFixture localOnly = plain;
  // With the global map cleared the colours have to come from the local map; the expected map is
  // passed separately in the table for this reason.
  localOnly.globalMap.clear();
  localOnly.localMap = map4;
  // The image reaches two columns and a row past the screen.
  test::GifFixture pastScreen{5, 9, 2, map4, 3, 1, 4, 9, false, {}, indices(4, 9)};
  // A 4 x 2 screen with background index 255 but only two map entries, so the uncovered columns 0
  // and 3 are expected black; the 2 x 2 image starts at column 1.
  test::GifFixture hugeBackground{4,     2,  255,         {10, 20, 30, 40, 50, 60}, 1, 0, 2, 2,
                                  false, {}, {1, 0, 0, 1}};
  const struct {
    const char* name;
    const test::GifFixture& fixture;
    Bytes map;
  } cases[] = {
      {"plain", plain, map4},
      {"interlaced", interlaced, map4},
      {"local colour map only", localOnly, map4},
      {"rectangle past the screen", pastScreen, map4},
      {"background index 255 with a 2-entry map", hugeBackground, {10, 20, 30, 40, 50, 60}},
  };
  for (const auto& c : cases) {
    const auto path = dir.file(std::string(c.name) + ".gif");
    test::writeGifFile(path, c.fixture);
    // The result has the screen's size, not the image's.
    expectPixels(path, c.fixture.screenWidth, c.fixture.screenHeight,
                 plainExpected(c.fixture, c.map), c.name);
  }
}

TEST(ImageLoaderTest, tiffReadsItsCommonFormsAndRefusesTheRest)
{
  ScratchDir dir;
  Bytes rgb;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      for (int c = 0; c < 3; ++c)
        rgb.push_back(static_cast<std::uint8_t>(sampleOf(x, y, c, 256)));
  // Reverses the order of rows of rowBytes each; rows 0, 1, 2 come out as 2, 1, 0.
  auto reversedRows = [](const Bytes& bytes, int rowBytes) {
    Bytes out;
    for (int y = int(bytes.size()) / rowBytes - 1; y >= 0; --y)
      out.insert(out.end(), bytes.begin() + y * rowBytes, bytes.begin() + (y + 1) * rowBytes);
    return out;
  };
  test::TiffFixture base{kW, kH, 8, 3, PHOTOMETRIC_RGB, COMPRESSION_NONE, 0, 1, 2, -1, {}, rgb};

  struct Case {
    const char* name;
    test::TiffFixture fixture;
    int width;
    Bytes expected; // empty: refused with code 8
  };
  std::vector<Case> cases;
  // The same RGB pixels under each compression have to read back unchanged.
  for (auto [name, compression] : {std::pair{"uncompressed", COMPRESSION_NONE},
                                   {"LZW", COMPRESSION_LZW},
                                   {"deflate", COMPRESSION_ADOBE_DEFLATE},
                                   {"PackBits", COMPRESSION_PACKBITS}}) {
    test::TiffFixture fixture = base;
    fixture.compression = compression;
    cases.push_back({name, fixture, kW, rgb});
  }

  // 4 bits, width 5: the last pixel of a row is the high nibble of its byte.
  test::TiffFixture palette4{5,
                             2,
                             4,
                             1,
                             PHOTOMETRIC_PALETTE,
                             COMPRESSION_NONE,
                             0,
                             1,
                             0,
                             -1,
                             {},
                             {0x01, 0x23, 0x40, 0x56, 0x78, 0x90}};
  // 16-bit map entries are reduced to their high byte, so entry v gives red v * 16, green 15 - v
  // and blue v.
  Bytes palette4Pixels;
  for (int v = 0; v < 16; ++v)
    palette4.colourMap.push_back(std::uint16_t(v * 16 * 257));
  for (int v = 0; v < 16; ++v)
    palette4.colourMap.push_back(std::uint16_t((15 - v) * 257));
  for (int v = 0; v < 16; ++v)
    palette4.colourMap.push_back(std::uint16_t(v * 257));
  for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
    palette4Pixels.insert(palette4Pixels.end(), {std::uint8_t(index * 16), std::uint8_t(15 - index),
                                                 std::uint8_t(index)});
  // Rows 0x01 0x23 0x40 and 0x56 0x78 0x90 hold indices 0 to 4 and 5 to 9, the trailing nibble of
  // each row being padding.
  cases.push_back({"4-bit palette of width 5", palette4, 5, palette4Pixels});

  // A colour map of 8-bit values is taken as it is.
  test::TiffFixture palette8Low = palette4;
  palette8Low.colourMap.clear();
  for (int k = 0; k < 3; ++k)
    for (int v = 0; v < 16; ++v)
      palette8Low.colourMap.push_back(std::uint16_t(v * 10 + k));
  Bytes lowPixels;
  for (int index : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9})
    lowPixels.insert(lowPixels.end(), {std::uint8_t(index * 10), std::uint8_t(index * 10 + 1),
                                       std::uint8_t(index * 10 + 2)});
  cases.push_back({"colour map of small values", palette8Low, 5, lowPixels});

  // 0xA0 gives the bits 1, 0, 1 and 0x40 the bits 0, 1, 0 for a width of 3, the rest of each byte
  // being padding.
  const Bytes oneBitRows = {0xA0, 0x40};
  auto levels = [](const std::vector<int>& bits, bool whiteIsZero) {
    Bytes out;
    for (int b : bits)
      out.insert(out.end(), 3, std::uint8_t((b != 0) != whiteIsZero ? 255 : 0));
    return out;
  };
  const std::vector<int> oneBits = {1, 0, 1, 0, 1, 0};
  cases.push_back(
      {"1-bit min-is-black",
       {3, 2, 1, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0, 1, 0, -1, {}, oneBitRows},
       3,
       levels(oneBits, false)});
  cases.push_back(
      {"1-bit min-is-white",
       {3, 2, 1, 1, PHOTOMETRIC_MINISWHITE, COMPRESSION_NONE, 0, 1, 0, -1, {}, oneBitRows},
       3,
       levels(oneBits, true)});

  Bytes gray8, gray8Pixels;
  for (int i = 0; i < kW * kH; ++i) {
    gray8.push_back(std::uint8_t(i * 11));
    gray8Pixels.insert(gray8Pixels.end(), 3, std::uint8_t(i * 11));
  }
  cases.push_back({"8-bit gray",
                   {kW, kH, 8, 1, PHOTOMETRIC_MINISBLACK, COMPRESSION_NONE, 0, 1, 0, -1, {}, gray8},
                   kW,
                   gray8Pixels});

  Bytes rgba;
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    rgba.insert(rgba.end(), {rgb[i], rgb[i + 1], rgb[i + 2], 77});
  // With unassociated alpha the colours are kept as stored and the alpha of 77 is dropped.
  cases.push_back(
      {"RGBA with ExtraSamples",
       {kW, kH, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE, 0, 1, 0, EXTRASAMPLE_UNASSALPHA, {}, rgba},
       kW,
       rgb});
  // Four samples without an ExtraSamples tag are refused.
  cases.push_back({"RGBA without ExtraSamples",
                   {kW, kH, 8, 4, PHOTOMETRIC_RGB, COMPRESSION_NONE, 0, 1, 0, -1, {}, rgba},
                   kW,
                   {}});
  cases.push_back({"16-bit gray",
                   {kW,
                    kH,
                    16,
                    1,
                    PHOTOMETRIC_MINISBLACK,
                    COMPRESSION_NONE,
                    0,
                    1,
                    0,
                    -1,
                    {},
                    Bytes(kW * kH * 2, 9)},
                   kW,
                   {}});
  test::TiffFixture ycbcr = base;
  ycbcr.photometric = PHOTOMETRIC_YCBCR;
  cases.push_back({"YCbCr", ycbcr, kW, {}});
  // Orientation 3 is refused while orientation 4 is read.
  test::TiffFixture turned = base;
  turned.orientation = ORIENTATION_BOTRIGHT;
  cases.push_back({"orientation 3", turned, kW, {}});
  // Rows are stored bottom first, so reversed rows read back as the original picture; 3 rows in
  // strips of 2 leave a short last strip.
  test::TiffFixture bottomUp = base;
  bottomUp.orientation = ORIENTATION_BOTLEFT;
  bottomUp.rows = reversedRows(rgb, kW * 3);
  bottomUp.rowsPerStrip = 2;
  cases.push_back({"orientation 4, strips of 2 rows", bottomUp, kW, rgb});
  test::TiffFixture planar = base;
  planar.planar = PLANARCONFIG_SEPARATE;
  cases.push_back({"planar separate", planar, kW, {}});

  for (const Case& c : cases) {
    const auto path = dir.file(std::string(c.name) + ".tif");
    test::writeTiffFile(path, c.fixture);
    // An empty expectation marks a case that has to be refused as unsupported.
    if (c.expected.empty())
      expectError(path, kImageUnsupported, c.name);
    else
      expectPixels(path, c.width, c.fixture.height, c.expected, c.name);
  }
}

// Files that lie about themselves end in an error code, never in a crash
// or a huge allocation.
TEST(ImageLoaderTest, hostileFilesFailCleanly)
{
  ScratchDir dir;
  test::PngFixture png{
      64, 64, PNG_COLOR_TYPE_RGB, 8, false, std::vector<std::uint16_t>(64 * 64 * 3, 7), {}, {}};
  test::writePngFile(dir.file("whole.png"), png);
  const std::string whole = tarvek::test::readBytes(dir.file("whole.png"));
  // Half of the file, cut off inside the image data.
  dir.write("truncated.png", whole.substr(0, whole.size() / 2));
  // IHDR of 60000 x 60000 (its CRC fixed by libpng's own rules is not
  // needed: the size check comes first when the CRC matches, and a wrong CRC
  // is an error too).
  std::string huge = whole;
  // Bytes 16 to 23 are the width and height of IHDR, following the 8-byte signature and the
  // chunk's length and type.
  huge.replace(16, 8, std::string("\x00\x00\xEA\x60\x00\x00\xEA\x60", 8));
  dir.write("huge.png", huge);
  std::string zero = whole;
  // A width of zero.
  zero.replace(16, 4, std::string(4, '\0'));
  dir.write("zero.png", zero);
  for (const char* name : {"truncated.png", "huge.png", "zero.png"}) {
    EXPECT_FALSE(loadImageFile(dir.file(name))) << name;
    // Any nonzero code is accepted here; only the failure matters.
    EXPECT_NE(lastImageError(), 0) << name;
  }

  test::TiffFixture tiff{8, 8, 8,  3,  PHOTOMETRIC_RGB,    COMPRESSION_NONE, 0,
                         1, 0, -1, {}, Bytes(8 * 8 * 3, 5)};
  test::writeTiffFile(dir.file("whole.tif"), tiff);
  const std::string tif = tarvek::test::readBytes(dir.file("whole.tif"));
  dir.write("truncated.tif", tif.substr(0, 100));
  dir.write("empty.tif", "");
  test::TiffFixture hugeTiff = tiff;
  // The file is written as one row of 100000 pixels so it stays small; the height is raised
  // afterwards.
  hugeTiff.width = 100000;
  hugeTiff.height = 100000;
  hugeTiff.rows = Bytes(3 * 100000, 1);
  hugeTiff.rowsPerStrip = 1;
  hugeTiff.height = 1;
  test::writeTiffFile(dir.file("wide.tif"), hugeTiff);
  // Claims 100000 rows of 100000 pixels with one strip present.
  {
    TIFF* t = TIFFOpen(dir.file("wide.tif").c_str(), "r+");
    ASSERT_TRUE(t);
    // Rewriting only the length tag leaves the file claiming 10^10 pixels while holding data for a
    // single row.
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 100000);
    TIFFRewriteDirectory(t);
    TIFFClose(t);
  }
  for (const char* name : {"truncated.tif", "empty.tif", "wide.tif"}) {
    EXPECT_FALSE(loadImageFile(dir.file(name))) << name;
    EXPECT_NE(lastImageError(), 0) << name;
  }
  // The size claim itself, not the missing data, has to be what stops the load.
  expectError(dir.file("wide.tif"), kImageOverBudget, "wide.tif");

  test::GifFixture gif{4, 4, 0, {0, 0, 0, 255, 255, 255}, 0, 0, 4, 4, false, {}, Bytes(16, 1)};
  test::writeGifFile(dir.file("whole.gif"), gif);
  const std::string gifBytes = tarvek::test::readBytes(dir.file("whole.gif"));
  // Drops the last 6 bytes, so the image data ends early.
  dir.write("truncated.gif", gifBytes.substr(0, gifBytes.size() - 6));
  std::string zeroScreen = gifBytes;
  // Bytes 6 to 9 after the GIF signature are the screen's width and height, 2 bytes each.
  zeroScreen.replace(6, 4, std::string(4, '\0'));
  dir.write("zero.gif", zeroScreen);
  std::string hugeScreen = gifBytes;
  // Makes the screen 65535 x 65535.
  hugeScreen.replace(6, 4, "\xFF\xFF\xFF\xFF");
  dir.write("huge.gif", hugeScreen);
  for (const char* name : {"truncated.gif", "zero.gif", "huge.gif"}) {
    EXPECT_FALSE(loadImageFile(dir.file(name))) << name;
    EXPECT_NE(lastImageError(), 0) << name;
  }

  test::writeJpegFile(dir.file("whole.jpg"), 32, 32, 1, JCS_GRAYSCALE, Bytes(32 * 32, 50), 90);
  const std::string jpg = tarvek::test::readBytes(dir.file("whole.jpg"));
  dir.write("truncated.jpg", jpg.substr(0, 40));
  dir.write("empty.jpg", "");
  // The frame header's height and width: 65000 x 65000, then 0 x 32.
  const std::size_t frame = jpg.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  std::string hugeJpeg = jpg;
  hugeJpeg.replace(frame + 5, 4, "\xFD\xE8\xFD\xE8");
  dir.write("huge.jpg", hugeJpeg);
  std::string zeroJpeg = jpg;
  // Only the height is set to zero, leaving the width of 32.
  zeroJpeg.replace(frame + 5, 2, std::string(2, '\0'));
  dir.write("zero.jpg", zeroJpeg);
  // The 65000 x 65000 frame has to be refused by the size budget before any decoding.
  expectError(dir.file("huge.jpg"), kImageOverBudget, "huge.jpg");
  for (const char* name : {"truncated.jpg", "empty.jpg", "zero.jpg"}) {
    EXPECT_FALSE(loadImageFile(dir.file(name))) << name;
    EXPECT_NE(lastImageError(), 0) << name;
  }
}

TEST(ImageLoaderTest, rasterHelpersOnHandBuiltRasters)
{
  RasterRecord raster;
  raster.width = 3;
  raster.height = 1;
  raster.bits = 1;
  ASSERT_EQ(allocRaster(raster), kImageOk);
  // allocRaster gives a 1-bit raster two palette entries.
  EXPECT_EQ(raster.paletteCount, 2);
  // 0xA0 gives the three pixels the indices 1, 0, 1.
  raster.pixels[0] = 0xA0;
  const std::uint8_t white[3] = {255, 255, 255};
  // Only entry 1 is set to white; entry 0 keeps what allocRaster gave it, which the expected bytes
  // show is black.
  std::copy(white, white + 3, raster.palette.begin() + 3);
  ASSERT_EQ(expandToRGB(raster), kImageOk);
  EXPECT_EQ(raster.pixels, (Bytes{255, 255, 255, 0, 0, 0, 255, 255, 255}));
  // Expanding to RGB discards the palette.
  EXPECT_TRUE(raster.palette.empty());

  raster = {};
  raster.width = 3;
  raster.height = 1;
  raster.bits = 16;
  ASSERT_EQ(allocRaster(raster), kImageOk);
  // Three little-endian values 0x001F, 0x03E0 and 0x7C00, each with one 5-bit field full; each
  // field of 31 becomes 31 << 3 = 0xF8, the low field landing in byte 0 of its triple.
  raster.pixels = {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C};
  ASSERT_EQ(convert16To24(raster), kImageOk);
  EXPECT_EQ(raster.pixels, (Bytes{0xF8, 0, 0, 0, 0xF8, 0, 0, 0, 0xF8}));
  EXPECT_EQ(raster.bits, 24);

  raster = {};
  raster.width = 2;
  raster.height = 1;
  raster.bits = 32;
  ASSERT_EQ(allocRaster(raster), kImageOk);
  raster.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  raster.swapRedBlue = 1;
  // normaliseRaster drops the fourth byte of each pixel and, with swapRedBlue set, swaps the first
  // and third, so 1 2 3 4 becomes 3 2 1.
  ASSERT_EQ(normaliseRaster(raster), kImageOk);
  EXPECT_EQ(raster.pixels, (Bytes{3, 2, 1, 7, 6, 5}));
  // The raster is already 24-bit after normalising, so a second 32-to-24 conversion is refused.
  EXPECT_EQ(convert32To24(raster), kImageBadBits);

  raster = {};
  raster.width = 2;
  raster.height = 1;
  raster.bits = 32;
  allocRaster(raster);
  raster.pixels = {1, 2, 3, 4, 5, 6, 7, 8};
  // Without the swap flag, convert32To24 only drops the fourth byte.
  ASSERT_EQ(convert32To24(raster), kImageOk);
  EXPECT_EQ(raster.pixels, (Bytes{1, 2, 3, 5, 6, 7}));

  const struct {
    int width, height, bits, code;
  } refused[] = {{0, 5, 8, kImageZeroSize},
                 {5, 0, 8, kImageZeroSize},
                 {5, 5, 12, kImageBadBits},
                 {1 << 20, 1 << 20, 24, kImageOverBudget}};
  for (const auto& r : refused) {
    RasterRecord bad;
    bad.width = r.width;
    bad.height = r.height;
    bad.bits = static_cast<std::uint8_t>(r.bits);
    EXPECT_EQ(allocRaster(bad), r.code) << r.width << " x " << r.height << " x " << r.bits;
    EXPECT_EQ(lastImageError(), r.code);
  }
  // A null raster record is refused with its own code.
  EXPECT_EQ(readPNG("x.png", nullptr), kImageNoRaster);
}

// Every failure of a load reads differently, so that a description tells
// which one it was; the budget's and libtiff's carry what was noted with
// the code.
TEST(ImageLoaderTest, everyErrorCodeHasItsOwnReason)
{
  std::set<std::string> reasons;
  const int codes[] = {kImageLibraryFailed, kImageBadBits,     kImageNoMemory,
                       kImageZeroSize,      kImageCannotOpen,  kImageUnsupported,
                       kImageNoRaster,      kImageUnknownExtension, kImageReadError,
                       kImageNotTiff,       kImageCorrupt,     kImageOverBudget};
  // Each description has to start with the same sentence naming the file.
  for (const int code : codes) {
    const std::string description = describeImageError("/pictures/x.png", code, 0);
    EXPECT_EQ(description.rfind("The image file /pictures/x.png cannot be ", 0), 0u) << description;
    reasons.insert(description);
  }
  // A set holding as many descriptions as there are codes shows that no two codes share one.
  EXPECT_EQ(reasons.size(), std::size(codes));

  // 6000 x 6000 is 36,000,000 pixels, given as 36 megapixels against a limit of 32.
  noteOverBudget(6000, 6000);
  EXPECT_EQ(describeImageError("/pictures/x.png", lastImageError(), 0),
            "The image file /pictures/x.png cannot be placed: x.png is 36 megapixels; pictures "
            "up to 32 megapixels can be read.");
  // The text noted with the not-TIFF code is carried into the description unchanged.
  noteNotTiff("Not a TIFF file, bad version number 10752 (0x2a00)");
  EXPECT_EQ(describeImageError("/pictures/x.tif", lastImageError(), 0),
            "The image file /pictures/x.tif cannot be read as TIFF: Not a TIFF file, bad version "
            "number 10752 (0x2a00)");
}

} // namespace
} // namespace quillet
