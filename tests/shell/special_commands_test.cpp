// Tests of the Special menu: bundles, multi-wall tubes, stacked cones, caps, C60 and multi-layer graphene.
#include "main_window_rig.h"
#include "modal_dialog.h"

#include "model/colour_helpers.h"
#include "model/tube_builder.h"
#include "runtime/line_reader.h"
#include "runtime/number_parse.h"
#include "runtime/split.h"
#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "shell/special_commands.h"
#include "support/click_menu.h"
#include "support/scratch_dir.h"
#include "tools/builder_dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::MainWindowRig;
using test::whenShown;

// One hand-over of a builder as the scene saw it.
struct Pass {
  // Tells the builder to leave the fill objects out of this pass. It is true on both multi-wall
  // passes, but false on the last pass of the bundle and cone builds.
  bool noFill;
  // The preferences' bond colour at the moment of hand-over; this is how per-tube ramp colours are
  // observed.
  std::uint32_t bondColor;
  // Model placement offsets at hand-over.
  float x, y, z;
  // The model's tube indices at hand-over.
  std::int16_t n, m;
};

// Wraps the builders' hand-over so each pass is recorded before it reaches
// the scene.
std::vector<Pass>& recordPasses(MainWindowRig& rig)
{
  // Static, so the returned reference outlives this function and the lambda can reach it without
  // capturing it. It is cleared on each call, so it only ever holds the passes of the latest rig.
  static std::vector<Pass> passes;
  passes.clear();
  SpecialCommands& special = rig.mainWindow->specialCommands();
  // The previous handler is kept and called after recording, so the scene still receives every
  // pass.
  auto original = special.handOver;
  // rig is captured by reference, so the wrapper must only run while that rig exists.
  special.handOver = [&rig, original](bool noFill) {
    const Model& m = rig.model;
    passes.push_back({noFill, rig.preferences.bondColor, m.placementX, m.placementY, m.placementZ,
                      m.tubeN, m.tubeM});
    original(noFill);
  };
  return passes;
}

// Turns a scene file into rows of numbers: each line is trimmed and split on spaces, and each
// field becomes its leading number, or 0 when it has none.
std::vector<std::vector<double>> sceneRows(const std::string& path)
{
  std::vector<std::vector<double>> rows;
  LineReader reader(path);
  std::string line;
  while (reader.next(line)) {
    std::vector<double> row;
    for (const auto& field : splitSpaces(trimBlanks(line)))
      row.push_back(leadingNumberOrZero(field));
    rows.push_back(row);
  }
  return rows;
}

// Mean of column c over rows [first, first + count).
double blockMean(const std::vector<std::vector<double>>& rows, std::size_t first,
                 std::size_t count, std::size_t c)
{
  double sum = 0.0;
  for (std::size_t i = first; i < first + count; ++i)
    sum += rows[i][c];
  // Divides by count, so callers pass blocks of at least one row that lie inside rows and have
  // column c.
  return sum / double(count);
}

double blockMin(const std::vector<std::vector<double>>& rows, std::size_t first,
                std::size_t count, std::size_t c)
{
  // The first row of the block seeds the minimum, so count must be at least 1.
  double low = rows[first][c];
  for (std::size_t i = first; i < first + count; ++i)
    low = std::min(low, rows[i][c]);
  return low;
}

std::uint32_t hueColour(std::int16_t hue)
{
  // The colour the ramp is expected to give for a hue, at saturation 239 and brightness 160,
  // packed with packColor.
  const RGBParts p = hsbToRgb(hue, 239, 160);
  return packColor(std::uint32_t(p.red), std::uint32_t(p.green), std::uint32_t(p.blue));
}

QStringList menuTexts(const QList<QAction*>& actions)
{
  QStringList texts;
  for (QAction* a : actions)
    texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return texts;
}

