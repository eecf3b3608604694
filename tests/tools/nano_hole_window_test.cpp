// The nano-hole array window driven as a user does: tabs, brightness, probe, copy, help and the XY export.
#include "complex_image_probe.h"

#include "runtime/number_format.h"
#include "runtime/runtime_error.h"
#include "support/click_drawn.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_main_window.h"
#include "support/fake_prompts.h"
#include "support/scratch_dir.h"
#include "tools/hole_export.h"
#include "tools/nano_hole_window.h"
#include "tools/picture_loader.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tarvek {
namespace {

using Probe = ComplexImageProbe;

// The window over scripted prompts, dialogs and main window, shown.
struct NanoHoleRig {
  // The export folder is only handed on to the save dialog; saveCoordinates and
  // longSavedPathIsElidedNotWidened pass a scratch folder in its place.
  explicit NanoHoleRig(std::string exportFolder = "/export/")
      : window(prompts, dialogs, services, preferences, std::move(exportFolder), random, nullptr)
  {
    // The window is shown so that the isVisible checks on legends and buttons can be true; a child
    // of a hidden window never reports itself visible.
    window.show();
  }

  test::FakePrompts prompts;
  test::FakeFileDialogs dialogs;
  test::FakeMainWindow services;
  Preferences preferences;
  RandomSource random;
  // The window is declared last so that the members it takes by reference are constructed before
  // it, since members are initialised in declaration order.
  NanoHoleWindow window;
};

// Counts pixels whose low 24 colour bits are all set, whatever the top byte holds.
int whitePixels(const QImage& image)
{
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      count += (image.pixel(x, y) & 0xFFFFFFu) == 0xFFFFFFu;
  return count;
}

// Reads a table cell's display data as text, exactly as the table model formats it.
QString cell(const QTableView& table, int row, int column)
{
  return table.model()->data(table.model()->index(row, column)).toString();
}

TEST(NanoHoleWindowTest, loadsTheStartPattern)
{
  NanoHoleRig rig;
  NanoHoleWindow& w = rig.window;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Nano-Hole Array Generator (Multi-Grid Method)"));
  EXPECT_EQ(w.barLabels[4]->text(), QStringLiteral("5"));
  EXPECT_EQ(w.barLabels[5]->text(), QStringLiteral("6"));
  EXPECT_EQ(w.barLabels[7]->text(), QStringLiteral("8"));
  EXPECT_EQ(w.barLabels[9]->text(), QStringLiteral("120"));
  EXPECT_EQ(w.statusPanels[0]->text(), QStringLiteral("5-fold symmetry"));
  EXPECT_EQ(w.statusPanels[1]->text(), QStringLiteral("2 tile types"));
  EXPECT_EQ(w.statusPanels[2]->text(), QStringLiteral("705 tiles"));
  EXPECT_EQ(w.statusPanels[3]->text(), QStringLiteral("570 unique vertices (in case of gaps increase loop order)"));
  for (int i = 0; i < 10; ++i) {
    // The start pattern has 2 tile types, so only the legends for tiles 1 and 2 and the grid
    // legend (index 9) are visible.
    const bool shown = i < 2 || i == 9;
    EXPECT_EQ(w.legendTexts[i]->isVisible(), shown) << i;
    EXPECT_EQ(w.legendSwatches[i]->isVisible(), shown) << i;
  }
  EXPECT_EQ(w.legendTexts[0]->text(), QStringLiteral("Tile 1"));
  EXPECT_EQ(w.legendTexts[8]->text(), QStringLiteral("Tile 9"));
  EXPECT_EQ(w.legendTexts[9]->text(), QStringLiteral("Grid"));
  // The Fourier view's picture holds 570 white pixels, the same count as the 570 unique vertices
  // in the status panel.
  EXPECT_EQ(whitePixels(w.fourierView->picture()), 570);
  EXPECT_EQ(w.views->currentWidget(), w.holesView);
  // The brightness buttons stay hidden until the Fourier tab is shown.
  EXPECT_FALSE(w.brightnessButtons[0]->isVisible());
}

// Tabs: the same tab does nothing, the list fills once per pattern, the
// Fourier view transforms once per pattern, clicks on the tiling draw anew.
TEST(NanoHoleWindowTest, tabsFillAndTransformOncePerPattern)
{
  NanoHoleRig rig;
  NanoHoleWindow& w = rig.window;
  // currentTab counts from 1, so tab index 0 is currentTab 1. Passing the tab that is already
  // current leaves it as it is.
  w.tabChanged(0);
  EXPECT_EQ(w.currentTab, 1);
  w.tabBar->setCurrentIndex(2);
  EXPECT_EQ(w.views->currentWidget(), w.holeTable);
  // The list has one row per unique vertex. Column 0 is numbered from 1, and the X and Y columns
  // show four decimals.
  ASSERT_EQ(w.holeTable->model()->rowCount(), 570);
  EXPECT_EQ(cell(*w.holeTable, 0, 0), QStringLiteral("1"));
  EXPECT_EQ(cell(*w.holeTable, 569, 0), QStringLiteral("570"));
  for (int row : {0, 100, 569}) {
    EXPECT_EQ(cell(*w.holeTable, row, 1), QString::number(w.tiling().vertexX[row], 'f', 4)) << row;
    EXPECT_EQ(cell(*w.holeTable, row, 2), QString::number(w.tiling().vertexY[row], 'f', 4)) << row;
  }
  EXPECT_EQ(w.holeTable->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("X"));

  w.tabBar->setCurrentIndex(3);
  EXPECT_TRUE(w.brightnessButtons[0]->isVisible());
  EXPECT_TRUE(w.brightnessButtons[1]->isVisible());
  EXPECT_EQ(w.brightnessButtons[0]->text(), QStringLiteral("[-]"));
  EXPECT_EQ(w.brightnessButtons[1]->text(), QStringLiteral("[+]"));
  // The first visit to tab 3 runs the transform once.
  EXPECT_EQ(w.fourierRuns, 1);
  // Against a black picture, as an unpainted canvas shows: a new QImage's
  // pixels are whatever its memory held.
  QImage black(512, 512, QImage::Format_RGB32);
  black.fill(Qt::black);
  EXPECT_NE(w.profileView->picture(), black) << "the transform is painted";
  w.tabBar->setCurrentIndex(0);
  w.tabBar->setCurrentIndex(3);
  // Going back to tab 3 with the same pattern does not run the transform again.
  EXPECT_EQ(w.fourierRuns, 1);
  // The list is filled once per pattern: no second fill behind the wait cursor.
  const int waits = rig.prompts.waitCount;
  w.tabBar->setCurrentIndex(2);
  EXPECT_EQ(rig.prompts.waitCount, waits);
  EXPECT_EQ(w.holeTable->model()->rowCount(), 570);
  w.tabBar->setCurrentIndex(3);

  // A click on the Fourier view does nothing; one on the tiling draws anew.
  QTest::mouseClick(w.profileView, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(w.currentTab, 4);
  w.tabBar->setCurrentIndex(0);
  // Moving the scale bar only updates its label; the tiling keeps its 705 tiles until Draw is
  // clicked.
  w.scaleBar->setValue(3);
  EXPECT_EQ(w.barLabels[7]->text(), QStringLiteral("3"));
  EXPECT_EQ(w.statusPanels[2]->text(), QStringLiteral("705 tiles"));
  w.tabBar->setCurrentIndex(3);
  // Draw returns to tab 0, resets fourierDone and generates a new tiling, so the tile count
  // changes.
  test::clickDrawn(*w.toolBar, *w.toolButtons[0]);
  EXPECT_EQ(w.currentTab, 1);
  EXPECT_EQ(w.tabBar->currentIndex(), 0);
  EXPECT_EQ(w.fourierDone, 0);
  EXPECT_NE(w.statusPanels[2]->text(), QStringLiteral("705 tiles"));
  QTest::mouseClick(w.holesView, Qt::LeftButton, {}, QPoint(10, 10));
  // A click on the tiling draws anew and leaves the list empty until the list tab fills it again.
  EXPECT_EQ(w.holeTable->model()->rowCount(), 0);
  w.tabBar->setCurrentIndex(3);
  // The new pattern makes the next visit to the Fourier tab run the transform a second time.
  EXPECT_EQ(w.fourierRuns, 2);
}

// The Draw button takes the click at its centre, where a user aims, and
// draws the tiling of the changed symmetry.
TEST(NanoHoleWindowTest, drawButtonRegeneratesWhenClickedAtItsCentre)
{
  NanoHoleRig rig;
  NanoHoleWindow& w = rig.window;
  // clickDrawn clicks at the button's centre on screen, so the window must be exposed first.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  w.symmetryBar->setValue(7);
  // Moving the symmetry bar alone does not redraw, so the status panel still shows the old
  // symmetry.
  ASSERT_NE(w.statusPanels[0]->text(), QStringLiteral("7-fold symmetry"));
  test::clickDrawn(*w.toolBar, *w.toolButtons[0]);
  EXPECT_EQ(w.statusPanels[0]->text(), QStringLiteral("7-fold symmetry"));
}

TEST(NanoHoleWindowTest, brightnessRepeatsWhileHeld)
{
  NanoHoleRig rig;
  NanoHoleWindow& w = rig.window;
  w.tabBar->setCurrentIndex(3);
  ComplexImage& c = w.workspace();
  // Probe reads the workspace's brightness directly; it starts at 1.
  ASSERT_EQ(Probe::brightness(c), 1.0f);
  // Pressing [+] takes one step at once (1 × 1.11) and starts the repeat timer.
  QTest::mousePress(w.brightnessButtons[1], Qt::LeftButton);
  EXPECT_EQ(Probe::brightness(c), 1.11f);
  EXPECT_TRUE(w.fourierTimer->isActive());
  // At most ten steps a second while held.
  EXPECT_GE(w.fourierTimer->interval(), 100);
  w.timerTick();
  // Each tick multiplies by 1.11 again, so one tick after the press gives 1.11 × 1.11.
  EXPECT_EQ(Probe::brightness(c), 1.11f * 1.11f);
  QTest::mouseRelease(w.brightnessButtons[1], Qt::LeftButton);
  EXPECT_FALSE(w.fourierTimer->isActive());
  // Releasing the button stops the timer and clears its tag without undoing any steps.
  EXPECT_EQ(w.timerTag, "");
  EXPECT_EQ(Probe::brightness(c), 1.11f * 1.11f);

  // A click shorter than a tick is one step; darker never goes below 0.5.
  c.redrawView(1, 0.5f);
  QTest::mouseClick(w.brightnessButtons[1], Qt::LeftButton);
  EXPECT_EQ(Probe::brightness(c), 0.5f * 1.11f);
  c.redrawView(1, 0.5f);
  QTest::mouseClick(w.brightnessButtons[0], Qt::LeftButton);
  // [-] from 0.5 stays at 0.5, the lowest value allowed.
  EXPECT_EQ(Probe::brightness(c), 0.5f);

  // A tick with an empty tag switches the timer off.
  w.fourierTimer->start();
  // The timer was started with no tag, so this tick stops it.
  w.timerTick();
  EXPECT_FALSE(w.fourierTimer->isActive());
}

TEST(NanoHoleWindowTest, probeShowsTheLineAndThePanel)
{
  NanoHoleRig rig;
  NanoHoleWindow& w = rig.window;
  w.tabBar->setCurrentIndex(3);
  // The press shows a line at the pointer's y and the profile strip 10 pixels below it.
  QTest::mousePress(w.profileView, Qt::LeftButton, {}, QPoint(200, 40));
  EXPECT_TRUE(w.separatorLine->isVisible());
  EXPECT_EQ(w.separatorLine->y(), 40);
  EXPECT_TRUE(w.profileStrip->isVisible());
  EXPECT_EQ(w.profileStrip->y(), 50);
  // The profile line crosses the panel right of the "Max:" text.
  const QImage panel = w.profileStrip->picture();
  // Pixel (511,0) is taken as the panel's background, and columns from x=100 onward are counted so
  // that the "Max:" text is left out.
  int drawn = 0;
  for (int y = 0; y < panel.height(); ++y)
    for (int x = 100; x < panel.width(); ++x)
      drawn += panel.pixel(x, y) != panel.pixel(511, 0);
  EXPECT_GT(drawn, 100);
  QTest::mouseRelease(w.profileView, Qt::LeftButton, {}, QPoint(200, 40));
  EXPECT_FALSE(w.separatorLine->isVisible());
  EXPECT_FALSE(w.profileStrip->isVisible());
  QTest::mousePress(w.profileView, Qt::LeftButton, {}, QPoint(200, 400));
  // Near the bottom (y=400) the strip is placed above the line instead: 400 − 10 − its height.
  EXPECT_EQ(w.profileStrip->y(), 400 - 10 - w.profileStrip->height());
  EXPECT_EQ(w.separatorLine->y(), 400);
  QTest::mouseRelease(w.profileView, Qt::LeftButton, {}, QPoint(200, 400));
}

TEST(NanoHoleWindowTest, copyImageByTabAndHelp)
{
  NanoHoleRig rig;
  NanoHoleWindow& w = rig.window;
  // Copy takes the picture for each tab: the tiling on tab 0, the Fourier view on tabs 1 and 2
  // (the list tab copies the Fourier view too), and the profile view on tab 3.
  PixelView* const expected[] = {w.holesView, w.fourierView, w.fourierView, w.profileView};
  for (int tab = 0; tab < 4; ++tab) {
    w.tabBar->setCurrentIndex(tab);
    test::clickDrawn(*w.toolBar, *w.toolButtons[3]);
    // The clipboard image is converted to RGB32 so that it compares with the view's picture.
    EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
              expected[tab]->picture()) << tab;
    // Every copy beeps once, so after each tab the beep count equals the tab index plus one.
    EXPECT_EQ(rig.prompts.beeps, tab + 1);
  }
  test::clickDrawn(*w.toolBar, *w.toolButtons[5]);
  // The help button asks the main window for help with argument 0.
  EXPECT_EQ(rig.services.calls, std::vector<std::string>{"showHelp 0"});
}

// The saved files: the dialog's texts, both layouts, Cancel and a failure.
TEST(NanoHoleWindowTest, saveCoordinates)
{
  test::ScratchDir dir;
  NanoHoleRig rig(dir.path().string() + "/");
  NanoHoleWindow& w = rig.window;
  const std::filesystem::path path = dir.file("holes.xy");

  rig.dialogs.answer(FileChoice{path.string(), 1});
  test::clickDrawn(*w.toolBar, *w.toolButtons[2]);
  ASSERT_EQ(rig.dialogs.calls.size(), 1u);
  EXPECT_EQ(rig.dialogs.calls[0].title, "Save XY Data");
  EXPECT_EQ(rig.dialogs.calls[0].folder, dir.path().string() + "/");
  EXPECT_EQ(rig.dialogs.calls[0].filter, "XY-File (*.xy)|*.xy|XY-File {Center at (0,0)} (*.xy)|*.xy");
  // The suggested name is built from the pattern's settings; after the symmetry bar moves to 7 it
  // reads NHA_7-6-8-0, even before Draw is clicked.
  EXPECT_EQ(rig.dialogs.calls[0].suggestedName, "NHA_5-6-8-0.xy");
  EXPECT_EQ(rig.dialogs.calls[0].filterIndex, 1);
  const std::string plain = test::readBytes(path);
  // The plain layout writes one CR LF line per vertex, with X, then a blank and a tab, then Y.
  EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 570);
  const std::string first = plain.substr(0, plain.find("\r\n"));
  EXPECT_EQ(first, holeCoordinateText(w.tiling().vertexX[0]) + " \t" +
                     holeCoordinateText(w.tiling().vertexY[0]));
  EXPECT_EQ(w.statusPanels[3]->text().toStdString(), "Saved " + path.string());

