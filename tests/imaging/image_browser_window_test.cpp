// The image browser driven as a user drives it: the file list and the
// panels, the view's drawing and stepping, Copy, the drive list, the
// thumbnail run with its ticks driven by the test, and hostile files.
#include "imaging/ui/image_browser_window.h"
#include "imaging/ui/thumbnail_strip.h"

#include "hostile_png.h"
#include "pdfwriter/image_fixtures.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "support/fake_abort.h"
#include "support/fake_clock.h"
#include "support/fake_colour_chooser.h"
#include "support/fake_desktop_opener.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_processes.h"
#include "support/fake_prompts.h"
#include "support/fake_settings_store.h"
#include "support/fake_system_colors.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

// The red every flat fixture in this file uses; writeFlatJpeg, writeFlatGif and writeFlatBmp spell
// out the same 200, 40, 10. Tests compare against it exactly only where a PNG is drawn unscaled,
// and otherwise through near().
const QColor kRed(200, 40, 10);

// A w x h PNG of one colour, read back exactly.
void writeFlatPng(const fs::path& path, int w, int h, QColor colour = kRed)
{
  // Colour type 2 is RGB, so samples takes three values per pixel, pixel after pixel in row order.
  // PNG is lossless, so these exact values come back when the file is read.
  quillet::test::PngFixture png;
  png.width = w;
  png.height = h;
  png.colourType = 2;
  for (int i = 0; i < w * h; ++i)
    png.samples.insert(png.samples.end(), {static_cast<std::uint16_t>(colour.red()),
                                           static_cast<std::uint16_t>(colour.green()),
                                           static_cast<std::uint16_t>(colour.blue())});
  quillet::test::writePngFile(path, png);
}

// Lossy at quality 95, so a picture read from this file is compared only with near() or by its
// dimensions, never pixel for pixel.
void writeFlatJpeg(const fs::path& path, int w, int h)
{
  quillet::test::Bytes rgb;
  for (int i = 0; i < w * h; ++i)
    rgb.insert(rgb.end(), {200, 40, 10});
  // Three components per pixel, and the buffer holds w * h * 3 bytes.
  quillet::test::writeJpegFile(path, w, h, 3, 2 /* JCS_RGB */, rgb, 95);
}

// A two-entry global colour map (index 0 black, index 1 the red), with every pixel set to index 1,
// so the whole picture is red. The logical screen has the same size as the image.
void writeFlatGif(const fs::path& path, int w, int h)
{
  quillet::test::GifFixture gif;
  gif.screenWidth = gif.width = w;
  gif.screenHeight = gif.height = h;
  gif.globalMap = {0, 0, 0, 200, 40, 10};
  gif.indices = quillet::test::Bytes(static_cast<std::size_t>(w * h), 1);
  quillet::test::writeGifFile(path, gif);
}

// Written through Qt's BMP writer. On failure, ASSERT_TRUE ends this function and fails the test
// that called it.
void writeFlatBmp(const fs::path& path, int w, int h)
{
  QImage image(w, h, QImage::Format_RGB888);
  image.fill(kRed);
  QImageWriter writer(QString::fromStdString(path.string()), "bmp");
  ASSERT_TRUE(writer.write(image)) << path;
}

// Every channel must lie within tolerance. With the default 12, (210, 35, 10) is near kRed, but a
// difference of 13 in any one channel is not.
bool near(QColor a, QColor b, int tolerance = 12)
{
  return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
         && std::abs(a.blue() - b.blue()) <= tolerance;
}

// The folder with a trailing slash, the form setPath takes. The tests build the expected first
// panel as folderOf(folder) + name.
std::string folderOf(const fs::path& dir)
{
  return dir.string() + "/";
}

// The window over scripted platform layers; thumbnail ticks come only from
// tick().
struct BrowserRig : test::FakePlatform {
  // The base FakePlatform is built before these members, so platform already exists when the
  // constructor makes the window. Members are destroyed in reverse order, so the window goes
  // before the scratch folder.
  ScratchDir dir;
  std::unique_ptr<ImageBrowserWindow> window;

  BrowserRig()
  {
    window = std::make_unique<ImageBrowserWindow>(platform);
    // From here on, thumbnails come only from tick(), so each test decides how far a run goes.
    window->thumbnailStrip->setTicksByHand(true);
  }

