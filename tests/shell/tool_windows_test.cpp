// The radius calculator, the bond range and the virus geometry windows, opened from the Tools menu as a user does.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/tool_commands.h"
#include "support/click_menu.h"
#include "tools/bond_range_window.h"
#include "tools/icosahedral_cage_window.h"
#include "tools/radius_calculator_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tarvek {
namespace {

using test::MainWindowRig;

// Looks up a Tools menu item by its exact caption, so ampersands and trailing spaces must match as
// the menu shows them; gives nullptr when no item matches.
QAction* toolItem(MainWindow& mainWindow, const char* caption)
{
  for (QAction* action : test::toolsMenu(mainWindow)->actions()) {
    if (action->text() == QString::fromLatin1(caption))
      return action;
  }
  return nullptr;
}

// EXPECT_NE rather than ASSERT_NE because the helper returns a reference. Triggering the item
// opens or reshows the window, and the tool commands then hand back the window they keep.
RadiusCalculatorWindow& openCalculator(MainWindowRig& rig)
{
  QAction* item = toolItem(*rig.mainWindow, "Radius-Calculator");
  EXPECT_NE(item, nullptr);
  item->trigger();
  return *rig.mainWindow->toolCommands().radiusCalculatorWindow();
}

// Reads a cell's display text: column 0 holds the row number, column 1 the "( n , m )" pair, and
// columns 2 and 3 the two computed lengths.
QString cell(const RadiusCalculatorWindow& window, int row, int column)
{
  return window.radiusListView->model()->index(row, column).data().toString();
}

// Reads the foreground colour of a row's first cell. A row with no colour role yields an invalid
// QColor, which the tests take as the default colour.
QColor colour(const RadiusCalculatorWindow& window, int row)
{
  return window.radiusListView->model()->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
}

// Only sets the text; nothing is computed until a command button is clicked, which then reads the
// fields.
void setFields(RadiusCalculatorWindow& window, std::initializer_list<std::pair<int, const char*>> fields)
{
  for (const auto& [index, text] : fields)
    window.inputFields[static_cast<std::size_t>(index)]->setText(QString::fromLatin1(text));
}

// Emits the header's click signal for column 2 directly, so the test does not depend on where that
// section is drawn.
void clickHeader(RadiusCalculatorWindow& window)
{
  emit window.radiusListView->horizontalHeader()->sectionClicked(2);
}

void rightClickList(RadiusCalculatorWindow& window)
{
  // A right click inside the list's viewport is what makes the window copy the table.
  QTest::mouseClick(window.radiusListView->viewport(), Qt::RightButton, {}, QPoint(10, 10));
}

// Opening reads the shown tube; one window serves every opening.
TEST(RadiusCalculatorWindowTest, opensWithTheShownTubeAndStaysOneWindow)
{
  MainWindowRig rig;
  RadiusCalculatorWindow& window = openCalculator(rig);
  EXPECT_EQ(window.windowTitle(), QStringLiteral(" Tube Radius - Calculator"));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(window.isWindow());
  EXPECT_EQ(window.parentWidget(), rig.mainWindow.get());
  const char* const expected[] = {"1.421", "10", "70", "7.834", "3.4", "5"};
  for (std::size_t i = 0; i < window.inputFields.size(); ++i)
    EXPECT_EQ(window.inputFields[i]->text().toStdString(), expected[i]) << i;
  EXPECT_EQ(window.radiusListView->model()->columnCount(), 4);
  EXPECT_EQ(window.radiusListView->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("( n , m )"));

  // Closing only hides the window; the pointer comparison below shows that reopening reuses the
  // same object.
  window.close();
  toolItem(*rig.mainWindow, "Radius-Calculator")->trigger();
  EXPECT_EQ(rig.mainWindow->toolCommands().radiusCalculatorWindow(), &window);
  EXPECT_TRUE(window.isVisible());
}

// Calc lists the table, header clicks flip its order, a right click copies
// it, and a whole number that does not fit changes nothing.
TEST(RadiusCalculatorWindowTest, calcSortCopyAndAFieldThatDoesNotFit)
{
  MainWindowRig rig;
  RadiusCalculatorWindow& window = openCalculator(rig);
  // Field 0 is given a decimal comma; Calc reads it and writes it back with a point.
  setFields(window, {{0, "1,41"}, {1, "5"}});
  QTest::mouseClick(window.commandButtons[0], Qt::LeftButton);
  EXPECT_EQ(window.inputFields[0]->text(), QStringLiteral("1.41"));
  ASSERT_EQ(window.radiusListView->model()->rowCount(), 2541);
  for (int row = 0; row < 3; ++row)
    EXPECT_EQ(cell(window, row, 0), QString::number(row + 1));
  EXPECT_EQ(cell(window, 0, 1), QStringLiteral("( 5 , 0 )"));
  EXPECT_EQ(cell(window, 0, 2), QStringLiteral("1.943"));
  EXPECT_EQ(cell(window, 0, 3), QStringLiteral("3.887"));
  EXPECT_EQ(colour(window, 0), QColor(0, 0, 255));
  EXPECT_FALSE(colour(window, 1).isValid());

  // The row numbers travel with their rows: after the first click, row 6 holds (7,0) numbered 7,
  // and the second click reverses the order so that (6,0) sits there.
  clickHeader(window);
  EXPECT_EQ(cell(window, 6, 1), QStringLiteral("( 7 , 0 )"));
  EXPECT_EQ(cell(window, 6, 0), QStringLiteral("7"));
  clickHeader(window);
  EXPECT_EQ(cell(window, 6, 1), QStringLiteral("( 6 , 0 )"));

  // Cleared first so that the text read back can only come from the right-click copy.
  QApplication::clipboard()->clear();
  rightClickList(window);
  const QString copied = QApplication::clipboard()->text();
  // One CRLF-ended, tab-separated line per table row, 2541 in all, with no header line.
  EXPECT_EQ(copied.count(QStringLiteral("\r\n")), 2541);
  EXPECT_TRUE(copied.startsWith(QStringLiteral("1\t( 5 , 0 )\t1.943\t3.887\r\n")));
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, "List copied to clipboard");
  EXPECT_EQ(rig.prompts.messages()[0].icon, MessageIcon::Information);
  EXPECT_EQ(rig.prompts.waitDepth, 0);

