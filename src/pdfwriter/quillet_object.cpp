// The Quillet object's members: each drives the open PdfDocument, refuses
// what the file cannot carry and records why in the thread's error info.

#include "pdfwriter/quillet_object.h"

#include "pdfwriter/font_locator.h"
#include "pdfwriter/image_loader.h"
#include "pdfwriter/pdf_document.h"
#include "pdfwriter/pdf_font.h"
#include "pdfwriter/pdf_image.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/pdf_page.h"
#include "pdfwriter/pdf_security.h"
#include "pdfwriter/pdf_text.h"
#include "pdfwriter/text_encoding.h"
#include "runtime/picture_budget.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace quillet {

// One 8-bit channel of a colour, scaled to 0..1, with the shift picking the byte: for 0x00336699,
// shift 0 gives 0x99/255 = 0.6, shift 8 gives 0.4 and shift 16 gives 0.2.
float component(OLE_COLOR c, int shift)
{
  return static_cast<float>((c >> shift) & 0xFF) * (1.0f / 255.0f);
}

// Error number 0 means the failure carried no system error, so the generic wording is used; any
// other number gives the system's message for it.
std::string systemReason(int errorNumber)
{
  char buffer[256];
  return errorNumber ? ::strerror_r(errorNumber, buffer, sizeof buffer) : "the output failed";
}

std::string numberText(double v)
{
  // Positions and sizes read best without an exponent.
  char digits[64];
  // Finite values below 1e15 in size use fixed notation in the shortest form that reads back
  // exactly, so 12.5 stays 12.5 and 1e14 is written out in full; larger or non-finite values keep
  // the exponent form.
  const auto end = std::isfinite(v) && std::fabs(v) < 1e15
                       ? std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed).ptr
                       : std::to_chars(digits, digits + sizeof digits, v).ptr;
  return std::string(digits, end);
}

// The refusal text shared by the number checks: the name of what was refused, its value, and the
// limit the file keeps.
std::string describeNumberRefusal(double v, const std::string& what)
{
  return what + " " + numberText(v) +
         " cannot be written to a PDF 1.3 file, whose numbers are finite and at most "
         "2147483647 in size";
}

// A null interface or result pointer is refused first. Every accepted interface is this same
// object, and AddRef runs only when one matched.
HRESULT Quillet::QueryInterface(const GUID* riid, void** object)
{
  return entry("QueryInterface", [&] {
    if (const HRESULT refused = refuseNullQuery(kClsid, kIid, riid, object); FAILED(refused))
      return refused;
    if (*riid == IID_IUnknown || *riid == IID_IDispatch || *riid == IID_IQuillet)
      *object = static_cast<IQuillet*>(this);
    else if (*riid == IID_IResetDefaults)
      *object = static_cast<IResetDefaults*>(this);
    else if (*riid == IID_ISupportErrorInfo)
      *object = static_cast<ISupportErrorInfo*>(this);
    else
      return refuseInterface(kClsid, kIid, "QueryInterface", "the Quillet object", *riid);
    AddRef();
    return S_OK;
  });
}

// Drops any open document unwritten, then restores the listed properties. Author, Subject,
// Creator, the colours, the line settings and the underline flag are left as they were.
HRESULT Quillet::resetDefaults()
{
  return entry("resetDefaults", [&] {
    discardDocument();
    m_title.clear();
    m_keywords.clear();
    m_charSpace = m_wordSpace = m_textRise = m_textLeading = 0;
    m_textRotation = m_imageRotation = 0;
    m_fontId = 0;
    m_fontSize = 10;
    m_fontBold = m_fontEmbed = VARIANT_FALSE;
    m_fontItalicAngle = 0;
    m_paperWidth = 595;
    m_paperHeight = 842;
    m_imageScaleX = m_imageScaleY = 1;
    m_imageQuality = 75;
    // A fresh start has no stroke colour waiting for MoveTo.
    m_strokePending = false;
    return S_OK;
  });
}

HRESULT Quillet::get_Author(char** v)
{
  return getText("get_Author", m_author, v);
}

HRESULT Quillet::put_Author(const char* v)
{
  // Stored at once, and it reaches the document's info only while a document is open, through
  // writeInfo.
  return putInfo("Author", m_author, v);
}

HRESULT Quillet::get_Title(char** v)
{
  return getText("get_Title", m_title, v);
}

HRESULT Quillet::put_Title(const char* v)
{
  return putInfo("Title", m_title, v);
}

HRESULT Quillet::get_Keywords(char** v)
{
  return getText("get_Keywords", m_keywords, v);
}

HRESULT Quillet::put_Keywords(const char* v)
{
  return putInfo("Keywords", m_keywords, v);
}