TEST(SpecialCommandsTest, menusHoldTheSpecialTreeAndTheGrapheneItem)
{
  MainWindowRig rig;
  QStringList bar;
  for (QAction* a : rig.mainWindow->menuBar()->actions()) {
    // Only actions that carry a submenu count as menu-bar entries.
    if (a->menu() != nullptr)
      bar << a->text();
  }
  EXPECT_EQ(bar.join("|"), "&File|&View|&Tools|&Special|&Help");
  SpecialCommands& special = rig.mainWindow->specialCommands();
  EXPECT_EQ(menuTexts(special.specialMenu->actions()).join("|"),
            "Tube Bundle|Capped Tube|-|Bucky Ball|Insert Cylinder/Ball|Hetero-Junction|"
            "Custom MWNT");
  EXPECT_EQ(menuTexts(special.cappedTubeMenu->actions()).join("|"),
            "Capped (9,0) Tube|Capped (5,5) Tube|Capped (6,6) Tube|Capped (10,0) Tube|"
            "Capped (10,10) Tube|Capped (11,11) Tube|Capped (16,16) Tube|Capped (19,0) Tube|"
            "Capped (28,0) Tube");
  // Hetero-Junction is still in the menu's action list, but its action is hidden. Index 2, the
  // separator's place, is not checked.
  EXPECT_FALSE(special.specialActions[5]->isVisible());
  for (int i : {0, 1, 3, 4, 6})
    EXPECT_TRUE(special.specialActions[i]->isVisible()) << i;
  const QStringList tools = menuTexts(test::toolsMenu(*rig.mainWindow)->actions());
  const auto at = tools.indexOf("Multi-Layer Graphene");
  ASSERT_GE(at, 0);
  // Multi-Layer Graphene must be followed directly by Virus Geometries.
  EXPECT_EQ(tools.mid(at, 2).join("|"), "Multi-Layer Graphene|Virus Geometries");
}

// Expected x, y centres: the central tube, then six at 8.834 Å. 8.834·cos60° = 4.417 and
// 8.834·sin60° ≈ 7.651.
const double kBundleCentres[7][2] = {{0, 0},           {8.834, 0},      {-8.834, 0},
                                     {-4.417, -7.651}, {4.417, -7.651}, {4.417, 7.651},
                                     {-4.417, 7.651}};

// Seven (10,0) tubes around the first, 8.834 Å apart (diameter 7.834 + 1);
// separations outside 0..10 count as 1.
TEST(SpecialCommandsTest, bundleShowsSevenTubesOnAHexagon)
{
  // "12" and "-3" lie outside 0..10 and count as 1, so all three answers give the same layout.
  for (const char* answer : {"1", "12", "-3"}) {
    MainWindowRig rig;
    rig.prompts.answerInput(answer);
    rig.mainWindow->specialCommands().specialActions[0]->trigger();
    EXPECT_EQ(rig.model.tubeVariant, TubeVariant::Bundle) << answer;
    EXPECT_EQ(rig.mainWindow->scene().atomListCount(), 7) << answer;
    // Each (10,0) tube has 240 atoms and 340 bonds, so seven tubes give 1680 atoms, as status
    // field 2 reports.
    EXPECT_EQ(rig.mainWindow->scene().drawnAtomCount, 7 * 240) << answer;
    EXPECT_EQ(rig.mainWindow->scene().drawnBondCount, 7 * 340) << answer;
    EXPECT_EQ(rig.status(2), "1680 Atoms");
    const auto& call = rig.prompts.calls.at(0);
    EXPECT_EQ(call.text, "Enter tube separation in [A]  (0-10)");
    EXPECT_EQ(call.title, "Tube Bundle");
    EXPECT_EQ(call.defaultText, "1");
    const auto rows = sceneRows(rig.display.sceneAtomFilePath);
    ASSERT_EQ(rows.size(), 1680u);
    for (std::size_t t = 0; t < 7; ++t) {
      // Atoms are written tube by tube in blocks of 240, so the mean of block t is tube t's
      // centre.
      EXPECT_NEAR(blockMean(rows, 240 * t, 240, 0), kBundleCentres[t][0], 0.01) << answer << t;
      EXPECT_NEAR(blockMean(rows, 240 * t, 240, 1), kBundleCentres[t][1], 0.01) << answer << t;
    }
    // The bundle's offsets do not leave placementX changed.
    EXPECT_EQ(rig.model.placementX, 0.0f);
  }
  // A non-numeric answer, an empty one and a cancel build no bundle: the variant is MultiWall and
  // only one tube's 240 atoms are drawn.
  for (std::optional<std::string> answer :
       {std::optional<std::string>("abc"), std::optional<std::string>(""),
        std::optional<std::string>()}) {
    MainWindowRig rig;
    rig.prompts.answerInput(answer);
    rig.mainWindow->specialCommands().specialActions[0]->trigger();
    // value_or("Cancel") labels the nullopt case in the failure output.
    EXPECT_EQ(rig.model.tubeVariant, TubeVariant::MultiWall) << answer.value_or("Cancel");
    EXPECT_EQ(rig.mainWindow->scene().drawnAtomCount, 240) << answer.value_or("Cancel");
  }
}

