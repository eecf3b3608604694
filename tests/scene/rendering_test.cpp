// Tests of drawing a scene through recorded GL calls: passes, stereo, anaglyphs, fog, zoom and projection.
#include "fake_host.h"
#include "scene_rig.h"

#include "scene/hidden_shape_policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using test::FakeHost;
using test::SceneRig;
using Calls = std::vector<std::string>;

// The log line a call makes, in the recorder's own number format.
std::string logged(const std::function<void(GlApi&)>& call)
{
  RecordingGl gl;
  call(gl);
  return gl.calls.at(0);
}

std::string viewMatrixCall(const Scene& scene)
{
  CMatrix::Matrix m{};
  scene.viewMatrix().getMatrix(m);
  return logged([&](GlApi& gl) { gl.multMatrixf(m.data()); });
}

// True when want appears in calls in this order, other calls between.
bool inOrder(const Calls& calls, const Calls& want)
{
  auto at = calls.begin();
  for (const std::string& w : want) {
    at = std::find(at, calls.end(), w);
    if (at == calls.end())
      return false;
    ++at;
  }
  return true;
}

std::string joined(const Calls& calls)
{
  std::string out;
  for (const std::string& c : calls)
    out += c + "\n";
  return out;
}

// The numbers between the parentheses of a logged call.
std::vector<double> argsOf(const std::string& call)
{
  std::vector<double> out;
  const char* p = call.data() + call.find('(') + 1;
  const char* end = call.data() + call.size() - 1;
  while (p < end) {
    double v = 0;
    p = std::from_chars(p, end, v).ptr + 1;
    out.push_back(v);
  }
  return out;
}

std::vector<std::string> matching(const Calls& calls, const std::string& prefix)
{
  std::vector<std::string> out;
  for (const std::string& c : calls) {
    if (c.rfind(prefix, 0) == 0)
      out.push_back(c);
  }
  return out;
}

struct ViewRig : SceneRig {
  FakeHost host;
  ViewRig()
  {
    scene.attachHost(host);
    scene.selectRotatingDrags();
  }
  // Atoms spanning centre (1, 2, 12.5) and sizes (13.6, 13.6, 25).
  void addBoxCorners()
  {
    addAtom(1 - 6.8f, 2 - 6.8f, 0);
    addAtom(1 + 6.8f, 2 + 6.8f, 25);
  }
  Calls draw()
  {
    gl.calls.clear();
    scene.drawScene();
    return gl.calls;
  }
};

const std::string kSettingsClear = logged([](GlApi& gl) {
  gl.clearColor(0.0f, static_cast<float>(122 / 255.0), static_cast<float>(185 / 255.0), 0.0f);
});

// initGl sets the light, keeps the records it finds and compiles them, and
// applies the background and projection asked for before the context was
// there, so the first frame already shows them.
TEST(RenderingTest, initGlCompilesWaitingListsAndAppliesEarlierRequests)
{
  ViewRig rig;
  rig.display.orthoProjection = true;
  rig.context.available = false;
  rig.addAtom(0, 0, 0);
  rig.setData(true);
  rig.scene.setBackground();
  rig.scene.zoomOrtho();
  ASSERT_TRUE(rig.gl.calls.empty()) << joined(rig.gl.calls);
  ASSERT_FALSE(rig.scene.lists().at(0).buffers.uploaded);

  rig.context.available = true;
  rig.scene.initGl();
  const Calls& calls = rig.gl.calls;
  const Calls head(calls.begin(), calls.begin() + std::min<std::size_t>(7, calls.size()));
  EXPECT_EQ(head,
            (Calls{"light1(AMBIENT,0,0,0,1)", "light1(DIFFUSE,1,1,1,1)", "light1(SPECULAR,1,1,1,1)",
                   "enable(LIGHT1)", "lightModelTwoSide(0)", "clearColor(0,0.5,0.5,0)", kSettingsClear}))
      << joined(calls);
  const Calls volume = matching(calls, "ortho(");
  ASSERT_EQ(volume.size(), 1u) << joined(calls);
  EXPECT_TRUE(inOrder(calls, {kSettingsClear, "matrixMode(PROJECTION)", "loadIdentity()", volume[0], "genBuffer() = 1"}))
      << joined(calls);
  EXPECT_TRUE(rig.scene.lists().at(0).buffers.uploaded);
  EXPECT_FALSE(rig.host.ownsOwnProjection);
}

// Without earlier requests initGl leaves initGl's own clear colour and
// hands the projection to the host.
TEST(RenderingTest, initGlWithoutRequestsKeepsItsClearColourAndTheHostsProjection)
{
  ViewRig rig;
  rig.host.ownsOwnProjection = false;
  rig.scene.initGl();
  EXPECT_EQ(matching(rig.gl.calls, "clearColor"), (Calls{"clearColor(0,0.5,0.5,0)"}));
  EXPECT_TRUE(rig.host.ownsOwnProjection);
}

// A plain frame is one pass: each kind of shape of each list drawn once,
// lit, in the records' colours, without fog, in the whole view, after the
// background is set and the pose is applied, with nothing cleared or
// flushed once drawing has begun.
TEST(RenderingTest, aPlainFrameIsOnePassAfterItsBackground)
{
  ViewRig rig;
  rig.addAtom(0, 0, 0);
  rig.addAtom(1.4f, 0, 0);
  rig.addBond(0, 1);
  rig.setData(true);
  ASSERT_EQ(rig.scene.lists().size(), 2u);
  rig.scene.zoom = 2.0f;
  rig.scene.panX = 1.0f;
  rig.scene.panY = -1.5f;
  rig.scene.keyRotate(1, 3.0f, 1);

  const Calls calls = rig.draw();
  const std::string spheres = "drawInstances(SPHERES,1,2,lit=1,colours=1,fog=0)";
  const std::string cylinders = "drawInstances(CYLINDERS,2,1,lit=1,colours=1,fog=0)";
  EXPECT_EQ(matching(calls, "drawInstances"), (Calls{spheres, cylinders})) << joined(calls);
  EXPECT_EQ(matching(calls, "viewport"), (Calls{"viewport(0,0,400,300)"})) << joined(calls);
  EXPECT_TRUE(inOrder(calls, {"translatef(0,0,2)", "translatef(1,-1.5,0)", kSettingsClear, "pushMatrix()",
                              viewMatrixCall(rig.scene), spheres}))
      << joined(calls);
  const auto firstDraw = std::find(calls.begin(), calls.end(), spheres);
  for (const char* prefix : {"clear", "flush", "viewport", "colorMask", "translatef", "rotatef"})
    EXPECT_TRUE(matching(Calls(firstDraw, calls.end()), prefix).empty()) << prefix << "\n" << joined(calls);
  EXPECT_TRUE(inOrder(calls, {"disable(FOG)", spheres}));
}

