// The scene's shapes uploaded and drawn by the GLSL programs in a real GL context, against fine meshes of the fixed-function GL.
#include "glu_meshes.h"

#include "model/display_settings.h"
#include "model/model.h"
#include "scene/gl_api.h"
#include "scene/gl_real.h"
#include "scene/scene_object.h"
#include "scene/shape_uniforms.h"
#include "support/fake_abort.h"
#include "support/gl_test_frame.h"
#include "support/scratch_dir.h"

#include <QOpenGLWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvek {
namespace {

using test::Rgb;

// A bare host whose frame is set up by `frame` and drawn by `draw`.
class SceneView : public test::BareGlView {
public:
  std::function<void()> frame;
  std::function<void()> draw;

protected:
  void paintGL() override
  {
    test::beginTestFrame(*this, 3);
    glEnable(GL_DEPTH_TEST);
    if (frame)
      frame();
    if (draw)
      draw();
  }
};

// A view shown at a size, its context current, the shape programs built as
// the view's host builds them, with a record uploaded to it and released
// again at the end.
struct ShownRecord {
  ShownRecord(SceneRecord shapes, int width, int height) : record(std::move(shapes))
  {
    view.resize(width, height);
    view.show();
    ready = QTest::qWaitForWindowExposed(&view) && view.makeCurrent() && gl.prepareShapes().empty()
            && uploadRecord(record, gl, buffers);
  }
  ~ShownRecord()
  {
    if (buffers.uploaded && view.makeCurrent())
      releaseRecord(buffers, gl);
  }
  ShownRecord(const ShownRecord&) = delete;
  ShownRecord& operator=(const ShownRecord&) = delete;

  SceneRecord record;
  RealGl gl;
  SceneView view;
  RecordBuffers buffers;
  bool ready = false;
};

// Lists recorded before the view has a context are uploaded once it has
// one, and draw the atoms and the bond where they belong, unlit in their
// own colours.
TEST(RealGlTest, pendingListsUploadAndDrawInARealContext)
{
  Model model;
  model.structureKind = StructureKind::Tube;
  model.covalentRadius[6] = 0.77f;
  // Two colours in one buffer.
  model.siteElement1 = 6;
  for (const float x : {-2.0f, 2.0f}) {
    model.atomX.push_back(x);
    model.atomY.push_back(0);
    model.atomZ.push_back(0);
    model.atomType.push_back(x < 0 ? 3 : 1);
  }
  model.atomCount = 2;
  model.bondAtom1 = {0};
  model.bondAtom2 = {1};
  model.bondCount = 1;
  DisplaySettings display;
  display.atomRadiusScale = 1.0f;
  display.bondWidthScale = 1.0f;
  Preferences preferences;
  preferences.carbonColor = packColor(255, 0, 0);
  preferences.bondColor = packColor(0, 255, 0);
  preferences.site1Color = packColor(255, 255, 0);
  test::FakeAbort abort;
  test::ScratchDir dir;
  RealGl gl;
  SceneView view;
  Scene scene(model, display, preferences, abort, abort, gl, view, dir.file("tmp.xyz").string(),
             dir.file("tmp.zyx").string());
  ShapeStyle flat;
  flat.lit = false;
  view.draw = [&] {
    for (const auto& list : scene.lists())
      drawRecord(list.record, list.buffers, gl, flat);
  };

  scene.setAtomData();
  scene.setBondData();
  ASSERT_EQ(scene.lists().size(), 2u);
  EXPECT_FALSE(scene.lists()[0].buffers.uploaded) << "no context yet";

  view.resize(300, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  scene.uploadPendingLists();
  EXPECT_TRUE(scene.lists()[1].buffers.uploaded);

  const QImage frame = view.grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  auto at = [&](double x, double y) {
    return test::rgbOf(frame.pixelColor(static_cast<int>((x + 3) / 6 * frame.width()),
                                        static_cast<int>((3 - y) / 6 * frame.height())));
  };
  EXPECT_EQ(at(-2, 0.5), (Rgb{255, 0, 0}));
  EXPECT_EQ(at(2, -0.5), (Rgb{255, 255, 0}));
  EXPECT_EQ(at(0, 0), (Rgb{0, 255, 0}));
  EXPECT_EQ(at(0, 0.2), (Rgb{0, 255, 0})) << "the bond is 0.3 wide";
  EXPECT_EQ(at(0, 0.4), (Rgb{0, 0, 255}));
  EXPECT_EQ(at(-2, 0.85), (Rgb{0, 0, 255})) << "the atom is 0.77 wide";
  EXPECT_EQ(at(-2, 1), (Rgb{0, 0, 255}));
}

// The view's lighting state, set as the scene sets it each frame: light 1
// white, specular material of shininess 50, the colour as the ambient and
// diffuse material or a white material, linear fog; the parallel view's
// half height and a shift across it.
struct Look {
  const char* what;
  bool perspective;
  bool colourMaterial;
  bool fog;
  double half = 3.5;
  float shift = 0.0f;
};

// Light 1, the material and the fog of a look; the model-view matrix is
// the identity.
void setLight(const Look& look)
{
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const std::array<float, 4> black{0, 0, 0, 1}, white{1, 1, 1, 1}, overhead{0, 0, 1, 0};
  glLightfv(GL_LIGHT1, GL_POSITION, overhead.data());
  glLightfv(GL_LIGHT1, GL_AMBIENT, black.data());
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white.data());
  glLightfv(GL_LIGHT1, GL_SPECULAR, white.data());
  glEnable(GL_LIGHT1);
  // Materials set while the colour is tracked would not take.
  glDisable(GL_COLOR_MATERIAL);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, white.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, white.data());
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, white.data());
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
  if (look.colourMaterial)
    glEnable(GL_COLOR_MATERIAL);
  glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
  const std::array<float, 4> fogColour{0, 0, 1, 1};
  if (look.fog) {
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_LINEAR);
    glFogfv(GL_FOG_COLOR, fogColour.data());
    glFogf(GL_FOG_START, 9.0f);
    glFogf(GL_FOG_END, 15.0f);
  } else {
    glDisable(GL_FOG);
  }
}