// With the bundle colour option each outer tube gets its ramp colour; the
// central tube and the Preferences keep the bond colour.
TEST(SpecialCommandsTest, bundleColoursTheOuterTubes)
{
  MainWindowRig rig;
  // Flag 3 turns on the per-tube bundle colours.
  rig.preferences.optionFlags[3] = true;
  const std::uint32_t bond = rig.preferences.bondColor;
  auto& passes = recordPasses(rig);
  rig.prompts.answerInput("1");
  rig.mainWindow->specialCommands().specialActions[0]->trigger();
  // Ramp hues for the six outer tubes, spaced about 239/6 apart and ending at 239.
  const std::int16_t hues[] = {40, 80, 120, 159, 199, 239};
  ASSERT_EQ(passes.size(), 6u);
  for (std::size_t t = 0; t < 6; ++t) {
    EXPECT_EQ(passes[t].bondColor, hueColour(hues[t])) << t;
    // Only the six outer tubes pass through the hand-over, and only the last one takes the fill
    // objects in.
    EXPECT_EQ(passes[t].noFill, t < 5) << t;
  }
  // The ramp colour is applied only for the hand-over; afterwards the preference holds the
  // original bond colour.
  EXPECT_EQ(rig.preferences.bondColor, bond);
  const auto bonds = sceneRows(rig.display.sceneBondFilePath);
  ASSERT_EQ(bonds.size(), 7u * 340u);
  // Column 6 of a bond row is its colour. Bonds 0..339 belong to the central tube, and 340 starts
  // the first outer tube.
  EXPECT_EQ(bonds[0][6], double(bond));
  EXPECT_EQ(bonds[339][6], double(bond));
  EXPECT_EQ(bonds[340][6], double(hueColour(40)));
}

// Walls (10,0), (15,5), (20,10): each a single tube's atoms, the inner
// ones in front when protruding, each in its ramp colour when asked.
TEST(SpecialCommandsTest, multiWallTubeStepsTheIndices)
{
  // Total atoms of the three walls built alone with the same length and bond length, so the
  // multi-wall build can be checked to add nothing else.
  std::int32_t single = 0;
  for (auto [n, m] : {std::pair{10, 0}, std::pair{15, 5}, std::pair{20, 10}}) {
    Model model;
    test::FakePrompts prompts;
    test::FakeAbort abort;
    buildTubes(model, std::int16_t(n), std::int16_t(m), 25.0f, 1.421f, prompts, abort);
    single += model.atomCount;
  }
  MainWindowRig rig;
  // Flags 4 and 5 switch on the protrusion and ramp colours checked below. A protrudeDz of 0 is
  // overridden by the build.
  rig.preferences.optionFlags[4] = true;
  rig.preferences.optionFlags[5] = true;
  rig.preferences.protrudeDz = 0.0f;
  const std::uint32_t bond = rig.preferences.bondColor;
  auto& passes = recordPasses(rig);
  // Field 4 is the wall count and fields 5 and 13 the n and m steps: three walls from (10,0) give
  // (15,5) and (20,10).
  rig.setField(4, "3");
  rig.setField(5, "5");
  rig.setField(13, "5");
  rig.pressCalculate();
  // Only the two added walls pass through the hand-over; the first wall is the plain build.
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].n, 15);
  EXPECT_EQ(passes[0].m, 5);
  EXPECT_EQ(passes[1].n, 20);
  EXPECT_EQ(passes[1].m, 10);
  EXPECT_EQ(rig.mainWindow->scene().drawnAtomCount, single);
  // A protrudeDz of 0 is replaced by 4, and each added wall sits a further 4 Å back: -4, then -8.
  EXPECT_EQ(rig.preferences.protrudeDz, 4.0f);
  EXPECT_EQ(passes[0].z, -4.0f);
  EXPECT_EQ(passes[1].z, -8.0f);
  EXPECT_EQ(passes[0].bondColor, hueColour(159));
  EXPECT_EQ(passes[1].bondColor, hueColour(239));
  EXPECT_TRUE(passes[0].noFill && passes[1].noFill);
  EXPECT_EQ(rig.preferences.bondColor, bond);
  EXPECT_EQ(rig.model.placementZ, 0.0f);

  // The walls' lowest z against the plain build: 0, -4, -8.
  const auto rows = sceneRows(rig.display.sceneAtomFilePath);
  // Rows follow wall order, so each wall's block starts where the previous one ended. Its lowest z
  // minus a plain build's lowest z gives its shift.
  std::size_t first = 0;
  double offsets[3];
  int wall = 0;
  for (auto [n, m] : {std::pair{10, 0}, std::pair{15, 5}, std::pair{20, 10}}) {
    Model model;
    test::FakePrompts prompts;
    test::FakeAbort abort;
    buildTubes(model, std::int16_t(n), std::int16_t(m), 25.0f, 1.421f, prompts, abort);
    const double plain = *std::min_element(model.atomZ.begin(), model.atomZ.end());
    offsets[wall++] = blockMin(rows, first, std::size_t(model.atomCount), 2) - plain;
    first += std::size_t(model.atomCount);
  }
  EXPECT_NEAR(offsets[0], 0.0, 1e-4);
  EXPECT_NEAR(offsets[1], -4.0, 1e-4);
  EXPECT_NEAR(offsets[2], -8.0, 1e-4);
}

