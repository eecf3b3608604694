// The digitiser window driven as a user drives it: pictures opened through
// the scripted dialog, the ring search, clicks and keys on the pictures,
// the new-array dialog, drags and saving, and hostile picture files.
#include "atom_grid.h"
#include "imaging/ui/digitiser_picture.h"
#include "imaging/ui/digitiser_window.h"
#include "imaging/ui/disc_markers_dialog.h"

#include "model/display_settings.h"
#include "model/model.h"
#include "pdfwriter/image_fixtures.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "runtime/random_source.h"
#include "support/click_drawn.h"
#include "support/fake_abort.h"
#include "support/fake_clock.h"
#include "support/fake_colour_chooser.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_platform.h"
#include "support/fake_processes.h"
#include "support/fake_prompts.h"
#include "support/fake_settings_store.h"
#include "support/fake_desktop_opener.h"
#include "support/fake_system_colors.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

namespace tarvek {
namespace {

using test::FakeFileDialogs;
using test::FakePrompts;
using test::gridCentres;
using test::gridMask;
using test::kGridHeight;
using test::kGridWidth;
using test::ScratchDir;

// The assembly picture's empty background is compared against this same RGB (255, 255, 225) once
// the rig has put it in the fake system colour table.
constexpr std::uint32_t kTooltipYellow = packColor(255, 255, 225);

// Has the same signature as the other two writers so that all three can sit in the formats table
// as function pointers. A failed write is recorded as a fatal failure.
void writeBmp(const std::filesystem::path& path)
{
  ASSERT_TRUE(test::writeGridBmp(path));
}

// Takes the grid size and gridMask() as its pixels, so the GIF holds the same discs as the bitmap
// and JPEG writers.
void writeGridGif(const std::filesystem::path& path)
{
  quillet::test::GifFixture gif{
      kGridWidth, kGridHeight, 0, {255, 255, 255, 0, 0, 0}, 0, 0, kGridWidth, kGridHeight,
      false,      {},          gridMask()};
  quillet::test::writeGifFile(path, gif);
}

// Each mask byte becomes three equal RGB bytes: 0 inside a disc and 255 outside, so the discs come
// out black on white.
void writeGridJpeg(const std::filesystem::path& path)
{
  quillet::test::Bytes rgb;
  // Mask order is kept, with three bytes per pixel.
  for (const std::uint8_t inside : gridMask())
    rgb.insert(rgb.end(), 3, inside ? 0 : 255);
  quillet::test::writeJpegFile(path, kGridWidth, kGridHeight, 3, 2 /* JCS_RGB */, rgb, 100);
}

// The window over scripted platform layers, shown at the main window's
// design size.
struct DigitiserRig : test::FakePlatform {
  // The window holds references to the members declared before it. Because it is declared last, it
  // is destroyed first.
  Model model;
  Preferences preferences;
  RandomSource random;
  ScratchDir dir;
  // Built in the constructor body, after the fake platform layers, model and scratch folder exist.
  std::unique_ptr<DigitiserWindow> window;
  // The count panel's texts with the number of event pumps before each.
  std::vector<std::pair<std::string, long>> panel1;

  // Waiting until the window is exposed means grabs and clicks reach a laid-out, painted widget.
  DigitiserRig()
  {
    colors.colors[24] = kTooltipYellow;
    // The new-array dialog's sheet generators need a nonzero bond length; the generator tests show
    // a set is refused without one.
    model.bondLength = 1.42f;
    window = std::make_unique<DigitiserWindow>(platform, model, preferences, dir.path().string() + "/",
                                     random);
    // Only Count panel texts are recorded, each with the abort pump count at that moment, so a
    // test can tell which text stood before a pump and which after.
    window->statusChanged = [this](DigitiserWindow::StatusPanel panel, const std::string& text) {
      if (panel == DigitiserWindow::StatusPanel::Count)
        panel1.emplace_back(text, abort.pumps);
    };
    window->resize(848, 637);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
      ADD_FAILURE() << "the digitiser was not exposed";
  }

