// What a frame's shapes ask of the GL, and the front-to-back pieces in which a frame too costly to draw at once is drawn.
#pragma once

#include "scene/scene_records.h"
#include "scene/screen_bounds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarvek {

// The pixels a frame's spheres and cylinders (all, or those of among) ask
// the GL to shade, each shape counted by its disc (or box) on screen
// clipped to the viewport, summed. With costs, each shape counts that many
// pixels more, for the GL's work on it apart from its pixels: inView for a
// shape with pixels in the viewport, outside for one without. An estimate
// from an even sample of at most `sample` shapes of each kind, scaled to
// their number.
inline constexpr std::size_t kCostSample = 4096;
struct ShapeCosts {
  double inView = 0.0;
  double outside = 0.0;
};
double estimatedPixels(const SceneRecord& record, const ScreenProjector& projector,
                       const std::array<int, 4>& viewport, const ShapeSubset* among = nullptr,
                       const ShapeCosts& costs = {}, std::size_t sample = kCostSample);

// The pixels one shape asks for: its screen rectangle clipped to the
// viewport, a sphere as the disc inside it.
double shapePixels(const ScreenBounds& bounds, const std::array<int, 4>& viewport, bool sphere);

// One sphere or cylinder of a frame: the list it belongs to, its index
// there, its nearest window depth and its pixels.
struct FrontShape {
  float nearest = 0.0f;
  float pixels = 0.0f;
  std::uint32_t list = 0;
  std::uint32_t index = 0;
  bool cylinder = false;
};

// The spheres and cylinders of the records (all, or those of among[i] for
// list i) that may show in the viewport, front-most first (nearest window
// depth ascending; ties by list and index). records[i] null: list i is not
// drawn. With frontPixels, only the front-most shapes whose pixels reach
// that many are sure to come in order, as a whole ordering would put them;
// the others follow them in no order.
std::vector<FrontShape> frontToBack(const std::vector<const SceneRecord*>& records,
                                    const ScreenProjector& projector, const std::array<int, 4>& viewport,
                                    const std::vector<ShapeSubset>* among = nullptr,
                                    double frontPixels = std::numeric_limits<double>::infinity());

// Shapes drawn front-most first, in pieces of about piecePixels each, and
// no further than limitPixels: the rest is left for the caller to test
// against the depth drawn.
class FramePieces {
public:
  FramePieces(std::vector<FrontShape> order, std::size_t lists, double piecePixels, double limitPixels);

  // The next piece as one subset per list (indices ascending); false when
  // the frame is done.
  bool next(std::vector<ShapeSubset>& piece);
  std::size_t drawn() const { return m_at; }
  std::size_t total() const { return m_order.size(); }
  // The pixels of the pieces given so far.
  double spent() const { return m_spent; }
  // The shapes not given, one subset per list (indices ascending).
  std::vector<ShapeSubset> rest() const;

private:
  std::vector<FrontShape> m_order;
  std::size_t m_lists;
  double m_piecePixels;
  double m_limitPixels;
  double m_spent = 0.0;
  std::size_t m_at = 0;
  bool m_cut = false;
};

} // namespace tarvek
