// Tests of the complex image workspace's spectrum views, readouts, brightness and 3-D plot.
#include "complex_image_probe.h"

#include "runtime/random_source.h"
#include "runtime/runtime_error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <utility>

namespace tarvek {
namespace {

using Probe = ComplexImageProbe;
using test::BoundWorkspace;

// The non-black pixels of a canvas as (x, y, colour).
std::vector<std::tuple<int, int, std::uint32_t>> litPixels(const PixelCanvas& canvas)
{
  // Scans row by row, so the list runs top to bottom and left to right; any non-zero word counts
  // as lit.
  std::vector<std::tuple<int, int, std::uint32_t>> lit;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      if (canvas.pixel(x, y) != 0)
        lit.emplace_back(x, y, canvas.pixel(x, y));
  return lit;
}

// The same seed always paints the same grey picture.
void fillSeededPicture(PixelCanvas& canvas, std::uint32_t seed)
{
  RandomSource random(seed);
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      canvas.setPixel(x, y, static_cast<std::uint32_t>(random.uniform() * 256.0) * 0x010101u);
}

// The phase views' fast hue index equals the rounded phase in degrees / 1.506
// everywhere: on the axes, at zero, across magnitudes and near the rounding
// boundaries of the hue scale.
TEST(ComplexImageViewsTest, hueIndexFollowsThePhaseInDegrees)
{
  auto exact = [](float re, float im) {
    // The reference rounds to the nearest step with ties to even, and values of 239.5 or more wrap
    // to hue 0.
    const double hue = Probe::phaseDegrees(re, im) / 1.506;
    return hue < 239.5 ? static_cast<int>(std::nearbyint(hue)) : 0;
  };
  // The fixed cases cover zero, the four axes, signed zeros, a tiny negative imaginary part and
  // extreme ratios.
  std::vector<std::pair<float, float>> cases = {
    {0.0f, 0.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, -1.0f}, {-0.0f, 3.0f},
    {-5.0f, -0.0f}, {1.0f, -1e-7f}, {1e30f, 1e-30f}, {3e7f, -2.5f}};
  RandomSource random(21);
  for (int i = 0; i < 200000; ++i) {
    // Magnitudes are spread evenly in log scale from 10^-4 to 10^10, with both signs on each part.
    const double scale = std::pow(10.0, random.uniform() * 14.0 - 4.0);
    cases.emplace_back(static_cast<float>((random.uniform() * 2.0 - 1.0) * scale),
                       static_cast<float>((random.uniform() * 2.0 - 1.0) * scale));
  }
  // Phases at the middle between two hue steps, (k + 0.5) · 1.506 degrees.
  for (int k = 0; k < 239; ++k) {
    // Points at radius 100 exactly between two hue steps test how the fast index breaks ties.
    const double radians = (k + 0.5) * 1.506 * std::numbers::pi / 180.0;
    cases.emplace_back(static_cast<float>(std::cos(radians) * 100.0), static_cast<float>(std::sin(radians) * 100.0));
  }
  for (const auto& [re, im] : cases)
    ASSERT_EQ(Probe::elementHue(re, im), exact(re, im)) << re << ", " << im;
  // A NaN part gives hue 0.
  EXPECT_EQ(Probe::elementHue(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0);
}

TEST(ComplexImageViewsTest, displayMapIsABijectionCentredOnZeroFrequency)
{
  BoundWorkspace w;
  std::set<std::pair<int, int>> seen;
  for (int dx = 0; dx < 512; ++dx)
    for (int dy = 0; dy < 512; ++dy)
      seen.insert(Probe::displayIndex(w.workspace, dx, dy));
  // 512 × 512 distinct indices from as many positions show that every FFT index is shown exactly
  // once.
  EXPECT_EQ(seen.size(), 512u * 512u);
  EXPECT_EQ(Probe::displayIndex(w.workspace, 255, 255), std::make_pair(0, 0));
  // Display d shows index (d − 255) mod 512: 511 gives 256 and 0 gives −255, which is 257.
  EXPECT_EQ(Probe::displayIndex(w.workspace, 511, 511), std::make_pair(256, 256));
  EXPECT_EQ(Probe::displayIndex(w.workspace, 0, 0), std::make_pair(257, 257));
}

// A uniform picture has one bright spectrum pixel, white at the centre; the
// readout sits one pixel right of and below it.
TEST(ComplexImageViewsTest, uniformPictureShowsOneCentrePixel)
{
  BoundWorkspace w;
  w.fillImage(100);
  w.workspace.runTransform(1, false);
  EXPECT_EQ(w.spectrumView.marker, "!");
  EXPECT_EQ(w.image.marker, "!");
  // Kinds 0 and 3 each show the zero frequency as one white pixel.
  for (const std::int16_t kind : {0, 3}) {
    w.workspace.setViewKind(kind, false);
    const auto lit = litPixels(w.spectrumView);
    ASSERT_EQ(lit.size(), 1u) << "kind " << kind;
    EXPECT_EQ(lit[0], std::make_tuple(255, 255, 0xFFFFFFu)) << "kind " << kind;
  }
  w.workspace.setViewKind(0, false);
  EXPECT_EQ(w.workspace.valueTextAt(255, 255), " M= 0.0");
  EXPECT_EQ(w.workspace.valueTextAt(256, 256), " M= 26214400.0");
  // Readout coordinates wrap modulo 512: 768 and −256 both become 256.
  EXPECT_EQ(w.workspace.valueTextAt(256 + 512, -256), " M= 26214400.0") << "coordinates wrap";
}

TEST(ComplexImageViewsTest, readoutPrefixFollowsTheViewKind)
{
  BoundWorkspace w;
  fillSeededPicture(w.image, 5);
  w.workspace.runTransform(1, false);
  const std::pair<std::int16_t, const char*> kinds[] = {
    {0, " M= "}, {1, " M= "}, {2, " Ph= "}, {3, " Re= "}, {4, " Im= "}};
  for (const auto& [kind, prefix] : kinds) {
    w.workspace.setViewKind(kind, true);
    const std::string text = w.workspace.valueTextAt(10, 20);
    // rfind with position 0 checks that the text starts with the prefix.
    EXPECT_EQ(text.rfind(prefix, 0), 0u) << kind << ": " << text;
    // One or two decimals.
    const auto point = text.find('.');
    ASSERT_NE(point, std::string::npos) << text;
    EXPECT_GE(text.size() - point - 1, 1u) << text;
    EXPECT_LE(text.size() - point - 1, 2u) << text;
  }
  // An unknown kind such as 7 paints nothing and gives an empty readout.
  w.workspace.setViewKind(7, false);
  EXPECT_TRUE(litPixels(w.spectrumView).empty());
  EXPECT_EQ(w.workspace.valueTextAt(10, 20), "");
}

TEST(ComplexImageViewsTest, impulsePaintsEveryPixelAtFullLevel)
{
  BoundWorkspace w;
  w.image.setPixel(0, 0, 0xFFFFFF);
  w.workspace.runTransform(1, false);
  // The mask ignores the top byte, so only the colour has to be full.
  for (const std::uint32_t word : w.spectrumView.words())
    ASSERT_EQ(word & 0xFFFFFFu, 0xFFFFFFu);
}

TEST(ComplexImageViewsTest, invertFlagInvertsTheSpectrumLevels)
{
  BoundWorkspace w;
  w.fillImage(100);
  w.workspace.setInverted(1, true);
  w.workspace.runTransform(1, false);
  // With view 1 inverted, the bright centre turns black and the empty rest turns white.
  EXPECT_EQ(w.spectrumView.pixel(255, 255), 0u);
  EXPECT_EQ(w.spectrumView.pixel(0, 0), 0xFFFFFFu);
}

TEST(ComplexImageViewsTest, brightnessStepsAndRedraws)
{
  BoundWorkspace w;
  w.fillImage(100);
  w.workspace.runTransform(1, false);
  for (int i = 0; i < 20; ++i)
    w.workspace.changeBrightness(-1);
  // After twenty downward steps the brightness is 0.5; one step up multiplies it by 1.11.
  EXPECT_FLOAT_EQ(Probe::brightness(w.workspace), 0.5f);
  // The centre pixel shows the level at half brightness.
  EXPECT_EQ(w.spectrumView.pixel(255, 255), 128u * 0x010101u);
  w.workspace.changeBrightness(1);
  EXPECT_FLOAT_EQ(Probe::brightness(w.workspace), 0.5f * 1.11f);
  EXPECT_NEAR(Probe::brightness(w.workspace), 0.555, 1e-6);

  // A brightness of 0 or less leaves the stored brightness as it was.
  w.workspace.redrawView(1, 0.0f);
  EXPECT_NEAR(Probe::brightness(w.workspace), 0.555, 1e-6);
  w.workspace.redrawView(1, -1.0f);
  EXPECT_NEAR(Probe::brightness(w.workspace), 0.555, 1e-6);

  const std::vector<std::uint32_t> before(w.spectrumView.words().begin(), w.spectrumView.words().end());
  const std::vector<std::uint32_t> resultBefore(w.result.words().begin(), w.result.words().end());
  // Redrawing view 2 stores the brightness but repaints neither the spectrum canvas nor the result
  // canvas.
  w.workspace.redrawView(2, 3.0f);
  EXPECT_FLOAT_EQ(Probe::brightness(w.workspace), 3.0f);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), w.spectrumView.words().begin()));
  EXPECT_TRUE(std::equal(resultBefore.begin(), resultBefore.end(), w.result.words().begin()));
}

