// Which of a record's spheres and cylinders may show in front of a drawn depth image, the rest being certainly hidden.
#pragma once

#include "scene/depth_pyramid.h"
#include "scene/scene_records.h"
#include "scene/screen_bounds.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tarvek {

class WorkTeam;

// The depth drawn so far in a viewport, as the hidden-shape test reads it.
struct DrawnDepth {
  DepthPyramid pyramid;
  // The viewport's window origin: the pyramid's pixel (0, 0).
  int x = 0;
  int y = 0;
};

// Records first .. end - 1 of one kind, their sphere centres or cylinder
// ends in the model-space box lo..hi and no radius over radius. The
// structure builders make neighbouring shapes one after another, so a run
// of consecutive records lies close together.
struct ShapeRun {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
  std::array<float, 3> lo{};
  std::array<float, 3> hi{};
  float radius = 0.0f;
};

// A record's spheres and cylinders in runs, in order, every shape in one.
struct ShapeRuns {
  std::vector<ShapeRun> spheres;
  std::vector<ShapeRun> cylinders;
};

// Runs of up to kShapesPerRun shapes, measured once when a record is made.
inline constexpr std::uint32_t kShapesPerRun = 16;
ShapeRuns shapeRuns(const SceneRecord& record);

// The shapes of the record (all, or those of `among`) whose nearest point
// is not certainly behind the drawn depth everywhere they may cover:
// nothing that could show is left out. A shape wholly outside the viewport
// is hidden. The runs (of this record) are tested first: the shapes of a
// run whose bounds lie behind the depth are not looked at.
ShapeSubset unhiddenShapes(const SceneRecord& record, const ShapeRuns& runs, const ScreenProjector& projector,
                           const DrawnDepth& depth, WorkTeam& team, const ShapeSubset* among = nullptr);

// a without the indices in b (both ascending).
std::vector<std::uint32_t> without(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);
// The indices in a or b (both ascending), ascending.
std::vector<std::uint32_t> joined(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b);

} // namespace tarvek
