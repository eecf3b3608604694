// Tests of the coordinate table window: rows by model kind, comma locales, copying, saving, a million rows.
#include "main_window_rig.h"
#include "user_folders.h"

#include "runtime/number_format.h"
#include "scene/scene_object.h"
#include "shell/coordinate_list.h"
#include "shell/file_commands.h"
#include "shell/view_commands.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLocale>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace tarvek {
namespace {

using test::MainWindowRig;
using test::readBytes;
using test::UserFolders;

// Reads a cell's display text through the view's own model, so the checks see what the table
// shows; columns are row number, x, y, z and label, as the tests below use them.
std::string cell(const MainWindow& mainWindow, int row, int column)
{
  const QAbstractItemModel* model = test::coordinateTable(mainWindow)->model();
  return model->data(model->index(row, column)).toString().toStdString();
}

// Row count of the model behind the shown table, not of any atom array.
int rows(const MainWindow& mainWindow)
{
  return test::coordinateTable(mainWindow)->model()->rowCount();
}

// Empties every set and the bond list.
void clearSets(Model& model)
{
  // Clears each of the three sets through its reference and zeroes its count along with the
  // arrays, so a later fill finds no rows left over from the built tube.
  for (AtomSetId id : {AtomSetId::Atom, AtomSetId::Sheet, AtomSetId::Work}) {
    AtomSetRef set = model.atomSet(id);
    set.x.clear();
    set.y.clear();
    set.z.clear();
    set.type.clear();
    set.count = 0;
  }
  model.bondAtom1.clear();
  model.bondAtom2.clear();
  model.bondCount = 0;
}

// Appends one atom to the atom arrays and bumps atomCount to keep it equal to their length, since
// fills read the count.
void addAtom(Model& model, float x, float y, float z, std::int16_t type)
{
  model.atomX.push_back(x);
  model.atomY.push_back(y);
  model.atomZ.push_back(z);
  model.atomType.push_back(type);
  ++model.atomCount;
}

TEST(CoordinateListTest, defaultTubeListsItsAtomsFromTheModel)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  // The default rig builds a 240-atom carbon tube; rows are numbered from 1, so row 117 shows
  // "118", and x is formatted with four decimals.
  ASSERT_EQ(rows(mainWindow), 240);
  for (int r : {0, 117, 239}) {
    EXPECT_EQ(cell(mainWindow, r, 0), std::to_string(r + 1)) << r;
    EXPECT_EQ(cell(mainWindow, r, 4), "C") << r;
    EXPECT_EQ(cell(mainWindow, r, 1),
              formatWithMask(rig.model.atomX[static_cast<std::size_t>(r)], "0.0000"))
        << r;
  }
  // The view's model is not a QStandardItemModel and is the one the coordinate list owns, so rows
  // are served by the list rather than stored as items.
  EXPECT_EQ(qobject_cast<QStandardItemModel*>(test::coordinateTable(mainWindow)->model()), nullptr);
  EXPECT_EQ(test::coordinateTable(mainWindow)->model(), mainWindow.coordinateList().model());
  EXPECT_FALSE(test::coordinateTable(mainWindow)->isHidden());
  EXPECT_FALSE(test::coordinateTable(mainWindow)->horizontalHeader()->isHidden());
  EXPECT_FALSE(test::coordinateTable(mainWindow)->isSortingEnabled());
  // Every column fits its widest text.
  const QFontMetrics metrics(test::coordinateTable(mainWindow)->font());
  // Columns 1 to 3 are x, y and z; each must be at least as wide as the advance of every one of
  // the 240 texts in it.
  for (int c = 1; c <= 3; ++c)
    for (int r = 0; r < 240; ++r)
      EXPECT_GE(test::coordinateTable(mainWindow)->columnWidth(c),
                metrics.horizontalAdvance(QString::fromStdString(cell(mainWindow, r, c))))
          << c << " " << r;
}

