// The Help menu: its items, the links, the manual and the About command.
#include "shell/help_commands.h"

#include "command_context_rig.h"
#include "main_window_rig.h"
#include "platform/open_with_desktop.h"
#include "scene/scene_object.h"
#include "shell/about_window.h"
#include "shell/view_commands.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <vector>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::FakeDesktopOpener;

// Lists a menu's item texts in order, with "-" standing for each separator, so a whole menu can be
// compared against one vector.
std::vector<std::string> menuTexts(const QMenu* menu)
{
  std::vector<std::string> texts;
  for (const QAction* action : menu->actions())
    texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  return texts;
}

// Matches the top-level text with its mnemonic ampersand; returns null when there is no Help menu,
// which the caller asserts against.
QMenu* helpMenu(MainWindow& mainWindow)
{
  for (QAction* top : mainWindow.menuBar()->actions())
    if (top->text() == QStringLiteral("&Help"))
      return top->menu();
  return nullptr;
}

// Resolves the data folder beside the test sources, which holds the manual and links.dat;
// canonical drops the ".." so the string can equal the absolute path the commands hand to the
// opener.
std::string sourceData()
{
  return fs::canonical(fs::path(TARVEK_TEST_SOURCE_DIR) / ".." / "data").string();
}

TEST(HelpCommandsTest, menuAndLinksInOrderEachOpeningItsAddress)
{
  test::MainWindowRig rig;
  QMenu* help = helpMenu(*rig.mainWindow);
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(menuTexts(help), (std::vector<std::string>{"Contents ...", "-", "Links", "-",
                                                        "Clear Settings", "-", "&About"}));
  QMenu* links = rig.mainWindow->helpCommands().linksMenu;
  // Index 2 is the Links item between the first two separators, and its submenu is the one the
  // commands expose.
  ASSERT_EQ(help->actions()[2]->menu(), links);
  EXPECT_EQ(menuTexts(links),
            (std::vector<std::string>{"POV-Ray", "tarvek Developers", "tarvek", "Submit Bug Report", "-",
                                      "Quillet PDF Library", "Author's Home Page",
                                      "Fullerene Library", "CoNTub Website", "-", "tubegen",
                                      "Jmol"}));
  const LinkTable& table = rig.mainWindow->viewCommands().links();
  // One key per Links item, so the sizes must match; the loop skips empty keys, which sit where
  // the menu has separators.
  const auto& keys = HelpCommands::linkKeys();
  ASSERT_EQ(keys.size(), static_cast<std::size_t>(links->actions().size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].empty())
      continue;
    // Cleared on each pass so every item is shown to open exactly one address: the one its key
    // names in the view's link table.
    rig.desktopOpener.calls.clear();
    links->actions()[static_cast<int>(i)]->trigger();
    ASSERT_EQ(rig.desktopOpener.calls.size(), 1u) << keys[i];
    EXPECT_EQ(rig.desktopOpener.calls[0].kind, FakeDesktopOpener::Kind::Address) << keys[i];
    EXPECT_EQ(rig.desktopOpener.calls[0].target, table.at(keys[i]).address) << keys[i];
  }
  EXPECT_TRUE(rig.prompts.messages().empty());
}

TEST(HelpCommandsTest, contentsAndShowHelpOpenTheManualByItsAbsolutePath)
{
  test::MainWindowRig rig;
  const std::string manual = sourceData() + "/help/index.html";
  rig.mainWindow->helpCommands().contentsAction->trigger();
  // showHelp(0) reaches the same manual as the Contents item, so two File calls are expected, both
  // with one target.
  rig.mainWindow->showHelp(0);
  ASSERT_EQ(rig.desktopOpener.calls.size(), 2u);
  for (const auto& call : rig.desktopOpener.calls) {
    EXPECT_EQ(call.kind, FakeDesktopOpener::Kind::File);
    EXPECT_EQ(call.target, manual);
  }
  EXPECT_TRUE(rig.prompts.messages().empty());

  // A desktop without an opener is told, not hidden.
  rig.desktopOpener.succeed = false;
  // With the opener failing, the request is reported in a prompt whose text names the manual and
  // mentions xdg-open.
  rig.mainWindow->showHelp(0);
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  EXPECT_EQ(rig.prompts.messages()[0].text, noOpenerText(manual));
  EXPECT_NE(noOpenerText(manual).find("xdg-open"), std::string::npos);
}

// A program folder without the manual, and a link table without one row:
// the commands over a bare context, their own menu and owner.
TEST(HelpCommandsTest, missingManualIsNamedAndMissingLinkRowDisablesItsItem)
{
  test::CommandContextRig rig;
  test::ScratchDir folder;
  // Copies links.dat minus every line starting "author\t", giving a table that lacks that one row.
  std::ifstream in(sourceData() + "/links.dat");
  std::string text;
  for (std::string line; std::getline(in, line);)
    if (line.rfind("author\t", 0) != 0)
      text += line + '\n';
  const LinkTable links = parseLinkTable(text);
  QWidget owner;
  QMenu menu;
  // The program folder is an empty scratch folder, so no manual exists beneath it.
  HelpCommands help(rig.context, menu, links, owner, folder.path().string() + "/");

  help.contentsAction->trigger();
  const std::string manual = (folder.path() / "help" / "index.html").string();
  ASSERT_EQ(rig.prompts.messages().size(), 1u);
  // A missing manual yields a single message naming its full path and no opener call at all.
  EXPECT_EQ(rig.prompts.messages()[0].text, "The manual could not be opened: " + manual);
  EXPECT_TRUE(rig.desktopOpener.calls.empty());

  // Index 6 is the item after the separator at 4 and library at 5; with its row gone it shows its
  // key as text and is disabled.
  QAction* author = help.linksMenu->actions()[6];
  EXPECT_EQ(author->text(), "author");
  EXPECT_FALSE(author->isEnabled());
  // The neighbouring item, whose row is still present, stays enabled and opens its own address.
  QAction* library = help.linksMenu->actions()[5];
  ASSERT_TRUE(library->isEnabled());
  library->trigger();
  ASSERT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_EQ(rig.desktopOpener.calls[0].target, links.at("library").address);
}

