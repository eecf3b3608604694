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

ToolCommands::ToolCommands(MainWindow& mainWindow) : QObject(&mainWindow), m_mainWindow(mainWindow)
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
    m_digitiser = std::make_unique<DigitiserWindow>(m_mainWindow.m_platform, m_mainWindow.m_model, m_mainWindow.m_preferences,
                                          m_mainWindow.m_startup.importFolder, m_mainWindow.m_random);
    m_digitiser->setGeometry(m_mainWindow.geometry());
  }
  bringUp(*m_digitiser);
}

void ToolCommands::showRadiusCalculator()
{
  if (m_radiusCalculator == nullptr)
    m_radiusCalculator = new RadiusCalculatorWindow(m_mainWindow.m_model, m_mainWindow.m_display, m_mainWindow.m_platform.prompts,
                                      m_mainWindow.m_platform.pump, m_mainWindow, &m_mainWindow);
  bringUp(*m_radiusCalculator);
}

void ToolCommands::showBondRange()
{
  if (m_bondRange == nullptr)
    m_bondRange = new BondRangeWindow(m_mainWindow.m_model, m_mainWindow.scene(), m_mainWindow.m_platform.prompts,
                                  m_mainWindow.m_platform.abort, m_mainWindow.m_platform.pump, m_mainWindow,
                                  &m_mainWindow);
  bringUp(*m_bondRange);
}

void ToolCommands::showNanoHoles()
{
  m_mainWindow.setWindowState(m_mainWindow.windowState() | Qt::WindowMinimized);
  if (!m_nanoHoles)
    m_nanoHoles = std::make_unique<NanoHoleWindow>(m_mainWindow.m_platform.prompts, m_mainWindow.m_platform.fileDialogs,
                                                 m_mainWindow, m_mainWindow.m_preferences,
                                                 m_mainWindow.m_startup.exportFolder, m_mainWindow.m_random,
                                                 &m_mainWindow);
  m_nanoHoles->show();
  m_nanoHoles->raise();
  m_nanoHoles->activateWindow();
}

void ToolCommands::showVirusWindow()
{
  if (!m_virus) {
    m_virus = new VirusWindow(m_mainWindow.m_model, *m_mainWindow.m_scene, m_mainWindow, m_mainWindow.m_platform,
                           m_mainWindow.viewCommands().address("virus"), &m_mainWindow);
  }
  m_virus->show();
  m_virus->raise();
  m_virus->activateWindow();
}

void ToolCommands::leaveVirusMode()
{
  if (!m_mainWindow.m_state.virusHidControls)
    return;
  m_mainWindow.m_state.virusHidControls = false;
  if (m_mainWindow.typePanel->isHidden())
    m_mainWindow.toggleControls();
}

void ToolCommands::setVirusMode(int mode, const std::string& title)
{
  const QString caption = QString::fromStdString(title);
  if (mode == 1) {
    m_mainWindow.structureTypeList->setCurrentIndex(typeEntryOfKind(StructureKind::VirusCage));
    m_mainWindow.m_model.structureKind = StructureKind::VirusCage;
    m_mainWindow.setShownFrom(StructureSource::VirusCage);
  } else {
    m_mainWindow.m_seams.fillXyzList(0);
    m_mainWindow.statusPanels[2]->setText(QString::number(m_mainWindow.m_scene->drawnAtomCount) + QStringLiteral(" Sites"));
    m_mainWindow.statusPanels[3]->setText(QString::number(m_mainWindow.m_scene->drawnBondCount) + QStringLiteral(" Bonds"));
    m_mainWindow.showAtomRadius();
    m_mainWindow.statusPanels[0]->setText(caption);
    if (!m_mainWindow.typePanel->isHidden()) {
      m_mainWindow.toggleControls();
      m_mainWindow.m_state.virusHidControls = true;
    }
  }
  m_mainWindow.m_state.virusTitle = title;
  m_mainWindow.showTitle(caption);
}

} // namespace tarvek