  // Index 0 is the Image Search tab's picture and index 1 the Manual Assembly tab's, as the
  // visibility checks in the tests confirm.
  DigitiserPicture& search() { return *window->pictureViews[0]; }
  DigitiserPicture& assembly() { return *window->pictureViews[1]; }
  DigitiserModel& state() { return window->digitiser(); }
  // Panel 0 carries the atom count, for example "20 atoms".
  std::string status() const { return window->statusPanels[0]->text().toStdString(); }

  // Buttons follow their tooltip order: 0 open, 1 save, 2 search, 3 clear, 4 redraw. On the
  // assembly tab, button 3 opens the new-array dialog instead of clearing.
  void press(int button) { test::clickDrawn(*window->toolButtons[static_cast<std::size_t>(button)]); }
  void open(const std::filesystem::path& path)
  {
    // The answer is queued before the press so that the scripted dialog hands back this path.
    dialogs.answer(FileChoice{path.string(), 1});
    press(0);
  }
  // Types the atom diameter over the field's text and runs the search.
  void runSearch(const char* diameter)
  {
    // Clicking the field and then pressing Ctrl+A selects its text, so the typed diameter replaces
    // the old one instead of being appended to it.
    QLineEdit& field = *window->atomDiameterField;
    test::clickDrawn(field);
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&field, QString::fromLatin1(diameter));
    // Confirms the field took the text unfiltered. This matters for inputs such as "abc" or
    // "0,05", where the refusal must come from the search and not from the field.
    EXPECT_EQ(field.text(), QString::fromLatin1(diameter));
    press(2);
  }
  std::filesystem::path save(const std::string& name)
  {
    const std::filesystem::path path = dir.file(name);
    dialogs.answer(FileChoice{path.string(), 1});
    press(1);
    return path;
  }
  // Runs the new-array dialog, answered by answer once it is up.
  void newArray(const std::function<void(DiscSetDialog&)>& answer)
  {
    // The dialog is modal, so press(3) blocks inside its event loop. The zero-delay timer fires
    // inside that loop once the dialog is up.
    bool answered = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = dynamic_cast<DiscSetDialog*>(QApplication::activeModalWidget());
      // A failure here returns only from the lambda and leaves answered false, which the check
      // after the press then reports.
      ASSERT_NE(dialog, nullptr);
      // The expected title includes its leading space.
      EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Create New Atom Array"));
      answer(*dialog);
      answered = true;
    });
    press(3);
    EXPECT_TRUE(answered);
  }
  // Found coordinates are truncated to int and gathered in a set, so order does not matter when
  // comparing against gridCentreSet().
  std::set<std::pair<int, int>> atoms()
  {
    std::set<std::pair<int, int>> found;
    for (std::size_t i = 0; i < state().foundX.size(); ++i)
      found.emplace(static_cast<int>(state().foundX[i]), static_cast<int>(state().foundY[i]));
    return found;
  }
};

// Screenshots stay in out/ for a reviewer to look at.
void keepScreenshot(QWidget& widget, const char* name)
{
  // create_directories does nothing when out/ already exists, so repeated runs overwrite the same
  // files.
  const std::filesystem::path out = std::filesystem::path(TARVEK_TEST_BINARY_DIR) / "out";
  std::filesystem::create_directories(out);
  EXPECT_TRUE(widget.grab().save(QString::fromStdString((out / name).string())));
}

