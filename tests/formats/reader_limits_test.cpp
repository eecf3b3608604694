// The coordinate readers on files built to exhaust memory or time: refused
// or read with the memory they need, measured in a forked child.
#include "formats/structure_readers.h"
#include "formats/structure_lines.h"
#include "imaging/xy_file.h"
#include "model/bond_search.h"
#include "model/element_tables.h"
#include "runtime/random_source.h"
#include "model/neighbour_distance.h"
#include "runtime/runtime_error.h"
#include "support/address_sanitizer.h"
#include "support/child_peak_memory.h"
#include "support/fake_abort.h"
#include "support/fake_prompts.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tarvek::test {
namespace {

constexpr long kMiB = 1024;
constexpr off_t kTwoGiB = off_t{2} << 30;
constexpr std::int32_t kMillion = 1'000'000;
// The address sanitizer holds freed blocks back for a while, so a reader
// that allocates for each row (an atom table's fields, a PDB record) peaks
// far higher under it; the bounds hold without it.
#ifdef TARVEK_ADDRESS_SANITIZER
constexpr long kPerRowSlackKiB = 512 * kMiB;
#else
constexpr long kPerRowSlackKiB = 0;
#endif

// Writes head and makes the file `size` bytes long, the rest a hole of
// zeros that takes no disk.
void writeSparse(const std::filesystem::path& path, const std::string& head, off_t size)
{
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  ASSERT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
}

// An XYZ/XMOL file of count carbon atoms on a sheet, with line 2 a comment.
void writeSheet(const std::filesystem::path& path, std::int32_t count, const std::string& comment)
{
  std::FILE* out = std::fopen(path.c_str(), "wb");
  ASSERT_NE(out, nullptr);
  std::fprintf(out, "%d\r\n%s\r\n", count, comment.c_str());
  for (std::int32_t i = 0; i < count; ++i)
    std::fprintf(out, "C %.6f %.6f 0.000000\r\n", 1.23 * (i % 1000), 2.13 * (i / 1000));
  std::fclose(out);
}

// The atoms a reader stored, or -1 for a refusal.
using Reader = std::function<std::int32_t(const std::string& path)>;

std::int32_t viaXYZ(const std::string& path)
{
  Model model;
  try {
    importXYZ(model, path);
  } catch (const RuntimeError&) {
    return -1;
  }
  return model.atomCount;
}

std::int32_t viaCC1(const std::string& path)
{
  Model model;
  try {
    openCC1(model, path);
  } catch (const RuntimeError&) {
    return -1;
  }
  return model.atomCount;
}

std::int32_t viaXMOL(const std::string& path)
{
  Model model;
  FakePrompts prompts;
  prompts.answerYesNo(false);
  FakeAbort abort;
  return importCoordinates(model, path, false, false, prompts, abort) ? model.atomCount : -1;
}

class NoDisplay : public ElementDisplay {
public:
  void setAtomRadius(std::int16_t, float) override {}
  void setAtomColor(std::int16_t, std::uint32_t) override {}
};

// The refusals of the readers that hold a file to a size: -1 when the
// sentence names the file and the limit, -2 for any other refusal.
std::int32_t sizeRefusal(const std::string& path, const std::string& error,
                         const std::string& limit)
{
  return error.find("\"" + path + "\"") != std::string::npos
                 && error.find(limit) != std::string::npos
             ? -1
             : -2;
}

std::int32_t viaPDB(const std::string& path)
{
  Model model;
  NoDisplay display;
  RandomSource random;
  try {
    importPDB(model, path, display, random);
  } catch (const RuntimeError& error) {
    return sizeRefusal(path, error.what(), "32 MiB a PDB part may hold");
  }
  return model.atomCount;
}

std::int32_t viaAtomTable(const std::string& path)
{
  Model model;
  NoDisplay display;
  RandomSource random;
  try {
    importAtomTable(model, path, display, random);
  } catch (const RuntimeError& error) {
    return sizeRefusal(path, error.what(), "32 MiB an atom table may hold");
  }
  return model.atomCount;
}

std::int32_t viaXY(const std::string& path)
{
  const XYReadResult read = readXYPoints(path);
  if (!read.ok())
    return sizeRefusal(path, read.error, "32 MiB an XY file may hold");
  return static_cast<std::int32_t>(read.points.size());
}

// Each file is refused, or read to the atoms it holds, within its memory:
// huge counts, zeros and lines never size anything by themselves.
TEST(ReaderLimitsTest, hugeFilesAreReadWithinTheirMemory)
{
  ScratchDir dir;
  const auto zeros = dir.file("zeros.xyz");
  writeSparse(zeros, "", kTwoGiB);
  const auto shortHeader = dir.file("short.xyz");
  writeSparse(shortHeader, "3\n", kTwoGiB);
  const auto threePoints = dir.file("three.xy");
  writeSparse(threePoints, "0 0\r\n2 0\r\n4 0\r\n", kTwoGiB);
  const auto million = dir.file("million.xyz");
  writeSheet(million, kMillion, "sheet");
  const auto millionCC1 = dir.file("million.cc1");
  {
    std::FILE* out = std::fopen(millionCC1.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "%d\n", kMillion);
    for (std::int32_t i = 0; i < kMillion; ++i)
      std::fprintf(out, "C %d %.6f %.6f 0.000000 2 1 2 3\n", i + 1, 1.23 * (i % 1000),
                   2.13 * (i / 1000));
    std::fclose(out);
  }
  // An atom table of 31 MiB in the shortest rows a table holds.
  const auto table = dir.file("table.cif");
  std::int32_t tableAtoms = 0;
  {
    std::FILE* out = std::fopen(table.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    for (long bytes = 0; bytes < (31L << 20); ++tableAtoms)
      bytes += std::fprintf(out, "C%d C %d %d 0\r\n", tableAtoms % 100, tableAtoms % 1000, tableAtoms / 1000);
    std::fclose(out);
  }
  const auto longComment = dir.file("comment.xyz");
  writeSheet(longComment, 3, std::string(100 << 20, 'x'));
  // The model holds x, y, z and a 16-bit type an atom. The XMOL import
  // goes on to measure the bond length, whose grid needs more; its reading
  // is the same as XYZ's.
  const long modelKiB = kMillion * 14L / 1024;

  const struct {
    const char* name;
    std::filesystem::path file;
    Reader read;
    std::int32_t atoms;
    long mostKiB;
  } cases[] = {
      {"zeros, XYZ", zeros, viaXYZ, -1, 64 * kMiB},
      {"zeros, .cc1", zeros, viaCC1, -1, 64 * kMiB},
      {"zeros, XMOL", zeros, viaXMOL, -1, 64 * kMiB},
      {"3 atoms over zeros, XYZ", shortHeader, viaXYZ, -1, 64 * kMiB},
      {"3 atoms over zeros, XMOL", shortHeader, viaXMOL, -1, 64 * kMiB},
      {"zeros, PDB part", zeros, viaPDB, -1, 64 * kMiB},
      {"zeros, atom table", zeros, viaAtomTable, -1, 64 * kMiB},
      {"zeros, XY file", zeros, viaXY, -1, 64 * kMiB},
      {"3 points over zeros, XY file", threePoints, viaXY, -1, 64 * kMiB},
      {"10^6 atoms, XYZ", million, viaXYZ, kMillion, modelKiB + 16 * kMiB},
      {"10^6 atoms, .cc1", millionCC1, viaCC1, kMillion, modelKiB + 16 * kMiB},
      {"31 MiB atom table", table, viaAtomTable, tableAtoms, 64 * kMiB + kPerRowSlackKiB},
      {"100 MB comment, XYZ", longComment, viaXYZ, 3, 100 * kMiB},
      {"100 MB comment, XMOL", longComment, viaXMOL, 3, 100 * kMiB},
  };
  for (const auto& c : cases) {
    const ChildRun run = runInChild([&] { return c.read(c.file.string()) == c.atoms; });
    ASSERT_TRUE(run.ended) << c.name;
    EXPECT_TRUE(run.answer) << c.name;
    EXPECT_LE(run.peakKiB, c.mostKiB) << c.name;
    std::printf("%-28s %7ld KiB added\n", c.name, run.peakKiB);
  }
}

// A count far beyond what the file's size holds, though within what the
// view can show, sizes nothing: the rows refuse the file when they run out.
TEST(ReaderLimitsTest, countBeyondTheFileIsRefusedByItsRows)
{
  ScratchDir dir;
  const auto file = dir.write("claims.xyz", "100000000\r\n\r\nC 0 0 0\r\nC 1 0 0\r\n");
  Model model;
  const ChildRun run = runInChild([&] {
    try {
      importXYZ(model, file.string());
    } catch (const RuntimeError& error) {
      return std::string(error.what()).ends_with("ends after 2 of its 100000000 atoms.");
    }
    return false;
  });
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.answer);
  EXPECT_LE(run.peakKiB, 64 * kMiB);
}

// A file whose atoms the memory cannot hold is refused with a sentence that
// says so, not a crash: here the child's address space ends 96 MiB above
// what it holds, and the file's 8 million rows need more.
TEST(ReaderLimitsTest, atomsBeyondTheMemoryAreRefused)
{
#ifdef TARVEK_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer maps its shadow beyond any address-space limit";
#endif
  ScratchDir dir;
  const auto file = dir.file("many.xyz");
  {
    std::FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fprintf(out, "8000000\n\n");
    for (int i = 0; i < 8000000; ++i)
      std::fputs("C 0 0 0\n", out);
    std::fclose(out);
  }
  const ChildRun run = runInChild([&] {
    std::ifstream status("/proc/self/status");
    long heldKiB = 0;
    for (std::string line; std::getline(status, line);)
      if (line.rfind("VmSize:", 0) == 0)
        heldKiB = std::stol(line.substr(7));
    const rlimit limit{static_cast<rlim_t>((heldKiB + 96 * kMiB) * 1024),
                       static_cast<rlim_t>((heldKiB + 96 * kMiB) * 1024)};
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
      return false;
    Model model;
    try {
      importXYZ(model, file.string());
    } catch (const RuntimeError& error) {
      return std::string(error.what()).ends_with("holds more atoms than the memory can take.");
    }
    return false;
  });
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.answer);
}

