// Scene records measured, uploaded to GL buffers and drawn from them.
#include "scene/scene_records.h"

#include "scene/gl_api.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvek {
namespace {

double length3(const std::array<float, 3>& v)
{
  return std::sqrt(static_cast<double>(v[0]) * v[0] + static_cast<double>(v[1]) * v[1]
                   + static_cast<double>(v[2]) * v[2]);
}

template <typename Record>
bool upload(const BigVector<Record>& records, GlApi& gl, std::uint32_t& buffer)
{
  if (records.empty())
    return true;
  buffer = gl.genBuffer();
  if (buffer == 0)
    return false;
  return gl.bufferData(buffer, records.data(), records.size() * sizeof(Record));
}

// The centre of the bounding box of the shapes' centres, how far the
// centres lie from it, and the largest radius about its centre of a ball
// holding a shape; ball(record) gives a shape's centre and that radius.
template <typename Record, typename Ball>
ShapeExtent extentOf(const BigVector<Record>& records, Ball&& ball)
{
  ShapeExtent extent;
  if (records.empty())
    return extent;
  std::array<float, 3> lo = ball(records[0]).first, hi = lo;
  float largest = 0.0f;
  for (const Record& r : records) {
    const auto [centre, radius] = ball(r);
    for (std::size_t k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], centre[k]);
      hi[k] = std::max(hi[k], centre[k]);
    }
    largest = std::max(largest, radius);
  }
  std::array<float, 3> half{};
  for (std::size_t k = 0; k < 3; ++k) {
    extent.centre[k] = 0.5f * (lo[k] + hi[k]);
    half[k] = 0.5f * (hi[k] - lo[k]);
  }
  // Rounded up a little, so that float rounding never leaves a shape out.
  extent.reach = static_cast<float>(length3(half) * (1.0 + 1e-5)) + 1e-6f;
  extent.largestRadius = largest * (1.0f + 1e-5f);
  return extent;
}

std::pair<std::array<float, 3>, float> sphereBall(const SphereRecord& s) { return {s.centre, s.radius}; }

// About the middle: half the length plus sqrt 2 radii holds the capped
// cylinder and the corners of the box around it.
std::pair<std::array<float, 3>, float> cylinderBall(const CylinderRecord& c)
{
  std::array<float, 3> middle{}, half{};
  for (std::size_t k = 0; k < 3; ++k) {
    middle[k] = 0.5f * (c.start[k] + c.end[k]);
    half[k] = 0.5f * (c.end[k] - c.start[k]);
  }
  return {middle, static_cast<float>(length3(half) + 1.41421357 * c.radius)};
}

} // namespace

std::size_t SceneRecord::bytes() const
{
  return spheres.size() * sizeof(SphereRecord) + (cylinders.size() + lines.size()) * sizeof(CylinderRecord);
}

float recordRadius(const SceneRecord& record)
{
  double r = 0.0;
  forEachDrawnPoint(record, [&](const std::array<float, 3>& p, float pad) { r = std::max(r, length3(p) + pad); });
  return static_cast<float>(r);
}

bool uploadRecord(const SceneRecord& record, GlApi& gl, RecordBuffers& buffers)
{
  RecordBuffers made;
  if (!upload(record.spheres, gl, made.spheres) || !upload(record.cylinders, gl, made.cylinders)
      || !upload(record.lines, gl, made.lines)) {
    releaseRecord(made, gl);
    buffers = {};
    buffers.refused = true;
    return false;
  }
  made.uploaded = true;
  made.sphereExtent = extentOf(record.spheres, sphereBall);
  made.cylinderExtent = extentOf(record.cylinders, cylinderBall);
  buffers = made;
  return true;
}

void releaseRecord(RecordBuffers& buffers, GlApi& gl)
{
  for (const std::uint32_t buffer : {buffers.spheres, buffers.cylinders, buffers.lines}) {
    if (buffer != 0)
      gl.deleteBuffer(buffer);
  }
  buffers = {};
}

void drawRecord(const SceneRecord& record, const RecordBuffers& buffers, GlApi& gl, const ShapeStyle& style)
{
  if (!buffers.uploaded)
    return;
  if (!record.spheres.empty())
    gl.drawInstances(GlShape::Spheres, buffers.spheres, record.spheres.size(), style, buffers.sphereExtent);
  if (!record.cylinders.empty())
    gl.drawInstances(GlShape::Cylinders, buffers.cylinders, record.cylinders.size(), style, buffers.cylinderExtent);
  drawRecordLines(record, buffers, gl, style);
}

void drawRecordShapes(const SceneRecord& record, const RecordBuffers& buffers, GlApi& gl, const ShapeStyle& style,
                      const ShapeSubset& only)
{
  if (!buffers.uploaded)
    return;
  if (!only.spheres.empty())
    gl.drawInstances(GlShape::Spheres, buffers.spheres, record.spheres.size(), style, buffers.sphereExtent,
                     &only.spheres);
  if (!only.cylinders.empty())
    gl.drawInstances(GlShape::Cylinders, buffers.cylinders, record.cylinders.size(), style, buffers.cylinderExtent,
                     &only.cylinders);
}

void drawRecordLines(const SceneRecord& record, const RecordBuffers& buffers, GlApi& gl, const ShapeStyle& style)
{
  if (buffers.uploaded && !record.lines.empty())
    gl.drawInstances(GlShape::Lines, buffers.lines, record.lines.size(), style, {});
}

} // namespace tarvek
