// Every picture reader outside the PDF library held to the picture budget:
// the digitiser, the image browser's view, its thumbnail strip and the
// nano-hole workspace answer the same sentence for the same file, in a
// forked child whose memory is measured.
#include "hostile_jpeg.h"
#include "hostile_png.h"
#include "imaging/ui/digitiser_image.h"
#include "imaging/ui/image_toolkit.h"
#include "imaging/ui/thumbnail_strip.h"
#include "runtime/picture_budget.h"
#include "runtime/runtime_error.h"
#include "support/address_sanitizer.h"
#include "support/child_peak_memory.h"
#include "support/fake_abort.h"
#include "support/process_status.h"
#include "support/rerun_in_child.h"
#include "support/scratch_dir.h"
#include "support/slow_pipe_writer.h"
#include "tools/picture_loader.h"
#include "tools/pixel_canvas.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvek {
namespace {

using test::feedSlowly;
using test::ScratchDir;

// What a reader answers for the file at path: its refusal, or "" when it
// read the picture.
using Reader = std::function<std::string(const std::string& path)>;

const struct {
  const char* name;
  Reader read;
} kReaders[] = {
    {"digitiser", [](const std::string& path) { return readDigitiserImage(path).error; }},
    {"image browser",
     [](const std::string& path) {
       ImageToolkit toolkit;
       return toolkit.read(path) ? std::string() : toolkit.lastErrorText();
     }},
    {"thumbnail strip",
     [](const std::string& path) {
       ImageToolkit toolkit;
       return toolkit.readScaled(path, QSize(96, 72)) ? std::string() : toolkit.lastErrorText();
     }},
    {"nano-hole picture",
     [](const std::string& path) {
       PixelCanvas canvas(512, 512);
       try {
         loadPictureOntoCanvas(path, canvas);
         return std::string();
       } catch (const RuntimeError& error) {
         return std::string(error.what());
       }
     }},
};

constexpr long kMemoryBudgetKiB = 320L * 1024;

// Text chunks bounded in total, a last chunk cut short, pictures over the
// pixel and the side limit, and a JPEG of 50,000 scans (which Qt's decoder
// alone goes over for most of a minute). Times are printed for the record,
// never asserted.
TEST(PictureBudgetPathsTest, everyReaderRefusesWithTheSharedSentenceWithinTheMemoryBudget)
{
  ScratchDir dir;
  const std::string fixtures = std::string(TARVEK_TEST_SOURCE_DIR) + "/fixtures/images/";
  const std::size_t sevenAndAHalfMiB = std::size_t{15} << 19;
  const std::string manyTexts = dir.write("ztxt-60.png", test::pngWithTexts(60, sevenAndAHalfMiB)).string();
  const std::string moreTexts = dir.write("ztxt-200.png", test::pngWithTexts(200, sevenAndAHalfMiB)).string();
  const std::string cut = fixtures + "text-claim-cut.png";
  const std::string scans = dir.write("scans.jpg", test::jpegOfScans(50000)).string();
  const std::string textsTooMuch =
      " cannot be read: its zTXt chunk and the text chunks before it unpack to more than 8 MiB.";
  const struct {
    std::string path;
    std::string refusal;
  } cases[] = {
      {manyTexts, "The picture " + manyTexts + textsTooMuch},
      {moreTexts, "The picture " + moreTexts + textsTooMuch},
      {cut, "The picture " + cut
                + " cannot be read: its tEXt chunk claims 1600000000 bytes, more than the file holds."},
      {dir.write("6000x6000.png", test::blackPng(6000, 6000)).string(),
       "6000x6000.png is 36 megapixels; pictures up to 32 megapixels can be read."},
      {dir.write("7000x6000.png", test::blackPng(7000, 6000)).string(),
       "7000x6000.png is 42 megapixels; pictures up to 32 megapixels can be read."},
      {dir.write("wide.png", test::pngClaiming(40000, 10)).string(),
       "wide.png is 40000 \u00D7 10 pixels; pictures up to 32767 pixels on a side can be read."},
      {scans, "The JPEG picture " + scans + " has more than 100 scans, more than any real picture."},
  };
  for (const auto& c : cases) {
    for (const auto& reader : kReaders) {
      const test::ChildRun run = test::runInChild([&] {
        const std::string answer = reader.read(c.path);
        if (answer != c.refusal)
          std::fprintf(stderr, "answered: %s\n", answer.c_str());
        return answer == c.refusal;
      });
      const std::string what = reader.name + std::string(" on ") + c.path;
      ASSERT_TRUE(run.ended) << what;
      EXPECT_TRUE(run.answer) << what << " should answer \"" << c.refusal << "\"";
      EXPECT_LT(run.peakKiB, kMemoryBudgetKiB) << what;
      std::printf("%-18s %-18s %6.3f s, %6ld KiB added, %6ld KiB peak\n", reader.name,
                  std::filesystem::path(c.path).filename().c_str(), run.seconds, run.peakKiB,
                  run.maxRssKiB);
    }
  }
}

// A picture of exactly the largest size is read by every path, and one of
// 16 bits a channel, which Qt decodes at 8 bytes a pixel, by the browser:
// the limit the refusals state is the one the readers hold. Read in this
// process, as Qt converts pictures this large on its thread pool, which a
// forked child does not have.
TEST(PictureBudgetPathsTest, everyReaderReadsAPictureAtTheLimit)
{
  ScratchDir dir;
  const std::string path = dir.write("8000x4000.png", test::blackPng(8000, 4000)).string();
  for (const auto& reader : kReaders)
    EXPECT_EQ(reader.read(path), "") << reader.name;
  const std::string deep = dir.write("deep.png", test::blackPng(8000, 4000, 16, 2)).string();
  EXPECT_EQ(kReaders[1].read(deep), "");
  // A progressive JPEG just under the limit with full-size colour keeps the
  // most coefficients a picture within the budget can: the JPEG reader's
  // memory cap lets it through.
  const std::string progressive = dir.file("5650x5650.jpg").string();
  ASSERT_TRUE(test::writeProgressiveJpeg(progressive, 5650, 5650));
  for (const auto& reader : kReaders)
    EXPECT_EQ(reader.read(progressive), "") << reader.name;
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A picture that a named pipe gives in pieces, with pauses between them, is
// read by every reader as the same file is, and a hostile one refused with
// the same sentence: the pipe's bytes are read once, whole, and every check
// and decoder sees all of them. A pipe that no program writes into is
// refused at once with a sentence naming it. The pipe's reads are bounded
// in time and size by the shared whole-file read, whose own test shows the
// silence.
TEST(PictureBudgetPathsTest, everyReaderReadsAPipeAsTheFileItGives)
{
  ScratchDir dir;
  std::filesystem::create_directories(dir.file("file"));
  std::filesystem::create_directories(dir.file("pipe"));
  const std::string jpegPath = dir.file("photo.jpg").string();
  ASSERT_TRUE(test::writeProgressiveJpeg(jpegPath, 400, 300));
  QImage colours(40, 30, QImage::Format_RGB888);
  colours.fill(QColor(200, 40, 10));
  QBuffer bitmap;
  bitmap.open(QIODevice::WriteOnly);
  ASSERT_TRUE(colours.save(&bitmap, "BMP"));
  const std::string fixtures = std::string(TARVEK_TEST_SOURCE_DIR) + "/fixtures/images/";
  const struct {
    const char* name;
    std::string bytes;
    bool readable;
  } pictures[] = {
      {"black.png", test::blackPng(40, 30), true},
      {"photo.jpg", test::readBytes(jpegPath), true},
      {"colours.bmp", bitmap.data().toStdString(), true},
      {"cut.bmp", bitmap.data().chopped(200).toStdString(), false},
      {"text-claim-cut.png", test::readBytes(fixtures + "text-claim-cut.png"), false},
      {"empty.png", "", false},
  };
  for (const auto& picture : pictures) {
    const std::string file = dir.write("file/" + std::string(picture.name), picture.bytes).string();
    const std::string pipe = dir.file("pipe/" + std::string(picture.name)).string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const auto& reader : kReaders) {
      const std::string fileAnswer = replaced(reader.read(file), file, pipe);
      const std::string what = reader.name + std::string(" on ") + picture.name;
      EXPECT_EQ(fileAnswer.empty(), picture.readable) << what << ": " << fileAnswer;
      const std::string expected =
          picture.bytes.empty() ? emptyPictureSourceRefusal(pipe, false) : fileAnswer;
      const test::ChildRun run = test::runInChild([&] {
        // The empty picture has no writer at all.
        std::thread writer = picture.bytes.empty() ? std::thread() : feedSlowly(pipe, picture.bytes);
        const std::string answer = reader.read(pipe);
        if (writer.joinable())
          writer.join();
        if (answer != expected)
          std::fprintf(stderr, "%s answered: %s\n", reader.name, answer.c_str());
        return answer == expected;
      });
      ASSERT_TRUE(run.ended) << what;
      EXPECT_TRUE(run.answer) << what << " should answer \"" << expected << "\"";
    }
  }
}

// A pipe fed for ever is read no further than a picture may hold, and the
// memory it takes stays near that.
TEST(PictureBudgetPathsTest, aPipeFedForEverStopsAtTheMostAPictureMayHold)
{
  ScratchDir dir;
  const std::string pipe = dir.file("endless.png").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string refusal = "\"" + pipe + "\" holds more than the 320 MiB a picture may hold.";
  const test::ChildRun run = test::runInChild([&] {
    const int fd = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
      return false;
    std::thread([fd] {
      const std::string block = test::blackPng(40, 30) + std::string(1 << 16, 'z');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
    }).detach();
    ImageToolkit toolkit;
    const bool read = toolkit.read(pipe).has_value();
    if (toolkit.lastErrorText() != refusal)
      std::fprintf(stderr, "answered: %s\n", toolkit.lastErrorText().c_str());
    return !read && toolkit.lastErrorText() == refusal;
  });
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.answer);
  std::printf("endless pipe: %ld KiB added at the peak\n", run.peakKiB);
#ifndef TARVEK_ADDRESS_SANITIZER
  // The sanitizer's shadow memory adds an eighth to every byte held.
  EXPECT_LT(run.peakKiB, 352L * 1024);
#endif
}