// Under the square-root scale the steps change the gain, which kind 2 (the
// phase, whose plot heights are levels) ignores in favour of the brightness.
TEST(ComplexImageViewsTest, squareRootScaleUsesGainExceptForThePhase)
{
  BoundWorkspace w(64);
  fillSeededPicture(w.image, 8);
  w.workspace.runTransform(1, false);
  // The square-root scale is set after the transform, and the later steps use it.
  w.workspace.setScale(1);
  auto snapshot = [&w] {
    return std::vector<std::uint32_t>(w.spectrumView.words().begin(), w.spectrumView.words().end());
  };

  w.workspace.setViewKind(0, false);
  const auto magnitudeBefore = snapshot();
  w.workspace.changeBrightness(1);
  EXPECT_FLOAT_EQ(Probe::gain(w.workspace), 1.11f);
  EXPECT_FLOAT_EQ(Probe::brightness(w.workspace), 1.0f);
  EXPECT_NE(snapshot(), magnitudeBefore) << "kind 0 follows the gain";

  w.workspace.setViewKind(2, true);
  w.workspace.drawSpectrumBars();
  const auto phaseAtGain = snapshot();
  w.workspace.changeBrightness(1);
  w.workspace.drawSpectrumBars();
  EXPECT_EQ(snapshot(), phaseAtGain) << "kind 2 ignores the gain";
  w.workspace.redrawView(1, 0.5f);
  w.workspace.drawSpectrumBars();
  EXPECT_NE(snapshot(), phaseAtGain) << "kind 2 follows the brightness";
}

