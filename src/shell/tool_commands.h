// The main window's Tools menu commands that open tool windows.
#pragma once

#include <QObject>

#include <memory>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tarvek {

class MainWindowServices;
struct CommandContext;
class NanoHoleWindow;
class BondRangeWindow;
class RadiusCalculatorWindow;
class VirusWindow;
class DigitiserWindow;

// Adds its items to the main window's Tools menu and keeps the tool windows
// they open. Built once the window's menus exist; the window owns it.
class ToolCommands : public QObject {
public:
  // The items go into toolsMenu; window owns the commands and the tool
  // windows, which call services; virusAddress is the virus window's link.
  ToolCommands(CommandContext& context, MainWindowServices& services, QMenu& toolsMenu, QWidget& window,
               std::string virusAddress);
  ~ToolCommands() override;

  // Tools › XY-Sheet Generator: the digitiser, made at first use over the
  // main window's place and size as a window of its own, then shown and
  // raised at every choice.
  void showDigitiser();

  // Tools › Radius-Calculator and Tools › Recalculate Bonds: one window
  // each, made at first use as a window of the main window's own, shown and
  // raised at every choice.
  void showRadiusCalculator();
  void showBondRange();

  DigitiserWindow* digitiserWindow() const { return m_digitiser.get(); }
  RadiusCalculatorWindow* radiusCalculatorWindow() const { return m_radiusCalculator; }
  BondRangeWindow* bondRangeWindow() const { return m_bondRange; }

  // Tools › Nano-Hole Array: minimises the main window, then shows the one
  // nano-hole window (made at first use) and raises it.
  void showNanoHoles();

  NanoHoleWindow* nanoHoleWindow() const { return m_nanoHoles.get(); }

  // Tools › Virus Geometries and the type list's "Virus Geometry": the
  // virus geometry window, made at first use as a tool window of the main
  // window and kept, then shown and raised.
  void showVirusWindow();
  VirusWindow* virusWindow() const { return m_virus; }
  // Shows again the panels virus mode hid, when it hid them.
  void leaveVirusMode();
  // The main window's side of a cage build, before and after it
  // (MainWindowServices::enterVirusMode and showVirusCage).
  void enterVirusMode(const std::string& title);
  void showVirusCage(const std::string& title);

  QAction* xySheetAction = nullptr;
  QAction* nanoHoleAction = nullptr;
  QAction* radiusCalculatorAction = nullptr;
  QAction* recalculateBondsAction = nullptr;
  QAction* virusAction = nullptr;

private:
  // The cage's title in the window state and the toolbar.
  void nameVirusCage(const std::string& title);

  CommandContext& m_context;
  MainWindowServices& m_services;
  QWidget& m_window;
  std::string m_virusAddress;
  std::unique_ptr<DigitiserWindow> m_digitiser;
  std::unique_ptr<NanoHoleWindow> m_nanoHoles;
  RadiusCalculatorWindow* m_radiusCalculator = nullptr;
  BondRangeWindow* m_bondRange = nullptr;
  VirusWindow* m_virus = nullptr;
};

} // namespace tarvek
