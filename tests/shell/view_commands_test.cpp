// Tests of the view's toolbar, menus and status bar: turns, projections, stereo, boxes, scales and links.
#include "main_window_rig.h"

#include "runtime/file_util.h"
#include "scene/scene_object.h"
#include "shell/collapsible_frame.h"
#include "shell/options_window.h"
#include "shell/view_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace tarvek {
namespace {

using test::CurrentViewStub;
using test::FakeDesktopOpener;
using test::MainWindowRig;

// Every message set from a hint or tooltip ends in these five blanks, so expected messages append
// it.
const std::string kBlanks = "     ";

// Copies the view matrix out so two poses can be compared by value.
CMatrix::Matrix pose(const Scene& scene)
{
  CMatrix::Matrix m{};
  scene.viewMatrix().getMatrix(m);
  return m;
}

std::string message(MainWindow& mainWindow)
{
  // Returns the text shown by the message action, where hover and click hints land.
  return mainWindow.viewCommands().messageAction->text().toStdString();
}

// Reads the file whole in binary, so any byte change to the scene file is caught.
std::string fileText(const std::string& path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Returns the record of the first atoms list, or nullptr when the scene has none; callers assert
// on null before use.
const SceneRecord* atomRecord(const Scene& scene)
{
  for (const auto& list : scene.lists()) {
    if (list.record.kind == ListKind::Atoms)
      return &list.record;
  }
  return nullptr;
}

TEST(ViewCommandsTest, toolbarSlotsShowTheirTooltipsWhenClicked)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  ViewCommands& vc = mainWindow.viewCommands();
  const struct {
    int slot;
    const char* tooltip;
  } buttons[] = {{2, "Save XYZ Table"},
               {3, "Copy XYZ Table"},
               {5, "Run Calculation"},
               {7, "<L> Rotate around X-Axis, <R> Rotate 90 deg"},
               {8, "<L> Rotate around Y-Axis, <R> Rotate 90 deg"},
               {9, "<L> Rotate around Z-Axis, <R> Rotate 90 deg"},
               {11, "Reset Orientation"},
               {12, "Toggle Controls"},
               {13, "Toggle Perspective"},
               {14, "<L> Stereo Modes (Parallel/Crosseye/Anaglyph/Off) , <R> Backwards"},
               {15, "Toggle Flat-shading for inserts"}};
  // Slots 1, 4, 6 and 10 are separators, so the tooltip cases skip them.
  for (int slot : {1, 4, 6, 10})
    EXPECT_TRUE(vc.toolbarSlots[slot]->isSeparator()) << slot;
  // Slot 15 sits at position 14 on the main toolbar.
  EXPECT_EQ(test::mainToolBar(mainWindow)->actions().indexOf(vc.toolbarSlots[15]), 14);
  EXPECT_TRUE(vc.toolbarSlots[2]->isEnabled());
  EXPECT_TRUE(vc.toolbarSlots[3]->isEnabled());
  // Slot 2's save dialog is cancelled.
  rig.dialogs.answer(std::nullopt);
  for (const auto& s : buttons) {
    QAction* action = vc.toolbarSlots[s.slot];
    EXPECT_EQ(action->toolTip().toStdString(), s.tooltip) << s.slot;
    // A disabled action still has its tooltip checked but is not clicked.
    if (!action->isEnabled())
      continue;
    QTest::mouseClick(test::mainToolBar(mainWindow)->widgetForAction(action), Qt::LeftButton);
    // A click writes the button's tooltip into the message, followed by the trailing blanks.
    EXPECT_EQ(message(mainWindow), s.tooltip + kBlanks) << s.slot;
  }
}

// The calculate button drops the variant before it builds.
TEST(ViewCommandsTest, calculateButtonBuildsThePlainTube)
{
  int bundles = 0;
  MainWindowSeams seams;
  seams.makeTubeBundle = [&] { ++bundles; };
  MainWindowRig rig(seams);
  // The bundle variant is set beforehand so the press can show it falls back to the single tube
  // and never calls makeTubeBundle.
  rig.model.tubeVariant = TubeVariant::Bundle;
  rig.setField(0, "5");
  rig.pressCalculate();
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::Single);
  EXPECT_EQ(bundles, 0);
  // Field 0 holds 5, which appears as the first index of the pair in the status text.
  EXPECT_EQ(rig.status(0), "(5,0) Tube Diameter 3.917 A");
}

