// Tests of the PDF writer interface: member slots, properties, pages, colours, texts, images, failures.
#include "pdfwriter/c_interface_slots.h"
#include "pdfwriter/image_fixtures.h"
#include "pdfwriter/image_format_fixtures.h"
#include "pdfwriter/pdf_test_support.h"
#include "pdfwriter/quillet_test_support.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillet {
namespace {

using tarvek::test::readBytes;
using tarvek::test::ScratchDir;
using test::countOf;
using test::makeQuillet;
using test::PdfBytes;
using test::Ref;
using test::take;

// Wraps get_Open and returns its result value (1 when the file is opened, -1 when it cannot be
// made). A call whose HRESULT is not S_OK is recorded as a test failure, but its result is still
// returned.
std::int32_t open(IQuillet* q, const std::filesystem::path& path)
{
  std::int32_t result = 0;
  EXPECT_EQ(q->get_Open(path.c_str(), &result), S_OK);
  return result;
}

// g++ stores a pointer to a virtual member as 1 + its byte offset in the
// vtable.
template <typename Member>
std::size_t slotOf(Member member)
{
  // The static_assert stops the build unless the member pointer is two words wide; only its first
  // word, which holds the encoded offset, is read below.
  static_assert(sizeof(Member) == 2 * sizeof(std::uintptr_t));
  std::uintptr_t word;
  std::memcpy(&word, &member, sizeof word);
  // For example, on a 64-bit build slot 7 sits at byte offset 56 and is stored as 57, so (57 - 1)
  // / 8 gives 7.
  return (word - 1) / sizeof(void*);
}

// Callers reach every member by its slot: the order is the contract.
TEST(QuilletInterfaceTest, membersSitInTheirSlots)
{
// Each QUILLET_MEMBER line in the included list becomes one {name, slot} pair, in the list's
// order.
#define QUILLET_MEMBER(member) {#member, slotOf(&IQuillet::member)},
  const std::vector<std::pair<const char*, std::size_t>> slots = {
#include "pdfwriter/quillet_member_list.h"
  };
#undef QUILLET_MEMBER
  // The member list must hold exactly 76 entries, which also fixes the C table size checked below
  // at 7 + 76.
  ASSERT_EQ(slots.size(), 76u);
  // The i-th listed member must sit in slot 7 + i, so the list order is the slot order; the slots
  // below 7 belong to the inherited members.
  for (std::size_t i = 0; i < slots.size(); ++i)
    EXPECT_EQ(slots[i].second, 7 + i) << slots[i].first;
  // These fixed numbers pin absolute slots, so a reorder made to both the list and the interface
  // is still caught.
  const std::pair<const char*, std::size_t> named[] = {
      {"get_Author", 7},   {"put_Author", 8},    {"NewPage", 65},
      {"get_Open", 67},    {"get_InitFont", 76}, {"ImageOut", 79},
      {"ImageOutMem", 80}, {"Encrypt", 81},      {"get_StringWidth", 82}};
  for (const auto& [name, slot] : named) {
    // found catches a name missing from the list, which the loop alone would let pass silently.
    bool found = false;
    for (const auto& entry : slots)
      if (std::strcmp(entry.first, name) == 0) {
        found = true;
        EXPECT_EQ(entry.second, slot) << name;
      }
    EXPECT_TRUE(found) << name;
  }
  EXPECT_EQ(slotOf(&IResetDefaults::resetDefaults), 3u);
  EXPECT_EQ(slotOf(&IQuilletFactory::CreateQuillet), 7u);

  // C programs reach the same slots through the header's C tables.
  EXPECT_EQ(quilletCSlotCount(), 7 + 76);
  // For every listed member, the C table looked up by name must give the same slot as the C++
  // vtable.
  for (const auto& [name, slot] : slots)
    EXPECT_EQ(quilletCSlot(name), long(slot)) << name;
  // The inherited members are checked too, with their expected slots taken from the C++ interface
  // rather than fixed numbers.
  const std::pair<const char*, std::size_t> inherited[] = {
      {"QueryInterface", slotOf(&IQuillet::QueryInterface)},
      {"Release", slotOf(&IQuillet::Release)},
      {"GetTypeInfoCount", slotOf(&IQuillet::GetTypeInfoCount)},
      {"Invoke", slotOf(&IQuillet::Invoke)}};
  for (const auto& [name, slot] : inherited)
    EXPECT_EQ(quilletCSlot(name), long(slot)) << name;
  EXPECT_EQ(resetDefaultsCSlot(), long(slotOf(&IResetDefaults::resetDefaults)));
  EXPECT_EQ(factoryCSlot(), long(slotOf(&IQuilletFactory::CreateQuillet)));
  // The class factory's C slots are looked up by member name, like IQuillet's.
  EXPECT_EQ(classFactoryCSlot("CreateInstance"), long(slotOf(&IClassFactory::CreateInstance)));
  EXPECT_EQ(classFactoryCSlot("LockServer"), long(slotOf(&IClassFactory::LockServer)));
}

// Checks every property that Open resets against its default value. The starting values -1, -1 and
// 1 differ from each expected default, so a getter that writes nothing still fails.
void expectDefaults(IQuillet* q, const std::string& context)
{
  float f = -1;
  std::int32_t i = -1;
  VARIANT_BOOL b = 1;
  // Each entry pairs a getter with the default it must report; 595 x 842 is the paper size that
  // shows up later as the page's MediaBox.
  const std::pair<HRESULT (IQuillet::*)(float*), float> reals[] = {
      {&IQuillet::get_PaperWidth, 595}, {&IQuillet::get_PaperHeight, 842},
      {&IQuillet::get_FontSize, 10},    {&IQuillet::get_ImageScaleX, 1},
      {&IQuillet::get_ImageScaleY, 1},  {&IQuillet::get_CharSpace, 0},
      {&IQuillet::get_WordSpace, 0},    {&IQuillet::get_TextRise, 0},
      {&IQuillet::get_TextLeading, 0},  {&IQuillet::get_TextRotation, 0},
      {&IQuillet::get_ImageRotation, 0}};
  for (std::size_t k = 0; k < std::size(reals); ++k) {
    EXPECT_EQ((q->*reals[k].first)(&f), S_OK);
    // The index k in the message tells which table entry failed, since member pointers do not
    // print as names.
    EXPECT_EQ(f, reals[k].second) << context << ", real property " << k;
  }
  const std::pair<HRESULT (IQuillet::*)(std::int32_t*), std::int32_t> integers[] = {
      {&IQuillet::get_FontID, 0},
      {&IQuillet::get_ImageQuality, 75},
      {&IQuillet::get_FontItalicAngle, 0}};
  for (std::size_t k = 0; k < std::size(integers); ++k) {
    EXPECT_EQ((q->*integers[k].first)(&i), S_OK);
    EXPECT_EQ(i, integers[k].second) << context << ", integer property " << k;
  }
  for (auto getter : {&IQuillet::get_FontBold, &IQuillet::get_FontEmbed}) {
    EXPECT_EQ((q->*getter)(&b), S_OK);
    EXPECT_EQ(b, VARIANT_FALSE) << context;
  }
  char* text = nullptr;
  q->get_Title(&text);
  // A new or reopened object must report empty Title and Keywords texts.
  EXPECT_EQ(take(text), "") << context;
  q->get_Keywords(&text);
  EXPECT_EQ(take(text), "") << context;
}

// Open resets the page, text, font and image properties; the kept ones
// (texts, line and colour properties) survive a Close and a second Open.
TEST(QuilletInterfaceTest, openResetsDefaultsAndKeepsTheKeptProperties)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  // A new object already reports the defaults, before any Open.
  expectDefaults(q.get(), "new object");
  ASSERT_EQ(open(q.get(), dir.file("a.pdf")), 1);
  expectDefaults(q.get(), "after Open");

