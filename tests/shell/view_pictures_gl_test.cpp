// The view's pictures of each kind of structure in each stereo mode and projection, against kept reference pictures.
//
// The references live in tests/fixtures/view_pictures. To take them afresh
// from the present renderer, run this test with TARVEK_UPDATE_VIEW_PICTURES=1:
// each case then writes its picture there instead of comparing.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "shell/special_commands.h"
#include "shell/tool_commands.h"
#include "support/click_menu.h"
#include "support/picture_match.h"
#include "support/scratch_dir.h"
#include "tools/icosahedral_cage_window.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::MainWindowRig;
using test::matchPictures;

const QSize kViewSize(240, 180);

bool updating()
{
  const char* v = std::getenv("TARVEK_UPDATE_VIEW_PICTURES");
  return v != nullptr && std::string(v) == "1";
}

fs::path referencePath(const std::string& name)
{
  return fs::path(TARVEK_TEST_SOURCE_DIR) / "fixtures" / "view_pictures" / (name + ".png");
}

// Pictures that did not match, kept for review.
fs::path rejectedPath(const std::string& name)
{
  const fs::path out = fs::path(TARVEK_TEST_BINARY_DIR) / "out" / "view_pictures";
  fs::create_directories(out);
  return out / (name + ".png");
}

template <typename Actions>
QAction* menuItem(const Actions& items, const char* caption)
{
  for (QAction* item : items) {
    if (item->text().remove(QLatin1Char('&')) == QLatin1String(caption))
      return item;
  }
  return nullptr;
}

// A flat flake of 19 hexagonal rings' atoms in the x-y plane, one atom fewer
// when asked.
std::string flakeXyz(bool dropOne)
{
  std::vector<std::array<double, 2>> atoms;
  const double a = 1.42;
  for (int i = -2; i <= 2; ++i) {
    for (int j = -2; j <= 2; ++j) {
      const double x = a * std::sqrt(3.0) * (i + 0.5 * j);
      const double y = a * 1.5 * j;
      atoms.push_back({x, y + a});
      atoms.push_back({x, y + 2 * a});
    }
  }
  if (dropOne)
    atoms.erase(atoms.begin() + 24);
  std::string text = std::to_string(atoms.size()) + "\r\nflake\r\n";
  for (const auto& p : atoms)
    text += "C " + std::to_string(p[0]) + " " + std::to_string(p[1]) + " 0\r\n";
  return text;
}

struct Structure {
  const char* name;
  std::function<void(MainWindowRig&, const test::ScratchDir&)> build;
};

const Structure kTube{"tube", [](MainWindowRig&, const test::ScratchDir&) {}};
const Structure kBundle{"bundle", [](MainWindowRig& rig, const test::ScratchDir&) {
                          rig.prompts.answerInput("1");
                          rig.mainWindow->specialCommands().specialActions[0]->trigger();
                        }};
const Structure kC60{"c60", [](MainWindowRig& rig, const test::ScratchDir&) {
                       ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Bucky - Ball")));
                     }};
const Structure kCone{"cone", [](MainWindowRig& rig, const test::ScratchDir&) {
                        ASSERT_TRUE(test::clickListEntry(*test::structureTypeList(*rig.mainWindow), QStringLiteral("Nano - Cone")));
                      }};
const Structure kCage{"cage", [](MainWindowRig& rig, const test::ScratchDir&) {
                        menuItem(test::toolsMenu(*rig.mainWindow)->actions(), "Virus Geometries")->trigger();
                        VirusWindow& w = *rig.mainWindow->toolCommands().virusWindow();
                        const auto found = w.pairList->findItems(QStringLiteral("T=3"), Qt::MatchExactly, 1);
                        ASSERT_FALSE(found.isEmpty());
                        w.pairList->setCurrentItem(found.front());
                        QTest::mouseClick(w.createButton, Qt::LeftButton);
                        w.close();
                      }};
const Structure kPart{"part", [](MainWindowRig& rig, const test::ScratchDir&) {
                        menuItem(rig.mainWindow->specialCommands().partLibraryActions, "Cysteine")->trigger();
                      }};
Structure flake(bool dropOne)
{
  return {"flake", [dropOne](MainWindowRig& rig, const test::ScratchDir& dir) {
            rig.dialogs.answer(FileChoice{dir.write("flake.xyz", flakeXyz(dropOne)).string(), 2});
            rig.prompts.answerYesNo(false);
            rig.mainWindow->fileCommands().importXmolAction->trigger();
          }};
}

// How the view shows the structure: stereo mode 0 none, 1 relaxed-eye
// pair, 2 cross-eye pair, 3 colour and 4 grey anaglyph.
struct Look {
  int stereo = 0;
  bool ortho = false;
  bool fog = false;
};

// What a picture is taken with besides the structure and the look: the
// settings a wrong renderer would get wrong.
struct Settings {
  // Times the start's atom size.
  float atomScale = 1.0f;
  std::uint32_t carbonColour = 0xFFFFFFFF; // all ones: the start's
};