TEST(ViewCommandsTest, rotateResetAndProjectionButtons)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  ViewCommands& vc = mainWindow.viewCommands();
  Scene& scene = mainWindow.scene();
  const auto start = pose(scene);
  const bool ortho = rig.display.orthoProjection;

  // Slot 7 toggles animation: the first trigger starts it, the second stops it.
  vc.toolbarSlots[7]->trigger();
  EXPECT_TRUE(scene.animating);
  vc.toolbarSlots[7]->trigger();
  EXPECT_FALSE(scene.animating);

  // Turning and zooming first gives reset both a pose and a zoom to undo. Slot 8 changing the pose
  // is asserted so the reset check cannot pass trivially.
  scene.rotate90(1);
  scene.zoom = 4.0f;
  vc.toolbarSlots[8]->trigger();
  ASSERT_NE(pose(scene), start);
  // Reset stops the animation, sets zoom to 0 and restores the starting matrix exactly.
  vc.toolbarSlots[11]->trigger();
  EXPECT_FALSE(scene.animating);
  EXPECT_EQ(scene.zoom, 0.0f);
  EXPECT_EQ(pose(scene), start);

  // Slot 13 toggles the projection and names the new one in status panel 0; two toggles leave the
  // flag as it began.
  vc.toolbarSlots[13]->trigger();
  EXPECT_EQ(rig.status(0), "Orthonormal Projection");
  vc.toolbarSlots[13]->trigger();
  EXPECT_EQ(rig.status(0), "Perspective Projection");
  EXPECT_EQ(rig.display.orthoProjection, ortho);
}

// Flat shading is a drawing switch: the lists stay, nothing is compiled.
TEST(ViewCommandsTest, flatInsertsFollowTheButtonWithoutRebuilding)
{
  MainWindowRig rig({}, new CurrentViewStub);
  MainWindow& mainWindow = *rig.mainWindow;
  QAction* flat = mainWindow.viewCommands().toolbarSlots[15];
  // The call count and scene atom file are taken before toggling, to show flat shading adds no
  // calls and rewrites nothing.
  const auto calls = rig.gl.calls.size();
  const std::string atoms = fileText(rig.display.sceneAtomFilePath);
  flat->trigger();
  EXPECT_TRUE(flat->isChecked());
  EXPECT_TRUE(rig.display.flatInserts);
  flat->trigger();
  EXPECT_FALSE(rig.display.flatInserts);
  EXPECT_EQ(rig.gl.calls.size(), calls);
  EXPECT_EQ(fileText(rig.display.sceneAtomFilePath), atoms);
}

TEST(ViewCommandsTest, stereoButtonStepsThroughTheModesAndBackOnRightClick)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  ViewCommands& vc = mainWindow.viewCommands();
  // Status panel 0 must name the modes in this order as slot 14 is triggered, starting from no
  // stereo.
  const char* const names[] = {"Stereo-Pair (Relaxed-Eye)", "Stereo-Pair (Cross-Eye)",
                               "Color Anaglyph", "Greyscale Anaglyph"};
  ASSERT_EQ(mainWindow.scene().stereoMode, StereoMode::None);
  for (const char* name : names) {
    vc.toolbarSlots[14]->trigger();
    EXPECT_EQ(rig.status(0), name);
  }
  // A fifth trigger returns to no stereo and clears status panel 0.
  vc.toolbarSlots[14]->trigger();
  EXPECT_EQ(rig.status(0), "");

  // Two more triggers reach the cross-eye pair, so a right click can be shown to step back one
  // mode to the relaxed-eye pair.
  vc.toolbarSlots[14]->trigger();
  vc.toolbarSlots[14]->trigger();
  ASSERT_EQ(mainWindow.scene().stereoMode, StereoMode::CrossEyePair);
  const QRect stereo = test::mainToolBar(mainWindow)->widgetForAction(vc.toolbarSlots[14])->geometry();
  QTest::mousePress(test::mainToolBar(mainWindow), Qt::RightButton, {}, stereo.center());
  QTest::mouseRelease(test::mainToolBar(mainWindow), Qt::RightButton, {}, stereo.center());
  EXPECT_EQ(mainWindow.scene().stereoMode, StereoMode::RelaxedEyePair);
  EXPECT_EQ(rig.status(0), "Stereo-Pair (Relaxed-Eye)");
}

