// File › Save Image and Copy Image, writeViewPicture for other commands, and Tools ›
// Browse Image Folder, over the grab stand-in.
#include "shell/image_commands.h"

#include "main_window_rig.h"
#include "scene/scene_object.h"
#include "imaging/ui/image_browser_window.h"
#include "shell/file_commands.h"
#include "shell/options_window.h"
#include "imaging/ui/thumbnail_strip.h"
#include "support/click_menu.h"
#include "support/grab_view_stub.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTest>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::GrabViewStub;
using test::readBytes;

// In the file choices below, index 1 picks JPEG and index 2 picks bitmap, whatever extension was
// typed.
const char* const kImageFilter = "JPEG Image (*.jpg)|*.jpg|Windows Bitmap Image (*.bmp)|*.bmp";
const char* const kNotCaptured = "The view could not be captured.";

// The first value of the first quantisation table (the DC step): 1 at
// quality 100, 3 at 90. -1 when the file holds no table.
int firstQuantValue(const std::string& bytes)
{
  // The search starts past the two-byte start-of-image marker and looks for the 0xFF 0xDB
  // quantisation-table marker. That marker is followed by a two-byte length, a byte whose high
  // nibble gives the precision, then the table.
  for (std::size_t i = 2; i + 5 < bytes.size(); ++i) {
    if (static_cast<unsigned char>(bytes[i]) == 0xFF &&
        static_cast<unsigned char>(bytes[i + 1]) == 0xDB) {
      const auto precision = static_cast<unsigned char>(bytes[i + 4]) >> 4;
      const auto first = static_cast<unsigned char>(bytes[i + 5]);
      // Precision 0 means 8-bit entries, which are one byte. Otherwise entries are 16-bit
      // big-endian.
      return precision == 0 ? first : first * 256 + static_cast<unsigned char>(bytes[i + 6]);
    }
  }
  return -1;
}

QSize jpegSize(const std::string& path)
{
  // An unreadable or missing file gives a null image, and so an invalid size.
  return QImage(QString::fromStdString(path)).size();
}

// The main window over the grab stand-in (or a given view), its per-user
// folders in a scratch folder.
struct ImageRig {
  // Declared first, so it outlives the rig built in it, which is destroyed before the folder.
  test::ScratchDir home;
  // Stays null when grabbing is off, and the window is then built with no capture view.
  GrabViewStub* grab = nullptr;
  std::unique_ptr<test::MainWindowRig> rig;

  explicit ImageRig(bool grabbing = true, MainWindowSeams seams = {})
  {
    StartupState startup;
    // Each folder ends with a slash, because the tests append file names directly and compare the
    // dialog folder with it.
    startup.userFolder = (home.path() / "tarvek").string() + "/";
    startup.exportFolder = startup.userFolder + "Export/";
    startup.imagesFolder = startup.userFolder + "Images/";
    fs::create_directories(startup.imagesFolder);
    if (grabbing)
      grab = new GrabViewStub;
    rig = std::make_unique<test::MainWindowRig>(std::move(seams), grab, startup);
  }

  MainWindow& mainWindow() { return *rig->mainWindow; }
  std::string images() { return mainWindow().startup().imagesFolder; }
  std::string temp(const std::string& name) { return rig->temp.path(name); }
  void saveImage() { mainWindow().fileCommands().saveImageAction->trigger(); }
  void copyImage() { mainWindow().fileCommands().copyImageAction->trigger(); }
};