  // Creates every missing level under the scratch folder, so a name such as "tarvek/Images" gives
  // a nested folder.
  fs::path folder(const std::string& name) const
  {
    const fs::path path = dir.path() / name;
    fs::create_directories(path);
    return path;
  }
  // A failed exposure is recorded, but the test goes on.
  void open(const fs::path& folderPath)
  {
    window->setPath(folderOf(folderPath));
    window->showAndMakeThumbnails();
    if (!QTest::qWaitForWindowExposed(window.get()))
      ADD_FAILURE() << "the browser was not exposed";
  }
  // Runs n ticks (all that remain for -1); how many ran with the run going on.
  int tick(int n = -1)
  {
    // Each true return from thumbnailTick counts as one, and a false return ends the loop. This
    // count can be below the number of thumbnails made: the first test counts 3 ticks for 4
    // thumbnails.
    int ran = 0;
    while ((n < 0 || ran < n) && window->thumbnailStrip->thumbnailTick())
      ++ran;
    return ran;
  }
  // at() throws on a panel index past the window's panels rather than reading past them.
  std::string panel(int i) const { return window->statusPanels.at(i)->text().toStdString(); }
  std::string tip(int i) const { return window->statusPanels.at(i)->toolTip().toStdString(); }
  std::vector<std::string> files() const
  {
    std::vector<std::string> names;
    for (int i = 0; i < window->fileList->count(); ++i)
      names.push_back(window->fileList->item(i)->text().toStdString());
    return names;
  }
  // Grabs the view as it is painted now, so a resize before the call shows in the image.
  QImage view() const { return window->pictureView->grab().toImage(); }
  ThumbnailStrip& strip() const { return *window->thumbnailStrip; }
  // The colour that a thumbnail's box takes outside its picture, and the colour a refused file's
  // thumbnail keeps.
  QColor stripBackground() const { return strip().palette().color(strip().backgroundRole()); }
};

// Twelve PNG files a.png .. l.png of growing size; the third is c.png.
fs::path twelvePictures(const BrowserRig& r, const std::string& name)
{
  // Widths run from 10 to 21 and every height is 20, so c.png is 12 x 20. The thumbnail test fits
  // it as 60 x 100.
  const fs::path folder = r.folder(name);
  for (int i = 0; i < 12; ++i)
    writeFlatPng(folder / (std::string(1, static_cast<char>('a' + i)) + ".png"), 10 + i, 20);
  return folder;
}

// Of the six files, the text file and f.jpeg must stay out of the list, and "A.JPG" must sort
// before "b.png".
TEST(ImageBrowserWindowTest, listsPicturesByNameShowsTheFirstAndFillsThePanels)
{
  BrowserRig r;
  const fs::path folder = r.folder("mixed");
  writeFlatJpeg(folder / "A.JPG", 40, 30);
  writeFlatPng(folder / "b.png", 5, 5);
  writeFlatGif(folder / "c.gif", 6, 6);
  writeFlatBmp(folder / "d.bmp", 7, 7);
  r.dir.write("mixed/e.txt", "text");
  writeFlatJpeg(folder / "f.jpeg", 8, 8);

  r.window->setPath(folderOf(folder));
  // The title keeps two spaces before the bracket.
  EXPECT_EQ(r.window->windowTitle().toStdString(), "Image Browser  [" + folder.string() + "]");
  EXPECT_EQ(r.files(), (std::vector<std::string>{"A.JPG", "b.png", "c.gif", "d.bmp"}));
  const std::string first = (folder / "A.JPG").string();
  EXPECT_EQ(r.window->currentFile(), first);
  EXPECT_EQ(r.panel(0), first);
  EXPECT_EQ(r.tip(0), "A.JPG");
  const QFileInfo info(QString::fromStdString(first));
  EXPECT_EQ(r.panel(1),
            QLocale::system().toString(info.lastModified(), QLocale::ShortFormat).toStdString());
  // The size is divided by 1024 in whole numbers, so a file under 1024 bytes shows as "0 KB".
  EXPECT_EQ(r.panel(2), std::to_string(info.size() / 1024) + " KB");
  EXPECT_EQ(r.panel(3), "40 x 30");
  EXPECT_EQ(r.panel(4), "24 Bits/Pixel");
  EXPECT_EQ(r.panel(5), "JPG");
  const char* const tips[] = {"File Date", "File Size", "Pixel Dimensions", "Color Depth",
                              "File Type"};
  for (int i = 1; i < 6; ++i)
    EXPECT_EQ(r.tip(i), tips[i - 1]) << "panel " << i + 1;
  EXPECT_EQ(r.prompts.waitCount, 0); // the hourglass is for PNG files

  // Hidden, the window makes no thumbnails; shown, it starts them.
  EXPECT_FALSE(r.strip().run().running());
  // Called without open(), so nothing waits for the window to be exposed first.
  r.window->showAndMakeThumbnails();
  EXPECT_TRUE(r.strip().run().running());
  EXPECT_EQ(r.tick(), 3);
  EXPECT_EQ(r.strip().thumbnailCount(), 4);

  // Row 1 is b.png. The one wait prompt must have been taken down again, so the depth returns to
  // 0.
  r.window->fileList->setCurrentRow(1);
  EXPECT_EQ(r.panel(5), "PNG");
  EXPECT_EQ(r.prompts.waitCount, 1);
  EXPECT_EQ(r.prompts.waitDepth, 0);
}

