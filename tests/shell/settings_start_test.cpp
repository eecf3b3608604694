// Tests of settings across starts: the first start writes them, they come back, failures are reported.
#include "start_rig.h"

#include "platform/qt_settings_store.h"
#include "shell/app_shell.h"
#include "shell/options_window.h"
#include "shell/system_start.h"
#include "support/fake_prompts.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

using test::StartRig;

// Grabs the view's rendered framebuffer and samples pixel (2, 2), just inside the top-left corner,
// so the background colour can be checked. It returns an invalid QColor when the view widget is
// not a QOpenGLWidget. The 100 ms wait lets a pending repaint finish before the grab.
QColor cornerPixel(MainWindow& mainWindow)
{
  auto* view = qobject_cast<QOpenGLWidget*>(mainWindow.viewWidget());
  if (!view)
    return {};
  QTest::qWait(100);
  return view->grabFramebuffer().pixelColor(2, 2);
}

// Compares channel by channel: true only when red, green and blue each differ by at most limit,
// and alpha is ignored. For example, (254, 255, 253) against white with limit 2 passes, while
// (252, 255, 255) fails.
bool near(const QColor& got, const QColor& want, int limit)
{
  return std::abs(got.red() - want.red()) <= limit &&
         std::abs(got.green() - want.green()) <= limit &&
         std::abs(got.blue() - want.blue()) <= limit;
}

TEST(SettingsStartTest, firstStartWritesTheSettingsFileAndTheMarker)
{
  StartRig rig;
  MainWindow& mainWindow = rig.start();
  // The stored text expected for each key after a first start with no settings file. PATH must
  // equal the running executable's path, so it is computed rather than written out.
  const std::pair<const char*, std::string> expected[] = {
      {"COL0", "12155392"},
      {"COL1", "255"},
      {"COL2", "65280"},
      {"COL3", "12698049"},
      {"COL4", "16777215"},
      {"TOOL1", ""},
      {"TOOL4", ""},
      {"INP1", "0"},
      {"INP2", "0"},
      {"INP3", "5 5 0"},
      {"WHITE", "000000010000"},
      {"WNDS", "0"},
      {"XP", ""},
      {"PATH", QCoreApplication::applicationFilePath().toStdString()}};
  // The key name is streamed into the failure message, so a mismatch names the key that differs.
  for (const auto& [name, text] : expected)
    EXPECT_EQ(rig.stored(name), text) << name;
  EXPECT_TRUE(fs::exists(rig.config / "tarvek/styled_buttons"));
  const Preferences& p = mainWindow.preferences();
  EXPECT_EQ(p.rotationStep, 1.0f);
  EXPECT_EQ(p.cifPadding, (std::array<float, 3>{5, 5, 0}));
  EXPECT_EQ(p.defaultAxis, 0);
  // Only the flag at index 7 is expected to be on; every other flag must be off.
  for (std::size_t i = 0; i < p.optionFlags.size(); ++i)
    EXPECT_EQ(p.optionFlags[i], i == 7) << i;
}

TEST(SettingsStartTest, whiteBackgroundAtApplyAndAfterARestart)
{
  StartRig rig;
  {
    // The inner scope ends with rig.program.reset(), so the second start has to read what apply
    // saved instead of reusing live state.
    MainWindow& mainWindow = rig.start();
    mainWindow.showPreferences();
    OptionsWindow& options = *mainWindow.optionsWindow();
    // Colour option 0 is the one that lands in backgroundColor, as the later checks show;
    // packColor(255, 255, 255) packs to 16777215.
    options.setColorOption(0, packColor(255, 255, 255));
    options.applyButton->click();
    // cornerPixel is called a second time only to build the failure message.
    EXPECT_TRUE(near(cornerPixel(mainWindow), Qt::white, 2)) << cornerPixel(mainWindow).name().toStdString();
    rig.program.reset();
  }
  MainWindow& again = rig.start();
  EXPECT_EQ(again.preferences().backgroundColor, 16777215u);
  EXPECT_TRUE(near(cornerPixel(again), Qt::white, 2)) << cornerPixel(again).name().toStdString();
}

