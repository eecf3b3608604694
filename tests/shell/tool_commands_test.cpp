// The Tools menu's tool windows, opened from the main window as a user does.
#include "main_window_rig.h"

#include "imaging/atom_grid.h"
#include "imaging/ui/digitiser_window.h"
#include "shell/file_commands.h"
#include "shell/tool_commands.h"
#include "shell/tools_menu.h"
#include "support/click_drawn.h"
#include "support/scratch_dir.h"
#include "tools/nano_hole_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tarvek {
namespace {

using test::MainWindowRig;

QAction* menuItem(QMenu* menu, const char* caption)
{
  for (QAction* action : menu->actions()) {
    if (action->text() == QString::fromLatin1(caption))
      return action;
  }
  return nullptr;
}

QString menuText(const QMenu& menu)
{
  QStringList items;
  for (const QAction* action : menu.actions())
    items << (action->isSeparator() ? QStringLiteral("|") : action->text());
  return items.join(QLatin1Char(' '));
}

// Items take their fixed places whatever part of the window adds them
// first, with one separator between blocks and none at either end; items of
// the same place keep the order they came in.
TEST(ToolsMenuTest, itemsTakeTheirPlacesWhateverTheOrderTheyComeIn)
{
  QMenu tools;
  addToolItem(tools, ToolItem::Preferences, QStringLiteral("P"));
  addToolItem(tools, ToolItem::VirusGeometries, QStringLiteral("V"));
  addToolItem(tools, ToolItem::LaunchViewer, QStringLiteral("M"));
  addToolItem(tools, ToolItem::XySheetGenerator, QStringLiteral("X"));
  addToolItem(tools, ToolItem::LaunchViewer, QStringLiteral("D"));
  addToolItem(tools, ToolItem::MultiLayerGraphene, QStringLiteral("G"));
  addToolItem(tools, ToolItem::BrowseImageFolder, QStringLiteral("B"));
  addToolItem(tools, ToolItem::LaunchPovRay, QStringLiteral("L"));
  EXPECT_EQ(menuText(tools), QStringLiteral("L M D B | X G V | P"));
}

// The whole menu as the window builds it.
TEST(ToolsMenuTest, mainWindowToolsMenuReadsInItsFixedOrder)
{
  MainWindowRig rig;
  const QStringList expected = {
      QStringLiteral("Launch &POV-Ray"),    QStringLiteral("Launch &MOL Viewer"),
      QStringLiteral("Launch &PDB Viewer"), QStringLiteral("Launch &CIF Viewer"),
      QStringLiteral("Launch &VRML Viewer"), QStringLiteral("Save Image Sequence"),
      QStringLiteral("Browse Image Folder"), QStringLiteral("|"),
      QStringLiteral("XY-Sheet Generator"), QStringLiteral("Radius-Calculator"),
      QStringLiteral("Recalculate Bonds "), QStringLiteral("Nano-Hole Array"),
      QStringLiteral("Multi-Layer Graphene"), QStringLiteral("Virus Geometries"),
      QStringLiteral("|"),                  QStringLiteral("&Preferences ..."),
  };
  EXPECT_EQ(menuText(*test::toolsMenu(*rig.mainWindow)), expected.join(QLatin1Char(' ')));
}

// One digitiser serves every opening: made over the main window's place
// and size, a window of its own that the main window keeps.
TEST(ToolCommandsTest, xySheetGeneratorOpensOneDigitiserOverTheMainWindow)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  QAction* item = menuItem(test::toolsMenu(mainWindow), "XY-Sheet Generator");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item, mainWindow.toolCommands().xySheetAction);
  EXPECT_EQ(mainWindow.toolCommands().digitiserWindow(), nullptr);

  item->trigger();
  DigitiserWindow* window = mainWindow.toolCommands().digitiserWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->parentWidget(), nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("XY - Sheet Generator"));
  EXPECT_EQ(window->geometry(), mainWindow.geometry());

  window->atomDiameterField->setText(QStringLiteral("7"));
  window->close();
  EXPECT_FALSE(window->isVisible());
  item->trigger();
  EXPECT_EQ(mainWindow.toolCommands().digitiserWindow(), window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->atomDiameterField->text(), QStringLiteral("7"));
}

