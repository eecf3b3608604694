// A two-page document written once for every allocation of the library failing in turn, alone or for good, each run in a child process.
#include "pdfwriter/failing_allocator.h"
#include "pdfwriter/image_fixtures.h"
#include "quillet/quillet.h"
#include "support/require_tool.h"
#include "support/run_tool.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using tarvek::test::readBytes;
using tarvek::test::requireTool;
using tarvek::test::runTool;
using tarvek::test::ScratchDir;

const char* const kOldContent = "the file before the run\n";
const std::array<const char*, 3> kLatinLines = {"Sweep page one, first line",
                                                "Sweep page one, second line",
                                                "Sweep page two, last line"};
const char* const kCjkLine = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97"; // 中文字
constexpr int kMemorySide = 16;

// How the allocations of a run fail: the Nth alone, or the Nth and every
// one after it, as when memory has run out for good.
enum class Failing { Once, FromThenOn };

// What a child reports back through its pipe: the first call that failed,
// its result and description, and how Close ended after it.
struct RunReport {
  int failedStep = -1;
  HRESULT failedResult = S_OK;
  char description[1024] = {};
  // A font look-up that ran out of memory, tried again: how that went.
  bool fontRetried = false;
  HRESULT fontRetry = S_OK;
  HRESULT closeResult = S_OK;
  // Whether Close wrote a file: a document was open and Close succeeded.
  bool written = false;
  long allocations = 0;
  // A signal raised inside fontconfig, which does not survive every
  // failed allocation of its own; 0 when none.
  int fontconfigSignal = 0;
};

// The pipe a child reports through, for its signal handler.
int g_reportPipe = -1;

// Where a fault happened: the library holding the instruction.
const char* faultingLibrary(void* context)
{
  const auto* machine = &static_cast<ucontext_t*>(context)->uc_mcontext;
#if defined(__x86_64__)
  const auto pc = reinterpret_cast<void*>(machine->gregs[REG_RIP]);
#elif defined(__aarch64__)
  const auto pc = reinterpret_cast<void*>(machine->pc);
#else
  const void* pc = nullptr;
#endif
  Dl_info info{};
  return pc && ::dladdr(pc, &info) && info.dli_fname ? info.dli_fname : "";
}

// A fault inside fontconfig is reported as such; any other ends the child
// on its signal for the parent to see.
void onFault(int signal, siginfo_t*, void* context)
{
  if (std::strstr(faultingLibrary(context), "libfontconfig")) {
    RunReport report;
    report.fontconfigSignal = signal;
    const bool sent = ::write(g_reportPipe, &report, sizeof report) == sizeof report;
    ::_exit(sent ? 0 : 3);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

void reportFontconfigFaults(int pipeEnd)
{
  g_reportPipe = pipeEnd;
  struct sigaction action {};
  action.sa_sigaction = onFault;
  action.sa_flags = SA_SIGINFO;
  for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE})
    ::sigaction(signal, &action, nullptr);
}

struct SweepFiles {
  fs::path target, jpegA, jpegB;
};

// The document: encrypted, a TrueType and a CJK font embedded, two JPEG
// pictures and one from memory, text and a path on two pages. Each step
// is one call of the interface as a client makes it.
class SweepDocument {
public:
  SweepDocument(const SweepFiles& files, const unsigned char* pixels)
  {
    auto opened = [](HRESULT hr, std::int32_t result) {
      // Open says that it did not open through the result, not the HRESULT.
      return FAILED(hr) || result == 1 ? hr : E_FAIL;
    };
    auto font = [this](std::int32_t& id, const char* name) {
      const HRESULT hr = q->get_InitFont(name, &id);
      return FAILED(hr) || id >= 0 ? hr : E_FAIL;
    };
    m_steps = {
        {"create", [this] { return create(); }},
        {"Open", [this, files, opened] {
           std::int32_t result = 0;
           const HRESULT hr = q->get_Open(files.target.c_str(), &result);
           m_opened = result == 1;
           return opened(hr, result);
         }},
        {"Encrypt", [this] { return q->Encrypt(-4, "owner", ""); }},
        {"Title", [this] { return q->put_Title("Allocation sweep"); }},
        {"FontEmbed", [this] { return q->put_FontEmbed(VARIANT_TRUE); }},
        {"InitFont latin", [this, font] { return font(m_latin, "Fixture Sans"); }},
        {"InitFont CJK", [this, font] { return font(m_cjk, "Fixture CJK All"); }},
        {"NewPage 1", [this] { return q->NewPage(); }},
        {"FontID latin", [this] { return q->put_FontID(m_latin); }},
        {"FontSize", [this] { return q->put_FontSize(14); }},
        {"TextOutXY", [this] { return q->TextOutXY(72, 760, kLatinLines[0]); }},
        {"TextOut", [this] { return q->TextOut(kLatinLines[1]); }},
        {"ImageOut A", [this, files] { return q->ImageOut(72, 500, files.jpegA.c_str()); }},
        {"ImageOutMem",
         [this, pixels] { return q->ImageOutMem(300, 500, pixels, kMemorySide, kMemorySide); }},
        {"SetRect", [this] { return q->SetRect(60, 480, 400, 300); }},
        {"Stroke", [this] { return q->Stroke(); }},
        {"NewPage 2", [this] { return q->NewPage(); }},
        {"FontID CJK", [this] { return q->put_FontID(m_cjk); }},
        {"TextOutXY CJK", [this] { return q->TextOutXY(72, 760, kCjkLine); }},
        {"FontID latin again", [this] { return q->put_FontID(m_latin); }},
        {"TextOutXY last", [this] { return q->TextOutXY(72, 720, kLatinLines[2]); }},
        {"ImageOut B", [this, files] { return q->ImageOut(72, 400, files.jpegB.c_str()); }},
        {"EndPage", [this] { return q->EndPage(); }},
    };
  }

