// The complex image workspace: a grey picture, its 2-D spectrum and views of both.
#include "tools/complex_image.h"

#include "platform/prompts.h"
#include "runtime/int_convert.h"
#include "runtime/math_util.h"
#include "runtime/number_format.h"
#include "runtime/path_util.h"
#include "runtime/print_form.h"
#include "runtime/random_source.h"
#include "runtime/runtime_error.h"
#include "tools/fourier_transform.h"
#include "tools/pixel_canvas.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>

namespace tarvek {

namespace {

constexpr double kDegree = 0.017453292522222223;
// Spectrum mode colours by magnitude at centred display positions. Picture mode greys by the real
// part at plain positions.
constexpr int kSpectrumMode = 1;
constexpr int kPictureMode = 0;

int roundToInt(double x)
{
  return static_cast<int>(std::nearbyint(x));
}

// Squaring in double keeps a large float component from overflowing before the root is taken.
double magnitude(const ComplexImage::Element& e)
{
  return std::sqrt(static_cast<double>(e.re) * e.re + static_cast<double>(e.im) * e.im);
}

// The hue index 0..239 of a phase of 0..360 degrees; 0 for a NaN phase.
int phaseHue(float phase)
{
  // Example: a phase of 180 gives 119.52, so hue 120. A phase of 360 gives 239.04, so hue 239. A
  // NaN fails both comparisons and yields 0.
  const double hue = phase / 1.506;
  return hue >= 0.0 && hue < 239.5 ? roundToInt(hue) : 0;
}

// The unrounded hue position (phase / 1.506) of re + i·im, from a polynomial
// arctangent whose error stays below 2e-8 rad, several times faster than the
// library's.
double approximateHue(float re, float im)
{
  const double x = std::fabs(static_cast<double>(re));
  const double y = std::fabs(static_cast<double>(im));
  // This avoids 0/0 for a zero element, whose hue becomes 0.
  if (x == 0.0 && y == 0.0)
    return 0.0;
  // t lies in 0..1. The polynomial covers that octant, and the branches below reflect the angle
  // into the other seven.
  const double t = std::min(x, y) / std::max(x, y);
  const double t2 = t * t;
  const double p =
    ((((((((0.0028662257 * t2 - 0.0161657367) * t2 + 0.0429096138) * t2 - 0.0752896400) * t2 +
         0.1065626393) * t2 - 0.1420889944) * t2 + 0.1999355085) * t2 - 0.3333314528) * t2 + 1.0);
  double angle = t * p;
  if (y > x)
    angle = std::numbers::pi / 2.0 - angle;
  if (re < 0.0f)
    angle = std::numbers::pi - angle;
  // Example: re=0, im=-1 gives t=0 and angle π/2, then 2π−π/2. That is 270 degrees, a position of
  // 179.28.
  if (im < 0.0f)
    angle = 2.0 * std::numbers::pi - angle;
  return angle * (180.0 / std::numbers::pi / 1.506);
}

// "<what> n × n elements, not N × N."
std::string sizeMismatch(const std::string& what, std::int32_t n, std::int32_t grid)
{
  return what + std::to_string(n) + " × " + std::to_string(n) + " elements, not " + std::to_string(grid) +
         " × " + std::to_string(grid) + ".";
}

int wrap(std::int64_t value, std::int32_t n)
{
  // C++ % keeps the sign of the dividend, so n is added and % taken again. Example: value -1, n 8
  // gives -1, then 7, then 7. Callers pass a positive n.
  return static_cast<int>(((value % n) + n) % n);
}

} // namespace

// A negative size becomes 0. Storage is x-major, then y, with two floats per element: part 0 real,
// part 1 imaginary.
SpectrumArray::SpectrumArray(std::int32_t n) : m_size(std::max(n, 0)), m_values(static_cast<std::size_t>(m_size) * m_size * 2, 0.0f) {}

std::size_t SpectrumArray::offset(std::int32_t x, std::int32_t y, std::int32_t part) const
{
  // Every access is range checked. Example with size 4: (1,2,1) sits at (1*4+2)*2+1 = 13.
  if (x < 0 || y < 0 || part < 0 || x >= m_size || y >= m_size || part > 1)
    throw RuntimeError("The spectrum array has no element (" + std::to_string(x) + ", " +
                       std::to_string(y) + ", " + std::to_string(part) + ").");
  return (static_cast<std::size_t>(x) * m_size + y) * 2 + part;
}

float& SpectrumArray::at(std::int32_t x, std::int32_t y, std::int32_t part)
{
  return m_values[offset(x, y, part)];
}

float SpectrumArray::at(std::int32_t x, std::int32_t y, std::int32_t part) const
{
  return m_values[offset(x, y, part)];
}

ComplexImage::ComplexImage(Prompts& prompts, RandomSource& random)
    : m_prompts(prompts), m_random(random)
{
  for (int i = 0; i <= 255; ++i) {
    // Multiplying by 0x010101 copies the level into all three colour bytes, giving a grey.
    greyTable[i] = static_cast<std::uint32_t>(i) * 0x010101u;
    hueTable[i] = hslToRgb(roundToInt(i / 255.0 * 239), 239, 128, true);
    // realTable and imagTable are indexed 255±level: positive values use one hue, negative the
    // other. At i=0 both writes hit index 255, and both give black at lightness 0.
    realTable[255 + i] = hslToRgb(239, 239, i, true);
    realTable[255 - i] = hslToRgb(120, 239, i, true);
    imagTable[255 + i] = hslToRgb(90, 239, i, true);
    imagTable[255 - i] = hslToRgb(209, 239, i, true);
  }
  // View kind 0 starts with the grey table; rebuildCurrentTable switches it when the view kind
  // changes.
  currentTable = greyTable;
  // View kind 1 colours every pixel by hue 0..239 and level 0..255.
  phaseLightTable.resize(240 * 256);
  for (int hue = 0; hue < 240; ++hue)
    for (int level = 0; level < 256; ++level)
      phaseLightTable[static_cast<std::size_t>(hue) * 256 + level] =
        hslToRgb(hue, 239, roundToInt(level / 255.0 * 239.0), true);
}

// Standard HSL to RGB with all three inputs on a 0..239 scale. Example: hue 0, saturation 239,
// lightness 120 gives q=1 and p≈0.004, so red 255, green 1, blue 1. pixelOrder puts red in bits
// 16..23; otherwise red and blue swap places.
std::uint32_t ComplexImage::hslToRgb(int hue, int saturation, int lightness, bool pixelOrder)
{
  const double h = hue / 239.0;
  const double s = saturation / 239.0;
  const double l = lightness / 239.0;
  double rgb[3] = {l, l, l};
  if (s != 0.0) {
    const double q = l < 0.5 ? l * (1.0 + s) : l + s - l * s;
    const double p = 2.0 * l - q;
    const double targets[3] = {h + 1.0 / 3.0, h, h - 1.0 / 3.0};
    for (int c = 0; c < 3; ++c) {
      double t = targets[c];
      if (t < 0.0)
        t += 1.0;
      if (t > 1.0)
        t -= 1.0;
      if (6.0 * t < 1.0)
        rgb[c] = p + (q - p) * 6.0 * t;
      else if (2.0 * t < 1.0)
        rgb[c] = q;
      else if (3.0 * t < 2.0)
        rgb[c] = p + (q - p) * (2.0 / 3.0 - t) * 6.0;
      else
        rgb[c] = p;
    }
  }
  std::uint32_t part[3];
  for (int c = 0; c < 3; ++c)
    part[c] = static_cast<std::uint32_t>(std::clamp(roundToInt(rgb[c] * 255.0), 0, 255));
  return pixelOrder ? (part[0] << 16) | (part[1] << 8) | part[2]
                    : (part[2] << 16) | (part[1] << 8) | part[0];
}

int ComplexImage::elementHue(const Element& e)
{
  // The fast position rounds like the exact phase unless it lies within
  // 0.001 of a rounding boundary (its error is below 1e-5); NaN fails the
  // test as well.
  const double hue = approximateHue(e.re, e.im);
  if (std::fabs(hue - std::floor(hue) - 0.5) >= 1e-3 && hue >= 0.0 && hue < 239.5)
    return roundToInt(hue);
  return phaseHue(phaseDegrees(e.re, e.im));
}

float ComplexImage::phaseDegrees(float re, float im)
{
  float degrees = static_cast<float>(angle2pi(im, re) / kDegree);
  // A negative result moves up by 360, so the phase lies in 0..360.
  if (degrees < 0.0f)
    degrees += 360.0f;
  return degrees;
}

// x and y are offsets from the grid centre and wrap around. Example with N=8: x=-5 gives 4-5=-1,
// which wraps to column 7.
std::string ComplexImage::valueTextAt(float x, float y)
{
  if (gridWidth == 0)
    return {};
  const int ix = wrap(roundToInt32(gridWidth / 2 + static_cast<double>(x)), gridWidth);
  const int iy = wrap(roundToInt32(gridHeight / 2 + static_cast<double>(y)), gridHeight);
  const Element& e = spectrum[at(ix, iy)];
  switch (viewKind) {
  case 0:
  case 1:
    return " M= " + formatWithMask(magnitude(e), "0.0#");
  case 2:
    return " Ph= " + formatWithMask(phaseDegrees(e.re, e.im), "0.0#");
  case 3:
    return " Re= " + formatWithMask(e.re, "0.0#");
  case 4:
    return " Im= " + formatWithMask(e.im, "0.0#");
  default:
    return {};
  }
}

// noRedraw lets the kind change before canvases exist. redrawView would throw then, and it throws
// before resultCanvas is read below.
void ComplexImage::setViewKind(std::int16_t kind, bool noRedraw)
{
  viewKind = kind;
  rebuildCurrentTable();
  if (noRedraw)
    return;
  redrawView(1, 0.0f);
  if (resultCanvas->marker == "3D")
    drawSpectrumBars();
}

// Only the first 256 colours are taken. which=1 replaces the grey table and which=2 the hue table;
// any other value copies nothing but still rebuilds the current table.
void ComplexImage::setLookupTable(std::int16_t which, std::span<const std::uint32_t> table,
                                  bool noRedraw)
{
  if (table.size() < greyTable.size())
    throw RuntimeError("A colour table needs 256 colours, not " + std::to_string(table.size()) + ".");
  if (which == 1)
    std::copy_n(table.begin(), greyTable.size(), greyTable.begin());
  else if (which == 2)
    std::copy_n(table.begin(), hueTable.size(), hueTable.begin());
  rebuildCurrentTable();
  if (!noRedraw)
    redrawView(1, 0.0f);
}

void ComplexImage::setDrawMode(std::int16_t mode)
{
  drawMode = mode;
}

void ComplexImage::setScale(std::int16_t kind)
{
  sqrtScale = kind == 1;
  // Passing -1 keeps the present brightness, since redrawView only takes positive values.
  redrawView(1, -1.0f);
}

void ComplexImage::setCanvases(PixelCanvas& image, PixelCanvas& spectrumView, PixelCanvas& result)
{
  imageCanvas = &image;
  spectrumCanvas = &spectrumView;
  resultCanvas = &result;
}

void ComplexImage::setMessageLabel(std::function<void(const std::string&)> label)
{
  messageLabel = std::move(label);
}

// A power of two has a single bit set, so n&(n-1) is 0. Example: 8&7=0 is accepted, 6&5=4 is
// refused. The limit of 2048 keeps indices within the int16 fields of displayIndex.
void ComplexImage::setTransformSize(std::int32_t n)
{
  if (n < 2 || n > 2048 || (n & (n - 1)) != 0)
    throw RuntimeError("The transform size " + std::to_string(n) +
                       " is not a power of two from 2 to 2048.");
  gridWidth = n;
  gridHeight = n;
  pointCount = n * n;
  spectrum.assign(static_cast<std::size_t>(pointCount), Element{});
  resultPlane.assign(static_cast<std::size_t>(pointCount), Element{});
  // The display map depends on N alone, so it is built once here.
  displayIndex.assign(static_cast<std::size_t>(pointCount), IndexPair{});
  // displayPosition reads gridWidth, so this loop must follow the assignment above. The map is the
  // inverse of displayPosition: display cell back to FFT index.
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      displayIndex[at(displayPosition(x), displayPosition(y))] = {static_cast<std::int16_t>(x),
                                                                 static_cast<std::int16_t>(y)};
}

void ComplexImage::setInverted(std::int16_t view, bool flag)
{
  if (view < 0 || view > 2)
    throw RuntimeError("The view " + std::to_string(view) + " is not 0, 1 or 2.");
  // Index 1 is the spectrum view and 2 the result view, as drawPlane uses them.
  invertFlags[view] = flag;
}

bool ComplexImage::isInverted(std::int16_t view) const
{
  if (view < 0 || view > 2)
    throw RuntimeError("The view " + std::to_string(view) + " is not 0, 1 or 2.");
  return invertFlags[view];
}

void ComplexImage::paintAll() {}

void ComplexImage::setImageInverted(bool flag)
{
  invertImageFlag = flag;
}

void ComplexImage::setHistogramShown(bool flag)
{
  showHistogramFlag = flag;
}

void ComplexImage::setColorImageShown(bool flag)
{
  showColorImageFlag = flag;
}

void ComplexImage::setImageSize(float width, float height)
{
  const std::int16_t w = roundToInt16(width);
  const std::int16_t h = roundToInt16(height);
  imageWidth = w;
  imageHeight = h;
}

// This throws rather than dropping text when no label callback was set.
void ComplexImage::showMessage(const std::string& text)
{
  if (!messageLabel)
    throw RuntimeError("The image workspace has no canvas yet.");
  messageLabel(text);
}

void ComplexImage::runTransform(std::int16_t direction, bool resetBrightness)
{
  requireBound();
  if (gridWidth == 0)
    throw RuntimeError("The image workspace has no size yet.");
  WaitCursor wait(m_prompts);
  if (resetBrightness)
    brightness = 0.0f;
  if (!filterOn)
    showMessage("");
  if (filterLowPass)
    showMessage(" (Low-pass filter r=" + numberText(filterRadius) + ")");
  if (filterHighPass)
    showMessage(" (High-pass filter r=" + numberText(filterRadius) + ")");
  if (filterCustom)
    showMessage(" (Custom filter)");

  const int n = gridWidth;
  const std::int32_t lengths[2] = {n, n};
  const auto count = static_cast<std::size_t>(pointCount);
  // Slot 0 stays unused. Element k keeps its real part at 2k+1 and its imaginary part at 2k+2.
  std::vector<float> buffer(2 * count + 1, 0.0f);

  // A direction below 1 runs the inverse: spectrum to result picture. Otherwise the image canvas
  // goes to the spectrum.
  if (direction < 1) {
    resultPlane.assign(count, Element{});
    bool anyReal = false;
    for (std::size_t k = 0; k < count; ++k) {
      // Every value is divided by the point count before the inverse run.
      buffer[2 * k + 1] = spectrum[k].re / static_cast<float>(pointCount);
      buffer[2 * k + 2] = spectrum[k].im / static_cast<float>(pointCount);
      anyReal = anyReal || buffer[2 * k + 1] != 0.0f;
    }
    // With no real part anywhere, the cleared result plane is left undrawn and the canvases keep
    // their markers.
    if (!anyReal)
      return;
    applyFilters(buffer);
    fourierTransform(buffer, lengths, -1);
    // Only the real part of the inverse is kept; the result's imaginary parts stay 0.
    for (std::size_t k = 0; k < count; ++k)
      resultPlane[k].re = buffer[2 * k + 1];
    drawPlane(resultPlane, n, n, *resultCanvas, kPictureMode, invertFlags[2]);
    resultCanvas->marker = "!";
    imageCanvas->marker = "!";
    return;
  }

  spectrum.assign(count, Element{});
  // The grey level is the low byte; black beyond a canvas smaller than N × N.
  const std::span<const std::uint32_t> words = imageCanvas->words();
  const int columns = std::min(n, imageCanvas->width());
  const int rows = std::min(n, imageCanvas->height());
  std::int64_t sum = 0;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      // The canvas is row-major (j*width+i), but the buffer uses at(i,j), which is column-major.
      const auto level = static_cast<int>(words[static_cast<std::size_t>(j) * imageCanvas->width() + i] & 0xFFu);
      buffer[2 * at(i, j) + 1] = static_cast<float>(level);
      sum += level;
    }
  }
  if (sum == 0)
    return;
  // A mean level of 128 or more picks black, otherwise white. Example N=4, sum 2048: mean 128, so
  // black.
  contrastColor = roundToInt(static_cast<double>(sum) / pointCount) >= 128 ? 0u : 0xFFFFFFu;
  fourierTransform(buffer, lengths, 1);
  for (std::size_t k = 0; k < count; ++k)
    spectrum[k] = {buffer[2 * k + 1], buffer[2 * k + 2]};
  drawPlane(spectrum, n, n, *spectrumCanvas, kSpectrumMode, invertFlags[1]);
  spectrumCanvas->marker = "!";
  imageCanvas->marker = "!";
}

