// Text output: text state, text objects, positioned and next-line text, lines along text, widths.
#include "pdfwriter/pdf_text.h"

#include "pdfwriter/pdf_font.h"
#include "pdfwriter/pdf_colour.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/pdf_page.h"
#include "pdfwriter/text_encoding.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillet {
namespace {

// True only while a page is in progress.
bool inPage(const PdfDocument* doc)
{
  return doc && doc->state == kPageInProgress;
}

// Leading, word and character spacing, once per text object.
void writeTextState(PdfDocument* doc)
{
  // textStateWritten goes false on a new BT and whenever leading or spacing change, so these
  // values reach each text object once. Tw and Tc are left out at 0.
  if (doc->textStateWritten)
    return;
  const TextState& text = doc->level().text;
  printPdf(doc, "%f TL\n", text.leading);
  if (text.wordSpacing != 0)
    printPdf(doc, "%f Tw\n", text.wordSpacing);
  if (text.charSpacing != 0)
    printPdf(doc, "%f Tc\n", text.charSpacing);
  doc->textStateWritten = true;
}

void writeText(PdfDocument* doc, const char* text, std::size_t n)
{
  TextState& state = doc->level().text;
  FontRecord& font = doc->fonts[std::size_t(state.fontIndex)];
  // An embedded CJK font draws the codes of its subset.
  std::string codes;
  if (embedsCjkSubset(font)) {
    codes = subsetCodes(font, text, n);
    text = codes.data();
    n = codes.size();
  }
  // With a position, beginText writes Tf and Tm from the current matrix, so each string stands at
  // its recorded point.
  beginText(doc, true);
  writeTextState(doc);
  writeLiteralString(doc, text, n);
  writeString(doc, "Tj\n");
  // The position moves along the text's direction, the matrix's (a, b).
  const double advance = textAdvance(doc, text, n, state.fontIndex, state.fontSize);
  // An advance of 20 at 90 degrees (a = 0, b = 1) leaves e unchanged and raises f by 20. For a CJK
  // subset, the advance is taken over the converted codes.
  state.matrix.e += advance * state.matrix.a;
  state.matrix.f += advance * state.matrix.b;
}

enum class TextLine { Under, Over, Through };

// Where a line along a text runs and how thick it is: from the text's
// start moved along the text's normal (the matrix's (c, d)) by the line's
// height, for the text's advance along its direction (a, b). Under rotation
// both are unit vectors, so the line follows the text at any angle.
struct TextLineGeometry {
  double x0, y0, x1, y1;
  double width;
};

// Null without a font or for a text of no advance.
std::optional<TextLineGeometry> textLineGeometry(PdfDocument* doc, TextLine kind,
                                                 const char* text, std::size_t n, double x,
                                                 double y)
{
  if (!text || !fontSelected(doc))
    return std::nullopt;
  const TextState& state = doc->level().text;
  const double advance = textAdvance(doc, text, n, state.fontIndex, state.fontSize);
  if (advance == 0)
    return std::nullopt;
  const FontRecord& font = doc->fonts[std::size_t(state.fontIndex)];
  const Matrix& m = state.matrix;
  const double s = state.fontSize;
  // Font metrics are in thousandths of an em; underlinePosition -100 at size 12 with no rise gives
  // an offset of -1.2.
  const double offset = font.underlinePosition * s * 0.001 + state.rise;
  const double ascent = font.ascent * s * 0.001;
  // With ascent 700 at size 12 (8.4): under is -1.2, over is 8.4 - (-1.2) = 9.6, and through is
  // -1.2 + 4.2 = 3.0.
  const double height = kind == TextLine::Under  ? offset
                        : kind == TextLine::Over ? ascent - offset
                                                 : offset + ascent * 0.5;
  const double x0 = x + height * m.c, y0 = y + height * m.d;
  // The thickness is scaled by the size and by the length of (c, d), which is 1 under pure
  // rotation.
  return TextLineGeometry{x0, y0, x0 + advance * m.a, y0 + advance * m.b,
                          std::fabs(font.underlineThickness * s * 0.001) * std::hypot(m.c, m.d)};
}

// One line along a text, at the height its kind asks.
void drawTextLine(PdfDocument* doc, TextLine kind, const char* text, std::size_t n, float x,
                  float y)
{
  if (!inPage(doc))
    return;
  const auto line = textLineGeometry(doc, kind, text, n, x, y);
  if (!line)
    return;
  // Save and restore keep the line's width, cap and dash from reaching later drawing. Cap 0 ends
  // the line exactly at its ends. An underline keeps the current dash; overline and strike-through
  // go solid.
  saveGraphicsState(doc);
  setLineWidth(doc, static_cast<float>(line->width));
  setLineCap(doc, 0);
  if (kind != TextLine::Under)
    setDash(doc, 0, 0);
  pathMoveTo(doc, static_cast<float>(line->x0), static_cast<float>(line->y0));
  pathLineTo(doc, static_cast<float>(line->x1), static_cast<float>(line->y1));
  strokePath(doc);
  restoreGraphicsState(doc);
}

// Underline, overline and strike-through, in that order, as asked.
void drawTextLines(PdfDocument* doc, const char* text, std::size_t n, float x, float y)
{
  // Every line starts from the text's (x, y) as given, not from the matrix's current position.
  if (doc->underline)
    drawTextLine(doc, TextLine::Under, text, n, x, y);
  if (doc->overline)
    drawTextLine(doc, TextLine::Over, text, n, x, y);
  if (doc->strikeThrough)
    drawTextLine(doc, TextLine::Through, text, n, x, y);
}

void setSpacing(PdfDocument* doc, float v, float TextState::*field, const char* op)
{
  if (!doc)
    return;
  // A zero is written at once inside a text object, because writeTextState leaves zero values out
  // and the earlier nonzero value would otherwise stay in effect.
  if (inPage(doc) && v == 0) {
    beginText(doc, false);
    printPdf(doc, op, v);
  }
  // The value is kept even with no page. textStateWritten false makes the next writeText repeat
  // TL, Tw and Tc.
  doc->level().text.*field = v;
  doc->textStateWritten = false;
}

} // namespace