// A second list (a recorder standing in for the wall builder) makes the list
// read the scene atom file: one row per drawn atom.
TEST(CoordinateListTest, severalWallsListTheSceneAtomFile)
{
  // The seam captures the pointer by reference because the rig needs the seams before the window
  // exists; the pointer is set once the rig is built, before any calculation calls the seam.
  MainWindow* mainWindow = nullptr;
  MainWindowSeams seams;
  seams.buildMultiWallTube = [&mainWindow] { mainWindow->setData(false); };
  MainWindowRig rig(seams);
  mainWindow = rig.mainWindow.get();
  // Field 4 set to 2 gives the scene two lists, so the list reads the scene atom file instead of
  // the model.
  rig.setField(4, "2");
  rig.pressCalculate();
  ASSERT_EQ(mainWindow->scene().atomListCount(), 2);
  const int drawn = mainWindow->scene().drawnAtomCount;
  // 480 is two lists of the 240-atom tube; rows count on through both, from 1 to 480.
  ASSERT_EQ(drawn, 480);
  ASSERT_EQ(rows(*mainWindow), drawn);
  EXPECT_EQ(cell(*mainWindow, 0, 0), "1");
  EXPECT_EQ(cell(*mainWindow, drawn - 1, 0), std::to_string(drawn));
  EXPECT_EQ(cell(*mainWindow, drawn - 1, 4), "C");
  // Row 240 is the first atom of the second list, and its x text matches the first list's first
  // atom.
  EXPECT_EQ(cell(*mainWindow, 240, 1), cell(*mainWindow, 0, 1));
}

// The model's own cases, each listed by a fill after the model changed.
TEST(CoordinateListTest, fillsFollowTheKindOfTheModel)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  Model& model = rig.model;
  CoordinateList& list = mainWindow.coordinateList();

  // A fullerene with the parts flag labels by element number: type 17 shows "Cl" and type 1 shows
  // "H".
  clearSets(model);
  model.structureKind = StructureKind::Fullerene;
  model.partsFlag = true;
  addAtom(model, 1, 2, 3, 17);
  addAtom(model, 4, 5, 6, 1);
  list.fillXyzList(0);
  ASSERT_EQ(rows(mainWindow), 2);
  EXPECT_EQ(cell(mainWindow, 0, 4), "Cl");
  EXPECT_EQ(cell(mainWindow, 1, 4), "H");
  // Reset so the following kinds are not labelled as an imported part.
  model.partsFlag = false;

  clearSets(model);
  model.structureKind = StructureKind::VirusCage;
  // Fourteen atoms at x = 0 to 13; a virus cage lists from index 12 on, so two rows remain,
  // numbered afresh from 1 and starting at x 12.
  for (int i = 0; i < 14; ++i)
    addAtom(model, static_cast<float>(i), 0, 0, 3);
  list.fillXyzList(0);
  ASSERT_EQ(rows(mainWindow), 2);
  EXPECT_EQ(cell(mainWindow, 0, 0), "1");
  EXPECT_EQ(cell(mainWindow, 0, 1), "12.0000");
  EXPECT_EQ(cell(mainWindow, 1, 4), "");

  clearSets(model);
  // A tube sheet reads the sheet arrays, whose count is set by hand to match them; type 0 gives an
  // empty label and type 3 gives "C".
  model.structureKind = StructureKind::TubeSheet;
  model.sheetX = {0, 1};
  model.sheetY = {0, 0};
  model.sheetZ = {0, 0};
  model.sheetType = {0, 3};
  model.sheetCount = 2;
  list.fillXyzList(0);
  ASSERT_EQ(rows(mainWindow), 2);
  EXPECT_EQ(cell(mainWindow, 0, 4), "");
  EXPECT_EQ(cell(mainWindow, 1, 4), "C");

  clearSets(model);
  // With every set cleared a tube fill gives no rows yet keeps the header.
  model.structureKind = StructureKind::Tube;
  list.fillXyzList(0);
  EXPECT_EQ(rows(mainWindow), 0);
  EXPECT_FALSE(test::coordinateTable(mainWindow)->horizontalHeader()->isHidden());

  // Argument 1 also gives no rows but hides the header, while the table itself stays shown.
  list.fillXyzList(1);
  EXPECT_EQ(rows(mainWindow), 0);
  EXPECT_TRUE(test::coordinateTable(mainWindow)->horizontalHeader()->isHidden());
  EXPECT_FALSE(test::coordinateTable(mainWindow)->isHidden());
}

TEST(CoordinateListTest, textsUseAPointInACommaLocale)
{
  MainWindowRig rig;
  // The old default is kept and restored right after the calculation, so only the build and fill
  // run under the German locale and later tests see the original default.
  const QLocale old;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  rig.setField(0, "7");
  rig.pressCalculate();
  QLocale::setDefault(old);
  ASSERT_GT(rows(*rig.mainWindow), 0);
  // No x, y or z text may hold a comma; a point in the first x text shows the decimals came out
  // with a point.
  for (int r = 0; r < rows(*rig.mainWindow); ++r)
    for (int c = 1; c <= 3; ++c)
      ASSERT_EQ(cell(*rig.mainWindow, r, c).find(','), std::string::npos) << r << " " << c;
  EXPECT_NE(cell(*rig.mainWindow, 0, 1).find('.'), std::string::npos);
}