// Right presses count only strictly inside a button's span.
TEST(ViewCommandsTest, toolbarRightClickTurnsByAQuarterInsideRotateButtonsOnly)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  ViewCommands& vc = mainWindow.viewCommands();
  Scene& scene = mainWindow.scene();
  // Gives the geometry of a slot's widget on the toolbar.
  const auto span = [&](int slot) {
    return test::mainToolBar(mainWindow)->widgetForAction(vc.toolbarSlots[slot])->geometry();
  };
  // The expected axes are: slot 7 turns about axis 1, slot 8 about 0 and slot 9 about 2, and -1
  // marks presses that must not turn. The edge cases show that x at left, or at left plus width,
  // counts as outside.
  const int y = span(7).center().y();
  const struct {
    const char* where;
    int x;
    int axis;
  } cases[] = {{"inside 7", span(7).center().x(), 1},
               {"inside 8", span(8).center().x(), 0},
               {"inside 9", span(9).center().x(), 2},
               {"left edge of 7", span(7).left(), -1},
               {"right edge of 9", span(9).left() + span(9).width(), -1},
               {"between 7 and 8", (span(7).left() + span(7).width() + span(8).left()) / 2, -1},
               {"separator 10", span(10).center().x(), -1},
               {"inside 11", span(11).center().x(), -1}};
  for (const auto& c : cases) {
    // Each press starts from the same reset pose, so one case's turn does not carry into the next.
    scene.zoomReset(0);
    const auto before = pose(scene);
    QTest::mousePress(test::mainToolBar(mainWindow), Qt::RightButton, {}, QPoint(c.x, y));
    QTest::mouseRelease(test::mainToolBar(mainWindow), Qt::RightButton, {}, QPoint(c.x, y));
    const auto after = pose(scene);
    if (c.axis < 0) {
      EXPECT_EQ(after, before) << c.where;
      continue;
    }
    // The expected pose is rebuilt by resetting and calling rotate90 with the same axis, which the
    // press must have matched.
    scene.zoomReset(0);
    scene.rotate90(static_cast<std::int16_t>(c.axis));
    EXPECT_NE(after, before) << c.where;
    EXPECT_EQ(after, pose(scene)) << c.where;
  }
  // Right presses on the rotate buttons never change the stereo mode.
  EXPECT_EQ(scene.stereoMode, StereoMode::None);
}

TEST(ViewCommandsTest, modelMenuSetsBoxesThenLists)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  ViewCommands& vc = mainWindow.viewCommands();
  // Checks both boxes, both shown flags and the two size lists together after each menu step.
  const auto expect = [&](const char* step, bool atoms, bool bonds, const char* radius,
                          const char* width) {
    EXPECT_EQ(test::displayBoxes(mainWindow)[0]->isChecked(), atoms) << step;
    EXPECT_EQ(test::displayBoxes(mainWindow)[1]->isChecked(), bonds) << step;
    EXPECT_EQ(rig.display.atomsShown, atoms) << step;
    EXPECT_EQ(rig.display.bondsShown, bonds) << step;
    EXPECT_EQ(test::sizeLists(mainWindow)[0]->currentText(), radius) << step;
    EXPECT_EQ(test::sizeLists(mainWindow)[1]->currentText(), width) << step;
  };
  // Wire-frame hides atoms, shows bonds and sets the bond width to 10%.
  vc.modelActions[0]->trigger();
  expect("wire-frame", false, true, "50%", "10%");
  EXPECT_FLOAT_EQ(rig.display.bondWidthScale, 0.1f);
  // Space-filling shows atoms at 100% and hides bonds, keeping the 10% bond width set before.
  vc.modelActions[2]->trigger();
  expect("space-filling after wire-frame", true, false, "100%", "10%");
  EXPECT_FLOAT_EQ(rig.display.atomRadiusScale, 1.0f);
  // Ball-stick shows both and sets both sizes to 50%.
  vc.modelActions[1]->trigger();
  expect("ball-stick", true, true, "50%", "50%");
}

TEST(ViewCommandsTest, viewMenuReadsInItsOrder)
{
  MainWindowRig rig;
  QStringList captions;
  for (const QAction* action : test::viewMenu(*rig.mainWindow)->actions())
    captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(captions, QStringList({"Toggle &Atoms", "Toggle &Bonds", "Toggle &Controls",
                                   "Toggle &Fog", "Toggle &Rainbow", "Toggle Projection", "-",
                                   "Wire-Frame Model", "Ball-Stick Model",
                                   "Space-Filling Model"}));
}

TEST(ViewCommandsTest, boxesNeverLeaveBothHidden)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  const auto boxes = test::displayBoxes(mainWindow);
  // Each pass clears the other box first and then the chosen one. The second clear leaves its own
  // box off but turns the other back on, so one of atoms or bonds always stays shown.
  for (int cleared : {0, 1}) {
    const int other = 1 - cleared;
    boxes[0]->setChecked(true);
    boxes[1]->setChecked(true);
    boxes[other]->setChecked(false);
    boxes[cleared]->setChecked(false);
    EXPECT_FALSE(boxes[cleared]->isChecked()) << cleared;
    EXPECT_TRUE(boxes[other]->isChecked()) << cleared;
    EXPECT_EQ(rig.display.atomsShown, cleared != 0) << cleared;
    EXPECT_EQ(rig.display.bondsShown, cleared != 1) << cleared;
  }
}