  // Runs the steps up to the first that fails, then Close as a client
  // would, with the library's allocations counted and the failAt-th failing
  // (0: none), alone or with every later one.
  RunReport run(long failAt, Failing failing)
  {
    RunReport report;
    if (failing == Failing::Once || failAt == 0)
      test::startCountingAllocations(failAt);
    else
      test::startFailingFrom(failAt);
    for (std::size_t i = 0; i < m_steps.size() && report.failedStep < 0; ++i) {
      const HRESULT hr = m_steps[i].second();
      if (FAILED(hr)) {
        report.failedStep = static_cast<int>(i);
        report.failedResult = hr;
        keepDescription(report);
        // Nothing of a font that ran out of memory is kept: asked again, with
        // memory back, it is found.
        if (failing == Failing::Once && hr == E_OUTOFMEMORY &&
            m_steps[i].first.starts_with("InitFont")) {
          report.fontRetried = true;
          report.fontRetry = m_steps[i].second();
        }
      }
    }
    if (q) {
      report.closeResult = q->Close();
      report.written = m_opened && SUCCEEDED(report.closeResult);
      if (report.failedStep < 0 && FAILED(report.closeResult)) {
        report.failedStep = static_cast<int>(m_steps.size());
        report.failedResult = report.closeResult;
        keepDescription(report);
      }
      q->Release();
    }
    test::pauseCounting();
    report.allocations = test::countedAllocations();
    return report;
  }

  std::string stepName(int step) const
  {
    return std::size_t(step) < m_steps.size() ? m_steps[std::size_t(step)].first : "Close";
  }

private:
  HRESULT create()
  {
    IClassFactory* factory = nullptr;
    HRESULT hr =
        DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
      return hr;
    hr = factory->CreateInstance(nullptr, &IID_IQuillet, reinterpret_cast<void**>(&q));
    factory->Release();
    return hr;
  }

  // Read as a client reads it, outside the counted allocations.
  static void keepDescription(RunReport& report)
  {
    test::pauseCounting();
    char* text = nullptr;
    if (QuilletGetErrorDescription(&text, nullptr, nullptr) == S_OK && text)
      std::strncpy(report.description, text, sizeof report.description - 1);
    QuilletFreeString(text);
    test::resumeCounting();
  }

  IQuillet* q = nullptr;
  std::int32_t m_latin = -1, m_cjk = -1;
  bool m_opened = false;
  std::vector<std::pair<std::string, std::function<HRESULT()>>> m_steps;
};

// One run in a child process; how it ended in `status`.
RunReport runChild(const SweepFiles& files, const unsigned char* pixels, long failAt,
                   Failing failing, int& status)
{
  RunReport report;
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
    return report;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    reportFontconfigFaults(pipeEnds[1]);
    SweepDocument document(files, pixels);
    const RunReport ran = document.run(failAt, failing);
    const bool sent = ::write(pipeEnds[1], &ran, sizeof ran) == sizeof ran;
    ::_exit(sent ? 0 : 3);
  }
  ::close(pipeEnds[1]);
  std::size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&report);
  while (got < sizeof report) {
    const ssize_t n = ::read(pipeEnds[0], bytes + got, sizeof report - got);
    if (n <= 0)
      break;
    got += std::size_t(n);
  }
  ::close(pipeEnds[0]);
  ::waitpid(child, &status, 0);
  if (got != sizeof report)
    report = RunReport{};
  return report;
}