// Whatever the stereo mode, the frame leaves the matrix stack as it found
// it (each push popped, never a pop too many) and all colour channels on.
TEST(RenderingTest, aFrameRestoresTheMatrixStackAndColourMask)
{
  for (const StereoMode mode : {StereoMode::None, StereoMode::RelaxedEyePair, StereoMode::ColourAnaglyph,
                                StereoMode::GreyscaleAnaglyph}) {
    ViewRig rig;
    rig.addAtom(0, 0, 0);
    rig.addAtom(1.4f, 0, 0);
    rig.addBond(0, 1);
    rig.setData(true);
    rig.scene.stereoMode = mode;
    rig.scene.anaglyphMode = mode == StereoMode::ColourAnaglyph      ? AnaglyphMode::Colour
                             : mode == StereoMode::GreyscaleAnaglyph ? AnaglyphMode::Greyscale
                                                                     : AnaglyphMode::None;
    const Calls calls = rig.draw();
    int pushed = 0;
    for (const std::string& call : calls) {
      pushed += call == "pushMatrix()" ? 1 : call == "popMatrix()" ? -1 : 0;
      ASSERT_GE(pushed, 0) << "mode " << static_cast<int>(mode) << "\n" << joined(calls);
      if (call.rfind("drawInstances", 0) == 0) {
        EXPECT_EQ(pushed, 1) << "mode " << static_cast<int>(mode) << ": drawn inside the pass's own push";
      }
    }
    EXPECT_EQ(pushed, 0) << "mode " << static_cast<int>(mode) << "\n" << joined(calls);
    const Calls masks = matching(calls, "colorMask");
    if (!masks.empty()) {
      EXPECT_EQ(masks.back(), "colorMask(1,1,1,1)") << "mode " << static_cast<int>(mode);
    }
  }
}

// The frame costs the same number of calls whatever the structure's size.
TEST(RenderingTest, drawCallCountDoesNotGrowWithTheAtomCount)
{
  std::vector<std::size_t> counts;
  for (const int atoms : {10, 10000}) {
    ViewRig rig;
    for (int i = 0; i < atoms; ++i)
      rig.addAtom(static_cast<float>(i % 100) * 2, static_cast<float>(i / 100) * 2, 0);
    rig.setData(true);
    counts.push_back(rig.draw().size());
  }
  EXPECT_EQ(counts[0], counts[1]);
}

// The anaglyph draws red, then green and blue over a cleared depth buffer
// from the turned eye, on white.
TEST(RenderingTest, colourAnaglyphDrawsTwoMaskedPassesOnWhite)
{
  ViewRig rig;
  rig.addAtom(0, 0, 0);
  rig.setData(true);
  rig.scene.stereoMode = StereoMode::ColourAnaglyph;
  rig.scene.anaglyphMode = AnaglyphMode::Colour;
  const Calls calls = rig.draw();
  const std::string white = logged([](GlApi& gl) { gl.clearColor(1, 1, 1, 0); });
  const std::string atoms = "drawInstances(SPHERES,1,1,lit=1,colours=1,fog=0)";
  EXPECT_TRUE(inOrder(calls, {white, "viewport(0,0,400,300)", "colorMask(1,0,0,1)", "pushMatrix()", atoms,
                              "popMatrix()", "colorMask(0,1,1,1)", "clear(DEPTH)", "rotatef(-3,0,0,1)",
                              "pushMatrix()", atoms, "popMatrix()", "flush()", "colorMask(1,1,1,1)"}))
      << joined(calls);
  EXPECT_EQ(calls.back(), "colorMask(1,1,1,1)");
  EXPECT_EQ(matching(calls, "drawInstances").size(), 2u) << "the atoms once per eye; the empty bond list not at all";
  EXPECT_EQ(matching(calls, "clearColor"), (Calls{white}));
  EXPECT_TRUE(inOrder(calls, {"enable(COLOR_MATERIAL)"}));

  rig.scene.stereoMode = StereoMode::GreyscaleAnaglyph;
  rig.scene.anaglyphMode = AnaglyphMode::Greyscale;
  const Calls grey = rig.draw();
  EXPECT_TRUE(inOrder(grey, {"disable(COLOR_MATERIAL)", "colorMaterial(FRONT,AMBIENT_AND_DIFFUSE)"}))
      << joined(grey);
  EXPECT_TRUE(matching(grey, "enable(COLOR_MATERIAL)").empty());
  EXPECT_EQ(matching(grey, "drawInstances(SPHERES,1,1,lit=1,colours=0,fog=0)").size(), 2u)
      << "the material's own colour, not the atoms'\n"
      << joined(grey);
}

// Side-by-side pairs: left half, then right half (400.5 rounds to 400)
// with the eye turned one way or the other.
TEST(RenderingTest, stereoPairsDrawLeftThenRightHalf)
{
  for (const StereoMode mode : {StereoMode::RelaxedEyePair, StereoMode::CrossEyePair}) {
    ViewRig rig;
    rig.host.width = 801;
    rig.addAtom(0, 0, 0);
    rig.setData(true);
    rig.scene.stereoMode = mode;
    const Calls calls = rig.draw();
    const std::string turn = mode == StereoMode::RelaxedEyePair ? "rotatef(-3,0,0,1)" : "rotatef(3,0,0,1)";
    const std::string atoms = "drawInstances(SPHERES,1,1,lit=1,colours=1,fog=0)";
    EXPECT_TRUE(inOrder(calls, {"viewport(0,0,400,300)", atoms, "viewport(400,0,400,300)", turn, atoms, "flush()",
                                "colorMask(1,1,1,1)"}))
        << "mode " << static_cast<int>(mode) << "\n"
        << joined(calls);
    EXPECT_EQ(matching(calls, "colorMask").size(), 1u) << "mode " << static_cast<int>(mode);
  }
}