// A box toggle redraws from the lists it has: no compile, no scene file
// written, and the next frame leaves the atom lists out.
TEST(ViewCommandsTest, toggleAtomsRedrawsWithoutRebuilding)
{
  MainWindowRig rig({}, new CurrentViewStub);
  MainWindow& mainWindow = *rig.mainWindow;
  ViewCommands& vc = mainWindow.viewCommands();
  Scene& scene = mainWindow.scene();
  const auto atoms = scene.drawnAtomCount;
  const auto bonds = scene.drawnBondCount;
  const std::string atomFile = fileText(rig.display.sceneAtomFilePath);
  std::set<std::string> atomCalls;
  for (const auto& list : scene.lists()) {
    if (list.record.kind == ListKind::Atoms)
      atomCalls.insert("drawInstances(SPHERES," + std::to_string(list.buffers.spheres) + ",");
  }
  ASSERT_FALSE(atomCalls.empty());
  // No atom list uses buffer 0, so no prefix can match a call on buffer 0.
  ASSERT_EQ(atomCalls.count("drawInstances(SPHERES,0,"), 0u);

  // The calls are cleared so the check that follows sees only what the toggle itself issues.
  rig.gl.calls.clear();
  vc.toggleAtomsAction->trigger();
  EXPECT_FALSE(test::displayBoxes(mainWindow)[0]->isChecked());
  EXPECT_FALSE(rig.display.atomsShown);
  // Drawn counts and the atom file stay as they were, since the toggle does not rebuild.
  EXPECT_EQ(scene.drawnAtomCount, atoms);
  EXPECT_EQ(scene.drawnBondCount, bonds);
  EXPECT_EQ(fileText(rig.display.sceneAtomFilePath), atomFile);
  EXPECT_TRUE(rig.gl.calls.empty()) << "nothing uploaded again";
  scene.drawScene();
  int drawnLists = 0;
  for (const auto& call : rig.gl.calls) {
    // Cuts each call at its second comma to match the prefix form, so any atom list drawn after
    // the toggle would be caught. drawnLists shows that other lists were still drawn.
    EXPECT_EQ(atomCalls.count(call.substr(0, call.find(',', call.find(',') + 1) + 1)), 0u) << call;
    drawnLists += call.rfind("drawInstances(", 0) == 0;
  }
  EXPECT_GT(drawnLists, 0);

  vc.toggleAtomsAction->trigger();
  EXPECT_TRUE(test::displayBoxes(mainWindow)[0]->isChecked());
  EXPECT_TRUE(rig.display.atomsShown);
}

TEST(ViewCommandsTest, partsModeKeepsAtomsShown)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  rig.model.partsFlag = true;
  // updateDisplayControls applies the parts flag before the toggle, which then leaves atoms shown
  // and their box checked.
  mainWindow.updateDisplayControls();
  mainWindow.viewCommands().toggleAtomsAction->trigger();
  EXPECT_TRUE(rig.display.atomsShown);
  EXPECT_TRUE(test::displayBoxes(mainWindow)[0]->isChecked());
}

TEST(ViewCommandsTest, percentListsSetExactScales)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  const struct {
    int list;
    int index;
    float scale;
  } cases[] = {{0, 0, 0.1f}, {0, 6, 0.7f}, {0, 19, 2.0f}, {1, 2, 0.3f}, {1, 19, 2.0f}};
  for (const auto& c : cases) {
    test::sizeLists(mainWindow)[c.list]->setCurrentIndex(c.index);
    const float scale = c.list == 0 ? rig.display.atomRadiusScale : rig.display.bondWidthScale;
    EXPECT_EQ(scale, c.scale) << c.list << " " << c.index;
  }
  // Bond width changes also write panel 1, with the current atom radius, which was last set to
  // index 19.
  EXPECT_EQ(rig.status(1), "Atom Radius 200%");
}

TEST(ViewCommandsTest, unchangedPercentageDoesNothing)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  // A marker text in panel 1 shows whether the handler writes status.
  test::statusPanels(mainWindow)[1]->setText("unchanged");
  const auto calls = rig.gl.calls.size();
  for (auto* list : test::sizeLists(mainWindow))
    list->setCurrentIndex(list->currentIndex());
  // Also when the handler runs for the selected item.
  mainWindow.viewCommands().sizeChosen(0);
  // Neither the re-selection nor the direct call adds calls or writes panel 1.
  EXPECT_EQ(rig.gl.calls.size(), calls);
  EXPECT_EQ(rig.status(1), "unchanged");
}

