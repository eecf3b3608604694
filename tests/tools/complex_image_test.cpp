// Tests of the complex image workspace: colour tables, settings and the transform runs.
#include "complex_image_probe.h"

#include "runtime/random_source.h"
#include "runtime/runtime_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarvek {
namespace {

using Probe = ComplexImageProbe;
using test::BoundWorkspace;
using test::FakePrompts;

// These read the channels of a 0xRRGGBB word: red is bits 16 to 23 and blue is the low byte.
std::uint32_t red(std::uint32_t c) { return (c >> 16) & 0xFF; }
std::uint32_t green(std::uint32_t c) { return (c >> 8) & 0xFF; }
std::uint32_t blue(std::uint32_t c) { return c & 0xFF; }

// The tables are built at construction from the 0..239 colour conversion.
TEST(ComplexImageTablesTest, constructionBuildsTheColourTables)
{
  FakePrompts prompts;
  RandomSource random;
  const ComplexImage c(prompts, random);
  // Grey entry i carries i in all three channels, for example 100 gives 0x646464.
  for (std::uint32_t i = 0; i < 256; ++i)
    ASSERT_EQ(Probe::greyTable(c)[i], i * 0x010101u) << i;
  // The grey table is the current table until a view or a lookup table changes it.
  EXPECT_EQ(Probe::currentTable(c), Probe::greyTable(c));
  // Hue 0 at lightness 128/239 is not pure red: p = 2l − 1 gives 18.
  const std::uint32_t hue0 = Probe::hueTable(c)[0];
  EXPECT_EQ(red(hue0), 255u);
  EXPECT_EQ(green(hue0), 18u);
  EXPECT_EQ(blue(hue0), 18u);
  // Index 255 is the middle of the real and imaginary tables, which reach at least index 510, and
  // it shows black there.
  EXPECT_EQ(Probe::realTable(c)[255], 0u);
  EXPECT_EQ(Probe::imagTable(c)[255], 0u);
  // Lightness 255/239 is above 1 and clamps to white.
  EXPECT_EQ(Probe::realTable(c)[0], 0xFFFFFFu);
  EXPECT_EQ(Probe::realTable(c)[510], 0xFFFFFFu);
  // Brightness and gain both start at 1, so the first painting is unscaled.
  EXPECT_FLOAT_EQ(Probe::brightness(c), 1.0f);
  EXPECT_FLOAT_EQ(Probe::gain(c), 1.0f);
}

TEST(ComplexImageTablesTest, hslConversionPlacesChannelsByOrder)
{
  // At saturation 0, the lightness alone decides the result: 239 is white and 0 is black.
  EXPECT_EQ(Probe::hslToRgb(0, 0, 239, true), 0xFFFFFFu);
  EXPECT_EQ(Probe::hslToRgb(0, 0, 0, true), 0u);
  const std::uint32_t ordinary = Probe::hslToRgb(0, 239, 120, false);
  const std::uint32_t pixel = Probe::hslToRgb(0, 239, 120, true);
  // pixelOrder moves the hue-0 channel from the low byte into bits 16 to 23.
  EXPECT_EQ(ordinary & 0xFF, 255u);
  EXPECT_EQ(red(pixel), 255u);
  // The other channels are p = 2·120/239 − 1 of 255, about 1; the blue test
  // 3t < 2 sits on a tie, so allow one step.
  EXPECT_NEAR(static_cast<double>(green(ordinary)), 1.0, 1.0);
  EXPECT_NEAR(static_cast<double>(red(ordinary)), 1.0, 1.0);
  EXPECT_NEAR(static_cast<double>(green(pixel)), 1.0, 1.0);
  EXPECT_NEAR(static_cast<double>(blue(pixel)), 1.0, 1.0);
}

TEST(ComplexImageSettingsTest, storesSizesAndInvertFlags)
{
  FakePrompts prompts;
  RandomSource random;
  ComplexImage c(prompts, random);
  // Sizes round halves to even: 10.5 gives 10 and 11.5 gives 12.
  c.setImageSize(10.5f, 11.5f);
  EXPECT_EQ(c.imageWidth, 10);
  EXPECT_EQ(c.imageHeight, 12);
  // A refused height leaves the width untouched as well, so nothing is applied before the check.
  EXPECT_THROW(c.setImageSize(1.0f, 40000.0f), RuntimeError);
  EXPECT_EQ(c.imageWidth, 10);
  EXPECT_EQ(c.imageHeight, 12);

  // Views 0, 1 and 2 each keep their own flag; both the setter and the getter throw for -1 and 3.
  EXPECT_FALSE(c.isInverted(1));
  c.setInverted(1, true);
  EXPECT_TRUE(c.isInverted(1));
  EXPECT_FALSE(c.isInverted(0));
  EXPECT_FALSE(c.isInverted(2));
  for (const std::int16_t view : {-1, 3}) {
    EXPECT_THROW(c.setInverted(view, true), RuntimeError) << view;
    EXPECT_THROW(c.isInverted(view), RuntimeError) << view;
  }
  c.setDrawMode(4);
  EXPECT_EQ(c.drawMode, 4);
}

TEST(ComplexImageSettingsTest, dimensionMustBeAPowerOfTwoUpTo2048)
{
  FakePrompts prompts;
  RandomSource random;
  ComplexImage c(prompts, random);
  // The refused sizes cover non-powers of two (500, 3), values too small (0, 1), a negative value
  // and one above 2048; each message contains the number.
  for (const std::int32_t n : {500, 0, 1, -2, 4096, 3}) {
    try {
      c.setTransformSize(n);
      ADD_FAILURE() << n << " was accepted";
    } catch (const RuntimeError& e) {
      EXPECT_NE(std::string(e.what()).find(std::to_string(n)), std::string::npos) << e.what();
    }
  }
  // 2 is the smallest accepted size and 2048 the largest.
  for (const std::int32_t n : {2, 64, 2048})
    EXPECT_NO_THROW(c.setTransformSize(n)) << n;
}

// Nothing paints, transforms or writes a message before it is bound.
TEST(ComplexImageSettingsTest, unboundWorkspaceRefusesToPaint)
{
  FakePrompts prompts;
  PixelCanvas canvas(8, 8);
  RandomSource random;
  ComplexImage c(prompts, random);
  c.setTransformSize(8);
  // A transform needs both the canvases and the message label; binding the canvases alone still
  // throws.
  EXPECT_THROW(c.runTransform(1, false), RuntimeError);
  EXPECT_THROW(c.showMessage("text"), RuntimeError);
  EXPECT_THROW(c.redrawView(1, 0.0f), RuntimeError);
  EXPECT_THROW(c.drawSpectrumBars(), RuntimeError);
  c.setCanvases(canvas, canvas, canvas);
  EXPECT_THROW(c.runTransform(1, false), RuntimeError) << "no label yet";
  // waitDepth 0 shows that any wait started by the failed calls was also ended.
  EXPECT_EQ(prompts.waitDepth, 0);
}

TEST(ComplexImageTransformTest, impulseAtOriginGivesAFlatSpectrum)
{
  BoundWorkspace w;
  // An impulse of 255 at the origin transforms to 255 in every element, with imaginary part 0.
  w.image.setPixel(0, 0, 0xFFFFFF);
  w.workspace.runTransform(1, false);
  for (const auto& e : Probe::spectrum(w.workspace)) {
    ASSERT_EQ(e.re, 255.0f);
    ASSERT_EQ(e.im, 0.0f);
  }
  // Dark on average: the contrast colour is white.
  EXPECT_EQ(w.workspace.contrastColor, 0xFFFFFFu);
  // Each run ends its wait, and one run makes exactly one wait.
  EXPECT_EQ(w.prompts.waitDepth, 0);
  EXPECT_EQ(w.prompts.waitCount, 1);
}

TEST(ComplexImageTransformTest, uniformGreyHasOnlyTheZeroFrequency)
{
  BoundWorkspace w;
  w.fillImage(100);
  w.workspace.runTransform(1, false);
  const auto& s = Probe::spectrum(w.workspace);
  // The forward transform is a plain sum: 100 × 512 × 512 = 26214400.
  EXPECT_EQ(s[0].re, 26214400.0f);
  EXPECT_EQ(s[0].im, 0.0f);
  for (std::size_t k = 1; k < s.size(); ++k) {
    ASSERT_EQ(s[k].re, 0.0f) << k;
    ASSERT_EQ(s[k].im, 0.0f) << k;
  }
  w.fillImage(200);
  w.workspace.runTransform(1, false);
  // A bright average turns the contrast colour to black.
  EXPECT_EQ(w.workspace.contrastColor, 0u) << "bright on average";
}

// Only the blue byte is the level; the grab takes exactly N × N pixels,
// cropping a larger canvas and reading black beyond a smaller one.
TEST(ComplexImageTransformTest, grabTakesTheLowByteOfNByNPixels)
{
  // Side 16 is cropped to the 8 × 8 transform, and side 4 is padded with black.
  for (const int side : {16, 4}) {
    FakePrompts prompts;
    PixelCanvas image(side, side);
    PixelCanvas view(8, 8);
    RandomSource random;
    ComplexImage c(prompts, random);
    c.setMessageLabel([](const std::string&) {});
    c.setCanvases(image, view, view);
    c.setTransformSize(8);
    image.clear(0xABCD07);
    // The grab happens when the transform runs, so a picture painted after binding counts.
    c.runTransform(1, false);
    const int inside = std::min(side, 8);
    // The low byte of 0xABCD07 is 7, so the sum is 7 × 8 × 8 = 448 for side 16 and 7 × 4 × 4 = 112
    // for side 4.
    EXPECT_EQ(Probe::spectrum(c)[0].re, 7.0f * inside * inside) << side;
  }
}

TEST(ComplexImageTransformTest, forwardThenBackReturnsThePicture)
{
  BoundWorkspace w;
  RandomSource random(99);
  std::vector<int> levels(512 * 512);
  for (int y = 0; y < 512; ++y) {
    for (int x = 0; x < 512; ++x) {
      const int level = static_cast<int>(random.uniform() * 256.0);
      // Levels are stored at x·512 + y, the order in which the test compares them with the result
      // plane.
      levels[static_cast<std::size_t>(x) * 512 + y] = level;
      w.image.setPixel(x, y, static_cast<std::uint32_t>(level) * 0x010101u);
    }
  }
  w.workspace.runTransform(1, false);
  // Kind 1 is forward and 0 is back; the back run scales by N², so the round trip returns the
  // levels within 1e-3.
  w.workspace.runTransform(0, false);
  const auto& plane = Probe::resultPlane(w.workspace);
  for (std::size_t k = 0; k < plane.size(); ++k) {
    ASSERT_NEAR(plane[k].re, levels[k], 1e-3) << k;
    ASSERT_EQ(plane[k].im, 0.0f);
  }
  EXPECT_EQ(w.result.marker, "!");
  EXPECT_EQ(w.image.marker, "!");
  // The result view stretches the levels between 0 and the largest.
  const int largest = *std::max_element(levels.begin(), levels.end());
  for (const int x : {0, 17, 300}) {
    const std::uint32_t shown = w.result.pixel(x, 5);
    EXPECT_EQ(shown, (shown & 0xFF) * 0x010101u);
    // The shown grey is level × 255 / largest, within one step of rounding.
    EXPECT_NEAR(static_cast<double>(shown & 0xFF), levels[static_cast<std::size_t>(x) * 512 + 5] * 255.0 / largest, 1.0);
  }
}

// A black picture or an empty spectrum ends quietly: nothing painted, no
// marker set, the contrast colour kept.
TEST(ComplexImageTransformTest, allZeroInputEndsQuietly)
{
  BoundWorkspace w;
  w.spectrumView.clear(0x123456);
  w.result.clear(0x123456);
  // The contrast colour is preset so that any change by a run would show.
  w.workspace.contrastColor = 0x42;
  w.workspace.runTransform(1, false);
  w.workspace.runTransform(0, false);
  EXPECT_EQ(w.spectrumView.pixel(100, 100), 0x123456u);
  EXPECT_EQ(w.result.pixel(100, 100), 0x123456u);
  EXPECT_EQ(w.image.marker, "");
  EXPECT_EQ(w.spectrumView.marker, "");
  EXPECT_EQ(w.result.marker, "");
  EXPECT_EQ(w.workspace.contrastColor, 0x42u);
  // An all-zero input raises no message, as well as painting nothing.
  EXPECT_TRUE(w.prompts.messages().empty());
  EXPECT_EQ(w.prompts.waitDepth, 0);
}

TEST(ComplexImageTransformTest, statusTextNamesTheFilter)
{
  struct Case {
    bool on, low, high, custom;
    const char* text;
  };
  // The label ends with the filter's name; a filter that is off adds nothing, and the radius shows
  // one decimal.
  const Case cases[] = {
    {false, false, false, false, ""},
    {true, true, false, false, " (Low-pass filter r=12.5)"},
    {true, false, true, false, " (High-pass filter r=12.5)"},
    {true, false, false, true, " (Custom filter)"},
  };
  for (const Case& c : cases) {
    BoundWorkspace w(8);
    w.workspace.filterOn = c.on;
    w.workspace.filterLowPass = c.low;
    w.workspace.filterHighPass = c.high;
    w.workspace.filterCustom = c.custom;
    w.workspace.filterRadius = 12.5f;
    w.workspace.runTransform(1, false);
    // Checked before back(), which an empty vector does not allow.
    ASSERT_FALSE(w.label.empty());
    EXPECT_EQ(w.label.back(), c.text);
  }
}

// A failing repaint of the window ends the painting with one message.
TEST(ComplexImageTransformTest, paintingErrorBecomesOneMessage)
{
  BoundWorkspace w(8);
  w.fillImage(50);
  // A throwing repaint is caught by the run and reported once, its text behind "Error in DrawFT:
  // ".
  w.spectrumView.onChange = [] { throw RuntimeError("no surface"); };
  w.workspace.runTransform(1, false);
  const auto messages = w.prompts.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Error in DrawFT: no surface");
}

} // namespace
} // namespace tarvek
