// The Quillet object's members: each drives the open PdfDocument, refuses
// what the file cannot carry and records why in the thread's error info.

#include "pdfwriter/quillet_object.h"

#include "pdfwriter/image_loader.h"
#include "pdfwriter/pdf_document.h"
#include "pdfwriter/pdf_font.h"
#include "pdfwriter/pdf_image.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/pdf_page.h"
#include "pdfwriter/pdf_security.h"
#include "pdfwriter/pdf_text.h"
#include "pdfwriter/picture_budget.h"
#include "pdfwriter/text_encoding.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

namespace quillet {

float component(OLE_COLOR c, int shift)
{
  return static_cast<float>((c >> shift) & 0xFF) * (1.0f / 255.0f);
}

std::string systemReason(int errorNumber)
{
  char buffer[256];
  return errorNumber ? ::strerror_r(errorNumber, buffer, sizeof buffer) : "the output failed";
}

std::string numberText(double v)
{
  // Positions and sizes read best without an exponent.
  char digits[64];
  const auto end = std::isfinite(v) && std::fabs(v) < 1e15
                       ? std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed).ptr
                       : std::to_chars(digits, digits + sizeof digits, v).ptr;
  return std::string(digits, end);
}

std::string describeNumberRefusal(double v, const std::string& what)
{
  return what + " " + numberText(v) +
         " cannot be written to a PDF 1.3 file, whose numbers are finite and at most "
         "2147483647 in size";
}

