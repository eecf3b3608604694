// The one-page report of a (6,0) tube, written by the report through an
// object made by its ProgID, against the same page written by libharu.
#include "bench_support.h"
#include "imaging/pdf_report.h"
#include "libharu_report_page.h"
#include "pdfwriter/font_locator.h"
#include "pdfwriter/image_loader.h"
#include "pdfwriter/jpeg_memory.h"
#include "platform/desktop_opener.h"
#include "quillet/quillet.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tarvek::bench::scratchFile;
using tarvek::bench::writeGradientJpeg;

// Both report benchmarks use a 555 × 400 view: it sizes the shared JPEG and is passed to the
// report as imageWidth and imageHeight.
constexpr int kWidth = 555, kHeight = 400;
const char* const kTitle = "Carbon Nanotube";
const char* const kHome = "https://tarvek.example.org/";

// The saved view: a quality-100 JPEG.
const fs::path& viewJpeg()
{
  // The function-local static writes the JPEG on the first call only, so every later benchmark
  // reuses the same file; the arguments are the name, the size and the quality.
  static const fs::path path = writeGradientJpeg("tmp.jpg", kWidth, kHeight, 100);
  return path;
}

// Answers No to "do you want view it ?".
class AnswerNo : public tarvek::bench::QuietPrompts {
public:
  // Every yes/no question is answered false, so after writing, the report does not go on to show
  // the file. Other prompts stay quiet through the base class.
  bool yesNo(const std::string&, const std::string&, tarvek::MessageIcon) override { return false; }
};

// Each open request reports failure and launches nothing while the benchmark runs.
class NoOpener : public tarvek::DesktopOpener {
public:
  bool openAddress(const std::string&) override { return false; }
  bool openFile(const std::string&) override { return false; }
  bool openFolder(const std::string&) override { return false; }
};

// ms_per_page divides the summed hand-timed seconds by the iteration count; for example, 0.5 s
// over 50 iterations gives 10 ms. file_bytes is the size of the PDF left by the last iteration, so
// this must run after the loop.
void reportCounters(benchmark::State& state, double seconds, const fs::path& pdf)
{
  state.counters["ms_per_page"] = 1000.0 * seconds / static_cast<double>(state.iterations());
  state.counters["file_bytes"] = static_cast<double>(fs::file_size(pdf));
}

