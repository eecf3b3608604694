// The virus cage drawn by the real GL view.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/tool_commands.h"
#include "support/click_menu.h"
#include "tools/icosahedral_cage_window.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <string>

namespace tarvek {
namespace {

// The main window over the real GL view, on a black background.
struct BlackGlWindow {
  // The view's own prompts, kept apart from the rig's prompts that the tests expect to stay empty;
  // declared before host because members are built in declaration order and host's constructor
  // takes this reference.
  test::FakePrompts viewPrompts;
  GlHost* host = new GlHost(viewPrompts);
  // Declared after host, so the rig receives the already created GL view instead of building its
  // own.
  test::MainWindowRig rig{{}, host};

  BlackGlWindow()
  {
    // A black background makes any drawn atom or bond stand out against the corner pixel that the
    // checks take as background.
    rig.preferences.backgroundColor = packColor(0, 0, 0);
    // Passes the changed preference on to the scene, so the next frame is cleared in black.
    rig.mainWindow->scene().setBackground();
  }
};

// "Create 3D" on T = 9 fills the middle of the view with the cage; both
// windows are kept as a picture for review.
TEST(VirusWindowGlTest, createDrawsTheCage)
{
  BlackGlWindow gl;
  GlHost* host = gl.host;
  test::MainWindowRig& rig = gl.rig;
  MainWindow& mainWindow = *rig.mainWindow;
  for (QAction* action : test::toolsMenu(mainWindow)->actions()) {
    if (action->text() == QStringLiteral("Virus Geometries"))
      action->trigger();
  }
  VirusWindow* window = mainWindow.toolCommands().virusWindow();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  const QImage windowBefore = window->grab().toImage();
  window->createButton->click();
  ASSERT_EQ(rig.model.structureKind, StructureKind::VirusCage);
  // Gives the GL view time to paint the new cage before its framebuffer is grabbed.
  QTest::qWait(100);

  const QImage frame = host->grabFramebuffer();
  ASSERT_FALSE(frame.isNull());
  // A pixel near the corner, which the centred cage does not reach, stands for the background
  // colour.
  const QColor back = frame.pixelColor(2, 2);
  // The middle fifth of the frame in each direction: an 800 x 600 frame gives x0 = 320, y0 = 240,
  // w = 160, h = 120.
  const int x0 = frame.width() * 2 / 5, y0 = frame.height() * 2 / 5;
  const int w = frame.width() / 5, h = frame.height() / 5;
  int differing = 0;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const QColor c = frame.pixelColor(x, y);
      // A pixel counts as drawn when any one channel differs from the background by more than 8,
      // so small shading differences are ignored.
      if (std::max({std::abs(c.red() - back.red()), std::abs(c.green() - back.green()),
                    std::abs(c.blue() - back.blue())}) > 8)
        ++differing;
    }
  }
  // At least one pixel in twenty of the middle square must be drawn: 160 x 120 = 19200 pixels need
  // 960.
  EXPECT_GE(differing * 20, w * h) << differing << " of " << w * h;

  // The picture goes to tools/out beside the test binary's folder; the folder is created if it is
  // missing.
  const std::filesystem::path out = std::filesystem::path(TARVEK_TEST_BINARY_DIR) / ".." / "tools" / "out";
  std::filesystem::create_directories(out);
  const QImage main = mainWindow.grab().toImage();
  QImage both(main.width() + windowBefore.width(), std::max(main.height(), windowBefore.height()),
              QImage::Format_RGB32);
  both.fill(Qt::white);
  QPainter p(&both);
  p.drawImage(0, 0, main);
  // The grabbed framebuffer is painted over the host's place in the main window's picture, at the
  // host's top-left corner mapped into main window coordinates.
  p.drawImage(host->mapTo(&mainWindow, QPoint(0, 0)), frame);
  // The virus window as it looked before Create sits to the right of the main window.
  p.drawImage(main.width(), 0, windowBefore);
  p.end();
  EXPECT_TRUE(both.save(QString::fromStdString((out / "virus_cage.png").string())));
  EXPECT_TRUE(rig.prompts.messages().empty());
}