TEST(ViewCommandsTest, newAtomRadiusRebuildsAtTheNewSize)
{
  int bundles = 0;
  MainWindowSeams seams;
  seams.makeTubeBundle = [&] { ++bundles; };
  MainWindowRig rig(seams);
  MainWindow& mainWindow = *rig.mainWindow;
  Scene& scene = mainWindow.scene();
  // Focus starts in a parameter field so the check below can show that a size change moves it to
  // the view.
  test::parameterFields(mainWindow)[0]->setFocus();
  const SceneRecord* before = atomRecord(scene);
  ASSERT_NE(before, nullptr);
  const auto spheres = before->spheres;
  const auto atoms = scene.drawnAtomCount;
  const auto bonds = scene.drawnBondCount;

  // Index 9 means 100%, and every sphere radius doubles, so the list started at 50%.
  test::sizeLists(mainWindow)[0]->setCurrentIndex(9);
  EXPECT_EQ(mainWindow.focusWidget(), mainWindow.viewWidget());
  EXPECT_EQ(rig.status(1), "Atom Radius 100%");
  // Atom and bond counts stay the same: the rebuild changes sizes only.
  EXPECT_EQ(scene.drawnAtomCount, atoms);
  EXPECT_EQ(scene.drawnBondCount, bonds);
  const SceneRecord* after = atomRecord(scene);
  ASSERT_NE(after, nullptr);
  ASSERT_EQ(after->spheres.size(), spheres.size());
  for (std::size_t i = 0; i < spheres.size(); ++i)
    EXPECT_FLOAT_EQ(after->spheres[i].radius, 2.0f * spheres[i].radius) << i;

  // A bond width change rewrites panel 1 with the current atom radius text, replacing this marker.
  test::statusPanels(mainWindow)[1]->setText("bond width next");
  test::sizeLists(mainWindow)[1]->setCurrentIndex(2);
  EXPECT_EQ(rig.status(1), "Atom Radius 100%");
  // With the single variant no bundle is built. After switching to the bundle variant, the next
  // width change calls makeTubeBundle once.
  EXPECT_EQ(bundles, 0);

  rig.model.tubeVariant = TubeVariant::Bundle;
  test::sizeLists(mainWindow)[1]->setCurrentIndex(3);
  EXPECT_EQ(bundles, 1);
}

TEST(ViewCommandsTest, statusBarClicksStepTheLists)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  const auto preferencesShown = [&] { return mainWindow.optionsWindow()->isVisible(); };
  const auto lists = test::sizeLists(mainWindow);
  // Returns the centre of a status panel's geometry, used as a click point on the status frame.
  const auto at = [&](int panel) { return test::statusPanels(mainWindow)[panel]->geometry().center(); };
  const int y = at(0).y();
  // Each case sets a list to from, clicks, and expects to. Panels 2 and 3 act on the atom radius
  // list and panel 4 on bond width. Left steps up and right down with wrap-around: right at 0
  // gives 19, and left on the bond list from 18 or 19 gives 0.
  const struct {
    const char* what;
    QPoint point;
    Qt::MouseButton button;
    int list;
    int from;
    int to;
  } cases[] = {
      {"right on panel 3 at 10%", at(2), Qt::RightButton, 0, 0, 19},
      {"left on panel 2", at(1), Qt::LeftButton, 0, 4, 5},
      {"left on panel 4 at 18", at(3), Qt::LeftButton, 1, 18, 0},
      {"left on panel 4 at 19", at(3), Qt::LeftButton, 1, 19, 0},
      {"right on panel 4 at 1", at(3), Qt::RightButton, 1, 1, 19},
      {"middle on panel 2", at(1), Qt::MiddleButton, 0, 4, 5},
      {"middle on panel 3", at(2), Qt::MiddleButton, 0, 19, 0},
      {"middle on panel 4", at(3), Qt::MiddleButton, 1, 4, 6},
      {"on panel 2's left edge", QPoint(test::statusPanels(mainWindow)[1]->x(), y), Qt::LeftButton, 0, 4, 4},
      {"on panel 4's left edge", QPoint(test::statusPanels(mainWindow)[3]->x(), y), Qt::RightButton, 1, 4, 4},
      {"middle on panel 1", at(0), Qt::MiddleButton, 0, 4, 4},
  };
  // A middle click acts as a left one on panels 2 and 3, moves panel 4's list from 4 to 6, and
  // does nothing on panel 1. A click exactly on a panel's left x changes nothing.
  for (const auto& c : cases) {
    lists[c.list]->setCurrentIndex(c.from);
    // Panel 1 is reset to a marker before each click, to show that list clicks never write it.
    test::statusPanels(*rig.mainWindow)[0]->setText("panel 1");
    QTest::mouseClick(test::statusFrame(mainWindow), c.button, {}, c.point);
    EXPECT_EQ(lists[c.list]->currentIndex(), c.to) << c.what;
    EXPECT_EQ(rig.status(0), "panel 1") << c.what;
  }
  // None of those clicks opened the preferences window.
  EXPECT_FALSE(preferencesShown());
  lists[0]->setCurrentIndex(4);
  // Index 4 reads back as 50% in panel 2's text.
  EXPECT_EQ(rig.status(1), "Atom Radius 50%");

  // A right click on panel 1 writes a summary there, starting with the bond length and bounding
  // box. A left click opens preferences and records it in the window state, without any prompt.
  QTest::mouseClick(test::statusFrame(mainWindow), Qt::RightButton, {}, at(0));
  EXPECT_EQ(rig.status(0).rfind("Bond Length = 1.421, Bounding Box [", 0), 0u) << rig.status(0);
  EXPECT_FALSE(preferencesShown());
  QTest::mouseClick(test::statusFrame(mainWindow), Qt::LeftButton, {}, at(0));
  EXPECT_TRUE(preferencesShown());
  EXPECT_TRUE(mainWindow.state().optionsWindowOpen);
  EXPECT_TRUE(rig.prompts.calls.empty());
}

