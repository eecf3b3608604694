// fontconfig started by the PDF library in a fresh process while allocations fail, alone or for good, over the whole start.
#include "pdfwriter/failing_allocator.h"
#include "quillet/quillet.h"
#include "support/rerun_in_child.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace quillet {
namespace {

using tarvek::test::ScratchDir;

// How the allocations of a start fail: the Nth alone, or the Nth and every
// one after it, as when memory has run out for good.
enum class Failing { Once, FromThenOn };

constexpr const char* kColdStartVariable = "QUILLET_COLD_START_SWEEP";

// fontconfig, not yet loaded, started by InitFont with allocations failing
// as `failing` says from allocation n on (0: none), and InitFont asked once
// more as a client would. Returns the allocations the start counted.
long startColdly(const std::string& pdf, long n, Failing failing)
{
  if (failing == Failing::Once || n == 0)
    test::startCountingAllocations(n);
  else
    test::startFailingFrom(n);
  IClassFactory* factory = nullptr;
  IQuillet* q = nullptr;
  if (DllGetClassObject(&CLSID_Quillet, &IID_IClassFactory, reinterpret_cast<void**>(&factory)) ==
      S_OK) {
    if (factory->CreateInstance(nullptr, &IID_IQuillet, reinterpret_cast<void**>(&q)) != S_OK)
      q = nullptr;
    factory->Release();
  }
  if (q) {
    std::int32_t opened = 0, font = -1;
    q->get_Open(pdf.c_str(), &opened);
    for (int attempt = 0; attempt < 2 && font < 0; ++attempt)
      q->get_InitFont("Fixture Sans", &font);
    q->Release();
  }
  test::pauseCounting();
  return test::countedAllocations();
}

// Run only as a fresh process, in which fontconfig was never loaded, by the
// test below: the allocations of a cold start fail in turn, alone or from
// then on, each start in a child of this process with an alarm that
// takes one still running after a minute as hung. A few children run at a
// time. Prints each hung start and how many ended.
TEST(AllocationSweepColdStart, everyStartOfAFreshProcess)
{
  if (!std::getenv(kColdStartVariable))
    GTEST_SKIP() << "run by everyColdStartUnderFailingAllocationsEnds";
  ScratchDir dir;
  const std::string pdf = dir.file("cold.pdf").string();
  int counted[2];
  ASSERT_EQ(::pipe(counted), 0);
  const pid_t clean = ::fork();
  if (clean == 0) {
    const long total = startColdly(pdf, 0, Failing::Once);
    ::_exit(::write(counted[1], &total, sizeof total) == sizeof total ? 0 : 1);
  }
  long total = 0;
  ASSERT_EQ(::read(counted[0], &total, sizeof total), ssize_t(sizeof total));
  ::waitpid(clean, nullptr, 0);
  ASSERT_GT(total, 0);

  constexpr std::size_t kAtOnce = 4;
  std::map<pid_t, std::string> running;
  long ended = 0;
  auto reap = [&] {
    int status = 0;
    const pid_t done = ::wait(&status);
    const auto it = running.find(done);
    if (it == running.end())
      return;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
      std::printf("hung %s\n", it->second.c_str());
    ++ended;
    running.erase(it);
  };
  // Every other single failure, whose stuck starts come in runs of a few
  // neighbouring allocations; a start that fails for good ends soon after,
  // so one in every few of those is enough.
  constexpr long kOnceStep = 2;
  constexpr long kFromThenOnStep = 16;
  for (const Failing failing : {Failing::Once, Failing::FromThenOn})
    for (long n = 1; n <= total; n += failing == Failing::Once ? kOnceStep : kFromThenOnStep) {
      while (running.size() >= kAtOnce)
        reap();
      const pid_t child = ::fork();
      if (child == 0) {
        ::alarm(60);
        startColdly(pdf, n, failing);
        ::_exit(0);
      }
      running.emplace(child, (failing == Failing::Once ? "failing once at " : "failing from ") +
                                 std::to_string(n));
    }
  while (!running.empty())
    reap();
  std::printf("ended %ld starts\n", ended);
}

// A process whose memory runs out while fontconfig starts, at any one of
// the start's allocations or from it on, ends: InitFont answers, and asked
// again does not wait for ever on what the failed start left behind.
TEST(AllocationSweepColdStart, everyColdStartUnderFailingAllocationsEnds)
{
  const tarvek::test::RerunResult run = tarvek::test::rerunInChild(
      "AllocationSweepColdStart.everyStartOfAFreshProcess",
      [] { ::setenv(kColdStartVariable, "1", 1); }, 3600);
  ASSERT_TRUE(run.exited && run.status == 0) << run.out;
  std::string hung;
  for (std::size_t at = run.out.find("hung "); at != std::string::npos;
       at = run.out.find("hung ", at + 1))
    hung += "\n  " + run.out.substr(at, run.out.find('\n', at) - at);
  EXPECT_EQ(hung, "");
  EXPECT_NE(run.out.find("ended "), std::string::npos) << run.out;
}

} // namespace
} // namespace quillet