constexpr const char* kDecodeChild = "TARVEK_DECODE_IN_CHILD";

// The decodes the windows run on a picture they show: the thumbnail strip's,
// the image browser's view (on a screen of 3840 x 2160) keeping its picture
// while the strip makes a thumbnail, and the digitiser's. Each answers
// whether it gave a picture.
const struct {
  const char* name;
  std::function<bool(const std::string& path)> decode;
} kWindowDecodes[] = {
    {"thumbnail strip",
     [](const std::string& path) {
       ImageToolkit toolkit;
       test::FakeAbort abort;
       ThumbnailStrip strip(toolkit, abort);
       return !strip.loadScaledImage(path).isNull();
     }},
    {"view and strip",
     [](const std::string& path) {
       ImageToolkit viewToolkit;
       const std::optional<QImage> shown = viewToolkit.readWithin(path, QSize(3840, 2160));
       ImageToolkit toolkit;
       test::FakeAbort abort;
       ThumbnailStrip strip(toolkit, abort);
       return shown.has_value() && shown->width() <= 3840 && shown->height() <= 2160
              && viewToolkit.pictureSize() == QSize(6530, 4890)
              && !strip.loadScaledImage(path).isNull();
     }},
    {"digitiser", [](const std::string& path) { return readDigitiserImage(path).ok(); }},
};

