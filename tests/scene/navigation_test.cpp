// Tests of moving about a scene: turns by keys and drags, zooming, panning, animation and reset poses.
#include "fake_host.h"
#include "scene_rig.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using test::FakeHost;
using test::SceneRig;

struct NavRig : SceneRig {
  FakeHost host;
  NavRig()
  {
    scene.attachHost(host);
    scene.selectRotatingDrags();
    display.orthoProjection = false;
  }
  // A scene whose largest size is 40 Å.
  void box40()
  {
    addAtom(0, 0, 0);
    addAtom(40, 0, 0);
    scene.computeBox();
  }
};

// The pose after the given (activeAxis, rotateBySteps angle) turns from identity.
CMatrix::Matrix pose(std::initializer_list<std::pair<int, float>> turns)
{
  CMatrix m;
  m.setIdentity();
  for (const auto& [axis, angle] : turns) {
    m.setActiveAxis(axis);
    m.rotateBySteps(angle);
  }
  CMatrix::Matrix out{};
  m.getMatrix(out);
  return out;
}

CMatrix::Matrix poseOf(const Scene& scene)
{
  CMatrix::Matrix out{};
  scene.viewMatrix().getMatrix(out);
  return out;
}

void expectPose(const CMatrix::Matrix& got, const CMatrix::Matrix& want, double tolerance,
                const std::string& what)
{
  for (std::size_t i = 0; i < 16; ++i)
    EXPECT_NEAR(got[i], want[i], tolerance) << what << ", element " << i;
}

// Arrow keys turn by rotationStep (Ctrl: 90) about the screen axes; Shift
// turns about the depth axis.
TEST(NavigationTest, arrowKeysTurnAboutTheirAxes)
{
  struct Case {
    std::int16_t code, shift;
    int activeAxis;
    float angle;
  };
  const std::vector<Case> cases{
      {37, 0, 5, -1},  {39, 0, 5, 1},  {38, 0, 3, -1}, {40, 0, 3, 1},  {38, 1, 4, -1},
      {37, 1, 4, -1},  {40, 1, 4, 1},  {39, 1, 4, 1},  {39, 2, 5, 90}, {38, 3, 4, -90},
      {37, 6, 5, -90}, {40, 7, 4, 90}, {39, 4, 5, 1},
  };
  for (const Case& c : cases) {
    NavRig rig;
    rig.scene.handleArrowKey(c.code, c.shift);
    const std::string what = "key " + std::to_string(c.code) + " shift " + std::to_string(c.shift);
    EXPECT_EQ(rig.scene.viewMatrix().activeAxis(), c.activeAxis) << what;
    expectPose(poseOf(rig.scene), pose({{c.activeAxis, c.angle}}), 1e-6, what);
    EXPECT_EQ(rig.host.redraws, 1) << what;
  }

  // One step of rotationStep 1 is 5 degrees; Ctrl+Right's 450 degrees are
  // the quarter turn.
  NavRig rig;
  rig.scene.handleArrowKey(39, 0);
  CMatrix five;
  five.setRotationZ(CMatrix::degreesToRadians(5));
  CMatrix::Matrix fiveM{};
  five.getMatrix(fiveM);
  expectPose(poseOf(rig.scene), fiveM, 1e-6, "5 degrees");
  NavRig ctrl;
  ctrl.scene.handleArrowKey(39, 2);
  CMatrix quarter;
  quarter.setRotationZ(CMatrix::degreesToRadians(90));
  CMatrix::Matrix quarterM{};
  quarter.getMatrix(quarterM);
  expectPose(poseOf(ctrl.scene), quarterM, 1e-6, "Ctrl+Right");

  for (const std::int16_t code : {0, 16, 36, 41, 65}) {
    NavRig other;
    other.scene.handleArrowKey(code, 0);
    expectPose(poseOf(other.scene), pose({}), 0, "key " + std::to_string(code));
    EXPECT_EQ(other.host.redraws, 0) << code;
  }
}

