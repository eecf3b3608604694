// The Special menu and its builders, the multi-layer graphene command and the part submenu.
#pragma once

#include "shell/part_library.h"
#include "shell/special_menu.h"

#include <QObject>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tarvek {

class MainWindowServices;
struct CommandContext;
class JunctionCommand;
class AtomColourDialog;

// The Special menu (bundles, capped tubes, the bucky ball, the inserted
// cylinder or ball, custom multi-wall tubes), the builders the calculation
// calls after it has shown the first tube or cone, the multi-layer graphene
// command and the structure-part submenu of File › Import Structure. Each command runs behind the
// window's error guard. Built once the window's controls exist; the window
// owns it.
class SpecialCommands : public QObject {
public:
  // The Special menu goes into bar before Help, the graphene item into
  // toolsMenu; window owns the commands and their dialogs; services takes
  // the wall list's calls; junctionAddress is the junction dialog's link.
  // programFolder ends in "/" and holds lib/.
  SpecialCommands(CommandContext& context, MainWindowServices& services, QMenuBar& bar,
                  QMenu& toolsMenu, QWidget& window, std::string junctionAddress,
                  std::string programFolder);

  // A Special item's command; the capped presets have buildCappedTube.
  void runSpecialCommand(SpecialItem item);
  void buildCappedTube(int index);
  // Shows a new cap dialog over the view's top-left corner, modal; its
  // choice (0 both ends, 1 cap #1, 2 cap #2).
  std::int16_t showCapsDialog();

  // The builders: each further wall, cone or tube is moved with the model's
  // placement and handed to the scene once more. The bond colour of the
  // Preferences is swapped per pass and restored on every way out.
  void buildMultiWallTube();
  void buildCustomMultiWall();
  void buildStackedCones();
  void makeTubeBundle();

  // Tools › Multi-Layer Graphene.
  void buildGrapheneLayers();

  // The "Import IMM PDB" submenu from the vetted part library: once, before
  // the first calculation. Hidden when the library does not pass.
  void buildPartLibraryMenu(QMenu& importMenu);
  // Item index of the submenu: "Edit Colors" opens the atom colours;
  // a part replaces the shown structure (a part that cannot be read changes
  // nothing and throws RuntimeError with the reader's sentence).
  void importLibraryPart(int index);

  // Asks which ends get caps; showCapsDialog unless a test puts its own in.
  std::function<std::int16_t()> capChooser;
  // Hands the moved atom set to the scene (the window's setData); a test may
  // wrap it to watch each pass.
  std::function<void(bool noFill)> handOver;

  JunctionCommand& junctionCommand() { return *m_junction; }

  QMenu* specialMenu = nullptr;
  // The items' actions at their places in kSpecialMenu.
  std::array<QAction*, kSpecialMenu.size()> specialActions{};
  QMenu* cappedTubeMenu = nullptr;
  std::array<QAction*, 9> cappedTubeActions{};
  QAction* grapheneLayersAction = nullptr;
  QMenu* partLibraryMenu = nullptr;
  // By record index; a missing part leaves a null gap. The separator and
  // "Edit Colors" follow the last record.
  std::vector<QAction*> partLibraryActions;

private:
  void buildSpecialMenu(QMenuBar& bar, std::string junctionAddress);
  void addGrapheneItem(QMenu& toolsMenu);
  // Ends an import mode before a build, without a question.
  void leaveImportForBuild();
  // Builds the tube type with the variant just set, selecting it first.
  void buildTubeType();
  // Selects the type a build needs; its handler runs and keeps the variant
  // the command set.
  void selectTypeForBuild(int index);
  // Walls 2 .. count: index steps (or the listed pairs), a rebuild, the
  // wall's colour and protrusion, a hand-over.
  void buildWalls(std::int32_t count, bool fromList);
  // Colours 0 .. count, each the bond colour, then the ramp over 1 .. count
  // when the option is on.
  std::vector<std::uint32_t> passColours(std::int32_t count, bool ramp) const;

  void showPart(const PartItem& part);

  CommandContext& m_context;
  MainWindowServices& m_services;
  QWidget& m_window;
  std::string m_programFolder;
  PartLibrary m_parts;
  AtomColourDialog* m_colourDialog = nullptr;
  JunctionCommand* m_junction = nullptr;
};

} // namespace tarvek
