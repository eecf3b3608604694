// Tests of the main window: default tube, layout, sizes, calculation, fallbacks, keys and scene files.
#include "main_window_rig.h"

#include "model/structure_codes.h"
#include "scene/scene_object.h"
#include "shell/collapsible_frame.h"
#include "shell/file_commands.h"
#include "shell/special_commands.h"
#include "support/click_menu.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>

#include <gtest/gtest.h>

#include <climits>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::MainWindowRig;

// Enables the type list's entry at index through the list's item model, which must be a
// QStandardItemModel for the cast to give an item; the tests below call it before selecting
// entries 6 and 7 directly.
void enableType(MainWindow& mainWindow, int index)
{
  qobject_cast<QStandardItemModel*>(test::structureTypeList(mainWindow)->model())->item(index)->setEnabled(true);
}

// The freshly loaded window with no user action: an 848 x 637 client area, the type, material,
// cone-angle and size lists at their first choices, both display boxes ticked and the status bar
// describing the (10,0) tube of 240 atoms and 340 bonds, with no prompt raised.
TEST(MainWindowTest, loadShowsTheDefaultTube)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  EXPECT_EQ(mainWindow.client()->size(), QSize(848, 637));
  EXPECT_EQ(test::structureTypeList(mainWindow)->currentText(), "Nano - Tube");
  EXPECT_EQ(test::structureTypeList(mainWindow)->count(), 8);
  EXPECT_EQ(test::materialList(mainWindow)->currentText(), "C - C");
  EXPECT_EQ(test::materialList(mainWindow)->count(), 4);
  EXPECT_EQ(test::coneAngleList(mainWindow)->currentText(), "240");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(test::sizeLists(mainWindow)[i]->currentText(), "50%") << i;
    EXPECT_EQ(test::sizeLists(mainWindow)[i]->count(), 20) << i;
    EXPECT_TRUE(test::displayBoxes(mainWindow)[i]->isChecked()) << i;
  }
  EXPECT_EQ(test::parameterFields(mainWindow)[3]->text(), "1.421");
  EXPECT_TRUE(test::typePanel(mainWindow)->caption().startsWith("<<  Select Type"));
  EXPECT_TRUE(test::tubePanel(mainWindow)->caption().startsWith("<<  Nano - Tube"));
  EXPECT_EQ(test::distortionsPanel(mainWindow)->caption(), ">>  Tube Distortions");
  EXPECT_EQ(test::distortionsPanel(mainWindow)->height(), 18);
  EXPECT_TRUE(test::conePanel(mainWindow)->isHidden());
  EXPECT_EQ(test::conePanel(mainWindow)->height(), 0);
  EXPECT_EQ(mainWindow.titleText(), "Nano - Tube");
  // Column 0 ("#") keeps the default alignment while columns 1 to 4, the blank fifth included, are
  // right-aligned, as the check against c > 0 requires.
  const auto* headers = test::coordinateTable(mainWindow)->model();
  const char* const names[] = {"#", "X", "Y", "Z", ""};
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ(headers->headerData(c, Qt::Horizontal).toString(), names[c]) << c;
    const auto align =
        Qt::Alignment(headers->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    EXPECT_EQ(bool(align & Qt::AlignRight), c > 0) << c;
  }
  EXPECT_EQ(rig.status(0), "(10,0) Tube Diameter 7.834 A");
  EXPECT_EQ(rig.status(1), "Atom Radius 50%");
  EXPECT_EQ(rig.status(2), "240 Atoms");
  EXPECT_EQ(rig.status(3), "340 Bonds");
  EXPECT_TRUE(rig.prompts.calls.empty());
  EXPECT_EQ(rig.prompts.waitDepth, 0);
}