TEST(ComplexImageViewsTest, profileOfAnEmptySpectrumIsZeroWithMaximumOne)
{
  BoundWorkspace w;
  // One spare place filled with −1 shows that nothing is written past N.
  std::vector<float> profile(513, -1.0f);
  float max = 0.0f;
  w.workspace.magnitudeProfile(profile, max, 3.0f, 40.0f);
  // An empty spectrum reports a maximum of 1, not 0.
  EXPECT_FLOAT_EQ(max, 1.0f);
  for (int i = 0; i < 512; ++i)
    ASSERT_EQ(profile[i], 0.0f) << i;
  EXPECT_EQ(profile[512], -1.0f) << "only N places are written";

  std::vector<float> tooShort(511);
  // A profile buffer shorter than N is refused.
  EXPECT_THROW(w.workspace.magnitudeProfile(tooShort, max, 0.0f, 0.0f), RuntimeError);
}

TEST(ComplexImageViewsTest, profileReadsTheRowBelowTheDisplayRow)
{
  BoundWorkspace w;
  w.fillImage(100);
  w.workspace.runTransform(1, false);
  std::vector<float> profile(512);
  float max = 0.0f;
  // Display row 256 reads FFT row 0, whose element 0 sits at place 256.
  w.workspace.magnitudeProfile(profile, max, 0.0f, 256.0f);
  EXPECT_FLOAT_EQ(max, 26214400.0f);
  EXPECT_FLOAT_EQ(profile[256], 26214400.0f);
  // The neighbouring place stays 0, because a uniform picture has no other frequency.
  EXPECT_EQ(profile[255], 0.0f);
}

