// Moving between imports, parts, tools and virus mode leaves the main window
// in the mode it is in: title, panels, controls and questions.
#include "main_window_rig.h"
#include "modal_dialog.h"
#include "scene/scene_object.h"
#include "shell/collapsible_frame.h"
#include "shell/file_commands.h"
#include "shell/special_commands.h"
#include "shell/tool_commands.h"
#include "support/click_menu.h"
#include "tools/bond_range_window.h"
#include "tools/builder_dialogs.h"
#include "tools/icosahedral_cage_window.h"
#include "tools/radius_calculator_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>

#include <fstream>
#include <functional>

namespace tarvek {
namespace {

using test::MainWindowRig;

QAction* toolItem(MainWindow& mainWindow, const char* caption)
{
  for (QAction* action : test::toolsMenu(mainWindow)->actions()) {
    if (action->text().trimmed() == QLatin1String(caption))
      return action;
  }
  return nullptr;
}

QAction* partItem(MainWindow& mainWindow, const char* caption)
{
  for (QAction* action : mainWindow.specialCommands().partLibraryActions) {
    if (action != nullptr && action->text() == QLatin1String(caption))
      return action;
  }
  return nullptr;
}

void showCage(MainWindowRig& rig)
{
  toolItem(*rig.mainWindow, "Virus Geometries")->trigger();
  QTest::mouseClick(rig.mainWindow->toolCommands().virusWindow()->createButton, Qt::LeftButton);
  ASSERT_EQ(rig.model.structureKind, StructureKind::VirusCage);
  ASSERT_TRUE(test::typePanel(*rig.mainWindow)->isHidden());
}

std::size_t questionsAsked(const MainWindowRig& rig, const std::string& text)
{
  std::size_t n = 0;
  for (const auto& call : rig.prompts.calls)
    n += call.text == text ? 1 : 0;
  return n;
}

// The toolbar action's widget as the user sees it: its place in the toolbar.
bool bondControlsShown(MainWindow& mainWindow)
{
  return test::bondControls(mainWindow)->isVisible() && test::displayBoxes(mainWindow)[1]->isVisibleTo(test::mainToolBar(mainWindow));
}

// A part shown over an XMOL import is a part: its title, the part question
// on Run, and No keeps it. The Bonds box and width list hide while it is
// shown and come back after it.
TEST(WindowModesTest, partAfterAnXmolImport)
{
  MainWindowRig rig;
  const std::string xmol = rig.temp.path("chain.xmol");
  std::ofstream(xmol, std::ios::binary) << "3\r\nchain\r\nC 0 0 0\r\nC 1.4 0 0\r\nC 2.8 0 0\r\n";
  rig.dialogs.answer(FileChoice{xmol, 1});
  rig.prompts.answerYesNo(false);
  rig.mainWindow->fileCommands().importXmolAction->trigger();
  ASSERT_EQ(rig.mainWindow->state().shownFrom, StructureSource::XmolImport);
  ASSERT_TRUE(bondControlsShown(*rig.mainWindow));

  partItem(*rig.mainWindow, "Benzene")->trigger();
  EXPECT_EQ(rig.mainWindow->titleText(), "Benzene (IMM)");
  EXPECT_NE(rig.mainWindow->state().shownFrom, StructureSource::XmolImport);
  EXPECT_FALSE(bondControlsShown(*rig.mainWindow));

  rig.prompts.calls.clear();
  rig.prompts.answerYesNo(false);
  rig.pressCalculate();
  EXPECT_EQ(questionsAsked(rig, "Leave Import Mode?"), 1u);
  EXPECT_EQ(questionsAsked(rig, "Leave Xmol Import Mode?"), 0u);
  EXPECT_TRUE(rig.model.partsFlag);
  EXPECT_EQ(rig.model.atomCount, 12);
  EXPECT_EQ(rig.mainWindow->titleText(), "Benzene (IMM)");

  rig.prompts.answerYesNo(true);
  rig.pressCalculate();
  EXPECT_FALSE(rig.model.partsFlag);
  EXPECT_TRUE(bondControlsShown(*rig.mainWindow));
}

// Leaving a shown part (by the next XMOL import or the next build) gives
// back the look chosen before it: the Atoms box and the radius list usable,
// the radius, the atoms on or off and the projection, for the builds after
// it too; a radius chosen while the part was shown stands.
TEST(WindowModesTest, leavingAPartGivesBackTheLookChosenBefore)
{
  const auto showPart = [](MainWindowRig& rig) {
    QAction* pyrene = nullptr;
    for (QAction* action : rig.mainWindow->specialCommands().partLibraryActions)
      pyrene = action != nullptr && action->text().trimmed() == QLatin1String("Pyrene") ? action : pyrene;
    ASSERT_NE(pyrene, nullptr);
    ASSERT_TRUE(test::clickMenuPath(*rig.mainWindow, {QStringLiteral("&File"), QStringLiteral("Import Structure"),
                                                      QStringLiteral("Import IMM PDB"), pyrene->text()}));
    ASSERT_TRUE(rig.model.partsFlag);
  };
  const auto run = [](MainWindowRig& rig) {
    rig.prompts.answerYesNo(true);
    rig.pressCalculate();
  };
  struct Look {
    const char* name;
    std::function<void(MainWindowRig&)> choose;
  };
  const Look looks[] = {
      {"70 %", [](MainWindowRig& rig) {
         ASSERT_TRUE(test::clickListEntry(*test::sizeLists(*rig.mainWindow)[0], QStringLiteral("70%")));
       }},
      {"wire-frame",
       [](MainWindowRig& rig) {
         ASSERT_TRUE(test::clickMenuPath(*rig.mainWindow, {QStringLiteral("&View"), QStringLiteral("Wire-Frame Model")}));
       }},
  };
  struct Next {
    const char* name;
    std::function<void(MainWindowRig&)> leave;
  };
  const Next nexts[] = {
      {"Import Xmol Data",
       [](MainWindowRig& rig) {
         const std::string xmol = rig.temp.path("chain.xmol");
         std::ofstream(xmol, std::ios::binary) << "3\r\nchain\r\nC 0 0 0\r\nC 1.4 0 0\r\nC 2.8 0 0\r\n";
         rig.dialogs.answer(FileChoice{xmol, 1});
         rig.prompts.answerYesNo(false);
         ASSERT_TRUE(test::clickMenuPath(*rig.mainWindow, {QStringLiteral("&File"), QStringLiteral("Import Structure"),
                                                           QStringLiteral("Import Xmol Data")}));
         ASSERT_EQ(rig.mainWindow->state().shownFrom, StructureSource::XmolImport);
       }},
      {"Run", run},
  };
  for (const Look& look : looks) {
    for (const Next& next : nexts) {
      const std::string row = std::string(look.name) + ", part, " + next.name;
      MainWindowRig rig;
      MainWindow& w = *rig.mainWindow;
      look.choose(rig);
      const QString radius = test::sizeLists(w)[0]->currentText();
      const bool atoms = test::displayBoxes(w)[0]->isChecked();
      const DisplaySettings before = rig.display;
      showPart(rig);
      ASSERT_FALSE(test::displayBoxes(w)[0]->isEnabled()) << row;
      ASSERT_EQ(test::sizeLists(w)[0]->currentText(), QStringLiteral("100%")) << row;

      next.leave(rig);
      // What the user sees once the window's events have run.
      QCoreApplication::processEvents();
      EXPECT_FALSE(rig.model.partsFlag) << row;
      EXPECT_TRUE(test::displayBoxes(w)[0]->isEnabled()) << row;
      EXPECT_TRUE(test::sizeLists(w)[0]->isEnabled()) << row;
      EXPECT_TRUE(bondControlsShown(w)) << row;
      EXPECT_EQ(test::sizeLists(w)[0]->currentText(), radius) << row;
      EXPECT_EQ(test::displayBoxes(w)[0]->isChecked(), atoms) << row;
      EXPECT_EQ(rig.display.atomsShown, before.atomsShown) << row;
      EXPECT_EQ(rig.display.bondsShown, before.bondsShown) << row;
      EXPECT_EQ(rig.display.orthoProjection, before.orthoProjection) << row;

      run(rig);
      EXPECT_EQ(rig.model.structureKind, StructureKind::Tube) << row;
      EXPECT_FLOAT_EQ(rig.display.atomRadiusScale, before.atomRadiusScale) << row;
      EXPECT_EQ(rig.display.atomsShown, before.atomsShown) << row;
      EXPECT_EQ(rig.status(1), "Atom Radius " + radius.toStdString()) << row;
    }
  }

  MainWindowRig rig;
  showPart(rig);
  ASSERT_TRUE(test::clickListEntry(*test::sizeLists(*rig.mainWindow)[0], QStringLiteral("150%")));
  run(rig);
  EXPECT_EQ(test::sizeLists(*rig.mainWindow)[0]->currentText(), QStringLiteral("150%"));
  EXPECT_FLOAT_EQ(rig.display.atomRadiusScale, 1.5f);
}

// Virus mode hides the panels; picking another type shows them again, and
// the radius calculator's View builds its walls from a cage without a
// question.
TEST(WindowModesTest, leavingVirusMode)
{
  {
    MainWindowRig rig;
    showCage(rig);
    // The list is hidden with the panels: a command chooses the type.
    rig.mainWindow->chooseType(typeEntryOfKind(StructureKind::Tube));
    EXPECT_FALSE(test::typePanel(*rig.mainWindow)->isHidden());
    EXPECT_FALSE(test::tubePanel(*rig.mainWindow)->isHidden());
    EXPECT_EQ(rig.model.structureKind, StructureKind::Tube);
  }
  MainWindowRig rig;
  showCage(rig);
  rig.prompts.calls.clear();
  toolItem(*rig.mainWindow, "Radius-Calculator")->trigger();
  RadiusCalculatorWindow& calculator = *rig.mainWindow->toolCommands().radiusCalculatorWindow();
  calculator.sequenceField->setText(QStringLiteral("5,5 10,10"));
  QTest::mouseClick(calculator.commandButtons[2], Qt::LeftButton);
  EXPECT_TRUE(rig.prompts.calls.empty()) << rig.prompts.calls.front().text;
  EXPECT_EQ(rig.model.structureKind, StructureKind::Tube);
  EXPECT_EQ(test::structureTypeList(*rig.mainWindow)->currentText(), "Nano - Tube");
  EXPECT_EQ(rig.mainWindow->scene().atomListCount(), 2);
  EXPECT_FALSE(test::typePanel(*rig.mainWindow)->isHidden());
}

// Capped (10,10) shows (10,10) in the panel; Multi-Layer Graphene leaves no
// sheet width of an earlier build in the first status panel.
TEST(WindowModesTest, panelsShowWhatWasBuilt)
{
  MainWindowRig rig;
  SpecialCommands& special = rig.mainWindow->specialCommands();
  special.capChooser = [] { return std::int16_t(2); };
  special.cappedTubeActions[4]->trigger();
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[0]->text(), "10");
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[1]->text(), "10");
  EXPECT_EQ(rig.model.tubeN, 10);
  EXPECT_EQ(rig.model.tubeM, 10);

  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Graphene Sheet")));
  ASSERT_EQ(rig.status(0).rfind("Sheet Width", 0), 0u) << rig.status(0);
  rig.display.orthoProjection = true;
  test::whenShown<GrapheneLayersDialog>([](GrapheneLayersDialog& d) {
    d.layerFields[0]->setText(QStringLiteral("20"));
    d.layerFields[1]->setText(QStringLiteral("15"));
    d.layerFields[2]->setText(QStringLiteral("2"));
    d.stackingOptions[0]->click();
    d.okButton->click();
  });
  special.grapheneLayersAction->trigger();
  EXPECT_EQ(rig.status(0).find("Sheet Width"), std::string::npos) << rig.status(0);
}