// Each panel sits 5 pixels below the one above, so positions add up from T: type at T with height
// 47, tube at T + 52 with height 109, the hidden cone panel at T + 166 with height 0, distortions
// at T + 171 with height 18 and coordinates at T + 194.
TEST(MainWindowTest, panelsStackDownTheLeftColumn)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  const int H = test::mainToolBar(mainWindow)->height();
  const int T = test::typePanel(mainWindow)->y();
  // The column is the design's 200 pixels wide, or wider where the
  // coordinate list needs more to show its Z column.
  const int W = test::typePanel(mainWindow)->width();
  EXPECT_GE(W, 200);
  EXPECT_EQ(T, H + 4);
  EXPECT_EQ(test::typePanel(mainWindow)->geometry(), QRect(8, T, W, 47));
  EXPECT_EQ(test::tubePanel(mainWindow)->geometry(), QRect(8, T + 52, W, 109));
  EXPECT_EQ(test::conePanel(mainWindow)->y(), T + 166);
  EXPECT_EQ(test::distortionsPanel(mainWindow)->geometry(), QRect(8, T + 171, W, 18));
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->y(), T + 194);
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->width(), W);
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->y() + test::coordinatesPanel(mainWindow)->height(), test::statusFrame(mainWindow)->y() - 3);
  // The view starts 3 pixels right of the column and ends at 848 - 10, since 8 + W + 3 plus 848 -
  // W - 13 gives 838; it fills from the toolbar's bottom down to the status frame.
  EXPECT_EQ(mainWindow.viewWidget()->geometry(), QRect(8 + W + 3, H, 848 - W - 13, test::statusFrame(mainWindow)->y() - H));
  EXPECT_TRUE(test::distortionsResetLabel(mainWindow)->isHidden());

  // Opening the distortions panel grows it to 111 and pushes the coordinates panel down by 93, to
  // T + 171 + 111 + 5 = T + 287; a second click restores the closed height of 18.
  mainWindow.panelClick(test::distortionsPanel(mainWindow));
  EXPECT_EQ(test::distortionsPanel(mainWindow)->height(), 111);
  EXPECT_FALSE(test::distortionsResetLabel(mainWindow)->isHidden());
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->y(), T + 171 + 111 + 5);
  mainWindow.panelClick(test::distortionsPanel(mainWindow));
  EXPECT_EQ(test::distortionsPanel(mainWindow)->height(), 18);
  EXPECT_TRUE(test::distortionsResetLabel(mainWindow)->isHidden());

  // A closed coordinates panel stays at 18 even when the window grows by 40 pixels; opening it
  // again makes it reach 3 pixels above the status frame once more.
  mainWindow.panelClick(test::coordinatesPanel(mainWindow));
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->height(), 18);
  mainWindow.resize(mainWindow.width(), mainWindow.height() + 40);
  QApplication::processEvents();
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->height(), 18);
  mainWindow.panelClick(test::coordinatesPanel(mainWindow));
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->y() + test::coordinatesPanel(mainWindow)->height(), test::statusFrame(mainWindow)->y() - 3);

  // Hiding the controls gives the view the whole client width from x 0; showing them again brings
  // back the panels of the current type.
  mainWindow.toggleControls();
  EXPECT_EQ(mainWindow.viewWidget()->x(), 0);
  EXPECT_EQ(mainWindow.viewWidget()->width(), mainWindow.client()->width());
  mainWindow.toggleControls();
  EXPECT_FALSE(test::tubePanel(mainWindow)->isHidden());
  EXPECT_TRUE(test::conePanel(mainWindow)->isHidden());
  EXPECT_EQ(mainWindow.viewWidget()->x(), 8 + W + 3);

  // After switching to the cone, a hide-and-show round shows the cone panel at 91 pixels and hides
  // the tube and distortion panels, so the panels shown follow the type chosen, not those shown
  // before hiding.
  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Nano - Cone")));
  mainWindow.toggleControls();
  mainWindow.toggleControls();
  EXPECT_TRUE(test::tubePanel(mainWindow)->isHidden());
  EXPECT_TRUE(test::distortionsPanel(mainWindow)->isHidden());
  EXPECT_FALSE(test::conePanel(mainWindow)->isHidden());
  EXPECT_EQ(test::conePanel(mainWindow)->height(), 91);
}

