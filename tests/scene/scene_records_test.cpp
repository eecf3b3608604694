// Tests of scene records: the points they reach, their extents, and their upload, draws and release through the GL seam.
#include "scene/scene_records.h"

#include "scene/gl_api.h"
#include "scene/gl_recording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using Calls = std::vector<std::string>;

SceneRecord mixedRecord()
{
  SceneRecord r;
  r.kind = ListKind::Fill;
  r.spheres.push_back({{3, 0, 0}, 0.5f, {1, 2, 3, 255}});
  r.cylinders.push_back({{0, -1, 0}, {0, 4, 0}, 0.25f, {4, 5, 6, 255}});
  r.cylinders.push_back({{1, 1, 1}, {2, 2, 2}, 0.25f, {7, 8, 9, 255}});
  r.lines.push_back({{0, 0, -6}, {0, 0, 1}, 0.0f, {10, 11, 12, 255}});
  return r;
}

// Each shape reaches its points and the room about them: spheres by their
// radius, cylinders at both ends, lines at both ends with no room.
TEST(SceneRecordsTest, drawnPointsAndRadius)
{
  const SceneRecord r = mixedRecord();
  std::vector<std::pair<std::array<float, 3>, float>> points;
  forEachDrawnPoint(r, [&](const std::array<float, 3>& p, float pad) { points.push_back({p, pad}); });
  const std::vector<std::pair<std::array<float, 3>, float>> want{
      {{3, 0, 0}, 0.5f},  {{0, -1, 0}, 0.25f}, {{0, 4, 0}, 0.25f},
      {{1, 1, 1}, 0.25f}, {{2, 2, 2}, 0.25f},  {{0, 0, -6}, 0.0f}, {{0, 0, 1}, 0.0f}};
  EXPECT_EQ(points, want);
  EXPECT_FLOAT_EQ(recordRadius(r), 6.0f) << "the far line end";
  EXPECT_EQ(r.bytes(), 20u + 3u * 32u);
  EXPECT_EQ(recordRadius(SceneRecord{}), 0.0f);
}

// One buffer per kind of shape the record holds, filled with the records'
// bytes; drawn spheres first, then cylinders, then lines, each in one call
// with the frame's style; released buffer by buffer.
TEST(SceneRecordsTest, uploadDrawAndRelease)
{
  const SceneRecord r = mixedRecord();
  RecordingGl gl;
  RecordBuffers buffers;
  ASSERT_TRUE(uploadRecord(r, gl, buffers));
  EXPECT_TRUE(buffers.uploaded);
  EXPECT_EQ(gl.calls, (Calls{"genBuffer() = 1", "bufferData(1,20)", "genBuffer() = 2", "bufferData(2,64)",
                             "genBuffer() = 3", "bufferData(3,32)"}));
  ASSERT_EQ(gl.records<CylinderRecord>(2).size(), 2u);
  EXPECT_EQ(gl.records<CylinderRecord>(2)[1].end, (std::array<float, 3>{2, 2, 2}));
  EXPECT_EQ(gl.records<CylinderRecord>(3)[0].rgba, (std::array<std::uint8_t, 4>{10, 11, 12, 255}));

  gl.calls.clear();
  ShapeStyle style;
  style.lit = false;
  style.fog = true;
  drawRecord(r, buffers, gl, style);
  EXPECT_EQ(gl.calls, (Calls{"drawInstances(SPHERES,1,1,lit=0,colours=1,fog=1)",
                             "drawInstances(CYLINDERS,2,2,lit=0,colours=1,fog=1)",
                             "drawInstances(LINES,3,1,lit=0,colours=1,fog=1)"}));

  gl.calls.clear();
  releaseRecord(buffers, gl);
  EXPECT_EQ(gl.calls, (Calls{"deleteBuffer(1)", "deleteBuffer(2)", "deleteBuffer(3)"}));
  EXPECT_FALSE(buffers.uploaded);
  gl.calls.clear();
  drawRecord(r, buffers, gl, style);
  EXPECT_TRUE(gl.calls.empty()) << "nothing is drawn from buffers that are gone";

  SceneRecord atoms;
  atoms.spheres.push_back({{0, 0, 0}, 1.0f, {0, 0, 0, 255}});
  gl.clear();
  ASSERT_TRUE(uploadRecord(atoms, gl, buffers));
  EXPECT_EQ(gl.calls, (Calls{"genBuffer() = 1", "bufferData(1,20)"})) << "no buffer for the empty parts";
  EXPECT_EQ(buffers.cylinders, 0u);
  EXPECT_EQ(buffers.lines, 0u);
}

// The extents measured at the upload hold every shape: each sphere, and each
// cylinder with the box the shaders draw it in (its ends, a radius out two
// ways across the axis), lies within its ball of the largest radius about
// its centre or middle, which lies within reach of the extent's centre; a
// stubby cylinder, wider than long, among them.
TEST(SceneRecordsTest, extentsHoldEveryShape)
{
  SceneRecord r = mixedRecord();
  r.cylinders.push_back({{-2, 0, 3}, {-2, 0.2f, 3.1f}, 0.8f, {1, 1, 1, 255}});
  RecordingGl gl;
  RecordBuffers buffers;
  ASSERT_TRUE(uploadRecord(r, gl, buffers));
  const auto distance = [](const std::array<double, 3>& a, const std::array<float, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
  };
  const ShapeExtent& spheres = buffers.sphereExtent;
  for (const SphereRecord& s : r.spheres) {
    EXPECT_LE(s.radius, spheres.largestRadius);
    EXPECT_LE(distance({s.centre[0], s.centre[1], s.centre[2]}, spheres.centre), spheres.reach);
  }
  const ShapeExtent& cylinders = buffers.cylinderExtent;
  for (const CylinderRecord& c : r.cylinders) {
    std::array<double, 3> middle{}, axis{};
    for (std::size_t k = 0; k < 3; ++k) {
      middle[k] = 0.5 * (c.start[k] + c.end[k]);
      axis[k] = c.end[k] - c.start[k];
    }
    EXPECT_LE(distance(middle, cylinders.centre), cylinders.reach);
    // Two unit vectors across the axis.
    const double length = std::hypot(axis[0], axis[1], axis[2]);
    const std::array<double, 3> a{axis[0] / length, axis[1] / length, axis[2] / length};
    std::array<double, 3> u = std::abs(a[0]) < 0.9 ? std::array<double, 3>{0, -a[2], a[1]}
                                                   : std::array<double, 3>{-a[2], 0, a[0]};
    const double un = std::hypot(u[0], u[1], u[2]);
    u = {u[0] / un, u[1] / un, u[2] / un};
    const std::array<double, 3> v{a[1] * u[2] - a[2] * u[1], a[2] * u[0] - a[0] * u[2], a[0] * u[1] - a[1] * u[0]};
    for (int corner = 0; corner < 8; ++corner) {
      const auto& end = (corner & 4) != 0 ? c.end : c.start;
      const double su = (corner & 1) != 0 ? c.radius : -c.radius;
      const double sv = (corner & 2) != 0 ? c.radius : -c.radius;
      std::array<float, 3> p{};
      for (std::size_t k = 0; k < 3; ++k)
        p[k] = static_cast<float>(end[k] + su * u[k] + sv * v[k]);
      EXPECT_LE(distance(middle, p), cylinders.largestRadius) << "corner " << corner;
    }
  }
  EXPECT_FALSE(std::isfinite(RecordBuffers{}.cylinderExtent.largestRadius)) << "nothing known before an upload";
}

} // namespace
} // namespace tarvek