// States the field check never lets through: an n step below 1 becomes 2
// (and the field says so); m never passes n.
TEST(SpecialCommandsTest, multiWallBuilderMendsItsSteps)
{
  MainWindowRig rig;
  auto& passes = recordPasses(rig);
  MainWindowState& state = rig.mainWindow->state();
  // States the field check would refuse: an n step of 0.5, below 1, and an m step of 0.
  state.wallCount = 3;
  state.wallIncrementN = 0.5f;
  state.wallIncrementM = 0.0f;
  rig.mainWindow->specialCommands().buildMultiWallTube();
  ASSERT_EQ(passes.size(), 2u);
  // With the n step mended to 2, the walls after the first tube get n 12 and 14, and field 5 is
  // rewritten to "2".
  EXPECT_EQ(passes[0].n, 12);
  EXPECT_EQ(passes[1].n, 14);
  EXPECT_EQ(test::parameterFields(*rig.mainWindow)[5]->text(), "2");
  EXPECT_EQ(state.wallIncrementN, 2.0f);

  // From (10,10) with steps 2 and 3, m would pass n (13 > 12, 16 > 14), so m is held at n and the
  // last wall is (14,14).
  rig.setField(0, "10");
  rig.setField(1, "10");
  state.wallIncrementN = 2.0f;
  state.wallIncrementM = 3.0f;
  passes.clear();
  rig.mainWindow->specialCommands().buildMultiWallTube();
  ASSERT_EQ(passes.size(), 2u);
  for (const Pass& p : passes)
    EXPECT_LE(p.m, p.n);
  EXPECT_EQ(passes[1].n, 14);
  EXPECT_EQ(passes[1].m, 14);
}

// The listed walls come in their own order, unclamped.
TEST(SpecialCommandsTest, customMultiWallTakesTheListAsTyped)
{
  MainWindowRig rig;
  auto& passes = recordPasses(rig);
  // The list is kept in typed order even though (20,0) is wider than (15,5). The first entry is
  // the plain build, and the model is left at the last tube's indices.
  rig.prompts.answerInput("(10,0) (20,0) (15,5)");
  rig.mainWindow->specialCommands().specialActions[6]->trigger();
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::WallList);
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].n, 20);
  EXPECT_EQ(passes[0].m, 0);
  EXPECT_EQ(passes[1].n, 15);
  EXPECT_EQ(passes[1].m, 5);
  EXPECT_EQ(rig.model.tubeN, 15);
}

// Cones stack 2.5 Å apart; the last hand-over takes the fill objects in.
TEST(SpecialCommandsTest, stackedConesMoveAlongZ)
{
  MainWindowRig rig;
  auto& passes = recordPasses(rig);
  // Three cones 2.5 Å apart; picking the cone entry in the type list triggers the build.
  rig.setField(8, "3");
  rig.setField(9, "2.5");
  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Nano - Cone")));
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].z, 2.5f);
  EXPECT_EQ(passes[1].z, 5.0f);
  EXPECT_TRUE(passes[0].noFill);
  EXPECT_FALSE(passes[1].noFill);
  const auto rows = sceneRows(rig.display.sceneAtomFilePath);
  // All cones have the same atom count, so the file splits into three equal blocks, and matching
  // atoms differ in z by exactly the spacing.
  const std::size_t cone = rows.size() / 3;
  ASSERT_EQ(rows.size(), 3 * cone);
  for (std::size_t i = 0; i < cone; ++i) {
    EXPECT_NEAR(rows[cone + i][2] - rows[i][2], 2.5, 1e-4);
    EXPECT_NEAR(rows[2 * cone + i][2] - rows[i][2], 5.0, 1e-4);
  }
}