void ComplexImage::changeBrightness(std::int16_t step)
{
  // Steps of 0 or below darken by 0.9, others brighten by 1.11. The square-root scale adjusts gain
  // instead of brightness.
  const float factor = step <= 0 ? 0.9f : 1.11f;
  if (sqrtScale)
    gain *= factor;
  else
    brightness *= factor;
  // Both are floored at 0.5, so repeated darkening can never reach 0.
  brightness = std::max(brightness, 0.5f);
  gain = std::max(gain, 0.5f);
  redrawView(1, brightness);
}

void ComplexImage::redrawView(std::int16_t which, float newBrightness)
{
  // A value of 0 or below keeps the present brightness. which=0 draws the result, 1 the spectrum,
  // and any other value draws nothing.
  if (newBrightness > 0.0f)
    brightness = newBrightness;
  if (which == 0) {
    requireBound();
    drawPlane(resultPlane, gridWidth, gridHeight, *resultCanvas, kPictureMode, invertFlags[2]);
  } else if (which == 1) {
    requireBound();
    drawPlane(spectrum, gridWidth, gridHeight, *spectrumCanvas, kSpectrumMode, invertFlags[1]);
  }
}

void ComplexImage::updateSpectrumImage() {}

// The row lies at offset y from the centre. Entry i is column (N/2+i) mod N, so with N=8, i=0 is
// column 4 and i=4 is column 0. max is only ever raised from the caller's value.
void ComplexImage::magnitudeProfile(std::span<float> profile, float& max, [[maybe_unused]] float x,
                                    float y)
{
  if (profile.size() < static_cast<std::size_t>(gridWidth))
    throw RuntimeError("The profile holds " + std::to_string(profile.size()) + " places, not " +
                       std::to_string(gridWidth) + ".");
  if (gridWidth > 0) {
    const int iy = wrap(roundToInt32(gridHeight / 2 + static_cast<double>(y)), gridHeight);
    for (int i = 0; i < gridWidth; ++i) {
      const int ix = (gridWidth / 2 + i) % gridWidth;
      profile[i] = static_cast<float>(magnitude(spectrum[at(ix, iy)]));
      max = std::max(max, profile[i]);
    }
  }
  if (max == 0.0f)
    max = 1.0f;
}

