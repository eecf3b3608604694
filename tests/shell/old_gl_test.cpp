// The view on an OpenGL without the shape programs: it says why once, and Save Image refuses with that reason instead of saving a blank picture.
#include "main_window_rig.h"

#include "shell/file_commands.h"
#include "support/click_menu.h"
#include "user_folders.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenuBar>

#include <cctype>
#include <filesystem>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

// Run with MESA_GL_VERSION_OVERRIDE=2.1 and MESA_GLSL_VERSION_OVERRIDE=120.
TEST(OldGlTest, saveImageRefusesWithTheReasonTheViewGave)
{
  test::FakePrompts viewPrompts;
  auto* host = new GlHost(viewPrompts);
  test::UserFolders folders;
  const StartupState& startup = folders.startup;
  test::MainWindowRig rig({}, host, startup);
  QTest::qWait(200);
  ASSERT_EQ(viewPrompts.messages().size(), 1u) << "the view says why once";
  const std::string why = viewPrompts.messages().at(0).text;
  ASSERT_FALSE(why.empty());
  EXPECT_NE(why.find("OpenGL 3.3"), std::string::npos) << why;
  EXPECT_TRUE(std::isgraph(static_cast<unsigned char>(why.back()))) << "ends in its last word: " << why;
  EXPECT_EQ(why.find('\0'), std::string::npos);
  EXPECT_EQ(host->whyNotDrawn(), why);

  // No file dialog is scripted: the refusal comes before it.
  test::clickMenuItem(*rig.mainWindow->menuBar(), *rig.mainWindow->fileCommands().saveImageAction);
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages().at(0).text, why);
  EXPECT_TRUE(fs::is_empty(startup.imagesFolder));
  EXPECT_EQ(rig.status(0).find("Saved"), std::string::npos);
  EXPECT_EQ(viewPrompts.messages().size(), 1u);

  // Copy Image refuses with the same reason and leaves the clipboard as it was.
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  test::clickMenuItem(*rig.mainWindow->menuBar(), *rig.mainWindow->fileCommands().copyImageAction);
  ASSERT_EQ(rig.prompts.messages().size(), 2u);
  EXPECT_EQ(rig.prompts.messages().at(1).text, why);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

} // namespace
} // namespace tarvek