void setLook(const Look& look)
{
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (look.perspective)
    gluPerspective(45.0, 1.0, 4.0, 20.0);
  else
    glOrtho(-look.half, look.half, -look.half, look.half, 4.0, 20.0);
  setLight(look);
  glTranslatef(look.shift, 0.0f, -12.0f);
  glRotatef(-60.0f, 1.0f, 0.3f, 0.0f);
}

// Two spheres that cut into each other and a bond through one of them, a
// capped cylinder seen from its end, and a bond in the background.
SceneRecord shapes()
{
  SceneRecord r;
  r.spheres.push_back({{-0.9f, 0, 0}, 1.2f, {220, 60, 40, 255}});
  r.spheres.push_back({{0.7f, 0.4f, -0.3f}, 1.0f, {60, 200, 80, 255}});
  r.cylinders.push_back({{-3, -1.5f, 0.8f}, {2.5f, 1.2f, -0.6f}, 0.3f, {80, 120, 230, 255}});
  r.cylinders.push_back({{1.5f, -1.8f, -2.5f}, {1.5f, -1.8f, 2.0f}, 0.45f, {230, 230, 60, 255}});
  r.cylinders.push_back({{-2.5f, 2.0f, -2.0f}, {2.5f, 2.2f, -2.2f}, 0.2f, {200, 200, 200, 255}});
  return r;
}

// The same shapes as fine meshes of the fixed-function GL.
void drawMeshes(const SceneRecord& r)
{
  GLUquadric* q = gluNewQuadric();
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  for (const SphereRecord& s : r.spheres)
    test::drawGluSphere(q, s, 160);
  for (const CylinderRecord& c : r.cylinders)
    test::drawGluCylinder(q, c, 160);
  glDisable(GL_LIGHTING);
  gluDeleteQuadric(q);
}