  // The file exists now: replacing it is asked first.
  w.symmetryBar->setValue(7);
  rig.dialogs.answer(FileChoice{path.string(), 2});
  rig.prompts.answerYesNo(true);
  // The overwrite question is answered first and the scale factor input second.
  rig.prompts.answerInput("2");
  test::clickDrawn(*w.toolBar, *w.toolButtons[2]);
  EXPECT_EQ(rig.dialogs.calls[1].suggestedName, "NHA_7-6-8-0.xy");
  ASSERT_EQ(rig.prompts.calls.back().title, "Apply Scale Factor?");
  EXPECT_EQ(rig.prompts.calls.back().text, "Center will be shifted to (0,0).\r\n\r\nEnter optional scaling factor.");
  EXPECT_EQ(rig.prompts.calls.back().defaultText, "1.0");
  const std::string centred = test::readBytes(path);
  EXPECT_EQ(std::count(centred.begin(), centred.end(), '\n'), 570);
  const std::string centredFirst = centred.substr(0, centred.find("\r\n"));
  // The centred layout subtracts 256 and multiplies by the scale factor 2 that was answered, then
  // writes six decimals.
  const float x0 = (w.tiling().vertexX[0] - 256.0f) * 2.0f;
  EXPECT_EQ(centredFirst.substr(0, centredFirst.find(' ')), formatWithMask(x0, "0.000000"));

