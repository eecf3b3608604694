// Every way a structure comes to be shown, followed by every next step: the window then shows, titles and lists what that step chose.
#include "main_window_rig.h"

#include "scene/scene_object.h"
#include "shell/collapsible_frame.h"
#include "shell/file_commands.h"
#include "shell/special_commands.h"
#include "shell/tool_commands.h"
#include "support/click_menu.h"
#include "tools/icosahedral_cage_window.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using test::clickDrawn;
using test::clickListEntry;
using test::clickMenuPath;
using test::FakePrompts;
using test::MainWindowRig;

std::string dataFile(const std::string& name)
{
  return std::string(TARVEK_TEST_SOURCE_DIR) + "/../data/" + name;
}

const char* const kTypes[] = {"Nano - Tube",  "Graphene Sheet",    "Nano - Cone",
                              "Cone - Sheet", "Bucky - Ball",      "Fullerene Library",
                              "XYZ - Import", "Virus Geometry"};
constexpr int kFirstImportType = 5;

const char* const kCapPresets[] = {"Capped (9,0) Tube",   "Capped (5,5) Tube",   "Capped (6,6) Tube",
                                   "Capped (10,0) Tube",  "Capped (10,10) Tube", "Capped (11,11) Tube",
                                   "Capped (16,16) Tube", "Capped (19,0) Tube",  "Capped (28,0) Tube"};

// What the window says is shown, and what its view holds.
struct Shown {
  std::string title;
  std::string type;
  std::int32_t atomLists = 0;
  std::int32_t atoms = 0;
  std::int32_t bonds = 0;
  std::string atomStatus;
  int rows = 0;

  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shown& s)
{
  return out << "title \"" << s.title << "\", type \"" << s.type << "\", " << s.atomLists
             << " atom lists, " << s.atoms << " atoms, " << s.bonds << " bonds, status \""
             << s.atomStatus << "\", " << s.rows << " rows";
}

Shown shown(MainWindowRig& rig)
{
  MainWindow& w = *rig.mainWindow;
  return {w.titleText().toStdString(),
          test::structureTypeList(w)->currentText().toStdString(),
          w.scene().atomListCount(),
          w.scene().drawnAtomCount,
          w.scene().drawnBondCount,
          rig.status(2),
          test::coordinateTable(w)->model()->rowCount()};
}

int leaveQuestions(const MainWindowRig& rig)
{
  int n = 0;
  for (const FakePrompts::Call& call : rig.prompts.calls)
    n += call.kind == FakePrompts::Kind::YesNo && call.text.rfind("Leave", 0) == 0 ? 1 : 0;
  return n;
}

void answerXmolFile(MainWindowRig& rig)
{
  rig.dialogs.answer(FileChoice{dataFile("IMPORT/tube_10_0.xmol"), 1});
  rig.prompts.answerYesNo(false); // not read as a nanotube
}

// Picks the first lattice pair in the open virus window and creates its cage.
void createCage(MainWindowRig& rig)
{
  VirusWindow* virus = rig.mainWindow->toolCommands().virusWindow();
  ASSERT_NE(virus, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(virus));
  QTreeWidget& pairs = *virus->pairList;
  QTest::mouseClick(pairs.viewport(), Qt::LeftButton, {},
                    pairs.visualItemRect(pairs.topLevelItem(0)).center());
  clickDrawn(*virus->createButton);
  virus->close();
}

void chooseType(MainWindowRig& rig, const char* type)
{
  // A virus cage hides the panels; the user shows them first.
  if (test::typePanel(*rig.mainWindow)->isHidden())
    clickMenuPath(*rig.mainWindow, {QStringLiteral("&View"), QStringLiteral("Toggle &Controls")});
  ASSERT_TRUE(clickListEntry(*test::structureTypeList(*rig.mainWindow), QString::fromLatin1(type)));
}

