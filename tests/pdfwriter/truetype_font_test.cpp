// Tests of TrueType font loading: metrics, widths, flags, collection faces, malformed fonts, system fonts.
#include "pdfwriter/truetype_font.h"

#include "pdfwriter/fixture_font_locator.h"
#include "support/require_tool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace quillet {
namespace {

using test::FixtureFontLocator;
using test::fixtureFontDir;
using Bytes = std::vector<std::uint8_t>;

Bytes fixtureBytes(const std::string& file)
{
  // The helper reads the fixture file as a std::string, and the braces turn its characters into a
  // byte vector.
  const std::string bytes = tarvek::test::readBytes(fixtureFontDir() / file);
  return {bytes.begin(), bytes.end()};
}

// Loads bytes as the font of the family "Test".
std::optional<SystemFont> loadBytes(Bytes bytes, int faceIndex = 0)
{
  // The locator is given the bytes under the family "Test" with a face index, so that
  // loadSystemFont below finds them by that name just as it would find a system family.
  FixtureFontLocator locator;
  locator.add("Test", std::move(bytes), faceIndex);
  SystemFont font;
  // loadSystemFont reports success as a bool and fills `font` only on success, so a refusal comes
  // back here as an empty optional.
  if (!loadSystemFont(locator, "Test", font))
    return std::nullopt;
  return font;
}

SystemFont loadFixture(const std::string& file, int faceIndex = 0)
{
  auto font = loadBytes(fixtureBytes(file), faceIndex);
  // ADD_FAILURE records the failure without ending the test, and the default SystemFont that
  // follows lets the remaining checks run and report as well.
  if (!font)
    ADD_FAILURE() << file << " face " << faceIndex << " does not load";
  return font.value_or(SystemFont());
}

std::uint32_t readU32(const Bytes& b, std::size_t at)
{
  // Reads big-endian, as sfnt data is stored; at() throws std::out_of_range on a short buffer, so
  // a broken fixture fails the test rather than reading past the vector.
  return (std::uint32_t(b.at(at)) << 24) | (std::uint32_t(b.at(at + 1)) << 16)
         | (std::uint32_t(b.at(at + 2)) << 8) | b.at(at + 3);
}

std::uint16_t readU16(const Bytes& b, std::size_t at)
{
  return static_cast<std::uint16_t>((b.at(at) << 8) | b.at(at + 1));
}

void put16(Bytes& b, std::size_t at, std::uint16_t value)
{
  b.at(at) = static_cast<std::uint8_t>(value >> 8);
  b.at(at + 1) = static_cast<std::uint8_t>(value);
}

void put32(Bytes& b, std::size_t at, std::uint32_t value)
{
  put16(b, at, static_cast<std::uint16_t>(value >> 16));
  put16(b, at + 2, static_cast<std::uint16_t>(value));
}

// Position of a table's directory entry in an sfnt starting at `start`.
std::size_t directoryEntry(const Bytes& b, const char* tag, std::size_t start = 0)
{
  // In the sfnt header, numTables sits at byte 4. Directory entries of 16 bytes follow a 12-byte
  // header, so the entries for a collection face start 12 bytes past that face's own offset.
  const std::size_t numTables = readU16(b, start + 4);
  for (std::size_t n = 0; n < numTables; ++n) {
    const std::size_t entry = start + 12 + 16 * n;
    if (std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(entry)))
      return entry;
  }
  // An uncaught exception inside a gtest body is reported as a failure of that test, so a fixture
  // without the table stops only that test.
  throw std::runtime_error(std::string("no table ") + tag);
}

std::size_t tableOffset(const Bytes& b, const char* tag)
{
  // Each directory entry holds the tag, a checksum, the offset at +8 and the length at +12; the
  // patches below write those last two fields.
  return readU32(b, directoryEntry(b, tag) + 8);
}

// The Microsoft format-4 subtable of a fixture's cmap.
std::size_t cmapSubtable(const Bytes& b)
{
  const std::size_t cmap = tableOffset(b, "cmap");
  // A cmap has numTables at +2 and 8-byte encoding records from +4. Each record gives the platform
  // ID first and the subtable offset at +8, relative to the cmap, and platform 3 selects the
  // Microsoft record.
  for (std::size_t n = 0; n < readU16(b, cmap + 2); ++n) {
    if (readU16(b, cmap + 4 + 8 * n) == 3)
      return cmap + readU32(b, cmap + 8 + 8 * n);
  }
  throw std::runtime_error("no Microsoft cmap");
}

