// The shapes of one scene list kept as compact per-instance records, as the GL draws them from its buffers.
#pragma once

#include "runtime/big_buffer.h"
#include "scene/gl_api.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace tarvek {

// An atom sphere or fill ball: centre relative to the scene centre. Laid
// out as the sphere program reads its instances (20 bytes).
struct SphereRecord {
  std::array<float, 3> centre;
  float radius;
  std::array<std::uint8_t, 4> rgba;
};

// A bond or fill cylinder from start to end (relative to the scene centre),
// closed at both ends; in a line list the radius is 0 and the bond is a GL
// line. Laid out as the cylinder and line programs read their instances
// (32 bytes).
struct CylinderRecord {
  std::array<float, 3> start;
  std::array<float, 3> end;
  float radius;
  std::array<std::uint8_t, 4> rgba;
};

static_assert(sizeof(SphereRecord) == 20 && sizeof(CylinderRecord) == 32,
              "the GL reads the records as they lie in memory");

// Scene list kinds.
enum class ListKind : std::int16_t { Atoms = 1, Bonds = 2, Fill = 3 };

// Everything one scene list draws, kept as data so it can be uploaded, and
// uploaded again after a context loss, without the model. A large
// structure's records run to tens of megabytes: huge-page blocks.
struct SceneRecord {
  ListKind kind = ListKind::Atoms;
  BigVector<SphereRecord> spheres;
  BigVector<CylinderRecord> cylinders;
  BigVector<CylinderRecord> lines;

  // Bytes the records take, in memory and in GL buffers alike.
  std::size_t bytes() const;
};

// The GL buffers a record was uploaded to; 0 for an empty part. refused:
// the GL had no room for them, so the record is not drawn in this context.
struct RecordBuffers {
  std::uint32_t spheres = 0;
  std::uint32_t cylinders = 0;
  std::uint32_t lines = 0;
  bool uploaded = false;
  bool refused = false;
  // Where the spheres and the cylinders lie, measured at the upload.
  ShapeExtent sphereExtent;
  ShapeExtent cylinderExtent;
};

// Graphics memory a scene may hold: a structure whose records would pass it
// is refused before anything is allocated.
inline constexpr std::size_t kGlMemoryBudget = std::size_t{2} << 30;

// Calls take(point, pad) for the points the record draws around, each with
// the room it takes about itself: sphere centres, both cylinder and line
// ends. A template, as a large structure has millions of them.
template <typename Take>
void forEachDrawnPoint(const SceneRecord& record, Take&& take)
{
  for (const SphereRecord& s : record.spheres)
    take(s.centre, s.radius);
  for (const BigVector<CylinderRecord>* bonds : {&record.cylinders, &record.lines}) {
    for (const CylinderRecord& c : *bonds) {
      take(c.start, c.radius);
      take(c.end, c.radius);
    }
  }
}
// Radius about the list's origin of a sphere holding all the record draws.
float recordRadius(const SceneRecord& record);

// Copies the record's instances into new GL buffers. False, with nothing
// kept and the buffers marked refused, when the GL has no room for them.
bool uploadRecord(const SceneRecord& record, GlApi& gl, RecordBuffers& buffers);
// Deletes the buffers (context current) and marks the record not uploaded.
void releaseRecord(RecordBuffers& buffers, GlApi& gl);
// Draws an uploaded record: spheres, then cylinders, then lines.
void drawRecord(const SceneRecord& record, const RecordBuffers& buffers, GlApi& gl, const ShapeStyle& style);

// Indices of a record's spheres and cylinders, each list ascending.
struct ShapeSubset {
  std::vector<std::uint32_t> spheres;
  std::vector<std::uint32_t> cylinders;

  bool empty() const { return spheres.empty() && cylinders.empty(); }
};

// Draws an uploaded record's listed spheres and cylinders only.
void drawRecordShapes(const SceneRecord& record, const RecordBuffers& buffers, GlApi& gl, const ShapeStyle& style,
                      const ShapeSubset& only);
// Draws an uploaded record's lines only.
void drawRecordLines(const SceneRecord& record, const RecordBuffers& buffers, GlApi& gl, const ShapeStyle& style);

} // namespace tarvek