  // Every value put here is one the writer accepts, so the HRESULTs are not checked; some of these
  // properties are reset by Open and the others are kept.
  q->put_PaperWidth(300);
  q->put_FontSize(33);
  q->put_Title("t");
  q->put_Author("author");
  q->put_Subject("subject");
  q->put_Creator("creator");
  q->put_LineWidth(2.5f);
  q->put_TextColor(0x010203);
  q->put_StrokeColor(0x040506);
  q->put_FillColor(0x070809);
  q->put_LineCap(1);
  q->put_LineJoin(2);
  q->put_LineMiterLength(4);
  q->put_TextUnderLine(VARIANT_TRUE);
  // A page is needed because Close on a document without one fails and writes nothing.
  q->NewPage();
  EXPECT_EQ(q->Close(), S_OK);
  ASSERT_EQ(open(q.get(), dir.file("b.pdf")), 1);
  // The properties that Open resets are back at their defaults despite the puts made before the
  // first Close.
  expectDefaults(q.get(), "second Open");

  char* text = nullptr;
  float f = 0;
  std::int32_t i = 0;
  OLE_COLOR c = 0;
  VARIANT_BOOL b = 0;
  // Each kept property still reads back exactly as it was put before the first document was
  // closed.
  q->get_Author(&text);
  EXPECT_EQ(take(text), "author");
  q->get_Subject(&text);
  EXPECT_EQ(take(text), "subject");
  q->get_Creator(&text);
  EXPECT_EQ(take(text), "creator");
  q->get_LineWidth(&f);
  EXPECT_EQ(f, 2.5f);
  q->get_LineMiterLength(&f);
  EXPECT_EQ(f, 4);
  q->get_TextColor(&c);
  EXPECT_EQ(c, 0x010203u);
  q->get_StrokeColor(&c);
  EXPECT_EQ(c, 0x040506u);
  q->get_FillColor(&c);
  EXPECT_EQ(c, 0x070809u);
  q->get_LineCap(&i);
  EXPECT_EQ(i, 1);
  q->get_LineJoin(&i);
  EXPECT_EQ(i, 2);
  q->get_TextUnderLine(&b);
  EXPECT_EQ(b, VARIANT_TRUE);

  // The first document has its texts; the kept properties are not
  // written into the second one, which has only what is put for it.
  const std::string first = PdfBytes(readBytes(dir.file("a.pdf"))).object(3);
  // The first file's Info dictionary is taken to be object 3, and it must hold all four texts put
  // for that document.
  for (const char* entry : {"/Title (t)", "/Author (author)", "/Subject (subject)",
                            "/Creator (creator)"})
    EXPECT_NE(first.find(entry), std::string::npos) << entry << " in\n" << first;
  // The only Info text put for the second document.
  q->put_Subject("second subject");
  q->NewPage();
  std::int32_t font = -1;
  q->get_InitFont("Arial", &font);
  q->put_FontID(font);
  q->TextOutXY(10, 10, "x");
  EXPECT_EQ(q->Close(), S_OK);
  const PdfBytes second(readBytes(dir.file("b.pdf")));
  const std::string info = second.object(3);
  EXPECT_NE(info.find("/Subject (second subject)"), std::string::npos) << info;
  // Title, Author and Creator are still held as properties but were not put for this document, so
  // its Info lacks them.
  for (const char* entry : {"/Title", "/Author", "/Creator"})
    EXPECT_EQ(info.find(entry), std::string::npos) << entry << " in\n" << info;
  // The document's underline flag starts clear.
  const std::string content = second.pageContents();
  // The text is drawn, but no line operator follows it, even though TextUnderLine reads back as
  // VARIANT_TRUE.
  EXPECT_NE(content.find("(x)Tj"), std::string::npos) << content;
  EXPECT_EQ(content.find(" l\n"), std::string::npos) << content;
}

// An Info text put empty leaves the entry as it was.
TEST(QuilletInterfaceTest, emptyInfoTextKeepsTheEarlierOne)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  ASSERT_EQ(open(q.get(), dir.file("e.pdf")), 1);
  q->put_Title("kept title");
  // An empty string and a null pointer are put after non-empty values, so the file shows whether
  // they overwrite the entries.
  q->put_Title("");
  q->put_Author("kept author");
  q->put_Author(nullptr);
  char* back = nullptr;
  q->get_Title(&back);
  // After put_Title(""), the property reads back empty even though the file keeps the earlier
  // title.
  EXPECT_EQ(take(back), "") << "the property holds what was put";
  q->NewPage();
  ASSERT_EQ(q->Close(), S_OK);
  const std::string info = PdfBytes(readBytes(dir.file("e.pdf"))).object(3);
  EXPECT_NE(info.find("/Title (kept title)"), std::string::npos) << info;
  EXPECT_NE(info.find("/Author (kept author)"), std::string::npos) << info;
}

