// The atom image digitiser without widgets: modes, search atoms, disc set and button rules.
#pragma once

#include "imaging/disc_markers.h"
#include "imaging/hough.h"
#include "imaging/xy_file.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvek {

class RandomSource;

// The digitiser's two tabs.
inline constexpr std::int32_t kImageSearch = 1;
inline constexpr std::int32_t kManualAssembly = 2;

// The refusal of an atom diameter the search cannot use.
inline constexpr const char* kAtomDiameterRefusal = "Please enter an atom diameter above 0.125 pixels.";

// A tool window's number field: "," read as ".", then the number at the
// start of the text (0 when there is none). A number beyond the float range
// gives an infinity of its sign, for the caller to refuse.
float fieldNumber(std::string text);

// True when an atom diameter in pixels gives the ring search, whose radius
// is half of it, a sample point: finite and 4 × diameter above 0.5.
bool searchableAtomDiameter(float diameter);

// The digitiser's own two-component vector helpers (the scene's 3-vector
// ones share the names). makeUnit scales v to length 1, leaving the zero
// vector as it is; scaleVector multiplies both components by f.
void makeUnit(std::array<float, 2>& v);
void scaleVector(std::array<float, 2>& v, float f);

// Which of the buttons 0..4 are enabled and the text of status panel 1.
struct DigitiserStatus {
  std::array<bool, 5> enabled{};
  std::string panel1;
};

// The digitiser's state: the tab in use, the atoms of the image search (in
// pixels of the search picture, 0-based), the loaded image and the disc set
// of the manual assembly.
class DigitiserModel {
public:
  explicit DigitiserModel(RandomSource& random) : discs(random) {}

  std::int32_t foundCount() const { return static_cast<std::int32_t>(foundX.size()); }
  bool imageLoaded() const { return loadedWidth > 0.0f; }

  // A decoded image becomes the one searched; its size is the loaded size.
  void takeImage(RedLevels red);

  // Adds an atom at (x, y) unless one lies closer than 2 × radius, the
  // atoms' diameter (the distance rounded to a float): false then, and
  // nothing is to be redrawn. A point at x or y of -1 or less is not added,
  // yet asks for the redraw.
  bool addFoundAtom(float x, float y, float radius);
  // Removes the atom nearest to (x, y) closer than radius (and than 999),
  // the first of equally near ones. True when one went.
  bool removeFoundAtom(float x, float y, float radius);
  // A search's peaks replace the search atoms.
  void takePeaks(const std::vector<HoughPeak>& peaks);
  void clearFound();

  // What the save command writes: the search atoms in "Image Search", the
  // discs' centres in "Manual Assembly".
  std::vector<XYPoint> savePoints() const;

  // The buttons and panel 1 for the state now: button 0 (open) in "Image
  // Search" only, button 1 (save) with at least one atom of the tab, button 2
  // (search) in "Image Search" once an image is loaded, button 3 (clear or new)
  // always, button 4 (redraw) with at least one search atom in "Image Search",
  // while "Manual Assembly" leaves it as current has it.
  DigitiserStatus updateStatus(const std::array<bool, 5>& current) const;

  std::int32_t digitiserMode = kImageSearch;
  std::vector<float> foundX;
  std::vector<float> foundY;
  float loadedWidth = 0.0f;
  float loadedHeight = 0.0f;
  // The red levels of the loaded image, transparency over white.
  RedLevels loadedImage;
  DiscAssembly discs;
};

} // namespace tarvek