bool fontSelected(PdfDocument* doc)
{
  if (!doc)
    return false;
  const int font = doc->level().text.fontIndex;
  // A negative index, or one past the end of the font list, means no usable font.
  return font >= 0 && std::size_t(font) < doc->fonts.size();
}

void beginText(PdfDocument* doc, bool withPosition)
{
  if (!inPage(doc))
    return;
  // With no content stream open, one is opened before BT.
  if (doc->contentState == kNoContent)
    beginContentStream(doc);
  // BT is written only outside a text object, so consecutive strings share one. kText adds /Text
  // to the page's proc sets, and the reset flag makes writeTextState write into the new object.
  if (doc->contentState != kInText) {
    doc->procSet |= kText;
    doc->contentState = kInText;
    doc->textStateWritten = false;
    writeString(doc, "BT\n");
  }
  GraphicsLevel& level = doc->level();
  // The text colour is written inside the text object, independently of the path fill flag.
  if (level.pending.textFill) {
    const float* c = level.colour.fill.c;
    printPdf(doc, "%f %f %f rg\n", c[0], c[1], c[2]);
    level.pending.textFill = false;
  }
  if (withPosition) {
    const TextState& text = level.text;
    // The font resource is /F plus the index; font 2 at size 12 gives "/F2 12 Tf". Tm ends with a
    // space, so the string and Tj follow on the same line.
    printPdf(doc, "/F%d %f Tf\n", text.fontIndex, text.fontSize);
    const Matrix& m = text.matrix;
    printPdf(doc, "%f %f %f %f %f %f Tm ", m.a, m.b, m.c, m.d, m.e, m.f);
  }
}

void setCharSpacing(PdfDocument* doc, float v)
{
  setSpacing(doc, v, &TextState::charSpacing, "%f Tc\n");
}

void setWordSpacing(PdfDocument* doc, float v)
{
  setSpacing(doc, v, &TextState::wordSpacing, "%f Tw\n");
}

