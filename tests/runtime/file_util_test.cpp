// Tests of the file helpers: an empty file counts as absent, deletion and whole-file reads report failures.
#include "runtime/file_util.h"

#include "runtime/runtime_error.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvek {
namespace {

using test::ScratchDir;

// Callers test isNonEmptyFile before opening and rely on it never throwing; an
// empty file counts as absent.
TEST(FileUtilTest, fileExistsNeedsAtLeastOneByteAndNeverThrows)
{
  ScratchDir dir;
  const auto empty = dir.write("empty.xyz", "");
  const auto one = dir.write("one.xyz", "x");
  const struct {
    std::string path;
    bool exists;
  } cases[] = {
    {empty.string(), false},
    {dir.path().string(), false},
    {dir.file("missing.xyz").string(), false},
    {(one / "x").string(), false},
    {"", false},
    {one.string(), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isNonEmptyFile(c.path), c.exists) << "path \"" << c.path << "\"";

  EXPECT_TRUE(folderExists(dir.path().string()));
  EXPECT_FALSE(folderExists(one.string()));
  EXPECT_FALSE(folderExists(dir.file("missing").string()));
}

TEST(FileUtilTest, deleteFileDeletesOnlyFilesWithContent)
{
  ScratchDir dir;
  const auto empty = dir.write("empty.xyz", "");
  const auto one = dir.write("one.xyz", "x");
  deleteFile(empty.string());
  deleteFile(one.string());
  deleteFile(dir.file("missing.xyz").string());
  EXPECT_TRUE(std::filesystem::exists(empty));
  EXPECT_FALSE(std::filesystem::exists(one));
}

// A refused deletion reaches the caller; root may delete anything.
TEST(FileUtilTest, deleteFileReportsARefusedDeletion)
{
  if (::geteuid() == 0)
    GTEST_SKIP() << "root may delete from a read-only folder";
  ScratchDir dir;
  std::filesystem::create_directory(dir.file("locked"));
  const auto file = dir.write("locked/kept.xyz", "x");
  ::chmod(dir.file("locked").c_str(), 0555);
  try {
    deleteFile(file.string());
    ADD_FAILURE() << "no error for a refused deletion";
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
  }
  ::chmod(dir.file("locked").c_str(), 0755);
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(FileUtilTest, readFileTextReturnsTheBytesOrNothing)
{
  ScratchDir dir;
  const std::string bytes("a\r\nb\0c\xC3\x85\n", 9);
  const auto file = dir.write("data.txt", bytes);
  EXPECT_EQ(readFileText(file.string()), bytes);
  EXPECT_EQ(readFileText(dir.file("missing.txt").string()), "");
  EXPECT_EQ(readFileText(dir.path().string()), "");

  std::string read = "stale";
  EXPECT_FALSE(readFileBytes(dir.path().string(), read));
  EXPECT_EQ(read, "");
}

// Writes pieces into the named pipe at path from a thread of its own, with
// a pause before each, holding the pipe open from the start: a reader sees
// a writer at once and the end after the last piece.
std::thread writeSlowly(const std::string& path, std::vector<std::string> pieces,
                        std::chrono::milliseconds pause)
{
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path;
  return std::thread([fd, pieces = std::move(pieces), pause] {
    for (const std::string& piece : pieces) {
      std::this_thread::sleep_for(pause);
      if (::write(fd, piece.data(), piece.size()) != static_cast<ssize_t>(piece.size()))
        break;
    }
    ::close(fd);
  });
}

// A named pipe is read as it comes and never waited for without end: one
// that no program writes into gives its nothing at once; a writer that
// pauses between pieces, each pause shorter than the longest silence, is
// read to its end however long it takes in all; one silent for longer is
// refused with the sentence the structure readers give, naming the pipe.
TEST(FileUtilTest, readFileBytesWaitsForAPipeOnlyWhileItsWriterIsSilentForLessThanTheLimit)
{
  ScratchDir dir;
  const std::string fifo = dir.file("picture.png").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const ReadBounds shortSilence{std::chrono::milliseconds(1000)};

  std::string bytes = "stale";
  ASSERT_TRUE(readFileBytes(fifo, bytes, shortSilence));
  EXPECT_EQ(bytes, "");

  // Twelve pauses of 100 ms: longer in all than the limit, each shorter.
  std::vector<std::string> pieces;
  std::string whole;
  for (char c = 'a'; c < 'm'; ++c) {
    pieces.emplace_back(3, c);
    whole += pieces.back();
  }
  std::thread slow = writeSlowly(fifo, pieces, std::chrono::milliseconds(100));
  const FileStatus read = readFileBytes(fifo, bytes, shortSilence);
  slow.join();
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(bytes, whole);

  // The writer sends a head, then keeps the pipe open and says nothing.
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "\x89PNG", 4), 4);
  bytes = "stale";
  const FileStatus silent = readFileBytes(fifo, bytes, shortSilence);
  ::close(writer);
  EXPECT_EQ(silent.error(),
            "\"" + fifo + "\" is a pipe, not a file, and nothing came from it for 1 seconds.");
  EXPECT_EQ(bytes, "");
}

// The most bytes a read may take: a file of that size reads, a longer one
// is refused before it is read, and a pipe fed for ever is refused once it
// gave that many, naming the limit and the kind of file.
TEST(FileUtilTest, readFileBytesStopsAtTheMostBytes)
{
  ScratchDir dir;
  const ReadBounds bounds{kLongestSilence, 64 * 1024, "a test file"};
  const std::string full(64 * 1024, 'x');
  const std::string atLimit = dir.write("at-limit", full).string();
  const std::string over = dir.write("over", full + "y").string();
  std::string bytes;
  ASSERT_TRUE(readFileBytes(atLimit, bytes, bounds));
  EXPECT_EQ(bytes, full);
  EXPECT_EQ(readFileBytes(over, bytes, bounds).error(),
            "\"" + over + "\" is 65537 bytes long, more than the 64 KiB a test file may hold.");
  EXPECT_EQ(bytes, "");

  const std::string fifo = dir.file("fed").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int writer = ::open(fifo.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  std::atomic<bool> reading = true;
  std::thread feeder([writer, &reading] {
    const std::string block(4096, 'z');
    while (reading) {
      if (::write(writer, block.data(), block.size()) < 0 && errno != EAGAIN)
        return;
      std::this_thread::yield();
    }
  });
  const FileStatus fed = readFileBytes(fifo, bytes, bounds);
  reading = false;
  feeder.join();
  ::close(writer);
  EXPECT_EQ(fed.error(), "\"" + fifo + "\" holds more than the 64 KiB a test file may hold.");
  EXPECT_EQ(bytes, "");
}

} // namespace
} // namespace tarvek