void ComplexImage::drawSpectrumBars()
{
  requireBound();
  try {
    paint3D();
  } catch (const std::exception& e) {
    m_prompts.message(std::string("Error in Draw3DFT: ") + e.what(), "", MessageIcon::None);
  }
}

void ComplexImage::requireBound() const
{
  if (imageCanvas == nullptr || spectrumCanvas == nullptr || resultCanvas == nullptr || !messageLabel)
    throw RuntimeError("The image workspace has no canvas yet.");
}

// FFT index x is shown at x + N/2 − 1 up to N/2, at x − N/2 − 1 beyond: zero
// frequency lands at N/2 − 1.
int ComplexImage::displayPosition(int index) const
{
  const int half = gridWidth / 2;
  return index <= half ? index + half - 1 : index - half - 1;
}

// Column-major: x selects a column of gridHeight elements.
std::size_t ComplexImage::at(int x, int y) const
{
  return static_cast<std::size_t>(x) * static_cast<std::size_t>(gridHeight) + static_cast<std::size_t>(y);
}

int ComplexImage::spectrumLevel(double value, double largest, bool invert) const
{
  double v;
  // On the square-root scale, a value below 1 level is cut to 0. Otherwise the root is taken and
  // times gain: with value equal to largest and gain 1, sqrt(255) rounds to 16. The phase view
  // always uses the linear branch.
  if (sqrtScale && viewKind != 2) {
    v = value / largest * 255.0;
    v = v < 1.0 ? 0.0 : std::sqrt(v);
    v *= gain;
  } else {
    // Example: brightness 100 with a value 1% of the largest gives 255 after the cap.
    v = value / largest * 255.0 * brightness;
  }
  // A NaN value gives 255.
  const int g = roundToInt(v < 255.0 ? v : 255.0);
  return invert ? 255 - g : g;
}