// A home folder whose name is no valid UTF-8 keeps its bytes: the first
// start makes the per-user folder and the settings inside that home and
// nowhere else, and the second start reads the settings the first wrote.
TEST(SettingsStartTest, homeNamedInBytesThatAreNoUtf8KeepsItsFolders)
{
  test::ScratchDir scratch;
  // The name holds the raw byte 0xFF, which is not valid UTF-8. The literal is split because
  // "\xFFe" would otherwise be read as one hex escape.
  const fs::path home = scratch.path() / "h\xFF" "end";
  ASSERT_TRUE(fs::create_directory(home));
  test::ScopedEnv homeEnv("HOME", home.string());
  // With XDG_CONFIG_HOME given std::nullopt, the settings are expected under home/.config, as the
  // check below shows.
  test::ScopedEnv configEnv("XDG_CONFIG_HOME", std::nullopt);
  {
    test::FakePrompts prompts;
    auto program = startProgram(prompts, startUpFromSystem(prompts));
    ASSERT_NE(program, nullptr);
    // A system start with no per-user folder asks exactly one question, the folder setup.
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].title, "Folder Setup");
    // The user folder is the home path, byte for byte, with "/tarvek/" appended.
    EXPECT_EQ(program->mainWindow().startup().userFolder, home.string() + "/tarvek/");
    MainWindow& mainWindow = program->mainWindow();
    mainWindow.showPreferences();
    OptionsWindow& options = *mainWindow.optionsWindow();
    options.setColorOption(0, packColor(255, 255, 255));
    options.applyButton->click();
  }
  // Once the first program is gone, the scratch folder must hold only the byte-named home, so
  // nothing was made under a re-encoded copy of its name.
  std::vector<fs::path> beside;
  for (const auto& entry : fs::directory_iterator(scratch.path()))
    beside.push_back(entry.path());
  EXPECT_EQ(beside, std::vector<fs::path>{home});
  for (const char* made : {"tarvek/Export", "tarvek/Import", "tarvek/Images", "tarvek/PDF",
                           ".config/tarvek/tarvek.conf"})
    EXPECT_TRUE(fs::exists(home / made)) << made;

  test::FakePrompts prompts;
  auto program = startProgram(prompts, startUpFromSystem(prompts));
  ASSERT_NE(program, nullptr);
  // The second start asks nothing, because the folders now exist, and it reads back the white
  // background the first run applied.
  EXPECT_TRUE(prompts.calls.empty());
  EXPECT_EQ(program->mainWindow().preferences().backgroundColor, 16777215u);
}

TEST(SettingsStartTest, unsavableSettingsAreReportedOnce)
{
  test::ScratchDir scratch;
  // "plain" is a file, so plain/config cannot be created and saving the settings must fail.
  scratch.write("plain", "a file, not a folder");
  test::ScopedEnv home("HOME", scratch.path().string());
  test::ScopedEnv env("XDG_CONFIG_HOME", (scratch.path() / "plain/config").string());
  test::FakePrompts prompts;
  auto program = startProgram(prompts, startUpFromSystem(prompts));
  ASSERT_NE(program, nullptr);
  MainWindow& mainWindow = program->mainWindow();
  // Waits until the window is shown, so the error box becomes the active modal widget the timer
  // looks for.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  mainWindow.showPreferences();
  OptionsWindow& options = *mainWindow.optionsWindow();
  options.setColorOption(0, packColor(255, 255, 255));

  // Message boxes are answered while they show.
  QStringList shown;
  QTimer answer;
  // Every 20 ms the timer looks for a modal message box, records its text and closes it with Ok.
  // Without this, the modal loop opened by apply would block the test.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown << box->text();
      box->done(QMessageBox::Ok);
    }
  });
  answer.start(20);
  options.applyButton->click();
  // 200 ms gives the timer about ten polls, so a second box would be seen and counted.
  QTest::qWait(200);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(shown[0].startsWith("The settings could not be saved to ")) << shown[0].toStdString();
  EXPECT_TRUE(shown[0].contains("plain/config/tarvek/tarvek.conf"));
  // Although the save failed, the applied background stays in the live preferences and is drawn.
  EXPECT_EQ(mainWindow.preferences().backgroundColor, 16777215u);
  EXPECT_TRUE(near(cornerPixel(mainWindow), Qt::white, 2));
}

TEST(SettingsStartTest, handEditedFileStartsWithoutACrash)
{
  {
    StartRig rig;
    // A hand-written file with a non-numeric COL0, an INP2 of 7 and a WHITE of 30 characters,
    // longer than the 12-character default.
    rig.handWrite("COL0=abc\nINP2=7\nWHITE=" + std::string(30, '1') + "\n");
    MainWindow& mainWindow = rig.start();
    // Here the entries come back at their first-start values: COL0, WHITE and INP2 are all
    // rewritten.
    EXPECT_EQ(rig.stored("COL0"), "12155392");
    EXPECT_EQ(rig.stored("WHITE"), "000000010000");
    EXPECT_EQ(rig.stored("INP2"), "0");
    EXPECT_EQ(mainWindow.preferences().backgroundColor, 12155392u);
    const auto& flags = mainWindow.preferences().optionFlags;
    for (std::size_t i = 0; i < flags.size(); ++i)
      EXPECT_EQ(flags[i], i == 7) << i;
    // With INP2 back at 0, the axis list shows the entry "3".
    EXPECT_EQ(mainWindow.optionsWindow()->axisList->currentText(), "3");
  }
  {
    StartRig rig;
    // WHITE is now 11 zeros, and the file's values take effect: COL0 "abc" gives background 0 and
    // INP2 gives axis 7.
    rig.handWrite("COL0=abc\nINP2=7\nWHITE=00000000000\n");
    MainWindow& mainWindow = rig.start();
    EXPECT_EQ(mainWindow.preferences().backgroundColor, 0u);
    EXPECT_EQ(mainWindow.preferences().defaultAxis, 7);
    // Axis 7 has no entry in the axis list, so nothing is selected and the index is -1.
    EXPECT_EQ(mainWindow.optionsWindow()->axisList->currentIndex(), -1);
  }
}

} // namespace
} // namespace tarvek
