// The image commands over the real GL view: the files and the clipboard hold
// the frame the user sees.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "option_clicks.h"
#include "support/require_tool.h"
#include "support/run_tool.h"
#include "support/scratch_dir.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QOpenGLWidget>

#include <filesystem>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

int distance(const QColor& a, const QColor& b)
{
  return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                   std::abs(a.blue() - b.blue())});
}

// The default tube on a red background; the corner pixel is background,
// white in the copied image when the preferences ask for it.
TEST(ImageCommandsGlTest, savedAndCopiedViewsHoldTheFrame)
{
  test::FakePrompts viewPrompts;
  auto* host = new GlHost(viewPrompts);
  test::ScratchDir home;
  StartupState startup;
  startup.imagesFolder = (home.path() / "Images").string() + "/";
  fs::create_directories(startup.imagesFolder);
  test::MainWindowRig rig({}, host, startup);
  MainWindow& mainWindow = *rig.mainWindow;
  rig.preferences.backgroundColor = packColor(255, 0, 0);
  mainWindow.scene().setBackground();
  mainWindow.scene().scheduleRepaint();
  QTest::qWait(50);
  const QColor red(255, 0, 0);

  const std::string bitmap = startup.imagesFolder + "view.bmp";
  rig.dialogs.answer(FileChoice{bitmap, 2});
  mainWindow.fileCommands().saveImageAction->trigger();
  const QImage saved(QString::fromStdString(bitmap));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(static_cast<int>(host->viewWidth()), static_cast<int>(host->viewHeight())));
  EXPECT_EQ(saved.pixelColor(2, 2), red);

  const PictureSave jpeg = mainWindow.writeViewPicture("1", startup.imagesFolder + "view.png", 90);
  ASSERT_EQ(jpeg.outcome, SaveOutcome::Saved) << jpeg.reason;
  const QImage decoded(QString::fromStdString(jpeg.path));
  ASSERT_EQ(decoded.size(), saved.size());
  EXPECT_LE(distance(decoded.pixelColor(2, 2), red), 8);
  if (test::requireTool("identify", "imagemagick")) {
    const auto identify = test::runTool("identify", {"-format", "%m %w %h %Q", jpeg.path});
    EXPECT_EQ(identify.out, "JPEG " + std::to_string(saved.width()) + " " +
                                std::to_string(saved.height()) + " 90")
        << identify.err;
  }

  // Preferences › Colors › "for Copy Image" ticked with the mouse.
  test::tickColourOption(mainWindow, 2);
  ASSERT_TRUE(rig.preferences.option(OptionFlag::WhiteCopiedImage));
  mainWindow.fileCommands().copyImageAction->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.pixelColor(2, 2), QColor(255, 255, 255));
  // The view keeps its own background (the options window's, since OK).
  const std::uint32_t own = rig.preferences.backgroundColor;
  QTest::qWait(50);
  EXPECT_EQ(host->grabFramebuffer().pixelColor(2, 2), QColor(own & 0xFF, (own >> 8) & 0xFF, (own >> 16) & 0xFF));
  EXPECT_NE(own, 0xFFFFFFu);
  EXPECT_TRUE(rig.prompts.messages().empty());
}

} // namespace
} // namespace tarvek