HRESULT Quillet::get_Subject(char** v)
{
  return getText("get_Subject", m_subject, v);
}

HRESULT Quillet::put_Subject(const char* v)
{
  return putInfo("Subject", m_subject, v);
}

HRESULT Quillet::get_Creator(char** v)
{
  return getText("get_Creator", m_creator, v);
}

HRESULT Quillet::put_Creator(const char* v)
{
  return putInfo("Creator", m_creator, v);
}

HRESULT Quillet::get_CharSpace(float* v)
{
  return get("get_CharSpace", m_charSpace, v);
}

HRESULT Quillet::put_CharSpace(float v)
{
  // A value the file cannot carry is refused before it is stored; a value that fits is stored, and
  // written only while a page is open.
  return putReal("CharSpace", m_charSpace, v, [&] { setCharSpacing(m_doc, v); });
}

HRESULT Quillet::get_WordSpace(float* v)
{
  return get("get_WordSpace", m_wordSpace, v);
}

HRESULT Quillet::put_WordSpace(float v)
{
  return putReal("WordSpace", m_wordSpace, v, [&] { setWordSpacing(m_doc, v); });
}

HRESULT Quillet::get_LineWidth(float* v)
{
  return get("get_LineWidth", m_lineWidth, v);
}

HRESULT Quillet::put_LineWidth(float v)
{
  return putReal("LineWidth", m_lineWidth, v, [&] { setLineWidth(m_doc, v); });
}

HRESULT Quillet::get_PaperWidth(float* v)
{
  return get("get_PaperWidth", m_paperWidth, v);
}

HRESULT Quillet::put_PaperWidth(float v)
{
  // Only stored: NewPage gives each new page these sides, so a page that is already open keeps its
  // own.
  return putPaperSide("PaperWidth", m_paperWidth, v);
}

HRESULT Quillet::get_PaperHeight(float* v)
{
  return get("get_PaperHeight", m_paperHeight, v);
}

HRESULT Quillet::put_PaperHeight(float v)
{
  return putPaperSide("PaperHeight", m_paperHeight, v);
}

HRESULT Quillet::get_TextRise(float* v)
{
  return get("get_TextRise", m_textRise, v);
}

HRESULT Quillet::put_TextRise(float v)
{
  return putReal("TextRise", m_textRise, v, [&] { setTextRise(m_doc, v); });
}

HRESULT Quillet::get_TextLeading(float* v)
{
  return get("get_TextLeading", m_textLeading, v);
}

HRESULT Quillet::put_TextLeading(float v)
{
  return putReal("TextLeading", m_textLeading, v, [&] { setLeading(m_doc, v); });
}

HRESULT Quillet::get_FontID(std::int32_t* v)
{
  return get("get_FontID", m_fontId, v);
}

HRESULT Quillet::put_FontID(std::int32_t v)
{
  // On a page, the font is selected at once with the current size. Otherwise carryStateToPage
  // selects it at the next NewPage, if the value names a font of the document.
  return put("FontID", m_fontId, v, [&] { selectFont(m_doc, m_fontId, m_fontSize); });
}

HRESULT Quillet::get_FontSize(float* v)
{
  return get("get_FontSize", m_fontSize, v);
}

HRESULT Quillet::put_FontSize(float v)
{
  return putReal("FontSize", m_fontSize, v, [&] { selectFont(m_doc, m_fontId, m_fontSize); });
}

HRESULT Quillet::get_FontBold(VARIANT_BOOL* v)
{
  return get("get_FontBold", m_fontBold, v);
}

HRESULT Quillet::put_FontBold(VARIANT_BOOL v)
{
  // There is no drive here: applyFontStyle applies the weight and the italic angle just before
  // each text output.
  return put("FontBold", m_fontBold, v, [] {});
}

HRESULT Quillet::get_FontItalicAngle(std::int32_t* v)
{
  return get("get_FontItalicAngle", m_fontItalicAngle, v);
}

HRESULT Quillet::put_FontItalicAngle(std::int32_t v)
{
  return put("FontItalicAngle", m_fontItalicAngle, v, [] {});
}

HRESULT Quillet::get_TextColor(OLE_COLOR* v)
{
  return get("get_TextColor", m_textColor, v);
}

HRESULT Quillet::put_TextColor(OLE_COLOR v)
{
  // Text colour and fill colour both set the page's fill colour, so on a page whichever of the two
  // was put last is the one in force.
  return put("TextColor", m_textColor, v, [&] { applyFill(v); });
}

HRESULT Quillet::get_StrokeColor(OLE_COLOR* v)
{
  return get("get_StrokeColor", m_strokeColor, v);
}

