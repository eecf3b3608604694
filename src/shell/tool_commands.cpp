// The Tools menu commands that open tool windows.
#include "shell/tool_commands.h"

#include "imaging/ui/digitiser_window.h"
#include "scene/scene_object.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/command_context.h"
#include "shell/parameter_panel.h"
#include "shell/shown_structure.h"
#include "shell/type_list.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/collapsible_frame.h"
#include "shell/tools_menu.h"
#include "tools/nano_hole_window.h"
#include "tools/bond_range_window.h"
#include "tools/radius_calculator_window.h"
#include "shell/view_commands.h"
#include "tools/icosahedral_cage_window.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace tarvek {

// The main window is the Qt parent, so it deletes these commands along with itself. Each Tools
// item is wired to its show method, and the actions stay in public fields.
ToolCommands::ToolCommands(CommandContext& context, MainWindowServices& services, QMenu& toolsMenu,
                           QWidget& window, std::string virusAddress)
    : QObject(&window), m_context(context), m_services(services), m_window(window),
      m_virusAddress(std::move(virusAddress))
{
  xySheetAction = addToolItem(toolsMenu, ToolItem::XySheetGenerator, QStringLiteral("XY-Sheet Generator"));
  connect(xySheetAction, &QAction::triggered, this, [this] { showDigitiser(); });
  nanoHoleAction = addToolItem(toolsMenu, ToolItem::NanoHoleArray, QStringLiteral("Nano-Hole Array"));
  connect(nanoHoleAction, &QAction::triggered, this, [this] { showNanoHoles(); });
  radiusCalculatorAction = addToolItem(toolsMenu, ToolItem::RadiusCalculator, QStringLiteral("Radius-Calculator"));
  connect(radiusCalculatorAction, &QAction::triggered, this, [this] { showRadiusCalculator(); });
  recalculateBondsAction = addToolItem(toolsMenu, ToolItem::RecalculateBonds, QStringLiteral("Recalculate Bonds "));
  connect(recalculateBondsAction, &QAction::triggered, this, [this] { showBondRange(); });
  virusAction = addToolItem(toolsMenu, ToolItem::VirusGeometries, QStringLiteral("Virus Geometries"));
  connect(virusAction, &QAction::triggered, this, [this] { showVirusWindow(); });
}

namespace {

// Shows the window if it is hidden, puts it above its siblings and gives it the keyboard focus, in
// that order, so a window that is already open but behind others comes forward.
void bringUp(QWidget& window)
{
  window.show();
  window.raise();
  window.activateWindow();
}

} // namespace

ToolCommands::~ToolCommands() = default;

void ToolCommands::showDigitiser()
{
  // Made only once; later choices reuse the same window with whatever state it kept.
  if (!m_digitiser) {
    m_digitiser = std::make_unique<DigitiserWindow>(m_context.platform, m_context.model, m_context.preferences,
                                          m_context.startup.importFolder, m_context.random);
    // The main window's place and size are copied once, at creation, so a later move of the main
    // window does not move the digitiser.
    m_digitiser->setGeometry(m_window.geometry());
  }
  bringUp(*m_digitiser);
}

void ToolCommands::showRadiusCalculator()
{
  // The main window is passed as the Qt parent, so this raw pointer is never deleted here; it only
  // lets later choices find the same window again.
  if (m_radiusCalculator == nullptr)
    m_radiusCalculator = new RadiusCalculatorWindow(m_context.model, m_context.display, m_context.platform.prompts,
                                      m_context.platform.pump, m_services, &m_window);
  bringUp(*m_radiusCalculator);
}

void ToolCommands::showBondRange()
{
  // As with the radius calculator: made at the first choice, with the main window as the Qt
  // parent, and found again through the pointer.
  if (m_bondRange == nullptr)
    m_bondRange = new BondRangeWindow(m_context.model, m_context.scene, m_context.platform.prompts,
                                  m_context.platform.abort, m_context.platform.pump, m_services,
                                  &m_window);
  bringUp(*m_bondRange);
}

void ToolCommands::showNanoHoles()
{
  // Adds the minimised bit to the present state rather than replacing it, so other bits such as
  // maximised stay set for when the main window is restored.
  m_window.setWindowState(m_window.windowState() | Qt::WindowMinimized);
  if (!m_nanoHoles)
    m_nanoHoles = std::make_unique<NanoHoleWindow>(m_context.platform.prompts, m_context.platform.fileDialogs,
                                                 m_services, m_context.preferences,
                                                 m_context.startup.exportFolder, m_context.random,
                                                 &m_window);
  m_nanoHoles->show();
  m_nanoHoles->raise();
  m_nanoHoles->activateWindow();
}

void ToolCommands::showVirusWindow()
{
  if (!m_virus) {
    // Gets the address given to the constructor; made once and kept for later choices.
    m_virus = new VirusWindow(m_context.model, m_context.scene, m_services, m_context.platform,
                           m_virusAddress, &m_window);
  }
  m_virus->show();
  m_virus->raise();
  m_virus->activateWindow();
}

void ToolCommands::leaveVirusMode()
{
  // Acts only when showVirusCage itself hid the controls; the flag is cleared first, so a second
  // call does nothing.
  if (!m_context.state.virusHidControls)
    return;
  m_context.state.virusHidControls = false;
  // The controls are toggled back only if they are still hidden, so a user who showed them
  // meanwhile does not see them hidden again.
  if (!m_context.parameters.controlsShown())
    m_context.parameters.toggleControls();
}

void ToolCommands::enterVirusMode(const std::string& title)
{
  // typeEntryOfKind gives 7 for VirusCage, the last entry of kTypeList, so the type list shows
  // "Virus Geometry".
  m_context.shown.chooseType(typeEntryOfKind(StructureKind::VirusCage));
  m_context.model.structureKind = StructureKind::VirusCage;
  m_context.shown.setSource(StructureSource::VirusCage);
  nameVirusCage(title);
}

void ToolCommands::showVirusCage(const std::string& title)
{
  // The coordinate list is filled and the drawn counts are reported as sites before the title goes
  // to the status bar.
  m_context.seams.fillXyzList(0);
  m_context.showDrawnCounts(CountedAs::Sites);
  m_context.status.showMessage(title);
  // Hides the controls only when they are shown, and records that in virusHidControls so
  // leaveVirusMode undoes exactly this hiding.
  if (m_context.parameters.controlsShown()) {
    m_context.parameters.toggleControls();
    m_context.state.virusHidControls = true;
  }
  nameVirusCage(title);
}

void ToolCommands::nameVirusCage(const std::string& title)
{
  m_context.state.virusTitle = title;
  m_context.shown.setTitle(title);
}

} // namespace tarvek