// Escape while a file is read refuses it and leaves the model alone.
TEST(ReaderLimitsTest, escapeStopsTheRead)
{
  ScratchDir dir;
  const auto file = dir.file("million.xyz");
  writeSheet(file, kMillion, "sheet");
  Model model;
  model.atomCount = 0;
  FakeAbort abort(1);
  EXPECT_THROW(importXYZ(model, file.string(), &abort), RuntimeError);
  EXPECT_EQ(model.atomCount, 0);
  EXPECT_GE(abort.polls, 1);

  FakePrompts prompts;
  FakeAbort xmolAbort(1);
  EXPECT_FALSE(importCoordinates(model, file.string(), false, false, prompts, xmolAbort));
  ASSERT_EQ(prompts.messages().size(), 1u);
  EXPECT_NE(prompts.messages()[0].text.find("stopped by Escape"), std::string::npos);
  EXPECT_EQ(model.atomCount, 0);
}

// A file within the size limit is still refused at its first line longer
// than the line limit, and read to its points when a blank line ends them
// before it; a file over the size limit, an XYZ file's 32 GiB among them,
// is refused before anything is read.
TEST(ReaderLimitsTest, sizeAndLineLimitsNameTheFileAndTheLimit)
{
  ScratchDir dir;
  const std::string longLine(70'000, 'x');
  const auto table = dir.write("long.cif", "a C 0 0 0\r\n" + longLine + "\r\nb C 1 0 0\r\n");
  const auto pdb = dir.write("long.pdb", "REMARK\n" + longLine + "\n");
  const auto xy = dir.write("long.xy", "0 0\n1 0\n" + longLine + "\n");
  const auto ended = dir.write("ended.xy", "0 0\n1 0\n\n" + longLine + "\n");
  const auto big = dir.file("big.pdb");
  writeSparse(big, "", off_t{33} << 20);
  const auto huge = dir.file("huge.xyz");
  writeSparse(huge, "3\r\n\r\n", off_t{33} << 30);
  const auto quoted = [](const std::filesystem::path& path) { return "\"" + path.string() + "\""; };
  const struct {
    const char* name;
    std::function<std::string()> read;
    std::string refusal;
  } cases[] = {
      {"atom table, long line 2",
       [&] {
         Model model;
         NoDisplay display;
         RandomSource random;
         importAtomTable(model, table.string(), display, random);
         return std::string();
       },
       quoted(table) + ", line 2 is longer than 64 KiB, the longest line an atom table may hold."},
      {"PDB part, long line 2",
       [&] { return parsePDB(readBytes(pdb), pdb.string()).title; },
       quoted(pdb) + ", line 2 is longer than 64 KiB, the longest line a PDB part may hold."},
      {"XY file, long line 3", [&] { return readXYPoints(xy.string()).error; },
       quoted(xy) + ", line 3 is longer than 64 KiB, the longest line an XY file may hold."},
      {"XY file, long line after the blank line", [&] { return readXYPoints(ended.string()).error; },
       ""},
      {"PDB part of 33 MiB",
       [&] {
         Model model;
         NoDisplay display;
         RandomSource random;
         importPDB(model, big.string(), display, random);
         return std::string();
       },
       quoted(big) + " is 34603008 bytes long, more than the 32 MiB a PDB part may hold."},
      {"XYZ file of 33 GiB",
       [&] {
         Model model;
         importXYZ(model, huge.string());
         return std::string();
       },
       quoted(huge) + " is 35433480192 bytes long, more than the 32 GiB an XYZ file may hold."},
  };
  for (const auto& c : cases) {
    std::string answer;
    try {
      answer = c.read();
    } catch (const RuntimeError& error) {
      answer = error.what();
    }
    EXPECT_EQ(answer, c.refusal) << c.name;
  }
}

// The sentence each of the six imports refuses a file with, "" when it
// reads it; every reader but the XMOL import's, which tells through its
// prompts, throws it.
using Refusal = std::function<std::string(const std::string& path)>;

template <typename Read>
Refusal thrown(Read read)
{
  return [read](const std::string& path) {
    try {
      read(path);
    } catch (const RuntimeError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
}

const struct {
  const char* name;
  Refusal refusal;
} kImports[] = {
    {"XMOL",
     [](const std::string& path) {
       Model model;
       FakePrompts prompts;
       prompts.answerYesNo(false);
       FakeAbort abort;
       importCoordinates(model, path, false, false, prompts, abort);
       return prompts.messages().empty() ? std::string() : prompts.messages().back().text;
     }},
    {"XYZ", thrown([](const std::string& path) {
       Model model;
       importXYZ(model, path);
     })},
    {"fullerene", thrown([](const std::string& path) {
       Model model;
       openCC1(model, path);
     })},
    {"PDB part", thrown([](const std::string& path) {
       Model model;
       NoDisplay display;
       RandomSource random;
       importPDB(model, path, display, random);
     })},
    {"atom table", thrown([](const std::string& path) {
       Model model;
       NoDisplay display;
       RandomSource random;
       importAtomTable(model, path, display, random);
     })},
    {"XY file", [](const std::string& path) { return readXYPoints(path).error; }},
};

// A named pipe that a writer keeps open, writing head and then line over
// and over for as long as the process lives: opened for reading and writing,
// which never waits, so the reader opening it finds its writer there. Only
// for a forked child, whose end ends the writer.
void feedPipe(const std::string& path, std::string head, std::string line)
{
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::thread([fd, head = std::move(head), line = std::move(line)] {
    std::string text = head;
    while (text.size() < (std::size_t{1} << 16))
      text += line;
    for (std::size_t at = 0;;) {
      const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
      if (n <= 0)
        return;
      at += static_cast<std::size_t>(n);
      if (at == text.size()) {
        text.erase(0, head.size());
        at = 0;
      }
    }
  }).detach();
}

// A named pipe picked in any of the six imports is refused with a sentence
// that names it, within a second (the alarm ends a child that waits), when
// no program writes into it. Opening it plainly would wait for a writer for
// ever.
TEST(ReaderLimitsTest, aPipeWithoutAWriterIsRefusedAtOnce)
{
  ScratchDir dir;
  const std::string pipe = dir.file("picked.xyz").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string refusal = "\"" + pipe + "\" is a pipe, not a file, and nothing came from it.";
  for (const auto& import : kImports) {
    const ChildRun run = runInChild([&] {
      ::alarm(1);
      const std::string answer = import.refusal(pipe);
      if (answer != refusal)
        std::fprintf(stderr, "%s answered: %s\n", import.name, answer.c_str());
      return answer == refusal;
    });
    ASSERT_TRUE(run.ended) << import.name << " was still waiting after a second";
    EXPECT_TRUE(run.answer) << import.name;
  }
}

// A pipe fed for ever is read only as far as the readers' limits: a count
// of 10^9 atoms, past what the view can show, is refused at its line, and a
// PDB part, atom table or XY file at the 32 MiB such a file may hold. A
// writer that keeps a pipe open and sends nothing is waited for in slices
// that Escape ends, and for the longest silence at most.
TEST(ReaderLimitsTest, aPipeFedForEverStopsAtTheLimitsAndASilentOneIsLeft)
{
  ScratchDir dir;
  const std::string fed = dir.file("fed").string();
  ASSERT_EQ(::mkfifo(fed.c_str(), 0600), 0);
  const std::string countRefusal =
      "\"" + fed + "\" counts 1000000000 atoms, more than the 107374182 the view can show.";
  const std::string countHead = "1000000000\r\ncomment\r\n";
  const struct {
    const char* name;
    std::string head;
    std::string line;
    std::string refusal;
  } cases[] = {
      {"XMOL", countHead, "C 1.42 0 0\r\n", countRefusal},
      {"XYZ", countHead, "C 1.42 0 0\r\n", countRefusal},
      {"fullerene", countHead, "C 1 1.42 0 0 2 1 2 3\r\n", countRefusal},
      {"PDB part", "",
       "ATOM      1  C   UNK     1       1.420   0.000   0.000  1.00  0.00           C\r\n",
       "\"" + fed + "\" holds more than the 32 MiB a PDB part may hold."},
      {"atom table", "", "C1 C 1.42 0 0\r\n",
       "\"" + fed + "\" holds more than the 32 MiB an atom table may hold."},
      {"XY file", "", "1.42 0\r\n",
       "\"" + fed + "\" holds more than the 32 MiB an XY file may hold."},
  };
  for (const auto& c : cases) {
    const auto& import = *std::find_if(std::begin(kImports), std::end(kImports),
                                       [&c](const auto& i) { return std::string(i.name) == c.name; });
    const ChildRun run = runInChild([&] {
      ::alarm(60);
      feedPipe(fed, c.head, c.line);
      const std::string answer = import.refusal(fed);
      if (answer != c.refusal)
        std::fprintf(stderr, "%s answered: %s\n", c.name, answer.c_str());
      return answer == c.refusal;
    });
    ASSERT_TRUE(run.ended) << c.name;
    EXPECT_TRUE(run.answer) << c.name;
    EXPECT_LE(run.peakKiB, 128 * kMiB + kPerRowSlackKiB) << c.name;
  }

  // The writer stays and sends nothing after the count line. Escape ends
  // the wait in the XYZ import; without it the lines give up at their
  // longest silence, here made short.
  const struct {
    const char* name;
    std::function<void()> read;
    std::string refusal; // how it begins
  } silent[] = {
      {"Escape while waiting",
       [&] {
         Model model;
         FakeAbort abort(3);
         importXYZ(model, fed, &abort);
       },
       "\"" + fed + "\" was not read: stopped by Escape."},
      {"no Escape",
       [&] {
         StructureLines lines(fed, nullptr, {}, std::chrono::milliseconds(200));
         for (std::string_view line; lines.next(line);) {
         }
       },
       "\"" + fed + "\" is a pipe, not a file, and nothing came from it for "},
  };
  for (const auto& c : silent) {
    const ChildRun run = runInChild([&] {
      ::alarm(60);
      const int fd = ::open(fed.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0 || ::write(fd, "3\n", 2) != 2)
        return false;
      std::string answer;
      try {
        c.read();
      } catch (const RuntimeError& error) {
        answer = error.what();
      }
      if (!answer.starts_with(c.refusal))
        std::fprintf(stderr, "%s answered: %s\n", c.name, answer.c_str());
      return answer.starts_with(c.refusal);
    });
    ASSERT_TRUE(run.ended) << c.name;
    EXPECT_TRUE(run.answer) << c.name;
  }
}

// A pipe that gives a count of 3, two rows and then blank lines for ever
// ends every import, within the memory of a few blocks: the XYZ reader,
// which passes over blank lines while it tells a comment from an atom,
// refuses it once its stated amount of blank lines has followed the last
// row, and says so; the others answer as soon as a blank line tells them.
TEST(ReaderLimitsTest, aPipeOfBlankLinesForEverIsRefusedByEveryImport)
{
  ScratchDir dir;
  const std::string fed = dir.file("blank").string();
  ASSERT_EQ(::mkfifo(fed.c_str(), 0600), 0);
  const std::string xyzRefusal = "\"" + fed + "\" holds more than 1000 blank lines after line 3.";
  for (const auto& import : kImports) {
    const ChildRun run = runInChild([&] {
      ::alarm(60);
      feedPipe(fed, "3\r\nC 0 0 0\r\nC 1.42 0 0\r\n", "\r\n");
      const std::string answer = import.refusal(fed);
      const bool right = std::string(import.name) != "XYZ" || answer == xyzRefusal;
      if (!right)
        std::fprintf(stderr, "%s answered: %s\n", import.name, answer.c_str());
      return right;
    });
    ASSERT_TRUE(run.ended) << import.name;
    EXPECT_TRUE(run.answer) << import.name;
    EXPECT_LE(run.peakKiB, 128 * kMiB + kPerRowSlackKiB) << import.name;
  }
}

// The line and file limits hold at their exact edge in every reader that has
// them, from a file and from bytes: a line of 64 KiB and a file of 32 MiB
// are read, one byte more is refused. Each file holds two records, the
// second padded with blanks to the line length or followed by lines the
// reader passes over up to the file size.
TEST(ReaderLimitsTest, limitsHoldAtTheirExactEdge)
{
  constexpr std::size_t kLongestLine = std::size_t{64} << 10;
  constexpr std::size_t kMostBytes = std::size_t{32} << 20;
  const auto pdbRecord = [](int i) {
    char row[64];
    std::snprintf(row, sizeof row, "ATOM  %5d  C%16s%8.3f%8.3f%8.3f", i, "", 1.42 * i, 0.0, 0.0);
    return std::string(row);
  };
  const auto tableRecord = [](int i) { return "a" + std::to_string(i) + " C " + std::to_string(i) + " 0 0"; };
  const auto xyRecord = [](int i) { return std::to_string(i) + " 0"; };
  const auto fromFile = [](auto import) {
    return [import](const std::string& path) {
      Model model;
      NoDisplay display;
      RandomSource random;
      import(model, path, display, random);
      return std::to_string(model.atomCount);
    };
  };
  const auto fromBytes = [](auto parse) {
    return [parse](const std::string& path) {
      return std::to_string(parse(readBytes(path), path).x.size());
    };
  };
  const auto xyPoints = [](const std::string& path) {
    const XYReadResult read = readXYPoints(path);
    return read.ok() ? std::to_string(read.points.size()) : read.error;
  };
  const struct {
    const char* name;
    std::function<std::string(int)> record;
    // A line the reader passes over, to fill the file.
    std::string filler;
    const char* holder;
    std::function<std::string(const std::string&)> read;
  } readers[] = {
      {"PDB part", pdbRecord, "REMARK", "a PDB part", fromFile(importPDB)},
      {"PDB part from bytes", pdbRecord, "REMARK", "a PDB part", fromBytes(parsePDB)},
      {"atom table", tableRecord, "", "an atom table", fromFile(importAtomTable)},
      {"atom table from bytes", tableRecord, "", "an atom table", fromBytes(parseAtomTable)},
      // A blank line ends the points; the size is refused before any is read.
      {"XY file", xyRecord, "", "an XY file", xyPoints},
  };
  ScratchDir dir;
  for (const auto& r : readers) {
    const auto quoted = [](const std::filesystem::path& path) { return "\"" + path.string() + "\""; };
    const auto withLine = [&](std::size_t length) {
      std::string second = r.record(2);
      second.resize(length, ' ');
      return dir.write("line.txt", r.record(1) + "\n" + second + "\n");
    };
    const auto ofSize = [&](std::size_t size) {
      std::string bytes = r.record(1) + "\r\n" + r.record(2) + "\r\n";
      constexpr std::size_t kFillerLine = 60'000;
      while (bytes.size() < size) {
        const std::size_t length = std::min(kFillerLine, size - bytes.size());
        std::string line = r.filler;
        line.resize(length - 1, ' ');
        bytes += line + "\n";
      }
      return dir.write("size.txt", bytes);
    };
    const auto refusedLine = [&](const std::filesystem::path& path) {
      return quoted(path) + ", line 2 is longer than 64 KiB, the longest line " + r.holder
             + " may hold.";
    };
    const auto refusedSize = [&](const std::filesystem::path& path) {
      return quoted(path) + " is 33554433 bytes long, more than the 32 MiB " + r.holder
             + " may hold.";
    };
    const struct {
      const char* edge;
      std::function<std::filesystem::path()> file;
      std::function<std::string(const std::filesystem::path&)> answer;
    } edges[] = {
        {"line of 65,536 bytes", [&] { return withLine(kLongestLine); },
         [](const std::filesystem::path&) { return std::string("2"); }},
        {"line of 65,537 bytes", [&] { return withLine(kLongestLine + 1); }, refusedLine},
        {"file of 32 MiB", [&] { return ofSize(kMostBytes); },
         [](const std::filesystem::path&) { return std::string("2"); }},
        {"file of 32 MiB and a byte", [&] { return ofSize(kMostBytes + 1); }, refusedSize},
    };
    for (const auto& e : edges) {
      const std::filesystem::path file = e.file();
      std::string answer;
      try {
        answer = r.read(file.string());
      } catch (const RuntimeError& error) {
        answer = error.what();
      }
      EXPECT_EQ(answer, e.answer(file)) << r.name << ", " << e.edge;
    }
  }
}

// Atoms whose typical neighbour distance lies below any chemical bond get
// no bonds, whichever import reads them and whatever the answers, and the
// user reads why: a chain 1e-4 Å apart, and 200,000 atoms 1e-7 Å apart
// (near-repeats, whose search must also stay within bounded memory). The
// model keeps the bond length it had. A chain at a carbon bond length is
// bonded as before.
TEST(ReaderLimitsTest, neighboursCloserThanAnyBondGetNoBonds)
{
  const auto chainText = [](int count, double spacing) {
    std::string text = std::to_string(count) + "\r\nchain\r\n";
    for (int i = 0; i < count; ++i) {
      char row[64];
      std::snprintf(row, sizeof row, "C %.7f 0 0\r\n", i * spacing);
      text += row;
    }
    return text;
  };
  const std::string tight = chainText(2000, 1e-4);
  const std::string nearRepeats = chainText(200000, 1e-7);
  const std::string carbon = chainText(2000, 1.42);
  const float before = 1.42f;
  // The fullerene import reads XYZ and bonds through findImportedBonds.
  const auto viaXYZImport = [&](const std::string& text, FakePrompts& prompts, Model& model) {
    ReadStructure read = parseXYZ(text, "/data/chain.xyz");
    storeStructure(model, std::move(read), StructureKind::Fullerene);
    FakeAbort abort;
    findImportedBonds(model, prompts, abort);
    return true;
  };
  const auto viaXMOLImport = [&](std::vector<bool> answers, bool quiet) {
    return [answers = std::move(answers), quiet](const std::string& text, FakePrompts& prompts,
                                                 Model& model) {
      for (const bool a : answers)
        prompts.answerYesNo(a);
      FakeAbort abort;
      const auto result =
          importCoordinateBytes(model, text, "/data/chain.xmol", quiet, true, prompts, abort);
      return result && result->bondsRefused && !result->isTube;
    };
  };
  using Import = std::function<bool(const std::string&, FakePrompts&, Model&)>;
  const struct {
    const char* name;
    const std::string* text;
    Import import;
    std::int32_t atoms;
  } cases[] = {
      {"1e-4 chain, XYZ", &tight, viaXYZImport, 2000},
      {"1e-4 chain, XMOL, a tube", &tight, viaXMOLImport({true, true}, false), 2000},
      {"1e-4 chain, XMOL, no tube", &tight, viaXMOLImport({false}, false), 2000},
      {"1e-4 chain, XMOL, quiet", &tight, viaXMOLImport({}, true), 2000},
      {"near repeats, XYZ", &nearRepeats, viaXYZImport, 200000},
      {"near repeats, XMOL, a tube", &nearRepeats, viaXMOLImport({true, true}, false), 200000},
      {"near repeats, XMOL, quiet", &nearRepeats, viaXMOLImport({}, true), 200000},
  };
  for (const auto& c : cases) {
    Model model;
    model.bondLength = before;
    FakePrompts prompts;
    const ChildRun run = runInChild([&] {
      const bool imported = c.import(*c.text, prompts, model);
      const auto messages = prompts.messages();
      return imported && model.atomCount == c.atoms && model.bondCount == 0
             && model.bondLength == before && !messages.empty()
             && messages.back().text == kTooShortMessage;
    });
    ASSERT_TRUE(run.ended) << c.name;
    EXPECT_TRUE(run.answer) << c.name;
    EXPECT_LE(run.peakKiB, 128 * kMiB) << c.name;
  }

  Model model;
  FakePrompts prompts;
  viaXYZImport(carbon, prompts, model);
  EXPECT_EQ(model.bondCount, 1999);
  EXPECT_TRUE(prompts.messages().empty());
}

} // namespace
} // namespace tarvek::test
