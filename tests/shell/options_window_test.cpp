// Tests of the options window: opening, clearing settings, check boxes, colours, typed values, viewers.
#include "shell/options_window.h"

#include "main_window_rig.h"
#include "user_folders.h"

#include "scene/scene_object.h"
#include "support/click_menu.h"
#include "shell/atom_colour_dialog.h"
#include "shell/file_commands.h"
#include "shell/themed_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

// Walks the menu bar's top entries for one whose text, ampersand included, equals menu and that
// has a submenu, then returns the first item in it with the given text. When nothing matches it
// records a non-fatal test failure and returns null, so callers must check the result before
// triggering it.
QAction* menuItem(MainWindow& mainWindow, const QString& menu, const QString& item)
{
  for (QAction* top : mainWindow.menuBar()->actions())
    if (top->text() == menu && top->menu())
      for (QAction* action : top->menu()->actions())
        if (action->text() == item)
          return action;
  ADD_FAILURE() << "no menu item " << item.toStdString();
  return nullptr;
}

// The main window with its options window opened through the menu.
struct OptionsRig : test::MainWindowRig {
  OptionsWindow& options = *mainWindow->optionsWindow();

  void open()
  {
    // Opens the window through the real Tools menu item rather than showPreferences, so the menu
    // wiring is exercised too. If the item is missing, the window stays closed and menuItem has
    // already recorded the failure.
    if (QAction* item = menuItem(*mainWindow, "&Tools", "&Preferences ..."))
      item->trigger();
  }
  // Path of the styled-buttons marker file named by the startup state; the tests check whether it
  // exists on disk.
  std::string marker() const { return mainWindow->startup().styledButtonsMarker; }
};

// Copies the scene's view matrix into a plain matrix, so two poses can be compared with == and !=.
CMatrix::Matrix poseOf(const Scene& scene)
{
  CMatrix::Matrix out{};
  scene.viewMatrix().getMatrix(out);
  return out;
}

