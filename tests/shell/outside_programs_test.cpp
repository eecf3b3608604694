// Tools › Launch POV-Ray and the viewer launchers over the main window rig.
#include "shell/outside_programs.h"

#include "command_context_rig.h"
#include "main_window_rig.h"
#include "platform/open_with_desktop.h"
#include "platform/qt_processes.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <QAction>
#include <QMenu>

#include <charconv>
#include <filesystem>
#include <fstream>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::FakeFileDialogs;
using test::FakeDesktopOpener;
using test::readBytes;

// Five values in the order the prompt lists them: diffuse, ambient, specular, reflection and glass
// filter; a glass filter of 0.0 keeps glass.inc out of the scene.
const char* const kDefaultAnswer = "0.5 0.25 0.5 0.0 0.0";

// The main window with its per-user folders in a scratch folder.
struct LauncherRig {
  // Declared before rig, so it is built first and destroyed last, and the folder outlives the main
  // window that writes into it.
  test::ScratchDir home;
  std::unique_ptr<test::MainWindowRig> rig;

  // Both subfolders are created before the window is built, since the rig only gets their paths;
  // each path ends in a slash because povFile and the others are formed by plain string
  // concatenation.
  LauncherRig()
  {
    StartupState startup;
    startup.userFolder = (home.path() / "tarvek").string() + "/";
    startup.exportFolder = startup.userFolder + "Export/";
    startup.imagesFolder = startup.userFolder + "Images/";
    fs::create_directories(startup.exportFolder);
    fs::create_directories(startup.imagesFolder);
    rig = std::make_unique<test::MainWindowRig>(MainWindowSeams{}, nullptr, startup);
  }

  // Read back from the window rather than the local startup, so tests see the folder the window
  // actually uses.
  std::string exportFolder() const { return rig->mainWindow->startup().exportFolder; }
  std::string povFile() const { return exportFolder() + "tarvek.pov"; }
  OutsidePrograms& programs() { return rig->mainWindow->outsidePrograms(); }
  // POV-Ray's size arguments for a render in the view's present shape.
  std::vector<std::string> viewSizeArguments() const
  {
    // Builds the expected +W and +H pair with the same povRenderSize the launcher uses, from the
    // view's width over its height.
    const QWidget& view = *rig->mainWindow->viewWidget();
    const RenderSize size = povRenderSize(static_cast<double>(view.width()) / view.height());
    return {"+W" + std::to_string(size.width), "+H" + std::to_string(size.height)};
  }
};

// The Tools menu needs at least three entries: POV-Ray first and Preferences last.
TEST(OutsideProgramsTest, povRayItemHeadsTheToolsMenu)
{
  LauncherRig r;
  const QList<QAction*> items = test::toolsMenu(*r.rig->mainWindow)->actions();
  ASSERT_GE(items.size(), 3);
  EXPECT_EQ(items.front()->text(), "Launch &POV-Ray");
  EXPECT_EQ(items.front(), r.programs().launchPovRayAction);
  EXPECT_EQ(items.back()->text(), "&Preferences ...");
}