// Each preset asks for the ends once, builds its tube and shows its indices.
TEST(SpecialCommandsTest, capPresetsSetTheirCodes)
{
  // Expected cap codes for the nine presets in menu order: n and m written side by side, e.g.
  // (10,10) gives 1010 and (19,0) gives 190.
  const std::int16_t codes[] = {90, 55, 66, 100, 1010, 1111, 1616, 190, 280};
  const char* const indices[][2] = {{"9", "0"},   {"5", "5"},   {"6", "6"},   {"10", "0"}, {"10", "10"},
                                    {"11", "11"}, {"16", "16"}, {"19", "0"}, {"28", "0"}};
  MainWindowRig rig;
  SpecialCommands& special = rig.mainWindow->specialCommands();
  int asked = 0;
  // Replaces the cap dialog with a stub that counts its calls and answers 2, which must arrive as
  // capEnds.
  special.capChooser = [&asked] {
    ++asked;
    return std::int16_t(2);
  };
  for (int i = 0; i < 9; ++i) {
    asked = 0;
    special.cappedTubeActions[i]->trigger();
    EXPECT_EQ(asked, 1) << i;
    EXPECT_EQ(rig.model.tubeVariant, TubeVariant::CappedPreset) << i;
    EXPECT_EQ(rig.model.capCode, codes[i]) << i;
    EXPECT_EQ(rig.model.capEnds, 2) << i;
    EXPECT_EQ(test::parameterFields(*rig.mainWindow)[0]->text().toStdString(), indices[i][0]) << i;
    EXPECT_EQ(test::parameterFields(*rig.mainWindow)[1]->text().toStdString(), indices[i][1]) << i;
  }
  // Running the (5,5) preset again leaves the model's indices at 5 and 5.
  special.cappedTubeActions[1]->trigger();
  EXPECT_EQ(rig.model.tubeN, 5);
  EXPECT_EQ(rig.model.tubeM, 5);

  // From a coordinate import the preset goes back to the nano-tube.
  rig.mainWindow->selectType(6);
  rig.mainWindow->setSource(StructureSource::XmolImport);
  special.cappedTubeActions[1]->trigger();
  EXPECT_NE(rig.mainWindow->state().shownFrom, StructureSource::XmolImport);
  EXPECT_EQ(test::structureTypeList(*rig.mainWindow)->currentText(), "Nano - Tube");
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::CappedPreset);
  EXPECT_EQ(rig.model.capCode, 55);
}

// The real cap dialog stands over the view's top-left corner; its close box
// means both ends.
TEST(SpecialCommandsTest, capDialogOverTheViewCorner)
{
  MainWindowRig rig;
  SpecialCommands& special = rig.mainWindow->specialCommands();
  // Global position of the view's top-left corner; the dialog's pos() must equal it.
  const QPoint corner = rig.mainWindow->viewWidget()->mapToGlobal(QPoint(0, 0));
  QPoint shownAt;
  // The handler runs once the dialog shows, so the modal call returns. Choice 0 is checked at
  // first; picking choice 2 and OK gives capEnds 2.
  whenShown<CapChoiceDialog>([&shownAt](CapChoiceDialog& d) {
    shownAt = d.pos();
    EXPECT_EQ(d.windowTitle(), " Cap Choices");
    EXPECT_TRUE(d.choices[0]->isChecked());
    d.choices[2]->click();
    d.okButton->click();
  });
  special.cappedTubeActions[1]->trigger();
  EXPECT_EQ(shownAt, corner);
  EXPECT_EQ(rig.model.capEnds, 2);
  whenShown<CapChoiceDialog>([](CapChoiceDialog& d) {
    d.choices[1]->click();
    d.close();
  });
  // After picking choice 1, closing with the close box makes showCapsDialog return 0, not the
  // picked choice.
  EXPECT_EQ(special.showCapsDialog(), 0);
}