// Hidden atoms skip the atom list only; flat inserts are unlit except in
// the anaglyphs, whose masks need the lit colours.
TEST(RenderingTest, listSwitchesAndFlatInserts)
{
  ViewRig rig;
  rig.display.insertFlag = true;
  rig.model.structureKind = StructureKind::BuckyBall;
  for (int i = 0; i < 6; ++i)
    rig.addAtom(static_cast<float>(std::cos(i)) * 3, static_cast<float>(std::sin(i)) * 3, 0);
  rig.setData();
  ASSERT_EQ(rig.scene.lists().back().record.kind, ListKind::Fill);
  const std::string ball = std::to_string(rig.scene.lists().back().buffers.spheres);
  const std::string atoms = "(SPHERES," + std::to_string(rig.scene.lists().front().buffers.spheres) + ",";

  rig.display.atomsShown = false;
  rig.display.flatInserts = true;
  Calls calls = rig.draw();
  EXPECT_EQ(matching(calls, "drawInstances" + atoms).size(), 0u) << joined(calls);
  EXPECT_EQ(matching(calls, "drawInstances(SPHERES," + ball + ",1,lit=0,").size(), 1u) << joined(calls);

  rig.scene.stereoMode = StereoMode::ColourAnaglyph;
  rig.scene.anaglyphMode = AnaglyphMode::Colour;
  calls = rig.draw();
  EXPECT_EQ(matching(calls, "drawInstances(SPHERES," + ball + ",1,lit=1,").size(), 2u) << joined(calls);
}

// Fog fades linearly into the clear colour over a depth range that holds
// the whole structure: it starts in front of it and ends behind it.
TEST(RenderingTest, fogFollowsTheClearColour)
{
  ViewRig rig;
  rig.addAtom(-10, 0, 0);
  rig.addAtom(10, 0, 0);
  rig.setData(true);
  rig.scene.toggleFog();
  EXPECT_TRUE(rig.scene.fogOn);
  const std::vector<std::string> fog = matching(rig.draw(), "linearFog");
  ASSERT_EQ(fog.size(), 1u);
  const std::vector<double> args = argsOf(fog[0]);
  ASSERT_EQ(args.size(), 6u);
  EXPECT_NEAR(args[0], 0.0, 1e-6);
  EXPECT_NEAR(args[1], 122 / 255.0, 1e-6);
  EXPECT_NEAR(args[2], 185 / 255.0, 1e-6);
  // The structure's centre stands at the eye distance; its atoms reach 10
  // to either side, which the default pose may turn towards the eye.
  const double eye = rig.scene.viewDepth().eye;
  EXPECT_LE(args[4], eye - 10.0);
  EXPECT_GE(args[5], eye + 10.0);
  EXPECT_GT(args[4], 0.0);
  EXPECT_EQ(matching(rig.draw(), "drawInstances(SPHERES,1,2,lit=1,colours=1,fog=1)").size(), 1u)
      << "the shapes shade their own fog";
  rig.scene.toggleFog();
  const Calls clear = rig.draw();
  EXPECT_EQ(matching(clear, "disable(FOG)").size(), 1u);
  EXPECT_EQ(matching(clear, "drawInstances(SPHERES,1,2,lit=1,colours=1,fog=0)").size(), 1u);
}

// A processor clock that the recording GL's calls move on: each shape
// drawn costs a second, each depth read back `read` seconds (standing for
// the read and the hidden-shape test after it), or the first ones those of
// firstReads.
class CallCostClock : public ProcessorClock {
public:
  explicit CallCostClock(const Calls& calls) : m_calls(calls) {}
  double seconds() override
  {
    if (m_calls.size() < m_seen)
      m_seen = 0;
    for (; m_seen < m_calls.size(); ++m_seen) {
      const std::string& c = m_calls[m_seen];
      if (c.rfind("readDepth(", 0) == 0)
        m_now += m_reads < firstReads.size() ? firstReads[m_reads++] : read;
      if (c.rfind("drawInstances(", 0) == 0) {
        const std::size_t only = c.find("only=");
        m_now += only != std::string::npos ? std::stod(c.substr(only + 5)) : std::stod(c.substr(c.find(',', c.find(',') + 1) + 1));
      }
    }
    return m_now;
  }
  double read = 0.0;
  std::vector<double> firstReads;

private:
  const Calls& m_calls;
  std::size_t m_seen = 0;
  std::size_t m_reads = 0;
  double m_now = 0.0;
};

// Shapes drawn by the calls: every shape of a whole draw, the listed ones
// of a subset draw.
std::size_t shapesDrawn(const Calls& calls)
{
  std::size_t n = 0;
  for (const std::string& c : matching(calls, "drawInstances(")) {
    const std::size_t only = c.find("only=");
    // drawInstances(SHAPE,buffer,count,...)
    n += std::stoul(only != std::string::npos ? c.substr(only + 5) : c.substr(c.find(',', c.find(',') + 1) + 1));
  }
  return n;
}