TEST(NavigationTest, keyRotateAxesAndRepaint)
{
  for (const auto& [axis, active] : {std::pair{1, 5}, std::pair{2, 3}, std::pair{3, 4}}) {
    NavRig rig;
    rig.scene.keyRotate(static_cast<std::int16_t>(axis), 2.0f, 1);
    EXPECT_EQ(rig.scene.viewMatrix().activeAxis(), active) << axis;
    expectPose(poseOf(rig.scene), pose({{active, 2.0f}}), 0, "axis " + std::to_string(axis));
    EXPECT_EQ(rig.host.redraws, 0) << axis;
  }
  NavRig rig;
  rig.scene.keyRotate(4, 2.0f, 0);
  expectPose(poseOf(rig.scene), pose({}), 0, "axis 4");
  EXPECT_EQ(rig.host.redraws, 1);
}

// The top of the last orthographic volume loaded: half its height.
double lastOrthoTop(const std::vector<std::string>& calls)
{
  for (auto c = calls.rbegin(); c != calls.rend(); ++c) {
    if (c->rfind("ortho(", 0) != 0)
      continue;
    // ortho(left,right,bottom,top,near,far)
    std::size_t at = 6;
    for (int i = 0; i < 3; ++i)
      at = c->find(',', at) + 1;
    double top = 0.0;
    std::from_chars(c->data() + at, c->data() + c->size(), top);
    return top;
  }
  return 0.0;
}

// "+" and "=" bring the structure closer by a tenth of the largest size,
// "-" moves it away, " " resets; in the orthographic view the volume follows
// each step, shrinking by the share the eye's distance does in perspective.
TEST(NavigationTest, zoomCharacters)
{
  for (const bool ortho : {false, true}) {
    NavRig rig;
    rig.display.orthoProjection = ortho;
    rig.box40();
    const double eye = rig.scene.viewDepth().eye;
    rig.scene.zoomOrtho();
    const double top = lastOrthoTop(rig.gl.calls);
    // The magnification after steps "+" (positive) or "-" (negative).
    const auto expectSteps = [&](int steps) {
      if (ortho)
        EXPECT_NEAR(top / lastOrthoTop(rig.gl.calls), eye / (eye - 4.0 * steps), 1e-4) << steps;
      else
        EXPECT_FLOAT_EQ(rig.scene.zoom, 4.0f * static_cast<float>(steps)) << steps;
    };
    rig.scene.handleCharacterKey('+');
    expectSteps(1);
    rig.scene.handleCharacterKey('=');
    expectSteps(2);
    for (int i = 0; i < 3; ++i)
      rig.scene.handleCharacterKey('-');
    expectSteps(-1);
    int orthoCalls = 0;
    for (const std::string& c : rig.gl.calls)
      orthoCalls += c.rfind("ortho(", 0) == 0 ? 1 : 0;
    EXPECT_EQ(orthoCalls, ortho ? 6 : 0);
    rig.scene.panX = 3;
    rig.scene.handleArrowKey(39, 0);
    rig.scene.handleCharacterKey(' ');
    EXPECT_EQ(rig.scene.zoom, 0.0f);
    EXPECT_EQ(rig.scene.panX, 0.0f);
    expectPose(poseOf(rig.scene), pose({{3, 90}}), 0, "reset");

    const int redraws = rig.host.redraws;
    for (const int ch : {0, int{'a'}, int{'*'}, int{'_'}, 13})
      rig.scene.handleCharacterKey(static_cast<std::int16_t>(ch));
    EXPECT_EQ(rig.scene.zoom, 0.0f);
    EXPECT_EQ(rig.host.redraws, redraws);
  }
}