TEST(SpecialCommandsTest, buckyBallAndTheInsertedObject)
{
  MainWindowRig rig;
  SpecialCommands& special = rig.mainWindow->specialCommands();
  // Action 4 is a toggle: the first trigger adds one fill object and renames the entry to Remove,
  // and the second undoes both.
  special.specialActions[4]->trigger();
  EXPECT_TRUE(rig.display.insertFlag);
  EXPECT_EQ(rig.mainWindow->scene().fillObjectCount(), 1);
  EXPECT_EQ(special.specialActions[4]->text(), "Remove Cylinder/Ball");
  special.specialActions[4]->trigger();
  EXPECT_FALSE(rig.display.insertFlag);
  EXPECT_EQ(rig.mainWindow->scene().fillObjectCount(), 0);
  EXPECT_EQ(special.specialActions[4]->text(), "Insert Cylinder/Ball");

  special.specialActions[3]->trigger();
  EXPECT_EQ(rig.model.structureKind, StructureKind::BuckyBall);
  EXPECT_EQ(rig.model.tubeVariant, TubeVariant::BuckyBall);
  // A bucky ball has 60 atoms, and the type list switches to "Bucky - Ball".
  EXPECT_EQ(rig.model.atomCount, 60);
  EXPECT_EQ(test::structureTypeList(*rig.mainWindow)->currentText(), "Bucky - Ball");

  ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Nano - Cone")));
  // With the cone shown, triggering the action inserts nothing: the flag stays off and the text
  // stays Insert.
  special.specialActions[4]->trigger();
  EXPECT_FALSE(rig.display.insertFlag);
  EXPECT_EQ(special.specialActions[4]->text(), "Insert Cylinder/Ball");
}

// The graphene dialog's values for its options, a decimal comma, Cancel and
// the close box.
TEST(SpecialCommandsTest, grapheneDialogHandsBackItsValues)
{
  MainWindowRig rig;
  // Each run makes a fresh dialog and answers it from inside exec through whenShown. It returns
  // the dialog, so its values can be read after it closed.
  const auto run = [&](std::function<void(GrapheneLayersDialog&)> act) {
    auto dialog = std::make_unique<GrapheneLayersDialog>(rig.mainWindow.get());
    whenShown<GrapheneLayersDialog>(act);
    dialog->exec();
    return dialog;
  };
  // Defaults: 15 × 15, two layers 3.395 Å apart, no shift and no rotation.
  auto plain = run([](GrapheneLayersDialog& d) { d.okButton->click(); });
  EXPECT_EQ(plain->okPressed, 1);
  EXPECT_EQ(plain->layerWidth, 15.0f);
  EXPECT_EQ(plain->layerHeight, 15.0f);
  EXPECT_EQ(plain->layerCount, 2.0f);
  EXPECT_EQ(plain->layerDistance, 3.395f);
  EXPECT_EQ(plain->graphiteShift, 0);
  EXPECT_EQ(plain->layerRotation, 0.0f);
  auto turned = run([](GrapheneLayersDialog& d) {
    // Stacking option 2 gives a -30° rotation and leaves the shift at 0.
    d.stackingOptions[2]->click();
    d.okButton->click();
  });
  EXPECT_EQ(turned->layerRotation, -30.0f);
  EXPECT_EQ(turned->graphiteShift, 0);
  auto shifted = run([](GrapheneLayersDialog& d) {
    d.stackingOptions[1]->click();
    // A decimal comma is accepted: "3,395" reads as 3.395.
    d.layerFields[3]->setText("3,395");
    d.okButton->click();
  });
  EXPECT_EQ(shifted->graphiteShift, 1);
  EXPECT_EQ(shifted->layerRotation, 0.0f);
  EXPECT_EQ(shifted->layerDistance, 3.395f);
  EXPECT_EQ(run([](GrapheneLayersDialog& d) { d.cancelButton->click(); })->okPressed, 0);
  // Both Cancel and the close box leave okPressed at 0.
  EXPECT_EQ(run([](GrapheneLayersDialog& d) { d.close(); })->okPressed, 0);

  // A field gets the focus with its whole text selected.
  run([](GrapheneLayersDialog& d) {
    // A synthetic mouse focus-in on the distance field; processEvents lets any queued selection
    // happen before the check.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(d.layerFields[3], &focusIn);
    QApplication::processEvents();
    EXPECT_EQ(d.layerFields[3]->selectedText(), "3.395");
    d.cancelButton->click();
  });
}