void runSpecial(MainWindowRig& rig, const QStringList& path)
{
  rig.mainWindow->specialCommands().capChooser = [] { return std::int16_t(0); };
  if (path.back() == QStringLiteral("Tube Bundle"))
    rig.prompts.answerInput("1");
  if (path.back() == QStringLiteral("Custom MWNT"))
    rig.prompts.answerInput("(5,5) (10,10)");
  QStringList full{QStringLiteral("&Special")};
  full += path;
  clickMenuPath(*rig.mainWindow, full);
}

// A way the shown structure came to be. importMode: Run asks whether to
// leave it.
struct Source {
  std::string name;
  bool importMode;
  std::function<void(MainWindowRig&)> show;
};

void showPart(MainWindowRig& rig, std::size_t index)
{
  QAction* item = rig.mainWindow->specialCommands().partLibraryActions.at(index);
  ASSERT_NE(item, nullptr);
  clickMenuPath(*rig.mainWindow,
                {QStringLiteral("&File"), QStringLiteral("Import Structure"), QStringLiteral("Import IMM PDB"),
                 item->text()});
}

std::vector<Source> sources()
{
  std::vector<Source> list = {
      {"XMOL import", true,
       [](MainWindowRig& rig) {
         answerXmolFile(rig);
         clickMenuPath(*rig.mainWindow, {"&File", "Import Structure", "Import Xmol Data"});
       }},
      {"XYZ import", true,
       [](MainWindowRig& rig) {
         answerXmolFile(rig);
         chooseType(rig, "XYZ - Import");
       }},
      {"atom table", true,
       [](MainWindowRig& rig) {
         const std::string table = rig.temp.path("table.cif");
         std::ofstream(table, std::ios::binary)
             << "h1 H 0 0 0\r\nc1 C 1.1 0 0\r\nn1 N 0 1.2 0\r\no1 O 0 0 1.3\r\n";
         // Its menu item is hidden; the command behind it is called.
         rig.mainWindow->fileCommands().openCIF(table);
       }},
      {"XY import", true,
       [](MainWindowRig& rig) {
         rig.dialogs.answer(FileChoice{dataFile("IMPORT/sheet_10_0.xy"), 1});
         rig.prompts.answerYesNo(true); // rolled into a tube
         clickMenuPath(*rig.mainWindow, {"&File", "Import Structure", "Import XY Data"});
       }},
      {"fullerene library", true,
       [](MainWindowRig& rig) {
         rig.dialogs.answer(FileChoice{dataFile("DATA/Fullerene/C60.cc1"), 1});
         clickMenuPath(*rig.mainWindow, {"&File", "Import Structure", "Import &Fullerene"});
       }},
      {"part over an XMOL import", true,
       [](MainWindowRig& rig) {
         answerXmolFile(rig);
         clickMenuPath(*rig.mainWindow, {"&File", "Import Structure", "Import Xmol Data"});
         showPart(rig, 0);
       }},
      {"virus cage", false,
       [](MainWindowRig& rig) {
         clickMenuPath(*rig.mainWindow, {"&Tools", "Virus Geometries"});
         createCage(rig);
       }},
      {"tube bundle", false, [](MainWindowRig& rig) { runSpecial(rig, {"Tube Bundle"}); }},
      {"bucky ball", false, [](MainWindowRig& rig) { runSpecial(rig, {"Bucky Ball"}); }},
      {"custom wall list", false, [](MainWindowRig& rig) { runSpecial(rig, {"Custom MWNT"}); }},
  };
  for (std::size_t part = 0; part < 5; ++part)
    list.push_back({"part " + std::to_string(part), true,
                    [part](MainWindowRig& rig) { showPart(rig, part); }});
  for (const char* preset : kCapPresets)
    list.push_back({preset, false, [preset](MainWindowRig& rig) {
                      runSpecial(rig, {"Capped Tube", QString::fromLatin1(preset)});
                    }});
  return list;
}