// The folder tree opens unfolded down to the browsed folder, with that
// folder selected; the last status panel keeps off the window's edge.
TEST(ImageBrowserWindowTest, folderTreeOpensAtTheBrowsedFolder)
{
  BrowserRig r;
  // Two levels deep, so the tree has at least one parent above the browsed folder to check for
  // unfolding.
  const fs::path folder = r.folder("tarvek/Images");
  r.open(folder);
  QTreeView& tree = *r.window->folderTree;
  const QModelIndex current = tree.currentIndex();
  ASSERT_TRUE(current.isValid());
  // Assumes that the tree's model is a QFileSystemModel. filePath then gives the path to compare
  // with the browsed folder.
  const auto* folders = static_cast<const QFileSystemModel*>(tree.model());
  EXPECT_EQ(folders->filePath(current).toStdString(), folder.string());
  EXPECT_TRUE(tree.selectionModel()->isSelected(current));
  // Walks up to the invalid root index, and every folder on the way must be expanded.
  for (QModelIndex parent = current.parent(); parent.isValid(); parent = parent.parent())
    EXPECT_TRUE(tree.isExpanded(parent)) << folders->filePath(parent).toStdString();
  QLabel* last = r.window->statusPanels.back();
  // Maps the last panel's right edge into the window's coordinates, where it must stay at least 4
  // pixels inside the window's width.
  EXPECT_LE(last->mapTo(r.window.get(), QPoint(last->width(), 0)).x(), r.window->width() - 4);
}

// What keeps the folder list from showing the browsed folder's name: its
// row out of the list's height, or its name out of the list's width (the
// name's start at the left edge when it is wider than the list). Empty when
// it is shown.
std::string folderNameHidden(const QTreeView& tree, const fs::path& folder)
{
  // The checks run in order: which folder is current, then the row's height, then the name's
  // width. The first that fails gives the message.
  const QModelIndex current = tree.currentIndex();
  const auto* folders = static_cast<const QFileSystemModel*>(tree.model());
  if (!current.isValid() || folders->filePath(current).toStdString() != folder.string())
    return "another folder is the list's current one";
  const QRect row = tree.visualRect(current);
  const QRect room = tree.viewport()->rect();
  // bottom() is inclusive, so a room of 300 pixels gives 0..299.
  if (row.top() < 0 || row.bottom() > room.bottom())
    return "the row is out of the list's height: " + std::to_string(row.top()) + ".." +
           std::to_string(row.bottom()) + " in 0.." + std::to_string(room.bottom());
  const int start = row.left();
  // The end comes from the width the name needs, not the width of the row rectangle.
  const int end = start + tree.sizeHintForIndex(current).width();
  const bool whole = start >= 0 && end <= room.width();
  // A name wider than the list still counts as shown if it starts at the left edge. With a
  // 200-pixel list: 0..300 passes, 20..150 is whole, and -10..150 fails.
  if (!whole && (start != 0 || end - start <= room.width()))
    return "the name is out of the list's width: " + std::to_string(start) + ".." + std::to_string(end) +
           " in 0.." + std::to_string(room.width());
  return {};
}

// A browser on scripted platform layers whose folder list reports the
// folders it has loaded in the background.
struct LoadingBrowser : test::FakePlatform {
  // Built after the FakePlatform base, so platform is ready for the window.
  ImageBrowserWindow window{platform};
  // Paths as directoryLoaded reports them. waitForLoads compares these with fs::path::string, so
  // both spellings must match exactly.
  std::set<std::string> loaded;

  LoadingBrowser()
  {
    window.thumbnailStrip->setTicksByHand(true);
    QObject::connect(static_cast<QFileSystemModel*>(window.folderTree->model()),
                     &QFileSystemModel::directoryLoaded,
                     [this](const QString& path) { loaded.insert(path.toStdString()); });
  }
  // Waits until every folder of paths has loaded, then lets the work the
  // loads left in the event queue (the sorting of the rows) run.
  bool waitForLoads(const std::vector<fs::path>& paths)
  {
    // qWaitFor processes events until the check holds or its timeout passes, and returns false in
    // the second case.
    const bool all = QTest::qWaitFor([&] {
      return std::all_of(paths.begin(), paths.end(),
                         [&](const fs::path& path) { return loaded.count(path.string()) > 0; });
    });
    // Given 20 ms even when everything has loaded, so that the queued sorting runs before the
    // caller looks at the rows.
    QTest::qWait(20);
    return all;
  }
};