TEST(OutsideProgramsTest, povRayWritesTheSceneAndRendersItBesideIt)
{
  LauncherRig r;
  test::MainWindowRig& rig = *r.rig;
  // With povray registered as installed, the fake process layer resolves it to this path, so the
  // launcher starts it instead of offering the scene for saving.
  rig.processes.installed["povray"] = "/usr/bin/povray";
  // Unticked, the scene's lines end in CR LF as the checks below spell them.
  rig.preferences.optionFlags[7] = false;
  // Queues the reply that the next input prompt receives.
  rig.prompts.answerInput(kDefaultAnswer);
  r.programs().launchPovRayAction->trigger();

  ASSERT_EQ(rig.prompts.calls.size(), 1u);
  const auto& ask = rig.prompts.calls[0];
  EXPECT_EQ(ask.title, "POV-Ray [Material Properties]");
  EXPECT_EQ(ask.defaultText, kDefaultAnswer);
  EXPECT_EQ(ask.text, "All values range from 0.0-1.0\r\ndiffuse\r\nambient\r\nspecular \r\n"
                      "reflection\r\nglassfilter (0.6-1)");
  // Read as raw bytes so the CR LF endings are kept for the checks.
  const std::string scene = readBytes(r.povFile());
  EXPECT_NE(scene.find("// File: " + r.povFile() + "\r\n"), std::string::npos);
  EXPECT_NE(scene.find("// Desc: tarvek\r\n"), std::string::npos);
  for (const char* line : {"diffuse 0.5\r\n", "ambient 0.25\r\n", "specular 0.5\r\n",
                           "reflection 0.0\r\n", "roughness 0.005\r\n"})
    EXPECT_NE(scene.find(line), std::string::npos) << line;
  EXPECT_EQ(scene.find("glass.inc"), std::string::npos);

  // One detached start in the export folder, with input and output names quoted and relative to
  // that folder, then the view's size pair, then -D.
  ASSERT_EQ(rig.processes.calls.size(), 1u);
  const auto& start = rig.processes.calls[0];
  EXPECT_TRUE(start.detached);
  EXPECT_EQ(start.program, "/usr/bin/povray");
  const std::vector<std::string> size = r.viewSizeArguments();
  EXPECT_EQ(start.args, (std::vector<std::string>{"+I\"tarvek.pov\"", "+O\"tarvek.png\"", size[0],
                                                  size[1], "-D"}));
  EXPECT_EQ(start.folder, r.exportFolder());
  EXPECT_TRUE(rig.prompts.messages().empty());

  // A run that ends with an error shows what POV-Ray said.
  ASSERT_TRUE(rig.processes.watchedError);
  rig.processes.watchedError("Parse Error: No objects in scene.");
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text,
            "POV-Ray ended with an error:\r\nParse Error: No objects in scene.");
  // Cleared so the prompt record of the following runs starts empty.
  rig.prompts.calls.clear();

  // Commas as decimal signs give the same scene; a glass filter pulls in
  // the glass finish.
  rig.prompts.answerInput("0,5 0,25 0,5 0,0 0,0");
  r.programs().exportPovRay();
  EXPECT_EQ(readBytes(r.povFile()), scene);
  rig.prompts.answerInput("0.5 0.25 0.5 0.0 0.8");
  r.programs().exportPovRay();
  const std::string glass = readBytes(r.povFile());
  EXPECT_NE(glass.find("#include \"glass.inc\""), std::string::npos);
  EXPECT_NE(glass.find("filter 0.8"), std::string::npos);
  // Three starts: the triggered action and both direct calls, so exportPovRay both writes the
  // scene and launches.
  EXPECT_EQ(rig.processes.calls.size(), 3u);
}

// A wide, a tall and a square view each render in their own shape, the
// shape the scene's camera is written with.
TEST(OutsideProgramsTest, povRayRendersInTheViewsShape)
{
  // For each shape the size pair must equal viewSizeArguments, keep the view's width-to-height
  // ratio within half a percent, and agree with the factor after "right x*" in the scene's camera.
  LauncherRig r;
  test::MainWindowRig& rig = *r.rig;
  rig.processes.installed["povray"] = "/usr/bin/povray";
  const QSize views[] = {{900, 300}, {300, 700}, {500, 500}};
  for (const QSize& shape : views) {
    rig.mainWindow->viewWidget()->resize(shape);
    rig.prompts.answerInput(kDefaultAnswer);
    r.programs().exportPovRay();
    ASSERT_FALSE(rig.processes.calls.empty());
    const std::vector<std::string>& args = rig.processes.calls.back().args;
    // The five-argument layout fixes +W at index 2 and +H at index 3.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(args.begin() + 2, args.begin() + 4), r.viewSizeArguments());
    // Equal shapes up to the rounding of a side to whole pixels.
    const double render = std::stod(args[2].substr(2)) / std::stod(args[3].substr(2));
    EXPECT_NEAR(render / (static_cast<double>(shape.width()) / shape.height()), 1.0, 0.005)
        << args[2] << ' ' << args[3];
    const std::string scene = readBytes(r.povFile());
    const std::size_t right = scene.find("right x*");
    ASSERT_NE(right, std::string::npos);
    double camera = 0.0;
    // The offset 8 is the length of "right x*", so from_chars parses the number right after it; if
    // parsing fails, camera stays 0.0 and the check below fails.
    std::from_chars(scene.data() + right + 8, scene.data() + scene.size(), camera);
    EXPECT_NEAR(render / camera, 1.0, 0.005) << args[2] << ' ' << args[3];
  }
}