// Closing by close() or by Escape only hides the window: close() reports the close as refused, the
// main window's open flag drops, and the same object is kept for the next opening. Only once
// appClosing is set does close() go through.
TEST(OptionsWindowTest, opensModelessAndHidesOnClose)
{
  OptionsRig rig;
  OptionsWindow* const window = &rig.options;
  EXPECT_FALSE(window->isVisible());
  rig.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  EXPECT_EQ(window->windowTitle(), " Preferences");
  EXPECT_FALSE(window->isModal());
  // The tab order is fixed, and the tests below use these indices: 1 is Colors, 2 is General and 3
  // is Shortcuts.
  ASSERT_EQ(window->pages->count(), 4);
  const char* const tabs[] = {"Viewers", "Colors", "General", "Shortcuts"};
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(window->pages->tabText(i), tabs[i]);
  EXPECT_EQ(window->pages->currentIndex(), 0);
  EXPECT_TRUE(rig.mainWindow->state().optionsWindowOpen);

  EXPECT_FALSE(window->close());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(rig.mainWindow->state().optionsWindowOpen);
  EXPECT_EQ(rig.mainWindow->optionsWindow(), window);

  rig.open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(rig.mainWindow->state().optionsWindowOpen);

  rig.open();
  window->pages->setCurrentIndex(3);
  window->shortcutsText->setFocus();
  // Ctrl+Tab from the read-only shortcuts text on the last page (index 3) wraps around to the
  // first page (index 0).
  QTest::keyClick(window->shortcutsText, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(window->pages->currentIndex(), 0);

  rig.mainWindow->state().appClosing = true;
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
}

TEST(OptionsWindowTest, clearRegistryFromTheHelpMenu)
{
  OptionsRig rig;
  // Values are planted in the record and the store so the reset has something to undo. Afterwards
  // COL2 must read "65280", TOOL1 must be empty, and box 3 must be unticked in both the record and
  // the window.
  rig.preferences.optionFlags[3] = true;
  rig.settings.values["COL2"] = "7";
  rig.settings.values["TOOL1"] = "/usr/bin/viewer";
  // The marker is removed first, so its reappearance proves that the reset writes it.
  fs::remove(rig.marker());
  rig.prompts.answerYesNo(true);
  test::clickMenuPath(*rig.mainWindow, {"&Help", "Clear Settings"});
  EXPECT_EQ(rig.settings.values["COL2"], "65280");
  EXPECT_EQ(rig.settings.values["TOOL1"], "");
  EXPECT_FALSE(rig.preferences.optionFlags[3]);
  EXPECT_FALSE(rig.options.optionBoxes[3]->isChecked());
  EXPECT_TRUE(fs::exists(rig.marker()));
  // Exactly two prompts appear in order: the yes/no question, then the confirmation message.
  ASSERT_EQ(rig.prompts.calls.size(), 2u);
  EXPECT_EQ(rig.prompts.calls[0].kind, test::FakePrompts::Kind::YesNo);
  EXPECT_EQ(rig.prompts.calls[0].text, "Reset every setting to its default?");
  EXPECT_EQ(rig.prompts.calls[1].kind, test::FakePrompts::Kind::Message);
  EXPECT_EQ(rig.prompts.calls[1].text, kSettingsClearedText);
}

// No to the question changes nothing: not the store, not the record, not
// the options window, and no marker is written.
TEST(OptionsWindowTest, clearSettingsAnsweredNoChangesNothing)
{
  OptionsRig rig;
  rig.preferences.optionFlags[3] = true;
  // setOptionBoxes copies the record's flags into the check boxes, so box 3 is ticked before the
  // refusal is tested.
  rig.options.setOptionBoxes();
  rig.settings.values["COL2"] = "7";
  rig.settings.values["TOOL1"] = "/usr/bin/viewer";
  fs::remove(rig.marker());
  // A snapshot of the whole store, compared afterwards to show that a No writes nothing.
  const auto stored = rig.settings.values;
  const std::uint32_t background = rig.preferences.backgroundColor;
  rig.prompts.answerYesNo(false);
  test::clickMenuPath(*rig.mainWindow, {"&Help", "Clear Settings"});
  ASSERT_EQ(rig.prompts.calls.size(), 1u);
  EXPECT_EQ(rig.prompts.calls[0].text, "Reset every setting to its default?");
  EXPECT_EQ(rig.settings.values, stored);
  EXPECT_TRUE(rig.preferences.optionFlags[3]);
  EXPECT_TRUE(rig.options.optionBoxes[3]->isChecked());
  EXPECT_EQ(rig.preferences.backgroundColor, background);
  EXPECT_FALSE(fs::exists(rig.marker()));
}

// Settings that do not reach their file are reported, not announced as
// reset.
TEST(OptionsWindowTest, clearSettingsThatCannotBeKeptSaySo)
{
  OptionsRig rig;
  // The fake store fails on sync. The only message then names the store's location with the
  // exclamation icon, and no settings-cleared message follows.
  rig.settings.syncFails = true;
  rig.prompts.answerYesNo(true);
  test::clickMenuPath(*rig.mainWindow, {"&Help", "Clear Settings"});
  const auto messages = rig.prompts.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "The settings could not be saved to " + rig.settings.location() + ".");
  EXPECT_EQ(messages[0].icon, MessageIcon::Exclamation);
}

TEST(OptionsWindowTest, keyShortcutsAreThirteenLines)
{
  // The line breaks are CR LF, and there are two empty lines after the Double-Click line. Eleven
  // text lines plus those two empty blocks give the 13 blocks the read-only text box must hold.
  EXPECT_EQ(keyShortcutText(),
            "ENTER \t\tCalculate Geometry\r\nSPACE \t\tReset orientation\r\n"
            "+ / -\t\tZoom In / Out\r\nUp / Down\tRotate about horizontal screen axis\r\n"
            "Left / Right\tRotate about vertical screen axis\r\n"
            "Shift + Arrow key\tRotate about screen normal\r\n"
            "Ctrl + Arrow key\t90 deg advance about above axes\r\n"
            "Double-Click\tReset orientation\r\n\r\n\r\n"
            "Right-Mousebutton-Drag on Left Side of Display :  Rotate\r\n"
            "Right-Mousebutton-Drag on Right Side of Display:  Zooming\r\n"
            "Left-Mousebutton-Drag + Shift Key: Panning");
  OptionsRig rig;
  EXPECT_EQ(rig.options.shortcutsText->document()->blockCount(), 13);
  EXPECT_TRUE(rig.options.shortcutsText->isReadOnly());
}

