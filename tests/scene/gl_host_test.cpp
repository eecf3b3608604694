// Tests of the scene in a real view: first frame, colours, stereo, fog, projection, grabs and the mouse.
#include "model/display_settings.h"
#include "model/model.h"
#include "runtime/math_util.h"
#include "scene/cmatrix_gl.h"
#include "scene/gl_host.h"
#include "scene/hidden_shape_policy.h"
#include "scene/scene_object.h"
#include "support/fake_abort.h"
#include "support/fake_prompts.h"
#include "support/scratch_dir.h"
#include "view_fixture.h"

#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using Rgb = std::array<int, 3>;

using test::ViewFixture;

Rgb pixel(const QImage& image, int x, int y)
{
  const QColor c = image.pixelColor(x, y);
  return {c.red(), c.green(), c.blue()};
}

const Rgb kBackground{0, 122, 185};

// The atom compiled before the view existed shows in the first frame, lit
// red on the settings colour, framed to fill most of the view's height.
TEST(GlHostTest, firstFrameShowsAnAtomCompiledBeforeTheView)
{
  ViewFixture v;
  v.addAtom(0, 0, 0);
  v.compile();
  ASSERT_TRUE(v.show());
  const QImage image = v.frame();
  const Rgb lit = pixel(image, 200, 240);
  EXPECT_GT(lit[0], 150) << lit[0] << "," << lit[1] << "," << lit[2];
  EXPECT_LT(lit[1], 40);
  EXPECT_LT(lit[2], 40);
  EXPECT_EQ(pixel(image, 0, 0), kBackground);
  EXPECT_EQ(pixel(image, 399, 299), kBackground);
  // Some 134 pixels in radius: 128 out is on the ball, 140 out is not.
  EXPECT_NE(pixel(image, 200, 150 + 128), kBackground);
  EXPECT_EQ(pixel(image, 200, 150 + 140), kBackground);
  EXPECT_EQ(pixel(image, 200 + 140, 150), kBackground);
}

// A frame of the view lets events run at Escape's polls as a frame: the
// pump is marked in a frame at each of them and no longer once it ends.
// Escape at a poll stops the frame, and each stopped frame says so, also
// after another message took the status line.
TEST(GlHostTest, aFramePollsEscapeAsAFrame)
{
  ViewFixture v;
  for (int i = 0; i < 20; ++i)
    v.addAtom(0.1f * static_cast<float>(i), 0, 0);
  v.compile();
  ASSERT_TRUE(v.show());
  v.scene->framePixelBudget = 1.0;
  std::vector<bool> pumpsInFrame;
  v.abort.pumpOnPoll = true;
  v.abort.onPump = [&] { pumpsInFrame.push_back(v.abort.inFrame()); };
  v.abort.pressAfter = 1;
  std::vector<std::string> status;
  v.scene->frameNote = [&](const std::string& note) { status.push_back(note); };
  for (int i = 0; i < 2; ++i) {
    status.push_back("another message");
    v.host->repaintNow();
    EXPECT_EQ(status.back(), kStoppedFrameNote) << "frame " << i;
  }
  EXPECT_FALSE(v.abort.inFrame());
  EXPECT_FALSE(pumpsInFrame.empty());
  EXPECT_EQ(std::count(pumpsInFrame.begin(), pumpsInFrame.end(), false), 0);
}

// A clear colour set outside drawScene lasts one frame: drawScene puts the settings
// colour back.
TEST(GlHostTest, backColourLastsOneFrame)
{
  ViewFixture v;
  v.addAtom(0, 0, 0);
  v.compile();
  ASSERT_TRUE(v.show());
  v.scene->setBackColorGL(1, 1, 1);
  // Each grab renders a frame of its own, so no repaint can use up the
  // white frame before it is read.
  EXPECT_EQ(pixel(v.lastFrame(), 5, 5), (Rgb{255, 255, 255}));
  EXPECT_EQ(pixel(v.lastFrame(), 5, 5), kBackground);
}

