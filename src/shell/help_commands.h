// The main window's Help menu: the manual, the links, and the About window.
#pragma once

#include "shell/view_rules.h"

#include <QObject>

#include <string>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tarvek {

struct CommandContext;

// Fills the Help menu around "Clear Settings": "Contents ...", the "Links"
// submenu and "&About". Built once the window's other menus exist; owner
// (the main window) owns it and the About window.
class HelpCommands : public QObject {
public:
  // The links come from links, kept by the caller; programFolder ends in
  // "/" and holds help/index.html.
  HelpCommands(CommandContext& context, QMenu& helpMenu, const LinkTable& links, QWidget& owner,
               std::string programFolder);

  // Opens help/index.html of the program folder, by its absolute path, in the
  // desktop's browser; a missing manual or a failing opener gives "The manual
  // could not be opened: " and the path.
  void showHelp();
  // Stops the scene's animation and shows the About window, modal.
  void showAbout();

  // The link table's keys of the "Links" items in menu order; "" stands for
  // a separator.
  static const std::vector<std::string>& linkKeys();

  QAction* contentsAction = nullptr;
  QMenu* linksMenu = nullptr;
  QAction* aboutAction = nullptr;

private:
  void buildMenu();
  void buildLinks();

  CommandContext& m_context;
  QMenu& m_helpMenu;
  const LinkTable& m_links;
  QWidget& m_owner;
  std::string m_programFolder;
};

} // namespace tarvek