// Ray-cast spheres and cylinders show what fine meshes under the same
// light, material and fog show, meeting where the meshes meet: outside the
// silhouettes' edge pixels no channel differs by more than a few levels.
// A missing shape, a wrong colour, size or depth, or fog left out fails.
// Spheres small on screen are drawn as points, large ones (close up, wider
// than any point) as quads; points cut by the view's edge keep the part
// inside.
TEST(RealGlTest, raycastShapesMatchFineMeshesUnderTheViewsLightAndFog)
{
  ShownRecord shown(shapes(), 320, 320);
  ASSERT_TRUE(shown.ready);
  const SceneRecord& record = shown.record;
  SceneView& view = shown.view;

  for (const Look look : {Look{"orthographic", false, true, false}, Look{"perspective", true, true, false},
                          Look{"fog", true, true, true}, Look{"white material", false, false, false},
                          Look{"close up", false, true, false, 0.9}, Look{"at the edge", false, true, true, 3.5, -2.6f}}) {
    view.frame = [&] { setLook(look); };
    view.draw = [&] { drawMeshes(record); };
    const QImage meshes = view.grabFramebuffer();
    ShapeStyle style;
    style.colourMaterial = look.colourMaterial;
    style.fog = look.fog;
    view.draw = [&] { drawRecord(record, shown.buffers, shown.gl, style); };
    const QImage shapes = view.grabFramebuffer();
    ASSERT_EQ(shapes.size(), meshes.size());
    if (const char* keep = std::getenv("TARVEK_KEEP_FRAMES")) {
      meshes.save(QString::fromUtf8(keep) + "/meshes_" + look.what + ".png");
      shapes.save(QString::fromUtf8(keep) + "/shapes_" + look.what + ".png");
    }

    long drawn = 0, edge = 0, far = 0;
    int largest = 0;
    const Rgb background{0, 0, 255};
    for (int y = 1; y + 1 < meshes.height(); ++y) {
      for (int x = 1; x + 1 < meshes.width(); ++x) {
        const Rgb a = test::rgbOf(shapes.pixelColor(x, y));
        const Rgb b = test::rgbOf(meshes.pixelColor(x, y));
        drawn += b != background;
        int d = 0;
        for (int k = 0; k < 3; ++k)
          d = std::max(d, std::abs(a[k] - b[k]));
        if (d <= 12)
          continue;
        // Silhouettes and the lines where shapes meet fall on slightly
        // different pixels; a pixel whose neighbourhood in the mesh frame
        // changes sharply is such an edge.
        bool sharp = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const Rgb n = test::rgbOf(meshes.pixelColor(x + dx, y + dy));
            for (int k = 0; k < 3; ++k)
              sharp = sharp || std::abs(n[k] - b[k]) > 24;
          }
        if (sharp) {
          ++edge;
        } else {
          ++far;
          largest = std::max(largest, d);
        }
      }
    }
    EXPECT_GT(drawn, meshes.width() * meshes.height() / 10) << look.what;
    EXPECT_LE(far, drawn / 500) << look.what << ", worst " << largest;
    EXPECT_LE(edge, drawn / 25) << look.what;
  }
}

// The left eye of a side-by-side pair: spheres cut by the half's edge stop
// at it, as points or as quads, and never reach into the other half.
TEST(RealGlTest, shapesCutByTheViewportStayInIt)
{
  SceneRecord sphere;
  sphere.spheres.push_back({{0.0f, 0.0f, 0.0f}, 1.0f, {220, 60, 40, 255}});
  ShownRecord shown(std::move(sphere), 320, 160);
  ASSERT_TRUE(shown.ready);
  SceneView& view = shown.view;
  // Half heights: the sphere 80 pixels wide, a point; or 640, wider than
  // any point.
  for (const double half : {2.0, 0.25}) {
    view.frame = [&] {
      glViewport(0, 0, 160, 160);
      glMatrixMode(GL_PROJECTION);
      glLoadIdentity();
      glOrtho(-half, half, -half, half, 4.0, 20.0);
      glMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
      // The sphere's centre on the half's right edge.
      glTranslatef(static_cast<float>(half), 0.0f, -12.0f);
    };
    ShapeStyle flat;
    flat.lit = false;
    view.draw = [&] { drawRecord(shown.record, shown.buffers, shown.gl, flat); };
    const QImage frame = view.grabFramebuffer();
    const QImage::Format format = frame.format();
    ASSERT_FALSE(frame.isNull()) << format;
    const int y = frame.height() / 2;
    EXPECT_EQ(test::rgbOf(frame.pixelColor(158, y)), (Rgb{220, 60, 40})) << "half " << half;
    for (int x = 160; x < frame.width(); ++x)
      ASSERT_EQ(test::rgbOf(frame.pixelColor(x, y)), (Rgb{0, 0, 255})) << "half " << half << ", x " << x;
  }
}