void BM_ReportByProgId(benchmark::State& state)
{
  const fs::path pdf = scratchFile("report-ours.pdf");
  AnswerNo prompts;
  NoOpener opener;
  // The report reaches the PDF library through a server built from the library folder. The context
  // filled below describes a (6,0) tube of length 12.3 with C atoms and the shared view JPEG.
  tarvek::PdfReport report(prompts, opener, tarvek::quilletServer({QUILLET_LIBRARY_DIR}));
  tarvek::ReportContext& c = report.context();
  c.structureKind = tarvek::StructureKind::Tube;
  c.tubeN = 6;
  c.tubeLength = 12.3f;
  c.atomTypeLabel1 = c.atomTypeLabel2 = "C";
  c.imageFile = viewJpeg().string();
  c.imageWidth = kWidth;
  c.imageHeight = kHeight;
  c.homeAddress = kHome;
  double seconds = 0;
  for (auto _ : state) {
    // Only openPDF and writePDF fall inside the hand timing; the context set-up above does not.
    const auto start = Clock::now();
    // If the file cannot be opened, the run ends with an error at once and no counters are
    // reported.
    if (!report.openPDF(pdf.string(), tarvek::StructureKind::Tube)) {
      state.SkipWithError("the report could not open its file");
      return;
    }
    report.writePDF(tarvek::StructureKind::Tube);
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  reportCounters(state, seconds, pdf);
}
BENCHMARK(BM_ReportByProgId)->Unit(benchmark::kMillisecond);

// The font file libharu loads, or empty with the benchmark skipped.
std::string libharuFontFile(benchmark::State& state)
{
  // fileOf gives an optional. When it is empty, the benchmark is marked skipped and the empty
  // string tells the caller to stop.
  const auto font = quillet::FontconfigLocator().fileOf("Liberation Sans");
  if (!font) {
    state.SkipWithError("fontconfig finds no Liberation Sans (fonts-liberation2)");
    return {};
  }
  return font->path;
}

void BM_ReportByLibharu(benchmark::State& state)
{
  const fs::path pdf = scratchFile("report-libharu.pdf");
  const std::string font = libharuFontFile(state);
  // SkipWithError does not leave the function, so the caller must return here itself.
  if (font.empty())
    return;
  const std::string jpeg = viewJpeg().string();
  const std::string description =
      "Chirality Indices (6,0), Tube-Length 12.3 \xC5 (zig-zag structure)";
  const std::string footer = std::string("tarvek (") + kHome + ")";
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    // Any result other than 0 ends the run without counters.
    if (libharuReportPage(pdf.c_str(), font.c_str(), jpeg.c_str(), kTitle,
                          description.c_str(), footer.c_str()) != 0) {
      state.SkipWithError("libharu could not write the page");
      return;
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  reportCounters(state, seconds, pdf);
}
BENCHMARK(BM_ReportByLibharu)->Unit(benchmark::kMillisecond);

// A page of one TrueType font, not embedded, a 1000 x 750 picture and 30
// lines of text, written 50 times.
constexpr int kPageImageWidth = 1000, kPageImageHeight = 750, kPageLines = 30;

// This is the same write-once static as viewJpeg, at 1000 × 750.
const fs::path& pageJpeg()
{
  static const fs::path path =
      writeGradientJpeg("page.jpg", kPageImageWidth, kPageImageHeight, 100);
  return path;
}

// It builds kPageLines numbered lines of the same form, shared by both text-page benchmarks.
std::vector<std::string> pageLines()
{
  std::vector<std::string> lines;
  for (int i = 0; i < kPageLines; ++i)
    lines.push_back("Line " + std::to_string(i + 1) +
                    ": Chirality Indices (6,0), Tube-Length 12.3, zig-zag structure");
  return lines;
}

void BM_TextPageByProgId(benchmark::State& state)
{
  const fs::path pdf = scratchFile("page-ours.pdf");
  const std::string jpeg = pageJpeg().string();
  const std::vector<std::string> lines = pageLines();
  // The server is made once outside the loop; each iteration creates a new object from it, so
  // object creation is timed.
  const tarvek::QuilletServer server = tarvek::quilletServer({QUILLET_LIBRARY_DIR});
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const tarvek::CreatedObject created = server.create();
    auto* q = static_cast<IQuillet*>(created.object);
    std::int32_t opened = -1, font = -1;
    // Opening counts as success only when it returns S_OK and also sets opened to 1; otherwise the
    // run ends before a page is written.
    if (!q || q->get_Open(pdf.c_str(), &opened) != S_OK || opened != 1) {
      state.SkipWithError("the library could not open the file");
      return;
    }
    q->NewPage();
    q->get_InitFont("Arial", &font);
    q->put_FontID(font);
    q->put_FontSize(10);
    q->put_ImageQuality(100);
    q->put_ImageScaleX(0.5f);
    q->put_ImageScaleY(0.5f);
    // The results of placing the image and of Close are kept and checked only after Release, so
    // the object is released even when a step failed.
    const bool placed = q->ImageOut(47, 420, jpeg.c_str()) == S_OK;
    for (int i = 0; i < kPageLines; ++i)
      q->TextOutXY(47, 400 - 12.0f * float(i), lines[std::size_t(i)].c_str());
    const bool closed = q->Close() == S_OK;
    q->Release();
    if (!placed || !closed) {
      state.SkipWithError("the library could not write the page");
      return;
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  reportCounters(state, seconds, pdf);
}
// Iterations(50) fixes the count at the 50 pages named in the comment above.
BENCHMARK(BM_TextPageByProgId)->Unit(benchmark::kMillisecond)->Iterations(50);

// The page's picture alone, read and compressed again at quality 100 in
// memory as ImageOut does it, the rows compressed while they are decoded:
// the share of the page that the re-encoding of every placed image costs,
// which libharu, copying the file's bytes, does not pay.
void BM_TextPageImageOnly(benchmark::State& state)
{
  const std::string jpeg = pageJpeg().string();
  for (auto _ : state) {
    // ImageRows decodes the file while compressJpeg pulls its rows at quality 100 with 3
    // components. finish() reports a decode failure only after compression has consumed the rows,
    // so both results are checked together.
    quillet::ImageRows image(jpeg);
    const quillet::JpegData data =
        quillet::compressJpeg({nullptr, image.width(), image.height(), 3, 100, &image});
    if (image.finish() != quillet::kImageOk || !data.bytes) {
      state.SkipWithError("the picture could not be read");
      return;
    }
    benchmark::DoNotOptimize(data.size);
  }
}
BENCHMARK(BM_TextPageImageOnly)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_TextPageByLibharu(benchmark::State& state)
{
  const fs::path pdf = scratchFile("page-libharu.pdf");
  const std::string font = libharuFontFile(state);
  if (font.empty())
    return;
  const std::string jpeg = pageJpeg().string();
  const std::vector<std::string> lines = pageLines();
  std::vector<const char*> texts;
  // texts holds pointers into lines, which stays alive and unchanged for the rest of the function.
  for (const std::string& line : lines)
    texts.push_back(line.c_str());
  double seconds = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (libharuTextPage(pdf.c_str(), font.c_str(), jpeg.c_str(), texts.data(),
                        kPageLines) != 0) {
      state.SkipWithError("libharu could not write the page");
      return;
    }
    seconds += std::chrono::duration<double>(Clock::now() - start).count();
  }
  reportCounters(state, seconds, pdf);
}
BENCHMARK(BM_TextPageByLibharu)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