// The place of a name among the cap presets; -1 for another name.
int presetNumber(const std::string& name)
{
  for (int i = 0; i < static_cast<int>(std::size(kCapPresets)); ++i)
    if (name == kCapPresets[i])
      return i;
  return -1;
}

// A next step: what the user does with the structure shown.
struct Step {
  std::string name;
  enum class Kind { Type, Run, Special } kind;
  const char* type = nullptr;
  bool yes = true;
  QStringList special;
};

std::vector<Step> steps()
{
  std::vector<Step> list;
  for (const char* type : kTypes)
    list.push_back({std::string("type ") + type, Step::Kind::Type, type, true, {}});
  list.push_back({"Run, Yes", Step::Kind::Run, nullptr, true, {}});
  list.push_back({"Run, No", Step::Kind::Run, nullptr, false, {}});
  for (const char* special : {"Tube Bundle", "Bucky Ball", "Custom MWNT"})
    list.push_back({special, Step::Kind::Special, nullptr, true, {QString::fromLatin1(special)}});
  for (const char* preset : kCapPresets)
    list.push_back({preset, Step::Kind::Special, nullptr, true,
                    {QStringLiteral("Capped Tube"), QString::fromLatin1(preset)}});
  return list;
}

int typeIndex(const std::string& type)
{
  for (int i = 0; i < static_cast<int>(std::size(kTypes)); ++i)
    if (type == kTypes[i])
      return i;
  return -1;
}

// Does the step to a window, scripting the answers it needs; the leave
// question, when due, is answered as the step says.
void doStep(MainWindowRig& rig, const Step& step, bool leaveDue)
{
  switch (step.kind) {
  case Step::Kind::Type: {
    const int index = typeIndex(step.type);
    if (index == 5)
      rig.dialogs.answer(FileChoice{dataFile("DATA/Fullerene/C60.cc1"), 1});
    else if (index == 6)
      answerXmolFile(rig);
    else if (index < kFirstImportType && leaveDue)
      rig.prompts.answerYesNo(true);
    chooseType(rig, step.type);
    if (index == 7)
      createCage(rig);
    break;
  }
  case Step::Kind::Run:
    if (leaveDue)
      rig.prompts.answerYesNo(step.yes);
    rig.pressCalculate();
    break;
  case Step::Kind::Special:
    runSpecial(rig, step.special);
    break;
  }
}

using Fields = std::array<std::string, 14>;

Fields fieldTexts(MainWindowRig& rig)
{
  Fields texts;
  for (std::size_t i = 0; i < texts.size(); ++i)
    texts[i] = test::parameterFields(*rig.mainWindow)[i]->text().toStdString();
  return texts;
}

// What a fresh window with the same panel shows after the choice: the type
// built from the panel (typeForRun, then Run), the import or the Special
// build. Kept per choice and panel, since most rows share one.
class References {
public:
  Shown of(const std::string& choice, const Fields& fields, const std::function<void(MainWindowRig&)>& act)
  {
    const auto key = std::make_pair(choice, fields);
    if (const auto found = m_known.find(key); found != m_known.end())
      return found->second;
    MainWindowRig rig;
    for (std::size_t i = 0; i < fields.size(); ++i)
      test::parameterFields(*rig.mainWindow)[i]->setText(QString::fromStdString(fields[i]));
    act(rig);
    const Shown result = shown(rig);
    m_known.emplace(key, result);
    return result;
  }

private:
  std::map<std::pair<std::string, Fields>, Shown> m_known;
};

// Builds the panel's type as a fresh window's Run does.
std::function<void(MainWindowRig&)> buildType(const std::string& type)
{
  return [type](MainWindowRig& rig) {
    if (type != kTypes[0])
      chooseType(rig, type.c_str());
    rig.pressCalculate();
  };
}