TEST(ComplexImageViewsTest, lookupTablesReplaceGreyAndHue)
{
  BoundWorkspace w;
  w.fillImage(100);
  w.workspace.runTransform(1, false);
  std::vector<std::uint32_t> table(256, 0x00FF00u);
  const std::vector<std::uint32_t> before = {w.spectrumView.words().begin(), w.spectrumView.words().end()};
  // A table of 255 entries is refused and changes nothing: the grey table and the canvas stay as
  // they were.
  EXPECT_THROW(w.workspace.setLookupTable(1, std::span(table).first(255), false), RuntimeError);
  EXPECT_EQ(Probe::greyTable(w.workspace)[0], 0u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), w.spectrumView.words().begin()));

  w.workspace.setLookupTable(1, table, false);
  // Replacing view 1's table repaints at once, and the new table becomes the current one.
  EXPECT_EQ(w.spectrumView.pixel(0, 0), 0x00FF00u);
  EXPECT_EQ(Probe::currentTable(w.workspace)[7], 0x00FF00u);
  w.workspace.setLookupTable(2, table, true);
  EXPECT_EQ(Probe::hueTable(w.workspace)[7], 0x00FF00u);
}

// A NaN in a plane (which a replaced spectrum could bring) paints as full
// level in the spectrum views and ends a result painting with a message.
TEST(ComplexImageViewsTest, notANumberNeverLeavesTheTables)
{
  BoundWorkspace w(8);
  w.fillImage(50);
  w.workspace.runTransform(1, false);
  // The NaN is written into the spectrum after the transform, so only painting meets it.
  Probe::spectrum(w.workspace)[3].re = std::numeric_limits<float>::quiet_NaN();
  for (std::int16_t kind = 0; kind <= 4; ++kind) {
    w.workspace.setViewKind(kind, false);
    w.workspace.drawSpectrumBars();
  }
  EXPECT_TRUE(w.prompts.messages().empty());

  w.result.clear(0x123456);
  // Element 0 gives the result plane a non-zero maximum, so the painting goes on until it reaches
  // the NaN at element 5.
  Probe::resultPlane(w.workspace)[0] = {1.0f, 0.0f};
  Probe::resultPlane(w.workspace)[5].re = std::numeric_limits<float>::quiet_NaN();
  w.workspace.redrawView(0, 0.0f);
  ASSERT_EQ(w.prompts.messages().size(), 1u);
  EXPECT_EQ(w.prompts.messages()[0].text.rfind("Error in DrawFT: ", 0), 0u);
  EXPECT_EQ(w.result.pixel(0, 0), 0x123456u) << "the view keeps what it showed";
}

// The plot of a uniform picture is one white bar: the zero frequency at
// display (255, 255) goes to column 188, foot at row 218 (drawn over by the
// next pixel of its row), top at row 90.
TEST(ComplexImageViewsTest, plotOfAUniformPictureIsOneBar)
{
  BoundWorkspace w;
  w.fillImage(100);
  w.workspace.runTransform(1, false);
  w.workspace.drawSpectrumBars();
  EXPECT_EQ(w.spectrumView.marker, "3D");
  const auto lit = litPixels(w.spectrumView);
  // Rows 90 to 217 are 128 pixels, all of them in the bar.
  ASSERT_EQ(lit.size(), 128u);
  for (const auto& [x, y, colour] : lit) {
    EXPECT_EQ(x, 188);
    EXPECT_GE(y, 90);
    EXPECT_LE(y, 217);
    EXPECT_EQ(colour, 0xFFFFFFu);
  }
  EXPECT_TRUE(w.prompts.messages().empty());
}

} // namespace
} // namespace tarvek