// Loads fontconfig's configuration in this process, for the children to
// inherit: its thousands of allocations are fontconfig's own. The families
// of the document stay unasked, so each run still looks them up.
void warmFontconfig(const fs::path& pdf)
{
  IClassFactory* factory = nullptr;
  ASSERT_EQ(
      DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory, reinterpret_cast<void**>(&factory)),
      S_OK);
  IQuillet* q = nullptr;
  ASSERT_EQ(factory->CreateInstance(nullptr, &IID_IQuillet, reinterpret_cast<void**>(&q)), S_OK);
  factory->Release();
  std::int32_t opened = 0, font = -1;
  EXPECT_EQ(q->get_Open(pdf.c_str(), &opened), S_OK);
  EXPECT_EQ(q->get_InitFont("Fixture Mono", &font), S_OK);
  EXPECT_GE(font, 0);
  q->Release();
}

// What is wrong with a document all of whose calls succeeded: "" when qpdf
// accepts it with both pages, all three pictures and every line of text.
std::string faultOfWholeDocument(const fs::path& pdf)
{
  const auto checked = runTool("qpdf", {"--check", pdf.string()});
  if (checked.exitCode != 0)
    return "qpdf --check: " + checked.out + checked.err;
  const auto pages = runTool("qpdf", {"--show-npages", pdf.string()});
  if (pages.out != "2\n")
    return "pages: " + pages.out;
  const auto images = runTool("pdfimages", {"-list", pdf.string()});
  int pictures = 0;
  for (std::size_t at = 0; (at = images.out.find(" image ", at)) != std::string::npos; ++at)
    ++pictures;
  if (images.exitCode != 0 || pictures != 3)
    return "pdfimages -list: " + images.out + images.err;
  const auto text = runTool("pdftotext", {pdf.string(), "-"});
  for (const char* line : kLatinLines)
    if (text.out.find(line) == std::string::npos)
      return std::string("pdftotext lacks \"") + line + "\": " + text.out;
  if (text.out.find(kCjkLine) == std::string::npos)
    return "pdftotext lacks the CJK line: " + text.out;
  return "";
}

// What is wrong with a run: "" when it failed a call with a reason, leaving
// the old file or a sound one, or succeeded with the whole document.
std::string faultOfRun(const SweepDocument& document, const RunReport& report, int status,
                       const SweepFiles& files)
{
  if (WIFSIGNALED(status))
    return std::string("ended on signal ") + strsignal(WTERMSIG(status));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "the child did not report";
  if (report.fontconfigSignal)
    return "";
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(files.target.parent_path()))
    left.insert(entry.path().filename().string());
  if (left != std::set<std::string>{files.target.filename().string()})
    return "files were left beside the document";
  if (report.failedStep < 0)
    return faultOfWholeDocument(files.target);
  const std::string failed = document.stepName(report.failedStep);
  if (report.description[0] == 0)
    return failed + " failed without a description";
  if (report.fontRetried && report.fontRetry != S_OK)
    return failed + " ran out of memory, and asked again it still failed";
  if (!report.written) {
    if (readBytes(files.target) != kOldContent)
      return failed + " failed and nothing was written, but the old file changed";
    return "";
  }
  // Close succeeded after the failed call: what was written must be sound.
  const auto checked = runTool("qpdf", {"--check", files.target.string()});
  if (checked.exitCode != 0)
    return failed + " failed (" + report.description + "), then Close wrote a damaged file: " +
           checked.out;
  return "";
}

// The document's pictures and pixels, fontconfig loaded in this process,
// and a sweep over every allocation of the run, a few children at a time.
class AllocationSweep : public ::testing::Test {
protected:
  void SetUp() override
  {
    if (!requireTool("qpdf", "qpdf") || !requireTool("pdfimages", "poppler-utils") ||
        !requireTool("pdftotext", "poppler-utils"))
      GTEST_SKIP();
    test::Bytes samples(48 * 32 * 3);
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = static_cast<std::uint8_t>(i * 7);
    test::writeJpegFile(m_dir.file("a.jpg"), 48, 32, 3, 2, samples, 90);
    test::writeJpegFile(m_dir.file("b.jpg"), 32, 48, 3, 2, samples, 60);
    m_pixels.assign(kMemorySide * kMemorySide * 3, 0x80);
    warmFontconfig(m_dir.file("warm.pdf"));
  }

  // The files of worker `slot`: its own document beside nothing else.
  SweepFiles slotFiles(unsigned slot) const
  {
    const fs::path folder = m_dir.file("slot-" + std::to_string(slot));
    fs::create_directories(folder);
    return {folder / "target.pdf", m_dir.file("a.jpg"), m_dir.file("b.jpg")};
  }