std::uint32_t ComplexImage::viewColour(const Element& e, int level) const
{
  switch (viewKind) {
  case 0:
    return currentTable[level];
  case 1:
    // Lightness 0 is black and 239 white whatever the hue: no phase needed.
    if (level == 0 || level == 255)
      return phaseLightTable[level];
    return phaseLightTable[static_cast<std::size_t>(elementHue(e)) * 256 + level];
  case 2:
    return hueTable[elementHue(e)];
  case 3:
    // The sign chooses the half of the table, the level the distance from its middle at 255.
    return e.re >= 0.0f ? realTable[255 + level] : realTable[255 - level];
  case 4:
    return e.im >= 0.0f ? imagTable[255 + level] : imagTable[255 - level];
  default:
    return 0;
  }
}

void ComplexImage::drawPlane(const BigVector<Element>& plane, int w, int h, PixelCanvas& canvas,
                             int mode, bool invert)
{
  // Errors from paint are shown as a message, and the caller goes on.
  try {
    paint(plane, w, h, canvas, mode, invert);
  } catch (const std::exception& e) {
    m_prompts.message(std::string("Error in DrawFT: ") + e.what(), "", MessageIcon::None);
  }
}

// The whole view is built in one buffer and written in one block, so an error
// leaves the canvas as it was.
void ComplexImage::paint(const BigVector<Element>& plane, int w, int h, PixelCanvas& canvas,
                         int mode, bool invert)
{
  if (mode == kSpectrumMode && gain == 0.0f)
    gain = 1.0f;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
  // The largest magnitude (or its square root) is the root of the largest
  // square: the roots are monotonic, so the first pass needs none.
  double maxSquare = 0.0;
  // The real range starts at 0, so it always contains 0. Real values in 2..6 map by (v-0)*255/6.
  double minRe = 0.0;
  double maxRe = 0.0;
  for (const Element& e : plane) {
    maxSquare = std::max(maxSquare, static_cast<double>(e.re) * e.re + static_cast<double>(e.im) * e.im);
    minRe = std::min(minRe, static_cast<double>(e.re));
    maxRe = std::max(maxRe, static_cast<double>(e.re));
  }
  double maxM = std::sqrt(maxSquare);
  if (sqrtScale)
    maxM = std::sqrt(maxM);
  // An all-zero plane draws nothing and leaves the canvas as it was.
  if (maxM == 0.0)
    return;
  // Because the range holds 0, equality means every real part is 0. Widening by 0.01 keeps the
  // division below finite.
  if (!(minRe < maxRe)) {
    minRe -= 0.01;
    maxRe += 0.01;
  }
  // Columns in bands of 16, so that both the plane (column by column) and the
  // pixels (row by row) are walked a cache line at a time.
  constexpr int kBand = 16;
  for (int x0 = 0; x0 < w; x0 += kBand) {
    const int x1 = std::min(x0 + kBand, w);
    for (int y = 0; y < h; ++y) {
      if (mode == kSpectrumMode) {
        // Spectrum pixels go to centred display rows and columns; picture pixels keep their
        // positions.
        const std::size_t row = static_cast<std::size_t>(displayPosition(y)) * w;
        for (int x = x0; x < x1; ++x) {
          const Element& e = plane[at(x, y)];
          // The phase view's colour does not depend on the level.
          const int level = viewKind == 2 ? 0 : spectrumLevel(magnitude(e), maxM, invert);
          pixels[row + displayPosition(x)] = viewColour(e, level);
        }
      } else {
        const std::size_t row = static_cast<std::size_t>(y) * w;
        for (int x = x0; x < x1; ++x) {
          // roundToInt32 refuses a NaN value, which ends the painting with a message.
          int level = std::max(static_cast<int>(roundToInt32((plane[at(x, y)].re - minRe) * 255.0 / (maxRe - minRe))), 0);
          if (invert)
            level = 255 - level;
          pixels[row + x] = static_cast<std::uint32_t>(level) * 0x010101u;
        }
      }
    }
  }
  canvas.writeBlock(w, h, pixels);
  canvas.refresh();
  if (mode != kSpectrumMode)
    resultCanvas->marker = "!";
}