HRESULT Quillet::QueryInterface(const GUID* riid, void** object)
{
  if (!object || !riid)
    return E_POINTER;
  *object = nullptr;
  if (*riid == IID_IUnknown || *riid == IID_IDispatch || *riid == IID_IQuillet)
    *object = static_cast<IQuillet*>(this);
  else if (*riid == IID_IResetDefaults)
    *object = static_cast<IResetDefaults*>(this);
  else if (*riid == IID_ISupportErrorInfo)
    *object = static_cast<ISupportErrorInfo*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

HRESULT Quillet::resetDefaults()
{
  return guarded("resetDefaults", [&] {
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
    m_strokePending = false;
    return S_OK;
  });
}

HRESULT Quillet::get_Author(char** v)
{
  return getText("Author", m_author, v);
}

HRESULT Quillet::put_Author(const char* v)
{
  return putInfo("Author", m_author, v);
}

HRESULT Quillet::get_Title(char** v)
{
  return getText("Title", m_title, v);
}

HRESULT Quillet::put_Title(const char* v)
{
  return putInfo("Title", m_title, v);
}

HRESULT Quillet::get_Keywords(char** v)
{
  return getText("Keywords", m_keywords, v);
}

HRESULT Quillet::put_Keywords(const char* v)
{
  return putInfo("Keywords", m_keywords, v);
}

HRESULT Quillet::get_Subject(char** v)
{
  return getText("Subject", m_subject, v);
}

HRESULT Quillet::put_Subject(const char* v)
{
  return putInfo("Subject", m_subject, v);
}

HRESULT Quillet::get_Creator(char** v)
{
  return getText("Creator", m_creator, v);
}

HRESULT Quillet::put_Creator(const char* v)
{
  return putInfo("Creator", m_creator, v);
}

HRESULT Quillet::get_CharSpace(float* v)
{
  return get(m_charSpace, v);
}

HRESULT Quillet::put_CharSpace(float v)
{
  return putReal("CharSpace", m_charSpace, v, [&] { setCharSpacing(m_doc, v); });
}

HRESULT Quillet::get_WordSpace(float* v)
{
  return get(m_wordSpace, v);
}

HRESULT Quillet::put_WordSpace(float v)
{
  return putReal("WordSpace", m_wordSpace, v, [&] { setWordSpacing(m_doc, v); });
}

HRESULT Quillet::get_LineWidth(float* v)
{
  return get(m_lineWidth, v);
}

HRESULT Quillet::put_LineWidth(float v)
{
  return putReal("LineWidth", m_lineWidth, v, [&] { setLineWidth(m_doc, v); });
}

HRESULT Quillet::get_PaperWidth(float* v)
{
  return get(m_paperWidth, v);
}

HRESULT Quillet::put_PaperWidth(float v)
{
  return putPaperSide("PaperWidth", m_paperWidth, v);
}

HRESULT Quillet::get_PaperHeight(float* v)
{
  return get(m_paperHeight, v);
}

HRESULT Quillet::put_PaperHeight(float v)
{
  return putPaperSide("PaperHeight", m_paperHeight, v);
}

HRESULT Quillet::get_TextRise(float* v)
{
  return get(m_textRise, v);
}

HRESULT Quillet::put_TextRise(float v)
{
  return putReal("TextRise", m_textRise, v, [&] { setTextRise(m_doc, v); });
}

HRESULT Quillet::get_TextLeading(float* v)
{
  return get(m_textLeading, v);
}

HRESULT Quillet::put_TextLeading(float v)
{
  return putReal("TextLeading", m_textLeading, v, [&] { setLeading(m_doc, v); });
}

HRESULT Quillet::get_FontID(std::int32_t* v)
{
  return get(m_fontId, v);
}

HRESULT Quillet::put_FontID(std::int32_t v)
{
  return put(m_fontId, v, [&] { selectFont(m_doc, m_fontId, m_fontSize); });
}

HRESULT Quillet::get_FontSize(float* v)
{
  return get(m_fontSize, v);
}

HRESULT Quillet::put_FontSize(float v)
{
  return putReal("FontSize", m_fontSize, v, [&] { selectFont(m_doc, m_fontId, m_fontSize); });
}

HRESULT Quillet::get_FontBold(VARIANT_BOOL* v)
{
  return get(m_fontBold, v);
}

HRESULT Quillet::put_FontBold(VARIANT_BOOL v)
{
  return put(m_fontBold, v, [] {});
}

HRESULT Quillet::get_FontItalicAngle(std::int32_t* v)
{
  return get(m_fontItalicAngle, v);
}

HRESULT Quillet::put_FontItalicAngle(std::int32_t v)
{
  return put(m_fontItalicAngle, v, [] {});
}

HRESULT Quillet::get_TextColor(OLE_COLOR* v)
{
  return get(m_textColor, v);
}

HRESULT Quillet::put_TextColor(OLE_COLOR v)
{
  return put(m_textColor, v, [&] { applyFill(v); });
}

HRESULT Quillet::get_StrokeColor(OLE_COLOR* v)
{
  return get(m_strokeColor, v);
}

HRESULT Quillet::put_StrokeColor(OLE_COLOR v)
{
  m_strokePending = true;
  return put(m_strokeColor, v, [&] { applyStroke(v); });
}

HRESULT Quillet::get_FillColor(OLE_COLOR* v)
{
  return get(m_fillColor, v);
}

HRESULT Quillet::put_FillColor(OLE_COLOR v)
{
  return put(m_fillColor, v, [&] { applyFill(v); });
}

HRESULT Quillet::get_LineCap(std::int32_t* v)
{
  return get(m_lineCap, v);
}

HRESULT Quillet::put_LineCap(std::int32_t v)
{
  return put(m_lineCap, v, [&] { setLineCap(m_doc, v); });
}

HRESULT Quillet::get_LineJoin(std::int32_t* v)
{
  return get(m_lineJoin, v);
}

HRESULT Quillet::put_LineJoin(std::int32_t v)
{
  return put(m_lineJoin, v, [&] { setLineJoin(m_doc, v); });
}

HRESULT Quillet::get_TextRotation(float* v)
{
  return get(m_textRotation, v);
}

HRESULT Quillet::put_TextRotation(float v)
{
  return putReal("TextRotation", m_textRotation, v, [&] { setTextRotation(m_doc, v); });
}

HRESULT Quillet::get_LineMiterLength(float* v)
{
  return get(m_lineMiterLength, v);
}

HRESULT Quillet::put_LineMiterLength(float v)
{
  return putReal("LineMiterLength", m_lineMiterLength, v, [&] { setMiterLimit(m_doc, v); });
}

HRESULT Quillet::get_TextUnderLine(VARIANT_BOOL* v)
{
  return get(m_textUnderLine, v);
}

HRESULT Quillet::put_TextUnderLine(VARIANT_BOOL v)
{
  m_textUnderLine = v;
  // A document flag: it holds between pages too.
  if (m_doc)
    setUnderline(m_doc, v != VARIANT_FALSE);
  return S_OK;
}

HRESULT Quillet::get_ImageScaleX(float* v)
{
  return get(m_imageScaleX, v);
}

HRESULT Quillet::put_ImageScaleX(float v)
{
  return putReal("ImageScaleX", m_imageScaleX, v, [] {});
}

HRESULT Quillet::get_ImageScaleY(float* v)
{
  return get(m_imageScaleY, v);
}

HRESULT Quillet::put_ImageScaleY(float v)
{
  return putReal("ImageScaleY", m_imageScaleY, v, [] {});
}

HRESULT Quillet::get_ImageRotation(float* v)
{
  return get(m_imageRotation, v);
}

HRESULT Quillet::put_ImageRotation(float v)
{
  return putReal("ImageRotation", m_imageRotation, v, [] {});
}

HRESULT Quillet::get_ImageQuality(std::int32_t* v)
{
  return get(m_imageQuality, v);
}

HRESULT Quillet::put_ImageQuality(std::int32_t v)
{
  return put(m_imageQuality, v, [] {});
}

HRESULT Quillet::get_FontEmbed(VARIANT_BOOL* v)
{
  return get(m_fontEmbed, v);
}

HRESULT Quillet::put_FontEmbed(VARIANT_BOOL v)
{
  return put(m_fontEmbed, v, [] {});
}

HRESULT Quillet::NewPage()
{
  return guarded("NewPage", [&] {
    if (!m_doc)
      return raise(E_UNEXPECTED, CLSID_Quillet, IID_IQuillet,
                   "NewPage: no document is open; call Open first");
    if (m_pageOpen)
      EndPage();
    beginPage(m_doc, m_paperWidth, m_paperHeight);
    m_pageOpen = m_doc->state == kPageInProgress;
    if (!m_pageOpen)
      return raise(E_FAIL, CLSID_Quillet, IID_IQuillet,
                   "NewPage: no page could be begun: " +
                       (m_doc->failed ? "writing the document failed, " +
                                            systemReason(m_doc->errorNumber)
                                      : std::string("the document does not accept one")));
    carryStateToPage();
    return S_OK;
  });
}

HRESULT Quillet::EndPage()
{
  return guarded("EndPage", [&] {
    if (!m_doc || !m_pageOpen)
      return S_OK;
    writePageObject(m_doc);
    m_pageOpen = false;
    return S_OK;
  });
}

HRESULT Quillet::OpenFile(const char* path)
{
  std::int32_t result = -1;
  const HRESULT hr = get_Open(path, &result);
  return SUCCEEDED(hr) && result == 1 ? S_OK : S_FALSE;
}

HRESULT Quillet::get_Open(const char* filename, std::int32_t* result)
{
  if (!result)
    return E_POINTER;
  return guarded("Open", [&] {
    *result = -1;
    if (m_doc) {
      const HRESULT closed = Close();
      if (FAILED(closed))
        return closed;
    }
    resetDefaults();
    if (!filename)
      return S_OK;
    // The properties kept by resetDefaults reach a new document only
    // when they are put again.
    int reason = 0;
    m_doc = openDocument(filename, kOpenedVersion, OpenOptions{}, &reason);
    if (!m_doc) {
      // The result says it; the error info says why, for a client that asks.
      raise(S_OK, CLSID_Quillet, IID_IQuillet,
            "Could not open " + std::string(filename) + ": " + systemReason(reason));
      return S_OK;
    }
    *result = 1;
    return S_OK;
  });
}

HRESULT Quillet::Close()
{
  return guarded("Close", [&] {
    if (!m_doc)
      return S_OK;
    if (m_pageOpen)
      EndPage();
    // closeDocument refuses a document without a page; only the words
    // for that refusal are chosen here.
    const bool written = closeDocument(m_doc);
    const bool noPage = m_doc->pageCount == 0;
    const int reason = m_doc->errorNumber;
    const std::string path = m_doc->targetPath;
    freeDocument(m_doc);
    m_doc = nullptr;
    if (written)
      return S_OK;
    return raise(E_FAIL, CLSID_Quillet, IID_IQuillet,
                 noPage ? "The document has no page."
                        : "Could not write " + path + ": " + systemReason(reason));
  });
}

HRESULT Quillet::TextOut(const char* text)
{
  return guarded("TextOut", [&] {
    if (const HRESULT refused = refuseWithoutPage("TextOut"); FAILED(refused))
      return refused;
    applyFontStyle();
    const std::string bytes = selectedFontBytes(m_doc, text ? text : "");
    if (const HRESULT refused = refuseText("TextOut", bytes, true, 0, 0); FAILED(refused))
      return refused;
    showTextNextLine(m_doc, bytes.c_str(), bytes.size());
    return S_OK;
  });
}

HRESULT Quillet::MoveTo(float x, float y)
{
  return draw("MoveTo", {x, y}, [&] {
    if (m_strokePending) {
      applyStroke(m_strokeColor);
      m_strokePending = false;
    }
    pathMoveTo(m_doc, x, y);
  });
}

HRESULT Quillet::LineTo(float x, float y)
{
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
  if (!result)
    return E_POINTER;
  return guarded("InitFont", [&] {
    *result = -1;
    if (m_doc && fontname)
      *result = addFont(m_doc, fontname, m_fontEmbed != VARIANT_FALSE);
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
  return guarded("TextOutXY", [&] {
    if (const HRESULT refused = refuseNumbers("TextOutXY", {x, y}); FAILED(refused))
      return refused;
    if (const HRESULT refused = refuseWithoutPage("TextOutXY"); FAILED(refused))
      return refused;
    applyFontStyle();
    const std::string bytes = selectedFontBytes(m_doc, text ? text : "");
    if (const HRESULT refused = refuseText("TextOutXY", bytes, false, x, y); FAILED(refused))
      return refused;
    showTextAt(m_doc, bytes.c_str(), bytes.size(), x, y);
    return S_OK;
  });
}

HRESULT Quillet::ImageOut(float x, float y, const char* filename)
{
  return guarded("ImageOut", [&] {
    if (const HRESULT refused = refuseNumbers("ImageOut", {x, y}); FAILED(refused))
      return refused;
    if (!filename)
      return raise(E_INVALIDARG, CLSID_Quillet, IID_IQuillet, "ImageOut: no file name was given");
    if (const HRESULT refused = refuseWithoutPage("ImageOut"); FAILED(refused))
      return refused;
    // The rows are compressed as they are read; a picture that turns out
    // unreadable leaves no image written, and its reason outranks any
    // refusal of the placement.
    ImageRows image(filename);
    HRESULT placed = S_OK;
    if (image.width() > 0)
      placed = placeScaled("ImageOut", x, y, image.width(), image.height(), [&] {
        return addImageRows(m_doc, image, image.width(), image.height(), m_imageQuality);
      });
    if (image.finish() != kImageOk)
      return raise(E_FAIL, CLSID_Quillet, IID_IQuillet,
                   "ImageOut: " +
                       describeImageError(filename, lastImageError(), lastImageOpenError()));
    return placed;
  });
}

HRESULT Quillet::ImageOutMem(float x, float y, const std::uint8_t* image, float width,
                             float height)
{
  return guarded("ImageOutMem", [&] {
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
        return raise(E_INVALIDARG, CLSID_Quillet, IID_IQuillet,
                     std::string("ImageOutMem: the ") + name + " " + numberText(side) + fault +
                         "; pictures of 1 to " + std::to_string(kLargestPictureSide) +
                         " pixels on a side and up to " +
                         std::to_string(kLargestPicturePixels / 1'000'000) +
                         " megapixels can be placed");
    }
    const auto w = static_cast<long long>(width), h = static_cast<long long>(height);
    if (const std::string refusal = pictureBudgetRefusal("the picture", w, h); !refusal.empty())
      return raise(E_INVALIDARG, CLSID_Quillet, IID_IQuillet, "ImageOutMem: " + refusal);
    if (!image)
      return raise(E_POINTER, CLSID_Quillet, IID_IQuillet,
                   "ImageOutMem: the image pointer is null; it must point to width \u00D7 "
                   "height \u00D7 3 bytes of RGB pixels");
    if (const HRESULT refused = refuseWithoutPage("ImageOutMem"); FAILED(refused))
      return refused;
    return placeScaled("ImageOutMem", x, y, int(w), int(h), [&] {
      return addImage(m_doc, "raw", "memory", image, std::int64_t(w) * h * 3, int(w), int(h), 3,
                      8, "", m_imageQuality);
    });
  });
}

HRESULT Quillet::Encrypt(std::int32_t permission, const char* ownerPassword,
                         const char* userPassword)
{
  return guarded("Encrypt", [&] {
    const char* refusal = !m_doc            ? "no document is open"
                          : m_doc->security ? "the document is already encrypted"
                          : m_pageOpen || m_doc->pageCount > 0 ? "a page has been written"
                                                               : nullptr;
    if (refusal)
      return raise(E_UNEXPECTED, CLSID_Quillet, IID_IQuillet,
                   std::string("Encrypt must follow Open before any page: ") + refusal);
    // A password may hold only characters of PDFDocEncoding, the
    // character set of the security handler. Its bytes stay UTF-8: that
    // is what the common readers hash when the password is typed in.
    const std::string owner = ownerPassword ? ownerPassword : "";
    const std::string user = userPassword ? userPassword : "";
    const bool ownerFits = utf8ToPdfDocEncoding(owner).has_value();
    if (!ownerFits || !utf8ToPdfDocEncoding(user))
      return raise(E_INVALIDARG, CLSID_Quillet, IID_IQuillet,
                   std::string("Encrypt: the ") + (ownerFits ? "user" : "owner") +
                       " password holds a character that PDF passwords cannot hold; use "
                       "Latin letters, digits and the common signs of PDFDocEncoding");
    if (!setupEncryption(m_doc, permission, 16, owner, user))
      return raise(E_UNEXPECTED, CLSID_Quillet, IID_IQuillet,
                   "Encrypt must follow Open before any page: the document has already "
                   "written data");
    return S_OK;
  });
}

HRESULT Quillet::get_StringWidth(const char* text, float* result)
{
  if (!result)
    return E_POINTER;
  return guarded("StringWidth", [&] {
    *result = 0;
    if (onPage() && text) {
      const std::string bytes = selectedFontBytes(m_doc, text);
      *result = static_cast<float>(stringWidth(m_doc, bytes.data(), bytes.size()));
    }
    return S_OK;
  });
}

Quillet::~Quillet()
{
  discardDocument();
}

bool Quillet::onPage() const
{
  return m_doc && m_pageOpen;
}

void Quillet::discardDocument()
{
  if (m_doc)
    freeDocument(m_doc);
  m_doc = nullptr;
  m_pageOpen = false;
}

template <typename T>
HRESULT Quillet::get(const T& field, T* out)
{
  if (!out)
    return E_POINTER;
  *out = field;
  return S_OK;
}

template <typename T, typename Drive>
HRESULT Quillet::put(T& field, T value, Drive drive)
{
  return guarded("put", [&] {
    field = value;
    if (onPage())
      drive();
    return S_OK;
  });
}

template <typename Drive>
HRESULT Quillet::draw(const char* member, std::initializer_list<double> numbers, Drive body)
{
  return guarded(member, [&] {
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
  if (const HRESULT refused = refuseNumbers(member, {value}); FAILED(refused))
    return refused;
  return put(field, value, drive);
}

HRESULT Quillet::putPaperSide(const char* member, float& field, float value)
{
  const PageSideRange range = pageSideRange(kOpenedVersion);
  if (!(value >= range.smallest && value <= range.largest))
    return raise(E_INVALIDARG, CLSID_Quillet, IID_IQuillet,
                 std::string(member) + ": the value " + numberText(value) +
                     " is outside the page sides from " + numberText(range.smallest) + " to " +
                     numberText(range.largest) + " points that a PDF 1.3 file accepts");
  field = value;
  return S_OK;
}

HRESULT Quillet::refuseWithoutPage(const char* member) const
{
  if (onPage())
    return S_OK;
  return raise(E_UNEXPECTED, CLSID_Quillet, IID_IQuillet,
               std::string(member) + (m_doc ? ": no page is open; call NewPage first"
                                            : ": no document is open; call Open and NewPage first"));
}

HRESULT Quillet::refuseText(const char* member, const std::string& bytes, bool nextLine, float x,
                            float y)
{
  if (const auto number =
          unwritableTextNumber(m_doc, bytes.c_str(), bytes.size(), nextLine, x, y))
    return raise(E_INVALIDARG, CLSID_Quillet, IID_IQuillet,
                 std::string(member) + ": " + describeNumberRefusal(number->value, number->what));
  return S_OK;
}

HRESULT Quillet::refuseNumbers(const char* member, std::initializer_list<double> numbers)
{
  for (double v : numbers)
    if (!fitsPdfNumber(v))
      return raise(E_INVALIDARG, CLSID_Quillet, IID_IQuillet,
                   std::string(member) + ": " + describeNumberRefusal(v));
  return S_OK;
}

HRESULT Quillet::getText(const char* member, const std::string& field, char** out)
{
  if (!out)
    return E_POINTER;
  *out = copyString(field);
  if (!*out)
    return raise(E_OUTOFMEMORY, CLSID_Quillet, IID_IQuillet,
                 std::string(member) + ": out of memory");
  return S_OK;
}

HRESULT Quillet::putInfo(const char* name, std::string& field, const char* value)
{
  return guarded(name, [&] {
    field = value ? value : "";
    writeInfo(name, field);
    return S_OK;
  });
}

void Quillet::writeInfo(const std::string& name, const std::string& utf8)
{
  if (!m_doc)
    return;
  // An empty text leaves the entry as it was.
  setInfoEntry(m_doc, name, utf8ToPdfText(utf8));
}

void Quillet::applyFill(OLE_COLOR c)
{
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
  const int slot = add();
  if (slot >= 0)
    placeImage(m_doc, slot, x, y, m_imageScaleX, m_imageScaleY, m_imageRotation);
  return S_OK;
}

} // namespace quillet
