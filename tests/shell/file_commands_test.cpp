// Tests of the File menu: its tree, exports of the shown tube, overwrite questions, folders and Exit.
#include "command_context_rig.h"
#include "main_window_rig.h"
#include "user_folders.h"

#include "runtime/file_util.h"
#include "shell/coordinate_list.h"
#include "shell/file_commands.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::FakeFileDialogs;
using test::MainWindowRig;
using test::readBytes;
using test::UserFolders;

// The menu's captions in order, "-" for a separator, "[hidden]" and
// "[disabled]" appended, submenus indented.
std::vector<std::string> tree(const QMenu* menu, const std::string& indent = {})
{
  // Walks the menu's actions in order and recurses into submenus with two more spaces of indent,
  // so the whole tree comes out as one flat list.
  std::vector<std::string> out;
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out.push_back(indent + "-");
      continue;
    }
    std::string line = indent + a->text().toStdString();
    // A hidden action also counts as disabled.
    if (!a->isVisible())
      line += " [hidden]";
    else if (!a->isEnabled())
      line += " [disabled]";
    out.push_back(line);
    // Submenu entries follow right after their parent item.
    if (a->menu() != nullptr) {
      const auto sub = tree(a->menu(), indent + "  ");
      out.insert(out.end(), sub.begin(), sub.end());
    }
  }
  return out;
}

struct FileRig {
  // folders is declared before rig so it is built first; the rig's initialiser reads
  // folders.startup.
  UserFolders folders;
  MainWindowRig rig;
  // Bound to the window's File commands in the initialiser list, after the rig is built.
  FileCommands& file;

  explicit FileRig(MainWindowSeams seams = {})
      : rig(std::move(seams), nullptr, folders.startup), file(rig.mainWindow->fileCommands())
  {
  }

  void save(const std::string& path, int filterIndex = 1)
  {
    // Queues the answer the next save dialog returns: the path and the filter index, 1 for the
    // first filter entry.
    rig.dialogs.answer(FileChoice{path, filterIndex});
  }
};

TEST(FileCommandsTest, fileMenuComesFirstWithTheListedTree)
{
  FileRig f;
  QMenuBar* bar = f.rig.mainWindow->menuBar();
  std::vector<std::string> titles;
  for (const QAction* a : bar->actions())
    titles.push_back(a->text().toStdString());
  // Six menu-bar entries; the first five titles are checked by name, and the first one must hold
  // the File menu.
  ASSERT_EQ(titles.size(), 6u);
  EXPECT_EQ(titles[0], "&File");
  EXPECT_EQ(titles[1], "&View");
  EXPECT_EQ(titles[2], "&Tools");
  EXPECT_EQ(titles[3], "&Special");
  EXPECT_EQ(titles[4], "&Help");
  EXPECT_EQ(bar->actions()[0]->menu(), f.file.fileMenu);

  // The Import CIF Data item is present but hidden; separators appear as "-".
  const std::vector<std::string> expected = {
      "Export Structure",
      "  Export &MOL ",
      "  Export XMOL ",
      "  Export &PDB",
      "  Export &CIF",
      "  Export &VRML",
      "  Export P&DF",
      "  Export &Bonds",
      "  Export MLM",
      "Import Structure",
      "  Import &Fullerene",
      "  Import Xmol Data",
      "  Import CIF Data [hidden]",
      "  Import XY Data",
      "  Import IMM PDB",
      "    Cysteine",
      "    (3-Aminopropyl)trimethoxysilane",
      "    4-(Trifluoromethyl)benzenethiol",
      "    Benzene",
      "    Pyrene",
      "    -",
      "    Edit Colors",
      "-",
      "&Save Image",
      "Save XYZ Table",
      "-",
      "&Copy Image",
      "Copy XYZ &Table",
      "-",
      "View Export Folder",
      "View Import Folder",
      "View Image Folder",
      "View PDF Folder",
      "-",
      "E&xit",
  };
  EXPECT_EQ(tree(f.file.fileMenu), expected);
  EXPECT_EQ(f.file.importMenu->title(), "Import Structure");
}

