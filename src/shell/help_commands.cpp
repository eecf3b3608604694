// The Help menu: the manual, the web links and the About window.
#include "shell/help_commands.h"

#include "platform/open_with_desktop.h"
#include "platform/run_command.h"
#include "runtime/file_util.h"
#include "scene/scene_object.h"
#include "shell/about_window.h"
#include "shell/main_window.h"
#include "shell/view_commands.h"

#include <QAction>
#include <QMenu>

#include <filesystem>

namespace tarvek {

HelpCommands::HelpCommands(MainWindow& mainWindow, std::string programFolder)
    : QObject(&mainWindow), m_mainWindow(mainWindow), m_programFolder(std::move(programFolder))
{
  buildMenu();
}

const std::vector<std::string>& HelpCommands::linkKeys()
{
  static const std::vector<std::string> keys{"povray",  "maker",      "home",     "bugreport",
                                             "",        "library",    "author",   "fullerenes",
                                             "junction", "",          "tubegen",  "jmol"};
  return keys;
}

void HelpCommands::buildMenu()
{
  QMenu* menu = m_mainWindow.helpMenu;
  QAction* first = menu->actions().value(0);
  contentsAction = new QAction(QStringLiteral("Contents ..."), menu);
  menu->insertAction(first, contentsAction);
  connect(contentsAction, &QAction::triggered, this,
          [this] { runCommand(m_mainWindow.m_platform, [this] { showHelp(); }); });
  menu->insertSeparator(first);
  linksMenu = new QMenu(QStringLiteral("Links"), menu);
  menu->insertMenu(first, linksMenu);
  menu->insertSeparator(first);
  buildLinks();
  menu->addSeparator();
  aboutAction = menu->addAction(QStringLiteral("&About"), this, [this] {
    runCommand(m_mainWindow.m_platform, [this] { showAbout(); });
  });
}

void HelpCommands::buildLinks()
{
  const LinkTable& links = m_mainWindow.viewCommands().links();
  for (const std::string& key : linkKeys()) {
    if (key.empty()) {
      linksMenu->addSeparator();
      continue;
    }
    const auto row = links.find(key);
    if (row == links.end()) {
      linksMenu->addAction(QString::fromStdString(key))->setEnabled(false);
      continue;
    }
    const std::string address = row->second.address;
    linksMenu->addAction(QString::fromStdString(row->second.caption), this, [this, address] {
      m_mainWindow.m_platform.pump.pumpEvents();
      openOrTell(address, m_mainWindow.m_platform.desktopOpener, m_mainWindow.m_platform.prompts);
    });
  }
}

void HelpCommands::showHelp()
{
  std::error_code ec;
  std::filesystem::path manual =
      std::filesystem::absolute(m_programFolder + "help/index.html", ec).lexically_normal();
  const std::string path = manual.string();
  if (ec || !isNonEmptyFile(path))
    m_mainWindow.m_platform.prompts.message("The manual could not be opened: " + path, {},
                                      MessageIcon::Exclamation);
  else
    openOrTell(path, m_mainWindow.m_platform.desktopOpener, m_mainWindow.m_platform.prompts);
}

void HelpCommands::showAbout()
{
  m_mainWindow.m_scene->animating = false;
  m_mainWindow.m_platform.pump.pumpEvents();
  AboutWindow splash(&m_mainWindow, m_mainWindow.m_platform.desktopOpener, m_mainWindow.viewCommands().address("maker"));
  splash.exec();
}

} // namespace tarvek
