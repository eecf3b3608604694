// The Help menu: the manual, the web links and the About window.
#include "shell/help_commands.h"

#include "platform/open_with_desktop.h"
#include "platform/platform.h"
#include "platform/run_command.h"
#include "runtime/file_util.h"
#include "scene/scene_object.h"
#include "shell/about_window.h"
#include "shell/command_context.h"

#include <QAction>
#include <QMenu>

#include <filesystem>

namespace tarvek {

// Parented to owner, so owner deletes it; the menu is filled at once.
HelpCommands::HelpCommands(CommandContext& context, QMenu& helpMenu, const LinkTable& links,
                           QWidget& owner, std::string programFolder)
    : QObject(&owner), m_context(context), m_helpMenu(helpMenu), m_links(links), m_owner(owner),
      m_programFolder(std::move(programFolder))
{
  buildMenu();
}

const std::vector<std::string>& HelpCommands::linkKeys()
{
  // Built once, on the first call. Each "" entry becomes a separator in the Links submenu.
  static const std::vector<std::string> keys{"povray",  "maker",      "home",     "bugreport",
                                             "",        "library",    "author",   "fullerenes",
                                             "junction", "",          "tubegen",  "jmol"};
  return keys;
}

void HelpCommands::buildMenu()
{
  QMenu* menu = &m_helpMenu;
  // value(0) gives null for an empty menu, and inserting before null appends. Otherwise Contents,
  // a separator, Links and another separator go in front of the existing items, while About goes
  // at the end.
  QAction* first = menu->actions().value(0);
  contentsAction = new QAction(QStringLiteral("Contents ..."), menu);
  menu->insertAction(first, contentsAction);
  connect(contentsAction, &QAction::triggered, this,
          [this] { runCommand(m_context.platform, [this] { showHelp(); }); });
  menu->insertSeparator(first);
  linksMenu = new QMenu(QStringLiteral("Links"), menu);
  menu->insertMenu(first, linksMenu);
  menu->insertSeparator(first);
  buildLinks();
  menu->addSeparator();
  aboutAction = menu->addAction(QStringLiteral("&About"), this, [this] {
    runCommand(m_context.platform, [this] { showAbout(); });
  });
}

void HelpCommands::buildLinks()
{
  const LinkTable& links = m_links;
  for (const std::string& key : linkKeys()) {
    if (key.empty()) {
      linksMenu->addSeparator();
      continue;
    }
    const auto row = links.find(key);
    // A key missing from the table still gets an item, disabled and captioned with the key itself.
    if (row == links.end()) {
      linksMenu->addAction(QString::fromStdString(key))->setEnabled(false);
      continue;
    }
    // The address is copied into the handler, so a click does not look it up in the table again.
    const std::string address = row->second.address;
    linksMenu->addAction(QString::fromStdString(row->second.caption), this, [this, address] {
      m_context.platform.pump.pumpEvents();
      openOrTell(address, m_context.platform.desktopOpener, m_context.platform.prompts);
    });
  }
}

void HelpCommands::showHelp()
{
  std::error_code ec;
  // absolute() and lexically_normal() give the full path that the message shows and the opener
  // receives. An error from absolute() is treated like a missing manual.
  std::filesystem::path manual =
      std::filesystem::absolute(m_programFolder + "help/index.html", ec).lexically_normal();
  const std::string path = manual.string();
  if (ec || !isNonEmptyFile(path))
    m_context.platform.prompts.message("The manual could not be opened: " + path, {},
                                      MessageIcon::Exclamation);
  else
    openOrTell(path, m_context.platform.desktopOpener, m_context.platform.prompts);
}

void HelpCommands::showAbout()
{
  // The animation stops and pending events run before the modal About window blocks in exec().
  m_context.scene.animating = false;
  m_context.platform.pump.pumpEvents();
  AboutWindow splash(&m_owner, m_context.platform.desktopOpener, linkAddress(m_links, "maker"));
  splash.exec();
}

} // namespace tarvek