HRESULT Quillet::put_StrokeColor(OLE_COLOR v)
{
  // Set before the put so the next MoveTo writes the stroke colour again; this covers a colour put
  // while no page was open.
  m_strokePending = true;
  return put("StrokeColor", m_strokeColor, v, [&] { applyStroke(v); });
}

HRESULT Quillet::get_FillColor(OLE_COLOR* v)
{
  return get("get_FillColor", m_fillColor, v);
}

HRESULT Quillet::put_FillColor(OLE_COLOR v)
{
  return put("FillColor", m_fillColor, v, [&] { applyFill(v); });
}

HRESULT Quillet::get_LineCap(std::int32_t* v)
{
  return get("get_LineCap", m_lineCap, v);
}

HRESULT Quillet::put_LineCap(std::int32_t v)
{
  return put("LineCap", m_lineCap, v, [&] { setLineCap(m_doc, v); });
}

HRESULT Quillet::get_LineJoin(std::int32_t* v)
{
  return get("get_LineJoin", m_lineJoin, v);
}

HRESULT Quillet::put_LineJoin(std::int32_t v)
{
  return put("LineJoin", m_lineJoin, v, [&] { setLineJoin(m_doc, v); });
}

HRESULT Quillet::get_TextRotation(float* v)
{
  return get("get_TextRotation", m_textRotation, v);
}

HRESULT Quillet::put_TextRotation(float v)
{
  return putReal("TextRotation", m_textRotation, v, [&] { setTextRotation(m_doc, v); });
}

HRESULT Quillet::get_LineMiterLength(float* v)
{
  return get("get_LineMiterLength", m_lineMiterLength, v);
}

HRESULT Quillet::put_LineMiterLength(float v)
{
  return putReal("LineMiterLength", m_lineMiterLength, v, [&] { setMiterLimit(m_doc, v); });
}

HRESULT Quillet::get_TextUnderLine(VARIANT_BOOL* v)
{
  return get("get_TextUnderLine", m_textUnderLine, v);
}

HRESULT Quillet::put_TextUnderLine(VARIANT_BOOL v)
{
  return entry("TextUnderLine", [&] {
    m_textUnderLine = v;
    // A document flag: it holds between pages too.
    if (m_doc)
      setUnderline(m_doc, v != VARIANT_FALSE);
    return S_OK;
  });
}

HRESULT Quillet::get_ImageScaleX(float* v)
{
  return get("get_ImageScaleX", m_imageScaleX, v);
}

HRESULT Quillet::put_ImageScaleX(float v)
{
  // Used only by placeScaled, at the next image placed.
  return putReal("ImageScaleX", m_imageScaleX, v, [] {});
}

HRESULT Quillet::get_ImageScaleY(float* v)
{
  return get("get_ImageScaleY", m_imageScaleY, v);
}

HRESULT Quillet::put_ImageScaleY(float v)
{
  return putReal("ImageScaleY", m_imageScaleY, v, [] {});
}

HRESULT Quillet::get_ImageRotation(float* v)
{
  return get("get_ImageRotation", m_imageRotation, v);
}

HRESULT Quillet::put_ImageRotation(float v)
{
  return putReal("ImageRotation", m_imageRotation, v, [] {});
}

HRESULT Quillet::get_ImageQuality(std::int32_t* v)
{
  return get("get_ImageQuality", m_imageQuality, v);
}

HRESULT Quillet::put_ImageQuality(std::int32_t v)
{
  // Handed to the image writers at the next placement.
  return put("ImageQuality", m_imageQuality, v, [] {});
}

HRESULT Quillet::get_FontEmbed(VARIANT_BOOL* v)
{
  return get("get_FontEmbed", m_fontEmbed, v);
}

HRESULT Quillet::put_FontEmbed(VARIANT_BOOL v)
{
  // Read by get_InitFont when it adds a font; fonts already added keep the setting they were added
  // with.
  return put("FontEmbed", m_fontEmbed, v, [] {});
}

HRESULT Quillet::NewPage()
{
  return entry("NewPage", [&] {
    if (!m_doc)
      return raise(E_UNEXPECTED, kClsid, kIid,
                   "NewPage: no document is open; call Open first");
    if (const HRESULT refused = refuseAbandoned("NewPage"); FAILED(refused))
      return refused;
    if (m_pageOpen)
      EndPage();
    beginPage(m_doc, m_paperWidth, m_paperHeight);
    // Whether a page began is read from the document's state after beginPage, not from a return
    // value. The failed flag then tells a failed write apart from a plain refusal.
    m_pageOpen = m_doc->state == kPageInProgress;
    if (!m_pageOpen)
      return raise(E_FAIL, kClsid, kIid,
                   "NewPage: no page could be begun: " +
                       (m_doc->failed ? "writing the document failed, " +
                                            systemReason(m_doc->errorNumber)
                                      : std::string("the document does not accept one")));
    // Only the font is selected again here; this object writes the other properties only from puts
    // made while a page is open.
    carryStateToPage();
    return S_OK;
  });
}