// With their seams bound the image and PDF items work and call them.
TEST(FileCommandsTest, boundSeamsEnableTheirItems)
{
  int pictures = 0;
  int copies = 0;
  std::vector<std::string> pages;
  MainWindowSeams seams;
  // Counters record that the bound seams were called; the PDF seam writes nothing and returns
  // false.
  seams.savePicture = [&] { ++pictures; };
  seams.copyImage = [&] { ++copies; };
  seams.exportPdfPage = [&](const std::string& path) {
    pages.push_back(path);
    return false;
  };
  FileRig f(seams);
  // The PDF dialog is cancelled, so the save and copy seams run once each while the PDF seam is
  // never reached.
  f.rig.dialogs.answer(std::nullopt);
  for (QAction* a : {f.file.saveImageAction, f.file.copyImageAction, f.file.exportPdfAction}) {
    EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    a->trigger();
  }
  EXPECT_EQ(pictures, 1);
  EXPECT_EQ(copies, 1);
  ASSERT_EQ(pages.size(), 0u);
  ASSERT_EQ(f.rig.dialogs.calls.size(), 1u);
  const auto& call = f.rig.dialogs.calls[0];
  // The PDF dialog opens in the PDF folder with the PDF filter and the tube's default name.
  EXPECT_EQ(call.folder, f.folders.startup.pdfFolder);
  EXPECT_EQ(call.filter, "Adobe PDF File (*.pdf)|*.pdf|");
  EXPECT_EQ(call.suggestedName, "Nanotube_CC");

  // An existing page is asked about and, with No, handed nothing.
  const std::string pdf = f.folders.startup.pdfFolder + "page.pdf";
  // A file already at the chosen path brings up the overwrite question.
  f.folders.dir.write("PDF/page.pdf", "%PDF-1.4");
  f.save(pdf);
  // Answering No stops the export before the seam.
  f.rig.prompts.answerYesNo(false);
  f.file.exportPdfAction->trigger();
  EXPECT_TRUE(pages.empty());
  f.save(pdf);
  // Answering Yes hands the path to the seam; since it returns false and writes nothing, the old
  // bytes remain and no "Saved" status appears.
  f.rig.prompts.answerYesNo(true);
  f.file.exportPdfAction->trigger();
  EXPECT_EQ(pages, std::vector<std::string>{pdf});
  EXPECT_EQ(readBytes(pdf), "%PDF-1.4");
  EXPECT_EQ(f.rig.status(0).rfind("Saved", 0), std::string::npos) << "nothing was written";
}

// Export PDF adds ".pdf" and tells where a page that was written went.
TEST(FileCommandsTest, aWrittenPdfPageIsNamedInTheFirstPanel)
{
  MainWindowSeams seams;
  // This seam does write the page and returns true.
  seams.exportPdfPage = [](const std::string& path) {
    std::ofstream(path) << "%PDF-1.4";
    return true;
  };
  FileRig f(seams);
  // Accepting the suggested name "Nanotube_CC" yields a path in the PDF folder with ".pdf"
  // appended.
  f.rig.dialogs.acceptSuggestion();
  f.file.exportPdfAction->trigger();
  const std::string pdf = f.folders.startup.pdfFolder + "Nanotube_CC.pdf";
  EXPECT_EQ(readBytes(pdf), "%PDF-1.4");
  // The first status panel names the written path after "Saved ".
  EXPECT_EQ(f.rig.status(0), "Saved " + pdf);
}

struct ExportCase {
  const char* name;
  // Pointer to the FileCommands member holding the menu item, so one loop can trigger each export.
  QAction* FileCommands::*item;
  const char* filter;
  const char* suggested;
  const char* file;
  // Expected first line of the file, or null when only a non-empty file is checked.
  const char* firstLine;
};

