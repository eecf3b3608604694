// The manual names every command, button, structure type and file type a
// user meets in the program.
#include "main_window_rig.h"
#include "help_pages.h"
#include "shell/file_commands.h"
#include "shell/file_naming.h"
#include "shell/options_window.h"
#include "shell/outside_programs.h"
#include "support/scratch_dir.h"

#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include <set>

namespace tarvek {
namespace {

// Removes every '&' mnemonic marker, then trims, so a caption such as "&File " is looked up in the
// manual as "File".
std::string shownText(const QString& caption)
{
  QString text = caption;
  text.remove(QLatin1Char('&'));
  return text.trimmed().toStdString();
}

// Recurses into submenus. Separators, hidden entries and disabled entries are skipped, so the
// manual need name only what the user can choose at start-up.
void collectMenu(const QMenu* menu, std::set<std::string>& texts)
{
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
      continue;
    texts.insert(shownText(action->text()));
    if (action->menu() != nullptr)
      collectMenu(action->menu(), texts);
  }
}

// The descriptions of a filter "description|pattern|description|pattern".
void collectFilter(const std::string& filter, std::set<std::string>& texts)
{
  // Parts alternate description, pattern, description, pattern. For "JPEG Image (*.jpg)|*.jpg",
  // "JPEG Image (*.jpg)" is kept and "*.jpg" is passed over.
  std::size_t start = 0;
  bool description = true;
  while (start < filter.size()) {
    const auto bar = filter.find('|', start);
    // With no further bar, the npos length takes the rest of the string as the last part.
    const std::string part = filter.substr(start, bar == std::string::npos ? bar : bar - start);
    // Empty descriptions, as between two adjacent bars, are not collected.
    if (description && !part.empty())
      texts.insert(part);
    description = !description;
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
}

TEST(HelpManualTest, manualNamesWhatTheWindowShows)
{
  test::ScratchDir home;
  StartupState startup;
  // The trailing slash follows the folder form the program expects.
  startup.exportFolder = (home.path() / "Export").string() + "/";
  test::MainWindowRig rig({}, nullptr, startup);
  MainWindow& mainWindow = *rig.mainWindow;

  std::set<std::string> texts;
  for (const QAction* top : mainWindow.menuBar()->actions())
    if (top->menu() != nullptr && top->isVisible()) {
      texts.insert(shownText(top->text()));
      collectMenu(top->menu(), texts);
    }
  for (const QAction* action : test::mainToolBar(mainWindow)->actions())
    if (!action->isSeparator() && !action->toolTip().isEmpty())
      texts.insert(action->toolTip().toStdString());
  for (int i = 0; i < test::structureTypeList(mainWindow)->count(); ++i)
    texts.insert(test::structureTypeList(mainWindow)->itemText(i).toStdString());

  // The file dialogs' filters, recorded as the commands open them.
  for (QPushButton* button : mainWindow.optionsWindow()->browseButtons) {
    // Answering each dialog with a cancel records its title and filter without writing anything.
    rig.dialogs.answer(std::nullopt);
    button->click();
  }
  // The export asks for this input before its file dialog opens, so the answer is queued first.
  rig.prompts.answerInput("0.5 0.25 0.5 0.0 0.0");
  rig.dialogs.answer(std::nullopt);
  mainWindow.outsidePrograms().exportPovRay();
  rig.dialogs.answer(std::nullopt);
  mainWindow.fileCommands().saveImageAction->trigger();
  // Six dialogs are four browse buttons plus the export and Save Image. If the button count
  // changes, this count must change too.
  ASSERT_EQ(rig.dialogs.calls.size(), 6u);
  for (const auto& call : rig.dialogs.calls)
    collectFilter(call.filter, texts);
  // These are filters of commands not triggered above. Their descriptions must still appear in the
  // manual.
  for (const char* filter :
       {kMolFilter, kXmolFilter, kPdbFilter, kCifFilter, kVrmlFilter, kPdfFilter, kBondsFilter,
        kMlmFilter, kFullereneFilter, kXmolImportFilter, kXmolImportFilterSw, kAtomTableFilter,
        kXyFilter, kXyzTableFilter, kCoordinatesFilter})
    collectFilter(filter, texts);

  std::string manual;
  for (const auto& page : test::manualPages())
    manual += test::pageText(test::readBytes(page)) + " ";
  for (const std::string& text : texts) {
    // An empty text would always be found, so it is rejected here.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(manual.find(text), std::string::npos) << "the manual does not name \"" << text << '"';
  }
  // This guards against the collection silently shrinking, which would let the test pass while
  // checking almost nothing.
  EXPECT_GT(texts.size(), 40u);
}

} // namespace
} // namespace tarvek
