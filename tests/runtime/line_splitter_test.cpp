// Tests of the line splitter's search for line ends.
#include "runtime/line_splitter.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvek {
namespace {

// The first CR or LF at or after the start is found wherever it lies: in the
// sixteen-byte steps, in the tail after them, or nowhere. Bytes one bit away
// from CR or LF, and bytes with the high bit set, are never ends.
TEST(LineSplitterTest, findsTheFirstEndWhereverItLies)
{
  constexpr char kNear[] = "\x8A\x8D\x0B\x0C\x0E\x2A\x2D\x09x";
  for (std::size_t size = 0; size <= 40; ++size) {
    std::string plain(size, ' ');
    for (std::size_t i = 0; i < size; ++i)
      plain[i] = kNear[i % (sizeof kNear - 1)];
    for (std::size_t from : {0u, 1u, 17u}) {
      if (from > size)
        continue;
      EXPECT_EQ(LineSplitter::findEnd(plain.data(), from, size), size)
          << size << " bytes from " << from;
      for (std::size_t at = 0; at < size; ++at) {
        for (const char end : {'\r', '\n'}) {
          std::string text = plain;
          text[at] = end;
          EXPECT_EQ(LineSplitter::findEnd(text.data(), from, size), at >= from ? at : size)
              << size << " bytes from " << from << ", end at " << at;
        }
      }
    }
  }
}

} // namespace
} // namespace tarvek