TEST(OutsideProgramsTest, povRayRefusesTooFewValuesAndCancelKeepsTheLastScene)
{
  LauncherRig r;
  test::MainWindowRig& rig = *r.rig;
  rig.processes.installed["povray"] = "/usr/bin/povray";
  // Three values instead of five: one message, no scene file and no start.
  rig.prompts.answerInput("0.5 0.25 0.5");
  r.programs().exportPovRay();
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text,
            "Please enter five values: diffuse, ambient, specular, reflection and glass filter.");
  EXPECT_FALSE(fs::exists(r.povFile()));
  EXPECT_TRUE(rig.processes.calls.empty());

  // A file placed beforehand shows that a cancelled prompt (nullopt) leaves it untouched, starts
  // nothing and adds no message.
  const std::string older = "// an older scene\r\n";
  std::ofstream(r.povFile(), std::ios::binary) << older;
  rig.prompts.answerInput(std::nullopt);
  r.programs().exportPovRay();
  EXPECT_EQ(readBytes(r.povFile()), older);
  EXPECT_TRUE(rig.processes.calls.empty());
  EXPECT_EQ(rig.prompts.messages().size(), 1u);
}

// Over a bare context: the launchers' own menu and owner, no main window.
TEST(OutsideProgramsTest, povRayMissingOffersTheSceneToSaveAndOpen)
{
  // Nothing is registered as installed here, so povray is not found and the save path runs.
  test::CommandContextRig rig;
  test::ScratchDir home;
  rig.startup.exportFolder = (home.path() / "Export").string() + "/";
  fs::create_directories(rig.startup.exportFolder);
  const std::string povFile = rig.startup.exportFolder + "tarvek.pov";
  // The download address in the message comes from this tab-separated link table.
  const LinkTable links = parseLinkTable("povray-download\tPOV-Ray\thttps://www.povray.org/download/\n");
  QWidget owner;
  owner.setWindowTitle(QStringLiteral("tarvek"));
  QMenu tools;
  // Built directly from the context, the Tools menu, the links and the owner window.
  OutsidePrograms programs(rig.context, tools, links, owner);
  test::ScratchDir elsewhere;
  const std::string copy = (elsewhere.path() / "mine.pov").string();
  rig.prompts.answerInput(kDefaultAnswer);
  rig.dialogs.answer(FileChoice{copy, 1});
  programs.exportPovRay();

  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text,
            "POV-Ray path not found! If POV-Ray is not installed yet\r\n"
            "you may download it from https://www.povray.org/download/");
  ASSERT_EQ(rig.dialogs.calls.size(), 1u);
  const auto& dialog = rig.dialogs.calls[0];
  EXPECT_EQ(dialog.kind, FakeFileDialogs::Kind::Save);
  EXPECT_EQ(dialog.title, "Save as POV-Ray file");
  EXPECT_EQ(dialog.folder, rig.startup.exportFolder);
  EXPECT_EQ(dialog.filter, "POV-Ray File (*.pov)|*.pov");
  EXPECT_EQ(dialog.suggestedName, "tarvek");
  // The scene is still written to the export folder, and the chosen copy equals it byte for byte;
  // the status panel reports the save and the desktop opener gets the copy.
  ASSERT_FALSE(readBytes(povFile).empty());
  EXPECT_EQ(readBytes(copy), readBytes(povFile));
  EXPECT_EQ(rig.status.panels[0], "Saved " + copy);
  ASSERT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_EQ(rig.desktopOpener.calls[0].kind, FakeDesktopOpener::Kind::File);
  EXPECT_EQ(rig.desktopOpener.calls[0].target, copy);
  EXPECT_TRUE(rig.processes.calls.empty());

  // An existing file is replaced only when the user agrees.
  std::ofstream(copy, std::ios::binary) << "keep";
  rig.prompts.answerInput(kDefaultAnswer);
  rig.dialogs.answer(FileChoice{copy, 1});
  rig.prompts.answerYesNo(false);
  programs.exportPovRay();
  EXPECT_EQ(readBytes(copy), "keep");
  EXPECT_EQ(rig.status.panels[0], "Not saved");
  EXPECT_EQ(rig.desktopOpener.calls.size(), 1u);

  // Cancel in the dialog ends the command quietly.
  rig.prompts.answerInput(kDefaultAnswer);
  rig.dialogs.answer(std::nullopt);
  programs.exportPovRay();
  // A cancelled dialog neither saves nor opens anything, so the opener count stays at one.
  EXPECT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_EQ(rig.prompts.messages().size(), 3u);
}

