// Shortening a status line that ends in a path: the file name stays whole.
#include "platform/path_elision.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvek {
namespace {

// One unit per character, except "W", which is three wide, as a
// proportional font makes some letters wider than others.
int units(std::u32string_view text)
{
  int width = 0;
  for (const char32_t c : text)
    width += c == U'W' ? 3 : 1;
  return width;
}

std::string utf8(const std::u32string& text)
{
  std::string out;
  for (const char32_t c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The folders give way first, from their middle; the file name goes only
// when it cannot fit beside the mark, and then the text keeps its ends.
TEST(PathElisionTest, foldersGiveWayBeforeTheFileName)
{
  const std::u32string saved = U"Saved /home/user/tarvek/Export/Nanotube_CC.xyz";
  struct Case {
    std::u32string text;
    int room;
    std::u32string expected;
  };
  const Case cases[] = {
      {saved, 46, saved},
      {saved, 45, U"Saved /home/us…/tarvek/Export/Nanotube_CC.xyz"},
      {saved, 30, U"Saved /…Export/Nanotube_CC.xyz"},
      {saved, 17, U"…/Nanotube_CC.xyz"},
      // No room for the name beside the mark: both ends of the whole text.
      {saved, 16, U"Saved /h…_CC.xyz"},
      {saved, 1, U"…"},
      {saved, 0, U""},
      // No folder at all: the middle of the text.
      {U"Nanotube (10,0) Length 25 A", 11, U"Nanot… 25 A"},
      // The measure, not the count of characters, decides.
      {U"Saved /WWWW/a.xy", 12, U"Sa…W/a.xy"},
      {U"Saved /Bilder/Größenvergleich.png", 26, U"Sav…er/Größenvergleich.png"},
  };
  for (const Case& c : cases) {
    const std::u32string shown = elideKeepingFileName(c.text, c.room, units);
    EXPECT_EQ(utf8(shown), utf8(c.expected)) << utf8(c.text) << " in " << c.room;
    EXPECT_LE(units(shown), c.room) << utf8(c.text) << " in " << c.room;
  }
}

} // namespace
} // namespace tarvek
