// Pages, the graphics-state stack, line state, colours and paths, written as page content.
#include "pdfwriter/pdf_page.h"

#include "pdfwriter/pdf_annotations.h"
#include "pdfwriter/pdf_colour.h"
#include "pdfwriter/pdf_font.h"
#include "pdfwriter/pdf_image.h"
#include "pdfwriter/pdf_output.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <new>

namespace quillet {
namespace {

// The calls below, apart from pageSideRange and beginPage, do nothing unless this holds; it is
// true only between beginPage and writePageObject.
bool inPage(const PdfDocument* doc)
{
  return doc && doc->state == kPageInProgress;
}

// NaN needs its own test: std::clamp compares with < only, so a NaN would pass through unchanged.
// Here it becomes 0 instead.
float clampUnit(float v)
{
  return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// The side > 0 test also turns away NaN. It is the only lower bound for versions whose range
// starts at 0. For version 12, a side of 50 fails the 72 minimum.
bool sizeAccepted(int version, float side)
{
  const PageSideRange range = pageSideRange(version);
  return side > 0 && side >= range.smallest && side <= range.largest;
}

// Writes the stroke colour and line width only if they were set since the last stroke. It then
// clears the flags, so later strokes with the same state write nothing. The colour always goes out
// as RGB; grays are written at once by setGray.
void writePendingStroke(PdfDocument* doc)
{
  GraphicsLevel& level = doc->level();
  if (level.pending.stroke) {
    const float* c = level.colour.stroke.c;
    printPdf(doc, "%f %f %f RG\n", c[0], c[1], c[2]);
    level.pending.stroke = false;
  }
  if (level.pending.lineWidth) {
    printPdf(doc, "%f w\n", level.line.width);
    level.pending.lineWidth = false;
  }
}

// Same for the fill colour before path painting. Text has its own textFill flag, which beginText
// writes.
void writePendingFill(PdfDocument* doc)
{
  GraphicsLevel& level = doc->level();
  if (level.pending.fill) {
    const float* c = level.colour.fill.c;
    printPdf(doc, "%f %f %f rg\n", c[0], c[1], c[2]);
    level.pending.fill = false;
  }
}

// The comparison runs on the clamped values. Asking for (1.5, 0, 0) while the colour is already
// RGB (1, 0, 0) reports no change, so nothing is written later.
void setRGB(Colour& colour, float r, float g, float b, bool& changed)
{
  r = clampUnit(r);
  g = clampUnit(g);
  b = clampUnit(b);
  changed = !(colour.kind == kRGB && colour.c[0] == r && colour.c[1] == g && colour.c[2] == b);
  if (changed)
    colour = Colour{kRGB, {r, g, b, 0}};
}

// A gray is kept in all three RGB slots. Written at once, it clears the
// side's pending flags, so no older lazy "rg" or "RG" follows it.
void setGrayColour(PdfDocument* doc, Colour& colour, float v, const char* op,
                   std::initializer_list<bool*> pending)
{
  // Only the first slot is compared, since a gray fills all three; setting the same gray twice
  // writes nothing.
  if (colour.kind == kGray && colour.c[0] == v)
    return;
  printPdf(doc, op, v);
  colour = Colour{kGray, {v, v, v, 0}};
  for (bool* flag : pending)
    *flag = false;
}

// Path operators may not appear inside a text object, so an open one is ended first. The subpath
// start is kept along with the current point.
void startSubpath(PdfDocument* doc, float x, float y)
{
  endText(doc);
  doc->contentState = kInPath;
  LineState& line = doc->level().line;
  line.subpathX = line.currentX = x;
  line.subpathY = line.currentY = y;
}

void setCurrentPoint(PdfDocument* doc, float x, float y)
{
  doc->level().line.currentX = x;
  doc->level().line.currentY = y;
}

} // namespace

// Versions 13 and 14 allow 3..14400 points and version 12 allows 72..3240. Any other number leaves
// only the positive test of sizeAccepted.
PageSideRange pageSideRange(int version)
{
  if (version == 13 || version == 14)
    return {3, 14400};
  if (version == 12)
    return {72, 3240};
  return {0, std::numeric_limits<float>::max()};
}

void beginPage(PdfDocument* doc, float width, float height)
{
  // A page can begin only while the document is open and no page is in progress, so pages never
  // nest.
  if (!doc || doc->state != kOpen || !sizeAccepted(doc->version, width)
      || !sizeAccepted(doc->version, height))
    return;
  // The page's number is reserved now; writePageObject later writes the page object under it.
  const std::int32_t page = reserveObject(doc);
  // A page missing from the list would leave the page tree without a kid.
  if (!doc->pages.push(page))
    throw std::bad_alloc();
  ++doc->pageCount;
  doc->pageObject = page;
  doc->mediaWidth = width;
  doc->mediaHeight = height;
  // Per-page state starts empty. Only level 0 is reset, because depth goes back to 0.
  doc->contentStreams.clear();
  doc->contentState = kNoContent;
  doc->procSet = 0;
  doc->depth = 0;
  doc->state = kPageInProgress;
  GraphicsLevel& level = doc->levels[0];
  level.text = TextState{};
  level.line = LineState{};
  level.colour = ColourState{};
  clearAnnotations(doc);
  for (BoxRecord& box : doc->boxes)
    clearBox(box);
  // -1 means no thumbnail, and then writePageObject leaves /Thumb out.
  doc->thumbnail = -1;
  // The first content stream opens right away, so drawing calls find one already open.
  beginContentStream(doc);
}

void writePageObject(PdfDocument* doc)
{
  if (!inPage(doc) || doc->depth > 0)
    return;
  doc->level().text = TextState{};
  doc->level().colour = ColourState{};
  // The content stream and its length object must be complete before the page object, whose
  // /Contents lists every stream number of the page in order.
  writeStreamEnd(doc);

  writeObjectHeader(doc, doc->pageObject);
  printPdf(doc, "<<\n/Type /Page\n/Parent %ld 0 R\n", pageParentNode(doc));
  // The resources number is reserved here so the page can name it. Its object is written after the
  // page and its annotations.
  std::int32_t resources = reserveObject(doc);
  printPdf(doc, "/Resources %ld 0 R\n/MediaBox [0 0 %f %f]\n", resources, doc->mediaWidth,
           doc->mediaHeight);
  writePageBoxes(doc);
  if (doc->duration > 0)
    printPdf(doc, "/Dur %f\n", doc->duration);
  writeTransition(doc);
  writeString(doc, "/Contents [");
  for (std::int32_t stream : doc->contentStreams)
    printPdf(doc, "%ld 0 R ", stream);
  writeString(doc, "]\n");
  if (doc->thumbnail != -1)
    printPdf(doc, "/Thumb %ld 0 R\n", doc->thumbnail);
  writeAnnotsArray(doc);
  writeString(doc, ">>\nendobj\n");
  writeAnnotations(doc);

  writeObjectHeader(doc, resources);
  writeString(doc, "<<\n/ProcSet [/PDF");
  static constexpr struct {
    std::uint32_t bit;
    const char* name;
  } kProcSets[] = {{kImageB, "/ImageB"}, {kImageC, "/ImageC"}, {kImageI, "/ImageI"},
                   {kText, "/Text"}};
  // Each proc set bit collected while drawing adds its name after /PDF; a page with text only gets
  // [/PDF/Text].
  for (const auto& entry : kProcSets)
    if (doc->procSet & entry.bit)
      writeString(doc, entry.name);
  writeString(doc, "]\n");
  writeFontResources(doc);
  writeColorSpaceResources(doc);
  writePatternResources(doc);
  writeXObjectResources(doc);
  writeString(doc, ">>\nendobj\n");
  // The annotations were written as objects above and are freed only now.
  freeAnnotations(doc);

  // The state goes back to open, so beginPage accepts the next page. Output is flushed at this
  // boundary only when the flag asks for it.
  doc->state = kOpen;
  if (doc->flags & kFlushAfterPage)
    flushOutput(doc);
}

void saveGraphicsState(PdfDocument* doc)
{
  // A save at kMaxDepth is ignored and writes no q.
  if (!inPage(doc) || doc->depth == PdfDocument::kMaxDepth)
    return;
  // q may not stand inside a text object, so an open one is ended first.
  endText(doc);
  writeString(doc, "q\n");
  // The new level starts as a copy. Changes after the save touch only the copy, and the restore
  // returns to the level below as it was.
  doc->levels[doc->depth + 1] = doc->levels[doc->depth];
  ++doc->depth;
}

void restoreGraphicsState(PdfDocument* doc)
{
  if (!inPage(doc) || doc->depth == 0)
    return;
  endText(doc);
  writeString(doc, "Q\n");
  // Dropping the depth discards everything set since the save, including pending flags, which come
  // back as they were at the save.
  --doc->depth;
}

void setLineWidth(PdfDocument* doc, float width)
{
  // !(width > 0) also refuses NaN. The width is only marked pending; writePendingStroke writes it
  // before the next stroke.
  if (!inPage(doc) || !(width > 0))
    return;
  LineState& line = doc->level().line;
  if (line.width != width) {
    line.width = width;
    doc->level().pending.lineWidth = true;
  }
}

void setLineCap(PdfDocument* doc, int cap)
{
  if (!inPage(doc) || cap < 0 || cap > 2 || doc->level().line.cap == cap)
    return;
  doc->level().line.cap = cap;
  // Cap, join and miter limit are written at once, and only on a change.
  printPdf(doc, "%d J\n", cap);
}

void setLineJoin(PdfDocument* doc, int join)
{
  if (!inPage(doc) || join < 0 || join > 2 || doc->level().line.join == join)
    return;
  doc->level().line.join = join;
  printPdf(doc, "%d j\n", join);
}

void setMiterLimit(PdfDocument* doc, float limit)
{
  // !(limit >= 1) refuses NaN too.
  if (!inPage(doc) || !(limit >= 1) || doc->level().line.miterLimit == limit)
    return;
  doc->level().line.miterLimit = limit;
  printPdf(doc, "%f M\n", limit);
}

void setFillRGB(PdfDocument* doc, float r, float g, float b)
{
  if (!inPage(doc))
    return;
  bool changed;
  setRGB(doc->level().colour.fill, r, g, b, changed);
  // Both flags are set. Paths clear fill through writePendingFill and text clears textFill through
  // beginText, so each side writes rg for the new colour.
  if (changed)
    doc->level().pending.fill = doc->level().pending.textFill = true;
}

void setStrokeRGB(PdfDocument* doc, float r, float g, float b)
{
  if (!inPage(doc))
    return;
  bool changed;
  setRGB(doc->level().colour.stroke, r, g, b, changed);
  if (changed)
    doc->level().pending.stroke = true;
}

void setGray(PdfDocument* doc, std::string_view which, float v)
{
  // v is not clamped. Values below 0, above the small slack past 1, and NaN are ignored.
  if (!inPage(doc) || !(v >= 0 && v <= 1.000015f))
    return;
  // Any other string for which sets neither side and writes nothing.
  bool fill = which == "fill" || which == "both";
  bool stroke = which == "stroke" || which == "both";
  GraphicsLevel& level = doc->level();
  if (fill)
    setGrayColour(doc, level.colour.fill, v, "%f g\n",
                  {&level.pending.fill, &level.pending.textFill});
  if (stroke)
    setGrayColour(doc, level.colour.stroke, v, "%f G\n", {&level.pending.stroke});
}

void pathMoveTo(PdfDocument* doc, float x, float y)
{
  if (!inPage(doc))
    return;
  // m starts a new subpath; its point becomes both the subpath start and the current point.
  startSubpath(doc, x, y);
  printPdf(doc, "%f %f m\n", x, y);
}

void pathLineTo(PdfDocument* doc, float x, float y)
{
  if (!inPage(doc))
    return;
  printPdf(doc, "%f %f l\n", x, y);
  setCurrentPoint(doc, x, y);
}

void pathCurveTo(PdfDocument* doc, float x1, float y1, float x2, float y2, float x3, float y3)
{
  if (!inPage(doc))
    return;
  // When the second control point equals the end point, the shorter y form carries the curve. For
  // (x2, y2) = (x3, y3) = (50, 60) it writes "x1 y1 50 60 y".
  if (x2 == x3 && y2 == y3)
    printPdf(doc, "%f %f %f %f y\n", x1, y1, x3, y3);
  else
    printPdf(doc, "%f %f %f %f %f %f c\n", x1, y1, x2, y2, x3, y3);
  setCurrentPoint(doc, x3, y3);
}

void pathRectangle(PdfDocument* doc, float x, float y, float w, float h)
{
  if (!inPage(doc))
    return;
  // re starts a subpath at its corner (x, y).
  startSubpath(doc, x, y);
  printPdf(doc, "%f %f %f %f re\n", x, y, w, h);
}

void strokePath(PdfDocument* doc)
{
  if (!inPage(doc))
    return;
  writePendingStroke(doc);
  writeString(doc, "S\n");
  // Painting ends the path, so the content state goes from path back to plain stream.
  doc->contentState = kInStream;
}

void fillPath(PdfDocument* doc)
{
  if (!inPage(doc))
    return;
  writePendingFill(doc);
  writeString(doc, "f*\n");
  doc->contentState = kInStream;
}

void fillStrokePath(PdfDocument* doc)
{
  if (!inPage(doc))
    return;
  // Stroke state goes out before fill state; both must be current for B*, which fills even-odd and
  // then strokes.
  writePendingStroke(doc);
  writePendingFill(doc);
  writeString(doc, "B*\n");
  doc->contentState = kInStream;
}

} // namespace quillet
