// The Quillet object behind IQuillet, private to the PDF writer and its tests.
#pragma once

// The Quillet object behind IQuillet: it drives one PdfDocument through the
// interface's members and OpenFile. Private to the library and its tests.

#include "pdfwriter/server_object.h"
#include "quillet/quillet.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace quillet {

struct PdfDocument;

// One 0..1 channel of a colour value (red at shift 0).
float component(OLE_COLOR c, int shift);

// The system's text for an error number; "the output failed" for 0.
std::string systemReason(int errorNumber);

// Why v, called `what`, cannot be written, for a failure's description.
std::string describeNumberRefusal(double v, const std::string& what = "the value");

// A number as a description shows it: the shortest text that reads back
// as v.
std::string numberText(double v);

class Quillet final : public ServerObject<Quillet, IQuillet, IResetDefaults> {
public:
  static constexpr GUID kClsid = CLSID_Quillet;
  static constexpr GUID kIid = IID_IQuillet;

  HRESULT QueryInterface(const GUID* riid, void** object) override;
  HRESULT resetDefaults() override;

  HRESULT get_Author(char** v) override;
  HRESULT put_Author(const char* v) override;
  HRESULT get_Title(char** v) override;
  HRESULT put_Title(const char* v) override;
  HRESULT get_Keywords(char** v) override;
  HRESULT put_Keywords(const char* v) override;
  HRESULT get_Subject(char** v) override;
  HRESULT put_Subject(const char* v) override;
  HRESULT get_Creator(char** v) override;
  HRESULT put_Creator(const char* v) override;

  HRESULT get_CharSpace(float* v) override;
  HRESULT put_CharSpace(float v) override;
  HRESULT get_WordSpace(float* v) override;
  HRESULT put_WordSpace(float v) override;
  HRESULT get_LineWidth(float* v) override;
  HRESULT put_LineWidth(float v) override;
  HRESULT get_PaperWidth(float* v) override;
  HRESULT put_PaperWidth(float v) override;
  HRESULT get_PaperHeight(float* v) override;
  HRESULT put_PaperHeight(float v) override;
  HRESULT get_TextRise(float* v) override;
  HRESULT put_TextRise(float v) override;
  HRESULT get_TextLeading(float* v) override;
  HRESULT put_TextLeading(float v) override;
  HRESULT get_FontID(std::int32_t* v) override;
  HRESULT put_FontID(std::int32_t v) override;
  HRESULT get_FontSize(float* v) override;
  HRESULT put_FontSize(float v) override;
  HRESULT get_FontBold(VARIANT_BOOL* v) override;
  HRESULT put_FontBold(VARIANT_BOOL v) override;
  HRESULT get_FontItalicAngle(std::int32_t* v) override;
  HRESULT put_FontItalicAngle(std::int32_t v) override;
  HRESULT get_TextColor(OLE_COLOR* v) override;
  HRESULT put_TextColor(OLE_COLOR v) override;
  HRESULT get_StrokeColor(OLE_COLOR* v) override;
  HRESULT put_StrokeColor(OLE_COLOR v) override;
  HRESULT get_FillColor(OLE_COLOR* v) override;
  HRESULT put_FillColor(OLE_COLOR v) override;
  HRESULT get_LineCap(std::int32_t* v) override;
  HRESULT put_LineCap(std::int32_t v) override;
  HRESULT get_LineJoin(std::int32_t* v) override;
  HRESULT put_LineJoin(std::int32_t v) override;
  HRESULT get_TextRotation(float* v) override;
  HRESULT put_TextRotation(float v) override;
  HRESULT get_LineMiterLength(float* v) override;
  HRESULT put_LineMiterLength(float v) override;
  HRESULT get_TextUnderLine(VARIANT_BOOL* v) override;
  HRESULT put_TextUnderLine(VARIANT_BOOL v) override;
  HRESULT get_ImageScaleX(float* v) override;
  HRESULT put_ImageScaleX(float v) override;
  HRESULT get_ImageScaleY(float* v) override;
  HRESULT put_ImageScaleY(float v) override;
  HRESULT get_ImageRotation(float* v) override;
  HRESULT put_ImageRotation(float v) override;
  HRESULT get_ImageQuality(std::int32_t* v) override;
  HRESULT put_ImageQuality(std::int32_t v) override;
  HRESULT get_FontEmbed(VARIANT_BOOL* v) override;
  HRESULT put_FontEmbed(VARIANT_BOOL v) override;

  HRESULT NewPage() override;
  HRESULT EndPage() override;

  // Opens `path` as get_Open does, for callers holding the object itself:
  // S_OK when the document was opened, S_FALSE when it was not.
  HRESULT OpenFile(const char* path);

