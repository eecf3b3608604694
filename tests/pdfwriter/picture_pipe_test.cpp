// Pictures that come through named pipes and devices: read once, whole, within the picture budget, never waited for without end.
#include "pdfwriter/image_fixtures.h"
#include "pdfwriter/image_format_fixtures.h"
#include "pdfwriter/image_loader.h"
#include "pdfwriter/pdf_test_support.h"
#include "pdfwriter/quillet_test_support.h"
#include "support/address_sanitizer.h"
#include "support/child_peak_memory.h"
#include "support/scratch_dir.h"
#include "support/slow_pipe_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using tarvek::test::readBytes;
using tarvek::test::feedSlowly;
using tarvek::test::ScratchDir;
using test::Bytes;
using test::countOf;
using test::makeQuillet;
using test::PdfBytes;
using test::Ref;

std::string text(const Bytes& bytes)
{
  return std::string(bytes.begin(), bytes.end());
}

// Each kind of picture the library reads, given slowly by a pipe, comes
// out as the same file does, the readers that seek included.
TEST(PicturePipeTest, everyKindReadsFromAPipeAsFromItsFile)
{
  ScratchDir dir;
  fs::create_directories(dir.file("file"));
  fs::create_directories(dir.file("pipe"));
  const test::Picture picture = test::samplePicture(7, 5);
  const test::IndexedPicture indexed = test::sampleIndexed(7, 5, 4);

  test::writeJpegFile(dir.file("file/photo.jpg"), 48, 32, 3, 2, test::gradientPixels(48, 32), 90);
  test::PngFixture png;
  png.width = picture.width;
  png.height = picture.height;
  png.samples.assign(picture.rgb.begin(), picture.rgb.end());
  test::writePngFile(dir.file("file/picture.png"), png);
  test::GifFixture gif;
  gif.screenWidth = gif.width = indexed.width;
  gif.screenHeight = gif.height = indexed.height;
  gif.globalMap = indexed.palette;
  gif.indices = indexed.indices;
  test::writeGifFile(dir.file("file/picture.gif"), gif);
  test::TiffFixture tiff;
  tiff.width = picture.width;
  tiff.height = picture.height;
  tiff.rows = picture.rgb;
  test::writeTiffFile(dir.file("file/picture.tif"), tiff);
  dir.write("file/picture.bmp", text(test::bmpFile(picture, false)));
  dir.write("file/picture.tga", text(test::tgaFile(picture, 24, true, 0)));
  dir.write("file/picture.psd",
            text(test::psdFile(picture.width, picture.height, 3, 3, picture.rgb, true, {})));

  for (const auto& entry : fs::directory_iterator(dir.file("file"))) {
    const fs::path file = entry.path();
    const fs::path pipe = dir.file("pipe") / file.filename();
    SCOPED_TRACE(file.filename().string());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const auto expected = loadImageFile(file.string());
    ASSERT_TRUE(expected);
    std::thread writer = feedSlowly(pipe.string(), readBytes(file));
    const auto piped = loadImageFile(pipe.string());
    writer.join();
    ASSERT_TRUE(piped) << describeImageError(pipe.string(), lastImageError(), 0);
    EXPECT_EQ(piped->width, expected->width);
    EXPECT_EQ(piped->height, expected->height);
    EXPECT_EQ(piped->pixels, expected->pixels);
  }
}

// ImageOut on a pipe no program writes into, or a device that gives
// nothing, answers at once with a sentence naming it and draws nothing; a
// JPEG that a pipe gives slowly is placed.
TEST(PicturePipeTest, imageOutAnswersAPipeWithItsOwnReason)
{
  ScratchDir dir;
  const fs::path silent = dir.file("silent.jpg");
  ASSERT_EQ(::mkfifo(silent.c_str(), 0600), 0);
  const fs::path null = dir.file("null.jpg");
  fs::create_symlink("/dev/null", null);
  const fs::path slow = dir.file("slow.jpg");
  ASSERT_EQ(::mkfifo(slow.c_str(), 0600), 0);
  test::writeJpegFile(dir.file("photo.jpg"), 40, 30, 3, 2, test::gradientPixels(40, 30), 90);

  const struct {
    fs::path path;
    std::string feed;
    HRESULT result;
    std::string description;
  } cases[] = {
      {silent, "", E_FAIL,
       "ImageOut: \"" + silent.string() + "\" is a pipe, not a file, and nothing came from it."},
      {null, "", E_FAIL,
       "ImageOut: \"" + null.string() + "\" is a device, not a file, and nothing came from it."},
      {slow, readBytes(dir.file("photo.jpg")), S_OK, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.filename().string());
    ScratchDir out;
    Ref<IQuillet> q = makeQuillet();
    std::int32_t opened = 0;
    ASSERT_EQ(q->get_Open(out.file("p.pdf").c_str(), &opened), S_OK);
    q->NewPage();
    std::thread writer = c.feed.empty() ? std::thread() : feedSlowly(c.path.string(), c.feed);
    EXPECT_EQ(q->ImageOut(10, 10, c.path.c_str()), c.result);
    if (writer.joinable())
      writer.join();
    if (FAILED(c.result)) {
      EXPECT_EQ(test::lastErrorDescription(), c.description);
    }
    ASSERT_EQ(q->Close(), S_OK);
    const PdfBytes pdf(readBytes(out.file("p.pdf")));
    EXPECT_EQ(countOf(pdf.bytes(), "/Subtype /Image"), SUCCEEDED(c.result) ? 1 : 0);
  }
}

// A pipe fed for ever is read no further than a picture file may hold,
// and the memory it takes stays near that.
TEST(PicturePipeTest, aPipeFedForEverStopsAtTheMostAPictureMayHold)
{
  ScratchDir dir;
  const fs::path pipe = dir.file("endless.jpg");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string refusal = "ImageOut: \"" + pipe.string() +
                              "\" holds more than the 320 MiB a picture may hold.";
  const tarvek::test::ChildRun run = tarvek::test::runInChild([&] {
    const int fd = ::open(pipe.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
      return false;
    std::thread([fd] {
      const std::string block(1 << 16, '\xFF');
      while (::write(fd, block.data(), block.size()) > 0) {
      }
    }).detach();
    Ref<IQuillet> q = makeQuillet();
    std::int32_t opened = 0;
    q->get_Open(dir.file("p.pdf").c_str(), &opened);
    q->NewPage();
    const bool refused = q->ImageOut(10, 10, pipe.c_str()) == E_FAIL;
    const std::string description = test::lastErrorDescription();
    if (description != refusal)
      std::fprintf(stderr, "answered: %s\n", description.c_str());
    return refused && description == refusal;
  });
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(run.answer);
#ifndef TARVEK_ADDRESS_SANITIZER
  // The sanitizer's shadow memory adds an eighth to every byte held.
  EXPECT_LT(run.peakKiB, 352L * 1024);
#endif
}

} // namespace
} // namespace quillet
