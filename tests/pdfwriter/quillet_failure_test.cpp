// Failing calls of the interface: each describes itself, and nothing thrown inside the writer reaches the caller.
#include "pdfwriter/oracle_tools.h"
#include "pdfwriter/pdf_document.h"
#include "pdfwriter/pdf_output.h"
#include "pdfwriter/pdf_test_support.h"
#include "pdfwriter/quillet_object.h"
#include "pdfwriter/quillet_test_support.h"
#include "support/require_tool.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <new>
#include <vector>

namespace quillet {
namespace {

using tarvek::test::readBytes;
using tarvek::test::ScratchDir;
using test::countOf;
using test::makeQuillet;
using test::PdfBytes;
using test::Ref;

struct Failing {
  const char* name;
  std::function<HRESULT(IQuillet*)> call;
  HRESULT hr;
  // The description starts with the member's name and holds the rest.
  const char* member;
  std::vector<std::string> described;
};

std::string describedFailure(GUID* source = nullptr)
{
  char* text = nullptr;
  QuilletGetErrorDescription(&text, source, nullptr);
  return test::take(text);
}

// Each failing call says what it was and why, never repeating the refusal
// before it; a call that then succeeds keeps the description; and the
// document still closes to a sound file.
TEST(QuilletFailureTest, everyFailingCallDescribesItself)
{
  float f = 0;
  std::int32_t i = 0;
  char* text = nullptr;
  void* object = nullptr;
  const Failing cases[] = {
      {"TextOutXY without a font", [](IQuillet* q) { return q->TextOutXY(72, 700, "Lost"); },
       E_UNEXPECTED, "TextOutXY", {": no font is chosen: call InitFont and put FontID first"}},
      {"TextOut without a font", [](IQuillet* q) { return q->TextOut("Lost"); }, E_UNEXPECTED,
       "TextOut", {": no font is chosen: call InitFont and put FontID first"}},
      {"null CharSpace pointer", [](IQuillet* q) { return q->get_CharSpace(nullptr); }, E_POINTER,
       "get_CharSpace", {"pointer for the value is null"}},
      {"null FontID pointer", [](IQuillet* q) { return q->get_FontID(nullptr); }, E_POINTER,
       "get_FontID", {"pointer for the value is null"}},
      {"null Title pointer", [](IQuillet* q) { return q->get_Title(nullptr); }, E_POINTER,
       "get_Title", {"pointer for the text is null"}},
      {"null Open result",
       [](IQuillet* q) { return q->get_Open("/nonexistent/x.pdf", nullptr); }, E_POINTER,
       "get_Open", {"pointer for the result is null"}},
      {"null InitFont result", [](IQuillet* q) { return q->get_InitFont("Arial", nullptr); },
       E_POINTER, "get_InitFont", {"pointer for the result is null"}},
      {"null StringWidth result", [](IQuillet* q) { return q->get_StringWidth("x", nullptr); },
       E_POINTER, "get_StringWidth", {"pointer for the result is null"}},
      {"QueryInterface for a class object",
       [&](IQuillet* q) { return q->QueryInterface(&IID_IClassFactory, &object); },
       E_NOINTERFACE, "QueryInterface",
       {"the Quillet object does not offer the interface {00000001-0000-0000-C000-000000000046}"}},
      {"QueryInterface without an IID",
       [&](IQuillet* q) { return q->QueryInterface(nullptr, &object); }, E_POINTER,
       "QueryInterface", {"the interface identity is null"}},
      {"late binding", [](IQuillet* q) { return q->GetIDsOfNames(nullptr, nullptr, 0, 0, nullptr); },
       E_NOTIMPL, "GetIDsOfNames", {"late binding is not offered"}},
      {"class object of an interface ID",
       [&](IQuillet*) { return DllGetClassObject(&IID_IQuillet, &IID_IClassFactory, &object); },
       CLASS_E_CLASSNOTAVAILABLE, "DllGetClassObject",
       {"no class {C1458A41-8374-4DBD-A6E5-7E9F20683BC0}",
        "Quillet {473A37FD-7824-4459-87D9-7329BB7BF929}"}},
      {"class object asked for IQuillet",
       [&](IQuillet*) { return DllGetClassObject(&CLSID_Quillet, &IID_IQuillet, &object); },
       E_NOINTERFACE, "DllGetClassObject",
       {"a class object does not offer the interface {C1458A41-8374-4DBD-A6E5-7E9F20683BC0}"}},
      {"class object into a null slot",
       [](IQuillet*) { return DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory, nullptr); },
       E_POINTER, "DllGetClassObject", {"pointer for the class object is null"}},
  };
  const bool checkFiles = tarvek::test::requireTool("qpdf", "qpdf");
  for (const Failing& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    Ref<IQuillet> q = makeQuillet();
    std::int32_t opened = 0;
    ASSERT_EQ(q->get_Open(dir.file("f.pdf").c_str(), &opened), S_OK);
    ASSERT_EQ(opened, 1);
    ASSERT_EQ(q->NewPage(), S_OK);
    ASSERT_EQ(q->SetRect(10, 10, 20, 20), S_OK);
    // An unrelated refusal just before, whose words must not come back.
    ASSERT_EQ(q->put_CharSpace(std::numeric_limits<float>::quiet_NaN()), E_INVALIDARG);

    EXPECT_EQ(c.call(q.get()), c.hr);
    GUID source{};
    const std::string description = describedFailure(&source);
    EXPECT_EQ(description.rfind(std::string(c.member) + ": ", 0), 0u) << description;
    for (const std::string& part : c.described)
      EXPECT_NE(description.find(part), std::string::npos) << "missing \"" << part << "\" in\n"
                                                           << description;
    EXPECT_EQ(description.find("CharSpace: the value"), std::string::npos) << description;
    if (std::string(c.member) != "DllGetClassObject") {
      EXPECT_TRUE(source == CLSID_Quillet) << description;
    }

    EXPECT_EQ(q->get_FontSize(&f), S_OK);
    EXPECT_EQ(q->get_LineCap(&i), S_OK);
    EXPECT_EQ(q->get_Author(&text), S_OK);
    QuilletFreeString(text);
    EXPECT_EQ(describedFailure(), description);

    ASSERT_EQ(q->Close(), S_OK);
    const PdfBytes pdf(readBytes(dir.file("f.pdf")));
    EXPECT_EQ(countOf(pdf.pageContents(), "Tj"), 0) << pdf.pageContents();
    if (checkFiles) {
      const auto checked = test::run("qpdf", {"--check", dir.file("f.pdf").string()});
      EXPECT_EQ(checked.status, 0) << checked.output;
    }
  }
}

// The same text, with a font chosen, is drawn: the refusal is the font's.
TEST(QuilletFailureTest, textIsDrawnOnceAFontIsChosen)
{
  ScratchDir dir;
  Ref<IQuillet> q = makeQuillet();
  std::int32_t opened = 0, font = -1;
  ASSERT_EQ(q->get_Open(dir.file("t.pdf").c_str(), &opened), S_OK);
  ASSERT_EQ(q->NewPage(), S_OK);
  EXPECT_EQ(q->TextOutXY(72, 700, nullptr), S_OK);
  ASSERT_EQ(q->get_InitFont("Arial", &font), S_OK);
  ASSERT_EQ(font, 0);
  ASSERT_EQ(q->put_FontID(font), S_OK);
  EXPECT_EQ(q->TextOutXY(72, 700, "Found"), S_OK);
  EXPECT_EQ(q->TextOut("again"), S_OK);
  ASSERT_EQ(q->Close(), S_OK);
  EXPECT_EQ(countOf(PdfBytes(readBytes(dir.file("t.pdf"))).pageContents(), "Tj"), 2);
}

// Turns every growth of a document's output buffer into a failed allocation
// while it lives.
struct FailingGrowth {
  FailingGrowth()
  {
    setBufferGrowthProbe([](std::size_t) { throw std::bad_alloc(); });
  }
  ~FailingGrowth() { setBufferGrowthProbe(nullptr); }
};

// Pixels JPEG cannot squeeze below the output buffer's first size.
std::vector<std::uint8_t> noise(int width, int height)
{
  std::vector<std::uint8_t> pixels(std::size_t(width) * height * 3);
  std::uint32_t state = 12345;
  for (auto& p : pixels) {
    state = state * 1664525u + 1013904223u;
    p = static_cast<std::uint8_t>(state >> 24);
  }
  return pixels;
}

// Opens a document on q with one page and a font, asserting each step.
void openWithPage(IQuillet* q, const std::filesystem::path& path)
{
  std::int32_t opened = 0, font = -1;
  ASSERT_EQ(q->get_Open(path.c_str(), &opened), S_OK);
  ASSERT_EQ(opened, 1);
  ASSERT_EQ(q->get_InitFont("Arial", &font), S_OK);
  ASSERT_EQ(q->put_FontID(font), S_OK);
  ASSERT_EQ(q->NewPage(), S_OK);
  ASSERT_EQ(q->TextOutXY(72, 700, "Before"), S_OK);
}

// The object goes on after a failure: a new document closes to a sound file.
void expectSoundDocument(IQuillet* q, const std::filesystem::path& path)
{
  openWithPage(q, path);
  ASSERT_EQ(q->Close(), S_OK) << describedFailure();
  if (tarvek::test::requireTool("qpdf", "qpdf")) {
    const auto checked = test::run("qpdf", {"--check", path.string()});
    EXPECT_EQ(checked.status, 0) << checked.output;
  }
}

// Memory that runs out inside the writer fails the call with
// E_OUTOFMEMORY; the half-written document is given up, later drawing and
// Close say so, and the file at the path stays as it was.
TEST(QuilletFailureTest, allocationFailureInsideTheWriterIsReported)
{
  ScratchDir dir;
  const std::filesystem::path path = dir.write("kept.pdf", "earlier file");
  const std::vector<std::uint8_t> pixels = noise(512, 512);
  Ref<IQuillet> q = makeQuillet();
  openWithPage(q.get(), path);
  {
    FailingGrowth failing;
    EXPECT_EQ(q->ImageOutMem(72, 72, pixels.data(), 512, 512), E_OUTOFMEMORY);
  }
  EXPECT_EQ(describedFailure(), "ImageOutMem: out of memory");

  EXPECT_EQ(q->TextOutXY(72, 600, "After"), E_FAIL);
  EXPECT_EQ(describedFailure(),
            "TextOutXY: the document was given up when ImageOutMem failed inside the writer; "
            "Close it and Open again");
  std::int32_t font = 0;
  EXPECT_EQ(q->get_InitFont("Arial", &font), E_FAIL);
  EXPECT_EQ(q->EndPage(), E_FAIL);
  EXPECT_EQ(q->NewPage(), E_FAIL);
  EXPECT_EQ(q->Close(), E_FAIL);
  EXPECT_EQ(describedFailure(), "Close: " + path.string() +
                                    " was not written: the document was given up when "
                                    "ImageOutMem failed inside the writer");
  EXPECT_EQ(readBytes(path), "earlier file");
  EXPECT_EQ(q->Close(), S_OK);

  expectSoundDocument(q.get(), dir.file("after.pdf"));
}

// A standard call that throws on a malformed value inside the writer (here
// a bounds-checked look-up in a page tree whose leaves were lost) fails
// Close with E_FAIL and the library's reason, and writes nothing.
TEST(QuilletFailureTest, exceptionFromAStandardCallIsReported)
{
  ScratchDir dir;
  const std::filesystem::path path = dir.file("malformed.pdf");
  Quillet* q = new Quillet;
  openWithPage(q, path);
  ASSERT_EQ(q->EndPage(), S_OK);
  q->document()->leaves.clear();

  EXPECT_EQ(q->Close(), E_FAIL);
  const std::string description = describedFailure();
  EXPECT_EQ(description.rfind("Close: an internal error stopped it (", 0), 0u) << description;
  EXPECT_EQ(q->document(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(path));

  expectSoundDocument(q, dir.file("after.pdf"));
  q->Release();
}

} // namespace
} // namespace quillet