// Splits the file on CR LF and drops the separators.
std::vector<std::string> fileLines(const std::filesystem::path& path)
{
  const std::string text = test::readBytes(path);
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Any text after the last CR LF leaves start short of the size. For example, "a\r\nb" yields one
  // line with start at 3 against a size of 4, which fails the check below.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

TEST(DigitiserWindowTest, startsWithItsCaptionTipsAndInstructions)
{
  DigitiserRig rig;
  DigitiserWindow& w = *rig.window;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("XY - Sheet Generator"));
  const char* const tips[] = {"Open Image File (GIF,JPG,BMP)", "Save Coordinates (*.xy)",
                              "Run Ring Search (Hough Transform)", "Clear Coordinate Set",
                              "Redraw Current XY Set"};
  // Only open and clear are usable before a picture is loaded.
  const bool enabled[] = {true, false, false, true, false};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(w.toolButtons[i]->toolTip().toStdString(), tips[i]);
    EXPECT_EQ(w.toolButtons[i]->isEnabled(), enabled[i]) << i;
    EXPECT_FALSE(w.toolButtons[i]->icon().isNull()) << i;
  }
  EXPECT_EQ(w.atomDiameterField->text(), QStringLiteral("10"));
  EXPECT_EQ(w.atomDiameterField->toolTip(), QStringLiteral("\"Atom\" diameter in image [Pixel]"));
  EXPECT_EQ(w.tabBar->tabText(0), QStringLiteral("Image Search"));
  EXPECT_EQ(w.tabBar->tabText(1), QStringLiteral("Manual Assembly"));
  EXPECT_EQ(w.statusPanels[1]->text(), QStringLiteral("Add/Remove atoms by Left/Right mouse clicking"));
  EXPECT_EQ(rig.status(), "0 atoms");
  EXPECT_TRUE(rig.search().isVisible());
  EXPECT_FALSE(rig.assembly().isVisible());
  EXPECT_TRUE(rig.search().instructionsShown());
  EXPECT_FALSE(w.memoryLabel->isVisible());
  EXPECT_EQ(w.memoryLabel->pos(), QPoint(483, 43));
  // Instruction text in blue from (20, 20) on.
  const QImage shot = rig.search().grab().toImage();
  bool blue = false;
  for (int y = 20; y < 36 && !blue; ++y) {
    for (int x = 20; x < 60 && !blue; ++x) {
      const QColor c = shot.pixelColor(x, y);
      blue = c.blue() > 200 && c.red() < 60 && c.green() < 60;
    }
  }
  EXPECT_TRUE(blue);
  keepScreenshot(w, "digitiser_start.png");
}