TEST(ImageCommandsTest, saveImageAsksOnceAndWritesTheChosenKind)
{
  ImageRig r;
  test::MainWindowRig& rig = *r.rig;
  ASSERT_TRUE(r.mainWindow().fileCommands().saveImageAction->isEnabled());
  // Index 1 is JPEG, so ".png" is replaced by ".jpg" rather than added to.
  rig.dialogs.answer(FileChoice{r.images() + "shot.png", 1});
  r.saveImage();
  ASSERT_EQ(rig.dialogs.calls.size(), 1u);
  const auto& dialog = rig.dialogs.calls[0];
  EXPECT_EQ(dialog.title, "Save Image");
  EXPECT_EQ(dialog.folder, r.images());
  EXPECT_EQ(dialog.filter, kImageFilter);
  EXPECT_EQ(dialog.suggestedName, "Nanotube_CC");
  // Another picture format's ending gives way to the chosen one's.
  const std::string jpeg = readBytes(r.images() + "shot.jpg");
  // A first quantisation step of 1 is the quality-100 table.
  EXPECT_EQ(firstQuantValue(jpeg), 1);
  EXPECT_EQ(jpegSize(r.images() + "shot.jpg"), QSize(4, 3));
  EXPECT_FALSE(fs::exists(r.images() + "shot.png"));
  EXPECT_FALSE(fs::exists(r.images() + "shot.png.jpg"));
  // The bitmap grabbed on the way to the JPEG is removed afterwards.
  EXPECT_FALSE(fs::exists(r.temp("tmp.bmp")));
  EXPECT_EQ(rig.prompts.beeps, 1);

  rig.dialogs.answer(FileChoice{r.images() + "pic.jpg", 2});
  r.saveImage();
  EXPECT_EQ(readBytes(r.images() + "pic.bmp"), GrabViewStub::bitmap());
  EXPECT_FALSE(fs::exists(r.images() + "pic.jpg"));
  EXPECT_FALSE(fs::exists(r.images() + "pic.jpg.bmp"));

  // A dot in a folder name is no extension.
  fs::create_directories(r.images() + "my.dir");
  rig.dialogs.answer(FileChoice{r.images() + "my.dir/shot", 1});
  r.saveImage();
  EXPECT_EQ(jpegSize(r.images() + "my.dir/shot.jpg"), QSize(4, 3));

  // The count includes the "my.dir" folder, so only new files would change it.
  const auto before = fs::directory_iterator(r.images());
  const std::size_t files = std::distance(fs::begin(before), fs::end(before));
  rig.dialogs.answer(std::nullopt);
  r.saveImage();
  const auto after = fs::directory_iterator(r.images());
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::begin(after), fs::end(after))), files);
  // Three beeps for three saves: the cancelled save makes no beep.
  EXPECT_EQ(rig.prompts.beeps, 3);
  // Three grabs for four commands: the file dialog comes before the grab, so a cancel grabs
  // nothing.
  EXPECT_EQ(r.grab->grabs, 3);
  EXPECT_TRUE(rig.prompts.messages().empty());
}

TEST(ImageCommandsTest, savePicWithoutDialogWritesJpegsAtTheAskedQuality)
{
  ImageRig r;
  // An empty path goes to the temporary "tmp.jpg". Quality 0 gives the same first step, 1, as
  // quality 100.
  const PictureSave shot = r.mainWindow().writeViewPicture("screenshot", "", 0);
  EXPECT_EQ(shot.outcome, SaveOutcome::Saved);
  EXPECT_EQ(shot.path, r.temp("tmp.jpg"));
  EXPECT_EQ(firstQuantValue(readBytes(r.temp("tmp.jpg"))), 1);
  EXPECT_FALSE(fs::exists(r.temp("tmp.bmp")));

  const PictureSave frame = r.mainWindow().writeViewPicture("1", r.images() + "frame.png", 90);
  EXPECT_EQ(frame.outcome, SaveOutcome::Saved);
  EXPECT_EQ(frame.path, r.images() + "frame.jpg");
  // Quality 90 gives a first step of 3.
  EXPECT_EQ(firstQuantValue(readBytes(frame.path)), 3);
  EXPECT_TRUE(r.rig->dialogs.calls.empty());
  EXPECT_TRUE(r.rig->prompts.messages().empty());
}

// The options window stays out of every picture and comes back after.
TEST(ImageCommandsTest, optionsWindowIsHiddenForEachGrabAndShownAgain)
{
  ImageRig r;
  test::MainWindowRig& rig = *r.rig;
  MainWindow& mainWindow = r.mainWindow();
  std::vector<bool> visibleAtGrab;
  // This runs at each grab. It records three entries (save, copy, failed grab) because the
  // cancelled save grabs nothing.
  r.grab->onGrab = [&] { visibleAtGrab.push_back(mainWindow.optionsWindow()->isVisible()); };
  const auto reopened = [&](const char* what) {
    EXPECT_TRUE(mainWindow.optionsWindow()->isVisible()) << what;
    // The window state flag must come back along with the window's visibility.
    EXPECT_TRUE(mainWindow.state().optionsWindowOpen) << what;
  };
  mainWindow.showPreferences();

  rig.dialogs.answer(FileChoice{r.images() + "a.jpg", 1});
  r.saveImage();
  reopened("save");
  r.copyImage();
  reopened("copy");
  rig.dialogs.answer(std::nullopt);
  r.saveImage();
  reopened("cancel");
  r.grab->writes = false;
  EXPECT_EQ(mainWindow.writeViewPicture("1", r.images() + "b.jpg", 0).outcome, SaveOutcome::Failed);
  reopened("failed grab");
  EXPECT_EQ(visibleAtGrab, (std::vector<bool>{false, false, false}));
}