  // A value in field 2 that does not fit makes Calc add one message and leave the earlier 2541
  // rows in place; Find then adds another and leaves the sequence empty.
  setFields(window, {{2, "40000"}});
  QTest::mouseClick(window.commandButtons[0], Qt::LeftButton);
  EXPECT_EQ(rig.prompts.messages().size(), 2u);
  EXPECT_EQ(window.radiusListView->model()->rowCount(), 2541);
  QTest::mouseClick(window.commandButtons[1], Qt::LeftButton);
  EXPECT_EQ(rig.prompts.messages().size(), 3u);
  EXPECT_TRUE(window.sequenceField->text().isEmpty());
}

// Find lists the walls in the default colour; View builds them.
TEST(RadiusCalculatorWindowTest, findThenViewBuildsTheWalls)
{
  MainWindowRig rig;
  RadiusCalculatorWindow& window = openCalculator(rig);
  setFields(window, {{0, "1.41"}, {1, "5"}, {3, "3.89"}});
  QTest::mouseClick(window.commandButtons[1], Qt::LeftButton);
  ASSERT_EQ(window.radiusListView->model()->rowCount(), 5);
  for (int row = 0; row < 5; ++row) {
    EXPECT_EQ(cell(window, row, 0), QString::number(row + 1));
    EXPECT_FALSE(colour(window, row).isValid()) << row;
  }
  // Find writes each wall as "(n,m)" with a leading space; the View click below builds from
  // whatever the field holds then, so editing it first changes the build.
  EXPECT_EQ(window.sequenceField->text(), QStringLiteral(" (5,0) (12,3) (18,7) (20,16) (36,7)"));

  window.sequenceField->setText(QStringLiteral(" (10,10) (15,15)"));
  QTest::mouseClick(window.commandButtons[2], Qt::LeftButton);
  EXPECT_TRUE(rig.prompts.messages().empty());
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::WallList);
  EXPECT_EQ(rig.model.mwntCount, 2);
  EXPECT_EQ(rig.mainWindow->scene().atomListCount(), 2);

  // The variant is reset so the check after an empty View shows that nothing was built from an
  // empty sequence.
  rig.model.tubeVariant = TubeVariant::Single;
  window.sequenceField->clear();
  QTest::mouseClick(window.commandButtons[2], Qt::LeftButton);
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::Single);
}

// An empty range: nothing to list, sort or copy, and nothing is said.
TEST(RadiusCalculatorWindowTest, emptyRangeListsAndCopiesNothingAndFindSaysSo)
{
  MainWindowRig rig;
  RadiusCalculatorWindow& window = openCalculator(rig);
  // A first Calc with the opening values fills the list, so the zero count below proves the empty
  // range clears it.
  QTest::mouseClick(window.commandButtons[0], Qt::LeftButton);
  ASSERT_GT(window.radiusListView->model()->rowCount(), 0);
  // Field 1 at 71 lies above field 2 at 70, so no pair falls in the range.
  setFields(window, {{1, "71"}, {2, "70"}, {3, "7.8"}});
  QTest::mouseClick(window.commandButtons[0], Qt::LeftButton);
  EXPECT_EQ(window.radiusListView->model()->rowCount(), 0);
  EXPECT_TRUE(rig.prompts.calls.empty());
  // A search that finds nothing says so.
  QTest::mouseClick(window.commandButtons[1], Qt::LeftButton);
  EXPECT_TRUE(window.sequenceField->text().isEmpty());
  ASSERT_EQ(rig.prompts.calls.size(), 1u);
  EXPECT_EQ(rig.prompts.calls[0].text, "No tube fits inside d = 7.8 with these limits.");
  // Sorting and copying an empty list leave the sort state false and add no prompt to the single
  // one from Find.
  clickHeader(window);
  EXPECT_FALSE(window.calculator().sortState());
  rightClickList(window);
  EXPECT_EQ(rig.prompts.calls.size(), 1u);
}

