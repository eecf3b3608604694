// Where lines end in text that arrives in blocks: CR LF, LF and a lone CR, with a CR LF split between blocks kept one end.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include "runtime/byte_scan.h"
#endif

namespace tarvek {

// The line-end rule every text reader follows. CR LF, LF and a lone CR each
// end a line. A reader holds its bytes in data[0, end), finds a line's end
// with findEnd and moves past it with pastEnd; before each line it asks
// lineStart where that line begins, which skips the LF of a CR LF. When the
// CR was the last byte read so far, needsMore says so: the reader reads on
// first, so that an LF arriving with the next block is still skipped.
class LineSplitter {
public:
  // Whether the byte after a CR that ended the bytes so far is still unread.
  bool needsMore(std::size_t pos, std::size_t end) const { return m_afterCr && pos == end; }

  // Where the line at pos begins: past the LF of a CR LF ended there.
  std::size_t lineStart(const char* data, std::size_t pos, std::size_t end)
  {
    if (m_afterCr) {
      m_afterCr = false;
      if (pos < end && data[pos] == '\n')
        ++pos;
    }
    return pos;
  }

  // The index of the first CR or LF in data[from, end), or end when none:
  // sixteen bytes at a time where the processor has the vector registers,
  // else eight in a word, and the last few one by one.
  static std::size_t findEnd(const char* data, std::size_t from, std::size_t end)
  {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; from + 16 <= end; from += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
      const auto hits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
      if (hits != 0)
        return from + static_cast<std::size_t>(std::countr_zero(hits));
    }
#else
    for (; from + 8 <= end; from += 8) {
      const std::uint64_t word = byte_scan::word(data + from);
      const std::uint64_t hits =
          byte_scan::firstEqualBytes(word, '\r') | byte_scan::firstEqualBytes(word, '\n');
      if (hits != 0)
        return from + static_cast<std::size_t>(std::countr_zero(hits)) / 8;
    }
#endif
    while (from < end && data[from] != '\r' && data[from] != '\n')
      ++from;
    return from;
  }

  // Where the text goes on after the line end at data[hit].
  std::size_t pastEnd(const char* data, std::size_t hit)
  {
    m_afterCr = data[hit] == '\r';
    return hit + 1;
  }

private:
  bool m_afterCr = false;
};

} // namespace tarvek