// The picture the judgement rests on: 20 black discs found in each file
// format, circled in red, and saved with y flipped.
TEST(DigitiserWindowTest, ringSearchFindsTheTwentyDiscsOfEachFormat)
{
  // Pairs each file name with its writer, so one loop runs the same checks for all three formats.
  const struct {
    const char* name;
    void (*write)(const std::filesystem::path&);
  } formats[] = {
      {"grid.bmp", writeBmp}, {"grid.gif", writeGridGif}, {"grid.jpg", writeGridJpeg}};
  for (const auto& format : formats) {
    SCOPED_TRACE(format.name);
    // A fresh rig for each format keeps atoms, messages and dialog calls from carrying over
    // between formats.
    DigitiserRig rig;
    const std::filesystem::path file = rig.dir.file(format.name);
    format.write(file);
    rig.open(file);
    EXPECT_TRUE(rig.prompts.messages().empty());
    EXPECT_FALSE(rig.search().instructionsShown());
    EXPECT_EQ(rig.state().loadedWidth, 200.0f);
    EXPECT_EQ(rig.state().loadedHeight, 160.0f);
    EXPECT_TRUE(rig.window->toolButtons[2]->isEnabled());
    // Only the texts posted by the search are kept.
    rig.panel1.clear();
    const long pumpsBefore = rig.abort.pumps;
    rig.runSearch("12");
    EXPECT_EQ(rig.atoms(), test::gridCentreSet());
    EXPECT_EQ(rig.status(), "20 atoms");
    // "20 peaks" stands while the pump runs once; then the atom count.
    const auto peaks = std::find_if(rig.panel1.begin(), rig.panel1.end(),
                                    [](const auto& p) { return p.first == "20 peaks"; });
    ASSERT_NE(peaks, rig.panel1.end());
    // "20 peaks" was posted before any pump, and the final "20 atoms" exactly one pump later.
    EXPECT_EQ(peaks->second, pumpsBefore);
    EXPECT_EQ(rig.panel1.back(), std::make_pair(std::string("20 atoms"), pumpsBefore + 1));
    // After the search, the prompts' wait depth is back to zero and at least one wait was counted.
    EXPECT_EQ(rig.prompts.waitDepth, 0);
    EXPECT_GT(rig.prompts.waitCount, 0);

    const QImage shot = rig.search().grab().toImage();
    // A diameter of 12 gives circles of radius 6, so the pixel 6 to the right of each centre lies
    // on its red ring.
    for (const QPoint& c : gridCentres())
      EXPECT_EQ(shot.pixelColor(c.x() + 6, c.y()), QColor(255, 0, 0)) << c.x() << "," << c.y();
    // memoryLabel holds the vote map, as large as the picture.
    const QPixmap map = rig.window->memoryLabel->pixmap();
    EXPECT_EQ(map.size(), QSize(200, 160));
    EXPECT_TRUE(map.toImage().isGrayscale());
    // The screenshot is kept for the bitmap only, since all three formats give the same picture.
    if (format.write == writeBmp)
      keepScreenshot(*rig.window, "digitiser_search.png");

    const std::filesystem::path saved = rig.save("grid.xy");
    // Exactly two dialog calls are expected: one to load and one to save.
    ASSERT_EQ(rig.dialogs.calls.size(), 2u);
    EXPECT_EQ(rig.dialogs.calls[0].title, "Load Image");
    EXPECT_EQ(rig.dialogs.calls[0].filter,
              "GIF Image (*.gif)|*.gif|JPG Image (*.jpg)|*.jpg|Bitmap Image (*.bmp)|*.bmp|");
    EXPECT_EQ(rig.dialogs.calls[1].title, "Save XY Data");
    EXPECT_EQ(rig.dialogs.calls[1].folder, rig.dir.path().string() + "/");
    EXPECT_EQ(rig.window->statusPanels[1]->text().toStdString(), "Saved " + saved.string());
    const std::vector<std::string> lines = fileLines(saved);
    // One CR LF line for each of the 20 atoms.
    ASSERT_EQ(lines.size(), 20u);
    const XYReadResult read = readXYPoints(saved.string());
    ASSERT_TRUE(read.ok()) << read.error;
    std::set<std::pair<int, int>> flipped;
    for (const XYPoint& p : read.points)
      flipped.emplace(static_cast<int>(p.x), static_cast<int>(133 - p.y));
    EXPECT_EQ(flipped, test::gridCentreSet());
  }
}