void ComplexImage::paint3D()
{
  // paint3D is reached only through drawSpectrumBars, which reports its errors as a message.
  if (gain == 0.0f)
    gain = 1.0f;
  const int n = gridWidth;
  const auto count = static_cast<std::size_t>(pointCount);
  std::vector<std::uint32_t> pixels(count, 0u);
  std::vector<std::int16_t> heights(count, 0);

  double value = 0.0;
  // Other view kinds keep the previous value.
  const auto updateValue = [this, &value](const Element& e) {
    switch (viewKind) {
    case 0:
    case 1:
      value = magnitude(e);
      break;
    case 2:
      value = phaseDegrees(e.re, e.im);
      break;
    case 3:
      value = std::fabs(e.re);
      break;
    case 4:
      value = std::fabs(e.im);
      break;
    default:
      break;
    }
  };

  double maxV = 0.0;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      updateValue(spectrum[at(x, y)]);
      // On the square-root scale only the maximum is rooted; spectrumLevel below still receives
      // the raw value.
      maxV = maxOf(maxV, sqrtScale ? std::sqrt(value) : value);
    }
  }
  if (maxV == 0.0)
    return;
  for (int x = 0; x < n; ++x) {
    for (int y = 0; y < n; ++y) {
      const Element& e = spectrum[at(x, y)];
      updateValue(e);
      const int level = spectrumLevel(value, maxV, invertFlags[1]);
      // Colours and heights are stored at display positions, and the drawing loop below walks the
      // same positions.
      const std::size_t k = static_cast<std::size_t>(displayPosition(y)) * n + displayPosition(x);
      pixels[k] = viewColour(e, level);
      heights[k] = static_cast<std::int16_t>(level);
    }
  }

  // Rows back to front, each column a bar leaning half a pixel left per row.
  spectrumCanvas->clear(0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * n + x;
      // Example: row y=10, column 0 is drawn at px 55, py 95, a bar of level/2 pixels upward.
      const int px = roundToInt(x + 60 - y * 0.5);
      const int py = roundToInt(y + 90 - y * 0.5);
      const int z = roundToInt(heights[k] / 2.0);
      spectrumCanvas->verticalLine(px, py, py - z, pixels[k]);
    }
  }
  spectrumCanvas->refresh();
  // The "3D" marker records that the spectrum canvas now holds bars.
  spectrumCanvas->marker = "3D";
}