// The browser opens afresh each time the Images command runs, its folders
// loading and then sorting in the background: every opening shows the
// browsed folder's name once they have come in, however deep the folder,
// however long the names and however many folders sort before it. Once the
// user scrolls the list, folders that come in later leave it where the user
// put it.
TEST(ImageBrowserWindowTest, everyOpeningShowsTheBrowsedFolderDeepDown)
{
  // Nine levels, each holding 14 earlier folders (each with a subfolder, so they can be expanded)
  // and one later folder. levels keeps the scratch folder and the first eight level folders, the
  // parents of the browsed folder, not the browsed folder itself.
  ScratchDir dir;
  fs::path folder = dir.path();
  std::vector<fs::path> levels;
  for (int depth = 1; depth <= 9; ++depth) {
    for (int i = 0; i < 14; ++i)
      fs::create_directories(folder / ("an earlier folder " + std::to_string(i)) / "inside");
    fs::create_directories(folder / "zz a later folder");
    levels.push_back(folder);
    folder /= "level " + std::to_string(depth) + " of folders whose names are rather long";
  }
  // The ninth level, the browsed folder, is the only one holding a picture.
  fs::create_directories(folder);
  writeFlatPng(folder / "a.png", 20, 20);

  // A fresh LoadingBrowser is made for each opening, so each opening loads its folders from
  // nothing again.
  for (int opening = 1; opening <= 20; ++opening) {
    SCOPED_TRACE("opening " + std::to_string(opening));
    LoadingBrowser browser;
    ImageBrowserWindow& window = browser.window;
    window.resize(848, 637);
    window.setPath(folderOf(folder));
    window.showAndMakeThumbnails();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(browser.waitForLoads(levels));
    EXPECT_EQ(folderNameHidden(*window.folderTree, folder), "");
    // Only the last opening goes on to test scrolling.
    if (opening < 20)
      continue;
    QScrollBar& rows = *window.folderTree->verticalScrollBar();
    // After the scroll to the top, expanding a top-level folder starts a new load. The scroll
    // value must stay 0 once that load has finished.
    rows.triggerAction(QAbstractSlider::SliderToMinimum);
    const fs::path earlier = levels.front() / "an earlier folder 0";
    window.folderTree->expand(static_cast<QFileSystemModel*>(window.folderTree->model())
                                  ->index(QString::fromStdString(earlier.string())));
    ASSERT_TRUE(browser.waitForLoads({earlier}));
    EXPECT_EQ(rows.value(), 0);
  }
}

