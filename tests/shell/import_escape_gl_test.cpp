// Escape during the XMOL import's measures of a dense file: the import stops with its message and the structure shown before stays.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "support/click_menu.h"
#include "support/grid_xyz_file.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvek {
namespace {

// 1.4 million atoms piled into 0.01 Å, called a tube: its fit walks pairs
// for long. Escape pressed in the middle of that walk ends the import with
// its own sentence; the default tube drawn before stays drawn, not the
// tube the parameter fields now name (as a refused file would show) and
// nothing of the file.
TEST(ImportEscapeGlTest, escapeDuringTheTubeFitKeepsTheStructureShownBefore)
{
  test::ScratchDir dir;
  const std::string path = dir.file("dense.xyz").string();
  test::writeDenseXyz(path);
  test::FakePrompts viewPrompts;
  auto* host = new GlHost(viewPrompts);
  test::MainWindowRig rig({}, host);
  MainWindow& window = *rig.mainWindow;
  Scene& scene = window.scene();
  const std::int32_t atomsShown = scene.drawnAtomCount;
  const std::int32_t bondsShown = scene.drawnBondCount;
  const std::int32_t atomsHeld = rig.model.atomCount;
  const int typeShown = test::structureTypeList(window)->currentIndex();
  ASSERT_GT(atomsShown, 0);
  rig.setField(0, "7");

  // Escape comes at the third poll after the nanotube question: within the
  // fit, once the file is read.
  rig.prompts.answerYesNo(true);
  rig.dialogs.answer(FileChoice{path, 1});
  rig.abort.pumpOnPoll = true;
  bool armed = false;
  rig.abort.onPump = [&] {
    if (!armed && !rig.prompts.calls.empty()) {
      armed = true;
      rig.abort.pressAfter = rig.abort.pollsSinceClear + 3;
    }
  };
  ASSERT_TRUE(test::clickMenuPath(window, {"&File", "Import Structure", "Import Xmol Data"}));
  QTest::qWait(100);

  ASSERT_TRUE(armed);
  EXPECT_EQ(rig.abort.stops(), 1);
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, "\"" + path + "\" was not read: stopped by Escape.");
  EXPECT_EQ(scene.drawnAtomCount, atomsShown);
  EXPECT_EQ(scene.drawnBondCount, bondsShown);
  EXPECT_EQ(rig.model.atomCount, atomsHeld);
  EXPECT_EQ(rig.model.structureKind, StructureKind::Tube);
  EXPECT_EQ(test::structureTypeList(window)->currentIndex(), typeShown);
  EXPECT_FALSE(host->grabFramebuffer().isNull());
}

} // namespace
} // namespace tarvek