// The column of panels keeps one width from one structure to the next, so
// the view beside it never moves sideways: each built type, a long tube of
// thousands of atoms, an imported part and an import whose coordinates
// reach hundreds of angstroms. A picture of the window after each stays in
// out/ for a reviewer.
TEST(MainWindowTest, columnKeepsOneWidthForEveryStructure)
{
  // The column's width and the view's left edge are taken once at 1280 x 800 and every structure
  // below must leave both unchanged.
  test::ScratchDir dir;
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  mainWindow.resize(1280, 800);
  QApplication::processEvents();
  const int width = test::typePanel(mainWindow)->width();
  const int viewLeft = mainWindow.viewWidget()->x();
  // Three atoms with CR LF line ends, hundreds of angstroms apart on each axis, so the coordinate
  // list has wide numbers to show.
  const fs::path far =
      dir.write("far.xmol", "3\r\nfar apart\r\nC -512.25 0 0\r\nC 0 733.5 0\r\nC 0 0 -999.75\r\n");
  const fs::path out = fs::path(TARVEK_TEST_BINARY_DIR) / "out";
  fs::create_directories(out);
  const struct {
    const char* name;
    std::function<void()> show;
  } structures[] = {
      {"tube", [] {}},
      {"sheet", [&] { test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Graphene Sheet")); }},
      {"cone", [&] { test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Nano - Cone")); }},
      {"cone_sheet", [&] { test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Cone - Sheet")); }},
      {"ball", [&] { test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Bucky - Ball")); }},
      {"long_tube",
       [&] {
         // A 400-unit tube; one yes answer is queued for any prompt the build raises.
         test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Nano - Tube"));
         rig.setField(2, "400");
         rig.prompts.answerYesNo(true);
         rig.pressCalculate();
       }},
      {"part",
       [&] {
         test::clickMenuItem(*mainWindow.menuBar(), *mainWindow.specialCommands().partLibraryActions[0]);
       }},
      {"far_import",
       [&] {
         // The far file is chosen in the open dialog with one no answer queued for the import's
         // question.
         rig.dialogs.answer(FileChoice{far.string(), 1});
         rig.prompts.answerYesNo(false);
         test::clickMenuItem(*mainWindow.menuBar(), *mainWindow.fileCommands().importXmolAction);
       }},
  };
  for (const auto& s : structures) {
    SCOPED_TRACE(s.name);
    s.show();
    QApplication::processEvents();
    // Each step must leave rows in the coordinate list, showing that a structure was actually
    // produced before the widths are compared.
    EXPECT_GT(test::coordinateTable(mainWindow)->model()->rowCount(), 0);
    EXPECT_EQ(test::typePanel(mainWindow)->width(), width);
    EXPECT_EQ(test::coordinatesPanel(mainWindow)->width(), width);
    EXPECT_EQ(mainWindow.viewWidget()->x(), viewLeft);
    EXPECT_TRUE(mainWindow.grab().save(QString::fromStdString((out / (std::string("column_") + s.name + ".png")).string())));
  }
  // None of the eight structures raised a message.
  EXPECT_TRUE(rig.prompts.messages().empty());
}

TEST(MainWindowTest, smallAndMinimisedWindowsKeepSizesValid)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  // A window only 200 pixels tall must not drive any of the three stacked widgets to a negative
  // height.
  mainWindow.resize(848, 200);
  QApplication::processEvents();
  for (QWidget* w :
       {static_cast<QWidget*>(test::coordinatesPanel(mainWindow)), static_cast<QWidget*>(test::coordinateTable(mainWindow)), mainWindow.viewWidget()})
    EXPECT_GE(w->height(), 0);
  mainWindow.showMinimized();
  QApplication::processEvents();
  mainWindow.showNormal();
  // Adding the menu bar's height brings the client area back to 637, after which the coordinates
  // panel reaches down to 3 pixels above the status frame again.
  mainWindow.resize(848, 637 + mainWindow.menuBar()->height());
  QApplication::processEvents();
  EXPECT_EQ(test::coordinatesPanel(mainWindow)->y() + test::coordinatesPanel(mainWindow)->height(), test::statusFrame(mainWindow)->y() - 3);
}

// The window opens at the stored place and size when that place lies on a
// screen, and where a window with nothing stored opens otherwise.
TEST(MainWindowTest, storedPlaceAndSizeComeBackOnlyOnAScreen)
{
  // Stored as x() and y() give the frame's place, and the inner size.
  const auto placement = [](const MainWindow& mainWindow) { return QRect(mainWindow.pos(), mainWindow.size()); };
  // The first window's stored settings serve as a base; only the "WNDO" entry is replaced in each
  // case.
  std::map<std::string, std::string> stored;
  QRect fresh;
  {
    MainWindowRig first;
    fresh = placement(*first.mainWindow);
    stored = first.settings.values;
  }
  ASSERT_FALSE(stored.empty());
  // The in-screen case must differ from where a fresh window opens, or a restored place could not
  // be told from a default one.
  ASSERT_NE(fresh, QRect(120, 90, 700, 500));
  // The text holds x, y, width and height: 120 90 lies on a screen and comes back; 5000 5000 and y
  // -400 do not, so the window opens where a fresh one does.
  const std::pair<const char*, QRect> cases[] = {{" 120  90  700  500", {120, 90, 700, 500}},
                                                 {" 5000  5000  700  500", fresh},
                                                 {" 120 -400  700  500", fresh}};
  for (const auto& [text, expected] : cases) {
    stored["WNDO"] = text;
    MainWindowRig rig({}, nullptr, {}, {}, nullptr, stored);
    EXPECT_EQ(placement(*rig.mainWindow), expected) << text;
  }
}

// One build's expectations: type is the type list's index, fields pairs a parameter field index
// with the text typed, and a null atoms or bonds text leaves that panel unchecked.
struct StatusCase {
  const char* name;
  int type;
  std::vector<std::pair<int, const char*>> fields;
  const char* panel1;
  const char* atoms;
  const char* bonds;
};

TEST(MainWindowTest, calculateWritesTheStatusBar)
{
  const StatusCase cases[] = {
      {"default", 0, {}, "(10,0) Tube Diameter 7.834 A", "240 Atoms", "340 Bonds"},
      {"(5,5)", 0, {{0, "5"}, {1, "5"}}, "(5,5) Tube Diameter 6.785 A", nullptr, nullptr},
      {"sheet", 1, {}, "Sheet Width 24.612 A", nullptr, nullptr},
      {"C60", 4, {}, "", "60 Atoms", "90 Bonds"},
      // A tube of 500 A or more is built without bonds: the status says why
      // and where to get them, rather than a bare "0 Bonds".
      {"500 A", 0, {{2, "500"}}, "(10,0) Tube Diameter 7.834 A  -  no bonds at 500 A and more: "
                                 "Tools > Recalculate Bonds", nullptr, "No Bonds"},
  };
  // Each case starts from a fresh window so one build's fields never carry into the next.
  for (const auto& c : cases) {
    MainWindowRig rig;
    QComboBox& types = *test::structureTypeList(*rig.mainWindow);
    ASSERT_TRUE(test::clickListEntry(types, types.itemText(c.type)));
    for (const auto& [i, text] : c.fields)
      rig.setField(i, text);
    rig.pressCalculate();
    EXPECT_EQ(rig.status(0), c.panel1) << c.name;
    if (c.atoms) {
      EXPECT_EQ(rig.status(2), c.atoms) << c.name;
    }
    if (c.bonds) {
      EXPECT_EQ(rig.status(3), c.bonds) << c.name;
    }
    // Whatever the case, the atoms panel always states the scene's drawn atom count.
    EXPECT_EQ(rig.status(2), std::to_string(rig.mainWindow->scene().drawnAtomCount) + " Atoms") << c.name;
    EXPECT_TRUE(rig.prompts.calls.empty()) << c.name;
    EXPECT_EQ(rig.prompts.waitDepth, 0) << c.name;
  }
}

// A build cut short by Escape says so where the description would stand;
// the next build, with no press, shows the description again.
TEST(MainWindowTest, aBuildStoppedByEscapeSaysSo)
{
  // With pressAfter at 3 the fake abort reports Escape during the build, which leaves fewer than
  // the default tube's 240 atoms; LONG_MAX puts the press out of reach for the second build.
  MainWindowRig rig;
  rig.abort.pressAfter = 3;
  rig.pressCalculate();
  EXPECT_EQ(rig.status(0), "Stopped by Escape: the structure shown is incomplete.");
  EXPECT_LT(rig.mainWindow->scene().drawnAtomCount, 240);
  rig.abort.pressAfter = LONG_MAX;
  rig.pressCalculate();
  EXPECT_EQ(rig.status(0), "(10,0) Tube Diameter 7.834 A");
  EXPECT_EQ(rig.status(2), "240 Atoms");
}

// List index 3 is the 240 entry, which the build copies into the model's disclination; a cone
// leaves the first status panel empty.
TEST(MainWindowTest, coneTakesItsAngleFromTheList)
{
  MainWindowRig rig;
  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Nano - Cone")));
  test::coneAngleList(*rig.mainWindow)->setCurrentIndex(3);
  rig.pressCalculate();
  EXPECT_FLOAT_EQ(rig.model.coneDisclination, 240.0f);
  EXPECT_EQ(rig.status(0), "");
  EXPECT_GT(rig.mainWindow->scene().drawnAtomCount, 0);
}

// A 20 x 20 sheet 200 long with the atoms box unticked and one no answer queued: the build turns
// on orthographic projection, ticks the atoms box again and asks exactly one question.
TEST(MainWindowTest, largeSheetTurnsOrthographicAndShowsAtoms)
{
  MainWindowRig rig;
  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Graphene Sheet")));
  test::displayBoxes(*rig.mainWindow)[0]->setChecked(false);
  rig.setField(0, "20");
  rig.setField(1, "20");
  rig.setField(2, "200");
  rig.prompts.answerYesNo(false);
  rig.pressCalculate();
  EXPECT_TRUE(rig.display.orthoProjection);
  EXPECT_TRUE(test::displayBoxes(*rig.mainWindow)[0]->isChecked());
  EXPECT_TRUE(rig.display.atomsShown);
  EXPECT_GT(rig.mainWindow->scene().drawnAtomCount, 3000);
  EXPECT_EQ(rig.status(0), "Sheet Width 85.26 A");
  EXPECT_EQ(rig.prompts.calls.size(), 1u);
}

// Runs once with a no answer and once with yes; the save seam counts its calls and always reports
// failure.
TEST(MainWindowTest, overlongTubeAsksOnceAndFallsBackToTheDefaultLength)
{
  for (const bool save : {false, true}) {
    int saves = 0;
    MainWindowSeams seams;
    seams.saveCoordinatesAs = [&saves] {
      ++saves;
      return SaveOutcome::Failed;
    };
    MainWindowRig rig(seams);
    rig.setField(2, "600");
    rig.prompts.answerYesNo(save);
    rig.pressCalculate();
    ASSERT_GE(rig.prompts.calls.size(), 1u) << save;
    EXPECT_EQ(
        rig.prompts.calls[0].text,
        "Tube longer than 500 A (too large for display).\r\nDo you wish to save coordinates?");
    // Either way the length field falls back to 25 and the model's length stays at or below 30.
    EXPECT_EQ(test::parameterFields(*rig.mainWindow)[2]->text(), "25");
    EXPECT_LE(rig.model.tubeLength, 30.0f);
    EXPECT_EQ(saves, save ? 1 : 0);
    EXPECT_EQ(rig.prompts.calls.size(), save ? 2u : 1u);
    // A failed save adds a second prompt saying so.
    if (save) {
      EXPECT_EQ(rig.prompts.calls[1].text, "The coordinates were not saved.");
    }
  }
}

// Counted in cells, a tube far beyond the limit is never built unless the
// user wants it saved.
TEST(MainWindowTest, overlongCellCountFallsBackToOneCell)
{
  // The seam here reports a successful save, so no failure message follows it.
  int saves = 0;
  MainWindowSeams seams;
  seams.saveCoordinatesAs = [&saves] {
    ++saves;
    return SaveOutcome::Saved;
  };
  MainWindowRig rig(seams);
  // Option 8 counts length in unit cells: the caption changes and the material list is disabled.
  rig.preferences.optionFlags[8] = true;
  rig.mainWindow->applyPreferences();
  EXPECT_EQ(test::fieldCaptions(*rig.mainWindow)[1]->text(), "Unit-cells");
  EXPECT_FALSE(test::materialList(*rig.mainWindow)->isEnabled());
  // 70000 cells with a no answer: the field falls back to 1, and both the atom count and the atomX
  // capacity stay small, so arrays were never grown for the requested length.
  rig.setField(2, "70000");
  rig.prompts.answerYesNo(false);
  rig.pressCalculate();
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[2]->text(), "1");
  EXPECT_EQ(rig.prompts.calls.size(), 1u);
  EXPECT_LT(rig.model.atomCount, 100);
  EXPECT_LT(rig.model.atomX.capacity(), 100000u);

  // 200 cells is also over the limit: a yes answer saves once through the seam and the field still
  // falls back to 1.
  rig.setField(2, "200");
  rig.prompts.answerYesNo(true);
  rig.pressCalculate();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[2]->text(), "1");
  EXPECT_EQ(rig.prompts.calls.size(), 2u);
}

TEST(MainWindowTest, importedStructuresAreShownAgainWithoutARebuild)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  // The entry is selected with signals blocked so the list's handler does not run; the model's
  // kind is then set by hand.
  enableType(mainWindow, 6);
  {
    const QSignalBlocker block(test::structureTypeList(mainWindow));
    test::structureTypeList(mainWindow)->setCurrentIndex(6);
  }
  rig.model.structureKind = StructureKind::CoordinateImport;
  rig.model.tubeLength = 600.0f;
  // With an imported kind even a 600 length raises no question, and the current model's 240 atoms
  // and 340 bonds are shown as they are.
  mainWindow.calculate(true);
  EXPECT_TRUE(rig.prompts.calls.empty());
  EXPECT_EQ(rig.status(2), "240 Atoms");
  EXPECT_EQ(rig.status(3), "340 Bonds");

  enableType(mainWindow, 7);
  {
    const QSignalBlocker block(test::structureTypeList(mainWindow));
    test::structureTypeList(mainWindow)->setCurrentIndex(7);
  }
  rig.model.structureKind = StructureKind::VirusCage;
  // Nudging the first atom proves the next call keeps the model's coordinates rather than
  // rebuilding them.
  rig.model.atomX[0] += 0.25f;
  const auto atoms = rig.model.atomX;
  mainWindow.calculate(true);
  EXPECT_EQ(rig.model.atomX, atoms);
  EXPECT_GT(mainWindow.scene().drawnAtomCount, 200);
  EXPECT_EQ(rig.status(2), std::to_string(mainWindow.scene().drawnAtomCount) + " Atoms");
  EXPECT_EQ(rig.model.structureKind, StructureKind::VirusCage);
  // Kind 8 keeps the bonds it has; the other imported kinds search afresh.
  rig.model.bondCount = 0;
  mainWindow.calculate(false);
  EXPECT_EQ(rig.model.bondCount, 0);
  EXPECT_EQ(rig.status(3), "0 Bonds");
  rig.model.structureKind = StructureKind::CoordinateImport;
  mainWindow.calculate(false);
  EXPECT_EQ(rig.model.bondCount, 340);
  EXPECT_EQ(rig.status(3), "340 Bonds");
  EXPECT_EQ(rig.prompts.waitDepth, 0);
}

// The openXMOL seam records each file and quiet flag in place of reading the file.
TEST(MainWindowTest, leavingAnImportModeIsAsked)
{
  std::vector<std::pair<std::string, bool>> opened;
  MainWindowSeams seams;
  seams.openXMOL = [&opened](const std::string& file, bool quiet) {
    opened.emplace_back(file, quiet);
  };
  MainWindowRig rig(seams);
  MainWindow& mainWindow = *rig.mainWindow;
  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(mainWindow), QStringLiteral("Graphene Sheet")));
  const std::string sheetStatus = rig.status(0);

  // In Xmol import mode a no answer to the leave question reopens the last file quietly and keeps
  // the mode; the status keeps the sheet's text.
  mainWindow.setSource(StructureSource::XmolImport);
  mainWindow.state().lastXmolFile = "/data/t.xyz";
  rig.prompts.answerYesNo(false);
  rig.pressCalculate();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], std::make_pair(std::string("/data/t.xyz"), true));
  EXPECT_EQ(rig.status(0), sheetStatus);
  EXPECT_EQ(mainWindow.state().shownFrom, StructureSource::XmolImport);
  EXPECT_EQ(rig.prompts.calls.back().text, "Leave Xmol Import Mode?");

  // A yes answer leaves the mode, resets the type list to entry 0 and builds the default tube.
  rig.prompts.answerYesNo(true);
  rig.pressCalculate();
  EXPECT_NE(mainWindow.state().shownFrom, StructureSource::XmolImport);
  EXPECT_EQ(test::structureTypeList(mainWindow)->currentIndex(), 0);
  EXPECT_EQ(rig.status(0), "(10,0) Tube Diameter 7.834 A");

  // From the fullerene library the question reads "Leave Import Mode?"; declining it draws nothing
  // new and leaves the scene atom file's size unchanged.
  mainWindow.setSource(StructureSource::FullereneLibrary);
  const auto atoms = mainWindow.scene().drawnAtomCount;
  const auto text = fs::file_size(rig.display.sceneAtomFilePath);
  rig.setField(0, "12");
  rig.prompts.answerYesNo(false);
  rig.pressCalculate();
  EXPECT_EQ(rig.prompts.calls.back().text, "Leave Import Mode?");
  EXPECT_EQ(mainWindow.scene().drawnAtomCount, atoms);
  EXPECT_EQ(fs::file_size(rig.display.sceneAtomFilePath), text);
  EXPECT_EQ(rig.status(0), "(10,0) Tube Diameter 7.834 A");
  EXPECT_EQ(rig.prompts.waitDepth, 0);
}