TEST(OptionsWindowTest, storedAxisSelectsTheList)
{
  // stored is the value handed to setAxis, entry is the list index expected afterwards, and axis
  // is what the record holds afterwards. Values 0 to 2 select entries in reverse (entry = 2 −
  // axis). Values 3 and 4 land on entries 1 and 2, and the record is rewritten to 1 and 0. A
  // stored 5 selects nothing and stays 5. A stored -1 lands on entry 1 and becomes 1.
  struct Case {
    int stored;
    int entry;
    int axis;
  };
  const Case cases[] = {{0, 2, 0}, {1, 1, 1},  {2, 0, 2}, {3, 1, 1},
                        {4, 2, 0}, {5, -1, 5}, {-1, 1, 1}};
  OptionsRig rig;
  for (const Case& c : cases) {
    // The selection is cleared before each case, so a selection left over from the previous case
    // cannot pass for the expected one.
    rig.options.axisList->setCurrentIndex(-1);
    rig.preferences.defaultAxis = static_cast<std::int16_t>(c.stored);
    rig.options.setAxis(static_cast<std::int16_t>(c.stored));
    EXPECT_EQ(rig.options.axisList->currentIndex(), c.entry) << c.stored;
    EXPECT_EQ(rig.preferences.defaultAxis, c.axis) << c.stored;
  }
  EXPECT_EQ(rig.options.axisList->itemText(2), "3");
}

TEST(OptionsWindowTest, checkBoxesActAtOnceAndTheMarkerFollowsBoxSix)
{
  OptionsRig rig;
  OptionsWindow& o = rig.options;
  ASSERT_TRUE(fs::exists(rig.marker())) << "the first start writes the marker";
  fs::remove(rig.marker());
  rig.preferences.optionFlags[6] = true;
  // Syncing the boxes from the record ticks or unticks box 6 without touching the marker, either
  // way. Only a click on box 6 acts on the marker.
  o.setOptionBoxes();
  EXPECT_TRUE(o.optionBoxes[6]->isChecked());
  EXPECT_FALSE(fs::exists(rig.marker()));
  rig.preferences.optionFlags[6] = false;
  o.setOptionBoxes();
  EXPECT_FALSE(fs::exists(rig.marker()));
  EXPECT_FALSE(rig.preferences.optionFlags[6]);

  rig.open();
  o.pages->setCurrentIndex(2);
  // A click changes the record at once, without OK. The first click sets flag 6 and leaves no
  // marker, the second unticks it and writes the marker, and Cancel afterwards does not remove it.
  o.optionBoxes[6]->click();
  EXPECT_TRUE(rig.preferences.optionFlags[6]);
  EXPECT_FALSE(fs::exists(rig.marker()));
  o.optionBoxes[6]->click();
  EXPECT_TRUE(fs::exists(rig.marker()));
  o.cancelButton->click();
  EXPECT_TRUE(fs::exists(rig.marker()));

  // Tube length by unit cells.
  rig.open();
  // Box 8 switches tube length to unit cells. After OK, the stored flag string shows box 8 set
  // alongside box 7, which was ticked at first start. The length caption, the field (5), and the
  // material list (entry 0, disabled) follow.
  o.optionBoxes[8]->click();
  EXPECT_TRUE(rig.preferences.optionFlags[8]);
  o.okButton->click();
  EXPECT_EQ(rig.settings.values["WHITE"], "00000001100");
  EXPECT_EQ(test::fieldCaptions(*rig.mainWindow)[1]->text(), "Unit-cells");
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[2]->text(), "5");
  EXPECT_EQ(test::materialList(*rig.mainWindow)->currentIndex(), 0);
  EXPECT_FALSE(test::materialList(*rig.mainWindow)->isEnabled());
  // Five translational cells of (10,0), 40 atoms each.
  EXPECT_EQ(rig.status(2), std::to_string(5 * 40) + " Atoms");

  rig.open();
  // Unticking box 8 and pressing Apply brings back the length caption, and the 5 cells read back
  // as 25.
  o.optionBoxes[8]->click();
  o.applyButton->click();
  EXPECT_EQ(test::fieldCaptions(*rig.mainWindow)[1]->text(), "Tube length [A]");
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[2]->text(), "25");
}