// One page drawn through the interface, its content streams joined.
std::string drawPage(const std::function<void(IQuillet*)>& draw)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  EXPECT_EQ(open(q.get(), dir.file("p.pdf")), 1);
  EXPECT_EQ(q->NewPage(), S_OK);
  draw(q.get());
  EXPECT_EQ(q->Close(), S_OK);
  return PdfBytes(readBytes(dir.file("p.pdf"))).pageContents();
}

// OLE_COLOR is 0x00BBGGRR.
TEST(QuilletInterfaceTest, coloursComeFromBgrWords)
{
  // Each case gives a colour word, whether it is used for stroking, and the colour operator the
  // page must contain.
  const struct {
    OLE_COLOR colour;
    bool stroke;
    const char* expected;
  } cases[] = {
      {0x0000FF, false, "1 0 0 rg"},
      {0xFF0000, false, "0 0 1 rg"},
      {0x808080, true, "0.502 0.502 0.502 RG"},
  };
  // For example, 0x0000FF has FF in its low (red) byte and gives "1 0 0 rg", while 0x808080 gives
  // 128 / 255 = 0.50196 for each channel, written to three places as 0.502.
  for (const auto& c : cases) {
    const std::string content = drawPage([&](IQuillet* q) {
      if (c.stroke) {
        q->put_StrokeColor(c.colour);
        q->MoveTo(1, 1);
        q->LineTo(2, 2);
        q->Stroke();
      } else {
        // The fill case sets TextColor, not FillColor, and still expects a non-stroking rg
        // operator before the filled rectangle.
        q->put_TextColor(c.colour);
        q->SetRect(1, 1, 2, 2);
        q->Fill();
      }
    });
    EXPECT_NE(content.find(c.expected), std::string::npos) << std::hex << c.colour << " gave\n"
                                                           << content;
  }
}

TEST(QuilletInterfaceTest, pagesFollowNewPageEndPageAndClose)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();

  // Close without Open and EndPage without a page write nothing.
  EXPECT_EQ(q->Close(), S_OK);
  // EndPage with no document open succeeds, and neither call creates a file.
  EXPECT_EQ(q->EndPage(), S_OK);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));

  ASSERT_EQ(open(q.get(), dir.file("two.pdf")), 1);
  // EndPage before any page succeeds and adds nothing; the two NewPage calls make two pages, the
  // second one ending the first.
  EXPECT_EQ(q->EndPage(), S_OK);
  EXPECT_EQ(q->NewPage(), S_OK);
  EXPECT_EQ(q->NewPage(), S_OK);
  // Close right after NewPage ends that page.
  EXPECT_EQ(q->Close(), S_OK);
  EXPECT_EQ(PdfBytes(readBytes(dir.file("two.pdf"))).pageObjects().size(), 2u);

  // A paper size the writer refuses is refused when it is put, and the
  // page keeps the size before; drawing between pages fails.
  ASSERT_EQ(open(q.get(), dir.file("none.pdf")), 1);
  EXPECT_EQ(q->put_PaperWidth(2), E_INVALIDARG);
  // No NewPage has been called since this Open, so path and paint calls have no page and return
  // E_UNEXPECTED.
  EXPECT_EQ(q->SetRect(1, 1, 1, 1), E_UNEXPECTED);
  EXPECT_EQ(q->Stroke(), E_UNEXPECTED);
  EXPECT_EQ(q->NewPage(), S_OK);
  EXPECT_EQ(q->Close(), S_OK);
  const PdfBytes none(readBytes(dir.file("none.pdf")));
  ASSERT_EQ(none.pageObjects().size(), 1u);
  // The refused width of 2 did not change the paper, so the one page keeps the default 595 x 842
  // MediaBox.
  EXPECT_NE(none.bytes().find("/MediaBox [0 0 595 842]"), std::string::npos);
}

// Open over an open document closes it first: one without a page is
// dropped, its path left as it was, and the new file opens; one with a
// page is written.
TEST(QuilletInterfaceTest, openOverAnOpenDocumentClosesItFirst)
{
  ScratchDir dir;
  const auto empty = dir.write("empty.pdf", "the file before\n");
  Ref<IQuillet> q = makeQuillet();
  // empty.pdf is opened but gets no page, so the next Open drops it.
  ASSERT_EQ(open(q.get(), empty), 1);
  ASSERT_EQ(open(q.get(), dir.file("paged.pdf")), 1);
  // The dropped document left its path exactly as it was.
  EXPECT_EQ(readBytes(empty), "the file before\n");
  EXPECT_EQ(q->NewPage(), S_OK);
  ASSERT_EQ(open(q.get(), dir.file("last.pdf")), 1);
  // Opening last.pdf wrote paged.pdf, with its one page, before the new document started.
  EXPECT_EQ(PdfBytes(readBytes(dir.file("paged.pdf"))).pageObjects().size(), 1u);
  EXPECT_EQ(q->NewPage(), S_OK);
  EXPECT_EQ(q->Close(), S_OK);
  EXPECT_EQ(PdfBytes(readBytes(dir.file("last.pdf"))).pageObjects().size(), 1u);
}

TEST(QuilletInterfaceTest, openThatCannotCreateGivesMinusOne)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  // A path in a missing folder and an existing folder both fail; Open still returns S_OK and
  // reports the failure only through a result of -1.
  for (const auto& path : {dir.file("missing") / "x.pdf", dir.path()}) {
    std::int32_t result = 0;
    EXPECT_EQ(q->get_Open(path.c_str(), &result), S_OK) << path;
    EXPECT_EQ(result, -1) << path;
  }
  // The failed attempts left nothing in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  std::int32_t result = 0;
  // A null path is treated the same way: S_OK with a result of -1.
  EXPECT_EQ(q->get_Open(nullptr, &result), S_OK);
  EXPECT_EQ(result, -1);
}