TEST(MainWindowTest, keysRecomputeAndDriveTheView)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  mainWindow.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow));

  // Return in the first field rebuilds as a single tube of the typed index, replacing the Bundle
  // variant set by hand.
  rig.model.tubeVariant = TubeVariant::Bundle;
  rig.setField(0, "8");
  test::parameterFields(mainWindow)[0]->setFocus();
  QTest::keyClick(test::parameterFields(mainWindow)[0], Qt::Key_Return);
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::Single);
  EXPECT_EQ(rig.model.tubeN, 8);

  // Two walls build a multi-wall tube; calculate(false) with one wall keeps MultiWall, while
  // keypad Enter rebuilds it as Single.
  rig.setField(4, "2");
  rig.pressCalculate();
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::MultiWall);
  rig.setField(4, "1");
  mainWindow.calculate(false);
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::MultiWall);
  QTest::keyClick(test::parameterFields(mainWindow)[0], Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::Single);

  // F and S typed into a field leave fog and stereo alone; the same keys in the view toggle fog
  // and choose the relaxed-eye pair.
  const bool fog = mainWindow.scene().fogOn;
  QTest::keyClick(test::parameterFields(mainWindow)[0], Qt::Key_F);
  QTest::keyClick(test::parameterFields(mainWindow)[0], Qt::Key_S);
  EXPECT_EQ(mainWindow.scene().fogOn, fog);
  EXPECT_EQ(mainWindow.scene().stereoMode, StereoMode::None);
  mainWindow.viewWidget()->setFocus();
  QTest::keyClick(mainWindow.viewWidget(), Qt::Key_F);
  QTest::keyClick(mainWindow.viewWidget(), Qt::Key_S);
  EXPECT_NE(mainWindow.scene().fogOn, fog);
  EXPECT_EQ(mainWindow.scene().stereoMode, StereoMode::RelaxedEyePair);

  QTest::keyPress(mainWindow.viewWidget(), Qt::Key_Shift);
  EXPECT_TRUE(rig.display.shiftKeyDown);
  QTest::keyRelease(mainWindow.viewWidget(), Qt::Key_Shift);
  EXPECT_FALSE(rig.display.shiftKeyDown);
  EXPECT_EQ(rig.prompts.waitDepth, 0);
}