void ComplexImage::applyFilters(std::span<float> buffer)
{
  SpectrumFilter filter;
  filter.radial = filterRadial;
  filter.lowPass = filterLowPass;
  filter.highPass = filterHighPass;
  filter.custom = filterCustom;
  filter.radius = filterRadius;
  filter.centerX = filterCenterX;
  filter.centerY = filterCenterY;
  // The mask count is clamped to 0..kMaxMasks, so the span never reaches past the array.
  filter.masks = std::span<const SpectrumMask>(masks).first(
    static_cast<std::size_t>(std::clamp<int>(maskCount, 0, kMaxMasks)));
  applySpectrumFilter(buffer, gridWidth, displayIndex, filter);
}

void ComplexImage::clearFilter()
{
  // Clearing also drops every mask.
  filterOn = false;
  filterCustom = false;
  filterLowPass = false;
  filterHighPass = false;
  filterRadial = false;
  maskCount = 0;
}

// Kind 2 is radial low-pass and 3 radial high-pass, 4 is custom, and any other kind leaves all
// filters off.
void ComplexImage::setFilter(std::int16_t kind)
{
  clearFilter();
  if (kind == 2 || kind == 3) {
    filterOn = true;
    filterRadial = true;
    filterLowPass = kind == 2;
    filterHighPass = kind == 3;
  } else if (kind == 4) {
    filterOn = true;
    filterCustom = true;
  }
}

void ComplexImage::setFilterRadius(float radius)
{
  filterRadius = radius;
  // The centre uses the current N, so call this after setTransformSize. Example N=8 gives 3.5.
  filterCenterX = static_cast<float>(gridWidth - 1) / 2.0f;
  filterCenterY = filterCenterX;
}

void ComplexImage::addMask(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2)
{
  if (maskCount < 0 || maskCount >= kMaxMasks)
    throw RuntimeError("No room for mask " + std::to_string(maskCount + 1) + ": at most " +
                       std::to_string(kMaxMasks) + " masks.");
  // Corners are sorted: (5,2,1,7) is stored as 1,2 to 5,7.
  masks[maskCount] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  ++maskCount;
}

