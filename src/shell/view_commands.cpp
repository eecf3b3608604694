// The view commands wired to the window: toolbar slots, View menu, display boxes, mouse over view and bar.
#include "shell/view_commands.h"

#include "formats/structure_writers.h"
#include "platform/open_with_desktop.h"
#include "platform/plain_tool_tip.h"
#include "platform/run_command.h"
#include "scene/gl_host.h"
#include "scene/scene_object.h"
#include "shell/collapsible_frame.h"
#include "shell/coordinate_list.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/command_context.h"
#include "shell/parameter_panel.h"
#include "shell/shown_structure.h"
#include "shell/status_bar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPixmap>
#include <QToolBar>

#include <algorithm>
#include <functional>

namespace tarvek {

namespace {

QString toQString(const std::string& text)
{
  return QString::fromStdString(text);
}

// Toolbar slots around the calculate button (slot 5), with their icons;
// an empty tooltip is a separator.
struct SlotSpec {
  int slot;
  const char* tooltip;
  const char* icon;
};
// Slots 1 and 4 are separators around the save and copy buttons; they go in before the run button
// in this order.
const SlotSpec kSlotsBeforeRun[] = {
    {1, "", ""}, {2, "Save XYZ Table", "save"}, {3, "Copy XYZ Table", "copy"}, {4, "", ""}};
// Slots 6 and 10 are separators; the rest go in after the run button in this order.
const SlotSpec kSlotsAfterRun[] = {
    {6, "", ""},
    {7, "<L> Rotate around X-Axis, <R> Rotate 90 deg", "rotate_x"},
    {8, "<L> Rotate around Y-Axis, <R> Rotate 90 deg", "rotate_y"},
    {9, "<L> Rotate around Z-Axis, <R> Rotate 90 deg", "rotate_z"},
    {10, "", ""},
    {11, "Reset Orientation", "reset"},
    {12, "Toggle Controls", "controls"},
    {13, "Toggle Perspective", "projection"},
    {14, "<L> Stereo Modes (Parallel/Crosseye/Anaglyph/Off) , <R> Backwards", "stereo"},
    {15, "Toggle Flat-shading for inserts", "flat"}};

// The axis each rotate slot turns about, in the scene's numbering.
std::int16_t slotAxis(int slot)
{
  // Slot 7 (X) gives 1, slot 8 (Y) gives 0, and slot 9 or any other slot gives 2.
  return slot == 7 ? 1 : slot == 8 ? 0 : 2;
}

QCursor dragCursor(const char* name)
{
  // The image comes from the Qt resources as cursor_<name>.png, with its hotspot at (16, 16).
  return QCursor(QPixmap(QStringLiteral(":/shell/cursor_%1.png").arg(QLatin1String(name))), 16,
                 16);
}

} // namespace

// The link table is read from links.dat in the program folder as the object is built. The build
// steps then add the toolbar slots, the View menu items, the display box wiring, the logo and the
// status bar hooks.
ViewCommands::ViewCommands(CommandContext& context, const ViewControls& controls, CoordinateList& list,
                           std::function<void()> showPreferences, QWidget& window,
                           const std::string& programFolder)
    : QObject(&window), m_context(context), m_controls(controls), m_list(list),
      m_showPreferences(std::move(showPreferences)), m_window(window),
      m_links(loadLinkTable(programFolder + "links.dat"))
{
  // An action added straight to the menu bar shows its text there; it serves as the message line
  // that caption, setCaption and showMessage use, and a click on it clears the text.
  messageAction = m_controls.menuBar->addAction(QString());
  connect(messageAction, &QAction::triggered, this, [this] { messageAction->setText(QString()); });
  buildToolbar();
  buildViewMenu();
  connectDisplayControls();
  buildTitleAndLogo();
  watchStatusBar();
  // Mouse tracking lets moves with no button held reach eventFilter, which shows the zoom and
  // rotate hints.
  QWidget* view = m_context.view.widget();
  view->setMouseTracking(true);
  view->installEventFilter(this);
}

std::string ViewCommands::caption() const
{
  return messageAction->text().toStdString();
}

void ViewCommands::setCaption(const std::string& caption)
{
  messageAction->setText(toQString(caption));
}

void ViewCommands::showMessage(std::string text)
{
  padMenuCaption(text, *this);
}

void ViewCommands::buildToolbar()
{
  QToolBar* bar = m_controls.toolBar;
  QAction* run = m_controls.runButton;
  const QList<QAction*> existing = bar->actions();
  const qsizetype runAt = existing.indexOf(run);
  // The action after the run button, or null when the run button is last; inserting before null
  // appends at the end of the bar.
  QAction* afterRun = runAt + 1 < existing.size() ? existing[runAt + 1] : nullptr;
  const auto add = [&](const SlotSpec& spec, QAction* before) {
    QAction* action = nullptr;
    // An empty tooltip makes a separator with no handler, yet it is still stored in toolbarSlots
    // under its slot number.
    if (*spec.tooltip == '\0') {
      action = bar->insertSeparator(before);
    } else {
      action = new QAction(
          QIcon(QStringLiteral(":/shell/%1.png").arg(QLatin1String(spec.icon))),
          QString::fromLatin1(spec.tooltip), bar);
      action->setToolTip(QString::fromLatin1(spec.tooltip));
      bar->insertAction(before, action);
      const int slot = spec.slot;
      connect(action, &QAction::triggered, this, [this, slot] {
        // Each click goes through runCommand with its slot number, and toolbarClick picks the
        // command from that number.
        runCommand(m_context.platform, [this, slot] { toolbarClick(slot); });
      });
    }
    toolbarSlots[spec.slot] = action;
  };
  // Each spec is inserted right before the run button, so slots 1 to 4 keep their order ahead of
  // it.
  for (const auto& spec : kSlotsBeforeRun)
    add(spec, run);
  toolbarSlots[5] = run;
  // The run button is wired without runCommand here; toolbarClick wraps the calculation for slot 5
  // itself.
  connect(run, &QAction::triggered, this, [this] { toolbarClick(5); });
  // All of these go in before the same following action, so slots 6 to 15 keep their order after
  // the run button.
  for (const auto& spec : kSlotsAfterRun)
    add(spec, afterRun);
  // Checkable so that its checked state, flipped by Qt before triggered fires, can be read as the
  // flat-shading setting in toolbarClick.
  toolbarSlots[15]->setCheckable(true);
  bar->installEventFilter(this);
}

void ViewCommands::buildViewMenu()
{
  QMenu* menu = m_controls.viewMenu;
  // The first existing item, or null when the menu is empty, in which case every insertion
  // appends.
  QAction* controls = menu->actions().value(0);
  const auto insert = [&](const char* caption, QAction* before, std::function<void()> handler) {
    auto* action = new QAction(QString::fromLatin1(caption), menu);
    menu->insertAction(before, action);
    connect(action, &QAction::triggered, this,
            [this, handler] { runCommand(m_context.platform, handler); });
    return action;
  };
  // The atom and bond toggles go above that first item; fog, rainbow, projection and the three
  // models are appended after it.
  toggleAtomsAction = insert("Toggle &Atoms", controls, [this] { toggleDisplayBox(0); });
  toggleBondsAction = insert("Toggle &Bonds", controls, [this] { toggleDisplayBox(1); });
  toggleFogAction = insert("Toggle &Fog", nullptr, [this] { m_context.scene.toggleFog(); });
  toggleRainbowAction = insert("Toggle &Rainbow", nullptr, [this] { toggleRainbow(); });
  toggleProjectionAction = insert("Toggle Projection", nullptr, [this] { m_context.shown.toggleProjection(); });
  menu->addSeparator();
  // The models are numbered 1 to 3, as chooseModel expects.
  modelActions[0] = insert("Wire-Frame Model", nullptr, [this] { chooseModel(1); });
  modelActions[1] = insert("Ball-Stick Model", nullptr, [this] { chooseModel(2); });
  modelActions[2] = insert("Space-Filling Model", nullptr, [this] { chooseModel(3); });
}

void ViewCommands::connectDisplayControls()
{
  // toggled, not clicked: the handler must also follow changes made by code
  // (the model menu, the calculation).
  for (int i = 0; i < 2; ++i) {
    connect(m_controls.displayBoxes[i], &QCheckBox::toggled, this, [this, i] {
      runCommand(m_context.platform, [this, i] { displayBoxClicked(i); });
    });
    connect(m_controls.sizeLists[i], &QComboBox::currentIndexChanged, this, [this, i] {
      runCommand(m_context.platform, [this, i] { sizeChosen(i); });
    });
  }
}

void ViewCommands::buildTitleAndLogo()
{
  m_controls.title->setMouseTracking(true);
  m_controls.title->installEventFilter(this);
  // The logo is a child of the logo panel, in a fixed 32 by 32 square; its hover hint and left
  // click are handled in eventFilter.
  logoLabel = new QLabel(m_controls.logoPanel);
  logoLabel->setPixmap(QPixmap(QStringLiteral(":/shell/logo.png")));
  logoLabel->setGeometry(157, 43, 32, 32);
  logoLabel->setCursor(Qt::PointingHandCursor);
  logoLabel->setToolTip(toQString("Goto " + address("home")));
  logoLabel->setMouseTracking(true);
  logoLabel->installEventFilter(this);
}

void ViewCommands::watchStatusBar()
{
  // Both the frame and every panel are watched, since a move over a panel goes to the panel and
  // not to the frame.
  m_controls.statusFrame->setMouseTracking(true);
  m_controls.statusFrame->installEventFilter(this);
  for (QLabel* panel : m_controls.statusPanels) {
    panel->setMouseTracking(true);
    panel->installEventFilter(this);
  }
}

void ViewCommands::displayBoxClicked(int index)
{
  auto& boxes = m_controls.displayBoxes;
  // A disabled box does nothing here, even when code changes its state.
  if (!boxes[index]->isEnabled())
    return;
  DisplaySettings& display = m_context.display;
  // Example: unticking bonds while atoms are already off ticks atoms again, and the nested call
  // sets atomsShown before this call goes on.
  display.atomsShown = boxes[0]->isChecked();
  display.bondsShown = boxes[1]->isChecked();
  // Checking the other box runs this handler for it at once, so both
  // settings follow before the redraw below.
  if (!display.atomsShown && !display.bondsShown)
    boxes[index == 0 ? 1 : 0]->setChecked(true);
  m_context.scene.scheduleRepaint();
}

void ViewCommands::sizeChosen(int index)
{
  // Changes made while the window is hidden only move the list; the scale stays as it was.
  if (!m_window.isVisible())
    return;
  m_context.view.widget()->setFocus();
  DisplaySettings& display = m_context.display;
  float& scale = index == 0 ? display.atomRadiusScale : display.bondWidthScale;
  // Index i gives (i + 1) x 0.1: index 0 is 0.1, index 4 is 0.5 and index 9 is 1.0.
  const auto s = static_cast<float>((m_controls.sizeLists[index]->currentIndex() + 1) * 0.1);
  // A scale that already equals the new one skips the whole rebuild below.
  if (s == scale)
    return;
  scale = s;
  m_context.shown.setTitleAndStatus();
  // The scene is cleared before setData(false), so it is filled again with the new scale.
  m_context.scene.clearScene();
  m_context.setData(false);
  m_context.status.showAtomRadius();
  // The preferences are reapplied only when the tube variant is not Single.
  if (m_context.model.tubeVariant != TubeVariant::Single)
    m_context.shown.applyPreferences();
  m_context.platform.pump.pumpEvents();
}

void ViewCommands::chooseModel(int model)
{
  auto& boxes = m_controls.displayBoxes;
  auto& lists = m_controls.sizeLists;
  // Setting the boxes and lists fires displayBoxClicked and sizeChosen, which do the redraw.
  // Wire-frame shows bonds only at width 0.1, ball-stick shows both at 0.5, and space-filling
  // shows atoms only at radius 1.0. In case 3, atoms is ticked before bonds is unticked, so the
  // rule that keeps one box ticked never steps in.
  switch (model) {
  case 1:
    boxes[0]->setChecked(false);
    boxes[1]->setChecked(true);
    lists[1]->setCurrentIndex(0);
    break;
  case 2:
    boxes[0]->setChecked(true);
    boxes[1]->setChecked(true);
    lists[0]->setCurrentIndex(4);
    lists[1]->setCurrentIndex(4);
    break;
  case 3:
    boxes[0]->setChecked(true);
    boxes[1]->setChecked(false);
    lists[0]->setCurrentIndex(9);
    break;
  // Any other number changes nothing.
  default:
    break;
  }
}

void ViewCommands::toggleDisplayBox(int index)
{
  // A disabled box (structure parts) would otherwise show a state that is
  // not drawn.
  QCheckBox* box = m_controls.displayBoxes[index];
  if (box->isEnabled())
    box->setChecked(!box->isChecked());
}

void ViewCommands::toggleRainbow()
{
  // Flips the setting, then calls applyPreferences so the shown structure takes the new setting.
  m_context.display.rainbowMode = !m_context.display.rainbowMode;
  m_context.shown.applyPreferences();
}

void ViewCommands::stereoModeName()
{
  // Called after every stereo change, forward or backward, and shown at once through
  // showMessageNow.
  m_context.status.showMessageNow(tarvek::stereoModeName(m_context.scene.stereoMode));
}

void ViewCommands::toolbarClick(int slot)
{
  // Pending events are handled first; then the slot's tooltip is shown as the message before its
  // command runs.
  m_context.platform.pump.pumpEvents();
  showMessage(toolbarSlots[slot]->toolTip().toStdString());
  Scene& scene = m_context.scene;
  switch (slot) {
  case 2:
    m_list.saveXyzTable();
    break;
  case 3:
    m_list.copyXyzTable();
    break;
  case 5:
    // The calculation reports its own errors.
    m_context.model.tubeVariant = TubeVariant::Single;
    // The variant is already Single by the time the calculation starts inside runCommand.
    runCommand(m_context.platform, [this] { m_context.shown.calculate(true); });
    break;
  case 7:
  case 8:
  case 9:
    // A left click animates about the slot's axis; a right press, handled in toolbarRightPress,
    // turns it by 90 degrees instead.
    scene.animate(slotAxis(slot));
    break;
  case 11:
    // Reset stops the animation and sets the zoom to 0 before zoomReset(0).
    scene.animating = false;
    scene.zoom = 0.0f;
    scene.zoomReset(0);
    break;
  case 12:
    m_context.parameters.toggleControls();
    break;
  case 13:
    m_context.shown.toggleProjection();
    break;
  case 14:
    scene.toggleStereo(1);
    stereoModeName();
    break;
  case 15:
    // The click has already flipped the checked state, so it is copied as it is.
    m_context.display.flatInserts = toolbarSlots[15]->isChecked();
    scene.scheduleRepaint();
    break;
  default:
    break;
  }
}

void ViewCommands::toolbarRightPress(int x)
{
  QToolBar* bar = m_controls.toolBar;
  int hit = 0;
  // Stops at the first slot whose button holds x strictly between its left and right edges; both x
  // and each button's geometry are in the toolbar's coordinates. A hit of 0 means no slot.
  for (int slot = 1; slot < static_cast<int>(toolbarSlots.size()) && hit == 0; ++slot) {
    const QWidget* button = bar->widgetForAction(toolbarSlots[slot]);
    if (button == nullptr)
      continue;
    const QRect span = button->geometry();
    if (span.left() < x && x < span.left() + span.width())
      hit = slot;
  }
  Scene& scene = m_context.scene;
  // Only the rotate slots and the stereo slot react to a right press; stereo then steps backwards.
  if (hit >= 7 && hit <= 9) {
    scene.rotate90(slotAxis(hit));
  } else if (hit == 14) {
    scene.toggleStereo(-1);
    stereoModeName();
  }
}

void ViewCommands::openTitleLink()
{
  const MainWindowState& state = m_context.state;
  // The target depends on where the shown structure came from. Coordinate imports open the last
  // XMol file, an XY import opens its file, and the fullerene library opens its last file.
  // Anything else uses the title link.
  if (isCoordinateImport(state.shownFrom)) {
    openFile(state.lastXmolFile);
  } else if (state.shownFrom == StructureSource::XyImport) {
    openFile(state.xyFileName);
  } else if (state.shownFrom != StructureSource::FullereneLibrary) {
    // Only a link containing "://" is opened; any other link, empty ones included, does nothing.
    if (m_context.state.titleLink.find("://") != std::string::npos)
      openWithDesktop(m_context.state.titleLink, m_context.platform.desktopOpener);
  } else {
    openFile(state.lastFullereneFile);
  }
}

void ViewCommands::openHomePage()
{
  openWithDesktop(address("home"), m_context.platform.desktopOpener);
}

void ViewCommands::openFile(const std::string& path)
{
  // A file that cannot be opened shows nothing.
  m_context.platform.desktopOpener.openFile(path);
}

void ViewCommands::statusPanelPressed(std::int16_t button, int x)
{
  // statusPanelAt splits the bar at the x positions of panels 1 and 3.
  const int panel = statusPanelAt(x, m_controls.statusPanels[1]->x(), m_controls.statusPanels[3]->x());
  // Button 2 steps backwards; the other accepted buttons step forwards.
  const int step = button == 2 ? -1 : 1;
  // On panel 1, button 1 opens the preferences and button 2 shows the bond statistics as the
  // status message; any other button does nothing there.
  if (panel == 1) {
    if (button == 1) {
      m_showPreferences();
    } else if (button == 2) {
      showBondStatistics(m_context.exportContext(),
                         [this](const std::string& text) { m_context.status.showMessageNow(text); });
    }
    return;
  }
  // Panel 0 is ignored, and so is any button other than 1, 2 or 4.
  if (panel == 0 || (button != 1 && button != 2 && button != 4))
    return;
  // Panel 2 steps the atom radius list by one entry; any other panel steps the bond width list by
  // two. For example, button 2 on the bond panel asks stepListIndex for the index two entries
  // back, 0.2 less.
  QComboBox* list = m_controls.sizeLists[panel == 2 ? 0 : 1];
  const int by = panel == 2 ? step : 2 * step;
  list->setCurrentIndex(stepListIndex(list->currentIndex(), by, list->count()));
}

void ViewCommands::statusPanelHovered(int x)
{
  // On an edge the hint is the first panel's.
  const int panel = statusPanelAt(x, m_controls.statusPanels[1]->x(), m_controls.statusPanels[3]->x());
  // Panel 0 shows panel 0's tooltip and panel n shows panel n - 1's, so panels 0 and 1 share a
  // hint.
  showMessage(m_controls.statusPanels[panel == 0 ? 0 : panel - 1]->toolTip().toStdString());
}

void ViewCommands::viewMousePress(QMouseEvent* event)
{
  QWidget* view = m_context.view.widget();
  // Any press stops the animation and drops the drag cursor left by the last press.
  m_context.scene.animating = false;
  view->unsetCursor();
  const std::int16_t button = sceneButtons(event->button());
  // The position is scaled by the device pixel ratio before being compared with half of viewWidth:
  // the right half zooms and the left half rotates, matching the hover hints.
  const double x = event->position().x() * view->devicePixelRatioF();
  const double half = m_context.view.viewWidth() / 2.0;
  // Button 1 with shift held shows the pan cursor.
  if (button == 1 && m_context.display.shiftKeyDown)
    view->setCursor(dragCursor("pan"));
  else if (button == 2 && x > half)
    view->setCursor(dragCursor("zoom"));
  else if (button == 2)
    view->setCursor(dragCursor("rotate"));
}

void ViewCommands::viewMouseMove(QMouseEvent* event)
{
  // Hints are shown only while no button is held, so a drag does not overwrite the message.
  if (event->buttons() != Qt::NoButton)
    return;
  QWidget* view = m_context.view.widget();
  const double x = event->position().x() * view->devicePixelRatioF();
  showMessage(x >= m_context.view.viewWidth() / 2.0 ? "Right Mouse Button Drag for <Zoom>"
                                                   : "Right Mouse Button Drag for <Rotate>");
}

bool ViewCommands::statusBarMouseEvent(QObject* watched, QEvent* event)
{
  auto* mouse = static_cast<QMouseEvent*>(event);
  QPoint at = mouse->position().toPoint();
  // Positions over a panel are mapped into the frame's coordinates, so statusPanelAt always gets x
  // measured from the frame.
  if (watched != m_controls.statusFrame)
    at = static_cast<QWidget*>(watched)->mapTo(m_controls.statusFrame, at);
  // A press runs through runCommand; a move only shows the hint.
  if (event->type() == QEvent::MouseButtonPress)
    runCommand(m_context.platform,
               [this, mouse, at] { statusPanelPressed(sceneButtons(mouse->button()), at.x()); });
  else
    statusPanelHovered(at.x());
  // Returning true stops the press or move here, so it goes no further.
  return true;
}

bool ViewCommands::eventFilter(QObject* watched, QEvent* event)
{
  const auto type = event->type();
  const bool press = type == QEvent::MouseButtonPress;
  const bool move = type == QEvent::MouseMove;
  const bool release = type == QEvent::MouseButtonRelease;
  // Only mouse presses, moves and releases are handled; every other event passes on untouched.
  if (!press && !move && !release)
    return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (watched == m_context.view.widget()) {
    // The host's own navigation runs after these rules.
    if (press)
      viewMousePress(mouse);
    else if (move)
      viewMouseMove(mouse);
    else
      m_context.view.widget()->unsetCursor();
    return false;
  }
  // Only a right press matters here, and it is never consumed.
  if (watched == m_controls.toolBar) {
    if (press && mouse->button() == Qt::RightButton)
      toolbarRightPress(mouse->position().toPoint().x());
    return false;
  }
  if (watched == m_controls.title || watched == logoLabel) {
    const auto* label = static_cast<QLabel*>(watched);
    if (move) {
      // The title's hint comes from the window state; the logo's comes from its own tooltip
      // through plainToolTip.
      const QString hint = watched == m_controls.title ? toQString(m_context.state.titleHint) : plainToolTip(label);
      showMessage(hint.toStdString());
      if (watched == m_controls.title) {
        // The pointing hand shows only while the title has a hint.
        if (hint.isEmpty())
          m_controls.title->unsetCursor();
        else
          m_controls.title->setCursor(Qt::PointingHandCursor);
      }
    } else if (release && mouse->button() == Qt::LeftButton) {
      // Links open on a left release, not on the press.
      if (watched == logoLabel)
        openHomePage();
      else
        openTitleLink();
    }
    return false;
  }
  if (watched == m_controls.statusFrame || m_controls.statusPanels.end() != std::find(m_controls.statusPanels.begin(),
                                                                  m_controls.statusPanels.end(), watched)) {
    // Releases on the status bar fall through to return false.
    if (press || move)
      return statusBarMouseEvent(watched, event);
  }
  return false;
}

} // namespace tarvek