void setLeading(PdfDocument* doc, float v)
{
  if (!doc || doc->level().text.leading == v)
    return;
  // Leading is not written here; writeTextState writes it as TL with the next text.
  doc->level().text.leading = v;
  doc->textStateWritten = false;
}

void setTextRise(PdfDocument* doc, float v)
{
  if (!doc || doc->level().text.rise == v)
    return;
  // Rise is not part of writeTextState, so it is written at once inside a text object; without a
  // page it is only stored.
  if (inPage(doc)) {
    beginText(doc, false);
    printPdf(doc, "%f Ts\n", v);
  }
  doc->level().text.rise = v;
}

void setTextRotation(PdfDocument* doc, float degrees)
{
  if (!doc)
    return;
  // Only a through d change, and e, f keep the position. At 90 degrees cos is about 6e-17, which
  // formatReal writes as 0, giving "0 1 -1 0".
  const double theta = degrees * 3.14159265358979323846 / 180;
  Matrix& m = doc->level().text.matrix;
  m.a = std::cos(theta);
  m.b = std::sin(theta);
  m.c = -std::sin(theta);
  m.d = std::cos(theta);
  // Without a font, Tf would name no font: the matrix waits for the text.
  if (inPage(doc) && fontSelected(doc))
    beginText(doc, true);
}

void setUnderline(PdfDocument* doc, bool on)
{
  // These flags are read by showTextAt and showTextNextLine through drawTextLines.
  if (doc)
    doc->underline = on;
}

void setOverline(PdfDocument* doc, bool on)
{
  if (doc)
    doc->overline = on;
}

void setStrikeThrough(PdfDocument* doc, bool on)
{
  if (doc)
    doc->strikeThrough = on;
}

void showTextAt(PdfDocument* doc, const char* text, std::size_t n, float x, float y)
{
  if (!inPage(doc))
    return;
  TextState& state = doc->level().text;
  // A null text only moves the position and the line start, writing nothing.
  if (!text) {
    state.matrix.e = state.lineX = x;
    state.matrix.f = state.lineY = y;
    return;
  }
  // An n of 0 means the text ends at its first NUL; an empty text then draws nothing.
  if (n == 0)
    n = std::strlen(text);
  if (n == 0 || !fontSelected(doc))
    return;
  // The lines come before the text, drawn from (x, y) under their own save and restore.
  drawTextLines(doc, text, n, x, y);
  TextState& current = doc->level().text;
  current.matrix.e = current.lineX = x;
  current.matrix.f = current.lineY = y;
  writeText(doc, text, n);
}

void showTextNextLine(PdfDocument* doc, const char* text, std::size_t n)
{
  if (!inPage(doc))
    return;
  TextState& state = doc->level().text;
  // From where the line began, not where the text ended: rotated text
  // moves the position in y as well.
  state.lineY -= state.leading;
  // lineY 700 with leading 14 moves to 686 at lineX. This happens even when no font is selected.
  state.matrix.e = state.lineX;
  state.matrix.f = state.lineY;
  // A null or empty text still moves down a line and, with a font, writes an empty string.
  if (!text)
    text = "";
  if (n == 0)
    n = std::strlen(text);
  if (!fontSelected(doc))
    return;
  drawTextLines(doc, text, n, float(state.matrix.e), float(state.matrix.f));
  writeText(doc, text, n);
}

void drawUnderline(PdfDocument* doc, const char* text, std::size_t n, float x, float y)
{
  drawTextLine(doc, TextLine::Under, text, n, x, y);
}

void drawOverline(PdfDocument* doc, const char* text, std::size_t n, float x, float y)
{
  drawTextLine(doc, TextLine::Over, text, n, x, y);
}

void drawStrikeThrough(PdfDocument* doc, const char* text, std::size_t n, float x, float y)
{
  drawTextLine(doc, TextLine::Through, text, n, x, y);
}