// A right press rotates in the left half (the middle included) and zooms
// in the right half.
TEST(NavigationTest, rightPressChoosesRotateOrZoomByHalf)
{
  NavRig rig;
  ASSERT_EQ(rig.host.viewWidthTwips(), 6000.0f);
  rig.scene.handleMousePress(2, 0, 200, 50);
  EXPECT_EQ(rig.scene.getDragMode(), DragMode::Rotate);
  rig.scene.handleMousePress(2, 0, 201, 50);
  EXPECT_EQ(rig.scene.getDragMode(), DragMode::Zoom);
  EXPECT_EQ(rig.host.presses, 2);
  rig.scene.handleMousePress(0, 0, 300, 50);
  EXPECT_EQ(rig.host.presses, 2);
  EXPECT_EQ(rig.scene.getDragMode(), DragMode::Zoom);
}

// Pan is measured from the press point and scaled by the scene's size;
// with Shift a right drag from the left half does nothing.
TEST(NavigationTest, shiftDragPans)
{
  NavRig rig;
  rig.box40();
  rig.display.shiftKeyDown = true;
  rig.scene.handleMousePress(1, 1, 100, 100);
  EXPECT_EQ(rig.scene.getDragMode(), DragMode::Pan);
  rig.scene.handleMouseMove(1, 1, 120, 90);
  rig.scene.handleMouseMove(1, 1, 140, 80);
  EXPECT_FLOAT_EQ(rig.scene.panX, 4.0f);
  EXPECT_FLOAT_EQ(rig.scene.panY, 2.0f);

  NavRig right;
  right.box40();
  right.display.shiftKeyDown = true;
  right.scene.handleMousePress(2, 1, 100, 100);
  right.scene.handleMouseMove(2, 1, 150, 150);
  EXPECT_EQ(right.scene.panX, 0.0f);
  EXPECT_EQ(right.scene.zoom, 0.0f);
  expectPose(poseOf(right.scene), pose({}), 0, "shift right drag");
  EXPECT_EQ(right.host.redraws, 0);
}

// A left drag turns one degree per pixel, horizontally then vertically,
// with one repaint; a right drag from the left half rolls.
TEST(NavigationTest, rotatingDrags)
{
  NavRig rig;
  rig.scene.handleMousePress(1, 0, 100, 100);
  rig.scene.handleMouseMove(1, 0, 110, 95);
  expectPose(poseOf(rig.scene), pose({{5, 2}, {3, -1}}), 0, "left drag");
  EXPECT_EQ(rig.host.redraws, 1);
  EXPECT_EQ(rig.scene.lastX, 110.0f);
  EXPECT_EQ(rig.scene.lastY, 95.0f);

  NavRig roll;
  roll.scene.handleMousePress(2, 0, 100, 100);
  roll.scene.handleMouseMove(2, 0, 105, 110);
  expectPose(poseOf(roll.scene), pose({{4, -3}}), 0, "right drag");

  // Buttons and modes that have no drag change nothing.
  for (const std::int16_t button : {0, 3, 4, 5}) {
    NavRig none;
    none.scene.handleMousePress(1, 0, 100, 100);
    none.scene.handleMouseMove(button, 0, 150, 150);
    expectPose(poseOf(none.scene), pose({}), 0, "button " + std::to_string(button));
    EXPECT_EQ(none.host.redraws, 0) << button;
    EXPECT_EQ(none.scene.lastX, 100.0f) << button;
  }
}

// A zoom drag scales from the press point; in the orthographic view it
// refreshes through zoomOrtho and keeps the last pointer position.
TEST(NavigationTest, zoomDrag)
{
  for (const bool ortho : {false, true}) {
    NavRig rig;
    rig.display.orthoProjection = ortho;
    rig.box40();
    // In the orthographic view zoom counts in the volume's half-height,
    // which shrinks by the share the eye's distance does in perspective.
    const double eye = rig.scene.viewDepth().eye;
    rig.scene.zoomOrtho();
    const double top = lastOrthoTop(rig.gl.calls);
    const float unit = ortho ? static_cast<float>(top / eye) : 1.0f;
    rig.scene.zoom = unit;
    rig.scene.handleMousePress(2, 0, 300, 100.5f);
    EXPECT_EQ(rig.scene.dragStartY, 100.0f) << "halves round to even";
    rig.scene.handleMouseMove(2, 0, 300, 110);
    EXPECT_FLOAT_EQ(rig.scene.zoom, 3.0f * unit) << ortho;
    rig.scene.handleMouseMove(2, 0, 300, 105);
    EXPECT_FLOAT_EQ(rig.scene.zoom, 2.0f * unit) << ortho;
    bool orthoCalled = false;
    for (const std::string& c : rig.gl.calls)
      orthoCalled = orthoCalled || c.rfind("ortho(", 0) == 0;
    EXPECT_EQ(orthoCalled, ortho);
    EXPECT_EQ(rig.scene.lastY, ortho ? 100.5f : 105.0f);
  }
}

