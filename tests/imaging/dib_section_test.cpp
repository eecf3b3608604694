// DibSection: layout, refusals, random fill and resampling.
#include "imaging/dib_section.h"

#include "runtime/random_source.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvek {
namespace {

TEST(DibSectionTest, rowsArePaddedToFourBytes)
{
  // Each row holds 3·w bytes rounded up to a multiple of four: width 3 needs 9 and gets 12, width
  // 4 needs exactly 12, width 5 needs 15 and gets 16.
  const int strides[] = {4, 8, 12, 12, 16};
  for (int w = 1; w <= 5; ++w) {
    DibSection dib;
    ASSERT_TRUE(dib.create(w, 2));
    EXPECT_EQ(dib.bytesPerRow(), strides[w - 1]) << "width " << w;
  }
  DibSection one;
  ASSERT_TRUE(one.create(1, 1));
  // The image size is the padded row times the height: 4 × 1 here, 16 × 2 = 32 for the 5 × 2
  // picture below.
  EXPECT_EQ(one.header().biSizeImage, 4);
  DibSection five;
  ASSERT_TRUE(five.create(5, 2));
  const DibHeader& h = five.header();
  // 40 is the size of the info header itself; 24 bits per pixel and compression 0 mean
  // uncompressed three-byte pixels.
  EXPECT_EQ(h.biSize, 40);
  EXPECT_EQ(h.biWidth, 5);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biPlanes, 1);
  EXPECT_EQ(h.biBitCount, 24);
  EXPECT_EQ(h.biCompression, 0);
  EXPECT_EQ(h.biSizeImage, 32);
}

TEST(DibSectionTest, freeBitsFreesTheBitsAndKeepsTheSize)
{
  DibSection dib;
  EXPECT_FALSE(dib.isValid());
  EXPECT_EQ(dib.bits(), nullptr);
  ASSERT_TRUE(dib.create(7, 3));
  EXPECT_TRUE(dib.isValid());
  EXPECT_NE(dib.bits(), nullptr);
  dib.freeBits();
  EXPECT_FALSE(dib.isValid());
  EXPECT_EQ(dib.bits(), nullptr);
  EXPECT_EQ(dib.width(), 7);
  EXPECT_EQ(dib.height(), 3);
}

// Sizes whose bytes the 32-bit size field cannot hold are refused, never
// wrapped into a small buffer.
TEST(DibSectionTest, refusesEmptyAndOversizedPictures)
{
  const struct {
    int w, h;
  } cases[] = {{0, 5}, {5, 0}, {-1, 5}, {40000, 40000}, {715827882, 1}, {1, 536870912}};
  for (const auto& c : cases) {
    DibSection dib;
    // A valid picture first shows that a refused create also drops the bits it held.
    ASSERT_TRUE(dib.create(3, 3));
    EXPECT_FALSE(dib.create(c.w, c.h)) << c.w << " x " << c.h;
    EXPECT_FALSE(dib.isValid());
    EXPECT_EQ(dib.bits(), nullptr);
  }
}

void setBlue(DibSection& dib, int x, int y, std::uint8_t v)
{
  // Byte 3·x of memory row y is the pixel's blue, the first of its three bytes.
  dib.bits()[y * dib.bytesPerRow() + 3 * x] = v;
}

int blue(const DibSection& dib, int x, int y)
{
  return dib.bits()[y * dib.bytesPerRow() + 3 * x];
}