TEST(QuilletInterfaceTest, initFontKeepsOneIdPerNameAndRefusesBadNames)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  std::int32_t id = 0;
  // No document: nothing to add the font to.
  EXPECT_EQ(q->get_InitFont("Arial", &id), S_OK);
  // Without a document, get_InitFont returns S_OK with an id of -1.
  EXPECT_EQ(id, -1);

  ASSERT_EQ(open(q.get(), dir.file("f.pdf")), 1);
  std::int32_t first = -1, again = -1, lower = -1;
  q->get_InitFont("Arial", &first);
  q->get_InitFont("Arial", &again);
  // The lower-case name yields the same id, so font names match without regard to case.
  q->get_InitFont("arial", &lower);
  EXPECT_GE(first, 0);
  EXPECT_EQ(again, first);
  EXPECT_EQ(lower, first);

  // A 40-character name is refused with an id of -1, and the call still returns S_OK.
  q->get_InitFont(std::string(40, 'A').c_str(), &id);
  EXPECT_EQ(id, -1);
  // With embedding turned on, the name "MM_X" is refused with -1.
  q->put_FontEmbed(VARIANT_TRUE);
  q->get_InitFont("MM_X", &id);
  EXPECT_EQ(id, -1);
  // Only a null result pointer makes get_InitFont return something other than S_OK.
  EXPECT_EQ(q->get_InitFont("Arial", nullptr), E_POINTER);
}

// Properties put on one page hold on the next.
// Every page starts black with the default line state, whatever the page
// before it set; the selected font is carried over, and a StrokeColor put
// comes back at the next MoveTo.
TEST(QuilletInterfaceTest, newPageStartsBlackWithDefaultLines)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  ASSERT_EQ(open(q.get(), dir.file("s.pdf")), 1);
  q->NewPage();
  std::int32_t font = -1;
  q->get_InitFont("Arial", &font);
  ASSERT_GE(font, 0);
  q->put_FontID(font);
  // Every setting made on the first page; the line and colour ones must not reach the second page,
  // while the font and size must.
  q->put_FontSize(14);
  q->put_LineWidth(3);
  q->put_LineCap(1);
  q->put_LineJoin(2);
  q->put_LineMiterLength(4);
  q->put_FillColor(0x0000FF);
  q->put_StrokeColor(0x00FF00);
  // The second page starts after all the settings were put.
  q->NewPage();
  q->TextOutXY(10, 10, "second");
  q->SetRect(1, 1, 5, 5);
  q->StrokeAndFill();
  q->MoveTo(1, 1);
  q->LineTo(5, 5);
  q->Stroke();
  ASSERT_EQ(q->Close(), S_OK);

  const PdfBytes pdf(readBytes(dir.file("s.pdf")));
  const std::vector<int> pages = pdf.pageObjects();
  ASSERT_EQ(pages.size(), 2u);
  std::string second;
  for (int stream : pdf.contentsOf(pages[1]))
    second += pdf.streamData(stream);
  // The font selection and size 14 carry over, so the text is set with the first font at that
  // size.
  EXPECT_NE(second.find("/F0 14 Tf"), std::string::npos) << second;
  EXPECT_NE(second.find("(second)Tj"), std::string::npos) << second;
  // B* marks where StrokeAndFill paints; everything before it must lack the first page's line and
  // colour operators, for example "3 w" from LineWidth 3 or "0 1 0 RG" from StrokeColor 0x00FF00.
  const std::size_t paint = second.find("B*\n");
  ASSERT_NE(paint, std::string::npos) << second;
  const std::string beforePaint = second.substr(0, paint);
  for (const char* op : {"3 w\n", "1 J\n", "2 j\n", "4 M\n", "0 1 0 RG\n", "0 0 1 rg"})
    EXPECT_EQ(beforePaint.find(op), std::string::npos) << op << " in\n" << second;
  const std::size_t move = second.find(" m\n");
  ASSERT_NE(move, std::string::npos) << second;
  // The stroke colour put on the first page must reappear after the paint, for the path drawn with
  // MoveTo and LineTo.
  EXPECT_NE(second.find("0 1 0 RG\n", paint), std::string::npos) << second;
}

// Drawn text is code page 1252; what it lacks, and broken UTF-8, is "?".
TEST(QuilletInterfaceTest, drawnTextIsConvertedFromUtf8ToCp1252)
{
  // Each case pairs UTF-8 input with the string literal expected in the content stream; the third
  // input is split into two literals because a hex escape takes every hex digit after it, so
  // "\xFFb" would be read as one escape.
  const struct {
    const char* text;
    const char* literal;
  } cases[] = {
      {"\xC3\x85\xC2\xB0\xE2\x82\xAC", "(\xC5\xB0\x80)Tj"},
      {"\xE4\xB8\xAD", "(?)Tj"},
      {"a\xFF"
       "b",
       "(a?b)Tj"},
      {"\xE2\x80\xA2", "(\x95)Tj"},
  };
  for (const auto& c : cases) {
    const std::string content = drawPage([&](IQuillet* q) {
      std::int32_t font = -1;
      q->get_InitFont("Arial", &font);
      q->put_FontID(font);
      q->put_FontSize(12);
      q->TextOutXY(10, 10, c.text);
    });
    // The converted text must appear as one literal followed by Tj.
    EXPECT_NE(content.find(c.literal), std::string::npos) << c.text << " gave\n" << content;
  }
}

// Info texts read the same in every viewer: PDFDocEncoding when it has every
// character, UTF-16BE otherwise.
TEST(QuilletInterfaceTest, infoTextsAreWrittenSoReadersDecodeThem)
{
  // Each case gives a Title put as UTF-8 and the bytes expected in the file for it.
  const struct {
    const char* title;
    std::string written;
  } cases[] = {
      {"\xC3\x85", "/Title (\xC5)"},
      {"\xE2\x82\xAC", "/Title (\xA0)"},
      {"\xE4\xB8\xAD", std::string("/Title (\xFE\xFF\x4E\x2D)")},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    Ref<IQuillet> q = makeQuillet();
    ASSERT_EQ(open(q.get(), dir.file("i.pdf")), 1);
    q->put_Title(c.title);
    char* back = nullptr;
    EXPECT_EQ(q->get_Title(&back), S_OK);
    // The property reads back as the UTF-8 that was put, whatever encoding the file uses.
    EXPECT_EQ(take(back), c.title);
    q->NewPage();
    ASSERT_EQ(q->Close(), S_OK);
    EXPECT_NE(readBytes(dir.file("i.pdf")).find(c.written), std::string::npos) << c.title;
  }
}