// Expected widths: code, width.
void expectWidths(const FontMetrics& m, std::initializer_list<std::pair<int, int>> widths,
                  const std::string& what)
{
  for (auto [code, width] : widths)
    EXPECT_EQ(m.widths[code], width) << what << ", code " << code;
}

// Units per em 2048 makes rounding visible: widths truncate (1366 -> 666),
// the other metrics round half away from zero (-128 -> -63, 128 -> 63).
TEST(TrueTypeFontTest, plainSansMetricsAndWidths)
{
  const SystemFont font = loadFixture("fixture-sans.ttf");
  const FontMetrics& m = font.metrics;
  // At 2048 units per em, a value of -128 gives -62.5 and becomes -63, so this line checks the
  // rounding of the box as well as its values.
  EXPECT_EQ(m.boundingBox, (std::array<int, 4>{-63, -210, 928, 879}));
  EXPECT_EQ(m.ascent, 732);
  EXPECT_EQ(m.descent, -244);
  EXPECT_EQ(m.capHeight, 666) << "sCapHeight 0 falls back to 666";
  EXPECT_EQ(m.xHeight, 537);
  EXPECT_EQ(m.underlinePosition, -63);
  EXPECT_EQ(m.underlineThickness, 63);
  EXPECT_EQ(m.stemV, 87);
  EXPECT_EQ(m.italicAngle, 0.0f);
  EXPECT_FALSE(m.fixedPitch);
  EXPECT_EQ(m.postScriptName, "FixtureSans");
  EXPECT_EQ(m.encodingName, "AdobeStandardEncoding");
  EXPECT_EQ(m.encodingIndex, 0);
  EXPECT_EQ(descriptorFlags("Fixture Sans", m), kNonsymbolic);
  EXPECT_FALSE(hasCffOutlines(*font.tables));
  // 'a' to 'd' go through the glyph-id array; 'B' and control codes are
  // unmapped and take the .notdef advance; 0xA0 is the space.
  expectWidths(m, {{0x00, 500}, {0x20, 277}, {0xA0, 277}, {'A', 666}, {0xC5, 666}, {'B', 500},
                   {'a', 585}, {'b', 488}, {'c', 634}, {'d', 537}, {0xFF, 500}},
               "fixture sans");
  // The format-4 cmap maps 'a' to glyph 5 and 'd' to glyph 4, so glyph IDs are not in code order.
  // A code above 0xFFFF cannot be expressed in format 4 and gives glyph 0.
  EXPECT_EQ(cmapLookup(*font.tables, 'a'), 5);
  EXPECT_EQ(cmapLookup(*font.tables, 'd'), 4);
  EXPECT_EQ(cmapLookup(*font.tables, 0x10041), 0);
}

// Symbol fonts are measured at 0xF000 + code, not through WinAnsi.
TEST(TrueTypeFontTest, symbolFontUsesPrivateUseCodes)
{
  const FontMetrics m = loadFixture("fixture-symbol.ttf").metrics;
  EXPECT_EQ(m.flags, kSymbolic);
  // An encoding index of -1 together with "FontSpecific" marks the path that skips WinAnsi. For
  // that reason 0xC5 and 0x7F below take the .notdef advance of 300.
  EXPECT_EQ(m.encodingIndex, -1);
  EXPECT_EQ(m.encodingName, "FontSpecific");
  EXPECT_EQ(descriptorFlags("Fixture Symbol", m), kSymbolic);
  expectWidths(m, {{0x00, 300}, {0x20, 250}, {'A', 700}, {'B', 600}, {0x7E, 600}, {0x7F, 300},
                   {0xC5, 300}},
               "fixture symbol");
}

// One long metric for five glyphs: every glyph beyond it takes its advance.
TEST(TrueTypeFontTest, fixedPitchFontSharesTheLastLongMetric)
{
  const SystemFont font = loadFixture("fixture-mono.ttf");
  // One long metric plus four bare left side bearings account for the five glyphs. The loop then
  // confirms that all 256 codes share the one advance of 600.
  ASSERT_EQ(font.tables->hMetrics.size(), 1u);
  EXPECT_EQ(font.tables->leftSideBearings.size(), 4u);
  EXPECT_TRUE(font.metrics.fixedPitch);
  EXPECT_EQ(descriptorFlags("Fixture Mono", font.metrics), kFixedPitch | kNonsymbolic);
  for (int code = 0; code < 256; ++code)
    ASSERT_EQ(font.metrics.widths[code], 600) << "code " << code;
}