// A large scene draws first what showed last time, then what the depth it
// reads does not hide; a new one, knowing nothing, draws its few shapes at
// once and learns what showed. When no depth can be read, what it drew in
// part is drawn whole after the read and it forgets what showed.
TEST(RenderingTest, skippingHiddenShapesFallsBackToDrawingThemAll)
{
  ViewRig rig;
  CallCostClock clock(rig.gl.calls);
  rig.scene.setPassClock(clock);
  rig.addAtom(-10, 0, 0);
  rig.addAtom(10, 0, 0);
  rig.setData(true);
  rig.scene.hiddenShapeScene = 1;
  rig.gl.scriptedViewport = {0, 0, 400, 300};
  // The eye space the recording GL reports: the atoms in view, 10 pixels
  // a unit, nothing drawn in front of them.
  rig.gl.projection = {0.05f, 0, 0, 0, 0, 0.0667f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
  rig.gl.depth.assign(400 * 300, 1.0f);
  const std::string whole = "drawInstances(SPHERES,1,2,lit=1,colours=1,fog=0)";
  const std::string both = "drawInstances(SPHERES,1,2,lit=1,colours=1,fog=0,only=2)";
  Calls calls = rig.draw();
  EXPECT_EQ(matching(calls, both).size(), 1u) << "nothing known yet, few pixels: all drawn at once";
  EXPECT_EQ(matching(calls, whole).size(), 0u);
  ASSERT_TRUE(rig.scene.lists().at(0).shown[0]);
  EXPECT_EQ(rig.scene.lists().at(0).shown[0]->spheres, (std::vector<std::uint32_t>{0, 1}));
  calls = rig.draw();
  EXPECT_EQ(matching(calls, both).size(), 1u) << joined(calls);
  EXPECT_EQ(matching(calls, whole).size(), 0u) << "both showed and were drawn first: nothing more";
  EXPECT_EQ(matching(calls, "readDepth(0,0,400,300)").size(), 1u);

  rig.gl.depth.clear();
  calls = rig.draw();
  const auto at = [&](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  ASSERT_EQ(matching(calls, whole).size(), 1u) << joined(calls);
  EXPECT_LT(at(both), at("readDepth(0,0,400,300)"));
  EXPECT_LT(at("readDepth(0,0,400,300)"), at(whole));
  EXPECT_FALSE(rig.scene.lists().at(0).shown[0]) << "what showed is forgotten";
  calls = rig.draw();
  EXPECT_EQ(matching(calls, both).size(), 0u) << "a pass that read no depth did not pay: whole next";
  EXPECT_EQ(matching(calls, whole).size(), 1u);
  EXPECT_TRUE(matching(calls, "readDepth(").empty());
}

// A rig of 100 atoms in a row, each a disc of about 18,600 pixels: together
// about sixteen views' worth, a large scene to the view. The depth read
// back hides them all.
struct HiddenRowRig : ViewRig {
  HiddenRowRig()
  {
    display.atomRadiusScale = 10.0f;
    for (int i = 0; i < 100; ++i)
      addAtom(-10.0f + 0.2f * static_cast<float>(i), 0, 0);
    setData(true);
    scene.hiddenShapeScene = 1;
    scene.setPassClock(clock);
    gl.scriptedViewport = {0, 0, 400, 300};
    gl.projection = {0.05f, 0, 0, 0, 0, 0.0667f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
    gl.depth.assign(400 * 300, 0.0f);
  }
  // A frame, its clock first charged with the last frame's calls.
  Calls draw()
  {
    clock.seconds();
    return ViewRig::draw();
  }
  // How a pass drew: (W)hole, every sphere at once and no depth read, or
  // (S)kipping: the depth read and spheres drawn only in part at a time.
  char pass()
  {
    const Calls calls = draw();
    const bool whole = !matching(calls, "drawInstances(SPHERES,1,100,lit=1,colours=1,fog=0)").empty();
    const bool reads = !matching(calls, "readDepth(").empty();
    if (whole && !reads && shapesDrawn(calls) == 100)
      return 'W';
    return reads && !whole ? 'S' : '?';
  }
  std::string passes(int n)
  {
    std::string out;
    for (int i = 0; i < n; ++i)
      out += pass();
    return out;
  }
  CallCostClock clock{gl.calls};
};

// A new structure's first pass, knowing nothing of what shows, draws
// everything and reads the depth back to learn it; the passes after it
// draw what showed and read the depth, which hides the rest.
// Skipping goes on while its passes cost no more than drawing everything,
// as estimated from what the pass drew (each shape here costs the same) or
// as a whole pass just before measured it. A pass whose test did not pay is
// followed by whole passes, then by a skipping probe, after a wait that
// doubles while the probes fail. A pass that opened the view (the first
// pass of a structure among them) is judged only after another that did.
// The costs come from the clock seam.
TEST(RenderingTest, passesSkipHiddenShapesOnlyWhileItPays)
{
  const int wait = HiddenShapePolicy::kFirstWait;
  {
    // All 100 drawn cost 100 s and a read 10 s: the first pass draws all
    // 100 and reads (three times more to time a read, by the least); the
    // others only read.
    HiddenRowRig rig;
    rig.clock.read = 10.0;
    const Calls first = rig.draw();
    EXPECT_EQ(shapesDrawn(first), 100u) << joined(first);
    EXPECT_EQ(matching(first, "readDepth(").size(), 4u);
    EXPECT_EQ(rig.passes(7), "SSSSSSS");
  }
  {
    // A read costs 200 s: skipping does not pay.
    HiddenRowRig rig;
    rig.clock.read = 200.0;
    EXPECT_EQ(rig.passes(2 + wait + 1 + 2 * wait + 1),
              "SS" + std::string(wait, 'W') + "S" + std::string(2 * wait, 'W') + "S");
    // Once it pays again, the wait starts afresh.
    rig.clock.read = 10.0;
    EXPECT_EQ(rig.passes(4 * wait + 3), std::string(4 * wait, 'W') + "SSS");
    rig.clock.read = 200.0;
    EXPECT_EQ(rig.passes(1 + wait + 1), "S" + std::string(wait, 'W') + "S");
  }
  {
    // Nothing hidden any more: a pass draws all 100 anew, for 130 s with
    // its reads, and is not judged; the next draws them first, for 110 s,
    // and did not pay.
    HiddenRowRig rig;
    rig.clock.read = 10.0;
    EXPECT_EQ(rig.passes(2), "SS");
    rig.gl.depth.assign(400 * 300, 1.0f);
    EXPECT_EQ(rig.passes(3), "SSW");
  }
  {
    // A new structure skips at once: the wait after the last structure's
    // failed probe is not its own.
    HiddenRowRig rig;
    rig.clock.read = 200.0;
    EXPECT_EQ(rig.passes(3), "SSW");
    rig.clock.read = 10.0;
    rig.scene.clearScene();
    rig.setData(true);
    EXPECT_EQ(rig.passes(2), "SS");
  }
}

// A whole pass costs the clock from its start to the next pass's; a pass
// between them that did not ask the policy (one over the frame budget) is
// not counted as whole, so the probe after it is judged by the estimate.
TEST(RenderingTest, aWholePassIsNotMeasuredAcrossAPassThatDidNotAskItsWay)
{
  for (const bool passedBy : {false, true}) {
    HiddenShapePolicy policy;
    // A first skip that did not pay against its own estimate: the first
    // wait's whole passes, 10 s apart.
    policy.skipped(2.0, 1.0, false);
    double now = 0.0;
    for (int i = 0; i < HiddenShapePolicy::kFirstWait; ++i)
      ASSERT_EQ(policy.next(now += 10.0), HiddenShapePolicy::Way::Whole);
    if (passedBy)
      policy.passedBy();
    ASSERT_EQ(policy.next(now + 90.0), HiddenShapePolicy::Way::Skip);
    // The probe costs 5: less than the 90 across both passes, more than
    // the estimated 1.
    policy.skipped(5.0, -1.0, false);
    EXPECT_EQ(policy.next(now + 91.0), passedBy ? HiddenShapePolicy::Way::Whole : HiddenShapePolicy::Way::Skip)
        << "passed by: " << passedBy;
  }
}

// 40 discs in front of 60 that come first in the list, with a depth read
// back that lies between them (window depth 0.5 - 0.005 z: the front
// discs' nearest lie at about 0.36, the others' at 0.46).
struct FrontAndBehindRig : ViewRig {
  FrontAndBehindRig()
  {
    display.atomRadiusScale = 10.0f;
    for (int i = 0; i < 100; ++i)
      addAtom(-10.0f + 0.2f * static_cast<float>(i % 60), 0, i < 60 ? 0.0f : 20.0f);
    setData(true);
    scene.hiddenShapeScene = 1;
    scene.setPassClock(clock);
    gl.scriptedViewport = {0, 0, 400, 300};
    gl.projection = {0.05f, 0, 0, 0, 0, 0.0667f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
    gl.depth.assign(400 * 300, 0.45f);
  }
  // A frame, its clock first charged with the last frame's calls.
  Calls draw()
  {
    clock.seconds();
    return ViewRig::draw();
  }
  CallCostClock clock{gl.calls};
};

// A skipping pass draws what showed last time, reads the depth, and draws
// after it only what that depth does not hide, until the depth is cleared.
TEST(RenderingTest, skippingPassesDrawWhatShowedThenWhatTheDepthLeavesOpen)
{
  FrontAndBehindRig rig;
  std::vector<std::uint32_t> front(40), every(100);
  std::iota(front.begin(), front.end(), 60u);
  std::iota(every.begin(), every.end(), 0u);
  const auto shown = [&] { return rig.scene.lists().at(0).shown[0].value_or(ShapeSubset{}).spheres; };

  const Calls first = rig.draw();
  EXPECT_EQ(shapesDrawn(first), 100u) << "knowing nothing, everything\n" << joined(first);
  EXPECT_EQ(shown(), front);

  const Calls second = rig.draw();
  EXPECT_EQ(shapesDrawn(second), 40u) << joined(second);
  EXPECT_EQ(matching(second, "readDepth(").size(), 1u) << "the depth hides all the rest: one read";
  EXPECT_EQ(shown(), front);

  rig.gl.depth.assign(400 * 300, 1.0f);
  const Calls third = rig.draw();
  const std::vector<std::string> drawn = matching(third, "drawInstances(SPHERES,");
  ASSERT_EQ(drawn.size(), 2u) << joined(third);
  EXPECT_NE(drawn[0].find("only=40)"), std::string::npos) << drawn[0];
  EXPECT_NE(drawn[1].find("only=60)"), std::string::npos) << drawn[1];
  EXPECT_TRUE(inOrder(third, {drawn[0], "readDepth(0,0,400,300)", drawn[1], "readDepth(0,0,400,300)"}));
  EXPECT_EQ(shown(), every);
}

// What a depth read costs alone is timed once, by the least of three
// reads: one timed while the machine was busy with other work would be
// taken off each pass's drawing and leave its estimate of drawing
// everything at nothing, so that skipping, which pays here, would stop.
// Here 40 discs are drawn in front of 60 hidden.
TEST(RenderingTest, aBusyReadDoesNotTurnSkippingOff)
{
  FrontAndBehindRig rig;
  rig.clock.read = 1.0;
  // The pass's own read, then the first read timed alone, while busy.
  rig.clock.firstReads = {1.0, 38.0};
  std::string ways;
  for (int pass = 0; pass < 6; ++pass) {
    const Calls calls = rig.draw();
    ways += matching(calls, "readDepth(").empty() ? 'W' : 'S';
  }
  EXPECT_EQ(ways, "SSSSSS");
}

// A GL whose depth read-back stalls (a graphics card) never reads depth
// back on the frame's path: the large scene is drawn whole, turning or not,
// in either eye.
TEST(RenderingTest, aHardwareGlNeverReadsDepthBack)
{
  HiddenRowRig rig;
  rig.gl.softwareRenderer = false;
  for (const StereoMode stereo : {StereoMode::None, StereoMode::RelaxedEyePair}) {
    while (rig.scene.stereoMode != stereo)
      rig.scene.toggleStereo(1);
    for (int frame = 0; frame < 10; ++frame) {
      rig.scene.rotateDeg(1, 3.0f, 1);
      const Calls calls = rig.draw();
      EXPECT_TRUE(matching(calls, "readDepth(").empty()) << joined(calls);
      EXPECT_EQ(matching(calls, "drawInstances(SPHERES,1,100,lit=1,colours=1,fog=0)").size(),
                stereo == StereoMode::None ? 1u : 2u);
    }
  }
  while (rig.scene.stereoMode != StereoMode::None)
    rig.scene.toggleStereo(1);
  rig.gl.softwareRenderer = true;
  EXPECT_EQ(rig.passes(2), "SS") << "a software GL skips";
}

// A large scene's whole pass on a software GL draws only the runs of 16
// shapes whose bounds may meet the viewport. Four runs of atoms along x,
// the view 40 units wide: the first and last lie far outside, the second
// inside, the third straddles the right edge (its first half inside); the
// bonds, a list of their own, join the second run's atoms, all in view.
// The view opened out draws every shape at once; moved off the scene,
// none; a GL that stalls on reads, or culling off, draws everything.
TEST(RenderingTest, wholePassesOfALargeSceneDrawOnlyTheRunsThatMayBeInView)
{
  ViewRig rig;
  for (int i = 0; i < 16; ++i)
    rig.addAtom(-100.0f, 0, static_cast<float>(i));
  for (int i = 0; i < 16; ++i)
    rig.addAtom(-5.0f + 0.5f * static_cast<float>(i), 0, 0);
  for (int i = 0; i < 16; ++i)
    rig.addAtom(10.0f + 2.0f * static_cast<float>(i), 0, 0);
  for (int i = 0; i < 16; ++i)
    rig.addAtom(100.0f, 0, static_cast<float>(i));
  for (int i = 16; i < 31; ++i)
    rig.addBond(i, i + 1);
  rig.setData(true);
  rig.scene.hiddenShapeScene = 1;
  rig.scene.hiddenShapesSkipped = false;
  rig.gl.scriptedViewport = {0, 0, 400, 300};
  const std::string all = "drawInstances(SPHERES,1,64,lit=1,colours=1,fog=0)";
  const std::string inView = "drawInstances(SPHERES,1,64,lit=1,colours=1,fog=0,only=32)";
  const std::string bonds = "drawInstances(CYLINDERS,2,15,lit=1,colours=1,fog=0)";
  struct Case {
    const char* what;
    // The scale from model x to clip x, and the shift.
    float scale;
    float shift;
    bool software;
    bool culled;
    std::vector<std::string> draws;
  };
  for (const Case& c : {Case{"half outside", 0.05f, 0.0f, true, true, {inView, bonds}},
                        Case{"every run in view", 0.008f, 0.0f, true, true, {all, bonds}},
                        Case{"the scene beside the view", 0.05f, 20.0f, true, true, {}},
                        Case{"a GL that stalls on reads", 0.05f, 0.0f, false, true, {all, bonds}},
                        Case{"culling off", 0.05f, 0.0f, true, false, {all, bonds}}}) {
    rig.gl.projection = {c.scale, 0, 0, 0, 0, 0.0667f, 0, 0, 0, 0, -0.01f, 0, c.shift, 0, 0, 1};
    rig.gl.softwareRenderer = c.software;
    rig.scene.wholePassesCulled = c.culled;
    const Calls calls = rig.draw();
    EXPECT_EQ(matching(calls, "drawInstances("), c.draws) << c.what;
    EXPECT_TRUE(matching(calls, "readDepth(").empty()) << c.what;
  }
  // The shapes of the second and third runs, the straddling one whole.
  rig.gl.projection = {0.05f, 0, 0, 0, 0, 0.0667f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
  rig.gl.softwareRenderer = true;
  rig.scene.wholePassesCulled = true;
  rig.gl.drawnSubsets.clear();
  rig.draw();
  std::vector<std::uint32_t> second(32);
  std::iota(second.begin(), second.end(), 16u);
  EXPECT_EQ(rig.gl.drawnSubsets, (std::vector<std::vector<std::uint32_t>>{second}));
}

// A skipping pass estimates what drawing everything would cost as a whole
// pass draws it: with culling, the shapes of runs outside the view cost
// nothing. 16 atoms in view, none hidden, and 1,600 far beside it: once
// the first pass learnt what shows, the next draws it and reads the depth
// for 10 s more than drawing it alone, so whole passes are cheaper; without
// culling, the 1,600 would each cost a whole pass their vertices, and
// skipping pays.
TEST(RenderingTest, aSkippingPassWeighsItselfAgainstACulledWholePass)
{
  for (const bool culled : {true, false}) {
    ViewRig rig;
    CallCostClock clock(rig.gl.calls);
    rig.scene.setPassClock(clock);
    clock.read = 10.0;
    for (int i = 0; i < 16; ++i)
      rig.addAtom(-5.0f + 0.5f * static_cast<float>(i), 0, 0);
    for (int i = 0; i < 1600; ++i)
      rig.addAtom((i < 800 ? -1.0f : 1.0f) * (200.0f + 0.5f * static_cast<float>(i % 800)), 0, 0);
    rig.setData(true);
    rig.scene.hiddenShapeScene = 1;
    rig.scene.wholePassesCulled = culled;
    rig.gl.scriptedViewport = {0, 0, 400, 300};
    rig.gl.projection = {0.05f, 0, 0, 0, 0, 0.0667f, 0, 0, 0, 0, -0.01f, 0, 0, 0, 0, 1};
    rig.gl.depth.assign(400 * 300, 1.0f);
    std::string ways;
    for (int pass = 0; pass < 3; ++pass) {
      clock.seconds();
      const Calls calls = rig.draw();
      ways += matching(calls, "readDepth(").empty() ? 'W' : 'S';
      if (pass == 2 && culled) {
        EXPECT_EQ(matching(calls, "drawInstances("),
                  (std::vector<std::string>{"drawInstances(SPHERES,1,1616,lit=1,colours=1,fog=0,only=16)"}));
      }
    }
    EXPECT_EQ(ways, culled ? "SSW" : "SSS") << "culled: " << culled;
  }
}

// A picture background holds for every frame while it is set, and the
// view's own comes back when it goes.
TEST(RenderingTest, pictureBackgroundHoldsForEveryFrameUntilReset)
{
  ViewRig rig;
  rig.preferences.backgroundColor = 0xB97A00;
  rig.scene.setPictureBackground(0xFFFFFF);
  rig.scene.drawScene();
  rig.scene.drawScene();
  EXPECT_EQ(rig.scene.getFogColor(), (std::array<float, 4>{1, 1, 1, 1}));
  rig.gl.calls.clear();
  rig.scene.setPictureBackground(std::nullopt);
  ASSERT_FALSE(rig.gl.calls.empty());
  EXPECT_EQ(rig.scene.getFogColor()[0], 0.0f);
  EXPECT_NEAR(rig.scene.getFogColor()[2], 185 / 255.0f, 1e-6f);
}

// The stereo cycle runs through the modes both ways and ends without
// stereo; the anaglyph modes alone have the anaglyph flag and the white
// background.
TEST(RenderingTest, stereoCycleInEitherProjection)
{
  for (const bool ortho : {true, false}) {
    ViewRig rig;
    rig.display.orthoProjection = ortho;
    rig.addAtom(0, 0, 0);
    std::vector<StereoMode> modes;
    for (int i = 0; i < 5; ++i) {
      rig.scene.toggleStereo(1);
      modes.push_back(rig.scene.stereoMode);
      const AnaglyphMode anaglyph = modes.back() == StereoMode::ColourAnaglyph      ? AnaglyphMode::Colour
                                    : modes.back() == StereoMode::GreyscaleAnaglyph ? AnaglyphMode::Greyscale
                                                                                    : AnaglyphMode::None;
      EXPECT_EQ(rig.scene.anaglyphMode, anaglyph) << "ortho " << ortho << " step " << i;
    }
    EXPECT_EQ(modes, (std::vector<StereoMode>{StereoMode::RelaxedEyePair, StereoMode::CrossEyePair,
                                              StereoMode::ColourAnaglyph, StereoMode::GreyscaleAnaglyph,
                                              StereoMode::None}))
        << "ortho " << ortho;
    modes.clear();
    for (int i = 0; i < 5; ++i) {
      rig.scene.toggleStereo(-1);
      modes.push_back(rig.scene.stereoMode);
    }
    EXPECT_EQ(modes, (std::vector<StereoMode>{StereoMode::GreyscaleAnaglyph, StereoMode::ColourAnaglyph,
                                              StereoMode::CrossEyePair, StereoMode::RelaxedEyePair,
                                              StereoMode::None}))
        << "ortho " << ortho;
  }

  ViewRig rig;
  rig.display.orthoProjection = false;
  rig.scene.toggleStereo(-1);
  EXPECT_EQ(rig.scene.stereoMode, StereoMode::GreyscaleAnaglyph);
  EXPECT_EQ(rig.scene.getFogColor(), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(matching(rig.gl.calls, "light1"), (Calls{"light1(DIFFUSE,0.65,0.65,0.65,1)"}));
  rig.gl.calls.clear();
  rig.scene.toggleStereo(1);
  EXPECT_EQ(matching(rig.gl.calls, "light1"), (Calls{"light1(DIFFUSE,1,1,1,1)"}));
}

// The orthographic volume frames the bounding sphere by the smaller side of
// each picture (the pairs take half the width each), less the zoom, and
// reaches in depth across the whole sphere.
TEST(RenderingTest, zoomOrthoFramesTheSphere)
{
  struct Case {
    StereoMode stereo;
    bool ortho;
    // Width over height of one picture; 0 for the pair perspective.
    double aspect;
  };
  const std::vector<Case> cases{{StereoMode::None, true, 4.0 / 3},
                                {StereoMode::ColourAnaglyph, true, 4.0 / 3},
                                {StereoMode::GreyscaleAnaglyph, true, 4.0 / 3},
                                {StereoMode::RelaxedEyePair, true, 2.0 / 3},
                                {StereoMode::CrossEyePair, true, 2.0 / 3},
                                {StereoMode::RelaxedEyePair, false, 0},
                                {StereoMode::CrossEyePair, false, 0},
                                {StereoMode::ColourAnaglyph, false, 4.0 / 3}};
  for (const Case& c : cases) {
    ViewRig rig;
    rig.addBoxCorners();
    rig.setData(true);
    rig.display.orthoProjection = c.ortho;
    rig.scene.stereoMode = c.stereo;
    rig.scene.zoom = 1.5f;
    rig.gl.calls.clear();
    rig.host.redraws = 0;
    rig.scene.zoomOrtho();
    const Calls& calls = rig.gl.calls;
    ASSERT_EQ(calls.size(), 6u) << joined(calls);
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
              (Calls{"viewport(0,0,400,300)", "matrixMode(PROJECTION)", "loadIdentity()"}));
    EXPECT_EQ(Calls(calls.begin() + 4, calls.end()), (Calls{"matrixMode(MODELVIEW)", "loadIdentity()"}));
    const double r = rig.scene.frameRadius();
    const std::vector<double> got = argsOf(calls[3]);
    if (c.aspect == 0) {
      ASSERT_EQ(calls[3].rfind("perspective(45,0.6666666666666666,", 0), 0u) << calls[3];
    } else {
      ASSERT_EQ(calls[3].rfind("ortho(", 0), 0u) << calls[3];
      ASSERT_EQ(got.size(), 6u) << calls[3];
      const double small = 1.1 * r - 1.5;
      const double x = c.aspect >= 1 ? small * c.aspect : small;
      const double y = c.aspect >= 1 ? small : small / c.aspect;
      const std::vector<double> want{-x, x, -y, y};
      for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << "stereo " << static_cast<int>(c.stereo) << " " << calls[3];
      const double distance = rig.scene.viewDepth().eye - 1.5;
      EXPECT_LT(got[4], distance - r) << calls[3];
      EXPECT_GT(got[5], distance + r) << calls[3];
    }
    EXPECT_EQ(rig.host.redraws, 1) << "stereo " << static_cast<int>(c.stereo);
    EXPECT_FALSE(rig.host.ownsOwnProjection);
  }

  // A plain perspective view is the host's.
  ViewRig rig;
  rig.display.orthoProjection = false;
  rig.scene.zoomOrtho();
  EXPECT_TRUE(rig.gl.calls.empty());
  EXPECT_TRUE(rig.host.ownsOwnProjection);
}

// zoomPerspective acts only for a stereo mode in perspective; resize only redoes
// the pairs' perspective.
TEST(RenderingTest, zoomPerspectiveAndResize)
{
  ViewRig rig;
  rig.addAtom(0, 0, 0);
  rig.display.orthoProjection = false;
  rig.scene.zoomPerspective();
  EXPECT_TRUE(rig.gl.calls.empty());
  EXPECT_EQ(rig.host.redraws, 1);

  rig.scene.stereoMode = StereoMode::ColourAnaglyph;
  rig.scene.zoomPerspective();
  const ViewDepth depth = rig.scene.viewDepth();
  const std::string clip = logged([&](GlApi& gl) { gl.perspective(0, 0, depth.zNear, depth.zFar); }).substr(16);
  EXPECT_EQ(matching(rig.gl.calls, "perspective"), (Calls{"perspective(45,1.3333333333333333," + clip}));
  rig.gl.calls.clear();
  rig.scene.resize();
  EXPECT_TRUE(rig.gl.calls.empty());

  rig.scene.stereoMode = StereoMode::RelaxedEyePair;
  rig.scene.resize();
  const ViewDepth pairDepth = rig.scene.viewDepth();
  const std::string pairClip =
      logged([&](GlApi& gl) { gl.perspective(0, 0, pairDepth.zNear, pairDepth.zFar); }).substr(16);
  EXPECT_EQ(matching(rig.gl.calls, "perspective"), (Calls{"perspective(45,0.6666666666666666," + pairClip}));

  rig.gl.calls.clear();
  rig.display.orthoProjection = true;
  rig.scene.zoomPerspective();
  EXPECT_TRUE(rig.gl.calls.empty());
}

// A projection of the scene's own (orthographic, an anaglyph's or a pair's
// perspective) is loaded again for the view's new size, whatever made the
// view change; the host's own perspective is left to the host.
TEST(RenderingTest, aNewViewSizeReloadsTheScenesOwnProjection)
{
  struct Case {
    const char* name;
    StereoMode stereo;
    bool ortho;
    // Width over height of one picture in the 848 x 300 view; 0 for the host's.
    double aspect;
    // The stereo mode is left before the view changes size.
    bool leaveStereo = false;
  };
  const Case cases[] = {{"orthographic", StereoMode::None, true, 848.0 / 300},
                        {"anaglyph perspective", StereoMode::ColourAnaglyph, false, 848.0 / 300},
                        {"pair perspective", StereoMode::RelaxedEyePair, false, 424.0 / 300},
                        {"perspective after an anaglyph", StereoMode::ColourAnaglyph, false, 848.0 / 300, true},
                        {"host perspective", StereoMode::None, false, 0}};
  for (const Case& c : cases) {
    ViewRig rig;
    rig.addBoxCorners();
    rig.setData(true);
    rig.display.orthoProjection = c.ortho;
    rig.scene.stereoMode = c.stereo;
    if (c.stereo == StereoMode::ColourAnaglyph)
      rig.scene.zoomPerspective();
    else
      rig.scene.zoomOrtho();
    if (c.leaveStereo)
      rig.scene.toggleStereo(2);
    rig.gl.calls.clear();
    rig.host.width = 848.0f;
    EXPECT_TRUE(rig.scene.handleViewResize(848.0f, 300.0f)) << c.name;
    const Calls ortho = matching(rig.gl.calls, "ortho(");
    const Calls perspective = matching(rig.gl.calls, "perspective(");
    if (c.aspect == 0) {
      EXPECT_TRUE(rig.gl.calls.empty()) << c.name << ": " << joined(rig.gl.calls);
      continue;
    }
    EXPECT_EQ(matching(rig.gl.calls, "viewport("), (Calls{"viewport(0,0,848,300)"})) << c.name;
    if (c.ortho) {
      ASSERT_EQ(ortho.size(), 1u) << c.name << ": " << joined(rig.gl.calls);
      const std::vector<double> got = argsOf(ortho[0]);
      EXPECT_NEAR(got[1] / got[3], c.aspect, 1e-6) << ortho[0];
    } else {
      ASSERT_EQ(perspective.size(), 1u) << c.name << ": " << joined(rig.gl.calls);
      EXPECT_NEAR(argsOf(perspective[0])[1], c.aspect, 1e-6) << perspective[0];
    }
  }
}

// Zooming in stops before the structure reaches the eye (perspective) or
// the volume collapses (orthographic); one step back out takes effect at once.
TEST(RenderingTest, zoomInStopsShortOfTheEye)
{
  for (const bool ortho : {false, true}) {
    ViewRig rig;
    rig.addAtom(0, 0, 0);
    rig.addAtom(10, 0, 0);
    rig.setData(true);
    rig.display.orthoProjection = ortho;
    for (int i = 0; i < 200; ++i)
      rig.scene.handleCharacterKey('+');
    const float closest = rig.scene.zoom;
    const ViewDepth depth = rig.scene.viewDepth();
    EXPECT_GT(depth.zNear, 0.0) << ortho;
    // The front of the structure stays in front of the eye.
    if (ortho)
      EXPECT_LT(closest, 1.1 * rig.scene.frameRadius()) << closest;
    else
      EXPECT_LT(closest, depth.eye - rig.scene.frameRadius()) << closest;
    rig.gl.calls.clear();
    rig.scene.handleCharacterKey('-');
    EXPECT_LT(rig.scene.zoom, closest) << ortho;
    EXPECT_EQ(matching(rig.gl.calls, "ortho").size(), ortho ? 1u : 0u) << joined(rig.gl.calls);
  }
}

// A view without size gets no projection at all.
TEST(RenderingTest, zeroSizedViewGetsNoGlCalls)
{
  for (const auto& [w, h] : {std::pair{0.0f, 300.0f}, std::pair{400.0f, 0.0f}}) {
    ViewRig rig;
    rig.addAtom(0, 0, 0);
    rig.host.width = w;
    rig.host.height = h;
    rig.scene.zoomOrtho();
    rig.scene.stereoMode = StereoMode::ColourAnaglyph;
    rig.display.orthoProjection = false;
    rig.scene.zoomPerspective();
    EXPECT_TRUE(rig.gl.calls.empty()) << w << " x " << h << "\n" << joined(rig.gl.calls);
    EXPECT_EQ(rig.scene.zoom, 0.0f);
  }
}

TEST(RenderingTest, hostFrameStartLoadsItsPerspectiveOnlyWhileItOwnsIt)
{
  RecordingGl gl;
  hostFrameStart(gl, 400, 300, true, {60.0, 2.5, 120.0});
  EXPECT_EQ(gl.calls,
            (Calls{"matrixMode(PROJECTION)", "loadIdentity()", "perspective(45,1.3333333333333333,2.5,120)",
                   "matrixMode(MODELVIEW)", "loadIdentity()", "lookAt(0,0,60,0,0,0,0,1,0)"}));
  gl.calls.clear();
  hostFrameStart(gl, 400, 300, false, {60.0, 2.5, 120.0});
  EXPECT_EQ(gl.calls, (Calls{"matrixMode(MODELVIEW)", "loadIdentity()", "lookAt(0,0,60,0,0,0,0,1,0)"}));
}

} // namespace
} // namespace tarvek