// The lattice picture the program folder ships has 240 dots 10 pixels
// across, the atom diameter the field proposes: a search with it finds
// about one atom for each of them, as many as the sample XY file made with
// it holds. The circles are drawn that wide too.
TEST(DigitiserWindowTest, ringSearchFindsTheAtomsOfTheShippedLattice)
{
  DigitiserRig rig;
  // The shipped data folder sits one level above the test source folder.
  const std::string data = std::string(TARVEK_TEST_SOURCE_DIR) + "/../data/";
  rig.open(data + "IMAGES/lattice_10_0.jpg");
  EXPECT_TRUE(rig.prompts.messages().empty());
  EXPECT_EQ(rig.window->atomDiameterField->text(), QStringLiteral("10"));
  // Runs with the field's default of "10", untouched.
  rig.press(2);
  const XYReadResult sample = readXYPoints(data + "IMPORT/sheet_10_0.xy");
  ASSERT_TRUE(sample.ok()) << sample.error;
  ASSERT_EQ(sample.points.size(), 240u);
  const std::size_t found = rig.atoms().size();
  // Allows five atoms either way against the 240 points of the sample file.
  EXPECT_NEAR(static_cast<double>(found), 240.0, 5.0);
  EXPECT_EQ(rig.status(), std::to_string(found) + " atoms");
  keepScreenshot(*rig.window, "digitiser_lattice.png");
  ASSERT_FALSE(rig.state().foundX.empty());
  const QImage shot = rig.search().grab().toImage();
  // The first found atom is rounded to the nearest pixel.
  const QPoint atom(static_cast<int>(std::lround(rig.state().foundX[0])),
                    static_cast<int>(std::lround(rig.state().foundY[0])));
  // A diameter of 10 gives radius 5: the ring passes 5 pixels right of the centre but not 3.
  EXPECT_EQ(shot.pixelColor(atom + QPoint(5, 0)), QColor(255, 0, 0));
  EXPECT_NE(shot.pixelColor(atom + QPoint(3, 0)), QColor(255, 0, 0));
}