// A six-atom hexagon of side 1.42: 6 pairs at 1.42, 6 at 2.46, 3 at 2.84 Å.
void showHexagon(MainWindowRig& rig)
{
  // Replaces the atom lists wholesale and resets atomCount, so the four lists and the count stay
  // in step at six atoms.
  Model& model = rig.model;
  model.structureKind = StructureKind::CoordinateImport;
  model.bondLength = 1.42f;
  model.partsFlag = false;
  model.atomX.clear();
  model.atomY.clear();
  model.atomZ.clear();
  model.atomType.clear();
  model.atomCount = 0;
  for (int k = 0; k < 6; ++k) {
    const double angle = k * 3.14159265358979 / 3.0;
    model.atomX.push_back(float(1.42 * std::cos(angle)));
    model.atomY.push_back(float(1.42 * std::sin(angle)));
    model.atomZ.push_back(0.0f);
    model.atomType.push_back(3);
    ++model.atomCount;
  }
}

BondRangeWindow& openBondRange(MainWindowRig& rig)
{
  QAction* item = toolItem(*rig.mainWindow, "Recalculate Bonds ");
  EXPECT_NE(item, nullptr);
  item->trigger();
  return *rig.mainWindow->toolCommands().bondRangeWindow();
}

// Sets both limits without pressing Enter or OK.
void setLimits(BondRangeWindow& window, const char* l1, const char* l2)
{
  window.rangeFields[0]->setText(QString::fromLatin1(l1));
  window.rangeFields[1]->setText(QString::fromLatin1(l2));
}

// The fields open at 0.95 and 1.05 times the bond length.
TEST(BondRangeWindowTest, opensWithTheBondLengthWindow)
{
  MainWindowRig rig;
  BondRangeWindow& window = openBondRange(rig);
  EXPECT_EQ(window.windowTitle(), QStringLiteral(" Recalculate Bonds"));
  EXPECT_EQ(window.parentWidget(), rig.mainWindow.get());
  // With a bond length of 1.421, 0.95 × 1.421 = 1.34995 is shown as "1.35" and 1.05 × 1.421 =
  // 1.49205 as "1.492"; the second rig's 1.42 gives 1.349 and 1.491.
  EXPECT_EQ(window.rangeFields[0]->text(), QStringLiteral("1.35"));
  EXPECT_EQ(window.rangeFields[1]->text(), QStringLiteral("1.492"));
  toolItem(*rig.mainWindow, "Recalculate Bonds ")->trigger();
  EXPECT_EQ(rig.mainWindow->toolCommands().bondRangeWindow(), &window);
  // A click into a field selects all of it, not just places the cursor.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::mouseClick(window.rangeFields[1], Qt::LeftButton, {}, QPoint(3, 3));
  QTest::qWait(20);
  EXPECT_EQ(window.rangeFields[1]->selectedText(), QStringLiteral("1.492"));

  MainWindowRig other;
  other.model.bondLength = 1.42f;
  BondRangeWindow& fresh = openBondRange(other);
  EXPECT_EQ(fresh.rangeFields[0]->text(), QStringLiteral("1.349"));
  EXPECT_EQ(fresh.rangeFields[1]->text(), QStringLiteral("1.491"));
}

