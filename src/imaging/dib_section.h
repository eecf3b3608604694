// DibSection: one 24-bit bottom-up bitmap in memory, as a DIB lays it out.
#pragma once

#include "runtime/big_buffer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace tarvek {

class RandomSource;

// The bitmap header a DIB carries; only the fields below are ever non-zero.
struct DibHeader {
  std::int32_t biSize = 40;
  std::int32_t biWidth = 0;
  std::int32_t biHeight = 0;
  std::int16_t biPlanes = 1;
  std::int16_t biBitCount = 24;
  std::int32_t biCompression = 0;
  std::int32_t biSizeImage = 0;
};

// One 24-bit image: pixels blue, green, red; each row padded to
// bytesPerRow() = (3 * width + 3) with the two low bits cleared; the
// bottom image row first in memory; byte column x of memory row y at
// y * bytesPerRow() + x. The Qt side (dib_section_qt.h) copies pictures
// in and out and paints it; the JPEG writer reads its bits.
//
// Order of use: create, then fill and read the bits; freeBits (also run by the
// destructor) frees them but keeps width() and height().
class DibSection {
public:
  DibSection() = default;
  DibSection(const DibSection&) = delete;
  DibSection& operator=(const DibSection&) = delete;
  DibSection(DibSection&&) = default;
  DibSection& operator=(DibSection&&) = default;

  // Makes a black image of the size, replacing any former one. Refuses (false,
  // the object left empty with size 0 x 0) a width or height below 1 and a
  // size whose padded bytes exceed 2^31 - 1, the header's 32-bit size field.
  bool create(std::int32_t width, std::int32_t height);
  void freeBits();

  std::int32_t bytesPerRow() const;
  std::int32_t width() const { return m_header.biWidth; }
  std::int32_t height() const { return m_header.biHeight; }
  const DibHeader& header() const { return m_header; }

  // The first byte of the bottom row; null while the object holds no image.
  std::uint8_t* bits() { return m_bits.empty() ? nullptr : m_bits.data(); }
  const std::uint8_t* bits() const { return m_bits.empty() ? nullptr : m_bits.data(); }
  bool isValid() const { return !m_bits.empty(); }

  // Fills every pixel with round(u * 255), u uniform from random: grey when
  // gray (one value for blue, green and red), else blue 0 and green and red
  // drawn each on its own.
  void fillRandom(bool gray, RandomSource& random);

  // A copy of newWidth x newHeight pixels (height first): an exact copy at the
  // own size, else bilinear. Nothing when the new size is refused by create,
  // when the object holds no image, or when a source 1 pixel wide or high
  // would need a neighbour it does not have.
  std::unique_ptr<DibSection> resampled(std::int32_t newHeight, std::int32_t newWidth) const;

private:
  void resampleInto(DibSection& target) const;

  DibHeader m_header;
  BigVector<std::uint8_t> m_bits;
};

} // namespace tarvek
