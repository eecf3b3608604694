// The view's modes: stereo, anaglyph, mouse drag, and the kind of an inserted fill object.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>

namespace tarvek {

// How the view shows depth. The numbers are the order of the stereo cycle.
enum class StereoMode : std::int16_t {
  None = 0,
  // Two pictures side by side, the right one for the right eye.
  RelaxedEyePair = 1,
  // Two pictures side by side, the right one for the left eye.
  CrossEyePair = 2,
  // Two pictures over each other, red and cyan.
  ColourAnaglyph = 3,
  // As the colour anaglyph, from the atoms' shades of grey.
  GreyscaleAnaglyph = 4,
};

// The two side-by-side modes share the view's width between the pictures.
constexpr bool isSideBySide(StereoMode mode)
{
  return mode == StereoMode::RelaxedEyePair || mode == StereoMode::CrossEyePair;
}

constexpr bool isAnaglyph(StereoMode mode)
{
  return mode == StereoMode::ColourAnaglyph || mode == StereoMode::GreyscaleAnaglyph;
}

// The anaglyph mode under way; None outside the anaglyph stereo modes.
enum class AnaglyphMode : std::int16_t {
  None = 0,
  Colour = 3,
  Greyscale = 4,
};

// What a mouse drag does, chosen when the button goes down.
enum class DragMode : std::int32_t {
  // No press yet since the view was made.
  None = 0,
  Rotate = 1,
  Zoom = 2,
  Pan = 3,
};

// An inserted fill object: a cylinder between its two points, or a ball at
// the scene's centre. The numbers are those of the fill record's kind field.
enum class FillKind : std::int16_t {
  Cylinder = 0,
  Ball = 1,
};

// The kind field as a number, and back; a number that names no kind gives
// nothing.
constexpr float fillKindField(FillKind kind) { return static_cast<float>(kind); }
inline std::optional<FillKind> fillKindFromField(float field)
{
  const long number = std::lround(field);
  if (number == 0)
    return FillKind::Cylinder;
  if (number == 1)
    return FillKind::Ball;
  return std::nullopt;
}

} // namespace tarvek