TEST(ImageBrowserWindowTest, viewCentresSmallPicturesAndScalesLargeOnesToFiveSpare)
{
  BrowserRig r;
  const fs::path folder = r.folder("sizes");
  writeFlatPng(folder / "a.png", 41, 30);
  writeFlatPng(folder / "b.png", 1200, 900, QColor(10, 40, 200));
  r.open(folder);
  r.tick();

  QImage view = r.view();
  // Whole-number halving of the space left over. The picture's top-left pixel lies there.
  const int x = (view.width() - 41) / 2;
  const int y = (view.height() - 30) / 2;
  // Exact equality holds because a small PNG is drawn at its own size.
  ASSERT_EQ(view.pixelColor(x, y), kRed);
  EXPECT_EQ(view.pixelColor(x + 40, y + 29), kRed);
  // The four pixels diagonally outside the picture are white, and the pixel two steps out is not:
  // a one-pixel white outline.
  for (const QPoint corner : {QPoint(x - 1, y - 1), QPoint(x + 41, y - 1), QPoint(x - 1, y + 30),
                              QPoint(x + 41, y + 30)})
    EXPECT_EQ(view.pixelColor(corner), Qt::white) << corner.x() << ", " << corner.y();
  EXPECT_NE(view.pixelColor(x - 2, y - 2), Qt::white);

  // The larger picture: the outline lies 4 pixels in along its limiting
  // direction, so 5 pixels are spare outside the picture on each side.
  r.window->fileList->setCurrentRow(1);
  const auto outlineEdges = [](const QImage& image) {
    // Compares aspect ratios by cross-multiplying. At 848 x 637, 763200 is not more than 764400,
    // so width limits and the middle row is scanned. At 760 x 520, 684000 > 624000, so height
    // limits and the middle column is scanned.
    const bool heightLimits = image.width() * 900 > image.height() * 1200;
    const int length = heightLimits ? image.height() : image.width();
    std::vector<int> whites;
    // Collects the white positions along that line. A well-placed outline gives exactly two: at 4
    // and at length - 5.
    for (int i = 0; i < length; ++i) {
      const QPoint p = heightLimits ? QPoint(image.width() / 2, i) : QPoint(i, image.height() / 2);
      if (image.pixelColor(p) == Qt::white)
        whites.push_back(i);
    }
    return std::make_pair(whites, length);
  };
  // The count of reads before the resizes, so that the final check shows the resizes read no file
  // again.
  const int reads = r.window->toolkit().readCount();
  for (const QSize size : {QSize(848, 637), QSize(760, 520)}) {
    r.window->resize(size);
    const auto [whites, length] = outlineEdges(r.view());
    ASSERT_EQ(whites.size(), 2u) << size.width();
    EXPECT_EQ(whites[0], 4) << size.width();
    EXPECT_EQ(whites[1], length - 5) << size.width();
  }
  // Enlarged past the picture, the file's own pixels are drawn unscaled.
  r.window->fileList->setCurrentRow(0);
  // Shrunk and then grown back: the drawing after the growth must still match the first, unscaled
  // one, with its outline one pixel out.
  r.window->resize(250, 300); // a view narrower than the picture
  r.view();
  r.window->resize(848, 637);
  view = r.view();
  EXPECT_EQ(view.pixelColor((view.width() - 41) / 2 - 1, (view.height() - 30) / 2 - 1), Qt::white);
  EXPECT_EQ(r.window->toolkit().readCount(), reads + 1); // the one read of a.png
}

TEST(ImageBrowserWindowTest, buttonReleasesOnTheViewStepWithWrapAround)
{
  BrowserRig r;
  const fs::path folder = r.folder("step");
  for (const char* name : {"a.png", "b.png", "c.png"})
    writeFlatPng(folder / name, 4, 4);
  r.open(folder);
  const auto shown = [&] { return fs::path(r.window->currentFile()).filename().string(); };
  QTest::mouseClick(r.window->pictureView, Qt::RightButton);
  EXPECT_EQ(shown(), "c.png");
  QTest::mouseClick(r.window->pictureView, Qt::LeftButton);
  EXPECT_EQ(shown(), "a.png");
  QTest::mouseClick(r.window->pictureView, Qt::LeftButton);
  EXPECT_EQ(shown(), "b.png");
}

TEST(ImageBrowserWindowTest, copyPutsThePictureOnTheClipboardAndBeeps)
{
  // The clipboard is shared by both rigs. The inner scope destroys the first rig before the second
  // one is made.
  QClipboard* clipboard = QGuiApplication::clipboard();
  {
    BrowserRig r;
    const fs::path folder = r.folder("copy");
    writeFlatPng(folder / "a.png", 9, 7);
    r.open(folder);
    // Cleared first, so any image read afterwards can only have come from Copy.
    clipboard->clear();
    // Button 0 is Copy, and button 1 is Close, as the closing test uses.
    QTest::mouseClick(r.window->copyCloseButtons[0], Qt::LeftButton);
    const QImage copied = clipboard->image();
    ASSERT_EQ(copied.size(), QSize(9, 7));
    EXPECT_EQ(copied.pixelColor(4, 3), kRed);
    EXPECT_EQ(r.prompts.beeps, 1);
  }
  BrowserRig r;
  r.open(r.folder("empty"));
  // With nothing shown, Copy must still clear this green image, leave no text and beep once on
  // this rig's own prompts.
  QImage stale(3, 3, QImage::Format_RGB888);
  stale.fill(Qt::green);
  clipboard->setImage(stale);
  QTest::mouseClick(r.window->copyCloseButtons[0], Qt::LeftButton);
  EXPECT_TRUE(clipboard->image().isNull());
  EXPECT_TRUE(clipboard->text().isEmpty());
  EXPECT_EQ(r.prompts.beeps, 1);
}