TEST(ImageCommandsTest, failuresAreToldOnceAndWriteNothing)
{
  // With no grab view, capture fails.
  ImageRig plain(false);
  test::MainWindowRig& rig = *plain.rig;
  rig.dialogs.answer(FileChoice{plain.images() + "shot.jpg", 1});
  plain.saveImage();
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, kNotCaptured);
  EXPECT_FALSE(fs::exists(plain.images() + "shot.jpg"));
  // The failed save neither writes nor beeps.
  EXPECT_EQ(rig.prompts.beeps, 0);

  const PictureSave quiet = plain.mainWindow().writeViewPicture("1", plain.images() + "frame.jpg", 90);
  EXPECT_EQ(quiet.outcome, SaveOutcome::Failed);
  EXPECT_EQ(quiet.reason, kNotCaptured);
  // writeViewPicture reports its failure only through its reason, and adds no message.
  EXPECT_EQ(rig.prompts.messages().size(), 1u);

  ImageRig r;
  r.rig->dialogs.answer(FileChoice{r.images() + "missing/shot.jpg", 1});
  r.saveImage();
  ASSERT_EQ(r.rig->prompts.messages().size(), 1u);
  EXPECT_NE(r.rig->prompts.messages()[0].text.find("missing/shot.jpg"), std::string::npos);
  // The missing folder is not created, and the error message names the chosen path.
  EXPECT_FALSE(fs::exists(r.images() + "missing"));
  EXPECT_FALSE(fs::exists(r.temp("tmp.bmp")));
  EXPECT_EQ(r.rig->prompts.beeps, 0);
}

TEST(ImageCommandsTest, copyImagePutsTheViewOnTheClipboard)
{
  ImageRig r;
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Text is put on first, so a stale image from an earlier test cannot satisfy the check.
  clipboard->setText(QStringLiteral("old"));
  r.copyImage();
  EXPECT_EQ(clipboard->image().convertToFormat(QImage::Format_RGB32), GrabViewStub::image());
  EXPECT_FALSE(fs::exists(r.temp("clipboard.bmp")));
  EXPECT_TRUE(r.rig->prompts.messages().empty());

  // On white for the copy, the background colour again afterwards.
  r.rig->preferences.optionFlags[2] = true;
  std::size_t atGrab = 0;
  // This records how many GL calls came before the grab, so the clearColor calls split into those
  // before and those after it.
  r.grab->onGrab = [&] { atGrab = r.rig->gl.calls.size(); };
  r.rig->gl.calls.clear();
  r.copyImage();
  RecordingGl expected;
  expected.clearColor(1, 1, 1, 0);
  // Both expected calls are formatted through RecordingGl, so they compare as strings with the
  // rig's recorded calls.
  expected.clearColor(0, static_cast<float>(122 / 255.0), static_cast<float>(185 / 255.0), 0);
  std::vector<std::string> before, after;
  for (std::size_t i = 0; i < r.rig->gl.calls.size(); ++i)
    if (r.rig->gl.calls[i].rfind("clearColor(", 0) == 0)
      (i < atGrab ? before : after).push_back(r.rig->gl.calls[i]);
  ASSERT_FALSE(before.empty());
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(before.back(), expected.calls[0]);
  EXPECT_EQ(after.back(), expected.calls[1]);

  r.grab->writes = false;
  r.copyImage();
  // A failed copy leaves no image on the clipboard.
  EXPECT_TRUE(clipboard->image().isNull());
  ASSERT_EQ(r.rig->prompts.messages().size(), 1u);
  EXPECT_EQ(r.rig->prompts.messages()[0].text, kNotCaptured);
}