// The colour anaglyph is on white with red and cyan fringes; the relaxed
// pair shows the model in both halves and grabs the whole pair.
TEST(GlHostTest, stereoModesOnScreen)
{
  ViewFixture v;
  v.addAtom(0, 0, 0);
  v.compile();
  ASSERT_TRUE(v.show());
  v.scene->toggleStereo(1);
  v.scene->toggleStereo(1);
  v.scene->toggleStereo(1);
  ASSERT_EQ(v.scene->stereoMode, StereoMode::ColourAnaglyph);
  QImage image = v.frame();
  EXPECT_EQ(pixel(image, 0, 0), (Rgb{255, 255, 255}));
  int coloured = 0;
  for (int x = 150; x < 250; ++x) {
    const Rgb p = pixel(image, x, 150);
    coloured += p[0] != p[1] ? 1 : 0;
  }
  EXPECT_GT(coloured, 10);

  ViewFixture pair(801, 300);
  pair.addAtom(0, 0, 0);
  pair.compile();
  ASSERT_TRUE(pair.show());
  pair.scene->toggleStereo(1);
  ASSERT_EQ(pair.scene->stereoMode, StereoMode::RelaxedEyePair);
  image = pair.frame();
  EXPECT_NE(pixel(image, 200, 150), kBackground);
  EXPECT_NE(pixel(image, 600, 150), kBackground);
  EXPECT_EQ(pixel(image, 400, 10), kBackground);
  const std::string path = pair.dir.file("pair.bmp").string();
  ASSERT_TRUE(pair.host->grabToBmp(path));
  const QImage grabbed(QString::fromStdString(path));
  EXPECT_EQ(grabbed.width(), 800);
  EXPECT_EQ(grabbed.height(), 300);
}

// How far a half of the frame's drawn pixels lie from the background, on
// average over its channels.
double meanContrast(const QImage& image, bool rightHalf)
{
  double sum = 0;
  int drawn = 0;
  const int from = rightHalf ? image.width() / 2 : 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = from; x < from + image.width() / 2; ++x) {
      const Rgb p = pixel(image, x, y);
      const int d = std::abs(p[0] - kBackground[0]) + std::abs(p[1] - kBackground[1]) +
                    std::abs(p[2] - kBackground[2]);
      if (d > 0) {
        sum += d;
        ++drawn;
      }
    }
  }
  return drawn > 0 ? sum / drawn : 0;
}

// Fog deepens across the structure: of two like atoms the one farther from
// the eye (model +y, on the right) fades toward the background.
TEST(GlHostTest, fogFadesTowardTheBackground)
{
  ViewFixture v;
  v.addAtom(-3, -3, 0);
  v.addAtom(3, 3, 0);
  v.compile();
  ASSERT_TRUE(v.show());
  const QImage clear = v.frame();
  EXPECT_NEAR(meanContrast(clear, true), meanContrast(clear, false), 0.15 * meanContrast(clear, false));
  v.scene->toggleFog();
  const QImage fogged = v.frame();
  EXPECT_LT(meanContrast(fogged, true), 0.7 * meanContrast(fogged, false));
}