TEST(ImageBrowserWindowTest, thumbnailsFillInTickByTickWithTooltipsAndProgress)
{
  BrowserRig r;
  r.open(twelvePictures(r, "twelve"));
  // After three ticks, the progress sits in panel 0, ending in a space.
  ASSERT_EQ(r.tick(3), 3);
  EXPECT_EQ(r.panel(0), "Creating thumbnail 3 of 12 (ESC to stop) ");
  const ThumbnailStrip& strip = r.strip();
  // Thumbnails are numbered from 1, so thumbnail 3 is c.png.
  EXPECT_EQ(strip.tooltipAt(strip.thumbnailRect(3).center()), "c.png [3/12]");
  // The range covers the folder's twelve files while the run is still going on.
  EXPECT_EQ(strip.scrollBar->minimum(), 1);
  EXPECT_EQ(strip.scrollBar->maximum(), 12);
  EXPECT_EQ(strip.scrollBar->value(), 1);
  r.tick();
  EXPECT_FALSE(strip.run().running());
  EXPECT_EQ(strip.thumbnailCount(), 12);
  // When the run ends, both the progress text and its tooltip are cleared.
  EXPECT_EQ(r.panel(0), "");
  EXPECT_EQ(r.tip(0), "");

  // Each thumbnail: the picture fitted into the box and centred, a white
  // outline at the box's edge.
  const QImage& third = strip.thumbnail(3);
  EXPECT_EQ(third.size(), QSize(100, 100));
  EXPECT_EQ(third.format(), QImage::Format_RGB888);
  EXPECT_EQ(third.pixelColor(0, 0), Qt::white);
  EXPECT_EQ(third.pixelColor(99, 99), Qt::white);
  EXPECT_TRUE(near(third.pixelColor(50, 50), kRed));
  // 12 x 20 fits as 60 x 100: columns 20 to 79 hold the picture.
  EXPECT_EQ(third.pixelColor(10, 50), r.stripBackground());
  EXPECT_TRUE(near(third.pixelColor(21, 50), kRed));
  EXPECT_TRUE(near(third.pixelColor(78, 50), kRed));
  EXPECT_EQ(third.pixelColor(81, 50), r.stripBackground());
  const QImage painted = r.window->thumbnailStrip->grab().toImage();
  const QRect place = strip.thumbnailRect(2);
  // Where the second box is placed in the painted strip.
  EXPECT_EQ(place.topLeft(), QPoint(107, 1));
  EXPECT_EQ(painted.pixelColor(place.topLeft()), Qt::white);
  EXPECT_TRUE(near(painted.pixelColor(place.center()), kRed));

  // Thumbnails count from 1 but file rows from 0, so thumbnail 5 is e.png on row 4.
  QTest::mouseClick(r.window->thumbnailStrip, Qt::LeftButton, {}, strip.thumbnailRect(5).center());
  EXPECT_EQ(fs::path(r.window->currentFile()).filename(), "e.png");
  EXPECT_EQ(r.window->fileList->currentRow(), 4);

  // Scrolled, the strip starts at the thumbnail of the scroll value.
  r.window->thumbnailStrip->scrollBar->setValue(5);
  // With the value 5, thumbnail 5 is the one at the strip's left edge.
  EXPECT_EQ(strip.thumbnailAt(QPoint(3, 50)), 5);
  EXPECT_EQ(strip.tooltipAt(QPoint(3, 50)), "e.png [5/12]");
}

TEST(ImageBrowserWindowTest, emptyFolderMakesNoThumbnailsAndKeepsTheScrollRange)
{
  BrowserRig r;
  const QScrollBar* scrollBar = r.window->thumbnailStrip->scrollBar;
  // The range before any folder is opened, which an empty folder must leave unchanged.
  const int minimum = scrollBar->minimum();
  const int maximum = scrollBar->maximum();
  r.open(r.folder("none"));
  EXPECT_FALSE(r.strip().run().running());
  EXPECT_EQ(r.tick(), 0);
  EXPECT_EQ(r.strip().thumbnailCount(), 0);
  EXPECT_EQ(scrollBar->minimum(), minimum);
  EXPECT_EQ(scrollBar->maximum(), maximum);
  EXPECT_TRUE(r.window->currentFile().empty());
  EXPECT_EQ(r.window->windowTitle().toStdString(),
            "Image Browser  [" + (r.dir.path() / "none").string() + "]");
}