// The two-atom B-N model of the table tests.
void twoAtoms(MainWindowRig& rig)
{
  // Material index 1 makes the suggested save name "Nanotube_BN", as the save tests check; the two
  // atoms are typed 3 ("C") and 1 ("B").
  test::materialList(*rig.mainWindow)->setCurrentIndex(1);
  Model& model = rig.model;
  clearSets(model);
  model.structureKind = StructureKind::Tube;
  addAtom(model, 1, -2.5f, 0, 3);
  // -0.00004 rounds to "0.0000" without a minus sign, and 3.14159 to "3.1416".
  addAtom(model, -0.00004f, 3.14159f, 10, 1);
  rig.mainWindow->coordinateList().fillXyzList(0);
}

// Each field is padded to 14 characters: "C" plus 13 spaces, "1.0000" plus 8, "-2.5000" plus 7;
// the last field has no padding before CRLF.
const std::string kRow1 = "C" + std::string(13, ' ') + "1.0000" + std::string(8, ' ') +
                          "-2.5000" + std::string(7, ' ') + "0.0000\r\n";
const std::string kRow2 = "B" + std::string(13, ' ') + "0.0000" + std::string(8, ' ') +
                          "3.1416" + std::string(8, ' ') + "10.0000\r\n";

// Menu items and toolbar buttons copy and save the same table.
TEST(CoordinateListTest, tablesAreCopiedAndSavedFromMenuAndToolbar)
{
  UserFolders folders;
  MainWindowRig rig({}, nullptr, folders.startup);
  // Line ends become CRLF, which the expected bytes below spell out.
  rig.useCrLf();
  twoAtoms(rig);
  MainWindow& mainWindow = *rig.mainWindow;
  FileCommands& file = mainWindow.fileCommands();
  ViewCommands& view = mainWindow.viewCommands();
  // The clipboard text is the atom count, then one tab-separated line per atom.
  const std::string copied = "2\r\nC\t1.0000\t-2.5000\t0.0000\r\nB\t0.0000\t3.1416\t10.0000\r\n";
  // The File menu item and toolbar slot 3 must give the same text; the clipboard is cleared first
  // so text from an earlier copy cannot pass.
  for (QAction* copy : {file.copyXyzTableAction, view.toolbarSlots[3]}) {
    QGuiApplication::clipboard()->clear();
    const int beeps = rig.prompts.beeps;
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied);
    // Each copy beeps exactly once.
    EXPECT_EQ(rig.prompts.beeps, beeps + 1);
  }
  int n = 0;
  for (QAction* save : {file.saveXyzTableAction, view.toolbarSlots[2]}) {
    // n gives each save its own file, so the second check cannot read the first one's bytes.
    const std::string path = folders.exportFile("table" + std::to_string(++n) + ".txt");
    rig.dialogs.answer(FileChoice{path, 1});
    save->trigger();
    // The saved file starts with the count framed by spaces, then the padded rows.
    EXPECT_EQ(readBytes(path), " 2 \r\n" + kRow1 + kRow2);
    const auto& call = rig.dialogs.calls.back();
    EXPECT_EQ(call.filter, "XYZ Coordinate File (*.txt)|*.txt|");
    EXPECT_EQ(call.folder, folders.startup.exportFolder);
    EXPECT_EQ(call.suggestedName, "Nanotube_BN");
  }
  // A cancelled dialog writes nothing and shows no message.
  rig.dialogs.answer(std::nullopt);
  file.saveXyzTableAction->trigger();
  EXPECT_TRUE(rig.prompts.messages().empty());
}