// animate turns one step per tick until called again.
TEST(NavigationTest, animateTurnsPerTickUntilStopped)
{
  NavRig rig;
  rig.scene.animate(0);
  EXPECT_TRUE(rig.scene.animating);
  EXPECT_TRUE(rig.host.timerRunning);
  rig.scene.animationTick();
  rig.scene.animationTick();
  expectPose(poseOf(rig.scene), pose({{5, -1}, {5, -1}}), 0, "two ticks");
  EXPECT_EQ(rig.host.repaints, 2);
  EXPECT_EQ(rig.scene.viewMatrix().activeAxis(), 5);

  rig.scene.animate(0);
  EXPECT_FALSE(rig.scene.animating);
  rig.scene.animationTick();
  EXPECT_FALSE(rig.host.timerRunning);
  EXPECT_EQ(rig.host.repaints, 2);
  expectPose(poseOf(rig.scene), pose({{5, -1}, {5, -1}}), 0, "stopped");
}

// The start pose depends on defaultAxis; zoomReset(1) does not repaint.
TEST(NavigationTest, zoomResetPoses)
{
  const std::vector<CMatrix::Matrix> poses{pose({{3, 90}}), pose({{3, 180}, {4, -90}}), pose({{5, -90}}),
                                           pose({})};
  for (std::int16_t axis = 0; axis < 4; ++axis) {
    NavRig rig;
    rig.preferences.defaultAxis = axis;
    rig.scene.zoom = 5;
    rig.scene.panX = 1;
    rig.scene.panY = 2;
    rig.scene.keyRotate(1, 7, 1);
    rig.scene.zoomReset(1);
    expectPose(poseOf(rig.scene), poses[static_cast<std::size_t>(axis)], 0,
               "defaultAxis " + std::to_string(axis));
    EXPECT_EQ(rig.scene.zoom, 0.0f);
    EXPECT_EQ(rig.scene.panX, 0.0f);
    EXPECT_EQ(rig.scene.panY, 0.0f);
    EXPECT_EQ(rig.host.redraws, 0);
    rig.scene.zoomReset(0);
    EXPECT_EQ(rig.host.redraws, 1);
  }
}

TEST(NavigationTest, fixedTurns)
{
  NavRig rig;
  rig.scene.rotate90(0);
  expectPose(poseOf(rig.scene), pose({{5, -90}}), 0, "rotate90(0)");
  EXPECT_EQ(rig.host.redraws, 2);

  NavRig deg;
  deg.scene.rotateDeg(1, 11.65f, 0);
  expectPose(poseOf(deg.scene), pose({{3, -11.65f}}), 0, "rotateDeg(1)");
  EXPECT_EQ(deg.host.redraws, 2);

  NavRig quiet;
  quiet.scene.rotateDeg(2, 4, 1);
  expectPose(poseOf(quiet.scene), pose({{4, -4}}), 0, "rotateDeg(2) quiet");
  EXPECT_EQ(quiet.host.redraws, 1);

  for (const std::int16_t axis : {-1, 3}) {
    NavRig other;
    other.scene.rotate90(axis);
    other.scene.rotateDeg(axis, 10, 0);
    expectPose(poseOf(other.scene), pose({}), 0, "axis " + std::to_string(axis));
    EXPECT_EQ(other.host.redraws, 2);
  }
}

} // namespace
} // namespace tarvek