// A 16 x 8 JPEG whose frame header claims another size.
std::string jpegClaiming(const std::filesystem::path& path, int width, int height)
{
  // Writes a real 16 x 8 JPEG, then overwrites the size fields of its SOF0 frame header. The
  // height sits in bytes 5 and 6 after the marker and the width in bytes 7 and 8, both big-endian,
  // after the two-byte length and the one-byte precision.
  test::writeJpegFile(path, 16, 8, 3, 2, test::Bytes(16 * 8 * 3, 90), 90);
  std::string bytes = readBytes(path);
  const std::size_t frame = bytes.find("\xFF\xC0");
  bytes[frame + 5] = char(height >> 8);
  bytes[frame + 6] = char(height & 0xFF);
  bytes[frame + 7] = char(width >> 8);
  bytes[frame + 8] = char(width & 0xFF);
  return bytes;
}

// An image file that cannot be placed fails the call with the file and the
// reason, draws nothing and leaves the page as it was.
TEST(QuilletInterfaceTest, imagesThatCannotBeReadFailAndDrawNothing)
{
  ScratchDir dir;
  dir.write("unknown.xyz", "not an image");
  test::writeJpegFile(dir.file("cmyk.jpg"), 8, 8, 4, 4, test::Bytes(8 * 8 * 4, 10), 90);
  // The claimed 18183 x 19024 frame is 345,913,392 pixels, which the expected message rounds to
  // 346 megapixels.
  dir.write("huge.jpg", jpegClaiming(dir.file("huge.jpg"), 18183, 19024));
  test::TiffFixture gray16;
  gray16.width = 4;
  gray16.height = 2;
  gray16.bitsPerSample = 16;
  gray16.samplesPerPixel = 1;
  gray16.photometric = 1;
  // A 4 x 2 grey image at 16 bits takes two bytes per pixel, hence 4 * 2 * 2 bytes.
  gray16.rows.assign(4 * 2 * 2, 0x40);
  test::writeTiffFile(dir.file("gray16.tif"), gray16);
  test::TiffFixture jpegInside;
  jpegInside.width = 16;
  jpegInside.height = 16;
  // The compression value that the case below expects to be reported as JPEG inside TIFF.
  jpegInside.compression = 7;
  jpegInside.rows.assign(16 * 16 * 3, 0x80);
  test::writeTiffFile(dir.file("jpeg.tif"), jpegInside);
  test::Bytes psd = test::psdFile(4, 2, 3, 3, test::Bytes(4 * 2 * 3, 7), false, {});
  psd[23] = 16; // the depth field
  dir.write("deep.psd", std::string(psd.begin(), psd.end()));
  // Pictures whose rows are already being compressed when they fail: one
  // cut in its scan, one whose fault comes after its last row.
  test::writeJpegFile(dir.file("whole.jpg"), 400, 300, 3, 2, test::gradientPixels(400, 300), 95);
  const std::string whole = readBytes(dir.file("whole.jpg"));
  // Only the first half of the file is kept, so its data ends in the middle of the scan.
  dir.write("cut.jpg", whole.substr(0, whole.size() / 2));
  const std::size_t end = whole.rfind("\xFF\xD9");
  // A copy of the 19-byte frame header (marker, length and a three-component header of 17 bytes)
  // is inserted before the end marker, so every row decodes before the fault is reached.
  dir.write("frame.jpg",
            whole.substr(0, end) + whole.substr(whole.find("\xFF\xC0"), 19) + whole.substr(end));

  const struct {
    std::string file;
    std::string reason;
  } failures[] = {
      {dir.file("none.jpg").string(), std::strerror(ENOENT)},
      {dir.file("unknown.xyz").string(), "does not end in an image kind"},
      {dir.file("cmyk.jpg").string(), "CMYK JPEG"},
      {dir.file("gray16.tif").string(), "16-bit"},
      {dir.file("jpeg.tif").string(), "JPEG inside TIFF"},
      {dir.file("deep.psd").string(), "16-bit"},
      {dir.file("huge.jpg").string(),
       "huge.jpg is 346 megapixels; pictures up to 32 megapixels can be read."},
      {dir.file("cut.jpg").string(), "the file ends before its image data"},
      {dir.file("frame.jpg").string(), "its decoder stopped at an error in the file"},
  };
  // Each file is placed on a fresh document's page after a rectangle path has been set.
  for (const auto& c : failures) {
    SCOPED_TRACE(c.file);
    ScratchDir out;
    Ref<IQuillet> q = makeQuillet();
    ASSERT_EQ(open(q.get(), out.file("i.pdf")), 1);
    q->NewPage();
    q->SetRect(1, 1, 5, 5);
    // After the failed ImageOut, Stroke paints the rectangle set before it, so the expected
    // content shows that the current path was untouched.
    EXPECT_EQ(q->ImageOut(0, 0, c.file.c_str()), E_FAIL);
    const std::string description = test::lastErrorDescription();
    // The description must begin with the member and the file name, and the reason follows after
    // it.
    EXPECT_EQ(description.rfind("ImageOut: The image file " + c.file + " cannot be placed: ", 0),
              0u)
        << description;
    EXPECT_NE(description.find(c.reason), std::string::npos) << description;
    q->Stroke();
    ASSERT_EQ(q->Close(), S_OK);
    const PdfBytes pdf(readBytes(out.file("i.pdf")));
    // One content stream: no image object split it.
    EXPECT_EQ(pdf.pageContents(), "1 1 5 5 re\n0 0 0 RG\n1 w\nS\n");
    // No image object is written for a failed file.
    EXPECT_EQ(countOf(pdf.bytes(), "/Subtype /Image"), 0);
  }

  const std::vector<unsigned char> pixels = test::gradientPixels(100, 50);
  // In-memory blocks: a valid one must be placed once, while a null block gives E_POINTER and a
  // negative width E_INVALIDARG, with nothing added.
  const struct {
    const char* name;
    std::function<HRESULT(IQuillet*)> draw;
    HRESULT result;
  } blocks[] = {
      {"100 x 50 block", [&](IQuillet* q) { return q->ImageOutMem(5, 5, pixels.data(), 100, 50); },
       S_OK},
      {"null block", [&](IQuillet* q) { return q->ImageOutMem(5, 5, nullptr, 100, 50); },
       E_POINTER},
      {"width -1", [&](IQuillet* q) { return q->ImageOutMem(5, 5, pixels.data(), -1, 50); },
       E_INVALIDARG},
  };
  for (const auto& c : blocks) {
    ScratchDir out;
    Ref<IQuillet> q = makeQuillet();
    ASSERT_EQ(open(q.get(), out.file("i.pdf")), 1);
    q->NewPage();
    EXPECT_EQ(c.draw(q.get()), c.result) << c.name;
    ASSERT_EQ(q->Close(), S_OK);
    const bool placed = c.result == S_OK;
    const PdfBytes pdf(readBytes(out.file("i.pdf")));
    // Do is the operator that places an image, so its count matches the number of image objects
    // written.
    EXPECT_EQ(countOf(pdf.pageContents(), " Do\n"), placed ? 1 : 0) << c.name;
    EXPECT_EQ(countOf(pdf.bytes(), "/Subtype /Image"), placed ? 1 : 0) << c.name;
  }
}