// The Export folder removed while the program runs is made again.
TEST(OutsideProgramsTest, povRayMakesAMissingExportFolderAgain)
{
  LauncherRig r;
  // Removed after the rig is built, so the folder is missing only when the launch runs.
  fs::remove_all(r.exportFolder());
  r.rig->processes.installed["povray"] = "/usr/bin/povray";
  r.rig->prompts.answerInput(kDefaultAnswer);
  r.programs().exportPovRay();
  EXPECT_FALSE(readBytes(r.povFile()).empty());
  EXPECT_EQ(r.rig->processes.calls.size(), 1u);
}

// Counts lines that begin with start, splitting at '\n' only, so CR LF lines still match at their
// start; "ATOM a\nHETATM\nATOM" gives 2, the last line being checked even without a newline, and
// empty text gives 0.
int lineCount(const std::string& text, const std::string& start)
{
  int count = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    if (text.compare(at, start.size(), start) == 0)
      ++count;
    const auto next = text.find('\n', at);
    if (next == std::string::npos)
      break;
    at = next + 1;
  }
  return count;
}

// The four viewer actions follow POV-Ray as MOL, PDB, CIF and VRML, so viewerActions[i] sits at
// menu position i + 1.
TEST(OutsideProgramsTest, viewerItemsFollowPovRayInTheirOrder)
{
  LauncherRig r;
  const QList<QAction*> items = test::toolsMenu(*r.rig->mainWindow)->actions();
  const char* const captions[] = {"Launch &POV-Ray",    "Launch &MOL Viewer", "Launch &PDB Viewer",
                                  "Launch &CIF Viewer", "Launch &VRML Viewer"};
  ASSERT_GE(items.size(), 6);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(items[i]->text(), captions[i]);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(items[static_cast<int>(i) + 1], r.programs().viewerActions[i]);
}

TEST(OutsideProgramsTest, storedViewerGetsTheTemporaryFileInItsOwnFolder)
{
  LauncherRig r;
  test::MainWindowRig& rig = *r.rig;
  test::ScratchDir tools;
  const std::string viewer = tools.write("viewer.sh", "#!/bin/sh\n").string();
  // Slot 1 is the PDB viewer, matching viewerActions[1]; a stored path wins over the installed
  // jmol.
  rig.preferences.viewerPaths[1] = viewer;
  rig.processes.installed["jmol"] = "/usr/bin/jmol";
  rig.prompts.answerYesNo(false);
  r.programs().viewerActions[1]->trigger();
  const std::string pdb = rig.temp.path("tmp.pdb");
  ASSERT_EQ(rig.processes.calls.size(), 1u);
  EXPECT_EQ(rig.processes.calls[0].program, viewer);
  EXPECT_EQ(rig.processes.calls[0].args, std::vector<std::string>{pdb});
  // The working folder is the stored viewer's own folder, and its only argument is the temporary
  // file.
  EXPECT_EQ(rig.processes.calls[0].folder, tools.path().string());
  EXPECT_TRUE(rig.processes.calls[0].detached);
  EXPECT_EQ(lineCount(readBytes(pdb), "ATOM"), 240);
  EXPECT_TRUE(rig.prompts.messages().empty());
}