// Fills the graphene dialog when the command shows it.
void answerGraphene(const char* w, const char* h, const char* layers, int option,
                    const char* angle = "30")
{
  // Captures by value, since the handler runs after this function has returned.
  whenShown<GrapheneLayersDialog>([=](GrapheneLayersDialog& d) {
    d.layerFields[0]->setText(w);
    d.layerFields[1]->setText(h);
    d.layerFields[2]->setText(layers);
    // Field 4 holds the angle; stackingOptions[option] picks the stacking kind.
    d.layerFields[4]->setText(angle);
    d.stackingOptions[std::size_t(option)]->click();
    d.okButton->click();
  });
}

TEST(SpecialCommandsTest, multiLayerGrapheneShowsTheStack)
{
  MainWindowRig rig;
  SpecialCommands& special = rig.mainWindow->specialCommands();
  answerGraphene("20", "15", "2", 0);
  special.grapheneLayersAction->trigger();
  EXPECT_TRUE(rig.prompts.calls.empty());
  // A 20 × 15 sheet gives 128 atoms per layer, so two layers give 256. The second layer copies the
  // first at z = 3.395.
  EXPECT_EQ(rig.model.sheetCount, 256);
  EXPECT_EQ(rig.model.bondCount, 344);
  EXPECT_EQ(rig.mainWindow->scene().drawnAtomCount, 256);
  EXPECT_EQ(rig.status(2), "256 Atoms");
  EXPECT_EQ(rig.status(3), "344 Bonds");
  EXPECT_EQ(test::structureTypeList(*rig.mainWindow)->currentText(), "Graphene Sheet");
  EXPECT_TRUE(rig.display.orthoProjection);
  EXPECT_EQ(rig.mainWindow->titleText(), "Multi-Layer Graphene");
  EXPECT_EQ(test::coordinateTable(*rig.mainWindow)->model()->rowCount(), 256);
  for (int p = 0; p < 128; ++p) {
    EXPECT_EQ(rig.model.sheetX[128 + p], rig.model.sheetX[p]);
    EXPECT_EQ(rig.model.sheetY[128 + p], rig.model.sheetY[p]);
    EXPECT_EQ(rig.model.sheetZ[128 + p], 3.395f);
  }

  // Option 1 shifts the middle layer by 1.421 in y. The third layer lines up with the first again,
  // at z = 2 × 3.395 = 6.79.
  answerGraphene("20", "15", "3", 1);
  special.grapheneLayersAction->trigger();
  ASSERT_EQ(rig.model.sheetCount, 384);
  EXPECT_FLOAT_EQ(rig.model.sheetY[128], rig.model.sheetY[0] + 1.421f);
  EXPECT_EQ(rig.model.sheetY[256], rig.model.sheetY[0]);
  EXPECT_FLOAT_EQ(rig.model.sheetZ[256], 6.79f);

  answerGraphene("20", "15", "2", 2, "30");
  special.grapheneLayersAction->trigger();
  // Option 2 turns the second layer by -30° about z; each atom is compared with the rotated
  // position of its first-layer partner.
  const double c = std::cos(-M_PI / 6), s = std::sin(-M_PI / 6);
  for (int p = 0; p < 128; ++p) {
    const double x = rig.model.sheetX[p], y = rig.model.sheetY[p];
    EXPECT_NEAR(rig.model.sheetX[128 + p], x * c - y * s, 1e-5);
    EXPECT_NEAR(rig.model.sheetY[128 + p], x * s + y * c, 1e-5);
  }
}

// A rig whose start-up export folder is a scratch "Export" folder, with the file name expected for
// a 100 × 100 × 6 stack.
struct LargeStack {
  test::ScratchDir dir;
  // Members are built in declaration order, so dir exists before exportFolder and file use its
  // path.
  std::string exportFolder = (dir.path() / "Export").string() + "/";
  std::string file = exportFolder + "MultiLayer_100x100x6 layers.txt";
  std::unique_ptr<MainWindowRig> rig;

  LargeStack()
  {
    StartupState startup;
    startup.exportFolder = exportFolder;
    rig = std::make_unique<MainWindowRig>(MainWindowSeams{}, nullptr, startup);
  }
  void run(const char* layers)
  {
    answerGraphene("100", "100", layers, 0);
    rig->mainWindow->specialCommands().grapheneLayersAction->trigger();
  }
};