TEST(ImageBrowserWindowTest, escapeStopsTheRunAndABackgroundClickMakesThemAll)
{
  BrowserRig r;
  // Set so that the run stops with four thumbnails made, as the next lines check.
  r.abort.pressAfter = 4;
  r.open(twelvePictures(r, "twelve"));
  r.tick();
  EXPECT_EQ(r.strip().thumbnailCount(), 4);
  EXPECT_FALSE(r.strip().run().running());
  EXPECT_EQ(r.panel(0), "");

  // A click on a thumbnail only shows its file.
  QTest::mouseClick(r.window->thumbnailStrip, Qt::LeftButton, {}, r.strip().thumbnailRect(2).center());
  EXPECT_FALSE(r.strip().run().running());
  // Escape is no longer reported. Only four thumbnails exist, so the point of thumbnail 7 is
  // background, and the click there starts a new run.
  r.abort.pressAfter = LONG_MAX;
  QTest::mouseClick(r.window->thumbnailStrip, Qt::LeftButton, {}, r.strip().thumbnailRect(7).center());
  EXPECT_TRUE(r.strip().run().running());
  r.tick();
  EXPECT_EQ(r.strip().thumbnailCount(), 12);
  // All made: the background starts no further run.
  QTest::mouseClick(r.window->thumbnailStrip, Qt::LeftButton, {}, QPoint(r.window->thumbnailStrip->width() - 3, 50));
  EXPECT_FALSE(r.strip().run().running());
}

TEST(ImageBrowserWindowTest, statusBarClickStopsTheRunAndTheNextRunIsWhole)
{
  BrowserRig r;
  r.open(twelvePictures(r, "twelve"));
  r.tick(2);
  // Clicking panel 4 stops the run. No tick runs after it, and the two thumbnails already made
  // stay.
  QTest::mouseClick(r.window->statusPanels[3], Qt::LeftButton);
  EXPECT_EQ(r.tick(), 0);
  EXPECT_EQ(r.strip().thumbnailCount(), 2);
  EXPECT_EQ(r.panel(0), "");
  // Thumbnail 5 was never made, so this is a background click. The run it starts makes all twelve
  // again.
  QTest::mouseClick(r.window->thumbnailStrip, Qt::LeftButton, {}, r.strip().thumbnailRect(5).center());
  r.tick();
  EXPECT_EQ(r.strip().thumbnailCount(), 12);
}

TEST(ImageBrowserWindowTest, anotherFolderEndsTheRunAndItsThumbnailsFollow)
{
  BrowserRig r;
  r.open(twelvePictures(r, "twelve"));
  r.tick(3);
  const fs::path other = r.folder("other");
  for (const char* name : {"x.png", "y.png"})
    writeFlatPng(other / name, 30, 30);
  // Switching folders in the middle of a run drops the old thumbnails at once, marks the run
  // NewFolder and shows the new folder's first file.
  r.window->setPath(folderOf(other));
  EXPECT_EQ(r.strip().thumbnailCount(), 0);
  EXPECT_EQ(r.strip().run().state(), ThumbnailRun::NewFolder);
  EXPECT_EQ(fs::path(r.window->currentFile()).filename(), "x.png");
  r.tick();
  EXPECT_FALSE(r.strip().run().running());
  ASSERT_EQ(r.strip().thumbnailCount(), 2);
  EXPECT_EQ(r.strip().tooltipAt(r.strip().thumbnailRect(2).center()), "y.png [2/2]");
  EXPECT_EQ(r.strip().scrollBar->maximum(), 2);
}

TEST(ImageBrowserWindowTest, closingDuringARunStopsIt)
{
  BrowserRig r;
  r.open(twelvePictures(r, "twelve"));
  r.tick(2);
  // Close hides the window, stops the run and drops its thumbnails. No later tick makes any more.
  QTest::mouseClick(r.window->copyCloseButtons[1], Qt::LeftButton);
  EXPECT_FALSE(r.window->isVisible());
  EXPECT_FALSE(r.strip().run().running());
  EXPECT_EQ(r.tick(), 0);
  EXPECT_EQ(r.strip().thumbnailCount(), 0);
}