// Without a stored viewer the first installed default opens the file.
TEST(OutsideProgramsTest, defaultViewersAreTriedInOrder)
{
  // Each case gets a fresh rig, so only its one program is installed; the working folder is that
  // program's directory.
  const struct {
    const char* installed;
    ViewerKind kind;
    const char* file;
  } cases[] = {{"jmol", ViewerKind::Mol, "tmp.mol"},
               {"pymol", ViewerKind::Pdb, "tmp.pdb"},
               {"view3dscene", ViewerKind::Vrml, "tmp.wrl"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.installed);
    LauncherRig r;
    test::MainWindowRig& rig = *r.rig;
    const std::string program = std::string("/usr/bin/") + c.installed;
    rig.processes.installed[c.installed] = program;
    // The MOL export gets "1" for its input prompt and the PDB export a No, so neither blocks.
    if (c.kind == ViewerKind::Mol)
      rig.prompts.answerInput("1");
    if (c.kind == ViewerKind::Pdb)
      rig.prompts.answerYesNo(false);
    // The ViewerKind value is used directly as the index into viewerActions.
    r.programs().viewerActions[static_cast<std::size_t>(c.kind)]->trigger();
    ASSERT_EQ(rig.processes.calls.size(), 1u);
    EXPECT_EQ(rig.processes.calls[0].program, program);
    EXPECT_EQ(rig.processes.calls[0].args, std::vector<std::string>{rig.temp.path(c.file)});
    EXPECT_EQ(rig.processes.calls[0].folder, "/usr/bin");
    EXPECT_TRUE(rig.prompts.messages().empty());
    if (c.kind == ViewerKind::Vrml) {
      // rfind with position 0 only matches at the start, so this checks the file's first line.
      EXPECT_EQ(readBytes(rig.temp.path(c.file)).rfind("#VRML V2.0 utf8", 0), 0u);
    }
  }
}

TEST(OutsideProgramsTest, withoutAViewerTheReminderComesAndTheDesktopOpensTheFile)
{
  LauncherRig r;
  test::MainWindowRig& rig = *r.rig;
  // Slot 2 is CIF, with no stored path and nothing installed.
  r.programs().viewerActions[2]->trigger();
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text,
            "Don't forget to define a CIF-Viewer in the Preference Dialog");
  ASSERT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_EQ(rig.desktopOpener.calls[0].kind, FakeDesktopOpener::Kind::File);
  EXPECT_EQ(rig.desktopOpener.calls[0].target, rig.temp.path("tmp.cif"));
  EXPECT_FALSE(readBytes(rig.temp.path("tmp.cif")).empty());
  EXPECT_TRUE(rig.processes.calls.empty());

  // A desktop without an opener is told, naming the file.
  rig.desktopOpener.succeed = false;
  r.programs().viewerActions[2]->trigger();
  ASSERT_EQ(rig.prompts.messages().size(), 3u);
  EXPECT_EQ(rig.prompts.messages()[2].text, noOpenerText(rig.temp.path("tmp.cif")));
}