// A first start ticks the LF box, so text files leave without CR; unticking it
// brings CR LF back, and the stored flags say so.
TEST(OptionsWindowTest, firstStartWritesLfLineEndsAndUntickingGivesCrLf)
{
  // Fresh user folders make this a first start; no view host is given.
  test::UserFolders folders;
  test::MainWindowRig rig({}, nullptr, folders.startup);
  OptionsWindow& o = *rig.mainWindow->optionsWindow();
  // At first start the stored flag string has position 7 set, matching the ticked LF box checked
  // next.
  EXPECT_EQ(rig.settings.values["WHITE"], "000000010000");
  EXPECT_TRUE(o.optionBoxes[7]->isChecked());
  // Answers the save dialog with a path and filter 1, triggers Export XMOL, and reads back the
  // bytes of the file, whose name is the chosen one with ".xmol" appended.
  const auto saveXmol = [&](const std::string& name) {
    rig.dialogs.answer(FileChoice{folders.exportFile(name), 1});
    rig.mainWindow->fileCommands().exportXmolAction->trigger();
    return test::readBytes(folders.exportFile(name + ".xmol"));
  };

  const std::string lf = saveXmol("lf");
  EXPECT_NE(lf.find('\n'), std::string::npos);
  EXPECT_EQ(lf.find('\r'), std::string::npos);

  rig.mainWindow->showPreferences();
  o.optionBoxes[7]->click();
  o.okButton->click();
  EXPECT_FALSE(rig.preferences.optionFlags[7]);
  EXPECT_EQ(rig.settings.values["WHITE"], "00000000000");
  // After unticking LF, the CR LF output with every CR removed equals the LF output, and it holds
  // as many CRs as LFs. So only the line ends differ.
  const std::string crlf = saveXmol("crlf");
  std::string stripped = crlf;
  std::erase(stripped, '\r');
  EXPECT_EQ(stripped, lf);
  EXPECT_EQ(std::count(crlf.begin(), crlf.end(), '\r'),
            std::count(crlf.begin(), crlf.end(), '\n'));
}

TEST(OptionsWindowTest, colourButtonsReachTheRecordAtApply)
{
  OptionsRig rig;
  OptionsWindow& o = rig.options;
  // Colour option 0 starts at this value, which the test names blue. It is also the initial colour
  // expected to be handed to the chooser.
  const std::uint32_t blue = 12155392;
  ASSERT_EQ(o.colorOption(0), blue);
  rig.open();
  // The fake chooser answers white (16777215 when packed). The click changes only the window's
  // copy; the record keeps blue until Apply. Cancel leaves the record as it was, while the window
  // still shows white when reopened.
  rig.colourChooser.answer(packColor(255, 255, 255));
  o.colourButtons[0]->click();
  EXPECT_EQ(rig.colourChooser.initials, std::vector<std::uint32_t>{blue});
  EXPECT_EQ(o.colorOption(0), 16777215u);
  EXPECT_EQ(rig.preferences.backgroundColor, blue);
  o.cancelButton->click();
  EXPECT_EQ(rig.preferences.backgroundColor, blue);
  rig.open();
  EXPECT_EQ(o.colorOption(0), 16777215u);

  // A cancelled chooser leaves option 1 at 255.
  rig.colourChooser.answer(std::nullopt);
  o.colourButtons[1]->click();
  EXPECT_EQ(o.colorOption(1), 255u);

  // Apply copies the window's colours into the record and into the store, which keeps them as
  // decimal text under COL0 and the following keys, with no message.
  o.applyButton->click();
  EXPECT_EQ(rig.preferences.backgroundColor, 16777215u);
  EXPECT_EQ(rig.settings.values["COL0"], "16777215");
  EXPECT_EQ(rig.preferences.site1Color, 255u);
  EXPECT_TRUE(rig.prompts.messages().empty());
}