TEST(DigitiserWindowTest, clicksAndKeysOnTheSearchPicture)
{
  DigitiserRig rig;
  // Before any image the clear button, or a click, takes the instruction
  // text away.
  rig.press(3);
  EXPECT_FALSE(rig.search().instructionsShown());
  // New instructions are put up again so that the click is checked on its own.
  rig.search().setInstructions({QStringLiteral("again")});
  QTest::mouseClick(&rig.search(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_FALSE(rig.search().instructionsShown());
  // A click adds an atom even when no picture is loaded.
  EXPECT_EQ(rig.status(), "1 atoms");
  rig.press(3);
  EXPECT_EQ(rig.status(), "0 atoms");

  writeBmp(rig.dir.file("grid.bmp"));
  rig.open(rig.dir.file("grid.bmp"));
  rig.runSearch("12");
  ASSERT_EQ(rig.status(), "20 atoms");
  // A free place, so a left click adds a 21st atom.
  QTest::mouseClick(&rig.search(), Qt::LeftButton, {}, QPoint(190, 150));
  EXPECT_EQ(rig.status(), "21 atoms");
  // The count stays at 21, so this left click adds nothing.
  QTest::mouseClick(&rig.search(), Qt::LeftButton, {}, QPoint(30, 30));
  EXPECT_EQ(rig.status(), "21 atoms");
  // A right click removes the atom near the pointer, which was the one at (61, 61).
  QTest::mouseClick(&rig.search(), Qt::RightButton, {}, QPoint(62, 60));
  EXPECT_EQ(rig.status(), "20 atoms");
  EXPECT_EQ(rig.atoms().count({61, 61}), 0u);
  // Shift with a left click adds and then removes: here the atom near by.
  QTest::mouseClick(&rig.search(), Qt::LeftButton, Qt::ShiftModifier, QPoint(26, 25));
  EXPECT_EQ(rig.status(), "19 atoms");

  // Plain V leaves the vote map hidden, Shift+V shows it and Ctrl+V hides it again.
  QTest::keyClick(&rig.search(), Qt::Key_V);
  EXPECT_FALSE(rig.window->memoryLabel->isVisible());
  QTest::keyClick(&rig.search(), Qt::Key_V, Qt::ShiftModifier);
  EXPECT_TRUE(rig.window->memoryLabel->isVisible());
  EXPECT_TRUE(rig.window->memoryLabel->pixmap().toImage().isGrayscale());
  QTest::keyClick(&rig.search(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_FALSE(rig.window->memoryLabel->isVisible());
}

// Files that cannot be used leave the picture and the atoms as they were;
// a missing or empty file is ignored without a word.
TEST(DigitiserWindowTest, hostilePictureFilesChangeNothing)
{
  DigitiserRig rig;
  writeBmp(rig.dir.file("grid.bmp"));
  rig.open(rig.dir.file("grid.bmp"));
  rig.runSearch("12");
  ASSERT_EQ(rig.status(), "20 atoms");
  // The picture on show is kept so that every bad file can be checked against it.
  const QImage shown = rig.search().picture();

  const std::string bmp = test::readBytes(rig.dir.file("grid.bmp"));
  // The first half of a valid bitmap.
  rig.dir.write("truncated.bmp", bmp.substr(0, bmp.size() / 2));
  writeGridJpeg(rig.dir.file("grid.jpg"));
  const std::string jpg = test::readBytes(rig.dir.file("grid.jpg"));
  rig.dir.write("truncated.jpg", jpg.substr(0, jpg.size() / 2));
  writeGridGif(rig.dir.file("huge.gif"));
  std::string gif = test::readBytes(rig.dir.file("huge.gif"));
  // The screen and the image both claim 65,535 × 65,535 pixels.
  gif.replace(6, 4, "\xFF\xFF\xFF\xFF");
  // The search starts past the 13-byte header and the 6-byte, two-entry colour table that
  // writeGridGif writes, so it lands on the image descriptor.
  const std::size_t descriptor = gif.find('\x2C', 13 + 6);
  ASSERT_NE(descriptor, std::string::npos);
  // Five bytes past the descriptor's separator come its width and height, after the left and top
  // position.
  gif.replace(descriptor + 5, 4, "\xFF\xFF\xFF\xFF");
  rig.dir.write("huge.gif", gif);
  rig.dir.write("text.jpg", "This is a note, not a picture.\r\n");
  std::string zero = bmp;
  // Offset 18 of a bitmap holds its width and height, four bytes each; both are set to zero.
  zero.replace(18, 8, std::string(8, '\0'));
  rig.dir.write("zero.bmp", zero);
  // Width and height 2^31 - 1 at 65,535 bits a pixel: rows times stride
  // overflow 64 bits.
  std::string claims = bmp;
  claims.replace(18, 8, "\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F");
  // Offset 28 holds the bits per pixel.
  claims.replace(28, 2, "\xFF\xFF");
  rig.dir.write("claims.bmp", claims);
  rig.dir.write("empty.bmp", "");

  const struct {
    const char* name;
    bool message;
  } files[] = {{"truncated.bmp", true}, {"truncated.jpg", true}, {"huge.gif", true},
               {"text.jpg", true},      {"zero.bmp", true},      {"claims.bmp", true},
               {"empty.bmp", false},    {"missing.gif", false}};
  for (const auto& f : files) {
    const std::size_t before = rig.prompts.messages().size();
    rig.open(rig.dir.file(f.name));
    const std::vector<FakePrompts::Call> messages = rig.prompts.messages();
    // Either one new message for the file or none at all.
    ASSERT_EQ(messages.size(), before + (f.message ? 1 : 0)) << f.name;
    if (f.message) {
      // The message must name the file that failed.
      EXPECT_NE(messages.back().text.find(f.name), std::string::npos) << messages.back().text;
    }
    // Picture, count, loaded width and drawings all stay as they were before the open.
    EXPECT_EQ(rig.search().picture(), shown) << f.name;
    EXPECT_EQ(rig.status(), "20 atoms") << f.name;
    EXPECT_EQ(rig.state().loadedWidth, 200.0f) << f.name;
    EXPECT_TRUE(rig.search().drawingsShown()) << f.name;
  }
}

TEST(DigitiserWindowTest, atomSizesTheSearchCannotUseAreRefused)
{
  DigitiserRig rig;
  writeBmp(rig.dir.file("grid.bmp"));
  rig.open(rig.dir.file("grid.bmp"));
  rig.runSearch("12");
  ASSERT_EQ(rig.status(), "20 atoms");
  // "0,05" is read as 0.05, as "12,0" below is read as 12. Together with 0 and -4, it falls below
  // the 0.125 pixel floor; "abc" gives no number.
  for (const char* size : {"0", "abc", "0,05", "-4"}) {
    const long pumps = rig.abort.pumps;
    rig.runSearch(size);
    ASSERT_FALSE(rig.prompts.messages().empty()) << size;
    EXPECT_EQ(rig.prompts.messages().back().text, "Please enter an atom diameter above 0.125 pixels.");
    // An unchanged pump count shows the search never started.
    EXPECT_EQ(rig.abort.pumps, pumps) << size;
    EXPECT_EQ(rig.status(), "20 atoms") << size;
  }
  // Clearing the found atoms first means that getting the grid back proves "12,0" actually ran a
  // search.
  rig.state().clearFound();
  const std::size_t messages = rig.prompts.messages().size();
  rig.runSearch("12,0");
  EXPECT_EQ(rig.prompts.messages().size(), messages);
  EXPECT_EQ(rig.atoms(), test::gridCentreSet());
}

TEST(DigitiserWindowTest, manualAssemblyBuildsDragsRemovesAndSaves)
{
  DigitiserRig rig;
  rig.window->tabBar->setCurrentIndex(1);
  EXPECT_FALSE(rig.search().isVisible());
  EXPECT_TRUE(rig.assembly().isVisible());
  EXPECT_TRUE(rig.assembly().instructionsShown());
  // Open and search are disabled while the assembly tab is shown.
  EXPECT_FALSE(rig.window->toolButtons[0]->isEnabled());
  EXPECT_FALSE(rig.window->toolButtons[2]->isEnabled());
  // No set yet: clicks add nothing.
  QTest::mouseClick(&rig.assembly(), Qt::LeftButton, {}, QPoint(200, 200));
  EXPECT_EQ(rig.state().discs.discCount(), 0);

  // 98 matches the count the generator tests expect for a 20 by 15 graphene sheet with radius 15.
  rig.newArray([](DiscSetDialog& dialog) {
    EXPECT_EQ(dialog.sizeFields[0]->text(), QStringLiteral("20"));
    EXPECT_EQ(dialog.sizeFields[1]->text(), QStringLiteral("15"));
    QTest::mouseClick(dialog.choiceButtons[0], Qt::LeftButton);
  });
  EXPECT_EQ(rig.status(), "98 atoms");
  EXPECT_FALSE(rig.assembly().instructionsShown());
  const QImage shot = rig.assembly().grab().toImage();
  // The first disc is centred at (15, 15). With radius 15, the pixel at (15, 30) lies on its black
  // outline.
  EXPECT_EQ(shot.pixelColor(15, 15), QColor(0, 0, 255));
  EXPECT_EQ(shot.pixelColor(15, 15 + 15), QColor(0, 0, 0)); // the outline
  EXPECT_EQ(shot.pixelColor(300, 400), QColor(255, 255, 225));
  keepScreenshot(*rig.window, "digitiser_assembly.png");

  const std::filesystem::path saved = rig.save("sheet.xy");
  EXPECT_EQ(fileLines(saved).size(), 98u);

  // Disc 0 at (15, 15) dragged down onto disc 2 at (15, 48).
  const std::vector<DiscMarker>& discs = rig.state().discs.discs;
  // Disc 2 sits at 15 + 33, where 33 is the 2.2 r spacing for r = 15.
  ASSERT_EQ(discs[2].y, 48.0f);
  QTest::mousePress(&rig.assembly(), Qt::LeftButton, {}, QPoint(15, 15));
  QTest::mouseMove(&rig.assembly(), QPoint(15, 20));
  QTest::mouseMove(&rig.assembly(), QPoint(15, 25));
  QTest::mouseRelease(&rig.assembly(), Qt::LeftButton, {}, QPoint(15, 25));
  // Disc 0 follows the pointer to y = 25. Disc 2 is pushed until the two touch at 2 r = 30 apart,
  // which gives 25 + 30 = 55.
  EXPECT_EQ(discs[0].y, 25.0f);
  EXPECT_FLOAT_EQ(discs[2].y, 55.0f);
  // Release ends the drag.
  EXPECT_EQ(rig.state().discs.dragIndex, -1);

  // Shift + left press on a disc picks and removes it; the following move
  // drags nothing.
  QTest::mousePress(&rig.assembly(), Qt::LeftButton, Qt::ShiftModifier, QPoint(15, 55));
  EXPECT_EQ(rig.status(), "97 atoms");
  QTest::mouseMove(&rig.assembly(), QPoint(40, 60));
  QTest::mouseRelease(&rig.assembly(), Qt::LeftButton, {}, QPoint(40, 60));
  EXPECT_EQ(rig.state().discs.discCount(), 97);

  // Closed by its window button the dialog changes nothing.
  rig.newArray([](DiscSetDialog& dialog) { dialog.close(); });
  EXPECT_EQ(rig.state().discs.discCount(), 97);
  EXPECT_TRUE(rig.prompts.messages().empty());

  // 200 by 200 would need 40,000 discs. The message names that count and the set is kept.
  rig.newArray([](DiscSetDialog& dialog) {
    dialog.sizeFields[2]->setText(QStringLiteral("200"));
    dialog.sizeFields[3]->setText(QStringLiteral("200"));
    QTest::mouseClick(dialog.choiceButtons[1], Qt::LeftButton);
  });
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_NE(rig.prompts.messages()[0].text.find("40000"), std::string::npos);
  EXPECT_EQ(rig.state().discs.discCount(), 97);

  // "3,4" rounds to 3, so 2 × 3 = 6 discs.
  rig.newArray([](DiscSetDialog& dialog) {
    dialog.sizeFields[2]->setText(QStringLiteral("2"));
    dialog.sizeFields[3]->setText(QStringLiteral("3,4"));
    QTest::mouseClick(dialog.choiceButtons[1], Qt::LeftButton);
  });
  EXPECT_EQ(rig.status(), "6 atoms");
}

// The redraw button, enabled while the search tab held atoms, blanks the
// assembly picture until the discs are drawn again.
TEST(DigitiserWindowTest, redrawButtonFromTheSearchTabBlanksTheAssembly)
{
  DigitiserRig rig;
  // An atom on the search picture, even without an image, enables redraw.
  QTest::mouseClick(&rig.search(), Qt::LeftButton, {}, QPoint(100, 100));
  ASSERT_TRUE(rig.window->toolButtons[4]->isEnabled());
  rig.window->tabBar->setCurrentIndex(1);
  // Keeps the dialog's other fields as shown, which gives 100 discs.
  rig.newArray([](DiscSetDialog& dialog) { QTest::mouseClick(dialog.choiceButtons[1], Qt::LeftButton); });
  ASSERT_EQ(rig.status(), "100 atoms");
  ASSERT_TRUE(rig.window->toolButtons[4]->isEnabled());
  rig.press(4);
  EXPECT_FALSE(rig.assembly().drawingsShown());
  // Only the background colour remains where the first disc was.
  EXPECT_EQ(rig.assembly().grab().toImage().pixelColor(50, 50), QColor(255, 255, 225));
  // A click in free space adds a disc and draws them all again.
  QTest::mouseClick(&rig.assembly(), Qt::LeftButton, {}, QPoint(600, 300));
  EXPECT_EQ(rig.status(), "101 atoms");
  EXPECT_EQ(rig.assembly().grab().toImage().pixelColor(50, 50), QColor(0, 0, 255));
  // Back in the search tab the atom is still there.
  rig.window->tabBar->setCurrentIndex(0);
  // Each tab keeps its own set, so the search tab still counts its one atom.
  EXPECT_EQ(rig.status(), "1 atoms");
}

} // namespace
} // namespace tarvek