// Each opening makes a fresh browser over the main window on the Images
// folder, and only one exists.
TEST(ImageCommandsTest, browseImageFolderOpensOneFreshBrowserOverTheMainWindow)
{
  ImageRig r;
  r.mainWindow().show();
  QAction* item = r.mainWindow().imageCommands().browseImagesAction;
  EXPECT_EQ(item->text(), "Browse Image Folder");
  ASSERT_TRUE(item->isEnabled());
  const QList<QAction*> tools = test::toolsMenu(r.mainWindow())->actions();
  // The item must have an entry before it and a separator after it.
  const auto at = tools.indexOf(item);
  ASSERT_GT(at, 0);
  EXPECT_TRUE(tools[at + 1]->isSeparator());

  item->trigger();
  const QPointer<ImageBrowserWindow> first = r.mainWindow().imageCommands().imageBrowser();
  ASSERT_TRUE(first);
  const std::string images = r.images();
  EXPECT_EQ(first->windowTitle().toStdString(),
            "Image Browser  [" + images.substr(0, images.size() - 1) + "]");
  EXPECT_EQ(first->folder(), images);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(first->geometry(), r.mainWindow().geometry());

  // Moving the first browser away from the folder shows that the next opening starts afresh on
  // Images.
  first->setPath("/");
  const int pumps = r.rig->abort.pumps;
  item->trigger();
  EXPECT_FALSE(first);
  // The old browser is destroyed, so the QPointer is null, and events are pumped while that
  // happens.
  EXPECT_GT(r.rig->abort.pumps, pumps);
  ImageBrowserWindow* second = r.mainWindow().imageCommands().imageBrowser();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->folder(), images);
  int browsers = 0;
  for (QWidget* window : QApplication::topLevelWidgets())
    browsers += dynamic_cast<ImageBrowserWindow*>(window) != nullptr;
  EXPECT_EQ(browsers, 1);
}

// Processor time of the whole process, all its threads, in seconds.
double processorSeconds()
{
  // This clock sums the processor time of every thread. For example, tv_sec 2 and tv_nsec
  // 500000000 give 2.5 s.
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// An open browser costs nothing while the user looks at it, also while
// another program writes along the folder it shows: opened three times from
// the Tools menu on the sample folder, with a script making and removing a
// file and a folder about fifty times a second in each folder of the shown
// path below the temporary folder, each opening, once its thumbnail is in,
// uses under 0.2 s of processor time in five idle seconds. A folder list
// that watched its folders used five times that.
TEST(ImageCommandsTest, anOpenBrowserIdlesWithoutProcessorTime)
{
  ImageRig r;
  // The sample image comes from the data folder named by this variable.
  const char* data = std::getenv("TARVEK_DATA_DIR");
  ASSERT_NE(data, nullptr);
  fs::copy_file(fs::path(data) / "IMAGES/lattice_10_0.jpg", r.images() + "lattice_10_0.jpg");
  QProcess writer;
  writer.setProcessChannelMode(QProcess::ForwardedChannels);
  // In the script, "sh" becomes $0, and `for d;` walks the three folders after it: the scratch
  // root, its tarvek folder and Images. The 0.02 s sleep gives about fifty rounds a second.
  writer.start(QStringLiteral("/bin/sh"),
               {QStringLiteral("-c"),
                QStringLiteral("while :; do for d; do : > \"$d/written\"; rm \"$d/written\"; "
                               "mkdir \"$d/made\"; rmdir \"$d/made\"; done; sleep 0.02; done"),
                QStringLiteral("sh"), QString::fromStdString(r.home.path().string()),
                QString::fromStdString((r.home.path() / "tarvek").string()), QString::fromStdString(r.images())});
  ASSERT_TRUE(writer.waitForStarted());
  r.mainWindow().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&r.mainWindow()));
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE(opening);
    ASSERT_TRUE(test::clickMenuPath(r.mainWindow(), {"&Tools", "Browse Image Folder"}));
    ImageBrowserWindow* browser = r.mainWindow().imageCommands().imageBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    ThumbnailStrip& strip = *browser->thumbnailStrip;
    // The wait ends only when the thumbnail run has stopped and exactly the one copied image is
    // shown.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !strip.run().running() && strip.thumbnailCount() == 1; }));
    EXPECT_EQ(browser->currentFile(), r.images() + "lattice_10_0.jpg");
    // The folder list's first loads come in meanwhile.
    QTest::qWait(500);
    const double before = processorSeconds();
    QTest::qWait(5000);
    EXPECT_LT(processorSeconds() - before, 0.2);
    // The writer must still be running, so the load was present for the whole measurement.
    ASSERT_EQ(writer.state(), QProcess::Running);
  }
}

} // namespace
} // namespace tarvek