// Every source of the shown structure followed by every next step. A step
// that picks the entry the list already shows is no choice and is left out.
TEST(StructureTransitionsTest, theNextStepShowsWhatItChose)
{
  References references;
  const std::vector<Source> allSources = sources();
  const std::vector<Step> allSteps = steps();
  for (std::size_t s = 0; s < allSources.size(); ++s) {
    const Source& source = allSources[s];
    for (std::size_t t = 0; t < allSteps.size(); ++t) {
      const Step& step = allSteps[t];
      // The cap presets differ only in their cap code: the first takes part
      // in every row, each other one (number k) once as a source, followed
      // by step k, and once as a step, after source k.
      const int sourcePreset = presetNumber(source.name);
      const int stepPreset = presetNumber(step.name);
      if ((sourcePreset > 0 && static_cast<int>(t) != sourcePreset)
          || (stepPreset > 0 && static_cast<int>(s) != stepPreset))
        continue;
      const std::string row = source.name + " -> " + step.name;
      MainWindowRig rig;
      source.show(rig);
      const Shown before = shown(rig);
      if (step.kind == Step::Kind::Type && before.type == step.type)
        continue;
      const Fields fields = fieldTexts(rig);
      rig.prompts.calls.clear();
      doStep(rig, step, source.importMode);

      std::optional<Shown> expected;
      int questions = 0;
      switch (step.kind) {
      case Step::Kind::Type: {
        const int index = typeIndex(step.type);
        if (index < kFirstImportType) {
          questions = source.importMode ? 1 : 0;
          expected = references.of(std::string("build ") + step.type, fields, buildType(step.type));
        } else {
          expected = references.of(step.name, {}, [&step](MainWindowRig& fresh) {
            doStep(fresh, step, false);
          });
        }
        break;
      }
      case Step::Kind::Run: {
        questions = source.importMode ? 1 : 0;
        const int index = typeIndex(before.type);
        if (source.importMode && !step.yes)
          expected = before;
        else if (index == 7) {
          // The cage is shown again, its sites counted as atoms.
          expected = before;
          expected->atomStatus = std::to_string(before.atoms) + " Atoms";
        }
        else {
          const std::string type = index >= 0 && index < kFirstImportType ? before.type : kTypes[0];
          expected = references.of("build " + type, fields, buildType(type));
        }
        break;
      }
      case Step::Kind::Special:
        expected = references.of(step.name, fields, [&step](MainWindowRig& fresh) {
          runSpecial(fresh, step.special);
        });
        break;
      }
      EXPECT_EQ(shown(rig), *expected) << row;
      EXPECT_EQ(leaveQuestions(rig), questions) << row;
    }
  }
}

// A choice that ends without a new structure (a cancelled import dialog, No
// to leaving an import) leaves the list naming what is shown, and Run then
// asks nothing about an import that never happened.
TEST(StructureTransitionsTest, aDeclinedChoiceLeavesTheListNamingWhatIsShown)
{
  for (const char* importType : {"Fullerene Library", "XYZ - Import"}) {
    MainWindowRig rig;
    const Shown start = shown(rig);
    rig.dialogs.answer(std::nullopt);
    chooseType(rig, importType);
    EXPECT_EQ(shown(rig), start) << importType;
    rig.prompts.calls.clear();
    rig.pressCalculate();
    EXPECT_EQ(shown(rig), start) << importType;
    EXPECT_EQ(leaveQuestions(rig), 0) << importType;
  }

  MainWindowRig rig;
  answerXmolFile(rig);
  clickMenuPath(*rig.mainWindow, {"&File", "Import Structure", "Import Xmol Data"});
  const Shown imported = shown(rig);
  ASSERT_EQ(imported.type, "XYZ - Import");
  rig.prompts.answerYesNo(false);
  chooseType(rig, "Graphene Sheet");
  EXPECT_EQ(shown(rig), imported);
  EXPECT_EQ(leaveQuestions(rig), 1);
}

} // namespace
} // namespace tarvek