// The box of the pixels of a picture unlike its background (the corner's
// colour); empty when there are none.
QRect drawnBox(const QImage& frame)
{
  // Like the centre check, this takes the top-left pixel as background, so a picture whose drawing
  // covers that corner gives a wrong box.
  const QColor back = frame.pixelColor(0, 0);
  QRect box;
  for (int y = 0; y < frame.height(); ++y) {
    for (int x = 0; x < frame.width(); ++x) {
      const QColor c = frame.pixelColor(x, y);
      if (std::max({std::abs(c.red() - back.red()), std::abs(c.green() - back.green()),
                    std::abs(c.blue() - back.blue())}) > 8)
        box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

QImage viewPicture(GlHost& host)
{
  // Asks for a repaint, waits for it, then reads back what the view drew.
  host.update();
  QTest::qWait(100);
  return host.grabFramebuffer();
}

// A cage widens the view as its panels hide; the structures built after it,
// in either projection, are drawn in the view's own shape: the (10,0) tube's
// end-on ring as the window showed it at its start, and a tube bundle whole
// in view.
TEST(VirusWindowGlTest, structuresAfterACageTakeTheViewsShape)
{
  // Each projection gets a fresh window, so nothing carries over from the first pass.
  for (const bool ortho : {false, true}) {
    const std::string projection = ortho ? "orthographic" : "perspective";
    BlackGlWindow gl;
    GlHost* host = gl.host;
    test::MainWindowRig& rig = gl.rig;
    MainWindow& mainWindow = *rig.mainWindow;
    // Toggles only when the default differs, since the menu item flips the projection each time it
    // is clicked.
    if (rig.display.orthoProjection != ortho) {
      ASSERT_TRUE(test::clickMenuPath(mainWindow, {QStringLiteral("&View"), QStringLiteral("Toggle Projection")}));
    }
    // The default tube as the window starts, end-on.
    const QSize narrow = host->size();
    const QRect start = drawnBox(viewPicture(*host));
    ASSERT_FALSE(start.isEmpty()) << projection;

    ASSERT_TRUE(test::clickMenuPath(mainWindow, {QStringLiteral("&Tools"), QStringLiteral("Virus Geometries")}));
    VirusWindow* window = mainWindow.toolCommands().virusWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Column 1 of the pair list holds the T number.
    const auto found = window->pairList->findItems(QStringLiteral("T=7"), Qt::MatchExactly, 1);
    ASSERT_FALSE(found.isEmpty());
    window->pairList->setCurrentItem(found.front());
    QTest::mouseClick(window->createButton, Qt::LeftButton);
    ASSERT_EQ(rig.model.structureKind, StructureKind::VirusCage) << projection;
    viewPicture(*host);
    // Hiding the panels for the cage widens the GL view.
    ASSERT_GT(host->width(), narrow.width()) << projection;
    // Escape on the list closes the virus window; the next assertion checks that.
    QTest::keyClick(window->pairList, Qt::Key_Escape);
    ASSERT_FALSE(window->isVisible()) << projection;

    // Shows the panels again so the type list and parameter fields can be used.
    ASSERT_TRUE(test::clickMenuPath(mainWindow, {QStringLiteral("&View"), QStringLiteral("Toggle &Controls")}));
    ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Nano - Tube")));
    // Field 0 becomes 10 and Return builds the tube, making the (10,0) tube.
    QLineEdit* n = test::parameterFields(mainWindow)[0];
    n->selectAll();
    QTest::keyClicks(n, QStringLiteral("10"));
    QTest::keyClick(n, Qt::Key_Return);
    ASSERT_EQ(rig.model.structureKind, StructureKind::Tube) << projection;
    // Leaving virus mode must give the view back its first size, or the ring's shape check below
    // would compare different views.
    ASSERT_EQ(host->size(), narrow) << projection;
    const QRect ring = drawnBox(viewPicture(*host));
    ASSERT_FALSE(ring.isEmpty()) << projection;
    const double shape = double(ring.width()) / ring.height();
    const double startShape = double(start.width()) / start.height();
    // Width over height must match the starting tube within 2 %: a 200 x 190 box gives 1.0526, so
    // 1.031 to 1.074 passes.
    EXPECT_NEAR(shape, startShape, 0.02 * startShape) << projection << ": " << ring.width() << " x " << ring.height();

    // Queued answer for the input question that Tube Bundle asks.
    rig.prompts.answerInput("1");
    ASSERT_TRUE(test::clickMenuPath(mainWindow, {QStringLiteral("&Special"), QStringLiteral("Tube Bundle")}));
    const QImage frame = viewPicture(*host);
    const QRect bundle = drawnBox(frame);
    // The bundle must span at least a third of the frame in each direction.
    EXPECT_GE(bundle.width() * 3, frame.width()) << projection << ": " << bundle.width() << " of " << frame.width();
    EXPECT_GE(bundle.height() * 3, frame.height()) << projection << ": " << bundle.height() << " of " << frame.height();
    // A box that touches the outermost row or column of pixels counts as cut off at the view's
    // edge.
    EXPECT_TRUE(frame.rect().adjusted(1, 1, -1, -1).contains(bundle)) << projection << ": cut at the view's edge";
    EXPECT_TRUE(rig.prompts.messages().empty()) << projection;
  }
}

} // namespace
} // namespace tarvek