// Every export on the default tube: one save dialog in the export folder with
// its filter and name, then its file. The MOL writer asks for the bond order,
// the PDB writer about the connection table.
TEST(FileCommandsTest, exportsWriteTheShownTube)
{
  const ExportCase cases[] = {
      {"MOL", &FileCommands::exportMolAction, "MOL File (*.mol)|*.mol|", "Nanotube_CC", "t.mol", nullptr},
      {"XMOL", &FileCommands::exportXmolAction, "XMOL File (*.xmol)|*.xmol|", "Nanotube_CC", "t.xmol",
       "240"},
      {"PDB", &FileCommands::exportPdbAction, "PDB File (*.pdb)|*.pdb|", "Nanotube_CC", "t.pdb", nullptr},
      {"CIF", &FileCommands::exportCifAction, "CIF File (*.cif)|*.cif|", "Nanotube_CC", "t.cif",
       nullptr},
      {"VRML", &FileCommands::exportVrmlAction, "VRML2.0 File (*.wrl)|*.wrl|VRML1.0 File (*.wrl)|*.wrl|",
       "Nanotube_CC", "t.wrl", "#VRML V2.0 utf8"},
      {"Bonds", &FileCommands::exportBondsAction, "Bonds/Connections File (*.txt)|*.txt|",
       "Nanotube_CC_Bonds", "b.txt", nullptr},
      {"MLM", &FileCommands::exportMlmAction, "MolMeccano File (*.mlm)|*.mlm|", "Nanotube_CC",
       "t.mlm", nullptr},
  };
  for (const auto& c : cases) {
    // A new rig per case keeps the dialog log at one call for each export.
    FileRig f;
    const std::string path = f.folders.exportFile(c.file);
    f.save(path);
    // Answers for the MOL bond order and PDB connection-table questions are queued for every case.
    f.rig.prompts.answerInput("1");
    f.rig.prompts.answerYesNo(true);
    (f.file.*c.item)->trigger();
    ASSERT_EQ(f.rig.dialogs.calls.size(), 1u) << c.name;
    const FakeFileDialogs::Call& call = f.rig.dialogs.calls[0];
    EXPECT_EQ(call.kind, FakeFileDialogs::Kind::Save) << c.name;
    EXPECT_EQ(call.folder, f.folders.startup.exportFolder) << c.name;
    EXPECT_EQ(call.filter, c.filter) << c.name;
    EXPECT_EQ(call.suggestedName, c.suggested) << c.name;
    const std::string bytes = readBytes(path);
    EXPECT_FALSE(bytes.empty()) << c.name;
    if (c.firstLine != nullptr) {
      // The first line ends at the first CR or LF.
      EXPECT_EQ(bytes.substr(0, bytes.find_first_of("\r\n")), c.firstLine) << c.name;
    }
    // No export may show a message.
    EXPECT_TRUE(f.rig.prompts.messages().empty()) << c.name;
  }
}

// The VRML filter's second entry picks VRML 1.0.
TEST(FileCommandsTest, vrmlVersionFollowsTheFilter)
{
  FileRig f;
  const std::string path = f.folders.exportFile("v1.wrl");
  // Filter index 2 picks the second VRML entry, version 1.0.
  f.save(path, 2);
  f.file.exportVrmlAction->trigger();
  const std::string bytes = readBytes(path);
  EXPECT_EQ(bytes.substr(0, bytes.find_first_of("\r\n")), "#VRML V1.0 ascii");
}

// An existing non-empty file is asked about, the bond table's too; No keeps
// its bytes; Cancel writes nothing; a missing folder gives one message and no
// file.
TEST(FileCommandsTest, exportsAskBeforeReplacingAndReportFailures)
{
  FileRig f;
  // CRLF line ends make the overwrite question end its first line with "\r\n".
  f.rig.useCrLf();
  const std::string xmol = f.folders.exportFile("old.xmol");
  // Written by its path relative to the rig's directory, so the chosen export path already exists.
  f.folders.dir.write("Export/old.xmol", "old bytes");
  f.save(xmol);
  f.rig.prompts.answerYesNo(false);
  f.file.exportXmolAction->trigger();
  ASSERT_EQ(f.rig.prompts.calls.size(), 1u);
  // The overwrite question names the path on its second line.
  EXPECT_EQ(f.rig.prompts.calls[0].text,
            "File already exists. Do you want to overwrite it?\r\n" + xmol);
  EXPECT_EQ(readBytes(xmol), "old bytes");

  f.save(xmol);
  f.rig.prompts.answerYesNo(true);
  f.file.exportXmolAction->trigger();
  // Yes replaces the old bytes with the XMOL count line.
  EXPECT_EQ(readBytes(xmol).substr(0, 5), "240\r\n");

  const std::string bonds = f.folders.exportFile("old.txt");
  f.folders.dir.write("Export/old.txt", "old bonds");
  f.save(bonds);
  f.rig.prompts.answerYesNo(false);
  f.file.exportBondsAction->trigger();
  EXPECT_EQ(f.rig.prompts.calls.back().text,
            "File already exists. Do you want to overwrite it?\r\n" + bonds);
  EXPECT_EQ(readBytes(bonds), "old bonds");
  // Prompt count after the bond question, to show the cancelled PDB export asks nothing more.
  const auto asked = f.rig.prompts.calls.size();

  f.rig.dialogs.answer(std::nullopt);
  f.file.exportPdbAction->trigger();
  EXPECT_EQ(f.rig.prompts.calls.size(), asked);

  // A path in a folder that does not exist.
  const std::string lost = f.folders.exportFile("missing/t.xmol");
  f.save(lost);
  f.file.exportXmolAction->trigger();
  const auto messages = f.rig.prompts.messages();
  ASSERT_EQ(messages.size(), 1u);
  // The single message names the failed path.
  EXPECT_NE(messages[0].text.find(lost), std::string::npos) << messages[0].text;
  EXPECT_FALSE(fs::exists(lost));
  // Only the two files written above remain in the export folder: no partial file and no created
  // subfolder.
  EXPECT_EQ(std::distance(fs::directory_iterator(f.folders.startup.exportFolder),
                          fs::directory_iterator()),
            2);
}