  // Every allocation of the run fails in turn (`failing` says how), each in
  // its own child process and all of them: a run takes a few milliseconds.
  // Every run either fails a call with a description, leaving the old file
  // when Close fails, or writes the whole document; none ends on a signal
  // outside fontconfig. The children run a few at a time.
  void sweep(Failing failing)
  {
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 2u, 4u);
    const SweepDocument names(slotFiles(0), m_pixels.data());
    auto writeOld = [](const SweepFiles& files) {
      std::ofstream(files.target, std::ios::binary) << kOldContent;
    };
    const SweepFiles first = slotFiles(0);
    writeOld(first);
    int status = 0;
    const RunReport clean = runChild(first, m_pixels.data(), 0, failing, status);
    ASSERT_EQ(faultOfRun(names, clean, status, first), "");
    ASSERT_EQ(clean.failedStep, -1)
        << names.stepName(clean.failedStep) << ": " << clean.description;
    ASSERT_GT(clean.allocations, 0);

    std::mutex mutex;
    std::map<long, std::string> faults;
    std::atomic<long> next = 1;
    std::atomic<int> failedRuns = 0, fontconfigFaults = 0;
    std::vector<std::thread> threads;
    for (unsigned slot = 0; slot < workers; ++slot)
      threads.emplace_back([&, slot] {
        const SweepFiles files = slotFiles(slot);
        for (long n = next++; n <= clean.allocations; n = next++) {
          writeOld(files);
          int ended = 0;
          const RunReport report = runChild(files, m_pixels.data(), n, failing, ended);
          failedRuns += report.failedStep >= 0;
          fontconfigFaults += report.fontconfigSignal != 0;
          if (const std::string fault = faultOfRun(names, report, ended, files); !fault.empty()) {
            const std::lock_guard lock(mutex);
            faults.emplace(n, fault);
          }
        }
      });
    for (std::thread& thread : threads)
      thread.join();
    std::string shown;
    for (auto it = faults.begin(); it != faults.end() && std::distance(faults.begin(), it) < 20;
         ++it)
      shown += "allocation " + std::to_string(it->first) + ": " + it->second + "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " of " << clean.allocations
                                << " runs went wrong, the first:\n"
                                << shown;
    std::cout << clean.allocations << " runs: " << failedRuns << " reported a failure, "
              << fontconfigFaults << " ended on a fault inside fontconfig\n";
  }

private:
  ScratchDir m_dir;
  std::vector<unsigned char> m_pixels;
};

TEST_F(AllocationSweep, everyFailedAllocationIsReportedOrItsDocumentIsWhole)
{
  sweep(Failing::Once);
}

// Memory running out for good, from every allocation of the run on: no
// run ends the process (a thread-local that registers its destructor at
// first use would), and each fails a call with a reason or is whole.
TEST_F(AllocationSweep, memoryRunningOutForGoodIsReportedOrItsDocumentIsWhole)
{
  sweep(Failing::FromThenOn);
}

// A thread whose every allocation fails still gets its failure recorded
// and described: the record needs no allocation the thread cannot do
// without. The first failure of a new thread is the hardest case. Another
// thread is told of no failure meanwhile. Its next failure, with memory
// back, is the one described.
TEST(AllocationSweepTest, aFailureIsRecordedWithNoMemoryLeft)
{
  const pid_t child = ::fork();
  if (child == 0) {
    IClassFactory* factory = nullptr;
    if (DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory,
                          reinterpret_cast<void**>(&factory)) != S_OK)
      ::_exit(2);
    HRESULT failed = S_OK, described = S_OK, later = S_OK;
    std::string text, laterText;
    // 1: the caller described its first failure; 2: this thread looked.
    std::atomic<int> step = 0;
    std::thread caller([&] {
      test::failEveryAllocation();
      void* object = nullptr;
      failed = factory->CreateInstance(nullptr, &IID_IQuillet, &object);
      test::pauseCounting();
      char* description = nullptr;
      described = QuilletGetErrorDescription(&description, nullptr, nullptr);
      text = description ? description : "";
      QuilletFreeString(description);
      step = 1;
      while (step != 2)
        std::this_thread::yield();
      later = factory->CreateInstance(nullptr, &IID_IQuillet, nullptr);
      description = nullptr;
      QuilletGetErrorDescription(&description, nullptr, nullptr);
      laterText = description ? description : "";
      QuilletFreeString(description);
    });
    while (step != 1)
      std::this_thread::yield();
    // The failure belongs to the thread that had it, before and after its
    // next one.
    const bool othersMeanwhile = QuilletGetErrorDescription(nullptr, nullptr, nullptr) == S_FALSE;
    step = 2;
    caller.join();
    factory->Release();
    const bool others =
        othersMeanwhile && QuilletGetErrorDescription(nullptr, nullptr, nullptr) == S_FALSE;
    const bool told = failed == E_OUTOFMEMORY && described == S_OK &&
                      text.find("out of memory") != std::string::npos && later == E_POINTER &&
                      laterText.starts_with("CreateInstance: the pointer for the object is null");
    ::_exit(told && others ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << strsignal(WTERMSIG(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace quillet