TEST(TrueTypeFontTest, heavyWeightForcesBold)
{
  const FontMetrics m = loadFixture("fixture-heavy.ttf").metrics;
  EXPECT_EQ(m.stemV, 241);
  // The name suffix "-900" and the stemV of 241 go together with ForceBold here, whereas the plain
  // sans with stemV 87 gets no ForceBold.
  EXPECT_EQ(descriptorFlags("Fixture Heavy-900", m), kNonsymbolic | kForceBold);
}

TEST(TrueTypeFontTest, descriptorFlagsFollowTheName)
{
  FontMetrics plain;
  plain.encodingName = "AdobeStandardEncoding";
  plain.stemV = 87;
  FontMetrics slanted = plain;
  slanted.italicAngle = -12;
  const struct {
    const char* name;
    // The cases hold references to `plain` and `slanted`, which outlive the loop, so copying the
    // same metrics into each case is unneeded.
    const FontMetrics& metrics;
    std::uint32_t expected;
  } cases[] = {
    {"Arial", plain, kNonsymbolic},
    {"Arial Bold", plain, kNonsymbolic | kForceBold},
    {"arial bold", plain, kNonsymbolic},
    {"Foo Caps", plain, kNonsymbolic | kSmallCap},
    {"FooSC", plain, kNonsymbolic | kSmallCap},
    {"FooSc", plain, kNonsymbolic},
    {"SCFoo", plain, kNonsymbolic},
    {"Arial", slanted, kNonsymbolic | kItalic},
  };
  // By these cases, "Bold" counts only with exact case, and "SC" counts only as an uppercase
  // suffix; "Caps" anywhere in the name also sets SmallCap.
  for (const auto& c : cases)
    EXPECT_EQ(descriptorFlags(c.name, c.metrics), c.expected)
        << c.name << ", angle " << c.metrics.italicAngle;
}

// The located face of a collection becomes a font file of its own that
// reads the same when loaded again as a plain file.
TEST(TrueTypeFontTest, collectionFaceIsExtractedIntoAStandaloneFont)
{
  const SystemFont first = loadFixture("fixture-pair.ttc", 0);
  const SystemFont second = loadFixture("fixture-pair.ttc", 1);
  ASSERT_TRUE(first.fontFile && second.fontFile);
  EXPECT_EQ(first.metrics.postScriptName, "FixturePair");
  EXPECT_EQ(second.metrics.postScriptName, "FixturePairAlt");
  EXPECT_EQ(first.metrics.widths[0x20], 500);
  EXPECT_EQ(second.metrics.widths[0x20], 700);

  const Bytes& extracted = *second.fontFile;
  // 0x00010000 is the sfnt version of TrueType outlines, so the extracted face begins as a
  // standalone font and not as a collection header.
  EXPECT_EQ(readU32(extracted, 0), 0x00010000u);
  for (const auto& entry : second.tables->directory) {
    // The tables of the extracted face must start on 4-byte boundaries and lie wholly inside the
    // new file.
    EXPECT_EQ(entry.offset % 4, 0u);
    EXPECT_LE(std::size_t(entry.offset) + entry.length, extracted.size());
  }
  auto reloaded = loadBytes(extracted);
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->metrics.postScriptName, "FixturePairAlt");
  EXPECT_EQ(reloaded->metrics.widths, second.metrics.widths);

  // The collection holds two faces, 0 and 1, so index 2 must be refused rather than read.
  EXPECT_FALSE(loadBytes(fixtureBytes("fixture-pair.ttc"), 2)) << "face 2 of 2";
}

TEST(TrueTypeFontTest, loadRefusesLongNamesAndUnknownFamilies)
{
  FixtureFontLocator locator;
  // A 31-character family name is accepted and a 32-character one is refused. The same `font`
  // object is reused for the refused call after the successful load.
  const std::string name31(31, 'x');
  const std::string name32(32, 'x');
  locator.addFile(name31, fixtureFontDir() / "fixture-sans.ttf");
  locator.addFile(name32, fixtureFontDir() / "fixture-sans.ttf");
  SystemFont font;
  EXPECT_TRUE(loadSystemFont(locator, name31, font));
  EXPECT_EQ(font.tables->faceName, name31);
  EXPECT_FALSE(loadSystemFont(locator, name32, font));
  EXPECT_FALSE(loadSystemFont(locator, "Not There", font));
}