// The MOL limit is checked on the set the MOL writer writes, before the
// dialog.
TEST(FileCommandsTest, molExportRefusesMoreThan999AtomsBeforeItsDialog)
{
  // 1000 atoms is one over the limit and 999 is the largest allowed.
  for (const int atoms : {1000, 999}) {
    FileRig f;
    Model& model = f.rig.model;
    // A tube sheet makes the MOL writer use the sheet set, which is rebuilt here with bonds
    // cleared and atoms 2 apart along x.
    model.structureKind = StructureKind::TubeSheet;
    model.bondCount = 0;
    model.bondAtom1.clear();
    model.bondAtom2.clear();
    model.sheetCount = 0;
    model.sheetX.clear();
    model.sheetY.clear();
    model.sheetZ.clear();
    model.sheetType.clear();
    for (int i = 0; i < atoms; ++i) {
      model.sheetX.push_back(static_cast<float>(i) * 2.0f);
      model.sheetY.push_back(0.0f);
      model.sheetZ.push_back(0.0f);
      model.sheetType.push_back(3);
      ++model.sheetCount;
    }
    // The dialog is cancelled, so an allowed count only shows that the dialog was reached.
    f.rig.dialogs.answer(std::nullopt);
    f.file.exportMolAction->trigger();
    if (atoms == 1000) {
      ASSERT_EQ(f.rig.prompts.calls.size(), 1u);
      // Over the limit the message comes before any dialog opens.
      EXPECT_EQ(f.rig.prompts.calls[0].text, "MOL-File only supports up to 999 atoms");
      EXPECT_TRUE(f.rig.dialogs.calls.empty());
    } else {
      EXPECT_TRUE(f.rig.prompts.calls.empty());
      EXPECT_EQ(f.rig.dialogs.calls.size(), 1u);
    }
  }
}

TEST(FileCommandsTest, folderCommandsOpenExistingFoldersOnly)
{
  FileRig f;
  // The four folder items open the export, import, image and PDF folders in that order.
  for (QAction* a : f.file.folderActions)
    a->trigger();
  const StartupState& s = f.folders.startup;
  const std::string expected[] = {s.exportFolder, s.importFolder, s.imagesFolder, s.pdfFolder};
  ASSERT_EQ(f.rig.desktopOpener.calls.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(f.rig.desktopOpener.calls[k].kind, test::FakeDesktopOpener::Kind::Folder) << k;
    EXPECT_EQ(f.rig.desktopOpener.calls[k].target, expected[k]) << k;
  }
  // With the image folder removed, its item neither opens anything nor shows a prompt.
  fs::remove_all(s.imagesFolder);
  f.file.folderActions[2]->trigger();
  EXPECT_EQ(f.rig.desktopOpener.calls.size(), 4u);
  EXPECT_TRUE(f.rig.prompts.calls.empty());
}

TEST(FileCommandsTest, exitClosesTheWindowAndRemovesTheSceneFiles)
{
  FileRig f;
  // The scene atom file exists once the window is built, so its removal on Exit can be seen.
  ASSERT_TRUE(fs::exists(f.rig.display.sceneAtomFilePath));
  f.file.exitAction->trigger();
  EXPECT_FALSE(f.rig.mainWindow->isVisible());
  // Exit hides the window, marks the app as closing and removes both scene files.
  EXPECT_TRUE(f.rig.mainWindow->state().appClosing);
  EXPECT_FALSE(fs::exists(f.rig.display.sceneAtomFilePath));
  EXPECT_FALSE(fs::exists(f.rig.display.sceneBondFilePath));
}