// Orthographic views show a single atom and a benzene-sized ring; the
// projection set by the scene survives repaints and resizes until the
// host takes its perspective back.
TEST(GlHostTest, orthoProjectionLastsUntilRestored)
{
  {
    ViewFixture one;
    one.addAtom(0, 0, 0);
    one.compile();
    one.display.orthoProjection = true;
    one.scene->zoomOrtho();
    ASSERT_TRUE(one.show());
    // The ball fills the window's height less the margin.
    const QImage image = one.frame();
    const Rgb low = pixel(image, 200, 150 + 125);
    EXPECT_GT(low[0], 100);
    EXPECT_LT(low[1], 40);
    EXPECT_EQ(pixel(image, 200, 150 + 145), kBackground);
  }

  ViewFixture v;
  for (int i = 0; i < 6; ++i)
    v.addAtom(static_cast<float>(1.4 * std::cos(i * kPi / 3)),
              static_cast<float>(1.4 * std::sin(i * kPi / 3)), 0);
  v.compile();
  ASSERT_TRUE(v.show());
  v.display.orthoProjection = true;
  v.scene->zoomOrtho();
  const QImage ortho = v.frame();
  // The ring, seen edge on, reaches 1.4 of its 1.8 Å framed radius out.
  EXPECT_NE(pixel(ortho, 200 + 107, 150), kBackground) << "an atom of the ring";
  EXPECT_TRUE(v.frame() == ortho) << "a repaint keeps the projection";
  v.host->resize(420, 320);
  QTest::qWait(50);
  v.frame();
  std::array<GLfloat, 16> projection{};
  v.host->makeCurrent();
  glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
  EXPECT_EQ(projection[11], 0.0f) << "orthographic after a resize";

  v.display.orthoProjection = false;
  v.host->restoreHostProjection();
  v.frame();
  v.host->makeCurrent();
  glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
  EXPECT_EQ(projection[11], -1.0f) << "the host's perspective";
}

// The bitmap holds the frame exactly; the background stays exact in it.
TEST(GlHostTest, grabMatchesTheFramebuffer)
{
  for (const int width : {400, 301}) {
    ViewFixture v(width, 200);
    v.preferences.backgroundColor = 255;
    v.addAtom(0, 0, 0);
    v.compile();
    ASSERT_TRUE(v.show());
    const std::string path = v.dir.file("frame.bmp").string();
    ASSERT_TRUE(v.host->grabToBmp(path)) << width;
    EXPECT_EQ(v.prompts.waitDepth, 0);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const std::size_t row = width == 301 ? 904 : 1200;
    ASSERT_EQ(bytes.size(), 58 + row * 200) << width;
    EXPECT_EQ(bytes.substr(58, 3), std::string("\0\0\xff", 3)) << "background (255, 0, 0) as BGR";
    const QImage grabbed = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB888);
    const QImage frame = v.frame();
    EXPECT_TRUE(grabbed == frame) << width;
  }
}

// Moving the view into another window re-creates its context; the lists
// come back from their records and the picture is the same.
TEST(GlHostTest, reparentingKeepsThePicture)
{
  for (const bool ortho : {false, true}) {
    ViewFixture v;
    v.addAtom(0, 0, 0);
    v.addAtom(3, 0, 1);
    v.compile();
    ASSERT_TRUE(v.show());
    if (ortho) {
      v.display.orthoProjection = true;
      v.scene->zoomOrtho();
    }
    const QImage before = v.frame();
    QMainWindow window;
    window.setCentralWidget(v.host.get());
    window.resize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    v.host->resize(400, 300);
    ASSERT_EQ(v.host->width(), 400);
    ASSERT_EQ(v.host->height(), 300);
    const QImage after = v.frame();
    EXPECT_TRUE(before == after) << "ortho " << ortho;
    window.takeCentralWidget();
  }
}

