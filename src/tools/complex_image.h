// The complex image workspace: a grey picture, its 2-D spectrum and views of both.
#pragma once

#include "runtime/big_buffer.h"
#include "tools/spectrum_filters.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace tarvek {

class PixelCanvas;
class Prompts;
class RandomSource;

// A copy of a spectrum: n × n elements, each a real and an imaginary part,
// in (x, y, part) order; part 0 is the real part.
class SpectrumArray {
public:
  explicit SpectrumArray(std::int32_t n = 0);

  std::int32_t size() const { return m_size; }
  // Outside 0..n−1, 0..n−1, 0..1 throws RuntimeError.
  float& at(std::int32_t x, std::int32_t y, std::int32_t part);
  float at(std::int32_t x, std::int32_t y, std::int32_t part) const;

private:
  std::size_t offset(std::int32_t x, std::int32_t y, std::int32_t part) const;

  std::int32_t m_size = 0;
  BigVector<float> m_values;
};

// The choices of the spectrum text export: accepted 0 cancels;
// linePerElement nonzero writes one line per element (x, y, value) instead of
// one line per column; fromCentre nonzero starts at the centre; wholeNumbers
// nonzero writes whole numbers; valueKind is the value: 0 real and imaginary
// part, 1 magnitude, 2 phase in degrees, 3 real part, 4 imaginary part.
struct SpectrumExportOptions {
  int accepted = 0;
  int linePerElement = 0;
  int fromCentre = 0;
  int wholeNumbers = 0;
  int valueKind = 0;
};

// An N × N complex workspace over three canvases: the image canvas holds the
// grey picture that the forward transform grabs, the spectrum canvas shows
// the spectrum centred (zero frequency at display position (N/2 − 1, N/2 − 1)),
// the result canvas the back-transformed picture.
//
// Order of use: setMessageLabel, setCanvases and setTransformSize, then
// runTransform(1, …) to transform and paint, then the view operations. Painting,
// transforming or showMessage before the canvases and the label are bound throw
// RuntimeError. Colours are 0x00RRGGBB (blue in bits 0..7), as the canvases
// store them. Grid element (x, y), x the column, is element N·x + y of the
// planes.
class ComplexImage {
public:
  // One element of a plane.
  struct Element {
    float re = 0.0f;
    float im = 0.0f;
  };

  // Loads a picture file onto a canvas; throws RuntimeError naming the file
  // and the reason when it cannot.
  using PictureLoader = std::function<void(const std::string& path, PixelCanvas& canvas)>;

  static constexpr int kMaxMasks = 1000;

  ComplexImage(Prompts& prompts, RandomSource& random);

  std::string imageFile;
  std::string imageTitle;
  std::int16_t imageWidth = 0;
  std::int16_t spareValue1 = 0;
  std::int16_t imageHeight = 0;
  std::int16_t spareValue2 = 0;
  bool filterOn = false;
  bool filterCustom = false;
  bool filterLowPass = false;
  bool filterHighPass = false;
  bool filterRadial = false;
  float filterRadius = 0.0f;
  float filterCenterX = 0.0f;
  float filterCenterY = 0.0f;
  std::int16_t maskCount = 0;
  // Black when the last grabbed picture is bright on average, else white.
  std::uint32_t contrastColor = 0;
  std::int16_t drawMode = 0;
  // 0 magnitude, 1 magnitude with the phase as hue, 2 phase, 3 real part,
  // 4 imaginary part; other kinds paint nothing.
  std::int16_t viewKind = 0;

  // The spectrum value under display position (x, y), such as " M= 12.5":
  // " M= ", " Ph= ", " Re= " or " Im= " by view kind, "" for other kinds or
  // before setTransformSize. Reads FFT index (N/2 + x) mod N, one pixel right
  // of and below the painted position.
  std::string valueTextAt(float x, float y);
  void setViewKind(std::int16_t kind, bool noRedraw);
  // which 1 replaces the grey table, 2 the hue table, with table[0..255].
  // Fewer than 256 colours throw RuntimeError and change nothing.
  void setLookupTable(std::int16_t which, std::span<const std::uint32_t> table, bool noRedraw);
  void setDrawMode(std::int16_t mode);
  // kind 1 shows the spectrum on a square-root scale, others linearly.
  void setScale(std::int16_t kind);
  void setCanvases(PixelCanvas& image, PixelCanvas& spectrum, PixelCanvas& result);
  void setMessageLabel(std::function<void(const std::string&)> label);
  // n a power of two from 2 to 2048, else RuntimeError naming it. Clears the
  // spectrum and the result plane.
  void setTransformSize(std::int32_t n);
  // view 0 source, 1 spectrum, 2 result; others throw RuntimeError.
  void setInverted(std::int16_t view, bool flag);
  bool isInverted(std::int16_t view) const;
  void paintAll();
  void setImageInverted(bool flag);
  void setHistogramShown(bool flag);
  void setColorImageShown(bool flag);
  // Rounded half to even; out of the 16-bit range throws RuntimeError.
  void setImageSize(float width, float height);
  void showMessage(const std::string& text);
  // direction ≥ 1: forward transform of the image canvas's N × N top left
  // pixels (black beyond a smaller canvas), painted on the spectrum canvas.
  // direction ≤ 0: back transform of the spectrum, painted on the result
  // canvas. An all-zero input ends quietly.
  void runTransform(std::int16_t direction, bool resetBrightness);
  // Darker (step ≤ 0, × 0.9) or brighter (× 1.11), never below 0.5; repaints.
  void changeBrightness(std::int16_t step);
  // which 1 repaints the spectrum view, 0 the result view, others nothing;
  // newBrightness > 0 replaces the brightness first.
  void redrawView(std::int16_t which, float newBrightness);
  void updateSpectrumImage();
  // Magnitudes along display row y into profile[0..N−1]; max grows to the
  // largest and is 1 when it stays 0. A shorter profile throws RuntimeError.
  void magnitudeProfile(std::span<float> profile, float& max, float x, float y);
  // An oblique bar plot of the current view on the spectrum canvas.
  void drawSpectrumBars();