TEST(ViewCommandsTest, statusBarHoverShowsThePanelHints)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  // Panels 2 and 3 share the atom size hint.
  const char* const hints[] = {"<L> Preferences, <R> XYZ Summary",
                               "<L> Increase Atom Size, <R> Decrease Atom Size",
                               "<L> Increase Atom Size, <R> Decrease Atom Size",
                               "<L> Increase Bond Width, <R> Decrease Bond Width"};
  for (int panel : {3, 0, 2, 1}) {
    QTest::mouseMove(test::statusFrame(mainWindow), test::statusPanels(mainWindow)[panel]->geometry().center());
    EXPECT_EQ(message(mainWindow), hints[panel] + kBlanks) << panel;
  }
  // Triggering the message action clears the message entirely, blanks included.
  mainWindow.viewCommands().messageAction->trigger();
  EXPECT_EQ(message(mainWindow), "");
}

TEST(ViewCommandsTest, titleLinksToTheImportedSource)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  MainWindowState& state = mainWindow.state();
  // A click on a junction title opens this address with the Address kind, while the other sources
  // open files.
  const std::string junction = mainWindow.viewCommands().address("junction");
  ASSERT_NE(junction.find("://"), std::string::npos);
  QPoint inLabel(4, 4);
  struct Case {
    const char* what;
    std::function<void()> set;
    std::string caption;
    std::string hint;
    FakeDesktopOpener::Kind kind;
    std::string opened;
  };
  // Each case sets the state for one source. The title shows a caption and the tooltip names what
  // a click opens. Hovering copies that into the message and shows a pointing hand, and a click
  // makes one opener call of the given kind.
  const Case cases[] = {
      {"xmol",
       [&] {
         state.shownFrom = StructureSource::XmolImport;
         state.xmolComment = "ring";
         state.lastXmolFile = "/data/ring.xyz";
       },
       "XMOL: ring", "View /data/ring.xyz", FakeDesktopOpener::Kind::File, "/data/ring.xyz"},
      {"xy",
       [&] {
         state.shownFrom = StructureSource::XyImport;
         state.xyFileName = "/data/sheet.txt";
       },
       "XY - Import", "View /data/sheet.txt", FakeDesktopOpener::Kind::File, "/data/sheet.txt"},
      {"fullerene",
       [&] {
         state.shownFrom = StructureSource::FullereneLibrary;
         state.lastFullereneFile = "/lib/C60.cc1";
       },
       "Nano - Tube - C60", "View /lib/C60.cc1", FakeDesktopOpener::Kind::File, "/lib/C60.cc1"},
      {"junction",
       [&] {
         state.shownFrom = StructureSource::Junction;
         state.junctionTitle = "(5,5)-(10,0)";
       },
       "CoNTub: (5,5)-(10,0)", junction, FakeDesktopOpener::Kind::Address, junction},
  };
  for (const auto& c : cases) {
    // A move to where the pointer already is sends nothing.
    inLabel += QPoint(1, 0);
    // resetImportMode clears the previous case's source before the next one is set.
    mainWindow.resetImportMode();
    c.set();
    mainWindow.setTitleAndStatus();
    EXPECT_EQ(mainWindow.titleText().toStdString(), c.caption) << c.what;
    EXPECT_EQ(test::titleLabel(mainWindow)->toolTip().toStdString(), c.hint) << c.what;
    QTest::mouseMove(test::titleLabel(mainWindow), inLabel);
    EXPECT_EQ(message(mainWindow), c.hint + kBlanks) << c.what;
    EXPECT_EQ(test::titleLabel(mainWindow)->cursor().shape(), Qt::PointingHandCursor) << c.what;
    rig.desktopOpener.calls.clear();
    QTest::mouseClick(test::titleLabel(mainWindow), Qt::LeftButton, {}, inLabel);
    ASSERT_EQ(rig.desktopOpener.calls.size(), 1u) << c.what;
    EXPECT_EQ(rig.desktopOpener.calls[0].kind, c.kind) << c.what;
    EXPECT_EQ(rig.desktopOpener.calls[0].target, c.opened) << c.what;
  }

  // With no import the title falls back to "Nano - Tube" with no tooltip. Hovering leaves only the
  // blanks, the cursor stays an arrow, and a click opens nothing.
  mainWindow.resetImportMode();
  mainWindow.setTitleAndStatus();
  EXPECT_EQ(mainWindow.titleText(), "Nano - Tube");
  EXPECT_TRUE(test::titleLabel(mainWindow)->toolTip().isEmpty());
  // Moves one pixel further so the hover is delivered, then keeps inLabel in step for the click.
  QTest::mouseMove(test::titleLabel(mainWindow), inLabel + QPoint(1, 0));
  inLabel += QPoint(1, 0);
  EXPECT_EQ(message(mainWindow), kBlanks);
  EXPECT_EQ(test::titleLabel(mainWindow)->cursor().shape(), Qt::ArrowCursor);
  rig.desktopOpener.calls.clear();
  QTest::mouseClick(test::titleLabel(mainWindow), Qt::LeftButton, {}, inLabel);
  EXPECT_TRUE(rig.desktopOpener.calls.empty());

  // When the opener reports failure, the click still makes exactly one call and shows no prompt.
  rig.desktopOpener.succeed = false;
  cases[0].set();
  mainWindow.setTitleAndStatus();
  QTest::mouseClick(test::titleLabel(mainWindow), Qt::LeftButton, {}, inLabel);
  EXPECT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_TRUE(rig.prompts.calls.empty());
}