// Hostile fonts, made by patching fixture bytes: each must fail or load with
// zeros, never read outside the bytes (run under AddressSanitizer too).
TEST(TrueTypeFontTest, malformedFontsFailOrLoadWithZeros)
{
  const Bytes sans = fixtureBytes("fixture-sans.ttf");
  const Bytes pair = fixtureBytes("fixture-pair.ttc");
  // allWidths returns a checker bound to one width. Its ASSERT_EQ leaves only the inner lambda, so
  // the first wrong code stops that case's check.
  const auto allWidths = [](int width) {
    return [width](const SystemFont& f) {
      for (int code = 0; code < 256; ++code)
        ASSERT_EQ(f.metrics.widths[code], width) << "code " << code;
    };
  };
  const struct {
    const char* what;
    const Bytes& base;
    std::function<void(Bytes&)> patch;
    bool loads;
    std::function<void(const SystemFont&)> check;
  } cases[] = {
    {"file of 9 bytes", sans, [](Bytes& b) { b.resize(9); }, false, {}},
    {"magic wOFF", sans, [](Bytes& b) { std::copy_n("wOFF", 4, b.begin()); }, false, {}},
    {"cmap offset past the file end", sans,
     [](Bytes& b) { put32(b, directoryEntry(b, "cmap") + 8, static_cast<std::uint32_t>(b.size())); },
     false, {}},
    {"hmtx length past the file end", sans,
     [](Bytes& b) { put32(b, directoryEntry(b, "hmtx") + 12, 0x7FFFFFF0); }, true, allWidths(0)},
    {"table count past the directory", sans, [](Bytes& b) { put16(b, 4, 0xFFFF); }, true, {}},
    {"cmap cut inside its arrays", sans,
     [](Bytes& b) {
       // Setting the cmap length to end 20 bytes into the format-4 subtable cuts it 6 bytes past
       // its 14-byte header, which falls inside the endCode array.
       put32(b, directoryEntry(b, "cmap") + 12,
             static_cast<std::uint32_t>(cmapSubtable(b) - tableOffset(b, "cmap") + 20));
     },
     false, {}},
    {"segment count 0x7FFF in a short table", sans,
     [](Bytes& b) { put16(b, cmapSubtable(b) + 6, 0xFFFE); }, false, {}},
    {"id range offset past the glyph-id array", sans,
     [](Bytes& b) {
       // Segment 2 holds 'a' to 'd'; its offset entry follows 14 + 3 arrays.
       const std::size_t sub = cmapSubtable(b);
       // segCountX2 sits at +6 of the subtable. The idRangeOffset array begins after endCode, a
       // 2-byte pad, startCode and idDelta, which is 16 + 6 * segCount bytes in; "+ 2 * 2" then
       // selects segment index 2.
       const std::size_t segCount = readU16(b, sub + 6) / 2;
       put16(b, sub + 16 + 6 * segCount + 2 * 2, 0xFFFE);
     },
     true,
     [](const SystemFont& f) {
       // Once the range offset points outside the glyph-id array, 'a' and 'd' fall back to the
       // .notdef advance of 500, while 'A', mapped through another segment, keeps 666.
       expectWidths(f.metrics, {{'a', 500}, {'d', 500}, {'A', 666}}, "range offset past array");
     }},
    {"numberOfHMetrics 0", sans, [](Bytes& b) { put16(b, tableOffset(b, "hhea") + 34, 0); },
     true, allWidths(0)},
    {"units per em 0", sans, [](Bytes& b) { put16(b, tableOffset(b, "head") + 18, 0); }, true,
     [](const SystemFont& f) {
       // With zero units per em the scaling yields zeros in place of a division by zero, and the
       // font still loads.
       EXPECT_EQ(f.metrics.boundingBox, (std::array<int, 4>{0, 0, 0, 0}));
       EXPECT_EQ(f.metrics.widths[0x41], 0);
     }},
    {"loca shorter than numGlyphs + 1", sans,
     [](Bytes& b) { put32(b, directoryEntry(b, "loca") + 12, 2); }, true,
     [](const SystemFont& f) {
       // loca is sized to numGlyphs + 1 even when its table is cut to 2 bytes, and the missing
       // entries read as zero. Widths come from hmtx and stay intact.
       ASSERT_EQ(f.tables->loca.size(), f.tables->maxp.numGlyphs + 1u);
       EXPECT_EQ(f.tables->loca.back(), 0u);
       EXPECT_EQ(f.metrics.widths[0x41], 666);
     }},
    {"name records past the table", sans,
     [](Bytes& b) { put16(b, tableOffset(b, "name") + 2, 0xFFFF); }, true,
     [](const SystemFont& f) { EXPECT_EQ(f.metrics.postScriptName, "FixtureSans"); }},
    {"PostScript name string past the table", sans,
     [](Bytes& b) {
       // Name records are 12 bytes long and start at +6. The nameID is at +6 within a record and
       // the string offset at +10, and nameID 6 is the PostScript name.
       const std::size_t name = tableOffset(b, "name");
       for (std::size_t n = 0; n < readU16(b, name + 2); ++n) {
         if (readU16(b, name + 6 + 12 * n + 6) == 6)
           put16(b, name + 6 + 12 * n + 10, 0xFFF0);
       }
     },
     true, [](const SystemFont& f) { EXPECT_EQ(f.metrics.postScriptName, "Fixture Sans Regular"); }},
    {"OS/2 table of 10 bytes", sans,
     [](Bytes& b) { put32(b, directoryEntry(b, "OS/2") + 12, 10); }, true,
     [](const SystemFont& f) {
       // With OS/2 cut to 10 bytes, ascent, descent and xHeight become 0 and capHeight takes the
       // 666 fallback, while stemV keeps 87.
       EXPECT_EQ(f.metrics.ascent, 0);
       EXPECT_EQ(f.metrics.descent, 0);
       EXPECT_EQ(f.metrics.capHeight, 666);
       EXPECT_EQ(f.metrics.xHeight, 0);
       EXPECT_EQ(f.metrics.stemV, 87);
     }},
    {"OS/2 version 1 in a longer table", sans,
     [](Bytes& b) { put16(b, tableOffset(b, "OS/2"), 1); }, true,
     [](const SystemFont& f) {
       EXPECT_EQ(f.metrics.xHeight, 0) << "sxHeight is not part of version 1";
       EXPECT_EQ(f.metrics.ascent, 732);
     }},
    {"collection face offset past the file end", pair,
     [](Bytes& b) { put32(b, 16, static_cast<std::uint32_t>(b.size())); }, false, {}},
    {"collection table past the file end", pair,
     [](Bytes& b) { put32(b, directoryEntry(b, "head", readU32(b, 16)) + 8, 0xFFFFFF00); },
     false, {}},
    {"collection face with tables adding up past the file size", pair,
     [](Bytes& b) {
       // The post table gets offset 0 and the full file size as its length. The table alone fits
       // in the file, but the face's tables together exceed it.
       const std::size_t post = directoryEntry(b, "post", readU32(b, 16));
       put32(b, post + 8, 0);
       put32(b, post + 12, static_cast<std::uint32_t>(b.size()));
     },
     false, {}},
    {"collection with 2^32-1 faces", pair, [](Bytes& b) { put32(b, 8, 0xFFFFFFFF); }, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case patches its own copy, so one patch never leaks into the next case, and `sans` and
    // `pair` stay as read.
    Bytes bytes = c.base;
    c.patch(bytes);
    // Comparing addresses picks face 1 for cases built on the collection, matching the face offset
    // that those patches change.
    const int faceIndex = &c.base == &pair ? 1 : 0;
    auto font = loadBytes(std::move(bytes), faceIndex);
    // ASSERT_EQ inside the loop ends the whole test at the first case whose load result differs,
    // and SCOPED_TRACE names that case.
    ASSERT_EQ(font.has_value(), c.loads);
    if (font && c.check)
      c.check(*font);
  }
}

using test::kDejaVuSans;
using test::kLiberationSans;
using test::kNimbusSans;
using test::requireFontFile;

std::optional<SystemFont> loadFile(const std::filesystem::path& file)
{
  FixtureFontLocator locator;
  locator.addFile("Test", file);
  SystemFont font;
  if (!loadSystemFont(locator, "Test", font))
    return std::nullopt;
  return font;
}

// Values computed independently with fontTools from fonts-liberation2 2.1.5.
TEST(SystemFontTest, liberationSansMetrics)
{
  // requireFontFile returns false when the installed font is absent, and the test then ends early
  // without checking anything.
  if (!requireFontFile(kLiberationSans, "fonts-liberation2"))
    return;
  auto font = loadFile(kLiberationSans);
  ASSERT_TRUE(font);
  const FontMetrics& m = font->metrics;
  EXPECT_EQ(font->fontFile->size(), 410712u);
  EXPECT_EQ(font->tables->maxp.numGlyphs, 2620);
  EXPECT_EQ(font->tables->hMetrics.size(), 2620u);
  EXPECT_EQ(font->tables->loca.size(), 2621u);
  expectWidths(m, {{0x20, 277}, {'A', 666}, {0xC5, 666}, {0xB0, 399}}, "Liberation Sans");
  EXPECT_EQ(m.boundingBox, (std::array<int, 4>{-544, -303, 1302, 980}));
  EXPECT_EQ(m.ascent, 728);
  EXPECT_EQ(m.descent, -210);
  EXPECT_EQ(m.capHeight, 688);
  EXPECT_EQ(m.xHeight, 528);
  EXPECT_EQ(m.stemV, 87);
  EXPECT_EQ(m.italicAngle, 0.0f);
  EXPECT_EQ(m.underlinePosition, -33);
  EXPECT_EQ(m.underlineThickness, 73);
  // Under the PDF standard the flag value 32 is Nonsymbolic alone, so the mapping of "Arial" to
  // Liberation Sans adds neither bold nor italic.
  EXPECT_EQ(descriptorFlags("Arial", m), 32u);
  EXPECT_EQ(m.postScriptName, "LiberationSans");
}

// Its OS/2 table is version 1 (86 bytes, no sCapHeight or sxHeight).
TEST(SystemFontTest, dejaVuSansMetrics)
{
  if (!requireFontFile(kDejaVuSans, "fonts-dejavu-core"))
    return;
  auto font = loadFile(kDejaVuSans);
  ASSERT_TRUE(font);
  EXPECT_EQ(font->tables->os2.version, 1);
  // An OS/2 table of version 1 has no sCapHeight, so capHeight takes the 666 fallback and xHeight
  // stays 0.
  EXPECT_EQ(font->metrics.capHeight, 666);
  EXPECT_EQ(font->metrics.xHeight, 0);
  EXPECT_EQ(font->metrics.ascent, 760);
  EXPECT_EQ(font->metrics.descent, -240);
  EXPECT_EQ(font->metrics.widths[0x20], 317);
  EXPECT_EQ(font->metrics.postScriptName, "DejaVuSans");
}

// CFF outlines: "OTTO", a 6-byte maxp and no loca.
TEST(SystemFontTest, nimbusSansCffFontLoads)
{
  if (!requireFontFile(kNimbusSans, "fonts-urw-base35"))
    return;
  auto font = loadFile(kNimbusSans);
  ASSERT_TRUE(font);
  EXPECT_TRUE(hasCffOutlines(*font->tables));
  // maxp version 0x5000 is the 6-byte form, which carries only the glyph count, so maxPoints
  // remains 0.
  EXPECT_EQ(font->tables->maxp.version, 0x5000u);
  EXPECT_EQ(font->tables->maxp.maxPoints, 0);
  EXPECT_TRUE(font->tables->loca.empty());
  expectWidths(font->metrics, {{0x20, 278}, {'A', 667}}, "Nimbus Sans");
  EXPECT_EQ(font->metrics.postScriptName, "NimbusSans-Regular");
}

// The system's fontconfig resolves the names the report uses.
TEST(SystemFontTest, fontconfigResolvesFamilies)
{
  if (!requireFontFile(kLiberationSans, "fonts-liberation2")
      || !requireFontFile(kDejaVuSans, "fonts-dejavu-core")
      || !requireFontFile(kNimbusSans, "fonts-urw-base35"))
    return;
  // This locator asks the system's fontconfig for each family, so "Arial" must resolve through a
  // substitute to LiberationSans.
  FontconfigLocator locator;
  const struct {
    const char* family;
    const char* postScriptName;
  } cases[] = {
    {"Arial", "LiberationSans"},
    {"DejaVu Sans", "DejaVuSans"},
    {"Nimbus Sans", "NimbusSans-Regular"},
  };
  for (const auto& c : cases) {
    SystemFont font;
    ASSERT_TRUE(loadSystemFont(locator, c.family, font)) << c.family;
    EXPECT_EQ(font.metrics.postScriptName, c.postScriptName) << c.family;
  }
}

} // namespace
} // namespace quillet