// ImageOut's image stream is what libjpeg makes of the file decoding and
// compressing it in one thread, though here the two run side by side.
TEST(QuilletInterfaceTest, placedJpegIsRecompressedAsInOneThread)
{
  ScratchDir dir;
  test::writeJpegFile(dir.file("rgb.jpg"), 333, 250, 3, 2, test::gradientPixels(333, 250), 97);
  test::writeJpegFile(dir.file("gray.jpg"), 90, 70, 1, 1, test::Bytes(90 * 70, 140), 80);
  // Each source file is placed at qualities 100 and 60, to compare the writer's recompression with
  // the reference at the same quality.
  for (const char* name : {"rgb.jpg", "gray.jpg"})
    for (const int quality : {100, 60}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(quality));
      ScratchDir out;
      Ref<IQuillet> q = makeQuillet();
      ASSERT_EQ(open(q.get(), out.file("i.pdf")), 1);
      q->NewPage();
      q->put_ImageQuality(quality);
      ASSERT_EQ(q->ImageOut(10, 10, dir.file(name).c_str()), S_OK);
      ASSERT_EQ(q->Close(), S_OK);
      const PdfBytes pdf(readBytes(out.file("i.pdf")));
      int images = 0;
      // Every object is scanned for the image subtype, and each image's raw stream bytes must
      // equal recompressJpeg's output byte for byte.
      for (const auto& [n, offset] : pdf.offsets())
        if (pdf.object(n).find("/Subtype /Image") != std::string::npos) {
          ++images;
          const test::Bytes reference = test::recompressJpeg(dir.file(name), quality);
          EXPECT_EQ(pdf.rawStreamData(n), std::string(reference.begin(), reference.end()));
        }
      EXPECT_EQ(images, 1);
    }
}

// A coordinate or size the file cannot carry fails the call, which writes
// nothing; the property keeps its earlier value.
TEST(QuilletInterfaceTest, numbersBeyondTheFileRangeAreRefused)
{
  // The values include infinity, NaN and finite numbers beyond the file's range; -3e9 and 2.2e9
  // are just outside the signed 32-bit range of about 2.147e9.
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<unsigned char> pixels = test::gradientPixels(100, 50);
  const struct {
    const char* member;
    std::function<HRESULT(IQuillet*)> call;
  } cases[] = {
      {"SetRect", [](IQuillet* q) { return q->SetRect(1e30f, 0, 10, 10); }},
      {"SetRect", [&](IQuillet* q) { return q->SetRect(0, 0, inf, 10); }},
      {"MoveTo", [&](IQuillet* q) { return q->MoveTo(nan, 0); }},
      {"LineTo", [](IQuillet* q) { return q->LineTo(0, -3e9f); }},
      {"CurveTo", [](IQuillet* q) { return q->CurveTo(0, 0, 0, 0, 0, 2.2e9f); }},
      {"TextOutXY", [](IQuillet* q) { return q->TextOutXY(1e20f, 0, "x"); }},
      {"LineWidth", [&](IQuillet* q) { return q->put_LineWidth(inf); }},
      {"FontSize", [](IQuillet* q) { return q->put_FontSize(1e12f); }},
      {"ImageOutMem",
       [&](IQuillet* q) {
         // The scale put is not checked here; ImageOutMem is the refused call, since a 100-pixel
         // width at a scale of 3e7 gives 3e9.
         q->put_ImageScaleX(3e7f);
         return q->ImageOutMem(0, 0, pixels.data(), 100, 50);
       }},
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    Ref<IQuillet> q = makeQuillet();
    ASSERT_EQ(open(q.get(), dir.file("n.pdf")), 1);
    q->NewPage();
    std::int32_t font = -1;
    q->get_InitFont("Arial", &font);
    q->put_FontID(font);
    // The properties a refused call could have set keep their values.
    const auto kept = [&] {
      float size = 0;
      float width = 0;
      q->get_FontSize(&size);
      q->get_LineWidth(&width);
      return std::to_string(size) + " " + std::to_string(width);
    };
    const std::string before = kept();
    EXPECT_EQ(c.call(q.get()), E_INVALIDARG) << c.member;
    const std::string description = test::lastErrorDescription();
    // The description must start with the member's name followed by "the value ", and it must name
    // PDF 1.3.
    EXPECT_EQ(description.rfind(std::string(c.member) + ": the value ", 0), 0u) << description;
    EXPECT_NE(description.find("PDF 1.3"), std::string::npos) << description;
    EXPECT_EQ(kept(), before) << c.member;
    ASSERT_EQ(q->Close(), S_OK);
    const PdfBytes pdf(readBytes(dir.file("n.pdf")));
    // None of the path, text, line-width or image operators may appear, so the refused call drew
    // nothing.
    for (const char* drawn : {" re\n", " m\n", " l\n", " c\n", "Tj", " w\n", " Do\n"})
      EXPECT_EQ(pdf.pageContents().find(drawn), std::string::npos) << c.member << ": " << drawn;
    EXPECT_EQ(countOf(pdf.bytes(), "/Subtype /Image"), 0) << c.member;
  }
}