// Drags on the real widget: a right drag down in the right half enlarges,
// Shift + left drag pans, a double-click restores the start pose.
TEST(GlHostTest, mouseOnTheWidget)
{
  ViewFixture v;
  v.addAtom(-3, 0, 0);
  v.addAtom(3, 0, 0);
  v.compile();
  v.scene->zoomReset(0);
  ASSERT_TRUE(v.show());
  auto ballWidth = [&] {
    const QImage image = v.frame();
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
      n += pixel(image, x, 150) != kBackground ? 1 : 0;
    return n;
  };
  const int before = ballWidth();
  QTest::mousePress(v.host.get(), Qt::RightButton, {}, QPoint(300, 100));
  QMouseEvent move(QEvent::MouseMove, QPointF(300, 160), QPointF(300, 160), Qt::NoButton, Qt::RightButton,
                   Qt::NoModifier);
  QApplication::sendEvent(v.host.get(), &move);
  QTest::mouseRelease(v.host.get(), Qt::RightButton, {}, QPoint(300, 160));
  EXPECT_GT(ballWidth(), before);

  // Any press stops the animation.
  v.scene->animate(0);
  QTest::mousePress(v.host.get(), Qt::LeftButton, {}, QPoint(100, 100));
  QTest::mouseRelease(v.host.get(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_FALSE(v.scene->animating);

  v.scene->zoomReset(0);
  v.display.shiftKeyDown = true;
  QTest::mousePress(v.host.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(100, 100));
  QMouseEvent pan(QEvent::MouseMove, QPointF(140, 80), QPointF(140, 80), Qt::NoButton, Qt::LeftButton,
                  Qt::ShiftModifier);
  QApplication::sendEvent(v.host.get(), &pan);
  QTest::mouseRelease(v.host.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(140, 80));
  EXPECT_GT(v.scene->panX, 0.0f);
  EXPECT_GT(v.scene->panY, 0.0f);
  v.display.shiftKeyDown = false;

  const QImage start = [&] {
    v.scene->zoomReset(0);
    return v.frame();
  }();
  v.scene->keyRotate(1, 20, 0);
  v.scene->zoom = 3;
  v.scene->animate(0);
  QTest::mouseDClick(v.host.get(), Qt::LeftButton, {}, QPoint(200, 150));
  EXPECT_FALSE(v.scene->animating);
  EXPECT_EQ(v.scene->zoom, 0.0f);
  EXPECT_TRUE(v.frame() == start);
}

// The view matrix reaches GL unchanged, and CMatrix's rotation agrees
// with GL's own.
TEST(GlHostTest, matrixAgreesWithGl)
{
  ViewFixture v;
  ASSERT_TRUE(v.show());
  v.host->makeCurrent();
  CMatrix m;
  m.setIdentity();
  m.setActiveAxis(5);
  m.rotateBySteps(7.3f);
  m.setActiveAxis(0);
  m.rotateBySteps(-3.1f);
  m.setTranslationOnly(1.5f, -2.0f, 4.0f);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  applyMatrix(m, v.host->gl());
  CMatrix::Matrix want{}, got{};
  m.getMatrix(want);
  glGetFloatv(GL_MODELVIEW_MATRIX, got.data());
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_NEAR(got[i], want[i], 1e-6) << i;

  for (const float degrees : {0.0f, 30.0f, -75.5f, 180.0f}) {
    glLoadIdentity();
    glRotatef(degrees, 1, 0, 0);
    glGetFloatv(GL_MODELVIEW_MATRIX, got.data());
    CMatrix r;
    r.setRotationX(static_cast<float>(degrees * kPi / 180.0));
    r.getMatrix(want);
    for (std::size_t i = 0; i < 16; ++i)
      EXPECT_NEAR(got[i], want[i], 1e-6) << degrees << " degrees, element " << i;
  }
  glPopMatrix();
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A scene that skips hidden shapes draws, frame after frame, the picture it
// draws with every shape: a tube of 40 rings seen end on (in parallel all
// but the front ring hidden) and turned, in both projections, alone, as a
// side-by-side pair and as a colour anaglyph. (Deeper tubes seen end on in
// perspective put rings closer than the depth buffer tells apart, and
// those pixels go to whichever is drawn first.)
// A clock that stands still: skipping hidden shapes never costs more than
// drawing everything, so every pass of a large scene skips them.
class StillClock : public ProcessorClock {
public:
  double seconds() override { return 0.0; }
};

// A view of a tube of rings of 100 atoms along z, each bonded round its
// ring and to the next ring, large enough a scene to skip hidden shapes,
// whatever that costs: its passes' clock (a base, to outlive the scene)
// stands still.
struct TubeView : StillClock, ViewFixture {
  explicit TubeView(int rings);
};

TubeView::TubeView(int rings) : ViewFixture(420, 300)
{
  TubeView& v = *this;
  v.scene->setPassClock(*this);
  v.display.atomRadiusScale = 1.0f;
  v.scene->hiddenShapeScene = 1000;
  constexpr int kRingAtoms = 100;
  const double radius = kRingAtoms * 1.42 / (2 * 3.14159265358979);
  for (int r = 0; r < rings; ++r) {
    for (int k = 0; k < kRingAtoms; ++k) {
      const double phi = 2 * 3.14159265358979 * k / kRingAtoms;
      v.addAtom(static_cast<float>(radius * std::cos(phi)), static_cast<float>(radius * std::sin(phi)),
                static_cast<float>(1.23 * r));
      const int a = r * kRingAtoms + k;
      v.model.bondAtom1.push_back(a);
      v.model.bondAtom2.push_back(k + 1 < kRingAtoms ? a + 1 : r * kRingAtoms);
      if (r + 1 < rings) {
        v.model.bondAtom1.push_back(a);
        v.model.bondAtom2.push_back(a + kRingAtoms);
      }
    }
  }
  v.model.bondCount = static_cast<std::int32_t>(v.model.bondAtom1.size());
  v.compile();
}

// Pixels in which two pictures of the same size differ.
long differingPixels(const QImage& a, const QImage& b)
{
  long differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      differing += pixel(a, x, y) != pixel(b, x, y);
  return differing;
}

TEST(GlHostTest, scenesSkippingHiddenShapesDrawTheSamePicture)
{
  TubeView v(40);
  ASSERT_TRUE(v.show());
  for (const bool ortho : {true, false}) {
    for (const StereoMode stereo : {StereoMode::None, StereoMode::RelaxedEyePair, StereoMode::ColourAnaglyph}) {
      for (const float turn : {0.0f, 25.0f}) {
        v.display.orthoProjection = ortho;
        v.scene->zoomReset(1);
        ortho ? v.scene->zoomOrtho() : v.scene->zoomPerspective();
        while (v.scene->stereoMode != stereo)
          v.scene->toggleStereo(1);
        if (turn != 0.0f)
          v.scene->rotateDeg(1, turn, 1);
        const std::string what = std::string(ortho ? "parallel" : "perspective") + ", stereo "
                                 + std::to_string(static_cast<int>(stereo)) + ", turned " + std::to_string(turn);
        v.scene->hiddenShapesSkipped = false;
        const QImage whole = v.frame();
        v.scene->hiddenShapesSkipped = true;
        // The first frame draws everything and learns what shows; the next
        // draws that first and then what the depth does not hide.
        for (int frame = 0; frame < 3; ++frame) {
          const QImage skipped = v.frame();
          ASSERT_EQ(skipped.size(), whole.size());
          EXPECT_EQ(differingPixels(skipped, whole), 0) << what << ", frame " << frame;
        }
      }
    }
  }
}

// Turning 3 degrees a frame from each of three poses of a longer tube
// (end on, the ring filling the view; side on, the tube fitted; oblique and
// close), every frame that skips hidden shapes, run by run, draws the
// picture drawn with every shape: the first draws everything, the others
// start from what showed a turn before.
TEST(GlHostTest, turningFromEachPoseSkippingHiddenShapesDrawsTheSamePictures)
{
  TubeView v(120);
  ASSERT_TRUE(v.show());
  v.display.orthoProjection = true;
  struct Pose {
    const char* name;
    float aboutX;
    float aboutY;
    // The zoom, as a share of the structure's radius.
    float zoom;
  };
  for (const Pose& pose : {Pose{"end on", 0.0f, 0.0f, 0.0f}, Pose{"side on", 90.0f, 0.0f, 0.0f},
                           Pose{"oblique, close", 60.0f, 30.0f, 0.8f}}) {
    v.scene->zoomReset(1);
    if (pose.aboutX != 0.0f) {
      v.scene->rotateDeg(0, pose.aboutX, 1);
      v.scene->rotateDeg(1, pose.aboutY, 1);
      v.scene->frameStructure();
    }
    v.scene->zoom = pose.zoom * v.scene->frameRadius();
    v.scene->zoomOrtho();
    for (int frame = 0; frame < 20; ++frame) {
      v.scene->rotateDeg(1, 3.0f, 1);
      v.scene->hiddenShapesSkipped = false;
      const QImage whole = v.frame();
      v.scene->hiddenShapesSkipped = true;
      const QImage skipped = v.frame();
      ASSERT_EQ(skipped.size(), whole.size());
      EXPECT_EQ(differingPixels(skipped, whole), 0) << pose.name << ", frame " << frame;
    }
  }
}

// A large scene's whole pass on this software GL draws only the runs of
// shapes whose bounds may meet the viewport: the picture drawn with every
// shape. A long tube side on, turned 30 degrees in the screen's plane and
// seen close, most of it outside the view and cut by every edge of it, in
// both projections, over the whole view and in either half of a
// side-by-side pair, each half cut by its own edges.
TEST(GlHostTest, wholePassesDrawingOnlyWhatMayBeInViewDrawTheSamePicture)
{
  TubeView v(120);
  ASSERT_TRUE(v.show());
  v.scene->hiddenShapesSkipped = false;
  struct Case {
    bool ortho;
    StereoMode stereo;
    // Framed in the pose first; the zoom, as a share of the structure's
    // radius.
    bool framed;
    float zoom;
  };
  for (const Case& c : {Case{true, StereoMode::None, true, 0.5f}, Case{true, StereoMode::RelaxedEyePair, true, 0.75f},
                        Case{false, StereoMode::None, false, 0.5f},
                        Case{false, StereoMode::RelaxedEyePair, false, 0.5f}}) {
    v.display.orthoProjection = c.ortho;
    v.scene->zoomReset(1);
    while (v.scene->stereoMode != c.stereo)
      v.scene->toggleStereo(1);
    v.scene->rotateDeg(0, 90.0f, 1);
    v.scene->rotateDeg(2, 30.0f, 1);
    if (c.framed)
      v.scene->frameStructure();
    v.scene->zoom = c.zoom * v.scene->frameRadius();
    c.ortho ? v.scene->zoomOrtho() : v.scene->zoomPerspective();
    const std::string what =
        std::string(c.ortho ? "parallel" : "perspective") + (c.stereo == StereoMode::None ? "" : ", pair");
    v.scene->wholePassesCulled = false;
    const QImage whole = v.frame();
    v.scene->wholePassesCulled = true;
    const QImage culled = v.frame();
    ASSERT_EQ(culled.size(), whole.size());
    EXPECT_EQ(differingPixels(culled, whole), 0) << what;
    // Each edge of each view holds a shape's pixel.
    const int views = c.stereo == StereoMode::None ? 1 : 2;
    const int width = whole.width() / views, height = whole.height();
    for (int view = 0; view < views; ++view) {
      const int left = view * width, right = left + width - 1;
      const auto shows = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y)
          for (int x = x0; x <= x1; ++x)
            if (pixel(whole, x, y) != kBackground)
              return true;
        return false;
      };
      const std::string where = what + ", view " + std::to_string(view);
      EXPECT_TRUE(shows(left, 0, left, height - 1)) << where << ": left edge";
      EXPECT_TRUE(shows(right, 0, right, height - 1)) << where << ": right edge";
      EXPECT_TRUE(shows(left, 0, right, 0)) << where << ": top edge";
      EXPECT_TRUE(shows(left, height - 1, right, height - 1)) << where << ": bottom edge";
    }
  }
}

} // namespace
} // namespace tarvek