TEST(MainWindowTest, materialChoiceSetsTheBondLengthAndRecomputes)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  // Material index 1 sets the bond length field to 1.47 and the two site elements to 5 and 7.
  test::materialList(mainWindow)->setCurrentIndex(1);
  EXPECT_EQ(test::parameterFields(mainWindow)[3]->text(), "1.47");
  EXPECT_EQ(rig.model.siteElement1, 5);
  EXPECT_EQ(rig.model.siteElement2, 7);
  EXPECT_FLOAT_EQ(rig.model.bondLength, 1.47f);
  EXPECT_EQ(rig.model.materialIndex, 1);

  // From the fullerene library, index 2 changes the first atom label and element but keeps the
  // bond length from the previous choice.
  mainWindow.setSource(StructureSource::FullereneLibrary);
  test::materialList(mainWindow)->setCurrentIndex(2);
  EXPECT_EQ(mainWindow.state().atomTypeLabel1, "Ga");
  EXPECT_EQ(rig.model.siteElement1, 31);
  EXPECT_FLOAT_EQ(rig.model.bondLength, 1.47f);
  EXPECT_TRUE(rig.prompts.calls.empty());
}

TEST(MainWindowTest, offLabelResetsTheDistortionFieldsOnly)
{
  MainWindowRig rig;
  // Each clock read advances the fake clock by 0.05.
  rig.clock.stepPerRead = 0.05;
  const char* const typed[] = {"2", "3", "4", "5"};
  const int fields[] = {6, 10, 11, 12};
  for (int k = 0; k < 4; ++k)
    rig.setField(fields[k], typed[k]);
  // Fields 6, 10, 11 and 12 go back to 1, 1, 0 and 0 with one beep, and the recording GL gets no
  // new calls, so the reset redraws nothing.
  const auto drawn = rig.gl.calls.size();
  rig.mainWindow->resetDistortions();
  const char* const neutral[] = {"1", "1", "0", "0"};
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(test::parameterFields(*rig.mainWindow)[fields[k]]->text(), neutral[k]) << fields[k];
  EXPECT_EQ(rig.prompts.beeps, 1);
  EXPECT_EQ(rig.gl.calls.size(), drawn);
  EXPECT_FLOAT_EQ(rig.model.stretchFactor, 1.0f);
}