TEST(QuilletInterfaceTest, factoryAndClassObjectsFollowTheRules)
{
  IClassFactory* classObject = nullptr;
  // An interface ID passed as a class ID names no class, so the call fails and leaves the output
  // null.
  EXPECT_EQ(
      DllGetClassObject(&IID_IQuillet, &IID_IClassFactory, reinterpret_cast<void**>(&classObject)),
      CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_EQ(classObject, nullptr);
  EXPECT_EQ(DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory, nullptr), E_POINTER);

  ASSERT_EQ(DllGetClassObject(&CLSID_QuilletFactory, &IID_IClassFactory,
                              reinterpret_cast<void**>(&classObject)),
            S_OK);
  // Any object will do as the would-be outer one.
  void* refused = classObject;
  // A non-null outer object asks for aggregation, which is refused; the output was non-null
  // beforehand so that its reset to null can be seen.
  EXPECT_EQ(classObject->CreateInstance(classObject, &IID_IUnknown, &refused),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(refused, nullptr);

  Ref<IQuilletFactory> factory;
  ASSERT_EQ(classObject->CreateInstance(nullptr, &IID_IQuilletFactory,
                                        reinterpret_cast<void**>(factory.out())),
            S_OK);
  // A live factory keeps the library from being unloaded.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(factory->CreateQuillet(nullptr), E_POINTER);
  // E_POINTER is also checked against its numeric value, 0x80004003.
  EXPECT_EQ(static_cast<std::uint32_t>(E_POINTER), 0x80004003u);
  GUID source{}, iid{};
  char* description = nullptr;
  // The factory's failure is described with the factory's CLSID as the source and its interface as
  // the IID.
  EXPECT_EQ(QuilletGetErrorDescription(&description, &source, &iid), S_OK);
  EXPECT_EQ(take(description), "ppSlot is an invalid pointer");
  EXPECT_TRUE(source == CLSID_QuilletFactory);
  EXPECT_TRUE(iid == IID_IQuilletFactory);

  Ref<IQuillet> q;
  ASSERT_EQ(factory->CreateQuillet(q.out()), S_OK);
  expectDefaults(q.get(), "CreateQuillet");
  const GUID answered[] = {IID_IQuillet, IID_IDispatch, IID_IResetDefaults, IID_ISupportErrorInfo,
                           IID_IUnknown};
  // Each listed interface must be answered, and the reference it adds is released straight away.
  for (const GUID& id : answered) {
    void* p = nullptr;
    EXPECT_EQ(q->QueryInterface(&id, &p), S_OK) << std::hex << id.Data1;
    static_cast<IUnknown*>(p)->Release();
  }
  // p starts non-null so that its reset to null on E_NOINTERFACE can be seen.
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(q->QueryInterface(&IID_IClassFactory, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(q->GetTypeInfoCount(nullptr), E_NOTIMPL);

  factory.reset();
  q.reset();
  // With the factory and object gone, the library may unload; the class object still held does not
  // prevent it, as S_OK here shows.
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  // LockServer(1) keeps the library loaded until a matching LockServer(0).
  EXPECT_EQ(classObject->LockServer(1), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_EQ(classObject->LockServer(0), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  classObject->Release();
}

TEST(QuilletInterfaceTest, failuresAreReportedNotSwallowed)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  // Encrypt is refused when no document is open.
  EXPECT_EQ(q->Encrypt(0, "o", "u"), E_UNEXPECTED);

  ASSERT_EQ(open(q.get(), dir.file("e.pdf")), 1);
  q->NewPage();
  // Encrypt is refused once a page exists, and the file carries no /Encrypt entry.
  EXPECT_EQ(q->Encrypt(0, "owner", "user"), E_UNEXPECTED);
  EXPECT_NE(test::lastErrorDescription().find("Encrypt"), std::string::npos);
  ASSERT_EQ(q->Close(), S_OK);
  EXPECT_EQ(readBytes(dir.file("e.pdf")).find("/Encrypt"), std::string::npos);

  ASSERT_EQ(open(q.get(), dir.file("twice.pdf")), 1);
  // Encrypt is accepted once per document, before its first page; a second call is refused.
  EXPECT_EQ(q->Encrypt(0, "owner", "user"), S_OK);
  EXPECT_EQ(q->Encrypt(0, "owner", "user"), E_UNEXPECTED);
  q->NewPage();
  ASSERT_EQ(q->Close(), S_OK);

  // The folder goes away under the open document: its file cannot be made.
  // Close, and Open over it, say which call failed and what became of the
  // document.
  const std::filesystem::path gone = dir.file("gone");
  const std::string lost = (gone / "f.pdf").string();
  const std::string noFolder = std::strerror(ENOENT);
  std::int32_t opened = 0;
  const struct {
    const char* call;
    std::function<HRESULT()> run;
    std::string description;
  } lostDocuments[] = {
      {"Close", [&] { return q->Close(); }, "Close: " + lost + " was not written: " + noFolder},
      {"Open",
       [&] { return q->get_Open(dir.file("next.pdf").c_str(), &opened); },
       "Open: the earlier document is closed, but " + lost + " was not written: " + noFolder +
           "; " + dir.file("next.pdf").string() + " was not opened"},
  };
  // Each case recreates the folder, opens a file in it, adds a page, then removes the folder so
  // the file can no longer be written.
  for (const auto& c : lostDocuments) {
    std::filesystem::create_directory(gone);
    ASSERT_EQ(open(q.get(), gone / "f.pdf"), 1);
    q->NewPage();
    std::filesystem::remove_all(gone);
    opened = 0;
    EXPECT_EQ(c.run(), E_FAIL) << c.call;
    EXPECT_EQ(test::lastErrorDescription(), c.description);
    // In the Open case, next.pdf must not have been opened and no file may appear at its path.
    EXPECT_NE(opened, 1) << c.call;
    EXPECT_FALSE(std::filesystem::exists(dir.file("next.pdf"))) << c.call;
    // The document is gone: Close has nothing left to do.
    EXPECT_EQ(q->Close(), S_OK) << c.call;
  }

  // Close with no page fails and writes nothing.
  ASSERT_EQ(open(q.get(), dir.file("blank.pdf")), 1);
  // A document without a page fails to close and leaves no file at its path.
  EXPECT_EQ(q->Close(), E_FAIL);
  EXPECT_EQ(test::lastErrorDescription(),
            "Close: " + dir.file("blank.pdf").string() +
                " was not written: the document has no page");
  EXPECT_FALSE(std::filesystem::exists(dir.file("blank.pdf")));

  float width = 0;
  // Null output pointers give E_POINTER, while get_StringWidth with a valid pointer succeeds and
  // yields 0 at this point.
  EXPECT_EQ(q->get_Title(nullptr), E_POINTER);
  EXPECT_EQ(q->get_PaperWidth(nullptr), E_POINTER);
  EXPECT_EQ(q->get_StringWidth("x", nullptr), E_POINTER);
  EXPECT_EQ(q->get_StringWidth("x", &width), S_OK);
  EXPECT_EQ(width, 0);
}

// The document file is saved as every other file: a link stays a link to
// the new file, a replaced file keeps its permissions, a file the user may
// not write is refused, and failures name the system's reason.
TEST(QuilletInterfaceTest, documentFileFollowsTheSaveRules)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  // writePage returns E_UNEXPECTED when Open does not report 1, and Close's result otherwise.
  auto writePage = [&](const std::filesystem::path& path) {
    if (open(q.get(), path) != 1)
      return E_UNEXPECTED;
    q->NewPage();
    return q->Close();
  };

  const auto real = dir.write("real.pdf", "old");
  ::chmod(real.c_str(), 0640);
  // A relative link to real.pdf: after the save the link must remain, the target must hold a PDF,
  // and its 0640 mode must be kept.
  std::filesystem::create_symlink("real.pdf", dir.file("link.pdf"));
  ASSERT_EQ(writePage(dir.file("link.pdf")), S_OK);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pdf")));
  EXPECT_EQ(readBytes(real).rfind("%PDF-1.3", 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(real.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // A link that points to itself cannot be opened, and the description gives the system's ELOOP
  // text.
  std::filesystem::create_symlink("loop.pdf", dir.file("loop.pdf"));
  std::int32_t opened = 0;
  EXPECT_EQ(q->get_Open(dir.file("loop.pdf").c_str(), &opened), S_OK);
  EXPECT_EQ(opened, -1);
  EXPECT_EQ(test::lastErrorDescription(), "Open: could not open " +
                                              dir.file("loop.pdf").string() + ": " +
                                              std::strerror(ELOOP));

  // Root bypasses the permission bits, so the read-only case runs only for other users.
  if (::geteuid() != 0) {
    const auto kept = dir.write("kept.pdf", "kept");
    ::chmod(kept.c_str(), 0444);
    EXPECT_EQ(q->get_Open(kept.c_str(), &opened), S_OK);
    EXPECT_EQ(opened, -1);
    EXPECT_EQ(test::lastErrorDescription(),
              "Open: could not open " + kept.string() + ": " + std::strerror(EACCES));
    EXPECT_EQ(readBytes(kept), "kept");
  }

  // A write the system refuses (here beyond the file size limit, in a child
  // so the limit ends with it) fails Close with the system's reason.
  const auto big = dir.file("big.pdf");
  // In the child, a 4096-byte file size limit and an ignored SIGXFSZ make oversized writes fail
  // with EFBIG instead of ending the process. The child reports through its exit status, and _exit
  // skips the atexit handlers inherited from the parent.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{4096, 4096};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    Ref<IQuillet> inChild = makeQuillet();
    // A 300 x 300 image pushes the file beyond the 4096-byte limit.
    const std::vector<unsigned char> pixels = test::gradientPixels(300, 300);
    std::int32_t result = 0;
    inChild->get_Open(big.c_str(), &result);
    inChild->NewPage();
    inChild->ImageOutMem(0, 0, pixels.data(), 300, 300);
    const bool failed = inChild->Close() == E_FAIL &&
                        test::lastErrorDescription() ==
                            "Close: " + big.string() + " was not written: " +
                                std::strerror(EFBIG);
    ::_exit(failed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // The failed write left no file at the path.
  EXPECT_FALSE(std::filesystem::exists(big));
}

// The last Release with a document open writes nothing, and leaves a file
// already at the path as it was.
TEST(QuilletInterfaceTest, releaseWithOpenDocumentDiscardsIt)
{
  ScratchDir dir;
  const auto path = dir.write("keep.pdf", "old");
  {
    // Leaving this scope releases the only reference while the document is still open.
    Ref<IQuillet> q = makeQuillet();
    ASSERT_EQ(open(q.get(), path), 1);
    q->NewPage();
  }
  EXPECT_EQ(readBytes(path), "old");
  // Only keep.pdf may be in the folder, so no other file was left behind by the discarded
  // document.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
    ++files;
  EXPECT_EQ(files, 1u);
}

// Separate objects on separate threads share no scratch state.
TEST(QuilletInterfaceTest, objectsOnSeparateThreadsDoNotInterfere)
{
  ScratchDir dir;
  const std::vector<unsigned char> pixels = test::gradientPixels(64, 64);
  // Each call draws the same 20 pages on its own object. Two calls run at once on separate
  // threads, then a third runs alone as the reference their page contents must equal.
  auto write = [&](const std::string& name) {
    Ref<IQuillet> q = makeQuillet();
    std::int32_t result = 0;
    q->get_Open(dir.file(name).c_str(), &result);
    for (int page = 0; page < 20; ++page) {
      q->NewPage();
      q->ImageOutMem(10, 10, pixels.data(), 64, 64);
      q->SetRect(1, 1, 10, 10);
      q->Stroke();
    }
    q->Close();
  };
  std::thread a(write, "a.pdf"), b(write, "b.pdf");
  a.join();
  b.join();
  write("c.pdf");
  const std::string reference = PdfBytes(readBytes(dir.file("c.pdf"))).pageContents();
  for (const char* name : {"a.pdf", "b.pdf"})
    EXPECT_EQ(PdfBytes(readBytes(dir.file(name))).pageContents(), reference) << name;
}

} // namespace
} // namespace quillet
