// Tests of Type 1, multiple-master and CID-keyed font records as the PDF writer writes them.
#include "pdfwriter/fixture_font_locator.h"
#include "pdfwriter/pdf_font.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/pdf_page.h"
#include "pdfwriter/pdf_security.h"
#include "pdfwriter/pdf_test_support.h"
#include "pdfwriter/pdf_type1_font.h"
#include "pdfwriter/truetype_font.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <regex>

namespace quillet {
namespace {

using test::addFontRecord;
using test::countOf;
using test::PdfBytes;

// Builds fixed options whose font locator maps "Fixture Sans" to the fixture TrueType file, so
// that `addFont` can resolve that name in the test that needs a real font at index 0.
OpenOptions withFixtureSans()
{
  auto fonts = std::make_shared<test::FixtureFontLocator>();
  fonts->addFile("Fixture Sans", test::fixtureFontDir() / "fixture-sans.ttf");
  OpenOptions options = test::fixedOptions(0);
  options.fontLocator = fonts;
  return options;
}

// The object of font `id` as written.
std::string fontObject(const PdfBytes& pdf, std::int32_t objectNumber)
{
  // Only looks the object up by its number; the caller must pass the object number stored in the
  // font record, not the record's index.
  return pdf.object(objectNumber);
}

// A name takes the short form only if it matches a standard name exactly, case included.
// "helvetica" and an embedded "Courier" are both written in the full form, with widths and a
// descriptor.
TEST(Type1FontTest, standardNamesTakeTheShortForm)
{
  EXPECT_TRUE(isStandardFontName("Helvetica"));
  EXPECT_TRUE(isStandardFontName("ZapfDingbats"));
  EXPECT_FALSE(isStandardFontName("helvetica"));
  // The object numbers are copied out inside the callback, because the records exist only in the
  // document that `writeDocument` builds and then discards.
  std::int32_t shortForm = 0, fullForm = 0, embedded = 0;
  const PdfBytes pdf(test::writeDocument(
      [&](PdfDocument* doc) {
        shortForm = doc->fonts[std::size_t(addFontRecord(doc, kType1Font, "Helvetica"))].objectNumber;
        fullForm = doc->fonts[std::size_t(addFontRecord(doc, kType1Font, "helvetica"))].objectNumber;
        const int id = addFontRecord(doc, kType1Font, "Courier");
        doc->fonts[std::size_t(id)].embed = true;
        embedded = doc->fonts[std::size_t(id)].objectNumber;
        beginPage(doc, 595, 842);
      },
      0));
  // The short form has exactly four entries and no /Widths or /FontDescriptor.
  EXPECT_EQ(fontObject(pdf, shortForm),
            std::to_string(shortForm) +
                " 0 obj\n<<\n/Type /Font\n/Subtype /Type1\n/Encoding /WinAnsiEncoding\n"
                "/BaseFont /Helvetica\n>>\nendobj\n");
  for (std::int32_t n : {fullForm, embedded}) {
    const std::string font = fontObject(pdf, n);
    EXPECT_NE(font.find("/Subtype /Type1\n/FirstChar 0\n/LastChar 255\n/Widths [\n 500 501 "),
              std::string::npos)
        << font;
    // Adding 10 skips the ten characters of "/Widths [\n" so that only the array's body is
    // counted; that body must hold 16 line breaks.
    const std::size_t widths = font.find("/Widths [\n") + 10;
    EXPECT_EQ(countOf(font.substr(widths, font.find("]\n") - widths), "\n"), 16) << font;
    // The descriptor is reached through the integer reference in /FontDescriptor.
    const std::string descriptor = pdf.object(int(PdfBytes::intEntry(font, "/FontDescriptor")));
    EXPECT_NE(descriptor.find("/Type /FontDescriptor\n"), std::string::npos) << descriptor;
    EXPECT_EQ(descriptor.find("/FontFile"), std::string::npos) << descriptor;
  }
  EXPECT_NE(fontObject(pdf, fullForm).find("/BaseFont /helvetica\n"), std::string::npos);
  // No font program is written for an embedded Type 1 font.
  EXPECT_EQ(pdf.bytes().find("/Length1"), std::string::npos);
}

TEST(Type1FontTest, multipleMasterAndCidKeyedRecords)
{
  std::int32_t mm = 0, cid = 0;
  const PdfBytes pdf(test::writeDocument(
      [&](PdfDocument* doc) {
        mm = doc->fonts[std::size_t(addFontRecord(doc, kMultipleMasterFont, "Fixture MM"))]
                 .objectNumber;
        // The 2 and the CMap name become the descendant's /CIDSystemInfo supplement and the Type 0
        // font's encoding. Setting `kForceBold` adds ",Bold" to the descendant's base font name.
        const int id = addFontRecord(doc, kCidType0Font, "HeiseiMin-W3", 2, "UniJIS-UCS2-H");
        doc->fonts[std::size_t(id)].flags |= kForceBold;
        cid = doc->fonts[std::size_t(id)].objectNumber;
        beginPage(doc, 595, 842);
      },
      0));
  const std::string multiple = fontObject(pdf, mm);
  EXPECT_NE(multiple.find("/Subtype /MMType1\n"), std::string::npos) << multiple;
  // The space in the name is written with the #20 escape that PDF names use.
  EXPECT_NE(multiple.find("/BaseFont /Fixture#20MM\n"), std::string::npos) << multiple;
  const std::string font = fontObject(pdf, cid);
  EXPECT_NE(font.find("/Subtype /Type0\n/BaseFont /HeiseiMin-W3-UniJIS-UCS2-H\n"
                      "/Encoding /UniJIS-UCS2-H\n/DescendantFonts ["),
            std::string::npos)
      << font;
  // Adding 18 skips "/DescendantFonts [" so that `atoi` reads the object number of the first
  // descendant.
  const std::string descendant =
      pdf.object(std::atoi(font.c_str() + font.find("/DescendantFonts [") + 18));
  EXPECT_NE(descendant.find("/Subtype /CIDFontType0\n/BaseFont /HeiseiMin-W3,Bold\n"),
            std::string::npos)
      << descendant;
  EXPECT_NE(descendant.find("/CIDSystemInfo<</Registry(Adobe)/Ordering(Japan1)/Supplement 2>>\n"),
            std::string::npos)
      << descendant;
  const std::string descriptor =
      pdf.object(int(PdfBytes::intEntry(descendant, "/FontDescriptor")));
  EXPECT_NE(descriptor.find("/Type /FontDescriptor\n"), std::string::npos) << descriptor;
  EXPECT_EQ(descriptor.find("/FontFile"), std::string::npos) << descriptor;
}

// In an encrypted file the descendant's /CIDSystemInfo keeps its compact
// form, its strings sealed with the descendant's own key.
TEST(Type1FontTest, cidKeyedRecordSealsItsSystemInfo)
{
  std::int32_t cid = 0;
  // The key is copied inside the callback, while the document and its security record still exist.
  std::array<std::uint8_t, 16> key{};
  const PdfBytes pdf(test::writeDocument(
      [&](PdfDocument* doc) {
        // A failing `ASSERT_TRUE` leaves only the lambda, so the steps after it in the callback
        // are skipped.
        ASSERT_TRUE(setupEncryption(doc, 0, 16, "owner", "user"));
        key = doc->security->key;
        cid = doc->fonts[std::size_t(addFontRecord(doc, kCidType0Font, "HeiseiMin-W3", 3,
                                                   "UniKS-UCS2-H"))]
                  .objectNumber;
        beginPage(doc, 595, 842);
      }));
  const std::string font = fontObject(pdf, cid);
  const int descendant = std::atoi(font.c_str() + font.find("/DescendantFonts [") + 18);
  const std::string text = pdf.object(descendant);
  std::smatch m;
  // The `$` anchor makes /CIDSystemInfo the descendant's last entry. Its registry and ordering
  // appear as hex strings, which marks them as sealed.
  ASSERT_TRUE(std::regex_search(text, m,
                                std::regex("/CIDSystemInfo<</Registry<([0-9A-F]+)>/Ordering<"
                                           "([0-9A-F]+)>/Supplement 1>>\n>>\nendobj\n$")))
      << text;
  // Each string is opened with the descendant's own object number, so the strings match only if
  // they were sealed with that object's key.
  const test::Decrypter decrypt{key};
  EXPECT_EQ(decrypt(descendant, test::fromHexText(m[1])), "Adobe");
  EXPECT_EQ(decrypt(descendant, test::fromHexText(m[2])), "Korea1");
}

// A record of an unknown kind is left out, and the fonts after it are still
// written.
TEST(Type1FontTest, unknownKindSkipsOnlyItself)
{
  std::int32_t first = 0, unknown = 0, second = 0;
  const PdfBytes pdf(test::writeDocument(
      [&](PdfDocument* doc) {
        ASSERT_EQ(addFont(doc, "Fixture Sans", false), 0);
        // Kind 9 is not one of the font kinds, so this record takes an object number but gets no
        // font dictionary.
        unknown = doc->fonts[std::size_t(addFontRecord(doc, 9, "Odd"))].objectNumber;
        // The copy of font 0 sits at index 2 and gets a fresh object number; its /Name of /F2
        // shows that the name follows the record's index and that the unknown record before it
        // stopped nothing.
        doc->fonts.push_back(doc->fonts[0]);
        doc->fonts.back().objectNumber = reserveObject(doc);
        first = doc->fonts[0].objectNumber;
        second = doc->fonts.back().objectNumber;
        beginPage(doc, 595, 842);
      },
      withFixtureSans()));
  EXPECT_NE(fontObject(pdf, first).find("/Subtype /TrueType\n/Name /F0\n"), std::string::npos);
  EXPECT_NE(fontObject(pdf, second).find("/Subtype /TrueType\n/Name /F2\n"), std::string::npos)
      << fontObject(pdf, second);
  // The unknown record's object number holds no /Type /Font, whatever else may be written there.
  EXPECT_EQ(fontObject(pdf, unknown).find("/Type /Font"), std::string::npos);
}

} // namespace
} // namespace quillet