  // Cancel in the dialog or the prompt leaves the older file as it was.
  rig.dialogs.answer(std::nullopt);
  test::clickDrawn(*w.toolBar, *w.toolButtons[2]);
  rig.dialogs.answer(FileChoice{path.string(), 2});
  rig.prompts.answerYesNo(true);
  rig.prompts.answerInput(std::nullopt);
  test::clickDrawn(*w.toolBar, *w.toolButtons[2]);
  // Giving a name without an extension still asks about overwriting holes.xy, as the next check
  // shows; the answer No writes nothing.
  rig.dialogs.answer(FileChoice{dir.file("holes").string(), 1});
  rig.prompts.answerYesNo(false);
  test::clickDrawn(*w.toolBar, *w.toolButtons[2]);
  EXPECT_EQ(rig.prompts.calls.back().text,
            "File already exists. Do you want to overwrite it?\r\n" + path.string());
  // After dialog Cancel, input Cancel and overwrite No, the file still holds the centred content.
  EXPECT_EQ(test::readBytes(path), centred);

  // A folder that does not exist gives exactly one message naming the path, and no file is
  // created.
  const std::filesystem::path missing = dir.file("no/such/folder/holes.xy");
  rig.dialogs.answer(FileChoice{missing.string(), 1});
  test::clickDrawn(*w.toolBar, *w.toolButtons[2]);
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_NE(rig.prompts.messages()[0].text.find(missing.string()), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The window's picture loader: cropped or padded onto the canvas, and
// refused with one error for anything it cannot read.
TEST(NanoHoleWindowTest, loadImageFile)
{
  test::ScratchDir dir;
  NanoHoleRig rig;
  ComplexImage& c = rig.window.workspace();
  // Three 512 × 512 canvases are attached so that loading and transforming have somewhere to draw.
  PixelCanvas image(512, 512);
  PixelCanvas spectrum(512, 512);
  PixelCanvas result(512, 512);
  c.setCanvases(image, spectrum, result);

  QImage grey(512, 512, QImage::Format_RGB32);
  grey.fill(QColor(100, 100, 100));
  const std::filesystem::path greyPath = dir.file("grey.png");
  ASSERT_TRUE(grey.save(QString::fromStdString(greyPath.string()), "PNG"));
  c.loadImageFile(greyPath.string());
  EXPECT_EQ(c.imageTitle, "grey.png");
  EXPECT_EQ(c.imageFile, greyPath.string());
  c.transformForwardAndBack();
  const auto& s = Probe::spectrum(c);
  // A uniform grey of 100 puts all its weight in bin 0: 100 × 512 × 512 = 26214400, and every
  // other bin is zero.
  EXPECT_EQ(s[0].re, 26214400.0f);
  EXPECT_EQ(s[0].im, 0.0f);
  for (std::size_t k = 1; k < s.size(); ++k)
    ASSERT_TRUE(s[k].re == 0.0f && s[k].im == 0.0f) << k;
  // Result pixels are sampled on a 41 × 37 grid rather than all of them.
  for (int y = 0; y < 512; y += 37)
    for (int x = 0; x < 512; x += 41)
      ASSERT_EQ(result.pixel(x, y), 0xFFFFFFu) << x << "," << y;

  QImage small(300, 200, QImage::Format_RGB32);
  small.fill(QColor(10, 20, 30));
  const std::filesystem::path smallPath = dir.file("small.png");
  ASSERT_TRUE(small.save(QString::fromStdString(smallPath.string()), "PNG"));
  c.loadImageFile(smallPath.string());
  // A 300 × 200 picture is placed at the top left at its own colour (10,20,30); pixels beyond it
  // are 0.
  EXPECT_EQ(image.pixel(0, 0), 0x0A141Eu);
  EXPECT_EQ(image.pixel(299, 199), 0x0A141Eu);
  EXPECT_EQ(image.pixel(300, 0), 0u);
  EXPECT_EQ(image.pixel(0, 200), 0u);

  std::string png = test::readBytes(greyPath);
  // A PNG header claiming 100,000 × 100,000 pixels.
  std::string huge = png.substr(0, 33);
  const unsigned char side[4] = {0x00, 0x01, 0x86, 0xA0};
  huge.replace(16, 4, reinterpret_cast<const char*>(side), 4);
  huge.replace(20, 4, reinterpret_cast<const char*>(side), 4);
  const std::pair<const char*, std::string> hostile[] = {
    {"empty.png", ""},
    {"truncated.png", png.substr(0, png.size() / 2)},
    {"text.png", "this is not a picture\n"},
    {"huge.png", huge},
  };
  // The canvas is copied before the refusals, so any write during a failed load would show.
  const std::vector<std::uint32_t> before(image.words().begin(), image.words().end());
  // Each refusal names the file and a reason of its own.
  const auto refusal = [&c](const std::filesystem::path& path) {
    try {
      c.loadImageFile(path.string());
    } catch (const RuntimeError& error) {
      return std::string(error.what());
    }
    return std::string();
  };
  for (const auto& [name, bytes] : hostile) {
    const auto path = dir.write(name, bytes);
    const std::string error = refusal(path);
    EXPECT_NE(error.find(name), std::string::npos) << name << ": " << error;
    EXPECT_EQ(error.find("Unknown error"), std::string::npos) << name << ": " << error;
    // The title takes the file's name even when the load is refused.
    EXPECT_EQ(c.imageTitle, name);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.words().begin())) << name;
  }
  // A missing file gives the system's own "No such file" text.
  EXPECT_NE(refusal(dir.file("missing.png")).find("No such file"), std::string::npos);
}