HRESULT Quillet::EndPage()
{
  return entry("EndPage", [&] {
    // Ending when no page is open is not an error.
    if (!m_doc || !m_pageOpen)
      return S_OK;
    if (const HRESULT refused = refuseAbandoned("EndPage"); FAILED(refused))
      return refused;
    // The page's content goes into its page object; the document stays open for further NewPage
    // calls.
    writePageObject(m_doc);
    m_pageOpen = false;
    return S_OK;
  });
}

HRESULT Quillet::OpenFile(const char* path)
{
  // Starts at -1 so a failed call can be told apart from success, which get_Open reports as 1.
  std::int32_t result = -1;
  const HRESULT hr = get_Open(path, &result);
  // Every failure, whether an error or a file that could not be opened, becomes S_FALSE here.
  return SUCCEEDED(hr) && result == 1 ? S_OK : S_FALSE;
}

HRESULT Quillet::get_Open(const char* filename, std::int32_t* result)
{
  return entry("get_Open", [&] {
    if (!result)
      return refuseNullOut("get_Open", "result");
    *result = -1;
    // A document without a page has nothing to write: it is dropped and its
    // path stays as it was. One with pages is written as Close writes it.
    if (m_doc && !m_pageOpen && m_doc->pageCount == 0 && !m_abandonedBy)
      discardDocument();
    // An earlier document with pages, or an abandoned one, is written or given up before the new
    // one opens; if that fails, the call stops here and nothing new is opened.
    if (m_doc) {
      std::string failure;
      try {
        failure = writeAndDiscard();
      } catch (const std::bad_alloc&) {
        return raiseFixed(E_OUTOFMEMORY, kClsid, kIid, "Open",
                          "out of memory while writing the earlier document, which is closed "
                          "unwritten; no new document was opened");
      }
      if (!failure.empty())
        return raise(E_FAIL, kClsid, kIid,
                     "Open: the earlier document is closed, but " + failure + "; " +
                         (filename ? std::string(filename) + " was not opened"
                                   : std::string("no document was opened")));
    }
    // Restores the defaults once the earlier document is gone; a null filename only closes and
    // resets.
    resetDefaults();
    if (!filename)
      return S_OK;
    // The properties kept by resetDefaults reach a new document only
    // when they are put again.
    int reason = 0;
    m_doc = openDocument(filename, kOpenedVersion, OpenOptions{}, &reason);
    if (!m_doc) {
      // The result says it; the error info says why, for a client that asks.
      raise(S_OK, kClsid, kIid,
            "Open: could not open " + std::string(filename) + ": " + systemReason(reason));
      return S_OK;
    }
    *result = 1;
    return S_OK;
  });
}

HRESULT Quillet::Close()
{
  return entry("Close", [&] {
    if (!m_doc)
      return S_OK;
    // The document is gone afterwards whether or not it was written; a failure is reported with
    // the target path and the reason.
    std::string failure;
    try {
      failure = writeAndDiscard();
    } catch (const std::bad_alloc&) {
      return raiseFixed(E_OUTOFMEMORY, kClsid, kIid, "Close",
                        "out of memory while writing the document, which is closed unwritten");
    }
    if (!failure.empty())
      return raise(E_FAIL, kClsid, kIid, "Close: " + failure);
    return S_OK;
  });
}

// Writes the open document if it can and returns why not; an empty string means it was written.
std::string Quillet::writeAndDiscard()
{
  // The document goes, written or not, even when writing it throws.
  struct Discard {
    Quillet* object;
    // Runs on every return and on any exception, so no path out of this method leaves the document
    // open.
    ~Discard() { object->discardDocument(); }
  } discard{this};
  // An abandoned document is not touched further: its open page is not ended and closeDocument is
  // not called.
  if (m_pageOpen && !m_abandonedBy)
    EndPage();
  // closeDocument refuses a document without a page; only the words for
  // that refusal are chosen here.
  if (!m_abandonedBy && closeDocument(m_doc))
    return {};
  // The reasons rank in this order: an abandonment first, then a document without pages, then the
  // system error of the failed write.
  const std::string reason = m_abandonedBy           ? abandonedReason()
                             : m_doc->pageCount == 0 ? std::string("the document has no page")
                                                     : systemReason(m_doc->errorNumber);
  return m_doc->targetPath + " was not written: " + reason;
}

