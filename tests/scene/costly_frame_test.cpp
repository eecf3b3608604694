// Frames over the pixel budget in a real view: they show what the same frame without the budget shows, and say so only when they leave something out.
#include "support/address_sanitizer.h"
#include "view_fixture.h"

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tarvek {
namespace {

// A scene of carbon atoms in a real view of 800 x 600, with the program's
// atom size.
struct CostlyView : test::ViewFixture {
  std::vector<std::string> notes;

  explicit CostlyView(bool ortho) : ViewFixture(800, 600)
  {
    display.orthoProjection = ortho;
    display.atomRadiusScale = 0.5f;
    preferences.carbonColor = packColor(200, 40, 40);
    scene->frameNote = [this](const std::string& note) { notes.push_back(note); };
  }
  void addAtom(double x, double y, double z)
  {
    ViewFixture::addAtom(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
  }
  bool show()
  {
    compile();
    scene->zoomReset(1);
    if (display.orthoProjection)
      scene->zoomOrtho();
    return ViewFixture::show();
  }
  // A frame's colours and depths.
  struct Frame {
    QImage image;
    std::vector<float> depth;
  };
  Frame frame(double budget)
  {
    scene->framePixelBudget = budget;
    host->repaint();
    Frame f{host->grabFramebuffer().convertToFormat(QImage::Format_RGB888), {}};
    if (host->makeCurrent()) {
      f.depth = host->gl().readDepth({0, 0, f.image.width(), f.image.height()});
      host->doneCurrent();
    }
    return f;
  }
};

// Pixels whose depth differs between two frames of one size, and those
// whose colour differs where the depth is the same: two shapes that meet
// at one depth there, the one drawn first kept.
struct Differences {
  int depth = 0;
  int tied = 0;
};
Differences differing(const CostlyView::Frame& a, const CostlyView::Frame& b)
{
  Differences d;
  const int w = a.image.width(), h = a.image.height();
  EXPECT_EQ(a.depth.size(), static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  EXPECT_EQ(a.depth.size(), b.depth.size());
  if (a.depth.size() != b.depth.size())
    return {w * h, 0};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Depth rows run bottom-up.
      const std::size_t at = static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x);
      if (a.depth[at] != b.depth[at])
        ++d.depth;
      else if (a.image.pixel(x, y) != b.image.pixel(x, y))
        ++d.tied;
    }
  return d;
}

// Pixels unlike the one at the corner.
int drawn(const QImage& image)
{
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += image.pixel(x, y) != image.pixel(0, 0) ? 1 : 0;
  return n;
}

// A stack of four graphene sheets 100 x 100 Å, in perspective and the
// colour anaglyph, turned almost edge on and brought up to the eye: many
// atoms lie nearer than the near plane or behind the eye, and cost the
// budgeted frame nothing. It shows what the frame without a budget shows.
TEST(CostlyFrameTest, aStackReachingPastTheEyeIsDrawnAsWithoutTheBudget)
{
  CostlyView v(false);
  // Rectangular cells of four atoms, √3 a by 3 a; the layers shifted by a
  // bond in turn.
  const double a = 1.42, w = std::sqrt(3.0) * a;
  const std::pair<double, double> cell[] = {{0.0, 0.0}, {0.0, a}, {0.5 * w, 1.5 * a}, {0.5 * w, 2.5 * a}};
  for (int layer = 0; layer < 4; ++layer)
    for (double y = 0.0; y < 100.0; y += 3.0 * a)
      for (double x = 0.0; x < 100.0; x += w)
        for (const auto& [dx, dy] : cell)
          v.addAtom(x + dx, y + dy + (layer % 2) * a, 3.35 * layer);
  ASSERT_TRUE(v.show());
  while (v.scene->stereoMode != StereoMode::ColourAnaglyph)
    v.scene->toggleStereo(1);
  // Face on, the eye 1.5 Å before the near sheet, then turned so that the
  // sheet passes the eye, and moved to one side.
  v.scene->keyRotate(1, 25.0f / 5.0f, 1);
  v.scene->zoom = static_cast<float>(v.scene->viewDepth().eye - (5.0 + 1.5));
  v.scene->panX = 10.0f;
  v.scene->zoomPerspective();
  const CostlyView::Frame whole = v.frame(0.0);
  const CostlyView::Frame budgeted = v.frame(1.5e8);
  EXPECT_GT(drawn(whole.image), 100000);
  EXPECT_EQ(differing(whole, budgeted).depth, 0);
  EXPECT_EQ(differing(whole, budgeted).tied, 0);
  EXPECT_EQ(v.scene->frameDrawn(), Scene::FrameDrawn::Whole);
}

// A cloud of atoms at random in a 2 Å box, turned and zoomed: each
// budgeted frame has the depth of the frame without the budget, the same
// colours but where atoms meet, and none is called simplified.
TEST(CostlyFrameTest, aDenseCloudIsDrawnAsWithoutTheBudget)
{
#ifdef TARVEK_ADDRESS_SANITIZER
  // Instrumented, the 200,000-atom frames take the better part of an hour
  // of processor time; the plain build draws them.
  const int sizes[] = {15000};
#else
  const int sizes[] = {15000, 200000};
#endif
  for (const int atoms : sizes) {
    CostlyView v(true);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> place(-1.0, 1.0);
    for (int i = 0; i < atoms; ++i)
      v.addAtom(place(random), place(random), place(random));
    ASSERT_TRUE(v.show());
    const struct {
      const char* what;
      float turn;
      float zoom;
    } steps[] = {{"turned 15 degrees", 15.0f, 0.0f}, {"turned 30 degrees", 15.0f, 0.0f}, {"zoomed", 0.0f, 0.5f}};
    for (const auto& step : steps) {
      v.scene->keyRotate(1, step.turn / 5.0f, 1);
      v.scene->zoom += step.zoom;
      v.scene->zoomOrtho();
      const CostlyView::Frame whole = v.frame(0.0);
      const CostlyView::Frame budgeted = v.frame(1.5e8);
      const std::string what = std::to_string(atoms) + " atoms, " + step.what;
      EXPECT_GT(drawn(whole.image), 10000) << what;
      // The budgeted frame draws front-most first, the other in the lists'
      // order: where two atoms meet at one depth either may be seen.
      const Differences d = differing(whole, budgeted);
      EXPECT_EQ(d.depth, 0) << what;
      EXPECT_LT(d.tied, 100) << what;
    }
    EXPECT_TRUE(v.notes.empty()) << atoms << " atoms: " << (v.notes.empty() ? "" : v.notes.front());
  }
}

} // namespace
} // namespace tarvek