// The About window, driven while its modal loop runs.
struct AboutRun {
  test::MainWindowRig& rig;
  std::function<void(AboutWindow&)> act;
  bool seen = false;

  // Queues a zero-delay timer before triggering About; the timer fires inside the window's modal
  // loop, so act runs while the window is open. A window that act leaves open is closed by hand so
  // the loop ends and the test cannot hang.
  void run()
  {
    QTimer::singleShot(0, [this] {
      auto* splash = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(splash, nullptr);
      seen = true;
      act(*static_cast<AboutWindow*>(splash));
      if (splash->isVisible() && QApplication::activeModalWidget() == splash) {
        ADD_FAILURE() << "the About window stayed open";
        splash->close();
      }
    });
    rig.mainWindow->helpCommands().aboutAction->trigger();
    // seen is set only when the timer ran before trigger returned, that is, while a modal dialog
    // was active.
    EXPECT_TRUE(seen);
  }
};

TEST(AboutWindowTest, showsNameVersionAndMakerCentredAndModal)
{
  test::MainWindowRig rig;
  const std::string maker = rig.mainWindow->viewCommands().address("maker");
  ASSERT_EQ(maker, "https://tarvek.example.org/");
  // Starts the animation so the check inside act can show that opening About stops it.
  rig.mainWindow->scene().animate(0);
  ASSERT_TRUE(rig.mainWindow->scene().animating);
  AboutRun about{rig, [&](AboutWindow& splash) {
                   EXPECT_FALSE(rig.mainWindow->scene().animating);
                   EXPECT_TRUE(splash.isModal());
                   EXPECT_EQ(splash.parentWidget(), rig.mainWindow.get());
                   const QRect screen = splash.screen()->availableGeometry();
                   const QPoint centre = splash.frameGeometry().center();
                   // The frame's centre may lie at most one pixel from the centre of the available
                   // screen area, allowing for integer rounding.
                   EXPECT_LE(std::abs(centre.x() - screen.center().x()), 1);
                   EXPECT_LE(std::abs(centre.y() - screen.center().y()), 1);
                   EXPECT_EQ(splash.infoLabels[2]->text(), "Version 0.1.0");
                   EXPECT_EQ(splash.infoLabels[0]->text().toStdString(), maker);
                   EXPECT_EQ(splash.nameLabel->text(), "tarvek");
                   EXPECT_EQ(splash.nameLabel->font().family(), "Times New Roman");
                   EXPECT_EQ(splash.nameLabel->toolTip().toStdString(), maker);
                   // The name label uses a bitmap cursor built from the pixmap of the hidden
                   // linkCursorImage label.
                   EXPECT_EQ(splash.nameLabel->cursor().shape(), Qt::BitmapCursor);
                   EXPECT_EQ(splash.nameLabel->cursor().pixmap().toImage(),
                             splash.linkCursorImage->pixmap().toImage());
                   EXPECT_FALSE(splash.linkCursorImage->isVisible());
                   EXPECT_EQ(splash.okLabel->text(), "[OK]");
                   EXPECT_TRUE(splash.noteLabel->text().isEmpty());
                   EXPECT_FALSE(splash.pictureLabel->pixmap().isNull());

                   // Clicking the name opens the maker's address once and leaves the window open;
                   // the click on the OK label that follows is what closes it.
                   QTest::mouseClick(splash.nameLabel, Qt::LeftButton);
                   ASSERT_EQ(rig.desktopOpener.calls.size(), 1u);
                   EXPECT_EQ(rig.desktopOpener.calls[0].kind, FakeDesktopOpener::Kind::Address);
                   EXPECT_EQ(rig.desktopOpener.calls[0].target, maker);
                   EXPECT_TRUE(splash.isVisible());
                   QTest::mouseClick(splash.okLabel, Qt::LeftButton);
                 }};
  about.run();
}

TEST(AboutWindowTest, pictureClickAndAnyKeyClose)
{
  test::MainWindowRig rig;
  const struct {
    const char* what;
    std::function<void(AboutWindow&)> act;
  } cases[] = {
      {"picture", [](AboutWindow& s) { QTest::mouseClick(s.pictureLabel, Qt::LeftButton); }},
      {"key", [](AboutWindow& s) { QTest::keyClick(&s, Qt::Key_A); }},
      {"close box", [](AboutWindow& s) { s.close(); }},
  };
  for (const auto& c : cases) {
    // Tags any failure inside the run with the name of the case that produced it.
    SCOPED_TRACE(c.what);
    AboutRun about{rig, c.act};
    about.run();
  }
  EXPECT_TRUE(rig.desktopOpener.calls.empty());
}

} // namespace
} // namespace tarvek