TEST(ViewCommandsTest, partsTitleLinksToThePartsPage)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  // captionOverride gives both the title and status panel 1 their text; the link and tooltip both
  // take the parts address.
  mainWindow.setSource(StructureSource::StructurePart);
  mainWindow.state().captionOverride = "Coronene";
  mainWindow.setTitleAndStatus();
  EXPECT_EQ(mainWindow.titleText(), "Coronene");
  EXPECT_EQ(rig.status(0), "Coronene");
  EXPECT_EQ(test::titleLabel(mainWindow)->toolTip().toStdString(), mainWindow.viewCommands().address("parts"));
  EXPECT_EQ(mainWindow.state().titleLink, mainWindow.viewCommands().address("parts"));
}

TEST(ViewCommandsTest, logoLinksToTheHomePage)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  QLabel* logo = mainWindow.viewCommands().logoLabel;
  const std::string home = mainWindow.viewCommands().address("home");
  // The logo sits at a fixed 32 by 32 spot on the tube panel, with a pointing cursor and a loaded
  // pixmap.
  EXPECT_EQ(logo->parentWidget(), test::tubePanel(mainWindow));
  EXPECT_EQ(logo->geometry(), QRect(157, 43, 32, 32));
  EXPECT_EQ(logo->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_FALSE(logo->pixmap().isNull());
  QTest::mouseMove(logo, QPoint(5, 5));
  // Hovering shows "Goto" and the home address; a click opens that address once.
  EXPECT_EQ(message(mainWindow), "Goto " + home + kBlanks);
  QTest::mouseClick(logo, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_EQ(rig.desktopOpener.calls[0].kind, FakeDesktopOpener::Kind::Address);
  EXPECT_EQ(rig.desktopOpener.calls[0].target, home);
}

TEST(ViewCommandsTest, viewDragsShowTheirCursorsAndHints)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  QWidget* view = mainWindow.viewWidget();
  // When the view's width is odd, the main window is widened by one so half is an exact midpoint;
  // the assert stops the run if the view did not follow.
  if (view->width() % 2 != 0)
    mainWindow.resize(mainWindow.width() + 1, mainWindow.height());
  ASSERT_EQ(view->width() % 2, 0);
  const int half = view->width() / 2;
  const int y = view->height() / 2;
  const auto image = [](const char* name) {
    return QPixmap(QStringLiteral(":/shell/cursor_%1.png").arg(QLatin1String(name))).toImage();
  };
  // A right press past half shows the zoom cursor, and at half or to its left the rotate cursor. A
  // left press with shift shows pan. Each press stops the animation, and release restores the
  // arrow.
  const struct {
    const char* what;
    Qt::MouseButton button;
    bool shift;
    int x;
    const char* cursor;
  } cases[] = {{"right, right half", Qt::RightButton, false, half + 1, "zoom"},
               {"right, at half", Qt::RightButton, false, half, "rotate"},
               {"right, left edge", Qt::RightButton, false, 0, "rotate"},
               {"left with shift", Qt::LeftButton, true, half + 1, "pan"}};
  for (const auto& c : cases) {
    rig.display.shiftKeyDown = c.shift;
    mainWindow.scene().animating = true;
    QTest::mousePress(view, c.button, {}, QPoint(c.x, y));
    EXPECT_FALSE(mainWindow.scene().animating) << c.what;
    EXPECT_EQ(view->cursor().shape(), Qt::BitmapCursor) << c.what;
    // The cursor bitmap must equal the resource image for that drag, compared pixel by pixel.
    EXPECT_EQ(view->cursor().pixmap().toImage(), image(c.cursor)) << c.what;
    QTest::mouseRelease(view, c.button, {}, QPoint(c.x, y));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor) << c.what;
  }
  rig.display.shiftKeyDown = false;
  // A left press without shift keeps the arrow cursor.
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(half + 1, y));
  EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(half + 1, y));

  // Hover splits at half itself: x at half gives the zoom hint and half - 1 the rotate hint, one
  // pixel left of where presses switch.
  QTest::mouseMove(view, QPoint(half, y));
  EXPECT_EQ(message(mainWindow), "Right Mouse Button Drag for <Zoom>" + kBlanks);
  QTest::mouseMove(view, QPoint(half - 1, y));
  EXPECT_EQ(message(mainWindow), "Right Mouse Button Drag for <Rotate>" + kBlanks);
  mainWindow.viewCommands().messageAction->trigger();
  EXPECT_EQ(message(mainWindow), "");
}