// Short cylinders are drawn as points where every one fits a few pixels.
// Drawn as points or as quads (the draw knowing nothing of their extent)
// they make the same picture, pixel for pixel: the point's square holds the
// quad, and the quad every pixel the ray meets, even where a bond's side
// runs along its edge. Scattered every way across the view and cut by its
// edges, in both projections, over the whole window and in either half of a
// side-by-side pair.
TEST(RealGlTest, shortCylindersAsPointsDrawWhatQuadsDraw)
{
  SceneRecord bonds;
  std::uint32_t seed = 12345;
  const auto next = [&seed](float lo, float hi) {
    seed = seed * 1664525u + 1013904223u;
    return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int k = 0; k < 4000; ++k) {
    const std::array<float, 3> middle{next(-26, 26), next(-26, 26), next(-2, 2)};
    // Some seen end on, along the view.
    std::array<float, 3> axis{next(-1, 1), next(-1, 1), next(-1, 1)};
    if (k % 10 == 0)
      axis = {0.0f, 0.0f, 1.0f};
    const float norm = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const float half = next(0.1f, 0.4f) / norm;
    CylinderRecord c{};
    for (std::size_t i = 0; i < 3; ++i) {
      c.start[i] = middle[i] - half * axis[i];
      c.end[i] = middle[i] + half * axis[i];
    }
    c.radius = next(0.06f, 0.2f);
    c.rgba = {static_cast<std::uint8_t>(next(40, 250)), static_cast<std::uint8_t>(next(40, 250)), 90, 255};
    bonds.cylinders.push_back(c);
  }
  ShownRecord shown(std::move(bonds), 320, 160);
  ASSERT_TRUE(shown.ready);
  const ShapeExtent known = shown.buffers.cylinderExtent;
  ASSERT_TRUE(std::isfinite(known.largestRadius));

  struct Case {
    const char* what;
    std::array<int, 4> viewport;
    bool perspective;
    // Moves the scene across, so that the view's edge cuts it.
    float shift;
  };
  for (const Case& c : {Case{"parallel, whole window", {0, 0, 320, 160}, false, 0.0f},
                        Case{"parallel, left half", {0, 0, 160, 160}, false, 0.0f},
                        Case{"parallel, right half", {160, 0, 160, 160}, false, 0.0f},
                        Case{"perspective, whole window", {0, 0, 320, 160}, true, -60.0f},
                        Case{"perspective, left half", {0, 0, 160, 160}, true, 20.0f}}) {
    const double aspect = static_cast<double>(c.viewport[2]) / c.viewport[3];
    float pointSize = 0.0f;
    const auto draw = [&](const ShapeExtent& extent) {
      shown.view.frame = [&] {
        glViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        if (c.perspective)
          gluPerspective(30.0, aspect, 80.0, 200.0);
        else
          glOrtho(-16.0 * aspect, 16.0 * aspect, -16.0, 16.0, 4.0, 20.0);
        // Fogged but for the parallel view's depth.
        setLight(Look{c.what, c.perspective, true, !c.perspective});
        glTranslatef(c.shift, 0.0f, c.perspective ? -140.0f : -12.0f);
        glRotatef(-20.0f, 1.0f, 0.4f, 0.0f);
      };
      shown.view.draw = [&] {
        std::array<float, 16> projection{}, modelView{};
        glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
        pointSize = largestSpherePixels(projection, modelView, c.viewport, known);
        ShapeStyle style;
        style.fog = !c.perspective;
        shown.gl.drawInstances(GlShape::Cylinders, shown.buffers.cylinders, shown.record.cylinders.size(), style,
                               extent, nullptr);
      };
      return shown.view.grabFramebuffer();
    };
    const QImage points = draw(known);
    EXPECT_LE(pointSize, RealGl::kLargestCylinderPoint) << c.what << ": drawn as quads";
    const QImage quads = draw(ShapeExtent{});
    ASSERT_EQ(points.size(), quads.size());
    long differing = 0, drawn = 0, outside = 0;
    for (int y = 0; y < quads.height(); ++y) {
      for (int x = 0; x < quads.width(); ++x) {
        const Rgb a = test::rgbOf(points.pixelColor(x, y));
        differing += a != test::rgbOf(quads.pixelColor(x, y));
        const bool background = a == Rgb{0, 0, 255};
        drawn += !background;
        outside += !background && (x < c.viewport[0] || x >= c.viewport[0] + c.viewport[2]);
      }
    }
    EXPECT_EQ(differing, 0) << c.what;
    EXPECT_GT(drawn, c.viewport[2] * c.viewport[3] / 40) << c.what;
    EXPECT_EQ(outside, 0) << c.what;
  }
}


