// The hetero-junction command runs a real Java archive and shows the file it leaves.
#include "main_window_rig.h"

#include "platform/qt_processes.h"
#include "scene/scene_object.h"
#include "shell/special_commands.h"
#include "support/require_tool.h"
#include "support/run_tool.h"
#include "support/scratch_dir.h"
#include "tools/builder_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <filesystem>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

// The stand-in archive gets the six numbers as separate arguments and its
// working folder is the Import folder, where its file is read back.
TEST(JunctionOracleTest, stubArchiveJoinsThroughJava)
{
  // The test returns early, without failing, unless javac, jar and java are all present.
  for (const char* tool : {"javac", "jar", "java"})
    if (!test::requireTool(tool, "default-jdk-headless"))
      return;
  // Set before the QApplication exists, so the window opens without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "junction_oracle";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);

  test::ScratchDir program;
  test::ScratchDir import;
  test::ScratchDir classes;
  const fs::path data = fs::path(TARVEK_TEST_SOURCE_DIR) / ".." / "data";
  fs::copy(data / "lib", program.path() / "lib", fs::copy_options::recursive);
  for (const char* file : {"tarvek.dat", "links.dat"})
    fs::copy_file(data / file, program.path() / file);
  const std::string source =
      (fs::path(TARVEK_TEST_SOURCE_DIR) / "shell" / "fixtures" / "contub_stub" / "nt.java").string();
  // The stub class is compiled into a scratch folder of its own.
  const test::ToolResult compiled =
      test::runTool("javac", {"-d", classes.path().string(), source});
  ASSERT_EQ(compiled.exitCode, 0) << compiled.err;
  const std::string archive = (program.path() / "lib" / "contub.jar").string();
  // Run inside the classes folder so nt.class sits at the archive's root; the tool may take up to
  // 120 seconds.
  const test::ToolResult packed =
      test::runTool("jar", {"cf", archive, "nt.class"}, std::chrono::seconds(120),
                    classes.path().string());
  ASSERT_EQ(packed.exitCode, 0) << packed.err;

  StartupState startup;
  startup.importFolder = import.path().string() + "/";
  // Real processes replace the scripted ones, so Java actually runs.
  QtProcesses processes;
  test::MainWindowRig rig({}, nullptr, startup, program.path().string() + "/", &processes);
  QAction* item = rig.mainWindow->specialCommands().specialActions[5];
  ASSERT_TRUE(item->isVisible());
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<JunctionDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // click() runs OK's handler directly, without a mouse event.
    dialog->okButton->click();
  });
  item->trigger();

  ASSERT_TRUE(rig.prompts.messages().empty()) << rig.prompts.messages()[0].text;
  // The test expects this file in the Import folder with the six default values, which shows where
  // Java ran and what it was given.
  EXPECT_EQ(test::readBytes(import.path() / "args.txt"), "5 5 15 10 10 15");
  EXPECT_EQ(rig.mainWindow->scene().drawnAtomCount, 3);
  EXPECT_EQ(rig.mainWindow->scene().drawnBondCount, 2);
  EXPECT_EQ(rig.mainWindow->titleText(), QStringLiteral("CoNTub: (5,5)-(10,10) Hetero-Junction"));
  // The result file stays after the import, while the archive copy is removed.
  EXPECT_TRUE(fs::exists(import.path() / "contub.xyz"));
  EXPECT_FALSE(fs::exists(import.path() / "contub.jar"));
}

} // namespace
} // namespace tarvek
