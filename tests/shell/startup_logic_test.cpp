// Tests of the first run: the message, making and filling the user folders, the button marker, failures.
#include "shell/startup.h"

#include "support/fake_prompts.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

// The first-run message as the tests expect it, with CRLF line breaks and %s standing where the
// user folder's path goes.
const char* const kSetupText =
    "The following user folder will be created:\r\n%s\r\n\r\nIt holds the folders Export, Import, "
    "Images and PDF, with the sample files of the program folder.";

std::string setupText(const std::string& folder)
{
  std::string text = kSetupText;
  // Only the first %s is replaced, so a folder of "/tmp/a/tarvek/" gives
  // "...created:\r\n/tmp/a/tarvek/\r\n\r\nIt holds...".
  text.replace(text.find("%s"), 2, folder);
  return text;
}

// Prompts that look at the disk when the message comes.
class WatchingPrompts : public test::FakePrompts {
public:
  std::string watched;
  bool existedAtMessage = true;
  void message(const std::string& text, const std::string& title, MessageIcon icon) override
  {
    // The check runs before the base call records this message, so calls is still empty only on
    // the first message and later messages leave the flag alone.
    if (calls.empty())
      existedAtMessage = fs::exists(watched);
    FakePrompts::message(text, title, icon);
  }
};

TEST(StartupLogicTest, firstRunTellsTheUserThenMakesAndFillsTheFolders)
{
  test::ScratchDir tmp;
  const std::string config = (tmp.path() / "cfg").string();
  fs::create_directory(config);
  const fs::path program = tmp.path() / "program";
  // Each program subfolder gets one file named after it holding that name, plus an empty "nested"
  // folder that the test later expects not to be copied.
  for (const char* sub : {"EXPORT", "IMPORT", "IMAGES", "PDF"}) {
    fs::create_directories(program / sub / "nested");
    std::ofstream(program / sub / (std::string(sub) + ".txt")) << sub;
  }
  WatchingPrompts prompts;
  // The user folder is expected at home/tarvek, so the watcher looks there to learn whether it
  // already existed when the message came.
  prompts.watched = (tmp.path() / "tarvek").string();
  // Arguments are the configuration folder, the home folder, the program folder and the
  // decimal-comma flag.
  const auto state = startUp(config, tmp.path().string(), program.string(), false, prompts);

  const std::string user = (tmp.path() / "tarvek").string() + "/";
  EXPECT_EQ(state.userFolder, user);
  EXPECT_EQ(state.exportFolder, user + "Export/");
  EXPECT_EQ(state.importFolder, user + "Import/");
  EXPECT_EQ(state.imagesFolder, user + "Images/");
  EXPECT_EQ(state.pdfFolder, user + "PDF/");
  ASSERT_EQ(prompts.calls.size(), 1u);
  EXPECT_EQ(prompts.calls[0].title, "Folder Setup");
  EXPECT_EQ(prompts.calls[0].text, setupText(user));
  EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Information);
  // The user is told before the folder is made, not after.
  EXPECT_FALSE(prompts.existedAtMessage);
  EXPECT_EQ(test::readBytes(user + "Export/EXPORT.txt"), "EXPORT");
  EXPECT_EQ(test::readBytes(user + "Import/IMPORT.txt"), "IMPORT");
  EXPECT_EQ(test::readBytes(user + "Images/IMAGES.txt"), "IMAGES");
  EXPECT_EQ(test::readBytes(user + "PDF/PDF.txt"), "PDF");
  // Only plain files are copied; subfolders of the program folders are skipped.
  EXPECT_FALSE(fs::exists(user + "Export/nested"));

  // The second start asks nothing and copies nothing, even for a lost folder.
  fs::remove_all(user + "Export");
  test::FakePrompts again;
  // The first start left its record under config, so this start skips the first-run work.
  startUp(config, tmp.path().string(), program.string(), false, again);
  EXPECT_TRUE(again.calls.empty());
  EXPECT_FALSE(fs::exists(user + "Export"));
}

