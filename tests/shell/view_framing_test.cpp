// Whatever the main window builds or imports is seen whole and large, after
// the build and after Reset Orientation, and "+" and "-" zoom in and out.
#include "drawn_frame.h"
#include "main_window_rig.h"
#include "shell/file_commands.h"
#include "support/click_menu.h"
#include "support/scratch_dir.h"
#include "shell/special_commands.h"
#include "shell/tool_commands.h"
#include "tools/icosahedral_cage_window.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <QKeyEvent>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace tarvek {
namespace {

using test::CurrentViewStub;
using test::DrawnFrame;
using test::MainWindowRig;

// The stand-in taking the view's characters to the scene as the GL view does.
class KeyedViewStub : public CurrentViewStub {
protected:
  void keyPressEvent(QKeyEvent* event) override
  {
    const std::int16_t ch = sceneCharCode(event->text());
    if (m_scene != nullptr && ch != 0)
      m_scene->handleCharacterKey(ch);
  }
};

struct Extent {
  double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
  bool behind = false;
  std::size_t points = 0;
  std::size_t inView = 0;
  double largest = 0.0;
  double width() const { return right - left; }
  double height() const { return top - bottom; }
};

// One frame as the view draws it, and where its atoms land (x and y from
// -1 to 1 across the view).
Extent drawFrame(MainWindowRig& rig)
{
  Scene& scene = rig.mainWindow->scene();
  const std::size_t start = rig.gl.calls.size();
  hostFrameStart(rig.gl, rig.view->viewWidth(), rig.view->viewHeight(), rig.view->ownsProjection(),
                 scene.viewDepth());
  scene.drawScene();
  const DrawnFrame frame(rig.gl.calls, start, scene);
  Extent e;
  e.behind = frame.behind;
  e.points = frame.points.size();
  e.largest = frame.largest;
  for (const DrawnFrame::Point& p : frame.points) {
    e.left = std::min(e.left, p.x);
    e.right = std::max(e.right, p.x);
    e.bottom = std::min(e.bottom, p.y);
    e.top = std::max(e.top, p.y);
    e.inView += std::fabs(p.x) <= 1.0 && std::fabs(p.y) <= 1.0 ? 1 : 0;
  }
  return e;
}

template <typename Actions>
QAction* menuItem(const Actions& items, const char* caption)
{
  for (QAction* item : items) {
    if (item->text().remove(QLatin1Char('&')) == QLatin1String(caption))
      return item;
  }
  return nullptr;
}

void buildCage(MainWindowRig& rig, const char* t)
{
  menuItem(test::toolsMenu(*rig.mainWindow)->actions(), "Virus Geometries")->trigger();
  VirusWindow& w = *rig.mainWindow->toolCommands().virusWindow();
  const auto found = w.pairList->findItems(QString::fromLatin1(t), Qt::MatchExactly, 1);
  ASSERT_FALSE(found.isEmpty()) << t;
  w.pairList->setCurrentItem(found.front());
  QTest::mouseClick(w.createButton, Qt::LeftButton);
}

struct Structure {
  const char* name;
  std::function<void(MainWindowRig&)> build;
};

const std::vector<Structure>& structures()
{
  static const std::vector<Structure> table{
      {"default tube", [](MainWindowRig&) {}},
      {"500 A tube",
       [](MainWindowRig& rig) {
         rig.setField(2, "500");
         rig.pressCalculate();
       }},
      {"C60", [](MainWindowRig& rig) { ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Bucky - Ball"))); }},
      {"first Nano-Cone", [](MainWindowRig& rig) { ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Nano - Cone"))); }},
      {"capped (5,5) tube",
       [](MainWindowRig& rig) {
         rig.mainWindow->specialCommands().capChooser = [] { return std::int16_t(2); };
         menuItem(rig.mainWindow->specialCommands().cappedTubeActions, "Capped (5,5) Tube")->trigger();
       }},
      {"Benzene part",
       [](MainWindowRig& rig) { menuItem(rig.mainWindow->specialCommands().partLibraryActions, "Benzene")->trigger(); }},
      {"Cysteine part",
       [](MainWindowRig& rig) { menuItem(rig.mainWindow->specialCommands().partLibraryActions, "Cysteine")->trigger(); }},
      {"T = 1 cage", [](MainWindowRig& rig) { buildCage(rig, "T=1"); }},
      {"T = 100 cage", [](MainWindowRig& rig) { buildCage(rig, "T=100"); }},
      {"7-tube bundle",
       [](MainWindowRig& rig) {
         rig.prompts.answerInput("1");
         rig.mainWindow->specialCommands().specialActions[0]->trigger();
       }},
      {"3-wall tube",
       [](MainWindowRig& rig) {
         rig.setField(4, "3");
         rig.pressCalculate();
       }},
  };
  return table;
}

// Every atom inside the view, and the structure at least a third of the
// view's smaller side across.
void expectFramed(const Extent& e, double aspect, const std::string& what)
{
  ASSERT_GT(e.points, 0u) << what;
  EXPECT_FALSE(e.behind) << what;
  EXPECT_GE(e.left, -1.0) << what;
  EXPECT_LE(e.right, 1.0) << what;
  EXPECT_GE(e.bottom, -1.0) << what;
  EXPECT_LE(e.top, 1.0) << what;
  // In units of the smaller side.
  const double across = std::max(e.width() * std::max(aspect, 1.0), e.height() * std::max(1.0 / aspect, 1.0));
  EXPECT_GE(across, 2.0 / 3) << what << ": " << e.width() << " x " << e.height();
}

TEST(ViewFramingTest, everyStructureIsSeenWholeAfterBuildAndAfterSpace)
{
  for (const Structure& s : structures()) {
    MainWindowRig rig({}, new CurrentViewStub);
    s.build(rig);
    Scene& scene = rig.mainWindow->scene();
    const double aspect = rig.view->viewWidth() / rig.view->viewHeight();
    expectFramed(drawFrame(rig), aspect, std::string(s.name) + " after the build");

    scene.keyRotate(1, 7, 1);
    scene.handleCharacterKey('+');
    scene.handleCharacterKey(' ');
    const Extent reset = drawFrame(rig);
    expectFramed(reset, aspect, std::string(s.name) + " after Space");

    scene.handleCharacterKey('+');
    const Extent closer = drawFrame(rig);
    EXPECT_GT(closer.width() + closer.height(), reset.width() + reset.height()) << s.name << " +";
    scene.handleCharacterKey('-');
    scene.handleCharacterKey('-');
    const Extent farther = drawFrame(rig);
    EXPECT_LT(farther.width() + farther.height(), reset.width() + reset.height()) << s.name << " -";
    EXPECT_TRUE(rig.prompts.calls.empty() || std::string(s.name) == "7-tube bundle") << s.name;

    // Both projections show it whole after Space, and in perspective no
    // atom looms more than twice as large as in the orthographic view.
    std::array<Extent, 2> byProjection;
    for (const bool ortho : {false, true}) {
      if (rig.display.orthoProjection != ortho)
        rig.mainWindow->toggleProjection();
      scene.handleCharacterKey(' ');
      byProjection[ortho ? 1 : 0] = drawFrame(rig);
      expectFramed(byProjection[ortho ? 1 : 0], aspect, std::string(s.name) + (ortho ? " orthographic" : " in perspective"));
    }
    EXPECT_LE(byProjection[0].largest, 2.0 * byProjection[1].largest) << s.name;
  }
}

// A rebuild of the shown structure (atoms a size larger) keeps the view
// nearly as it was, zoom included; an imported file is framed whatever the zoom before.
TEST(ViewFramingTest, rebuildsKeepTheViewAndImportsAreFramed)
{
  MainWindowRig rig({}, new CurrentViewStub);
  Scene& scene = rig.mainWindow->scene();
  const double aspect = rig.view->viewWidth() / rig.view->viewHeight();
  scene.handleCharacterKey('+');
  const Extent zoomed = drawFrame(rig);
  test::sizeLists(*rig.mainWindow)[0]->setCurrentIndex(test::sizeLists(*rig.mainWindow)[0]->currentIndex() + 1);
  const Extent rebuilt = drawFrame(rig);
  EXPECT_NEAR(rebuilt.width(), zoomed.width(), 0.05 * zoomed.width());
  EXPECT_NEAR(rebuilt.height(), zoomed.height(), 0.05 * zoomed.height());

  for (int i = 0; i < 5; ++i)
    scene.handleCharacterKey('+');
  test::ScratchDir dir;
  std::string chain = "200\r\nchain\r\n";
  for (int i = 0; i < 200; ++i)
    chain += "C " + std::to_string(1.42 * i) + " 0 0\r\n";
  rig.dialogs.answer(FileChoice{dir.write("chain.xyz", chain).string(), 2});
  rig.prompts.answerYesNo(false);
  rig.mainWindow->fileCommands().importXmolAction->trigger();
  ASSERT_EQ(rig.mainWindow->state().shownFrom, StructureSource::XmolImport);
  expectFramed(drawFrame(rig), aspect, "imported chain");
}

// One press of "+" or "-" on the view changes the default tube's picture by
// a like factor in both projections and keeps nearly all of it in view; in
// the orthographic view a step the size of the tube's length once passed
// its whole ring.
TEST(ViewFramingTest, oneZoomKeyScalesTheViewAlikeInBothProjections)
{
  struct Case {
    bool ortho;
    Qt::Key key;
  };
  const Case cases[] = {{false, Qt::Key_Plus}, {false, Qt::Key_Minus}, {true, Qt::Key_Plus}, {true, Qt::Key_Minus}};
  for (const Case& c : cases) {
    const std::string what = std::string(c.ortho ? "orthographic" : "perspective") + (c.key == Qt::Key_Plus ? " +" : " -");
    MainWindowRig rig({}, new KeyedViewStub);
    if (rig.display.orthoProjection != c.ortho) {
      ASSERT_TRUE(test::clickMenuPath(*rig.mainWindow, {QStringLiteral("&View"), QStringLiteral("Toggle Projection")}));
    }
    ASSERT_EQ(rig.display.orthoProjection, c.ortho) << what;
    const Extent before = drawFrame(rig);
    QTest::keyClick(rig.view->widget(), c.key);
    const Extent after = drawFrame(rig);
    ASSERT_GT(after.points, 0u) << what;
    const double grown = (after.width() + after.height()) / (before.width() + before.height());
    const double change = c.key == Qt::Key_Plus ? grown : 1.0 / grown;
    EXPECT_GE(change, 1.1) << what;
    EXPECT_LE(change, 1.6) << what;
    EXPECT_GE(after.inView, 0.9 * after.points) << what << ": " << after.inView << " of " << after.points;
  }
}

} // namespace
} // namespace tarvek