// The atoms a search found, saved by the digitiser, come back through
// File › Import XY Data as a flat sheet of as many atoms.
TEST(ToolCommandsTest, savedSearchImportsAsASheet)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  test::ScratchDir dir;
  const std::filesystem::path picture = dir.file("grid.bmp");
  ASSERT_TRUE(test::writeGridBmp(picture));
  mainWindow.toolCommands().xySheetAction->trigger();
  DigitiserWindow& window = *mainWindow.toolCommands().digitiserWindow();
  rig.dialogs.answer(FileChoice{picture.string(), 1});
  QTest::mouseClick(window.toolButtons[0], Qt::LeftButton);
  window.atomDiameterField->setText(QStringLiteral("12"));
  QTest::mouseClick(window.toolButtons[2], Qt::LeftButton);
  ASSERT_EQ(window.statusPanels[0]->text(), QStringLiteral("20 atoms"));
  const std::filesystem::path saved = dir.file("atoms.xy");
  rig.dialogs.answer(FileChoice{saved.string(), 1});
  QTest::mouseClick(window.toolButtons[1], Qt::LeftButton);
  ASSERT_TRUE(std::filesystem::exists(saved));

  rig.dialogs.answer(FileChoice{saved.string(), 1});
  rig.prompts.answerYesNo(false);
  mainWindow.fileCommands().importXyAction->trigger();
  EXPECT_TRUE(rig.prompts.messages().empty());
  EXPECT_EQ(mainWindow.state().xyFileName, saved.string());
  EXPECT_EQ(rig.model.structureKind, StructureKind::TubeSheet);
  EXPECT_EQ(rig.model.sheetCount, 20);
  EXPECT_EQ(rig.status(2), "20 Atoms");
}

// The nano-hole window replaces the minimised main window until it closes;
// one window serves every opening.
TEST(ToolCommandsTest, nanoHoleArrayMinimisesTheMainWindowUntilClosed)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  mainWindow.setWindowIcon(QIcon(QPixmap(16, 16)));
  QAction* item = menuItem(test::toolsMenu(mainWindow), "Nano-Hole Array");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item, mainWindow.toolCommands().nanoHoleAction);
  item->trigger();
  EXPECT_TRUE(mainWindow.windowState() & Qt::WindowMinimized);
  NanoHoleWindow* window = mainWindow.toolCommands().nanoHoleWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->parentWidget(), nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Nano-Hole Array Generator (Multi-Grid Method)"));
  EXPECT_EQ(window->windowIcon().cacheKey(), mainWindow.windowIcon().cacheKey());
  EXPECT_EQ(window->statusPanels[2]->text(), QStringLiteral("705 tiles"));

  // Help opens the manual through the main window.
  test::clickDrawn(*window->toolBar, *window->toolButtons[5]);
  ASSERT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_TRUE(rig.desktopOpener.calls[0].target.ends_with("/help/index.html")) << rig.desktopOpener.calls[0].target;

  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(mainWindow.windowState() & Qt::WindowMinimized);
  item->trigger();
  EXPECT_EQ(mainWindow.toolCommands().nanoHoleWindow(), window);
  EXPECT_TRUE(window->isVisible());
  window->close();
}

// The holes saved in the plain layout come back through File › Import XY
// Data as a flat sheet of one atom per hole.
TEST(ToolCommandsTest, savedHolesImportAsASheet)
{
  MainWindowRig rig;
  MainWindow& mainWindow = *rig.mainWindow;
  test::ScratchDir dir;
  mainWindow.toolCommands().nanoHoleAction->trigger();
  NanoHoleWindow& window = *mainWindow.toolCommands().nanoHoleWindow();
  const std::filesystem::path saved = dir.file("holes.xy");
  rig.dialogs.answer(FileChoice{saved.string(), 1});
  test::clickDrawn(*window.toolBar, *window.toolButtons[2]);
  ASSERT_TRUE(std::filesystem::exists(saved));
  window.close();

  rig.dialogs.answer(FileChoice{saved.string(), 1});
  rig.prompts.answerYesNo(false);
  mainWindow.fileCommands().importXyAction->trigger();
  EXPECT_TRUE(rig.prompts.messages().empty());
  EXPECT_EQ(rig.model.structureKind, StructureKind::TubeSheet);
  EXPECT_EQ(rig.model.sheetCount, 570);
}

} // namespace
} // namespace tarvek