TEST(OptionsWindowTest, typedValuesAtApply)
{
  OptionsRig rig;
  OptionsWindow& o = rig.options;
  rig.open();
  // A comma is accepted as the decimal sign, so "2,5" becomes 2.5 and is stored as "2.5". The
  // viewer path is trimmed of surrounding blanks, and the padding's first value becomes 7.
  o.generalFields[0]->setText("2,5");
  o.generalFields[1]->setText("7");
  o.viewerPathFields[2]->setText("  /usr/bin/jmol  ");
  o.applyButton->click();
  EXPECT_EQ(rig.preferences.rotationStep, 2.5f);
  EXPECT_EQ(rig.settings.values["INP1"], "2.5");
  EXPECT_EQ(rig.preferences.cifPadding, (std::array<float, 3>{7, 5, 0}));
  EXPECT_EQ(rig.preferences.viewerPaths[2], "/usr/bin/jmol");
  EXPECT_EQ(rig.preferences.protrudeDz, 4.0f);

  // Text that is no number becomes 0 and is stored as "0", without any message.
  o.generalFields[0]->setText("abc");
  o.applyButton->click();
  EXPECT_EQ(rig.preferences.rotationStep, 0.0f);
  EXPECT_EQ(rig.settings.values["INP1"], "0");

  // Failures reach the user once; the choice holds for the run.
  rig.settings.syncFails = true;
  // With sync failing, the value still reaches the record. The single message names the fake
  // store's location, here "memory".
  o.generalFields[0]->setText("3");
  o.applyButton->click();
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, "The settings could not be saved to memory.");
  EXPECT_EQ(rig.preferences.rotationStep, 3.0f);
}

TEST(OptionsWindowTest, viewerChooser)
{
  OptionsRig rig;
  OptionsWindow& o = rig.options;
  rig.open();
  // The fake dialog answers with a path and filter 1, and the browse button fills field 1. An
  // empty path and a cancelled dialog both leave the field as it was. All three browse clicks open
  // the dialog, each with the same title, start folder and filter.
  rig.dialogs.answer(FileChoice{"/usr/bin/rasmol", 1});
  o.browseButtons[1]->click();
  EXPECT_EQ(o.viewerPathFields[1]->text(), "/usr/bin/rasmol");
  rig.dialogs.answer(FileChoice{"", 1});
  o.browseButtons[1]->click();
  rig.dialogs.answer(std::nullopt);
  o.browseButtons[1]->click();
  EXPECT_EQ(o.viewerPathFields[1]->text(), "/usr/bin/rasmol");
  ASSERT_EQ(rig.dialogs.calls.size(), 3u);
  EXPECT_EQ(rig.dialogs.calls[0].title, "Select Viewer Program");
  EXPECT_EQ(rig.dialogs.calls[0].folder, "/usr/bin");
  EXPECT_EQ(rig.dialogs.calls[0].filter, "All files (*)|*");
}