std::string shownSource(StructureSource source)
{
  // The text the shown structure records for a source, by its number.
  return "source " + std::to_string(static_cast<int>(source));
}

// The imports built over a context of fakes, without a window: each read
// sets its source and has the shown structure show it once, and a refused
// file falls back to the tube of the fields.
TEST(FileCommandsTest, importsHandTheirStructureToTheShownStructure)
{
  test::CommandContextRig rig;
  QWidget window;
  QMenuBar bar(&window);
  QTableView table(&window);
  // A bare widget hosts the menu bar and table FileCommands needs; the list's callback does
  // nothing.
  CoordinateList list(rig.context, table, [](int) {}, &window);
  std::vector<int> fills;
  // Records each fillXyzList argument; an import is expected to fill once with 0.
  rig.seams.fillXyzList = [&fills](int emptyOnly) { fills.push_back(emptyOnly); };
  // Library files such as the C60 fullerene are read from the data folder beside the tests' source
  // directory.
  const std::string data = std::string(TARVEK_TEST_SOURCE_DIR) + "/../data/";
  FileCommands file(rig.context, list, bar, nullptr, window, data);

  const std::string atomTable = rig.temp.path("table.cif");
  // Binary mode keeps the CRLF line ends as written; the table holds three atoms, H, C and O.
  std::ofstream(atomTable, std::ios::binary) << "h1 H 0 0 0\r\nc1 C 1.1 0 0\r\no1 O 0 0 1.3\r\n";
  file.openCIF(atomTable);
  // Reading the table sets the atom-table source, then shows it as a loaded part.
  EXPECT_EQ(rig.shown.calls, (std::vector<std::string>{shownSource(StructureSource::AtomTable), "showLoaded"}));
  EXPECT_EQ(rig.model.atomCount, 3);
  EXPECT_EQ(rig.state.partFile, atomTable);
  // The caption gains " (CIF)" and the first status panel shows the file.
  EXPECT_EQ(rig.state.captionOverride, " (CIF)");
  EXPECT_EQ(rig.status.panels[0], atomTable);
  EXPECT_EQ(fills, std::vector<int>{0});

  rig.shown.calls.clear();
  const std::string c60 = data + "DATA/Fullerene/C60.cc1";
  rig.dialogs.answer(FileChoice{c60, 1});
  // The fullerene import sets its source, selects the fullerene type entry and shows the import;
  // C60 gives 60 atoms.
  EXPECT_TRUE(file.importFullerene());
  EXPECT_EQ(rig.shown.calls,
            (std::vector<std::string>{shownSource(StructureSource::FullereneLibrary),
                                      "type " + std::to_string(typeEntryOfKind(StructureKind::Fullerene)),
                                      "showImported"}));
  EXPECT_EQ(rig.model.atomCount, 60);
  EXPECT_EQ(rig.state.lastFullereneFile, c60);
  EXPECT_EQ(rig.status.panels[0], c60);

  rig.shown.calls.clear();
  const std::string refused = rig.temp.path("refused.xmol");
  // A first line "abc" that is not a count makes the file refused.
  std::ofstream(refused, std::ios::binary) << "abc\r\n\r\nC 0 0 0\r\n";
  rig.dialogs.answer(FileChoice{refused, 1});
  file.importXmolData();
  // A refused file resets the source to Built, passes through the coordinate-import type entry to
  // the tube's, and recalculates with 1.
  EXPECT_EQ(rig.shown.calls,
            (std::vector<std::string>{shownSource(StructureSource::Built),
                                      "type " + std::to_string(typeEntryOfKind(StructureKind::CoordinateImport)),
                                      "type " + std::to_string(typeEntryOfKind(StructureKind::Tube)),
                                      "calculate 1"}));
  EXPECT_EQ(rig.model.structureKind, StructureKind::Tube);
  // The refusal shows exactly one message.
  EXPECT_EQ(rig.prompts.messages().size(), 1u);
}

} // namespace
} // namespace tarvek