std::array<double, 4> ComplexImage::maskRectangle(std::int32_t index) const
{
  // Any slot below kMaxMasks can be read, including those past maskCount.
  if (index < 0 || index >= kMaxMasks)
    throw RuntimeError("There is no mask " + std::to_string(index) + ".");
  const SpectrumMask& m = masks[index];
  return {static_cast<double>(m.xMin), static_cast<double>(m.yMin), static_cast<double>(m.xMax),
          static_cast<double>(m.yMax)};
}

bool ComplexImage::spectrumReady() const
{
  // runTransform sets the image canvas marker to "!", so a non-empty marker with a size counts as
  // ready.
  return imageCanvas != nullptr && !imageCanvas->marker.empty() && gridWidth > 0;
}

void ComplexImage::showChangedSpectrum()
{
  // The spectrum is drawn first, then the inverse transform shows the picture it now gives.
  drawPlane(spectrum, gridWidth, gridHeight, *spectrumCanvas, kSpectrumMode, invertFlags[1]);
  runTransform(0, false);
}

// A zero element counts magnitude 1, so no experiment divides by zero.
double ComplexImage::experimentMagnitude(const Element& e)
{
  const double m = magnitude(e);
  return m == 0.0 ? 1.0 : m;
}

template <typename Change>
void ComplexImage::changeEachElement(Change change)
{
  if (!spectrumReady())
    return;
  for (Element& e : spectrum)
    change(e, experimentMagnitude(e));
  // Each change is redrawn and transformed back at once.
  showChangedSpectrum();
}

void ComplexImage::discardPhases()
{
  // Example: 3+4i becomes 5+0i; a zero element becomes 1+0i.
  changeEachElement([](Element& e, double m) { e = {static_cast<float>(m), 0.0f}; });
}

void ComplexImage::discardMagnitudes()
{
  // Example: 3+4i becomes 0.6+0.8i; a zero element stays 0.
  changeEachElement([](Element& e, double m) {
    e = {static_cast<float>(e.re / m), static_cast<float>(e.im / m)};
  });
}

void ComplexImage::randomizePhases()
{
  changeEachElement([this](Element& e, double m) {
    double a = 0.0;
    double b = 0.0;
    double r = 0.0;
    // Both draws exactly 0.5 would leave no direction; draw again.
    while (r == 0.0) {
      a = m_random.uniform() - 0.5;
      b = m_random.uniform() - 0.5;
      r = std::sqrt(a * a + b * b);
    }
    // The magnitude is kept; a zero element gets magnitude 1 in a random direction.
    e = {static_cast<float>(a / r * m), static_cast<float>(b / r * m)};
  });
}

void ComplexImage::randomizeMagnitudes()
{
  if (!spectrumReady())
    return;
  double hi = 0.0;
  // hi starts at 0 and lo at 9999999, so both bounds include those starting values.
  double lo = 9999999.0;
  for (const Element& e : spectrum) {
    hi = std::max({hi, static_cast<double>(e.re), static_cast<double>(e.im)});
    lo = std::min({lo, static_cast<double>(e.re), static_cast<double>(e.im)});
  }
  const double amp = (std::fabs(hi) + std::fabs(lo)) / 2.0;
  double sum = 0.0;
  for (Element& e : spectrum) {
    // A nonzero element's new magnitude is the draw times amp, and its phase is kept; a zero
    // element stays 0.
    const double f = m_random.uniform() * amp / experimentMagnitude(e);
    e = {static_cast<float>(f * e.re), static_cast<float>(f * e.im)};
    sum += magnitude(e);
  }
  // New magnitudes that all vanish leave the gain as it was.
  if (sum > 0.0)
    gain = static_cast<float>(amp / (sum / gridWidth / gridHeight) / 4.0);
  showChangedSpectrum();
}

void ComplexImage::swapPhases(const SpectrumArray& source)
{
  if (!spectrumReady())
    return;
  // The source must be the same N as the grid.
  if (source.size() != gridWidth)
    throw RuntimeError(sizeMismatch("The phase source holds ", source.size(), gridWidth));
  for (int x = 0; x < gridWidth; ++x) {
    for (int y = 0; y < gridHeight; ++y) {
      Element& e = spectrum[at(x, y)];
      const double sr = source.at(x, y, 0);
      const double si = source.at(x, y, 1);
      const double p = std::sqrt(sr * sr + si * si);
      // A source element without a phase keeps the own one.
      if (p == 0.0)
        continue;
      const double m = experimentMagnitude(e);
      // The source's phase combines with this element's magnitude, a zero element counting as 1.
      e = {static_cast<float>(sr / p * m), static_cast<float>(si / p * m)};
    }
  }
  showChangedSpectrum();
}

