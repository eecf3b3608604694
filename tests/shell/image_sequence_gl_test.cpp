// Tools › Save Image Sequence over the real GL view: the GIF holds the frames
// the user sees turning, and the view ends where it began.
#include "main_window_rig.h"

#include "imaging/ui/movie_options_dialog.h"
#include "model/cmatrix.h"
#include "scene/scene_object.h"
#include "shell/image_commands.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QImageReader>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <filesystem>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

// Filter index 3 picks the GIF kind. The test checks the frame count, the frame size, that the
// frames differ, and that the pose is restored.
TEST(ImageSequenceGlTest, gifOfTheTurningTubeAndThePoseBack)
{
  test::FakePrompts viewPrompts;
  auto* host = new GlHost(viewPrompts);
  test::ScratchDir home;
  StartupState startup;
  startup.imagesFolder = (home.path() / "Images").string() + "/";
  fs::create_directories(startup.imagesFolder);
  test::MainWindowRig rig({}, host, startup);
  MainWindow& mainWindow = *rig.mainWindow;
  mainWindow.scene().scheduleRepaint();
  QTest::qWait(50);
  CMatrix::Matrix before{};
  // The pose is kept so it can be compared element by element after the sequence.
  mainWindow.scene().viewMatrix().getMatrix(before);

  rig.dialogs.answer(FileChoice{startup.imagesFolder + "movie.gif", 3});
  // The command runs the options dialog modally, so its answer has to be queued before the
  // trigger. The zero-delay timer fires inside the dialog's event loop, and a failed ASSERT leaves
  // only this lambda.
  QTimer::singleShot(0, [] {
    auto* dialog = dynamic_cast<MovieOptionsDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->framesSlider->setValue(3);
    // Three frames over a range of 90 give visibly different poses.
    dialog->rangeSlider->setValue(90);
    dialog->okButton->click();
  });
  mainWindow.imageCommands().imageSequenceAction->trigger();

  QImageReader reader(QString::fromStdString(startup.imagesFolder + "movie.gif"));
  ASSERT_EQ(reader.imageCount(), 3) << reader.errorString().toStdString();
  std::vector<QImage> frames;
  for (int i = 0; i < 3; ++i)
    frames.push_back(reader.read().convertToFormat(QImage::Format_RGB32));
  const QSize viewSize(static_cast<int>(host->viewWidth()), static_cast<int>(host->viewHeight()));
  for (const QImage& frame : frames)
    EXPECT_EQ(frame.size(), viewSize);
  // Neighbouring frames differ only if the view turned between grabs.
  EXPECT_NE(frames[0], frames[1]);
  EXPECT_NE(frames[1], frames[2]);
  // For a GIF choice, no numbered JPEG frames are left in the folder.
  EXPECT_FALSE(fs::exists(startup.imagesFolder + "movie_001.jpg"));

  CMatrix::Matrix after{};
  mainWindow.scene().viewMatrix().getMatrix(after);
  // The 1e-5 tolerance allows for rounding after the view turns back.
  for (std::size_t i = 0; i < after.size(); ++i)
    EXPECT_NEAR(after[i], before[i], 1e-5) << "element " << i;
  EXPECT_TRUE(rig.prompts.messages().empty());
}

} // namespace
} // namespace tarvek