TEST(OptionsWindowTest, axisListResetsThePoseOnlyWhileShown)
{
  OptionsRig rig;
  OptionsWindow& o = rig.options;
  Scene& scene = rig.mainWindow->scene();
  // zoomReset fixes the starting pose, and rotate90 moves away from it. Calling setAxis while the
  // window is hidden records the axis but leaves the pose turned. Choosing list entry 2 while the
  // window is shown records axis 0 and resets the pose to the start.
  scene.zoomReset(1);
  const auto start = poseOf(scene);
  scene.rotate90(0);
  const auto turned = poseOf(scene);
  ASSERT_NE(turned, start);
  o.setAxis(1);
  EXPECT_EQ(poseOf(scene), turned);
  EXPECT_EQ(rig.preferences.defaultAxis, 1);

  rig.open();
  o.axisList->setCurrentIndex(2);
  EXPECT_EQ(rig.preferences.defaultAxis, 0);
  EXPECT_EQ(poseOf(scene), start);
}

TEST(OptionsWindowTest, atomColourDialog)
{
  OptionsRig rig;
  AtomColourDialog dialog(rig.mainWindow->commandContext(), &rig.options);
  EXPECT_EQ(dialog.windowTitle(), " Atom Colors");
  QTableWidget& table = *dialog.table;
  // One row per element from 1 to 89. Column 0 holds the padded number and symbol, and column 1's
  // background holds the element's colour; rows 0, 5 and 6 are checked.
  ASSERT_EQ(table.rowCount(), 89);
  ASSERT_EQ(table.columnCount(), 2);
  EXPECT_EQ(table.item(0, 0)->text(), "  1   H");
  EXPECT_EQ(table.item(5, 0)->text(), "  6   C");
  EXPECT_EQ(table.item(88, 0)->text(), " 89   Ac");
  EXPECT_EQ(table.item(0, 1)->background().color(), QColor(255, 255, 255));
  EXPECT_EQ(table.item(5, 1)->background().color(), QColor(103, 103, 103));
  EXPECT_EQ(table.item(6, 1)->background().color(), QColor(0, 0, 255));

  Scene& scene = rig.mainWindow->scene();
  // Row 7 and scene atom index 7 are the same entry. Both clicks hand the chooser the current
  // colour. A cancelled chooser changes nothing, while an answer sets the scene's colour and row
  // 7's background.
  const std::uint32_t before = scene.getAtomColor(7);
  rig.colourChooser.answer(std::nullopt);
  emit table.cellClicked(7, 0);
  EXPECT_EQ(scene.getAtomColor(7), before);
  rig.colourChooser.answer(packColor(10, 20, 30));
  emit table.cellClicked(7, 0);
  EXPECT_EQ(rig.colourChooser.initials, (std::vector<std::uint32_t>{before, before}));
  EXPECT_EQ(scene.getAtomColor(7), packColor(10, 20, 30));
  EXPECT_EQ(table.item(7, 0)->background().color(), QColor(10, 20, 30));

  // Apply rebuilds the tube from the fields.
  rig.setField(0, "12");
  dialog.applyCloseButtons[0]->click();
  // rfind with position 0 succeeds only at the start, so the status must begin with "(12,0)".
  EXPECT_EQ(rig.status(0).rfind("(12,0)", 0), 0u) << rig.status(0);
}

TEST(OptionsWindowTest, atomColoursOpenModalOverTheOptionsWindow)
{
  OptionsRig rig;
  rig.open();
  QString title;
  QWidget* owner = nullptr;
  // Clicking the button blocks until the modal dialog closes. This zero-delay timer runs inside
  // the dialog's loop, records its title and parent, and closes it so that click returns. If no
  // modal widget is open, the title stays empty.
  QTimer::singleShot(0, [&] {
    if (QWidget* shown = QApplication::activeModalWidget()) {
      title = shown->windowTitle();
      owner = shown->parentWidget();
      shown->close();
    }
  });
  rig.options.atomColoursButton->click();
  EXPECT_EQ(title, " Atom Colors");
  EXPECT_EQ(owner, &rig.options);
}