std::optional<TextNumber> unwritableTextNumber(PdfDocument* doc, const char* text, std::size_t n,
                                               bool nextLine, float x, float y)
{
  // Computes the positions showTextAt (nextLine false) or showTextNextLine (true) would use,
  // without writing or changing state. It returns the first number fitsPdfNumber refuses, together
  // with its label.
  if (!inPage(doc) || !fontSelected(doc))
    return std::nullopt;
  const TextState& state = doc->level().text;
  const double px = nextLine ? state.lineX : x;
  const double py = nextLine ? state.lineY - state.leading : y;
  if (!text)
    text = "";
  if (n == 0)
    n = std::strlen(text);
  const double advance = textAdvance(doc, text, n, state.fontIndex, state.fontSize);
  const TextNumber numbers[] = {
      {"the text's position x", px},
      {"the text's position y", py},
      {"the end of the text", px + advance * state.matrix.a},
      {"the end of the text", py + advance * state.matrix.b},
  };
  // Numbers are checked in order: start, end of text, then each drawn line's width and end points.
  for (const TextNumber& number : numbers)
    if (!fitsPdfNumber(number.value))
      return number;
  const struct {
    bool drawn;
    TextLine kind;
    const char* end;
    const char* height;
  } lines[] = {
      {doc->underline, TextLine::Under, "the end of the underline", "the height of the underline"},
      {doc->overline, TextLine::Over, "the end of the overline", "the height of the overline"},
      {doc->strikeThrough, TextLine::Through, "the end of the strike-through",
       "the height of the strike-through"},
  };
  for (const auto& line : lines) {
    const auto geometry = line.drawn ? textLineGeometry(doc, line.kind, text, n, px, py)
                                     : std::nullopt;
    if (!geometry)
      continue;
    const TextNumber drawn[] = {
        {"the line width along the text", geometry->width},
        {line.end, geometry->x0},     {line.height, geometry->y0},
        {line.end, geometry->x1},     {line.height, geometry->y1},
    };
    for (const TextNumber& number : drawn)
      if (!fitsPdfNumber(number.value))
        return number;
  }
  return std::nullopt;
}

double textWidth(PdfDocument* doc, const char* text, std::size_t n, int font, float size)
{
  // Only the horizontal part of the advance counts; at 90 degrees a is about 0, so the width is
  // near 0.
  return doc ? textAdvance(doc, text, n, font, size) * doc->level().text.matrix.a : 0;
}

double textAdvance(PdfDocument* doc, const char* text, std::size_t n, int font, float size)
{
  if (!doc || !text || font < 0 || std::size_t(font) >= doc->fonts.size())
    return 0;
  const TextState& state = doc->level().text;
  const FontRecord& record = doc->fonts[std::size_t(font)];
  if (record.cjk) {
    // Every character is 1 em wide, as /DW 1000 and the predefined CMaps'
    // fonts lay it out; word spacing applies to single-byte blanks only.
    std::size_t characters = 0, blanks = 0;
    if (embedsCjkSubset(record)) {
      // Subset codes are two bytes each, so n bytes make n / 2 characters.
      characters = n / 2;
    } else {
      const int codePage = codePageOf(record.characterSet);
      for (std::size_t i = 0; i < n; ++i, ++characters) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A lead byte with a byte after it forms one character with that byte; a lead byte at the
        // very end counts alone. Blanks count only as single bytes.
        if (isLeadByte(codePage, byte) && i + 1 < n)
          ++i;
        else if (byte == 32)
          ++blanks;
      }
    }
    // For example, 3 characters including one blank at size 10, Tc 1 and Tw 2 give 3 * 11 + 2 =
    // 35.
    const double sum =
        characters * (double(size) + state.charSpacing) + blanks * double(state.wordSpacing);
    return sum;
  }
  const auto& widths = record.widths;
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Widths are per 1000 em: a width of 500 at size 12 adds 6 points plus Tc, and a blank adds Tw
    // as well.
    sum += widths[byte] * double(size) * 0.001 + state.charSpacing;
    if (byte == 32)
      sum += state.wordSpacing;
  }
  return sum;
}

double stringWidth(PdfDocument* doc, const char* text, std::size_t n)
{
  // Uses the current font and size, and gives 0 for empty text or no font.
  if (!doc || !text || n == 0 || !fontSelected(doc))
    return 0;
  const TextState& state = doc->level().text;
  return textWidth(doc, text, n, state.fontIndex, state.fontSize);
}

} // namespace quillet