// A file that cannot be shown is listed; chosen, it shows in the view why
// it is refused, naming the file, with no particulars of another file
// beside it. The next good file shows again.
TEST(ImageBrowserWindowTest, hostileFilesAreListedAndTheViewSaysWhyEachIsRefused)
{
  BrowserRig r;
  const fs::path folder = r.folder("hostile");
  writeFlatPng(folder / "a.png", 20, 20);
  const fs::path whole = r.dir.path() / "whole.jpg";
  writeFlatJpeg(whole, 64, 64);
  const std::string jpeg = test::readBytes(whole);
  // Half of a valid JPEG, a PNG whose header claims 40000 x 40000 over empty data, and an empty
  // file.
  r.dir.write("hostile/half.jpg", jpeg.substr(0, jpeg.size() / 2));
  r.dir.write("hostile/huge.png", test::pngClaiming(40000, 40000));
  r.dir.write("hostile/x.jpg", "");
  r.open(folder);
  EXPECT_EQ(r.files(), (std::vector<std::string>{"a.png", "half.jpg", "huge.png", "x.jpg"}));
  // Every listed file still gets a thumbnail. A refused file keeps a box with the outline and the
  // background colour.
  EXPECT_EQ(r.tick(), 3);
  ASSERT_EQ(r.strip().thumbnailCount(), 4);
  EXPECT_TRUE(near(r.strip().thumbnail(1).pixelColor(50, 50), kRed));
  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(r.strip().thumbnail(i).pixelColor(50, 50), r.stripBackground()) << i;
    EXPECT_EQ(r.strip().thumbnail(i).pixelColor(0, 0), Qt::white) << i;
  }
  EXPECT_TRUE(r.window->refusal().isEmpty());

  const QColor background = r.window->pictureView->palette().color(QPalette::Window);
  const QColor text = r.window->pictureView->palette().color(QPalette::WindowText);
  // Rows 1 to 3 are the three refused files, in list order.
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    r.window->fileList->setCurrentRow(row);
    const std::string name = r.files()[static_cast<std::size_t>(row)];
    const std::string path = folderOf(folder) + name;
    const std::string why = r.window->refusal().toStdString();
    EXPECT_NE(why.find(name), std::string::npos) << why;
    // While a file is refused, no file is current. Panel 0 keeps the path, and the other panels
    // are emptied.
    EXPECT_EQ(r.window->currentFile(), "");
    EXPECT_EQ(r.panel(0), path);
    for (int i = 1; i < 6; ++i)
      EXPECT_EQ(r.panel(i), "") << "panel " << i + 1;
    // The reason is drawn: the view is no longer its background alone.
    const QImage view = r.view();
    int written = 0;
    // Samples every second pixel both ways, counting pixels that differ from the background and
    // lie within 100 per channel of the text colour. More than 20 such pixels shows that text was
    // drawn.
    for (int y = 0; y < view.height(); y += 2)
      for (int x = 0; x < view.width(); x += 2)
        written += view.pixelColor(x, y) != background && near(view.pixelColor(x, y), text, 100);
    EXPECT_GT(written, 20);
  }
  // Choosing a good file again clears the reason and fills the panels from that file.
  r.window->fileList->setCurrentRow(0);
  EXPECT_TRUE(r.window->refusal().isEmpty());
  EXPECT_EQ(fs::path(r.window->currentFile()).filename(), "a.png");
  EXPECT_EQ(r.panel(3), "20 x 20");
}

TEST(ImageBrowserWindowTest, driveListShowsNearTheFolderListTopAndOpensAVolume)
{
  BrowserRig r;
  r.open(r.folder("drives"));
  QWidget* viewport = r.window->folderTree->viewport();
  // y is in the tree's coordinates and is mapped into the viewport at x = 20. Presses carry the
  // left button and moves carry none, and the event goes straight to the viewport.
  const auto move = [&](int y, Qt::KeyboardModifiers modifiers, QEvent::Type type) {
    const QPoint local = viewport->mapFrom(r.window->folderTree, QPoint(20, y));
    QMouseEvent event(type, local, viewport->mapToGlobal(local),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, modifiers);
    QApplication::sendEvent(viewport, &event);
  };
  EXPECT_FALSE(r.window->driveList->isVisible());
  // Hovering at y 10 shows the list and y 60 hides it. A Control press at 60 shows it, and a Shift
  // press there hides it again.
  move(10, {}, QEvent::MouseMove);
  EXPECT_TRUE(r.window->driveList->isVisible());
  EXPECT_NE(r.window->driveList->findText(QStringLiteral("/")), -1);
  move(60, {}, QEvent::MouseMove);
  EXPECT_FALSE(r.window->driveList->isVisible());
  move(60, Qt::ControlModifier, QEvent::MouseButtonPress);
  EXPECT_TRUE(r.window->driveList->isVisible());
  move(60, Qt::ShiftModifier, QEvent::MouseButtonPress);
  EXPECT_FALSE(r.window->driveList->isVisible());

  move(10, {}, QEvent::MouseMove);
  const int root = r.window->driveList->findText(QStringLiteral("/"));
  ASSERT_NE(root, -1);
  r.window->driveList->setCurrentIndex(root);
  // The list is made visible again first. Emitting activated stands for the user choosing the
  // root, which becomes both the browsed folder and the title.
  emit r.window->driveList->activated(root);
  EXPECT_EQ(r.window->windowTitle(), QStringLiteral("Image Browser  [/]"));
  EXPECT_EQ(r.window->folder(), "/");
}

} // namespace
} // namespace tarvek
