// The main window's view commands: toolbar, View menu, display boxes, view cursors, links, status bar.
#pragma once

#include "scene/frame_grab.h"
#include "shell/view_rules.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QToolBar;
class QWidget;

namespace tarvek {

class CoordinateList;
struct CommandContext;

// The main window's controls that the view commands drive.
struct ViewControls {
  QMenuBar* menuBar = nullptr;
  QMenu* viewMenu = nullptr;
  QToolBar* toolBar = nullptr;
  QAction* runButton = nullptr;
  std::array<QCheckBox*, 2> displayBoxes{};
  std::array<QComboBox*, 2> sizeLists{};
  QLabel* title = nullptr;
  // The panel the logo sits in.
  QWidget* logoPanel = nullptr;
  QFrame* statusFrame = nullptr;
  std::array<QLabel*, 4> statusPanels{};
};

// The main window's view commands: the toolbar's view buttons, the View
// menu's toggles and models, the display boxes and percent lists, the
// cursors and hints over the view, the title link, the logo and the status
// bar's clicks. The menu-bar message field lives here too. Built once the
// window's controls exist; the window owns it.
class ViewCommands : public QObject, public CaptionField {
public:
  // list holds the coordinates the toolbar saves and copies;
  // showPreferences opens the options window; window owns the commands.
  // programFolder ends in "/" and holds the link table.
  ViewCommands(CommandContext& context, const ViewControls& controls, CoordinateList& list,
               std::function<void()> showPreferences, QWidget& window, const std::string& programFolder);

  // The menu-bar message field.
  std::string caption() const override;
  void setCaption(const std::string& caption) override;
  // Shows text (five blanks appended) in the menu-bar message.
  void showMessage(std::string text);

  void displayBoxClicked(int index);
  void sizeChosen(int index);
  void chooseModel(int model);
  void toggleDisplayBox(int index);
  void toggleRainbow();
  // The scene's stereo mode name to status panel 1.
  void stereoModeName();
  void toolbarClick(int slot);
  // Right button on the toolbar at x (toolbar pixels).
  void toolbarRightPress(int x);
  void openTitleLink();
  void openHomePage();
  // x in pixels from the status bar's left; button 1 left, 2 right,
  // 4 middle.
  void statusPanelPressed(std::int16_t button, int x);
  void statusPanelHovered(int x);

  std::string address(const std::string& key) const { return linkAddress(m_links, key); }
  const LinkTable& links() const { return m_links; }

  QAction* messageAction = nullptr;
  QLabel* logoLabel = nullptr;
  // The toolbar's slots 1..15 (index 0 unused); separators included.
  std::array<QAction*, 16> toolbarSlots{};
  QAction* toggleAtomsAction = nullptr;
  QAction* toggleBondsAction = nullptr;
  QAction* toggleFogAction = nullptr;
  QAction* toggleRainbowAction = nullptr;
  QAction* toggleProjectionAction = nullptr;
  std::array<QAction*, 3> modelActions{};

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void buildToolbar();
  void buildViewMenu();
  void connectDisplayControls();
  void buildTitleAndLogo();
  void watchStatusBar();
  void viewMousePress(QMouseEvent* event);
  void viewMouseMove(QMouseEvent* event);
  bool statusBarMouseEvent(QObject* watched, QEvent* event);
  void openFile(const std::string& path);

  CommandContext& m_context;
  ViewControls m_controls;
  CoordinateList& m_list;
  std::function<void()> m_showPreferences;
  QWidget& m_window;
  LinkTable m_links;
};

} // namespace tarvek