// Bilinear values worked out by hand in single precision, halves to even
// (row 2's right-hand value is the tie 177.5, giving 178).
TEST(DibSectionTest, resamplesTwoByTwoToFourByFour)
{
  DibSection dib;
  ASSERT_TRUE(dib.create(2, 2));
  setBlue(dib, 0, 0, 0);
  setBlue(dib, 1, 0, 100);
  setBlue(dib, 0, 1, 200);
  setBlue(dib, 1, 1, 255);
  // The table fits bilinear sampling at x·(2−1)/4 and y·(2−1)/4: memory (1, 1) reads at 0.25,
  // 0.25, giving 50 on the left column and 138.75 on the right, then 50 + 0.25 · 88.75 = 72.19,
  // stored as 72.
  const auto big = dib.resampled(4, 4);
  ASSERT_TRUE(big);
  ASSERT_EQ(big->width(), 4);
  ASSERT_EQ(big->height(), 4);
  const int expected[4][4] = {
    {0, 25, 50, 75}, {50, 72, 94, 117}, {100, 120, 139, 158}, {150, 166, 183, 200}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(blue(*big, x, y), expected[y][x]) << "memory (" << x << ", " << y << ")";
}

TEST(DibSectionTest, resampleToTheOwnSizeCopiesAndRefusesWhatItCannotDo)
{
  RandomSource random(7);
  DibSection dib;
  ASSERT_TRUE(dib.create(5, 3));
  dib.fillRandom(true, random);
  // The size goes height first, so (3, 5) is this 5 wide, 3 high picture's own size.
  const auto copy = dib.resampled(3, 5);
  ASSERT_TRUE(copy);
  // The comparison spans biSizeImage, padding bytes included.
  EXPECT_TRUE(std::equal(dib.bits(), dib.bits() + dib.header().biSizeImage,
                         copy->bits()));

  EXPECT_FALSE(dib.resampled(0, 0));
  DibSection thin;
  ASSERT_TRUE(thin.create(1, 5));
  // The one-pixel-wide picture is refused a 3 × 3 result but given its own size, 5 high and 1
  // wide.
  EXPECT_FALSE(thin.resampled(3, 3));
  EXPECT_TRUE(thin.resampled(5, 1));
  DibSection cleared;
  ASSERT_TRUE(cleared.create(4, 4));
  cleared.freeBits();
  EXPECT_FALSE(cleared.resampled(2, 2));
}

// Resampling a large picture down and up keeps every neighbour inside the
// source; a uniform picture stays uniform.
TEST(DibSectionTest, resamplingAUniformPictureKeepsItsColour)
{
  DibSection dib;
  ASSERT_TRUE(dib.create(37, 23));
  // Padding bytes are filled too; the checks below read only the 3·w pixel bytes of each row.
  std::fill(dib.bits(), dib.bits() + dib.header().biSizeImage, 201);
  for (const auto& [w, h] : {std::pair{100, 3}, {5, 61}, {2, 2}, {1, 1}}) {
    const auto out = dib.resampled(h, w);
    ASSERT_TRUE(out);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 3 * w; ++x)
        ASSERT_EQ(out->bits()[y * out->bytesPerRow() + x], 201);
  }
}

TEST(DibSectionTest, randomFillRepeatsWithItsSeed)
{
  DibSection colour;
  ASSERT_TRUE(colour.create(9, 4));
  RandomSource random(42);
  // With false, every pixel's blue byte must be 0, and at least one green byte must be non-zero.
  colour.fillRandom(false, random);
  bool someGreen = false;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      const std::uint8_t* p = colour.bits() + y * colour.bytesPerRow() + 3 * x;
      EXPECT_EQ(p[0], 0);
      someGreen = someGreen || p[1] != 0;
    }
  }
  EXPECT_TRUE(someGreen);

  DibSection a;
  DibSection b;
  ASSERT_TRUE(a.create(9, 4));
  ASSERT_TRUE(b.create(9, 4));
  RandomSource first(42);
  RandomSource second(42);
  // Two sources with the same seed must give equal bytes; with true, each pixel's three bytes must
  // also be equal, a grey.
  a.fillRandom(true, first);
  b.fillRandom(true, second);
  const std::size_t size = static_cast<std::size_t>(a.header().biSizeImage);
  const std::vector<std::uint8_t> bytesA(a.bits(), a.bits() + size);
  const std::vector<std::uint8_t> bytesB(b.bits(), b.bits() + size);
  EXPECT_EQ(bytesA, bytesB);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 9; ++x) {
      const std::uint8_t* p = a.bits() + y * a.bytesPerRow() + 3 * x;
      EXPECT_EQ(p[0], p[1]);
      EXPECT_EQ(p[1], p[2]);
    }
  }
}

} // namespace
} // namespace tarvek