TEST(ViewCommandsTest, rainbowRecoloursAlongTheAxisAndFogFlips)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  ViewCommands& vc = mainWindow.viewCommands();
  // Collects the atom spheres sorted by z, so the first and middle entries are the lowest and
  // central spheres along z.
  const auto colours = [&] {
    const SceneRecord* atoms = atomRecord(mainWindow.scene());
    BigVector<SphereRecord> spheres;
    if (atoms != nullptr)
      spheres = atoms->spheres;
    std::sort(spheres.begin(), spheres.end(), [](const SphereRecord& a, const SphereRecord& b) {
      return a.centre[2] < b.centre[2];
    });
    return spheres;
  };
  const auto plain = colours();
  // Before rainbow mode every sphere shares one colour.
  ASSERT_FALSE(plain.empty());
  for (const auto& s : plain)
    EXPECT_EQ(s.rgba, plain.front().rgba);
  vc.toggleRainbowAction->trigger();
  EXPECT_TRUE(rig.display.rainbowMode);
  const auto rainbow = colours();
  ASSERT_EQ(rainbow.size(), plain.size());
  // The hue runs once round the wheel along z, so the ends share a colour;
  // the rings between them do not.
  std::set<std::array<std::uint8_t, 4>> distinct;
  for (const auto& s : rainbow)
    distinct.insert(s.rgba);
  // Rainbow mode must give more than five distinct colours, and the middle sphere must differ from
  // the lowest one.
  EXPECT_GT(distinct.size(), 5u);
  EXPECT_NE(rainbow[rainbow.size() / 2].rgba, rainbow.front().rgba);

  const bool fog = mainWindow.scene().fogOn;
  // Fog is flipped twice and must end where it began.
  vc.toggleFogAction->trigger();
  EXPECT_NE(mainWindow.scene().fogOn, fog);
  vc.toggleFogAction->trigger();
  EXPECT_EQ(mainWindow.scene().fogOn, fog);
}

} // namespace
} // namespace tarvek