// Closing deletes both scene files and marks the window state as closing.
TEST(MainWindowTest, closingDeletesTheSceneFiles)
{
  MainWindowRig rig;
  ASSERT_TRUE(fs::exists(rig.display.sceneAtomFilePath));
  ASSERT_TRUE(fs::exists(rig.display.sceneBondFilePath));
  rig.mainWindow->close();
  EXPECT_FALSE(fs::exists(rig.display.sceneAtomFilePath));
  EXPECT_FALSE(fs::exists(rig.display.sceneBondFilePath));
  EXPECT_TRUE(rig.mainWindow->state().appClosing);
}

TEST(MainWindowTest, unwritableSceneFileEndsTheCommandWithOneMessage)
{
  // With the temp folder gone the build ends with exactly one prompt naming tmp.xyz; once the
  // folder exists again a (5,5) build succeeds.
  MainWindowRig rig;
  fs::remove_all(rig.temp.folder());
  rig.pressCalculate();
  ASSERT_EQ(rig.prompts.calls.size(), 1u);
  EXPECT_NE(rig.prompts.calls[0].text.find("tmp.xyz"), std::string::npos)
      << rig.prompts.calls[0].text;
  EXPECT_EQ(rig.prompts.waitDepth, 0);
  fs::create_directory(rig.temp.folder());
  rig.setField(0, "5");
  rig.setField(1, "5");
  rig.pressCalculate();
  EXPECT_EQ(rig.status(0), "(5,5) Tube Diameter 6.785 A");
}