// The child's part: one decode of kWindowDecodes on the picture, with the
// resident memory it added at its peak, on standard output.
void decodeInChild(const std::string& task)
{
  const std::size_t space = task.find(' ');
  const auto& decode = kWindowDecodes[std::stoul(task.substr(0, space))];
  const std::string path = task.substr(space + 1);
  // The peak starts again from what the process holds now.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = test::statusKiB("VmRSS:");
  const bool decoded = decode.decode(path);
  std::printf("decoded %d added %ld\n", decoded ? 1 : 0, test::statusKiB("VmHWM:") - before);
  std::fflush(stdout);
}

// A picture just within the pixel limit (6530 x 4890, 31.9 megapixels), in
// the PNG forms Qt decodes differently (scaled while reading or whole, at 1,
// 4 or 8 bytes a pixel, interlaced), is decoded by the thumbnail strip, by
// the browser's view and the strip together, and by the digitiser within
// the memory the picture budget allows. Each decode
// runs in a process of its own, started afresh, as Qt converts large
// pictures on a thread pool that a forked copy of this one would lack.
TEST(PictureBudgetPathsTest, windowsDecodeTheLargestPicturesWithinTheMemoryBudget)
{
  if (const char* task = std::getenv(kDecodeChild)) {
    decodeInChild(task);
    return;
  }
  ScratchDir dir;
  const struct {
    const char* name;
    std::string png;
  } pictures[] = {
      {"rgb.png", test::blackPng(6530, 4890, 8, 2)},
      {"grey.png", test::blackPng(6530, 4890, 8, 0)},
      {"rgba16.png", test::blackPng(6530, 4890, 16, 6)},
      {"interlaced.png", test::blackPng(6530, 4890, 8, 2, true)},
  };
  for (const auto& picture : pictures) {
    const std::string path = dir.write(picture.name, picture.png).string();
    for (std::size_t k = 0; k < std::size(kWindowDecodes); ++k) {
      const std::string task = std::to_string(k) + " " + path;
      const test::RerunResult child = test::rerunInChild(
          "PictureBudgetPathsTest.windowsDecodeTheLargestPicturesWithinTheMemoryBudget",
          [&task] { ::setenv(kDecodeChild, task.c_str(), 1); }, 300);
      const std::string what = std::string(kWindowDecodes[k].name) + " on " + picture.name;
      ASSERT_TRUE(child.exited && child.status == 0) << what << ": " << child.out;
      long added = 0;
      int decoded = 0;
      const std::size_t at = child.out.find("decoded ");
      ASSERT_NE(at, std::string::npos) << what << ": " << child.out;
      ASSERT_EQ(std::sscanf(child.out.c_str() + at, "decoded %d added %ld", &decoded, &added), 2) << what;
      EXPECT_EQ(decoded, 1) << what;
      std::printf("%-16s %-15s %7ld KiB added\n", kWindowDecodes[k].name, picture.name, added);
#ifndef TARVEK_ADDRESS_SANITIZER
      // The sanitizer keeps freed memory back for a while: its peaks are no measure.
      EXPECT_LT(added, kMemoryBudgetKiB) << what;
#endif
    }
  }
}

} // namespace
} // namespace tarvek
