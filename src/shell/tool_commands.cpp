// The Tools menu commands that open tool windows.
#include "shell/tool_commands.h"

#include "imaging/ui/digitiser_window.h"
#include "scene/scene_object.h"
#include "shell/main_window.h"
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

ToolCommands::ToolCommands(MainWindow& mainWindow) : QObject(&mainWindow), m_mainWindow(mainWindow), m_context(mainWindow.commandContext())
{
  xySheetAction = addToolItem(*mainWindow.toolsMenu, ToolItem::XySheetGenerator, QStringLiteral("XY-Sheet Generator"));
  connect(xySheetAction, &QAction::triggered, this, [this] { showDigitiser(); });
  nanoHoleAction = addToolItem(*mainWindow.toolsMenu, ToolItem::NanoHoleArray, QStringLiteral("Nano-Hole Array"));
  connect(nanoHoleAction, &QAction::triggered, this, [this] { showNanoHoles(); });
  radiusCalculatorAction = addToolItem(*mainWindow.toolsMenu, ToolItem::RadiusCalculator, QStringLiteral("Radius-Calculator"));
  connect(radiusCalculatorAction, &QAction::triggered, this, [this] { showRadiusCalculator(); });
  recalculateBondsAction = addToolItem(*mainWindow.toolsMenu, ToolItem::RecalculateBonds, QStringLiteral("Recalculate Bonds "));
  connect(recalculateBondsAction, &QAction::triggered, this, [this] { showBondRange(); });
  virusAction = addToolItem(*mainWindow.toolsMenu, ToolItem::VirusGeometries, QStringLiteral("Virus Geometries"));
  connect(virusAction, &QAction::triggered, this, [this] { showVirusWindow(); });
}

namespace {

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
  if (!m_digitiser) {
    m_digitiser = std::make_unique<DigitiserWindow>(m_context.platform, m_context.model, m_context.preferences,
                                          m_context.startup.importFolder, m_context.random);
    m_digitiser->setGeometry(m_mainWindow.geometry());
  }
  bringUp(*m_digitiser);
}

void ToolCommands::showRadiusCalculator()
{
  if (m_radiusCalculator == nullptr)
    m_radiusCalculator = new RadiusCalculatorWindow(m_context.model, m_context.display, m_context.platform.prompts,
                                      m_context.platform.pump, m_mainWindow, &m_mainWindow);
  bringUp(*m_radiusCalculator);
}

void ToolCommands::showBondRange()
{
  if (m_bondRange == nullptr)
    m_bondRange = new BondRangeWindow(m_context.model, m_context.scene, m_context.platform.prompts,
                                  m_context.platform.abort, m_context.platform.pump, m_mainWindow,
                                  &m_mainWindow);
  bringUp(*m_bondRange);
}

void ToolCommands::showNanoHoles()
{
  m_mainWindow.setWindowState(m_mainWindow.windowState() | Qt::WindowMinimized);
  if (!m_nanoHoles)
    m_nanoHoles = std::make_unique<NanoHoleWindow>(m_context.platform.prompts, m_context.platform.fileDialogs,
                                                 m_mainWindow, m_context.preferences,
                                                 m_context.startup.exportFolder, m_context.random,
                                                 &m_mainWindow);
  m_nanoHoles->show();
  m_nanoHoles->raise();
  m_nanoHoles->activateWindow();
}

void ToolCommands::showVirusWindow()
{
  if (!m_virus) {
    m_virus = new VirusWindow(m_context.model, m_context.scene, m_mainWindow, m_context.platform,
                           m_mainWindow.viewCommands().address("virus"), &m_mainWindow);
  }
  m_virus->show();
  m_virus->raise();
  m_virus->activateWindow();
}

void ToolCommands::leaveVirusMode()
{
  if (!m_context.state.virusHidControls)
    return;
  m_context.state.virusHidControls = false;
  if (m_mainWindow.typePanel->isHidden())
    m_mainWindow.toggleControls();
}

void ToolCommands::setVirusMode(int mode, const std::string& title)
{
  const QString caption = QString::fromStdString(title);
  if (mode == 1) {
    m_mainWindow.structureTypeList->setCurrentIndex(typeEntryOfKind(StructureKind::VirusCage));
    m_context.model.structureKind = StructureKind::VirusCage;
    m_context.shown.setSource(StructureSource::VirusCage);
  } else {
    m_context.seams.fillXyzList(0);
    m_context.status.showSiteCount(m_context.scene.drawnAtomCount);
    m_context.status.showBondCount(m_context.scene.drawnBondCount);
    m_context.status.showAtomRadius();
    m_context.status.showMessage(caption.toStdString());
    if (!m_mainWindow.typePanel->isHidden()) {
      m_mainWindow.toggleControls();
      m_context.state.virusHidControls = true;
    }
  }
  m_context.state.virusTitle = title;
  m_mainWindow.showTitle(caption);
}

} // namespace tarvek