TEST(StartupLogicTest, missingProgramFoldersStillGiveTheUserFolders)
{
  test::ScratchDir tmp;
  test::FakePrompts prompts;
  // The program folder "none" does not exist, and the decimal-comma flag is passed as true to
  // check that it comes back in the state.
  const auto state =
      startUp((tmp.path() / "cfg").string(), tmp.path().string(), (tmp.path() / "none").string(),
              true, prompts);
  EXPECT_TRUE(state.decimalComma);
  // The setup message is still shown once even though nothing can be copied.
  EXPECT_EQ(prompts.calls.size(), 1u);
  for (const auto& folder :
       {state.exportFolder, state.importFolder, state.imagesFolder, state.pdfFolder})
    EXPECT_TRUE(fs::is_directory(folder)) << folder;
}

TEST(StartupLogicTest, copyKeepsNonEmptyTargetsAndReplacesEmptyOnes)
{
  test::ScratchDir tmp;
  const fs::path source = tmp.path() / "src";
  fs::create_directories(source / "sub");
  std::ofstream(source / "kept.txt") << "new";
  std::ofstream(source / "empty.txt") << "new";
  std::ofstream(source / "sub" / "inner.txt") << "new";
  const fs::path target = tmp.path() / "dst";
  fs::create_directory(target);
  std::ofstream(target / "kept.txt") << "old";
  // This target file is created empty, so the copy treats it as missing and overwrites it, while
  // the non-empty kept.txt stays "old".
  std::ofstream(target / "empty.txt");

  ASSERT_TRUE(copyFolderFiles(source.string() + "/", target.string() + "/").ok());
  EXPECT_EQ(test::readBytes(target / "kept.txt"), "old");
  EXPECT_EQ(test::readBytes(target / "empty.txt"), "new");
  EXPECT_FALSE(fs::exists(target / "sub"));

  const fs::path fresh = tmp.path() / "fresh";
  // A missing source is not an error; the target folder is still created.
  EXPECT_TRUE(copyFolderFiles((tmp.path() / "missing/").string(), fresh.string() + "/").ok());
  EXPECT_TRUE(fs::is_directory(fresh));
}

// The styled-buttons marker lives beside the settings, counts only when it
// holds something, and is no visual-style manifest.
TEST(StartupLogicTest, buttonMarkerCountsOnlyWhenNotEmpty)
{
  test::ScratchDir tmp;
  const std::string config = (tmp.path() / "cfg").string();
  fs::create_directories(config + "/tarvek");
  fs::create_directory(tmp.path() / "tarvek");
  // An empty marker exists on disk but must not switch styled buttons on.
  std::ofstream(config + "/tarvek/styled_buttons");
  test::FakePrompts prompts;
  auto state = startUp(config, tmp.path().string(), tmp.path().string(), false, prompts);
  EXPECT_FALSE(state.styledButtons);
  EXPECT_EQ(state.styledButtonsMarker, config + "/tarvek/styled_buttons");

  ASSERT_TRUE(writeStyledButtonsMarker(state.styledButtonsMarker).ok());
  // The written marker must not hold an XML assembly manifest.
  EXPECT_EQ(test::readBytes(state.styledButtonsMarker).find("<assembly"), std::string::npos);
  EXPECT_TRUE(startUp(config, tmp.path().string(), tmp.path().string(), false, prompts).styledButtons);

  deleteStyledButtonsMarker(state.styledButtonsMarker);
  EXPECT_FALSE(fs::exists(state.styledButtonsMarker));
}

TEST(StartupLogicTest, folderThatCannotBeMadeIsReportedAndTheStartGoesOn)
{
  test::ScratchDir tmp;
  // A plain file stands as the home folder, so making any folder beneath it fails with ENOTDIR.
  const fs::path file = tmp.write("plain", "x");
  test::FakePrompts prompts;
  const auto state =
      startUp((file / "cfg").string(), file.string(), tmp.path().string(), false, prompts);
  EXPECT_FALSE(state.styledButtons);
  // The setup message comes first, then one failure report that names the folder and the system's
  // error text.
  ASSERT_EQ(prompts.calls.size(), 2u);
  EXPECT_NE(prompts.calls[1].text.find(state.userFolder), std::string::npos)
      << prompts.calls[1].text;
  EXPECT_NE(prompts.calls[1].text.find(std::strerror(ENOTDIR)), std::string::npos)
      << prompts.calls[1].text;
}

} // namespace
} // namespace tarvek