  // kind 1 no filter, 2 low-pass disc, 3 high-pass disc, 4 masks (the mask
  // list starts empty); others no filter. The back transform applies it.
  void setFilter(std::int16_t kind);
  void clearFilter();
  // The disc radius in display positions; the centre is (N − 1)/2.
  void setFilterRadius(float radius);
  // Stores the rectangle with its corners ordered. With kMaxMasks in use it
  // throws RuntimeError and changes nothing.
  void addMask(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
  // xMin, yMin, xMax, yMax of any stored rectangle 0..999, in use or not;
  // other indices throw RuntimeError.
  std::array<double, 4> maskRectangle(std::int32_t index) const;

  // The experiments change the spectrum, repaint it and transform back; they
  // do nothing before the first transform. Zero elements count magnitude 1.
  void discardPhases();
  void discardMagnitudes();
  void randomizeMagnitudes();
  void randomizePhases();
  // The source's phase with the own magnitude; where the source element is
  // zero the own phase stays. A source of another size throws RuntimeError.
  void swapPhases(const SpectrumArray& source);
  // Copies the spectrum out and in; another size throws RuntimeError.
  // copySpectrumIn repaints the spectrum and transforms back.
  void copySpectrumOut(SpectrumArray& target) const;
  void copySpectrumIn(const SpectrumArray& source);

  void setPictureLoader(PictureLoader loader);
  // Sets imageFile and imageTitle, then loads the picture onto the image
  // canvas; a picture that cannot be loaded throws RuntimeError and leaves
  // the canvas as it was.
  void loadImageFile(const std::string& path);
  // Forward and back transform of the image canvas.
  void transformForwardAndBack();

  void setExportOptionsSource(std::function<SpectrumExportOptions()> source);
  void setClipboardWriter(std::function<void(const std::string&)> clipboard);
  // Asks for the export choices and puts the spectrum as text on the
  // clipboard, lines ended by CR LF, then tells the user.
  void copySpectrumText();

private:
  friend class ComplexImageProbe;

  using IndexPair = SpectrumIndex;

  static std::uint32_t hslToRgb(int hue, int saturation, int lightness, bool pixelOrder);
  static float phaseDegrees(float re, float im);
  // "0.0##", or the whole number rounded half to even.
  static std::string formatNumber(double value, bool asWholeNumber);
  std::string elementText(const Element& e, int kind, bool whole) const;
  // False before the first transform.
  bool spectrumReady() const;
  static double experimentMagnitude(const Element& e);
  // change(element, its magnitude or 1) on every element, then the repaint
  // and back transform; nothing before the first transform.
  template <typename Change>
  void changeEachElement(Change change);
  // Repaints the spectrum view and transforms back after a change.
  void showChangedSpectrum();
  // phaseDegrees(re, im) / 1.506 rounded: the index 0..239 of the element's
  // phase on the hue scale (0 for NaN).
  static int elementHue(const Element& e);

  void requireBound() const;
  int displayPosition(int index) const;
  std::size_t at(int x, int y) const;
  // The level 0..255 of one spectrum value scaled by the largest.
  int spectrumLevel(double value, double largest, bool invert) const;
  std::uint32_t viewColour(const Element& e, int level) const;
  void drawPlane(const BigVector<Element>& plane, int w, int h, PixelCanvas& canvas, int mode,
                 bool invert);
  void paint(const BigVector<Element>& plane, int w, int h, PixelCanvas& canvas, int mode,
             bool invert);
  void paint3D();
  void applyFilters(std::span<float> buffer);
  void rebuildCurrentTable();

  Prompts& m_prompts;
  RandomSource& m_random;
  PictureLoader pictureLoader;
  std::function<SpectrumExportOptions()> exportOptionsSource;
  std::function<void(const std::string&)> clipboardWriter;
  std::array<SpectrumMask, kMaxMasks> masks = {};
  std::array<bool, 3> invertFlags = {};
  bool invertImageFlag = false;
  bool showHistogramFlag = false;
  bool showColorImageFlag = false;
  bool sqrtScale = false;
  PixelCanvas* imageCanvas = nullptr;
  PixelCanvas* spectrumCanvas = nullptr;
  PixelCanvas* resultCanvas = nullptr;
  std::function<void(const std::string&)> messageLabel;
  float brightness = 1.0f;
  float gain = 1.0f;
  std::int32_t gridWidth = 0;
  std::int32_t gridHeight = 0;
  std::int32_t pointCount = 0;
  BigVector<Element> spectrum;
  BigVector<Element> resultPlane;
  // For each display position (dx, dy), at N·dx + dy, the FFT index shown there.
  std::vector<IndexPair> displayIndex;
  std::array<std::uint32_t, 256> greyTable = {};
  std::array<std::uint32_t, 256> hueTable = {};
  std::array<std::uint32_t, 511> realTable = {};
  std::array<std::uint32_t, 511> imagTable = {};
  std::array<std::uint32_t, 256> currentTable = {};
  // hslToRgb(hue, 239, level / 255 · 239 rounded) at 256·hue + level.
  std::vector<std::uint32_t> phaseLightTable;
};

} // namespace tarvek