// A colour button and an atom's colour cell show the stored colour exactly;
// the chosen cell is marked by a frame that leaves its colour in view.
TEST(OptionsWindowTest, swatchesShowTheirColourExactly)
{
  OptionsRig rig;
  OptionsWindow& o = rig.options;
  rig.open();
  o.pages->setCurrentIndex(1);
  rig.colourChooser.answer(packColor(255, 0, 0));
  // The chooser answers red. processEvents lets the button repaint, and the centre pixel of its
  // image must then be exactly red.
  QTest::mouseClick(o.colourButtons[0], Qt::LeftButton);
  QApplication::processEvents();
  const QImage face = o.colourButtons[0]->grab().toImage();
  EXPECT_EQ(QColor(face.pixel(face.width() / 2, face.height() / 2)), QColor(255, 0, 0));

  QColor cellColour;
  QColor cellCentre;
  QColor cellEdge;
  QColor highlight;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<AtomColourDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr)
      return;
    QTableWidget& table = *dialog->table;
    table.setCurrentCell(5, 1);
    QApplication::processEvents();
    const QRect cell = table.visualItemRect(table.item(5, 1));
    const QImage shown = table.viewport()->grab().toImage();
    cellColour = table.item(5, 1)->background().color();
    cellCentre = QColor(shown.pixel(cell.center()));
    cellEdge = QColor(shown.pixel(cell.left() + 1, cell.center().y()));
    highlight = table.palette().color(QPalette::Highlight);
    dialog->close();
  });
  o.atomColoursButton->click();
  ASSERT_TRUE(cellColour.isValid()) << "the atom colours did not open";
  EXPECT_EQ(cellCentre, cellColour);
  EXPECT_EQ(cellEdge, highlight);
}

TEST(OptionsWindowTest, startStyleAndHoveredButtons)
{
  // The current style is kept so it can be restored at the end. With true, the style set just
  // before stays; with false, it becomes fusion.
  const QString beforeName = QApplication::style()->name();
  QApplication::setStyle(QStringLiteral("windows"));
  chooseStartStyle(true);
  EXPECT_EQ(QApplication::style()->name(), "windows");

  // Only push buttons, plain or checkable, are marked.
  QWidget window;
  auto* plain = new QPushButton(&window);
  auto* checkable = new QPushButton(&window);
  checkable->setCheckable(true);
  auto* box = new QCheckBox(&window);
  auto* option = new QRadioButton(&window);
  // enableButtonHover sets hover on push buttons under the widget, checkable or not, but not on
  // check boxes or radio buttons.
  enableButtonHover(&window);
  EXPECT_TRUE(plain->testAttribute(Qt::WA_Hover));
  EXPECT_TRUE(checkable->testAttribute(Qt::WA_Hover));
  EXPECT_FALSE(box->testAttribute(Qt::WA_Hover));
  EXPECT_FALSE(option->testAttribute(Qt::WA_Hover));
  {
    // A start with styledButtons gives the options window's OK button hover, and a default start
    // does not. The braces end both rigs before the style changes.
    StartupState themedStart;
    themedStart.styledButtons = true;
    test::MainWindowRig themed({}, nullptr, themedStart);
    EXPECT_TRUE(themed.mainWindow->optionsWindow()->okButton->testAttribute(Qt::WA_Hover));
    test::MainWindowRig unthemed;
    EXPECT_FALSE(unthemed.mainWindow->optionsWindow()->okButton->testAttribute(Qt::WA_Hover));
  }

  chooseStartStyle(false);
  EXPECT_EQ(QApplication::style()->name(), "fusion");

  OptionsRig rig;
  QPushButton& button = *rig.options.applyButton;
  enableButtonHover(&rig.options);
  EXPECT_TRUE(button.testAttribute(Qt::WA_Hover));
  const QImage rest = button.grab().toImage();
  // Faking WA_UnderMouse draws the hovered look without a real mouse. The two images must differ,
  // which shows hover changes the drawing under fusion.
  button.setAttribute(Qt::WA_UnderMouse, true);
  const QImage hot = button.grab().toImage();
  button.setAttribute(Qt::WA_UnderMouse, false);
  EXPECT_NE(rest, hot);
  QApplication::setStyle(beforeName);
}

} // namespace
} // namespace tarvek