// Pictures of the window on the tiling and the Fourier tab, for review.
TEST(NanoHoleWindowTest, grabsForReview)
{
  NanoHoleRig rig;
  // The pictures go under the test binary folder and are only checked for being saved.
  const QString folder = QStringLiteral(TARVEK_TEST_BINARY_DIR "/out");
  ASSERT_TRUE(QDir().mkpath(folder));
  EXPECT_TRUE(rig.window.grab().save(folder + QStringLiteral("/nano_hole_tiling.png")));
  rig.window.tabBar->setCurrentIndex(3);
  EXPECT_TRUE(rig.window.grab().save(folder + QStringLiteral("/nano_hole_fourier.png")));
}

// A long saved path is shortened to the status panel, whole in its tooltip,
// and the window keeps its width.
TEST(NanoHoleWindowTest, longSavedPathIsElidedNotWidened)
{
  test::ScratchDir dir;
  // A 120-character folder name makes the "Saved" text longer than the status panel.
  const std::filesystem::path folder = dir.path() / std::string(120, 'd');
  std::filesystem::create_directories(folder);
  NanoHoleRig rig(folder.string() + "/");
  NanoHoleWindow& w = rig.window;
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const int width = w.width();
  const std::string path = (folder / "holes.xy").string();
  rig.dialogs.answer(FileChoice{path, 1});
  test::clickDrawn(*w.toolBar, *w.toolButtons[2]);
  // Pending events are processed so that any relayout caused by the long text happens before the
  // width is compared.
  QApplication::processEvents();
  EXPECT_EQ(w.width(), width);
  const QString shown = w.statusPanels[3]->text();
  // The shortened text carries an ellipsis character (U+2026) and fits within the panel's width.
  EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
  EXPECT_LE(w.statusPanels[3]->fontMetrics().horizontalAdvance(shown), w.statusPanels[3]->width());
  EXPECT_EQ(w.statusPanels[3]->toolTip().toStdString(), "Saved " + path);
}

} // namespace
} // namespace tarvek
