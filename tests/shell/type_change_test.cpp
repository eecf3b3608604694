// Choosing a structure type after a special build or an import: the chosen type alone is shown and built, an import's entry imports.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/collapsible_frame.h"
#include "shell/special_commands.h"
#include "support/click_menu.h"
#include "support/fake_file_dialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tarvek {
namespace {

using test::clickDrawn;
using test::clickListEntry;
using test::clickMenuPath;
using test::MainWindowRig;

// Types a value into a parameter field with the mouse and keyboard, its
// panel expanded first, and ends it with Enter (which recomputes).
void enterField(MainWindowRig& rig, int index, const QString& text)
{
  QLineEdit& field = *test::parameterFields(*rig.mainWindow)[index];
  auto* panel = dynamic_cast<CollapsibleFrame*>(field.parentWidget());
  ASSERT_NE(panel, nullptr);
  if (!panel->expandedCaption())
    clickDrawn(*panel->captionLabel());
  ASSERT_TRUE(panel->expandedCaption());
  clickDrawn(field);
  QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(&field, text);
  QTest::keyClick(&field, Qt::Key_Return);
}

struct SpecialBuild {
  const char* name;
  // The type list's entry while the build is shown.
  const char* shownType;
  TubeVariant variant;
  // Atom lists the scene holds for the build: one per wall, cone or tube.
  std::int32_t passes;
  std::function<void(MainWindowRig&)> run;
};

const SpecialBuild kBuilds[] = {
    {"bundle", "Nano - Tube", TubeVariant::Bundle, 7,
     [](MainWindowRig& rig) {
       rig.prompts.answerInput("1");
       clickMenuPath(*rig.mainWindow, {"&Special", "Tube Bundle"});
     }},
    {"capped preset", "Nano - Tube", TubeVariant::CappedPreset, 1,
     [](MainWindowRig& rig) {
       rig.mainWindow->specialCommands().capChooser = [] { return std::int16_t(0); };
       clickMenuPath(*rig.mainWindow, {"&Special", "Capped Tube", "Capped (9,0) Tube"});
     }},
    {"custom wall list", "Nano - Tube", TubeVariant::WallList, 3,
     [](MainWindowRig& rig) {
       rig.prompts.answerInput("(5,5) (10,10) (15,15)");
       clickMenuPath(*rig.mainWindow, {"&Special", "Custom MWNT"});
     }},
    {"multi-wall", "Nano - Tube", TubeVariant::MultiWall, 3, [](MainWindowRig& rig) { enterField(rig, 4, "3"); }},
    {"stacked cones", "Nano - Cone", TubeVariant::MultiWall, 3,
     [](MainWindowRig& rig) {
       clickListEntry(*test::structureTypeList(*rig.mainWindow), "Nano - Cone");
       enterField(rig, 8, "3");
     }},
};

const char* const kNextTypes[] = {"Nano - Tube", "Graphene Sheet", "Nano - Cone", "Cone - Sheet",
                                  "Bucky - Ball"};

// Every special build followed by every other computed type: the chosen
// type is the one shown and titled, it is built as one structure without a
// question of the build before, and the toolbar's Run builds the same.
TEST(TypeChangeTest, theChosenTypeEndsTheSpecialBuild)
{
  for (const SpecialBuild& build : kBuilds) {
    for (const char* next : kNextTypes) {
      if (std::string(next) == build.shownType)
        continue;
      const std::string pair = std::string(build.name) + " -> " + next;
      MainWindowRig rig;
      MainWindow& mainWindow = *rig.mainWindow;
      build.run(rig);
      ASSERT_EQ(rig.model.tubeVariant, build.variant) << pair;
      ASSERT_EQ(mainWindow.scene().atomListCount(), build.passes) << pair;
      ASSERT_EQ(test::structureTypeList(mainWindow)->currentText().toStdString(), build.shownType) << pair;

      const std::size_t asked = rig.prompts.calls.size();
      ASSERT_TRUE(clickListEntry(*test::structureTypeList(mainWindow), next)) << pair;
      EXPECT_EQ(test::structureTypeList(mainWindow)->currentText().toStdString(), next) << pair;
      EXPECT_EQ(mainWindow.titleText().toStdString(), next) << pair;
      EXPECT_EQ(rig.model.structureKind, kindOfTypeEntry(test::structureTypeList(mainWindow)->findText(next))) << pair;
      EXPECT_EQ(mainWindow.scene().atomListCount(), 1) << pair;
      EXPECT_EQ(rig.prompts.calls.size(), asked) << pair;
      const std::int32_t atoms = mainWindow.scene().drawnAtomCount;
      EXPECT_EQ(rig.status(2), std::to_string(atoms) + " Atoms") << pair;
      if (std::string(next) == "Nano - Cone") {
        EXPECT_EQ(atoms, 180) << pair;
      }
      if (std::string(next) == "Bucky - Ball") {
        EXPECT_EQ(atoms, 60) << pair;
      }

      rig.pressCalculate();
      EXPECT_EQ(test::structureTypeList(mainWindow)->currentText().toStdString(), next) << pair;
      EXPECT_EQ(mainWindow.scene().atomListCount(), 1) << pair;
      EXPECT_EQ(mainWindow.scene().drawnAtomCount, atoms) << pair;
      EXPECT_EQ(rig.prompts.calls.size(), asked) << pair;
    }
  }
}

// The Special commands still select the type their build needs and keep
// their own structure: a bundle or a capped tube asked for while a cone is
// shown turns into that tube structure.
TEST(TypeChangeTest, specialCommandsFromAnotherTypeKeepTheirBuild)
{
  {
    MainWindowRig rig;
    ASSERT_TRUE(clickListEntry(*test::structureTypeList(*rig.mainWindow), "Nano - Cone"));
    rig.prompts.answerInput("1");
    clickMenuPath(*rig.mainWindow, {"&Special", "Tube Bundle"});
    EXPECT_EQ(test::structureTypeList(*rig.mainWindow)->currentText(), "Nano - Tube");
    EXPECT_EQ(rig.model.tubeVariant, TubeVariant::Bundle);
    EXPECT_EQ(rig.mainWindow->scene().atomListCount(), 7);
    EXPECT_EQ(rig.mainWindow->scene().drawnAtomCount, 7 * 240);
  }
  {
    MainWindowRig rig;
    ASSERT_TRUE(clickListEntry(*test::structureTypeList(*rig.mainWindow), "Graphene Sheet"));
    rig.mainWindow->specialCommands().capChooser = [] { return std::int16_t(0); };
    clickMenuPath(*rig.mainWindow, {"&Special", "Capped Tube", "Capped (5,5) Tube"});
    EXPECT_EQ(test::structureTypeList(*rig.mainWindow)->currentText(), "Nano - Tube");
    EXPECT_EQ(rig.model.tubeVariant, TubeVariant::CappedPreset);
    EXPECT_EQ(rig.model.capCode, 55);
    EXPECT_EQ(rig.model.tubeN, 5);
    EXPECT_EQ(rig.model.tubeM, 5);
  }
  {
    MainWindowRig rig;
    ASSERT_TRUE(clickListEntry(*test::structureTypeList(*rig.mainWindow), "Cone - Sheet"));
    rig.prompts.answerInput("(5,5) (10,10)");
    clickMenuPath(*rig.mainWindow, {"&Special", "Custom MWNT"});
    EXPECT_EQ(test::structureTypeList(*rig.mainWindow)->currentText(), "Nano - Tube");
    EXPECT_EQ(rig.model.tubeVariant, TubeVariant::WallList);
    EXPECT_EQ(rig.mainWindow->scene().atomListCount(), 2);
  }
}

// A part names itself in the type list, so no entry claims it; the XYZ entry
// then imports each time it is chosen, also when it is the entry shown.
TEST(TypeChangeTest, aPartIsNamedInTheListAndTheImportEntryImportsAgain)
{
  MainWindowRig rig;
  QComboBox& types = *test::structureTypeList(*rig.mainWindow);
  const QString part = rig.mainWindow->specialCommands().partLibraryActions.at(0)->text();
  clickMenuPath(*rig.mainWindow, {QStringLiteral("&File"), QStringLiteral("Import Structure"),
                                  QStringLiteral("Import IMM PDB"), part});
  EXPECT_EQ(types.currentIndex(), -1);
  EXPECT_EQ(types.placeholderText(), part + QStringLiteral(" (IMM)"));
  EXPECT_EQ(rig.mainWindow->titleText(), types.placeholderText());

  const std::string xmol = std::string(TARVEK_TEST_SOURCE_DIR) + "/../data/IMPORT/tube_10_0.xmol";
  const std::size_t dialogsBefore = rig.dialogs.calls.size();
  for (int choice = 1; choice <= 2; ++choice) {
    rig.dialogs.answer(FileChoice{xmol, 1});
    rig.prompts.answerYesNo(false); // not read as a nanotube
    ASSERT_TRUE(clickListEntry(types, QStringLiteral("XYZ - Import")));
    EXPECT_EQ(rig.dialogs.calls.size(), dialogsBefore + static_cast<std::size_t>(choice)) << "choice " << choice;
    EXPECT_EQ(types.currentText(), QStringLiteral("XYZ - Import")) << "choice " << choice;
    EXPECT_EQ(rig.mainWindow->state().shownFrom, StructureSource::XyzImport) << "choice " << choice;
    EXPECT_EQ(rig.mainWindow->state().lastXmolFile, xmol) << "choice " << choice;
  }
}

} // namespace
} // namespace tarvek