// The view's picture of the structure built and shown with the look, at the
// reference size, in a freshly started main window.
QImage picture(const Structure& structure, const Look& look, const Settings& settings = {})
{
  test::FakePrompts viewPrompts;
  auto* host = new GlHost(viewPrompts);
  MainWindowRig rig({}, host);
  MainWindow& mainWindow = *rig.mainWindow;
  if (settings.carbonColour != 0xFFFFFFFF)
    rig.preferences.carbonColor = settings.carbonColour;
  test::ScratchDir dir;
  structure.build(rig, dir);
  if (settings.atomScale != 1.0f) {
    // The build takes the size from the size list: scale after it, and draw again.
    rig.display.atomRadiusScale *= settings.atomScale;
    mainWindow.scene().clearScene();
    mainWindow.setData(false);
  }
  // The build may show or hide the panel beside the view.
  for (int i = 0; i < 4 && host->size() != kViewSize; ++i) {
    mainWindow.resize(mainWindow.size() + kViewSize - host->size());
    QTest::qWait(20);
  }
  EXPECT_EQ(host->size(), kViewSize) << structure.name << ": the window could not give the view its size";
  if (rig.display.orthoProjection != look.ortho)
    mainWindow.toggleProjection();
  Scene& scene = mainWindow.scene();
  for (int i = 0; i < look.stereo; ++i)
    scene.toggleStereo(1);
  if (look.fog)
    scene.toggleFog();
  scene.scheduleRepaint();
  QTest::qWait(50);
  EXPECT_TRUE(rig.prompts.messages().empty()) << structure.name;
  return host->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

struct Case {
  const char* name;
  Structure structure;
  Look look;
};

// Each structure at least once, each stereo mode and both projections at
// least once, fog in several.
const std::vector<Case>& cases()
{
  static const std::vector<Case> table{
      {"tube_plain_perspective", kTube, {0, false, false}},
      {"tube_fog_ortho", kTube, {0, true, true}},
      {"tube_grey_anaglyph_perspective", kTube, {4, false, false}},
      {"bundle_relaxed_pair_perspective", kBundle, {1, false, false}},
      {"bundle_fog_ortho", kBundle, {0, true, true}},
      {"c60_plain_perspective", kC60, {0, false, false}},
      {"c60_colour_anaglyph_fog_perspective", kC60, {3, false, true}},
      {"cone_plain_ortho", kCone, {0, true, false}},
      {"cone_plain_perspective", kCone, {0, false, false}},
      {"cone_cross_pair_fog_ortho", kCone, {2, true, true}},
      {"cage_plain_perspective", kCage, {0, false, false}},
      {"cage_colour_anaglyph_ortho", kCage, {3, true, false}},
      {"part_fog_perspective", kPart, {0, false, true}},
      {"part_cross_pair_ortho", kPart, {2, true, false}},
      {"flake_plain_ortho", flake(false), {0, true, false}},
  };
  return table;
}

TEST(ViewPicturesGlTest, everyStructureInEveryModeLooksAsItsReference)
{
  for (const Case& c : cases()) {
    const QImage shown = picture(c.structure, c.look);
    if (updating()) {
      fs::create_directories(referencePath(c.name).parent_path());
      EXPECT_TRUE(shown.save(QString::fromStdString(referencePath(c.name).string())));
      continue;
    }
    const QImage reference(QString::fromStdString(referencePath(c.name).string()));
    ASSERT_FALSE(reference.isNull()) << c.name << ": no reference picture";
    const test::PictureMatch match = matchPictures(shown, reference);
    if (!match.same())
      shown.save(QString::fromStdString(rejectedPath(c.name).string()));
    EXPECT_TRUE(match.same()) << c.name << ": " << match.describe();
  }
}

// The comparison tells the faults a renderer could make from the picture it
// should draw: each wrong picture comes from the present renderer with one
// setting changed.
TEST(ViewPicturesGlTest, theComparisonRejectsWrongPictures)
{
  if (updating())
    GTEST_SKIP() << "taking reference pictures";
  const Look plain{0, true, false};
  struct Wrong {
    const char* what;
    const char* reference;
    Structure structure;
    Look look;
    Settings settings;
  };
  const std::vector<Wrong> wrongs{
      {"an atom missing", "flake_plain_ortho", flake(true), plain, {}},
      {"atoms 10 % larger", "flake_plain_ortho", flake(false), plain, {1.1f, 0xFFFFFFFF}},
      {"atoms 10 % smaller", "c60_plain_perspective", kC60, {0, false, false}, {0.9f, 0xFFFFFFFF}},
      {"another carbon colour", "c60_plain_perspective", kC60, {0, false, false}, {1.0f, packColor(150, 150, 190)}},
      {"no fog", "part_fog_perspective", kPart, {0, false, false}, {}},
      {"no fog", "cone_cross_pair_fog_ortho", kCone, {2, true, false}, {}},
      {"another anaglyph", "c60_colour_anaglyph_fog_perspective", kC60, {4, false, true}, {}},
  };
  for (const Wrong& w : wrongs) {
    const QImage reference(QString::fromStdString(referencePath(w.reference).string()));
    ASSERT_FALSE(reference.isNull()) << w.reference;
    const test::PictureMatch match = matchPictures(picture(w.structure, w.look, w.settings), reference);
    EXPECT_FALSE(match.same()) << w.what << " passed as " << w.reference << ": " << match.describe();
  }
}

} // namespace
} // namespace tarvek
