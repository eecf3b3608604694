// Tests of grabbing the view into a 24-bit BMP: headers, padded rows, failures that leave files alone.
#include "scene/frame_grab.h"

#include "scene/gl_recording.h"
#include "support/fake_prompts.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tarvek {
namespace {

// Reads four bytes from offset at as an unsigned little-endian value. Each byte goes through
// uint8_t first so a char above 127 is not sign-extended, and the top byte is widened to uint32_t
// before the shift by 24 so it stays out of int's sign bit. For example, bytes 3a 00 00 00 give
// 58.
std::uint32_t le32(const std::string& b, std::size_t at)
{
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8
         | static_cast<std::uint8_t>(b[at + 2]) << 16
         | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}

// Same as le32 for two bytes; bytes 18 00 give 24.
std::uint32_t le16(const std::string& b, std::size_t at)
{
  return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8;
}

std::string fileBytes(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened yields an empty string, since the iterator starts at end of
  // stream.
  return {std::istreambuf_iterator<char>(in), {}};
}

// The headers, the row padding and the byte order of the pixels.
TEST(FrameGrabTest, encodeBmp24LaysOutHeadersAndPaddedRows)
{
  // row is the padded length of one pixel row: 3 * width rounded up to a multiple of 4.
  struct Case {
    int width;
    std::size_t row;
  };
  // For example, 301 * 3 = 903 pads to 904, 400 * 3 = 1200 needs no padding, 1 * 3 pads to 4 and 2
  // * 3 = 6 pads to 8.
  for (const Case c : {Case{301, 904}, Case{400, 1200}, Case{1, 4}, Case{2, 8}}) {
    const int height = 3;
    // The input buffer uses the same padded stride as the output, with rows from the bottom up.
    std::vector<std::uint8_t> rgb(c.row * height, 0);
    // Bottom-left pixel red, top-right pixel (1, 2, 3).
    rgb[0] = 255;
    // Offset of the top-right pixel: the start of row 2 plus 3 * (width - 1), so 904 * 2 + 900 =
    // 2708 for width 301.
    const std::size_t last = c.row * 2 + 3 * static_cast<std::size_t>(c.width - 1);
    rgb[last] = 1;
    rgb[last + 1] = 2;
    rgb[last + 2] = 3;
    const std::string b = encodeBmp24(rgb, c.width, height);
    const std::string what = "width " + std::to_string(c.width);
    // Pixel data starts at offset 58, as the field at offset 10 states; for width 301 the size is
    // 58 + 904 * 3 = 2770.
    ASSERT_EQ(b.size(), 58 + c.row * height) << what;
    EXPECT_EQ(b.substr(0, 2), "BM") << what;
    EXPECT_EQ(le32(b, 2), 58 + c.row * height) << what;
    EXPECT_EQ(le32(b, 6), 0u) << what;
    EXPECT_EQ(le32(b, 10), 58u) << what;
    EXPECT_EQ(le32(b, 14), 40u) << what;
    EXPECT_EQ(le32(b, 18), static_cast<std::uint32_t>(c.width)) << what;
    // A positive height of 3 means the rows are stored bottom-up, matching the input order.
    EXPECT_EQ(le32(b, 22), 3u) << what;
    EXPECT_EQ(le16(b, 26), 1u) << what;
    EXPECT_EQ(le16(b, 28), 24u) << what;
    EXPECT_EQ(le32(b, 30), 0u) << what;
    EXPECT_EQ(le32(b, 34), c.row * height) << what;
    EXPECT_EQ(le32(b, 38), 2952u) << what;
    EXPECT_EQ(le32(b, 42), 2952u) << what;
    EXPECT_EQ(le32(b, 46), 0u) << what;
    EXPECT_EQ(le32(b, 50), 0u) << what;
    EXPECT_EQ(le32(b, 54), 0u) << what;
    // The red input pixel (255, 0, 0) is stored as BGR.
    EXPECT_EQ(b.substr(58, 3), std::string("\0\0\xff", 3)) << what;
    // (1, 2, 3) comes out as 3, 2, 1 at the same offset it had in the input, so rows keep their
    // order and stride.
    EXPECT_EQ(b.substr(58 + last, 3), std::string("\3\2\1", 3)) << what;
    for (std::size_t r = 0; r < 3; ++r) {
      // Bytes past 3 * width in each row must be zero. Width 301 has one such byte at 903; for
      // width 400 this loop does not run.
      for (std::size_t pad = 3 * static_cast<std::size_t>(c.width); pad < c.row; ++pad)
        EXPECT_EQ(b[58 + r * c.row + pad], '\0') << what << " row " << r;
    }
  }
}

// Each case gets a fresh GL recorder, prompts and scratch folder. path must stay declared after
// dir, since members are initialised in declaration order.
struct GrabRig {
  RecordingGl gl;
  test::FakePrompts prompts;
  test::ScratchDir dir;
  std::string path = dir.file("frame.bmp").string();
};

// The width read is the viewport's, doubled for the side-by-side pairs
// whose right half is the viewport at that moment.
TEST(FrameGrabTest, grabReadsTheViewportWidth)
{
  struct Case {
    std::array<int, 4> viewport;
    StereoMode stereo;
    int w, h;
    std::string read;
  };
  // The paired modes read from x 0 at twice the viewport width. The anaglyph case reads the
  // viewport's height of 200, not the h argument of 250.
  const std::vector<Case> cases{
      {{0, 0, 400, 300}, StereoMode::None, 400, 300, "readPixelsRgb(0,0,400,300)"},
      {{400, 0, 400, 300}, StereoMode::RelaxedEyePair, 800, 300, "readPixelsRgb(0,0,800,300)"},
      {{400, 0, 400, 300}, StereoMode::CrossEyePair, 800, 300, "readPixelsRgb(0,0,800,300)"},
      {{0, 0, 801, 300}, StereoMode::None, 801, 300, "readPixelsRgb(0,0,801,300)"},
      {{0, 0, 301, 200}, StereoMode::ColourAnaglyph, 301, 250, "readPixelsRgb(0,0,301,200)"},
  };
  for (const Case& c : cases) {
    GrabRig rig;
    rig.gl.scriptedViewport = c.viewport;
    rig.gl.scriptedPixel = {255, 0, 0};
    ASSERT_TRUE(grabGLImage(rig.gl, rig.prompts, c.stereo, rig.path, 0, 0, c.w, c.h)) << c.read;
    // The viewport is queried and the pack alignment set to 4 before the read.
    EXPECT_EQ(rig.gl.calls, (std::vector<std::string>{"viewportQuery()", "packAlignment(4)", c.read}));
    const std::string b = fileBytes(rig.path);
    ASSERT_GE(b.size(), 61u);
    // Offset 18 of c.read is where the width begins, after "readPixelsRgb(0,0,"; stoi stops at the
    // next comma and yields the width, for example 400.
    EXPECT_EQ(le32(b, 18), static_cast<std::uint32_t>(std::stoi(c.read.substr(18)))) << c.read;
    EXPECT_EQ(b.substr(58, 3), std::string("\0\0\xff", 3));
    // The wait cursor is shown once and its depth returns to zero.
    EXPECT_EQ(rig.prompts.waitCount, 1);
    EXPECT_EQ(rig.prompts.waitDepth, 0);
  }
}

// A failed grab leaves no file and an earlier file as it was, and the wait
// cursor goes back in every case.
TEST(FrameGrabTest, failedGrabLeavesFilesAlone)
{
  GrabRig rig;
  rig.gl.scriptedViewport = {0, 0, 40, 30};
  // This folder does not exist, so opening the file fails.
  const std::string missing = rig.dir.file("no/such/folder/frame.bmp").string();
  EXPECT_FALSE(grabGLImage(rig.gl, rig.prompts, StereoMode::None, missing, 0, 0, 40, 30));
  EXPECT_FALSE(std::ifstream(missing).good());
  EXPECT_EQ(rig.prompts.waitDepth, 0);

  {
    // The inner scope closes the stream before the grabs run.
    std::ofstream(rig.path, std::ios::binary) << "earlier";
  }
  // A zero-sized viewport makes the grab fail.
  rig.gl.scriptedViewport = {0, 0, 0, 0};
  EXPECT_FALSE(grabGLImage(rig.gl, rig.prompts, StereoMode::None, rig.path, 0, 0, 40, 30));
  EXPECT_EQ(fileBytes(rig.path), "earlier");
  EXPECT_EQ(rig.prompts.waitDepth, 0);

  // A read that GL refuses writes nothing.
  rig.gl.scriptedViewport = {0, 0, 40, 30};
  // The recorder reports this GL error for the read.
  rig.gl.scriptedError = 0x0502;
  EXPECT_FALSE(grabGLImage(rig.gl, rig.prompts, StereoMode::None, rig.path, 0, 0, 40, 30));
  EXPECT_EQ(fileBytes(rig.path), "earlier");
  EXPECT_EQ(rig.prompts.waitDepth, 0);

  // A successful grab replaces the earlier file whole.
  rig.gl.scriptedViewport = {0, 0, 4, 2};
  EXPECT_TRUE(grabGLImage(rig.gl, rig.prompts, StereoMode::None, rig.path, 0, 0, 4, 2));
  // 4 pixels take 12 bytes, already a multiple of 4, so the file is 58 + 24 = 82 bytes.
  EXPECT_EQ(fileBytes(rig.path).size(), 58u + 12u * 2u);
}

// Counts setCaption calls, so the test can see whether an unchanged caption is set again.
struct Field : CaptionField {
  std::string caption() const override { return text; }
  void setCaption(const std::string& c) override
  {
    text = c;
    ++sets;
  }
  std::string text;
  int sets = 0;
};

TEST(FrameGrabTest, padMenuCaptionSetsOnlyANewText)
{
  Field field;
  std::string hint = "Right Mouse Button Drag for <Zoom>";
  padMenuCaption(hint, field);
  // The 34-character hint gains five spaces.
  EXPECT_EQ(hint, "Right Mouse Button Drag for <Zoom>     ");
  EXPECT_EQ(field.text, hint);
  std::string again = "Right Mouse Button Drag for <Zoom>";
  padMenuCaption(again, field);
  // The second call pads to the same text, so the caption is not set again.
  EXPECT_EQ(field.sets, 1);
}

} // namespace
} // namespace tarvek