// A listed subset of shapes is drawn a slice of kSubsetShapesPerDraw at a
// time: one sphere per pixel, over several slices, as points and as quads,
// shows exactly the listed ones, across every slice's edge.
TEST(RealGlTest, drawnSubsetsShowExactlyTheListedShapesAcrossSlices)
{
  constexpr int kWidth = 512, kHeight = 400;
  static_assert(kWidth * kHeight > 3 * RealGl::kSubsetShapesPerDraw);
  SceneRecord pixels;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      pixels.spheres.push_back({{x + 0.5f, y + 0.5f, 0.0f}, 0.4f, {220, 60, 40, 255}});
  }
  ShownRecord shown(std::move(pixels), kWidth, kHeight);
  ASSERT_TRUE(shown.ready);
  ASSERT_EQ(shown.view.devicePixelRatioF(), 1.0);
  // An uneven pattern, with a whole slice left out and runs across the
  // slices' edges.
  const auto listed = [](std::uint32_t i) {
    const std::uint32_t slice = i / RealGl::kSubsetShapesPerDraw;
    if (slice == 1)
      return false;
    return ((i * 2654435761u) >> 13) % 3 != 0 || i % RealGl::kSubsetShapesPerDraw < 40
           || i % RealGl::kSubsetShapesPerDraw >= RealGl::kSubsetShapesPerDraw - 40;
  };
  std::vector<std::uint32_t> only;
  for (std::uint32_t i = 0; i < shown.record.spheres.size(); ++i) {
    if (listed(i))
      only.push_back(i);
  }
  shown.view.frame = [] {
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, kWidth, 0.0, kHeight, -5.0, 5.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  };
  ShapeStyle flat;
  flat.lit = false;
  for (const bool points : {true, false}) {
    const ShapeExtent extent = points ? shown.buffers.sphereExtent : ShapeExtent{};
    shown.view.draw = [&] {
      shown.gl.drawInstances(GlShape::Spheres, shown.buffers.spheres, shown.record.spheres.size(), flat, extent,
                             &only);
    };
    const QImage frame = shown.view.grabFramebuffer();
    ASSERT_EQ(frame.size(), QSize(kWidth, kHeight));
    long wrong = 0;
    std::uint32_t firstWrong = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const auto i = static_cast<std::uint32_t>(y * kWidth + x);
        const Rgb want = listed(i) ? Rgb{220, 60, 40} : Rgb{0, 0, 255};
        // The image's rows run from the top.
        if (test::rgbOf(frame.pixelColor(x, kHeight - 1 - y)) != want && wrong++ == 0)
          firstWrong = i;
      }
    }
    EXPECT_EQ(wrong, 0) << (points ? "points" : "quads") << ", first at shape " << firstWrong;
  }
}

} // namespace
} // namespace tarvek