void ComplexImage::copySpectrumOut(SpectrumArray& target) const
{
  if (target.size() != gridWidth)
    throw RuntimeError(sizeMismatch("The spectrum array holds ", target.size(), gridWidth));
  for (int x = 0; x < gridWidth; ++x) {
    for (int y = 0; y < gridHeight; ++y) {
      target.at(x, y, 0) = spectrum[at(x, y)].re;
      target.at(x, y, 1) = spectrum[at(x, y)].im;
    }
  }
}

void ComplexImage::copySpectrumIn(const SpectrumArray& source)
{
  if (source.size() != gridWidth || gridWidth == 0)
    throw RuntimeError(sizeMismatch("The spectrum array holds ", source.size(), gridWidth));
  // The check comes before any write, so a workspace without canvases keeps its spectrum.
  requireBound();
  for (int x = 0; x < gridWidth; ++x)
    for (int y = 0; y < gridHeight; ++y)
      spectrum[at(x, y)] = {source.at(x, y, 0), source.at(x, y, 1)};
  showChangedSpectrum();
}

void ComplexImage::setPictureLoader(PictureLoader loader)
{
  pictureLoader = std::move(loader);
}

void ComplexImage::loadImageFile(const std::string& path)
{
  // The path and title are stored before the check, so they change even when loading throws.
  imageFile = path;
  imageTitle = fileNamePart(path);
  if (!pictureLoader || imageCanvas == nullptr)
    throw RuntimeError("The image workspace cannot load \"" + path + "\": it has no picture loader or canvas.");
  pictureLoader(path, *imageCanvas);
  imageCanvas->refresh();
}

void ComplexImage::transformForwardAndBack()
{
  imageTitle = fileNamePart(imageFile);
  // Unset brightness defaults to 100 and unset gain to 1 before the forward run and the inverse
  // run.
  if (brightness == 0.0f)
    brightness = 100.0f;
  if (gain == 0.0f)
    gain = 1.0f;
  runTransform(1, false);
  runTransform(0, false);
}

void ComplexImage::setExportOptionsSource(std::function<SpectrumExportOptions()> source)
{
  exportOptionsSource = std::move(source);
}

void ComplexImage::setClipboardWriter(std::function<void(const std::string&)> clipboard)
{
  clipboardWriter = std::move(clipboard);
}

std::string ComplexImage::formatNumber(double value, bool asWholeNumber)
{
  if (asWholeNumber)
    return formatWithMask(std::nearbyint(value), "0");
  return formatWithMask(value, "0.0##");
}

std::string ComplexImage::elementText(const Element& e, int kind, bool whole) const
{
  switch (kind) {
  case 0:
    // Kind 0 writes "re, im". Every kind ends with a tab, and an unknown kind gives an empty text.
    return formatNumber(e.re, whole) + ", " + formatNumber(e.im, whole) + "\t";
  case 1:
    return formatNumber(magnitude(e), whole) + "\t";
  case 2:
    return formatNumber(phaseDegrees(e.re, e.im), whole) + "\t";
  case 3:
    return formatNumber(e.re, whole) + "\t";
  case 4:
    return formatNumber(e.im, whole) + "\t";
  default:
    return {};
  }
}

void ComplexImage::copySpectrumText()
{
  if (!exportOptionsSource || !clipboardWriter)
    throw RuntimeError("The spectrum export has no options or clipboard.");
  const SpectrumExportOptions options = exportOptionsSource();
  // accepted=0 means nothing is copied and no message is shown.
  if (options.accepted == 0)
    return;
  const bool whole = options.wholeNumbers != 0;
  const auto element = [&](int x, int y) -> const Element& {
    if (options.fromCentre == 0)
      return spectrum[at(x, y)];
    // From the centre, x=0 reads column N/2, wrapping round: with N=8, x=5 reads column 1.
    return spectrum[at((gridWidth / 2 + x) % gridWidth, (gridHeight / 2 + y) % gridHeight)];
  };
  std::string text;
  for (int x = 0; x < gridWidth; ++x) {
    // One line per element holds x, y and the value; otherwise each x gives one line of all its y
    // values. Lines end in CR LF.
    if (options.linePerElement != 0) {
      for (int y = 0; y < gridHeight; ++y) {
        PrintLine line;
        line << static_cast<std::int32_t>(x) << static_cast<std::int32_t>(y)
             << elementText(element(x, y), options.valueKind, whole);
        text += line.str();
        text += "\r\n";
      }
    } else {
      for (int y = 0; y < gridHeight; ++y)
        text += elementText(element(x, y), options.valueKind, whole);
      text += "\r\n";
    }
  }
  clipboardWriter(text);
  m_prompts.message("Data copied to clipboard.", "FT Export", MessageIcon::Information);
}

void ComplexImage::rebuildCurrentTable()
{
  // Kinds 3 and 4 leave the table as it was; viewColour reads realTable or imagTable for them.
  if (viewKind == 0 || viewKind == 1)
    currentTable = greyTable;
  else if (viewKind == 2)
    currentTable = hueTable;
}

} // namespace tarvek