HRESULT Quillet::TextOut(const char* text)
{
  return entry("TextOut", [&] {
    if (const HRESULT refused = refuseWithoutPage("TextOut"); FAILED(refused))
      return refused;
    if (const HRESULT refused = refuseWithoutFont("TextOut"); FAILED(refused))
      return refused;
    // Bold and italic angle are applied before the bytes are made and checked, so puts of either
    // take effect at this text.
    applyFontStyle();
    const std::string bytes = selectedFontBytes(m_doc, text ? text : "");
    // The text's numbers are checked before anything is written; the next-line form passes 0 for x
    // and y.
    if (const HRESULT refused = refuseText("TextOut", bytes, true, 0, 0); FAILED(refused))
      return refused;
    showTextNextLine(m_doc, bytes.c_str(), bytes.size());
    return S_OK;
  });
}

HRESULT Quillet::MoveTo(float x, float y)
{
  return draw("MoveTo", {x, y}, [&] {
    // A stroke colour put earlier is written once, before the next path begins.
    if (m_strokePending) {
      applyStroke(m_strokeColor);
      m_strokePending = false;
    }
    pathMoveTo(m_doc, x, y);
  });
}

HRESULT Quillet::LineTo(float x, float y)
{
  // Goes through draw, so the coordinates must be writable numbers and a page must be open.
  return draw("LineTo", {x, y}, [&] { pathLineTo(m_doc, x, y); });
}

HRESULT Quillet::CurveTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
  return draw("CurveTo", {x1, y1, x2, y2, x3, y3},
              [&] { pathCurveTo(m_doc, x1, y1, x2, y2, x3, y3); });
}

HRESULT Quillet::Stroke()
{
  return draw("Stroke", {}, [&] { strokePath(m_doc); });
}

HRESULT Quillet::Fill()
{
  return draw("Fill", {}, [&] { fillPath(m_doc); });
}

HRESULT Quillet::StrokeAndFill()
{
  return draw("StrokeAndFill", {}, [&] { fillStrokePath(m_doc); });
}

HRESULT Quillet::get_InitFont(const char* fontname, std::int32_t* result)
{
  return entry("get_InitFont", [&] {
    if (!result)
      return refuseNullOut("get_InitFont", "result");
    *result = -1;
    if (const HRESULT refused = refuseAbandoned("get_InitFont"); FAILED(refused))
      return refused;
    if (!m_doc || !fontname)
      return S_OK;
    try {
      *result = addFont(m_doc, fontname, m_fontEmbed != VARIANT_FALSE);
    } catch (const std::bad_alloc&) {
      // The font joins the document last, so the document is as it was, at
      // most with an object number reserved for nothing.
      return raiseFixed(E_OUTOFMEMORY, kClsid, kIid, "get_InitFont",
                        "out of memory while looking for the font; try again");
    } catch (const FontconfigUnavailable&) {
      return raiseFixed(E_FAIL, kClsid, kIid, "get_InitFont",
                        "fontconfig could not load its configuration (memory ran out, or its "
                        "start did not end) and is not asked again, so no font can be found "
                        "until the program starts anew");
    }
    return S_OK;
  });
}

HRESULT Quillet::SetRect(float x, float y, float width, float height)
{
  return draw("SetRect", {x, y, width, height},
              [&] { pathRectangle(m_doc, x, y, width, height); });
}

HRESULT Quillet::TextOutXY(float x, float y, const char* text)
{
  return entry("TextOutXY", [&] {
    if (const HRESULT refused = refuseNumbers("TextOutXY", {x, y}); FAILED(refused))
      return refused;
    if (const HRESULT refused = refuseWithoutPage("TextOutXY"); FAILED(refused))
      return refused;
    // A null text only moves the position, which needs no font.
    if (text)
      if (const HRESULT refused = refuseWithoutFont("TextOutXY"); FAILED(refused))
        return refused;
    // A null text still goes through the conversion as an empty one, so the number check sees the
    // position; showTextAt then gets a null pointer and only moves there.
    applyFontStyle();
    const std::string bytes = selectedFontBytes(m_doc, text ? text : "");
    if (const HRESULT refused = refuseText("TextOutXY", bytes, false, x, y); FAILED(refused))
      return refused;
    showTextAt(m_doc, text ? bytes.c_str() : nullptr, bytes.size(), x, y);
    return S_OK;
  });
}