// Recalculate Bonds on a three-wall tube keeps every wall, and each gets its
// bonds; a three-wall tube over 3000 atoms a wall asks about bonds once, and
// No builds every wall without them.
TEST(WindowModesTest, structuresOfSeveralParts)
{
  {
    MainWindowRig rig;
    rig.setField(4, "3");
    rig.pressCalculate();
    const Scene& scene = rig.mainWindow->scene();
    ASSERT_EQ(scene.atomListCount(), 3);
    const std::int32_t atoms = scene.drawnAtomCount;
    const std::int32_t bonds = scene.drawnBondCount;
    toolItem(*rig.mainWindow, "Recalculate Bonds")->trigger();
    BondRangeWindow* window = rig.mainWindow->toolCommands().bondRangeWindow();
    ASSERT_NE(window, nullptr);
    window->rangeFields[0]->setText(QStringLiteral("1.3"));
    window->rangeFields[1]->setText(QStringLiteral("1.5"));
    QTest::mouseClick(window->rangeButtons[3], Qt::LeftButton);
    EXPECT_EQ(scene.atomListCount(), 3);
    EXPECT_EQ(scene.drawnAtomCount, atoms);
    EXPECT_EQ(scene.drawnBondCount, bonds);
    EXPECT_EQ(rig.status(3), std::to_string(bonds) + " Bonds");
  }
  MainWindowRig rig;
  rig.setField(2, "400");
  rig.setField(4, "3");
  rig.prompts.answerYesNo(false);
  rig.pressCalculate();
  EXPECT_EQ(questionsAsked(rig, ">3000 Atoms. Do you still wish to create bonds?"), 1u);
  const Scene& scene = rig.mainWindow->scene();
  EXPECT_EQ(scene.atomListCount(), 3);
  EXPECT_GT(scene.drawnAtomCount, 3 * 3000);
  EXPECT_EQ(scene.drawnBondCount, 0);
}

// A tube too long to show, not saved, is built again at 25 A, whose bond
// question is asked once and answered for it.
TEST(WindowModesTest, theShortenedTubeAsksAboutBondsOnce)
{
  MainWindowRig rig;
  rig.setField(0, "100");
  rig.setField(1, "100");
  rig.setField(2, "600");
  rig.prompts.answerYesNo(false);
  rig.prompts.answerYesNo(true);
  rig.pressCalculate();
  EXPECT_EQ(questionsAsked(rig, ">3000 Atoms. Do you still wish to create bonds?"), 1u);
  EXPECT_EQ(questionsAsked(rig, "Tube longer than 500 A (too large for display).\r\n"
                                "Do you wish to save coordinates?"),
            1u);
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[2]->text().toStdString(), "25");
  const Scene& scene = rig.mainWindow->scene();
  EXPECT_GT(scene.drawnAtomCount, 3000);
  EXPECT_GT(scene.drawnBondCount, scene.drawnAtomCount);
}

} // namespace
} // namespace tarvek
