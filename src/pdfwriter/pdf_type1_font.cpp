// The Type 1 and CID-keyed Type 0 font writers, and the names of the 14 standard fonts.
#include "pdfwriter/pdf_type1_font.h"

#include "pdfwriter/pdf_font.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/truetype_font.h"

#include <algorithm>
#include <string>

namespace quillet {
namespace {

// The 14 standard names, compared exactly by isStandardFontName, so a name that differs only in
// case or spacing does not match.
constexpr std::string_view kStandardFonts[] = {
    "Courier",   "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Symbol",    "Times-Roman",    "Times-Bold",        "Times-Italic",
    "Times-BoldItalic", "ZapfDingbats",
};

// A character collection's Ordering and Supplement, in the form writeSystemInfo receives them for
// a CIDFontType0 descendant.
struct CidCollection {
  const char* ordering;
  int supplement;
};

// Indexed by a record's cidOrdering clamped to 0..4, so a negative value takes the first entry and
// any value above 4 takes the last.
constexpr CidCollection kCidCollections[] = {
    {"GB1", 0}, {"CNS1", 1}, {"Japan1", 2}, {"Korea1", 1}, {"Identity", 0},
};

} // namespace

bool isStandardFontName(std::string_view name)
{
  return std::find(std::begin(kStandardFonts), std::end(kStandardFonts), name) !=
         std::end(kStandardFonts);
}

void writeType1Font(PdfDocument* doc, int index)
{
  if (!doc || index < 0 || std::size_t(index) >= doc->fonts.size())
    return;
  const FontRecord& record = doc->fonts[std::size_t(index)];
  writeObjectHeader(doc, record.objectNumber);
  // A standard font without embedding needs no widths or descriptor. When writeEncodingEntry
  // reports differences, they are written as their own object only after this object's endobj,
  // because objects cannot nest.
  if (!record.embed && isStandardFontName(record.name)) {
    writeString(doc, "<<\n/Type /Font\n/Subtype /Type1\n");
    const std::int32_t differences = writeEncodingEntry(doc, record);
    printPdf(doc, "/BaseFont /%s\n>>\nendobj\n", record.name);
    if (differences)
      writeEncodingDifferences(doc, record.encodingIndex, differences);
    return;
  }
  printPdf(doc, "<<\n/Type /Font\n/Subtype /%s\n",
           record.kind == kMultipleMasterFont ? "MMType1" : "Type1");
  writeString(doc, "/FirstChar 0\n/LastChar 255\n/Widths [\n");
  writeWidthLines(doc, record);
  const std::int32_t differences = writeEncodingEntry(doc, record);
  writeString(doc, "/BaseFont /");
  writeName(doc, record.name.data(), record.name.size());
  writeString(doc, styleSuffix(record.flags));
  writeLineBreakIfUncompressed(doc);
  // The descriptor's number is reserved first so this object can refer to it; the descriptor
  // itself is written once endobj closes the font object.
  const std::int32_t descriptor = reserveObject(doc);
  printPdf(doc, "/FontDescriptor %ld 0 R\n>>\nendobj\n", descriptor);
  // The system has no Type 1 programs: the descriptor names no font file.
  writeFontDescriptor(doc, record, descriptor, -1);
  if (differences)
    writeEncodingDifferences(doc, record.encodingIndex, differences);
}

void writeCidType0Font(PdfDocument* doc, int index)
{
  if (!doc || index < 0 || std::size_t(index) >= doc->fonts.size())
    return;
  const FontRecord& record = doc->fonts[std::size_t(index)];
  const CidCollection& collection =
      kCidCollections[std::clamp<std::int32_t>(record.cidOrdering, 0, 4)];
  writeObjectHeader(doc, record.objectNumber);
  writeString(doc, "<<\n/Type /Font\n/Subtype /Type0\n/BaseFont /");
  // The Type 0 /BaseFont joins the font name and the CMap name with a hyphen.
  const std::string baseFont = record.name + "-" + record.cmapName;
  writeName(doc, baseFont.data(), baseFont.size());
  writeString(doc, "\n/Encoding /");
  writeName(doc, record.cmapName.data(), record.cmapName.size());
  // Reserved first so the reference can be written; the descendant object follows as soon as the
  // Type 0 object is closed.
  const std::int32_t descendant = reserveObject(doc);
  printPdf(doc, "\n/DescendantFonts [%ld 0 R]\n>>\nendobj\n", descendant);

  writeObjectHeader(doc, descendant);
  writeString(doc, "<<\n/Type /Font\n/Subtype /CIDFontType0\n/BaseFont /");
  writeName(doc, record.name.data(), record.name.size());
  writeString(doc, styleSuffix(record.flags));
  writeLineBreakIfUncompressed(doc);
  const std::int32_t descriptor = reserveObject(doc);
  printPdf(doc, "/FontDescriptor %ld 0 R\n", descriptor);
  writeSystemInfo(doc, descendant, collection.ordering, collection.supplement, "", "");
  writeString(doc, ">>\nendobj\n");
  writeFontDescriptor(doc, record, descriptor, -1);
}

} // namespace quillet