HRESULT Quillet::ImageOut(float x, float y, const char* filename)
{
  return entry("ImageOut", [&] {
    if (const HRESULT refused = refuseNumbers("ImageOut", {x, y}); FAILED(refused))
      return refused;
    if (!filename)
      return raise(E_INVALIDARG, kClsid, kIid, "ImageOut: no file name was given");
    if (const HRESULT refused = refuseWithoutPage("ImageOut"); FAILED(refused))
      return refused;
    // The rows are compressed as they are read; a picture that turns out
    // unreadable leaves no image written, and its reason outranks any
    // refusal of the placement.
    ImageRows image(filename);
    HRESULT placed = S_OK;
    // Placement is tried only for a picture with a positive width. finish then reports whether the
    // reading succeeded, and its failure replaces the placement's result.
    if (image.width() > 0)
      placed = placeScaled("ImageOut", x, y, image.width(), image.height(), [&] {
        return addImageRows(m_doc, image, image.width(), image.height(), m_imageQuality);
      });
    if (image.finish() != kImageOk)
      return raise(E_FAIL, kClsid, kIid,
                   "ImageOut: " +
                       describeImageError(filename, lastImageError(), lastImageOpenError()));
    return placed;
  });
}

HRESULT Quillet::ImageOutMem(float x, float y, const std::uint8_t* image, float width,
                             float height)
{
  return entry("ImageOutMem", [&] {
    if (const HRESULT refused = refuseNumbers("ImageOutMem", {x, y}); FAILED(refused))
      return refused;
    // Sizes are whole pixels, held to the picture budget before their
    // product is taken.
    for (const auto& [name, side] : {std::pair{"width", width}, std::pair{"height", height}}) {
      std::string fault;
      if (!std::isfinite(side))
        fault = " is not a finite number";
      else if (!(side >= 1))
        fault = " is less than 1 pixel";
      else if (side > 2147483647.0f)
        fault = " is more than " + std::to_string(kLargestPictureSide) + " pixels";
      if (!fault.empty())
        return raise(E_INVALIDARG, kClsid, kIid,
                     std::string("ImageOutMem: the ") + name + " " + numberText(side) + fault +
                         "; pictures of 1 to " + std::to_string(kLargestPictureSide) +
                         " pixels on a side and up to " +
                         std::to_string(kLargestPicturePixels / 1'000'000) +
                         " megapixels can be placed");
    }
    // The checked sides are cut to whole pixels, so 100.7 becomes 100.
    const auto w = static_cast<long long>(width), h = static_cast<long long>(height);
    if (const std::string refusal = pictureBudgetRefusal("the picture", w, h); !refusal.empty())
      return raise(E_INVALIDARG, kClsid, kIid, "ImageOutMem: " + refusal);
    if (!image)
      return raise(E_POINTER, kClsid, kIid,
                   "ImageOutMem: the image pointer is null; it must point to width \u00D7 "
                   "height \u00D7 3 bytes of RGB pixels");
    if (const HRESULT refused = refuseWithoutPage("ImageOutMem"); FAILED(refused))
      return refused;
    return placeScaled("ImageOutMem", x, y, int(w), int(h), [&] {
      // addImage is given w × h × 3 bytes, counted in 64 bits; for example, 4000 × 3000 gives
      // 36,000,000.
      return addImage(m_doc, "raw", "memory", image, std::int64_t(w) * h * 3, int(w), int(h), 3,
                      8, "", m_imageQuality);
    });
  });
}

HRESULT Quillet::Encrypt(std::int32_t permission, const char* ownerPassword,
                         const char* userPassword)
{
  return entry("Encrypt", [&] {
    // The first condition that fails names the refusal: no document, then an earlier Encrypt, then
    // any page begun or written.
    const char* refusal = !m_doc            ? "no document is open"
                          : m_doc->security ? "the document is already encrypted"
                          : m_pageOpen || m_doc->pageCount > 0 ? "a page has been written"
                                                               : nullptr;
    if (refusal)
      return raise(E_UNEXPECTED, kClsid, kIid,
                   std::string("Encrypt must follow Open before any page: ") + refusal);
    if (const HRESULT refused = refuseAbandoned("Encrypt"); FAILED(refused))
      return refused;
    // A password may hold only characters of PDFDocEncoding, the
    // character set of the security handler. Its bytes stay UTF-8: that
    // is what the common readers hash when the password is typed in.
    const std::string owner = ownerPassword ? ownerPassword : "";
    const std::string user = userPassword ? userPassword : "";
    // The owner password is checked first, so when both fail the message names the owner.
    const bool ownerFits = utf8ToPdfDocEncoding(owner).has_value();
    if (!ownerFits || !utf8ToPdfDocEncoding(user))
      return raise(E_INVALIDARG, kClsid, kIid,
                   std::string("Encrypt: the ") + (ownerFits ? "user" : "owner") +
                       " password holds a character that PDF passwords cannot hold; use "
                       "Latin letters, digits and the common signs of PDFDocEncoding");
    if (!setupEncryption(m_doc, permission, 16, owner, user))
      return raise(E_UNEXPECTED, kClsid, kIid,
                   "Encrypt must follow Open before any page: the document has already "
                   "written data");
    return S_OK;
  });
}