// 5 layers of 100 x 100 stay below the display limit; 6 are asked about,
// written on Yes, and a 40 x 40 two-layer preview is shown either way.
TEST(SpecialCommandsTest, largeStacksGoToAFile)
{
  {
    LargeStack s;
    s.run("5");
    EXPECT_TRUE(s.rig->prompts.calls.empty());
    // One 100 × 100 layer has 3854 atoms. Five layers are shown without asking, with no bonds
    // built.
    EXPECT_EQ(s.rig->model.sheetCount, 5 * 3854);
    EXPECT_EQ(s.rig->model.bondCount, 0);
  }
  LargeStack s;
  // CRLF line ends, to match the \r\n in the expected messages and file.
  s.rig->useCrLf();
  s.rig->prompts.answerYesNo(true);
  s.run("6");
  ASSERT_EQ(s.rig->prompts.calls.size(), 2u);
  const auto& ask = s.rig->prompts.calls[0];
  EXPECT_EQ(ask.text, "Too many atoms for display.\r\nData will be written directly to a file.\r\n"
                      "\r\nDo you wish to proceed?");
  EXPECT_EQ(ask.title, "Multi-Layer Graphene");
  EXPECT_EQ(ask.icon, MessageIcon::Question);
  const auto& told = s.rig->prompts.calls[1];
  // 6 × 3854 = 23124 atom positions are saved.
  EXPECT_EQ(told.text, "23124 atom positions were saved to file:\r\n\r\n" + s.file);
  EXPECT_EQ(told.icon, MessageIcon::Information);
  const std::string bytes = test::readBytes(s.file);
  // One header line holding the count, plus one line per atom, gives 23125 newlines.
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 23125);
  EXPECT_EQ(bytes.substr(0, 12), " 23124    \r\n");
  // The shown preview has 1256 atoms whether or not the file was written.
  EXPECT_EQ(s.rig->model.sheetCount, 1256);
  EXPECT_EQ(s.rig->mainWindow->scene().drawnAtomCount, 1256);

  // No: nothing written, the same preview.
  fs::remove(s.file);
  s.rig->prompts.calls.clear();
  s.rig->prompts.answerYesNo(false);
  s.run("6");
  // Answering No gives only the question, no report, and writes no file.
  EXPECT_EQ(s.rig->prompts.calls.size(), 1u);
  EXPECT_FALSE(fs::exists(s.file));
  EXPECT_EQ(s.rig->model.sheetCount, 1256);

  // A missing folder is made again.
  fs::remove_all(s.exportFolder);
  s.rig->prompts.answerYesNo(true);
  s.run("6");
  EXPECT_TRUE(fs::exists(s.file));

  // A file in place of the folder: one message naming the path, then the
  // preview.
  fs::remove_all(s.exportFolder);
  // With a file where the folder should be, exactly one message names the target path, and the
  // preview is still shown.
  s.dir.write("Export", "not a folder");
  s.rig->prompts.calls.clear();
  s.rig->prompts.answerYesNo(true);
  s.run("6");
  ASSERT_EQ(s.rig->prompts.messages().size(), 1u);
  EXPECT_NE(s.rig->prompts.messages()[0].text.find(s.file), std::string::npos);
  EXPECT_EQ(s.rig->model.sheetCount, 1256);
  EXPECT_EQ(s.rig->mainWindow->scene().drawnAtomCount, 1256);
}

// Refused stacks give their message and build nothing.
TEST(SpecialCommandsTest, refusedStacksBuildNothing)
{
  MainWindowRig rig;
  const std::int32_t atoms = rig.mainWindow->scene().drawnAtomCount;
  // Zero layers is refused with a message, as is a size of 1e39. Neither run changes the drawn
  // atom count.
  answerGraphene("15", "15", "0", 0);
  rig.mainWindow->specialCommands().grapheneLayersAction->trigger();
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, "The number of layers must be at least 1.");
  answerGraphene("1e39", "15", "2", 0);
  rig.mainWindow->specialCommands().grapheneLayersAction->trigger();
  ASSERT_EQ(rig.prompts.messages().size(), 2u);
  EXPECT_EQ(rig.prompts.messages()[1].text, "The number 1e39 is too large.");
  EXPECT_EQ(rig.mainWindow->scene().drawnAtomCount, atoms);
}

} // namespace
} // namespace tarvek