// Index 1 writes the atom set itself; the others hand it to the writers.
TEST(CoordinateListTest, coordinatesOfAnOversizedTubeGoToTheChosenFormat)
{
  UserFolders folders;
  MainWindowRig rig({}, nullptr, folders.startup);
  rig.useCrLf();
  twoAtoms(rig);
  CoordinateList& list = rig.mainWindow->coordinateList();
  const std::string table = folders.exportFile("c.txt");
  rig.dialogs.answer(FileChoice{table, 1});
  EXPECT_EQ(list.saveCoordinatesAs(), SaveOutcome::Saved);
  // Index 1 writes the atom set itself: each line gains a leading space and loses one padding
  // space after the label, so fields stay 14 wide.
  EXPECT_EQ(readBytes(table), " 2 \r\n " + kRow1.substr(0, 13) + kRow1.substr(14) + " " +
                                  kRow2.substr(0, 13) + kRow2.substr(14));

  {
    // The blocker keeps the material handler from running, so the two-atom model stays while the
    // suggested name switches to the CC material.
    const QSignalBlocker block(test::materialList(*rig.mainWindow));
    test::materialList(*rig.mainWindow)->setCurrentIndex(0);
  }
  // Field 2 set to 600 shows up in the suggested name, and the filter now offers all six formats.
  rig.setField(2, "600");
  rig.dialogs.answer(std::nullopt);
  EXPECT_EQ(list.saveCoordinatesAs(), SaveOutcome::Cancelled);
  const auto& call = rig.dialogs.calls.back();
  EXPECT_EQ(call.suggestedName, "Nanotube_CC_600");
  EXPECT_EQ(call.filter,
            "XYZ Coordinate File (*.txt)|*.txt|MOL File (*.mol)|*.mol|XMOL File (*.xmol)|*.xmol|"
            "PDB File (*.pdb)|*.pdb|CIF File (*.cif)|*.cif|VRML2.0 File (*.vrml)|*.vrml|");

  // Each writer: its filter index, a file name and a text its output must contain.
  const struct {
    int index;
    const char* file;
    const char* start;
  } writers[] = {{2, "c.mol", "  2  0  0"},
                 {3, "c.xmol", "2\r\n"},
                 {4, "c.pdb", "ATOM"},
                 {5, "c.cif", "_cell_length_a"},
                 {6, "c.vrml", "#VRML V2.0 utf8"}};
  for (const auto& w : writers) {
    const std::string path = folders.exportFile(w.file);
    rig.dialogs.answer(FileChoice{path, w.index});
    // Queued answers for the questions some writers ask, the MOL bond order and the PDB connection
    // table.
    rig.prompts.answerInput("1");
    rig.prompts.answerYesNo(true);
    EXPECT_EQ(list.saveCoordinatesAs(), SaveOutcome::Saved) << w.file;
    EXPECT_NE(readBytes(path).find(w.start), std::string::npos) << w.file;
  }

  // A path inside a missing folder makes the save fail with a single message.
  rig.dialogs.answer(FileChoice{folders.exportFile("none/c.txt"), 1});
  EXPECT_EQ(list.saveCoordinatesAs(), SaveOutcome::Failed);
  EXPECT_EQ(rig.prompts.messages().size(), 1u);
}

// A million rows cost their storage, not an item each; the view scrolls to
// the last one.
TEST(CoordinateListTest, aMillionRowsFillAndScroll)
{
  MainWindowRig rig;
  Model& model = rig.model;
  clearSets(model);
  model.structureKind = StructureKind::Tube;
  constexpr int kRows = 1000000;
  model.atomX.resize(kRows);
  model.atomY.resize(kRows);
  model.atomZ.resize(kRows);
  // Type 3 labels every row "C"; x cycles through 0 to 999 and z grows by 0.001 a row.
  model.atomType.assign(kRows, 3);
  for (int i = 0; i < kRows; ++i) {
    model.atomX[static_cast<std::size_t>(i)] = static_cast<float>(i % 1000);
    model.atomZ[static_cast<std::size_t>(i)] = static_cast<float>(i) * 0.001f;
  }
  model.atomCount = kRows;
  MainWindow& mainWindow = *rig.mainWindow;
  mainWindow.coordinateList().fillXyzList(0);
  ASSERT_EQ(rows(mainWindow), kRows);
  test::coordinateTable(mainWindow)->scrollToBottom();
  // Events are processed so the scroll and layout take effect before indexAt.
  QApplication::processEvents();
  // A point two pixels inside the viewport's lower left corner lands on the last visible row.
  const QModelIndex last =
      test::coordinateTable(mainWindow)->indexAt(QPoint(2, test::coordinateTable(mainWindow)->viewport()->height() - 2));
  ASSERT_TRUE(last.isValid());
  // Its row number 1000000 shows the view reached the last row.
  EXPECT_EQ(test::coordinateTable(mainWindow)->model()->data(last.siblingAtColumn(0)).toString(), "1000000");
  EXPECT_EQ(qobject_cast<QStandardItemModel*>(test::coordinateTable(mainWindow)->model()), nullptr);
}

} // namespace
} // namespace tarvek