HRESULT Quillet::get_StringWidth(const char* text, float* result)
{
  return entry("get_StringWidth", [&] {
    if (!result)
      return refuseNullOut("get_StringWidth", "result");
    *result = 0;
    // Without an open page, or with a null text, the width is 0 rather than an error.
    if (onPage() && text) {
      const std::string bytes = selectedFontBytes(m_doc, text);
      *result = static_cast<float>(stringWidth(m_doc, bytes.data(), bytes.size()));
    }
    return S_OK;
  });
}

Quillet::~Quillet()
{
  // Destroying the object drops any document unwritten; only Close and Open write one.
  discardDocument();
}

// True only with a document and a page that NewPage began and that has not yet ended.
bool Quillet::onPage() const
{
  return m_doc && m_pageOpen;
}

void Quillet::discardDocument() noexcept
{
  // Frees the document without writing it. Clearing the page and abandonment marks lets the next
  // document start with no page open and no abandonment.
  if (m_doc)
    freeDocument(m_doc);
  m_doc = nullptr;
  m_pageOpen = false;
  m_abandonedBy = nullptr;
}

void Quillet::abandonDocument(const char* call) noexcept
{
  // What the exception left half-written cannot be trusted; Close says so
  // and leaves the target as it was.
  if (m_doc && !m_abandonedBy) {
    m_doc->failed = true;
    m_abandonedBy = call;
  }
}

template <typename Body>
HRESULT Quillet::entry(const char* call, Body body) noexcept
{
  // Every member runs its body through guarded, handing it a callback that abandons the document
  // under this call's name.
  return guarded(kClsid, kIid, call, body, [this](const char* c) noexcept { abandonDocument(c); });
}

template <typename T>
HRESULT Quillet::get(const char* member, const T& field, T* out)
{
  return entry(member, [&] {
    if (!out)
      return refuseNullOut(member, "value");
    *out = field;
    return S_OK;
  });
}

template <typename T, typename Drive>
HRESULT Quillet::put(const char* member, T& field, T value, Drive drive)
{
  return entry(member, [&] {
    // The field is stored whether or not a page is open; the drive writes it only on a page, so a
    // value put off a page reaches a page only when it is put again.
    field = value;
    if (onPage())
      drive();
    return S_OK;
  });
}

template <typename Drive>
HRESULT Quillet::draw(const char* member, std::initializer_list<double> numbers, Drive body)
{
  return entry(member, [&] {
    // Numbers are checked before the page, so a coordinate that cannot be written is refused even
    // when no page is open.
    if (const HRESULT refused = refuseNumbers(member, numbers); FAILED(refused))
      return refused;
    if (const HRESULT refused = refuseWithoutPage(member); FAILED(refused))
      return refused;
    body();
    return S_OK;
  });
}

template <typename Drive>
HRESULT Quillet::putReal(const char* member, float& field, float value, Drive drive)
{
  return entry(member, [&] {
    if (const HRESULT refused = refuseNumbers(member, {value}); FAILED(refused))
      return refused;
    // The number check comes first, so a refused value never replaces the field; put then runs
    // inside its own entry.
    return put(member, field, value, drive);
  });
}

HRESULT Quillet::putPaperSide(const char* member, float& field, float value)
{
  return entry(member, [&] {
    const PageSideRange range = pageSideRange(kOpenedVersion);
    // The negated test also refuses NaN, for which both comparisons are false.
    if (!(value >= range.smallest && value <= range.largest))
      return raise(E_INVALIDARG, kClsid, kIid,
                   std::string(member) + ": the value " + numberText(value) +
                       " is outside the page sides from " + numberText(range.smallest) +
                       " to " + numberText(range.largest) + " points that a PDF 1.3 file accepts");
    field = value;
    return S_OK;
  });
}

HRESULT Quillet::refuseNullOut(const char* member, const char* argument)
{
  return raise(E_POINTER, kClsid, kIid,
               std::string(member) + ": the pointer for the " + argument +
                   " is null; pass where the " + argument + " is to go");
}