// OK and Enter search with the typed range; afterwards the builders use
// their own window again.
TEST(BondRangeWindowTest, recalculatesTheShownStructure)
{
  MainWindowRig rig;
  BondRangeWindow& window = openBondRange(rig);
  showHexagon(rig);
  setLimits(window, "1.3", "1.5");
  // rangeButtons[3] is OK. From 1.3 to 1.5 only the six sides fall within the limits.
  QTest::mouseClick(window.rangeButtons[3], Qt::LeftButton);
  EXPECT_EQ(rig.model.bondCount, 6);
  EXPECT_EQ(rig.status(3), "6 Bonds");

  // Enter in a field does what OK does; the commas are rewritten as points, and 1.3 to 2.5 adds
  // the six 2.46 Å pairs, giving 12.
  setLimits(window, "1,3", "2,5");
  QTest::keyClick(window.rangeFields[1], Qt::Key_Return);
  EXPECT_EQ(window.rangeFields[0]->text(), QStringLiteral("1.3"));
  EXPECT_EQ(window.rangeFields[1]->text(), QStringLiteral("2.5"));
  EXPECT_EQ(rig.model.bondCount, 12);
  EXPECT_EQ(rig.status(3), "12 Bonds");

  // Limits in the wrong order change no bonds, keep the typed text, leave useUserBondLimits off,
  // show no message and leave the wait depth at 0.
  setLimits(window, "2.5", "1.3");
  QTest::mouseClick(window.rangeButtons[3], Qt::LeftButton);
  EXPECT_EQ(rig.model.bondCount, 12);
  EXPECT_EQ(window.rangeFields[0]->text(), QStringLiteral("2.5"));
  EXPECT_FALSE(rig.model.useUserBondLimits);
  EXPECT_EQ(rig.prompts.waitDepth, 0);
  EXPECT_TRUE(rig.prompts.messages().empty());

  // After a type is chosen from the list, the tube builder uses its own bond range again rather
  // than the typed one, giving 340 bonds for a bond length of 1.421.
  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Nano - Tube")));
  rig.model.structureKind = StructureKind::None;
  rig.model.bondLength = 1.421f;
  rig.pressCalculate();
  EXPECT_EQ(rig.model.bondCount, 340);
}

// A part's own bonds stay; a limit beyond the float range is refused.
TEST(BondRangeWindowTest, keepsPartBondsAndRefusesHugeLimits)
{
  MainWindowRig rig;
  BondRangeWindow& window = openBondRange(rig);
  showHexagon(rig);
  // With partsFlag set, the two given bonds are kept as they are even though the limits would
  // catch more pairs.
  rig.model.partsFlag = true;
  rig.model.bondAtom1 = {0, 2};
  rig.model.bondAtom2 = {1, 3};
  rig.model.bondCount = 2;
  setLimits(window, "1.3", "3");
  QTest::mouseClick(window.rangeButtons[3], Qt::LeftButton);
  EXPECT_EQ(rig.model.bondCount, 2);
  EXPECT_EQ(rig.model.bondAtom2, (std::vector<std::int32_t>{1, 3}));

  // 1e39 exceeds the largest float, so it is refused with a message; the bonds stay as they were
  // and the field keeps its text.
  setLimits(window, "1e39", "1.5");
  QTest::mouseClick(window.rangeButtons[3], Qt::LeftButton);
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, "L1 and L2 must be lengths in A.");
  EXPECT_EQ(rig.model.bondCount, 2);
  EXPECT_EQ(window.rangeFields[0]->text(), QStringLiteral("1e39"));
}

// Escape closes the radius calculator and the virus window as it closes a
// dialog, whichever of their controls has the focus; other keys go to the
// control.
TEST(ToolWindowKeysTest, escapeClosesTheWindowFromAnyControl)
{
  // Each entry names a control and how to reach it after its tool window is open; every case gets
  // a fresh rig, so no window carries over between cases.
  struct Control {
    const char* name;
    const char* toolItem;
    std::function<QWidget*(MainWindow&)> find;
  };
  const Control controls[] = {
      {"calculator field", "Radius-Calculator",
       [](MainWindow& w) { return w.toolCommands().radiusCalculatorWindow()->inputFields[2]; }},
      {"calculator list", "Radius-Calculator",
       [](MainWindow& w) { return w.toolCommands().radiusCalculatorWindow()->radiusListView; }},
      {"calculator button", "Radius-Calculator",
       [](MainWindow& w) { return w.toolCommands().radiusCalculatorWindow()->commandButtons[0]; }},
      {"virus list", "Virus Geometries", [](MainWindow& w) { return w.toolCommands().virusWindow()->pairList; }},
      {"virus height field", "Virus Geometries",
       [](MainWindow& w) { return w.toolCommands().virusWindow()->heightField; }},
      {"virus Create button", "Virus Geometries",
       [](MainWindow& w) { return w.toolCommands().virusWindow()->createButton; }},
  };
  for (const Control& c : controls) {
    MainWindowRig rig;
    toolItem(*rig.mainWindow, c.toolItem)->trigger();
    QWidget* control = c.find(*rig.mainWindow);
    QWidget* window = control->window();
    ASSERT_TRUE(window->isVisible()) << c.name;
    // Activating the window and focusing the control first makes sure the key clicks go to that
    // control.
    window->activateWindow();
    control->setFocus();
    // A plain letter first shows that only Escape closes the window.
    QTest::keyClick(control, Qt::Key_A);
    EXPECT_TRUE(window->isVisible()) << c.name;
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible()) << c.name;
    // Closing the tool window must leave the main window shown.
    EXPECT_TRUE(rig.mainWindow->isVisible()) << c.name;
  }
}

} // namespace
} // namespace tarvek