  HRESULT get_Open(const char* filename, std::int32_t* result) override;
  HRESULT Close() override;
  HRESULT TextOut(const char* text) override;
  HRESULT MoveTo(float x, float y) override;
  HRESULT LineTo(float x, float y) override;
  HRESULT CurveTo(float x1, float y1, float x2, float y2, float x3, float y3) override;
  HRESULT Stroke() override;
  HRESULT Fill() override;
  HRESULT StrokeAndFill() override;
  HRESULT get_InitFont(const char* fontname, std::int32_t* result) override;
  HRESULT SetRect(float x, float y, float width, float height) override;
  HRESULT TextOutXY(float x, float y, const char* text) override;
  HRESULT ImageOut(float x, float y, const char* filename) override;
  HRESULT ImageOutMem(float x, float y, const std::uint8_t* image, float width,
                      float height) override;
  HRESULT Encrypt(std::int32_t permission, const char* ownerPassword,
                  const char* userPassword) override;
  HRESULT get_StringWidth(const char* text, float* result) override;

  // The open document, or null; for tests that reach into the writer.
  PdfDocument* document() const { return m_doc; }

private:
  friend ServerObject;

  // Objects die through Release.
  ~Quillet();

  bool onPage() const;
  // No file is written: an existing one at the path stays as it was.
  void discardDocument() noexcept;
  // Ends the page, writes the document and drops it, written or not: ""
  // when it was written, otherwise "<path> was not written: <reason>".
  std::string writeAndDiscard();
  // After an exception inside the writer: the document is marked failed,
  // drawing into it is refused, and Close writes nothing and says why.
  void abandonDocument(const char* call) noexcept;
  std::string abandonedReason() const;

  // Runs a member's body with no exception escaping (guarded, in
  // server_object.h); one that escapes the body gives up the document.
  template <typename Body>
  HRESULT entry(const char* call, Body body) noexcept;

  template <typename T>
  HRESULT get(const char* member, const T& field, T* out);
  template <typename T, typename Drive>
  HRESULT put(const char* member, T& field, T value, Drive drive);
  template <typename Drive>
  HRESULT draw(const char* member, std::initializer_list<double> numbers, Drive body);

  // A real property: a value the file cannot carry is refused and not kept.
  template <typename Drive>
  HRESULT putReal(const char* member, float& field, float value, Drive drive);

  // A page side outside what the documents Open starts accept is refused
  // when it is put, so that NewPage can always begin a page.
  HRESULT putPaperSide(const char* member, float& field, float value);

  // E_FAIL once the document has been given up; also part of
  // refuseWithoutPage.
  HRESULT refuseAbandoned(const char* member) const;
  HRESULT refuseWithoutPage(const char* member) const;
  HRESULT refuseWithoutFont(const char* member) const;
  static HRESULT refuseNullOut(const char* member, const char* argument);

  // Text whose end, position or lines would pass the file's number range
  // is refused before anything of it is written.
  HRESULT refuseText(const char* member, const std::string& bytes, bool nextLine, float x, float y);
  static HRESULT refuseNumbers(const char* member, std::initializer_list<double> numbers);

  HRESULT getText(const char* member, const std::string& field, char** out);
  HRESULT putInfo(const char* name, std::string& field, const char* value);
  void writeInfo(const std::string& name, const std::string& utf8);
  void applyFill(OLE_COLOR c);
  void applyStroke(OLE_COLOR c);
  void applyFontStyle();

  // A new page starts with black colours and the default line state; a
  // StrokeColor put before it comes back at the next MoveTo. The selected
  // font is carried over, so that text is never dropped for want of one.
  void carryStateToPage();

  // Places the image slot that `add` makes of a width x height picture.
  template <typename Add>
  HRESULT placeScaled(const char* member, float x, float y, int width, int height, Add add);

  // The PDF version of the documents Open starts: 1.3.
  static constexpr int kOpenedVersion = 13;

  PdfDocument* m_doc = nullptr;
  bool m_pageOpen = false;
  std::string m_title, m_keywords, m_author, m_subject, m_creator;
  float m_charSpace = 0, m_wordSpace = 0, m_lineWidth = 1, m_paperWidth = 595;
  float m_paperHeight = 842, m_textRise = 0, m_textLeading = 0;
  std::int32_t m_fontId = 0;
  float m_fontSize = 10;
  VARIANT_BOOL m_fontBold = VARIANT_FALSE, m_fontEmbed = VARIANT_FALSE;
  VARIANT_BOOL m_textUnderLine = VARIANT_FALSE;
  std::int32_t m_fontItalicAngle = 0;
  OLE_COLOR m_textColor = 0, m_strokeColor = 0, m_fillColor = 0;
  std::int32_t m_lineCap = 0, m_lineJoin = 0;
  float m_textRotation = 0, m_lineMiterLength = 10;
  float m_imageScaleX = 1, m_imageScaleY = 1, m_imageRotation = 0;
  std::int32_t m_imageQuality = 75;
  // StrokeColor is applied again at the next MoveTo.
  bool m_strokePending = false;
  // The member during which an exception gave up the document, or null.
  const char* m_abandonedBy = nullptr;
};

} // namespace quillet