HRESULT Quillet::refuseWithoutFont(const char* member) const
{
  if (fontSelected(m_doc))
    return S_OK;
  return raise(E_UNEXPECTED, kClsid, kIid,
               std::string(member) + ": no font is chosen: call InitFont and put FontID first");
}

std::string Quillet::abandonedReason() const
{
  return std::string("the document was given up when ") + m_abandonedBy +
         " failed inside the writer";
}

HRESULT Quillet::refuseAbandoned(const char* member) const
{
  if (!m_abandonedBy)
    return S_OK;
  return raise(E_FAIL, kClsid, kIid,
               std::string(member) + ": " + abandonedReason() + "; Close it and Open again");
}

HRESULT Quillet::refuseWithoutPage(const char* member) const
{
  // An abandoned document is refused before the page check, so its reason outranks the missing
  // page.
  if (const HRESULT refused = refuseAbandoned(member); FAILED(refused))
    return refused;
  if (onPage())
    return S_OK;
  return raise(E_UNEXPECTED, kClsid, kIid,
               std::string(member) + (m_doc ? ": no page is open; call NewPage first"
                                            : ": no document is open; call Open and NewPage first"));
}

HRESULT Quillet::refuseText(const char* member, const std::string& bytes, bool nextLine, float x,
                            float y)
{
  // Reports the first number the text output could not write, named as unwritableTextNumber names
  // it.
  if (const auto number =
          unwritableTextNumber(m_doc, bytes.c_str(), bytes.size(), nextLine, x, y))
    return raise(E_INVALIDARG, kClsid, kIid,
                 std::string(member) + ": " + describeNumberRefusal(number->value, number->what));
  return S_OK;
}

HRESULT Quillet::refuseNumbers(const char* member, std::initializer_list<double> numbers)
{
  // Only the first refused value is reported.
  for (double v : numbers)
    if (!fitsPdfNumber(v))
      return raise(E_INVALIDARG, kClsid, kIid,
                   std::string(member) + ": " + describeNumberRefusal(v));
  return S_OK;
}

HRESULT Quillet::getText(const char* member, const std::string& field, char** out)
{
  return entry(member, [&] {
    if (!out)
      return refuseNullOut(member, "text");
    *out = copyString(field);
    if (!*out)
      return raiseFixed(E_OUTOFMEMORY, kClsid, kIid, member, "out of memory");
    return S_OK;
  });
}

HRESULT Quillet::putInfo(const char* name, std::string& field, const char* value)
{
  return entry(name, [&] {
    // A null value is stored as empty text.
    field = value ? value : "";
    writeInfo(name, field);
    return S_OK;
  });
}

void Quillet::writeInfo(const std::string& name, const std::string& utf8)
{
  // Without a document, the value is only kept in its field.
  if (!m_doc)
    return;
  // An empty text leaves the entry as it was.
  setInfoEntry(m_doc, name, utf8ToPdfText(utf8));
}

void Quillet::applyFill(OLE_COLOR c)
{
  // The low byte is red, then green, then blue, so 0x0000FF is pure red.
  setFillRGB(m_doc, component(c, 0), component(c, 8), component(c, 16));
}

void Quillet::applyStroke(OLE_COLOR c)
{
  setStrokeRGB(m_doc, component(c, 0), component(c, 8), component(c, 16));
}

void Quillet::applyFontStyle()
{
  selectFontStyle(m_doc, m_fontBold != VARIANT_FALSE, static_cast<float>(m_fontItalicAngle));
}

void Quillet::carryStateToPage()
{
  // A FontID outside the document's fonts, negative or too large, selects nothing.
  if (m_fontId >= 0 && static_cast<std::size_t>(m_fontId) < m_doc->fonts.size())
    selectFont(m_doc, m_fontId, m_fontSize);
}

template <typename Add>
HRESULT Quillet::placeScaled(const char* member, float x, float y, int width, int height,
                             Add add)
{
  // The placement matrix carries the scaled sides.
  if (const HRESULT refused = refuseNumbers(
          member, {double(m_imageScaleX) * width, double(m_imageScaleY) * height});
      FAILED(refused))
    return refused;
  // The sides and the source were checked before, so a picture that could
  // not be compressed ran out of memory; nothing of it was written. A
  // picture read from a file as it is compressed may instead have broken
  // off: its caller then reports the read's own failure over this one.
  const int slot = add();
  if (slot < 0)
    return raiseFixed(E_OUTOFMEMORY, kClsid, kIid, member,
                      "out of memory while compressing the picture; nothing of it was written");
  // Placed at (x, y) with the scales and rotation in force at this call.
  placeImage(m_doc, slot, x, y, m_imageScaleX, m_imageScaleY, m_imageRotation);
  return S_OK;
}

} // namespace quillet