TEST(OutsideProgramsTest, molViewerRefusesMoreThan999AtomsAndStartFailuresAreTold)
{
  LauncherRig r;
  test::MainWindowRig& rig = *r.rig;
  rig.processes.installed["jmol"] = "/usr/bin/jmol";
  Model& model = rig.model;
  model.structureKind = StructureKind::Tube;
  // 1000 atoms spaced 2 apart along x with no bonds, one more than the MOL limit.
  model.atomCount = 1000;
  model.atomX.assign(1000, 0.0f);
  model.atomY.assign(1000, 0.0f);
  model.atomZ.assign(1000, 0.0f);
  model.atomType.assign(1000, 3);
  for (int i = 0; i < 1000; ++i)
    model.atomX[static_cast<std::size_t>(i)] = 2.0f * static_cast<float>(i);
  model.bondCount = 0;
  r.programs().viewerActions[0]->trigger();
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, "MOL-File only supports up to 999 atoms");
  // The limit is checked before writing, so no file exists and nothing starts.
  EXPECT_FALSE(fs::exists(rig.temp.path("tmp.mol")));
  EXPECT_TRUE(rig.processes.calls.empty());

  // With detachedStarts false a detached start fails; the CIF action picks the installed jmol, and
  // the message names its path.
  rig.processes.detachedStarts = false;
  r.programs().viewerActions[2]->trigger();
  ASSERT_EQ(rig.prompts.messages().size(), 2u);
  EXPECT_EQ(rig.prompts.messages()[1].text, "The viewer /usr/bin/jmol could not be started.");
}

// Each use writes the structure shown then.
TEST(OutsideProgramsTest, aSecondUseReplacesTheFile)
{
  LauncherRig r;
  test::MainWindowRig& rig = *r.rig;
  rig.processes.installed["view3dscene"] = "/usr/bin/view3dscene";
  r.programs().viewerActions[3]->trigger();
  const std::string first = readBytes(rig.temp.path("tmp.wrl"));
  // Fields 0 and 1 set to 6 and a new calculation give a different structure, whose VRML must
  // replace the first file.
  rig.setField(0, "6");
  rig.setField(1, "6");
  rig.pressCalculate();
  r.programs().viewerActions[3]->trigger();
  const std::string second = readBytes(rig.temp.path("tmp.wrl"));
  EXPECT_FALSE(second.empty());
  EXPECT_NE(second, first);
  EXPECT_EQ(rig.processes.calls.size(), 2u);
}

// A real start: the viewer gets the whole path as one argument, blanks and
// all, and works in its own folder.
TEST(OutsideProgramsTest, realViewerGetsOneArgumentWithBlanks)
{
  // Uses the real QtProcesses; TMP points at a folder with a blank so the temporary path contains
  // one.
  test::ScratchDir scratch;
  const fs::path tmp = scratch.path() / "temp with blank";
  const fs::path tools = scratch.path() / "my tools";
  fs::create_directories(tmp);
  fs::create_directories(tools);
  const fs::path report = scratch.path() / "report.txt";
  const fs::path script = tools / "viewer.sh";
  // The script prints its argument count, first argument and working folder to a .part file, then
  // renames it, so the polling below never reads a half-written report.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s\\n%s\\n' \"$#\" \"$1\" \"$(pwd)\" > \""
                        << report.string() << ".part\"\nmv \"" << report.string() << ".part\" \""
                        << report.string() << "\"\n";
  // owner_all gives the owner execute permission, which the start needs.
  fs::permissions(script, fs::perms::owner_all);
  test::ScopedEnv tmpEnv("TMP", tmp.string());
  QtProcesses processes;
  StartupState startup;
  startup.exportFolder = (scratch.path() / "Export").string() + "/";
  test::MainWindowRig rig({}, nullptr, startup, {}, &processes);
  rig.preferences.viewerPaths[2] = script.string();
  rig.mainWindow->outsidePrograms().viewerActions[2]->trigger();
  ASSERT_TRUE(rig.prompts.messages().empty());
  // Polls up to 100 times 50 ms, five seconds in all.
  for (int i = 0; i < 100 && !fs::exists(report); ++i)
    QTest::qWait(50);
  const std::string cif = rig.temp.path("tmp.cif");
  EXPECT_NE(cif.find("temp with blank"), std::string::npos);
  // The leading "1" shows the path arrived as one argument despite its blank.
  EXPECT_EQ(readBytes(report), "1\n" + cif + "\n" + tools.string() + "\n");
}

} // namespace
} // namespace tarvek
