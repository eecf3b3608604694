// The view-picture comparison accepts spheres drawn smooth where the reference has faceted ones, in a real GL context.
#include "glu_meshes.h"

#include "model/built_tube.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "scene/gl_real.h"
#include "scene/scene_object.h"
#include "support/fake_abort.h"
#include "support/gl_test_frame.h"
#include "support/picture_match.h"
#include "support/scratch_dir.h"

#include <QOpenGLWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <functional>

namespace tarvek {
namespace {

// A bare lit view from the side of the structure; paint calls draw.
class LitView : public test::BareGlView {
public:
  double half = 10;
  std::function<void()> draw;

protected:
  void paintGL() override
  {
    test::beginTestFrame(*this, half);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const double aspect = static_cast<double>(width()) / height();
    glOrtho(-half * aspect, half * aspect, -half, half, -10 * half, 10 * half);
    glMatrixMode(GL_MODELVIEW);
    glRotatef(-75.0f, 1.0f, 0.0f, 0.0f);
    const std::array<float, 4> position{-0.5f, 0.5f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, position.data());
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    if (draw)
      draw();
  }
};

// A short (5,5) tube as balls and sticks and as filled spheres, its spheres
// drawn with the view's detail and with four times as many slices and
// stacks: the pictures count as the same. The same spheres a tenth larger
// do not, so the setting could tell.
TEST(SphereDetailGlTest, smoothSpheresMatchTheFacetedReference)
{
  for (const float atomScale : {0.5f, 1.0f}) {
    Model model = test::builtTube(5, 5, 12.0f, 1.42f);
    model.covalentRadius[6] = 0.77f;
    DisplaySettings display;
    display.atomRadiusScale = atomScale;
    display.bondWidthScale = 0.5f;
    Preferences preferences;
    test::FakeAbort abort;
    test::ScratchDir dir;
    RealGl gl;
    LitView view;
    Scene scene(model, display, preferences, abort, abort, gl, view, dir.file("tmp.xyz").string(),
               dir.file("tmp.zyx").string());
    view.resize(240, 180);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    scene.setAtomData();
    scene.setBondData();

    auto drawWith = [&](int detail, float grow) {
      view.draw = [&, detail, grow] {
        GLUquadric* q = gluNewQuadric();
        for (const auto& list : scene.lists()) {
          for (const SphereRecord& s : list.record.spheres)
            test::drawGluSphere(q, s, detail, grow);
          for (const CylinderRecord& c : list.record.cylinders)
            test::drawGluCylinder(q, c, 16);
        }
        gluDeleteQuadric(q);
      };
      return view.grabFramebuffer();
    };
    const QImage faceted = drawWith(16, 1.0f);
    const QImage smooth = drawWith(64, 1.0f);
    const QImage larger = drawWith(64, 1.1f);
    const test::PictureMatch same = test::matchPictures(smooth, faceted);
    EXPECT_TRUE(same.same()) << atomScale << ": " << same.describe();
    const test::PictureMatch wrong = test::matchPictures(larger, faceted);
    EXPECT_FALSE(wrong.same()) << atomScale << ": " << wrong.describe();
  }
}

} // namespace
} // namespace tarvek