// The type list runs its handler once for each choice, by mouse or by a
// command, and never for the list's own return to the entry shown: a
// cancelled import asks for one file each time and leaves "Nano - Tube";
// the entry already shown, chosen by a command or by mouse, builds
// nothing (the fields typed since would show); another type builds once.
TEST(MainWindowTest, theTypeListRunsItsHandlerOncePerChoice)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  QComboBox& types = *test::structureTypeList(mainWindow);
  const int xyzEntry = typeEntryOfKind(StructureKind::CoordinateImport);
  const std::string built = rig.status(0);

  // A cancelled import, chosen by mouse and then by command, asks for a file once per choice and
  // leaves the list on "Nano - Tube".
  rig.dialogs.answer(std::nullopt);
  ASSERT_TRUE(test::clickListEntry(types, types.itemText(xyzEntry)));
  EXPECT_EQ(rig.dialogs.calls.size(), 1u);
  EXPECT_EQ(types.currentText(), "Nano - Tube");
  rig.dialogs.answer(std::nullopt);
  mainWindow.chooseType(xyzEntry);
  EXPECT_EQ(rig.dialogs.calls.size(), 2u);
  EXPECT_EQ(types.currentText(), "Nano - Tube");

  // Fields typed to (5,5) but the tube chosen again by command and by mouse: nothing is built, so
  // the status still shows the (10,0) tube.
  rig.setField(0, "5");
  rig.setField(1, "5");
  mainWindow.chooseType(typeEntryOfKind(StructureKind::Tube));
  ASSERT_TRUE(test::clickListEntry(types, QStringLiteral("Nano - Tube")));
  EXPECT_EQ(rig.status(0), built);

  // Moving to the sheet and back to the tube builds once, now with the typed (5,5) fields, and
  // opens no further dialog.
  ASSERT_TRUE(test::clickListEntry(types, QStringLiteral("Graphene Sheet")));
  EXPECT_EQ(rig.status(0).rfind("Sheet Width", 0), 0u) << rig.status(0);
  mainWindow.chooseType(typeEntryOfKind(StructureKind::Tube));
  EXPECT_EQ(rig.status(0), "(5,5) Tube Diameter 6.785 A");
  EXPECT_EQ(rig.dialogs.calls.size(), 2u);
  EXPECT_TRUE(rig.prompts.calls.empty());
}

} // namespace
} // namespace tarvek
