// The main window's controls, layout, calculation of structures, title, status and keys.
#include "shell/main_window.h"

#include "model/bond_search.h"
#include "model/c60_builder.h"
#include "model/cone_builder.h"
#include "model/element_tables.h"
#include "model/tube_builder.h"
#include "model/tube_unit_cell.h"
#include "platform/busy_input_guard.h"
#include "platform/path_label.h"
#include "platform/plain_tool_tip.h"
#include "platform/run_command.h"
#include "platform/save_dialog.h"
#include "platform/utilities.h"
#include "platform/window_fit.h"
#include "runtime/file_util.h"
#include "runtime/int_convert.h"
#include "runtime/number_format.h"
#include "runtime/path_util.h"
#include "scene/gl_host.h"
#include "scene/scene_object.h"
#include "shell/collapsible_frame.h"
#include "shell/coordinate_list.h"
#include "shell/file_commands.h"
#include "shell/help_commands.h"
#include "shell/image_commands.h"
#include "shell/options_window.h"
#include "shell/outside_programs.h"
#include "shell/parameter_check.h"
#include "shell/pdf_export.h"
#include "shell/special_commands.h"
#include "shell/themed_buttons.h"
#include "shell/tool_commands.h"
#include "shell/tools_menu.h"
#include "shell/type_list.h"
#include "shell/view_commands.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScopedValueRollback>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

namespace tarvek {

namespace {

// Design sizes are twips, 15 to a pixel.
int twipsToPixels(int twips)
{
  // Rounded at 15 twips a pixel: 3000 twips give 200 pixels and 705 twips give 47.
  return static_cast<int>(std::lround(twips / 15.0));
}

// Every design coordinate is in twips, so a control placed at (120, 270) sits at (8, 18) pixels in
// its parent.
void place(QWidget* w, int left, int top, int width, int height)
{
  w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

QString toQString(const std::string& text)
{
  return QString::fromStdString(text);
}

// The parameter fields by their place in parameterFields.
enum Field : int {
  // These index parameterFields and the 14 texts checkParameterFields takes; they are not the
  // slots of fieldCaptions, where slot 1 is the tube length caption.
  kChiralityNField = 0,
  kChiralityMField = 1,
  kTubeLengthField = 2,
  kBondLengthField = 3,
  kWallCountField = 4,
  kWallIncrementNField = 5,
  kStretchField = 6,
  kConeHeightField = 7,
  kStackedConesField = 8,
  kConeTranslationField = 9,
  kEllipseField = 10,
  kScrewField = 11,
  kBendField = 12,
  kWallIncrementMField = 13,
};

// The gap between stacked panels and the margins of the layout, pixels.
constexpr int kPanelGap = 5;

// A shown part's atoms are drawn at their full radius: the list's "100%".
constexpr int kPartRadiusEntry = 9;

// Asked both before a unit-cell build and after a build longer than 500 Å; yes saves the
// coordinates, and either answer resets the length field.
const char* const kOverlongQuestion =
    "Tube longer than 500 A (too large for display).\r\nDo you wish to save coordinates?";

// More than 500 Å for certain: even the shortest z extent of the cells,
// (cells - 1) translational periods, lies beyond.
bool unitCellTubeOverlong(std::int32_t n, std::int32_t m, std::int32_t cells, float a)
{
  // The period is 3·a·√(n² + nm + m²)/dR; a count of 1 cell is never overlong, since (cells − 1)
  // is 0.
  const TubeSymmetry symmetry = tubeSymmetry(n, m, a);
  const double period =
      3.0 * a * std::sqrt(double(n) * n + double(n) * m + double(m) * m) / double(symmetry.dR);
  return (cells - 1) * period > 500.0;
}

} // namespace

MainWindow::MainWindow(Platform& platform, Model& model, DisplaySettings& display, Preferences& preferences,
             ViewHost& view, GlApi& gl, StartupState startup, std::string programFolder,
             MainWindowSeams seams)
    : m_platform(platform), m_model(model), m_display(display), m_preferences(preferences),
      m_view(view), m_startup(std::move(startup)), m_programFolder(std::move(programFolder)),
      m_seams(std::move(seams))
{
  // Display settings and the two temporary file paths are filled in before the scene is made,
  // because the Scene takes them at construction.
  setWindowTitle(QStringLiteral("tarvek"));
  m_display.decimalComma = m_startup.decimalComma;
  m_display.orthoProjection = false;
  m_display.sceneAtomFilePath = m_platform.tempFolder.path("tmp.xyz");
  m_display.sceneBondFilePath = m_platform.tempFolder.path("tmp.zyx");
  // The scene holds references to model, display, preferences and view; the destructor detaches it
  // from the view before the member is destroyed.
  m_scene =
      std::make_unique<Scene>(m_model, m_display, m_preferences, m_platform.abort, m_platform.pump,
                             gl, m_view, m_display.sceneAtomFilePath, m_display.sceneBondFilePath);
  m_scene->attachHost(m_view);
  m_scene->frameNote = [this](const std::string& note) { showMessage(note); };
  // One context is shared by every command object; the window itself fills the last three places.
  m_context = std::make_unique<CommandContext>(CommandContext{m_platform, m_model, m_display, m_preferences,
                                                              *m_scene, m_view, m_state, m_startup,
                                                              m_seams, m_random, *this, *this, *this});
  m_view.setScene(m_scene.get());
  // Before the File menu is built: it enables the items whose seam is set.
  if (!m_seams.savePicture)
    m_seams.savePicture = [this] { m_imageCommands->savePicture(); };
  // Each default calls through a member that buildControls creates; the lambdas run only once
  // construction has finished. A seam the caller already set is kept as it is.
  if (!m_seams.copyImage)
    m_seams.copyImage = [this] { m_imageCommands->copyImageToClipboard(); };
  if (!m_seams.browseImageFolder)
    m_seams.browseImageFolder = [this] { m_imageCommands->browseImageFolder(); };
  if (!m_seams.exportPdfPage)
    m_seams.exportPdfPage = [this](const std::string& path) { return m_pdfExport->exportPdfPage(path); };
  buildControls();
  // Set before setUpControls, which calls fillXyzList(1) while the window is still being built.
  if (!m_seams.fillXyzList)
    m_seams.fillXyzList = [this](int emptyOnly) { m_coordinateList->fillXyzList(emptyOnly); };
  if (!m_seams.openXMOL)
    m_seams.openXMOL = [this](const std::string& file, bool quiet) {
      m_fileCommands->openXMOL(file, quiet);
    };
  if (!m_seams.saveCoordinatesAs)
    m_seams.saveCoordinatesAs = [this] { return m_coordinateList->saveCoordinatesAs(); };
  // Fills an empty seam with a call to the given SpecialCommands member, reached through
  // m_specialCommands when the seam runs.
  const auto builder = [this](std::function<void()>& seam, void (SpecialCommands::*command)()) {
    if (!seam)
      seam = [this, command] { (m_specialCommands->*command)(); };
  };
  builder(m_seams.buildMultiWallTube, &SpecialCommands::buildMultiWallTube);
  builder(m_seams.buildStackedCones, &SpecialCommands::buildStackedCones);
  builder(m_seams.makeTubeBundle, &SpecialCommands::makeTubeBundle);
  builder(m_seams.buildCustomMultiWall, &SpecialCommands::buildCustomMultiWall);
  // The panels are widened to their captions before the first layout.
  for (QWidget* panel : {typePanel, tubePanel, conePanel, coordinatesPanel, distortionsPanel})
    widenToText(*panel);
  // 637 pixels for the client plus the menu bar's height; a stored placement read in
  // loadPreferences may replace this size.
  resize(848, 637 + menuBar()->sizeHint().height());
  holdTitle(*this);
  setUpControls();
  // A filter on the whole application lets key presses in any child reach keyDown and keyUp;
  // eventFilter keeps only those of this window.
  qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
  // The filter goes first so no event reaches a window being torn down; the view then drops its
  // scene pointer before m_scene is destroyed with the other members.
  qApp->removeEventFilter(this);
  m_view.setScene(nullptr);
}

QWidget* MainWindow::viewWidget() const
{
  return m_view.widget();
}

void MainWindow::buildControls()
{
  viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  viewMenu->addAction(QStringLiteral("Toggle &Controls"), this, [this] { toggleControls(); });
  // Tools and Help are made here so the command objects built at the end of buildControls can add
  // their items to them.
  buildSettingsMenus();

  m_client = new QWidget(this);
  setCentralWidget(m_client);
  // The design's sizes fit an 8-point sans face.
  QFont small = m_client->font();
  small.setPointSize(8);
  m_client->setFont(small);
  // The client's Resize events drive layOutControls through eventFilter.
  m_client->installEventFilter(this);

  mainToolBar = new QToolBar(m_client);
  mainToolBar->setMovable(false);
  runCalculationButton = mainToolBar->addAction(QStringLiteral("Run"));
  runCalculationButton->setToolTip(QStringLiteral("Run Calculation"));
  const char* const boxes[] = {"Atoms", "Bonds"};
  for (int i = 0; i < 2; ++i) {
    auto* frame = new QWidget(mainToolBar);
    // 105 by 20 pixels plus 4 in height, from 1575 by 300 twips.
    frame->setMinimumSize(twipsToPixels(105 * 15), twipsToPixels(20 * 15) + 4);
    // The title beside them takes the toolbar's spare width.
    frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 6, 0);
    row->setSpacing(2);
    // Both boxes start ticked; calculate reads atomsShown and bondsShown from them.
    displayBoxes[i] = new QCheckBox(QString::fromLatin1(boxes[i]), frame);
    displayBoxes[i]->setChecked(true);
    sizeLists[i] = new QComboBox(frame);
    // The list is as wide as its widest item, so no percentage is cut short.
    sizeLists[i]->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    sizeLists[i]->setStyleSheet(QStringLiteral("QComboBox { padding-left: 2px; }"));
    row->addWidget(displayBoxes[i]);
    row->addWidget(sizeLists[i]);
    row->addStretch();
    // A widget inside a toolbar is shown and hidden through its action.
    QAction* const controls = mainToolBar->addWidget(frame);
    // Only the bond frame's action is kept: updateDisplayControls hides it while a part is shown.
    if (i == 1)
      bondControls = controls;
  }
  auto* frame3 = new QWidget(mainToolBar);
  frame3->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  auto* titleRow = new QHBoxLayout(frame3);
  titleRow->setContentsMargins(6, 0, 0, 0);
  titleLabel = new QLabel(frame3);
  titleRow->addWidget(titleLabel);
  // The title and the status panels show comments and paths from files.
  titleLabel->setTextFormat(Qt::PlainText);
  QFont bold = titleLabel->font();
  bold.setBold(true);
  titleLabel->setFont(bold);
  QPalette teal = titleLabel->palette();
  teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
  titleLabel->setPalette(teal);
  // showTitle reads m_state.titleHint, which is still empty here.
  showTitle(QStringLiteral("tarvek"));
  mainToolBar->addWidget(frame3);

  typePanel = new CollapsibleFrame(QStringLiteral("<<  Select Type"), m_client);
  tubePanel = new CollapsibleFrame(QStringLiteral("<<  Nano - Tube"), m_client);
  conePanel = new CollapsibleFrame(QStringLiteral("<<  Nano - Cone"), m_client);
  distortionsPanel = new CollapsibleFrame(QStringLiteral("<<  Tube Distortions"), m_client);
  coordinatesPanel = new CollapsibleFrame(QStringLiteral("<<  Atom Coordinates"), m_client);
  // These heights become expandedHeight in setUpControls; layOutControls later restacks the panels
  // vertically and keeps only their left edges.
  place(typePanel, 120, 480, 3000, 705);
  place(tubePanel, 120, 1260, 3000, 1635);
  place(conePanel, 120, 3000, 3000, 1365);
  place(distortionsPanel, 120, 6060, 3000, 1665);
  place(coordinatesPanel, 120, 4410, 3000, 3000);
  for (auto* frame : {typePanel, tubePanel, conePanel, coordinatesPanel, distortionsPanel})
    frame->onCaptionClick = [this, frame] { panelClick(frame); };

  structureTypeList = new QComboBox(typePanel);
  place(structureTypeList, 120, 270, 1800, 330);
  structureTypeList->setToolTip(QStringLiteral("Choose Nano-Geometry"));
  materialList = new QComboBox(typePanel);
  place(materialList, 1965, 270, 930, 330);
  materialList->setToolTip(QStringLiteral("Choose Carbon or Boron-Nitride "));

  struct LabelSpec {
    int index;
    CollapsibleFrame* frame;
    int top;
    const char* caption;
  };
  // The first number is the fieldCaptions slot, not a Field value; slot 1 is the caption
  // setLengthCaptions rewrites.
  const LabelSpec labels[] = {{0, tubePanel, 330, "Chirality  (n, m)"},
                              {1, tubePanel, 630, "Tube length [A]"},
                              {2, tubePanel, 945, "Bond length [A]"},
                              {3, tubePanel, 1260, "MWNT"},
                              {5, conePanel, 360, "Disclination Angle"},
                              {6, conePanel, 660, "Cone height [A]"},
                              {7, conePanel, 990, "MWNC"},
                              {4, distortionsPanel, 270, "Z-distortion"},
                              {10, distortionsPanel, 630, "XY-distortion"},
                              {8, distortionsPanel, 960, "Twist [deg/A]"},
                              {9, distortionsPanel, 1275, "Bend"}};
  for (const auto& l : labels) {
    fieldCaptions[l.index] = new QLabel(QString::fromLatin1(l.caption), l.frame);
    place(fieldCaptions[l.index], 120, l.top, 1350, 255);
  }

  struct FieldSpec {
    int index;
    CollapsibleFrame* frame;
    int left, top, width;
    const char* hint;
    const char* text;
  };
  // Each first number is a Field value and the last string the starting text, so the window opens
  // on a (10, 0) tube of 25 Å with bond length 1.41 until a material sets its own.
  const FieldSpec fields[] = {{0, tubePanel, 1695, 270, 570, "Nanotube Index (n,..)", "10"},
                              {1, tubePanel, 2295, 270, 570, "Nanotube Index (..,m)", "0"},
                              {2, tubePanel, 1695, 585, 570, "Nano-Tube Length", "25"},
                              {3, tubePanel, 1695, 900, 570, "Graphene-Sheet Bond Length", "1.41"},
                              {4, tubePanel, 1695, 1215, 570, "Number of walls", "1"},
                              {5, tubePanel, 2295, 1215, 270, "(n,..) Increment per Wall", "2"},
                              {13, tubePanel, 2610, 1215, 270, "(..,m) Increment per Wall", "0"},
                              {7, conePanel, 1695, 615, 570, "Nano-Cone Height", "20"},
                              {8, conePanel, 1695, 930, 570, "Number of Stacked Nano-Cones", "1"},
                              {9, conePanel, 2295, 930, 570, "z-Translation per Cone", "5"},
                              {6, distortionsPanel, 1695, 270, 570, "Stretch Factor (0.5 to 10)", "1"},
                              {10, distortionsPanel, 1695, 585, 570, "Ellipse Ratio (0.5 to 20)", "1"},
                              {11, distortionsPanel, 1695, 900, 570, "Screw Distortion (0 to 50)", "0"},
                              {12, distortionsPanel, 1695, 1215, 570, "Bending Angle (0 to 90)", "0"}};
  for (const auto& f : fields) {
    parameterFields[f.index] = new QLineEdit(QString::fromLatin1(f.text), f.frame);
    place(parameterFields[f.index], f.left, f.top, f.width, 315);
    parameterFields[f.index]->setToolTip(QString::fromLatin1(f.hint));
  }

  autoCapBox = new QCheckBox(QStringLiteral("auto-cap"), tubePanel);
  place(autoCapBox, 1710, 30, 1020, 210);
  coneAngleList = new QComboBox(conePanel);
  place(coneAngleList, 1695, 285, 1170, 330);
  distortionsResetLabel = new QLabel(QStringLiteral("Off"), distortionsPanel);
  place(distortionsResetLabel, 2550, 15, 345, 225);
  distortionsResetLabel->setToolTip(QStringLiteral("Reset Values to 1,1,0,0"));
  distortionsResetLabel->setCursor(Qt::PointingHandCursor);
  distortionsResetLabel->installEventFilter(this);

  coordinateTable = new QTableView(coordinatesPanel);
  // Pixels, not twips; the table's x of 8 doubles as the margin layOutControls and fitPanelsToList
  // keep around it.
  coordinateTable->setGeometry(8, 20, 184, 160);
  coordinateTable->verticalHeader()->hide();
  // The callback lets the list widen every panel when its columns need more than the design width.
  m_coordinateList = new CoordinateList(*m_context, *coordinateTable,
                                        [this](int listWidth) { fitPanelsToList(listWidth); }, this);

  for (auto*& line : separatorLines) {
    line = new QFrame(m_client);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
  }

  statusFrame = new QFrame(m_client);
  statusFrame->setFrameShape(QFrame::StyledPanel);
  // The design's panel widths are least widths: a panel grows with its text,
  // and the first takes what the others leave.
  const int widths[] = {537, 96, 96, 96};
  auto* panels = new QHBoxLayout(statusFrame);
  panels->setContentsMargins(0, 1, 0, 1);
  panels->setSpacing(2);
  const char* const hints[] = {"<L> Preferences, <R> XYZ Summary",
                               "<L> Increase Atom Size, <R> Decrease Atom Size",
                               "<L> Increase Atom Size, <R> Decrease Atom Size",
                               "<L> Increase Bond Width, <R> Decrease Bond Width"};
  for (int i = 0; i < 4; ++i) {
    // The first panel shows saved paths: a long one keeps its file name in view.
    statusPanels[i] = i == 0 ? new PathLabel(statusFrame) : new QLabel(statusFrame);
    statusPanels[i]->setTextFormat(Qt::PlainText);
    statusPanels[i]->setFrameShape(QFrame::Panel);
    statusPanels[i]->setFrameShadow(QFrame::Sunken);
    statusPanels[i]->setMinimumWidth(widths[i]);
    statusPanels[i]->setToolTip(QString::fromLatin1(hints[i]));
    statusPanels[i]->setMargin(0);
    statusPanels[i]->setIndent(2);
    // Ignored lets the message panel shrink below its text, so a long message cannot push the
    // other panels out.
    if (i == 0)
      statusPanels[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    else
      statusPanels[i]->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    panels->addWidget(statusPanels[i], i == 0 ? 1 : 0);
  }
  // Only the height counts here: layOutControls sets the width and place on every resize.
  statusFrame->resize(848, 22);

  QWidget* viewWidget = m_view.widget();
  viewWidget->setParent(m_client);
  viewWidget->setFocusPolicy(Qt::StrongFocus);
  // Placed under the toolbar for now; layOutControls gives the final geometry.
  viewWidget->move(0, mainToolBar->sizeHint().height());
  viewWidget->show();

  // Changes made while the list is disabled, as in unit-cell mode, run nothing.
  connect(materialList, &QComboBox::currentIndexChanged, this, [this] {
    if (materialList->isEnabled())
      runCommand(m_platform, [this] { onMaterialChosen(); });
  });
  // The user's choice, also of the entry the list already shows: an
  // import's entry then opens its import once more. A command's change of
  // the list comes through chooseType.
  connect(structureTypeList, &QComboBox::activated, this, [this](int entry) { takeTypeChoice(entry); });
  new BusyInputGuard(m_platform.pump, m_platform.prompts,
                     {structureTypeList, materialList, coneAngleList, autoCapBox, displayBoxes[0], displayBoxes[1], sizeLists[0], sizeLists[1]}, this);
  nameControls();
  // ViewCommands is made first because the later objects take its address() and links(); each
  // object is parented to the window.
  m_viewCommands = new ViewCommands(*m_context,
                                    {menuBar(), viewMenu, mainToolBar, runCalculationButton, displayBoxes,
                                     sizeLists, titleLabel, tubePanel, statusFrame, statusPanels},
                                    *m_coordinateList, [this] { showPreferences(); }, *this, m_programFolder);
  m_fileCommands = new FileCommands(*m_context, *m_coordinateList, *menuBar(), viewMenu->menuAction(),
                                    *this, m_programFolder);
  m_specialCommands = new SpecialCommands(*m_context, *this, *menuBar(), *toolsMenu, *this,
                                          m_viewCommands->address("junction"), m_programFolder);
  m_outsidePrograms = new OutsidePrograms(*m_context, *toolsMenu, m_viewCommands->links(), *this);
  m_imageCommands = new ImageCommands(*m_context, *toolsMenu, *this,
                                      {[this] { m_options->hide(); }, [this] { showPreferences(); }});
  // PdfExport takes its pictures through m_imageCommands, so it is built after it.
  m_pdfExport = new PdfExport(*m_context, *m_imageCommands, m_viewCommands->address("home"),
                              m_viewCommands->address("junction"), this);
  m_helpCommands =
      new HelpCommands(*m_context, *helpMenu, m_viewCommands->links(), *this, m_programFolder);
  m_toolCommands = new ToolCommands(*m_context, *this, *toolsMenu, *this, m_viewCommands->address("virus"));
}

void MainWindow::nameControls()
{
  // Names such as "sizeList0" and "parameterField13" follow the array slots, so each control can
  // be found by name.
  const auto name = [](QObject* control, const char* text) { control->setObjectName(QLatin1String(text)); };
  const auto names = [](const auto& controls, const char* stem) {
    for (std::size_t i = 0; i < controls.size(); ++i)
      controls[i]->setObjectName(QLatin1String(stem) + QString::number(i));
  };
  name(mainToolBar, "mainToolBar");
  name(typePanel, "typePanel");
  name(tubePanel, "tubePanel");
  name(conePanel, "conePanel");
  name(coordinatesPanel, "coordinatesPanel");
  name(distortionsPanel, "distortionsPanel");
  name(structureTypeList, "structureTypeList");
  name(materialList, "materialList");
  name(coneAngleList, "coneAngleList");
  names(sizeLists, "sizeList");
  names(displayBoxes, "displayBox");
  name(bondControls, "bondControls");
  name(autoCapBox, "autoCapBox");
  names(parameterFields, "parameterField");
  names(fieldCaptions, "fieldCaption");
  name(distortionsResetLabel, "distortionsResetLabel");
  name(titleLabel, "titleLabel");
  name(coordinateTable, "coordinateTable");
  names(statusPanels, "statusPanel");
  name(statusFrame, "statusFrame");
  names(separatorLines, "separatorLine");
  name(runCalculationButton, "runCalculationButton");
  name(viewMenu, "viewMenu");
  name(toolsMenu, "toolsMenu");
  name(helpMenu, "helpMenu");
}

void MainWindow::buildSettingsMenus()
{
  toolsMenu = menuBar()->addMenu(QStringLiteral("&Tools"));
  connect(addToolItem(*toolsMenu, ToolItem::Preferences, QStringLiteral("&Preferences ...")),
          &QAction::triggered, this, [this] { showPreferences(); });
  helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
  // Clear Settings runs through runCommand like the other user commands.
  helpMenu->addAction(QStringLiteral("Clear Settings"), this,
                     [this] { runCommand(m_platform, [this] { clearSettings(); }); });
}

// The options window first, so the load can fill its controls.
void MainWindow::loadPreferences()
{
  // Preferences start blank; the options window made next and the stored settings then fill them.
  m_preferences = blankPreferences();
  m_options = new OptionsWindow(*m_context, [this] { saveSettings(); }, this);
  // protrudeDz is taken from the options window's third general field as it stands before
  // loadSettings runs.
  m_preferences.protrudeDz = optionNumber(m_options->generalFields[2]->text().toStdString());
  m_settings = std::make_unique<SettingsContext>(
      SettingsContext{m_preferences, m_platform.settings, *m_options, m_startup.styledButtonsMarker,
                      QCoreApplication::applicationFilePath().toStdString(), [this] {
                        // The placement callback reports 1 when minimized, 2 when maximized and 0
                        // otherwise, with the frame's place and the inner size.
                        const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
                        return WindowPlacement{x(), y(), width(), height(), state};
                      }});
  loadSettings(*m_settings);
  // The available area of every screen is passed so the stored place is judged against them; when
  // no placement comes back, the size set in the constructor stays.
  std::vector<ScreenArea> screens;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect r = screen->availableGeometry();
    screens.push_back({r.x(), r.y(), r.width(), r.height()});
  }
  // Stored as the frame's place and the inner size, as x() and width() give them.
  if (const auto placement = restorablePlacement(m_platform.settings.read("WNDO"), screens)) {
    move(placement->left, placement->top);
    resize(placement->width, placement->height);
  }
}

void MainWindow::showPreferences()
{
  m_options->show();
  m_options->raise();
  m_options->activateWindow();
  // Set on every show, also for a window that is already open.
  m_state.optionsWindowOpen = true;
}

void MainWindow::clearSettings()
{
  Prompts& prompts = m_platform.prompts;
  if (!prompts.yesNo("Reset every setting to its default?", {}, MessageIcon::Question))
    return;
  tarvek::clearSettings(*m_settings);
  const bool kept = m_platform.settings.sync();
  // The view shows the default colours before the user reads what changed.
  applyPreferences();
  // The result of sync chooses the message: when the store could not be written, its location is
  // named.
  if (kept)
    prompts.message(kSettingsClearedText, {}, MessageIcon::Information);
  else
    prompts.message(settingsNotSavedMessage(m_platform.settings.location()), {},
                    MessageIcon::Exclamation);
}

void MainWindow::showHelp(std::int32_t)
{
  // The topic number is ignored; help always opens the same way.
  m_helpCommands->showHelp();
}

PictureSave MainWindow::writeViewPicture(const std::string& mode, const std::string& fileName, float quality)
{
  return m_imageCommands->writeViewPicture(mode, fileName, quality);
}

void MainWindow::saveSettings()
{
  tarvek::saveSettings(*m_settings);
}

void MainWindow::setUpControls()
{
  // Preferences come first: setLengthCaptions reads the unit-cell option, and the image commands'
  // hide needs the options window.
  loadPreferences();
  if (m_startup.styledButtons)
    enableButtonHover(this);
  setLengthCaptions();
  m_scene->selectRotatingDrags();
  loadMaterialList();
  // With 1 the coordinate list gets its empty-only fill while nothing has been built yet.
  m_seams.fillXyzList(1);

  {
    // Blocked so filling the list starts no rebuild; entry 3 is "240", which buildStructure turns
    // into (3 + 1) × 60 = 240 degrees.
    const QSignalBlocker block(coneAngleList);
    for (const char* item : {"60", "120", "180", "240", "300"})
      coneAngleList->addItem(QString::fromLatin1(item));
    coneAngleList->setCurrentIndex(3);
  }
  // Taken from the design heights before collapsing, so panelClick and showPanelsForType can open
  // the panels to full size later.
  typePanel->expandedHeight = typePanel->height();
  tubePanel->expandedHeight = tubePanel->height();
  conePanel->expandedHeight = conePanel->height();
  distortionsPanel->expandedHeight = distortionsPanel->height();
  // The cone and distortion panels start collapsed, their arrows turned to ">>".
  for (auto* frame : {conePanel, distortionsPanel}) {
    frame->resize(frame->width(), CollapsibleFrame::kCollapsedHeight);
    frame->setCaption(frame->caption().replace(QStringLiteral("<<"), QStringLiteral(">>")));
  }
  initElements(m_model);
  for (auto* list : sizeLists) {
    const QSignalBlocker block(list);
    // Items run from 10% to 200% in steps of 10, so entry i stands for (i + 1) × 10%; entry 4 is
    // "50%", matching the 0.5 scales set below.
    for (int p = 10; p <= 200; p += 10)
      list->addItem(QString::number(p) + QLatin1Char('%'));
    list->setCurrentIndex(4);
  }
  m_display.bondWidthScale = 0.5f;
  m_display.atomRadiusScale = 0.5f;
  // The cone panel is hidden for the default tube type; showPanelsForType shows it for cones.
  conePanel->resize(conePanel->width(), 0);
  conePanel->hide();
  for (const TypeListEntry& entry : kTypeList)
    structureTypeList->addItem(QString::fromLatin1(entry.caption));
  // setCurrentIndex does not emit activated, so choosing the tube here runs no type command.
  structureTypeList->setCurrentIndex(typeEntryOfKind(StructureKind::Tube));
  structureTypeList->setEnabled(true);
  // The type panel starts 4 pixels under the toolbar; layOutControls stacks the others from here.
  m_typePanelTop = mainToolBar->sizeHint().height() + 4;
  layOutControls();
  // Needs the import menu that FileCommands made in buildControls.
  m_specialCommands->buildPartLibraryMenu(*m_fileCommands->importMenu);
  // Builds the first structure, with the view reset.
  runCalculation();
}

void MainWindow::loadMaterialList()
{
  MaterialList list = loadMaterialFile(m_programFolder + "tarvek.dat");
  // The message is shown, but whatever materials were read are still used, possibly none.
  if (!list.message.empty())
    m_platform.prompts.message(list.message, {}, MessageIcon::Exclamation);
  m_materials = std::move(list.materials);
  {
    // Blocked while filling, so onMaterialChosen runs exactly once, below, for entry 0.
    const QSignalBlocker block(materialList);
    materialList->clear();
    for (const auto& m : m_materials)
      materialList->addItem(toQString(m.item()));
    materialList->setCurrentIndex(0);
  }
  onMaterialChosen();
}

void MainWindow::onMaterialChosen()
{
  const int i = materialList->currentIndex();
  // Guards the −1 of an empty list and any index beyond the loaded materials.
  if (i < 0 || i >= static_cast<int>(m_materials.size()))
    return;
  const Material& material = m_materials[i];
  // The material's bond length replaces the field's text; its two symbols choose the elements of
  // the two sites.
  parameterFields[kBondLengthField]->setText(toQString(plainNumber(material.bondLength)));
  m_state.atomTypeLabel1 = material.symbol1;
  m_state.atomTypeLabel2 = material.symbol2;
  m_model.siteElement1 = elementIndex(m_model, material.symbol1, *m_scene, m_random);
  m_model.siteElement2 = elementIndex(m_model, material.symbol2, *m_scene, m_random);
  const StructureSource source = m_state.shownFrom;
  const bool readFromFile = source == StructureSource::XyImport
                            || source == StructureSource::FullereneLibrary
                            || source == StructureSource::Junction || isCoordinateImport(source);
  // A structure read from a file keeps its atoms; a built one is rebuilt without resetting the
  // view, but not before the window is shown, since setUpControls' first runCalculation builds it.
  if (!readFromFile && isVisible())
    calculate(false);
}

void MainWindow::selectTypeForBuild(int entry)
{
  // The flag is true only while chooseType runs and is put back afterwards, also on a throw; while
  // it is true, onStructureTypeChosen leaves the model's tube variant as it is.
  const QScopedValueRollback keepVariant(m_typeForSpecialBuild, true);
  chooseType(entry);
}

int MainWindow::typeEntry() const
{
  return structureTypeList->currentIndex();
}

void MainWindow::chooseType(int entry)
{
  // Only a different entry acts; the user's own choice of the same import entry reaches
  // takeTypeChoice directly.
  if (entry != structureTypeList->currentIndex())
    takeTypeChoice(entry);
}

void MainWindow::takeTypeChoice(int entry)
{
  // The previous entry is read before selectTypeQuietly overwrites it, so a refused or cancelled
  // change can put it back.
  const int previous = m_shownTypeEntry;
  selectTypeQuietly(entry);
  const StructureKind kind = kindOfTypeEntry(entry);
  const bool import = kind == StructureKind::Fullerene || kind == StructureKind::CoordinateImport;
  // A disabled list runs nothing; the same entry runs again only for the two imports, which then
  // open their import anew.
  if (structureTypeList->isEnabled() && (entry != previous || import))
    runCommand(m_platform, [this, previous] { onStructureTypeChosen(previous); });
}

void MainWindow::setTitle(const std::string& text)
{
  showTitle(toQString(text));
}

void MainWindow::onStructureTypeChosen(int previousEntry)
{
  const StructureKind kind = kindOfTypeEntry(structureTypeList->currentIndex());
  // An import's entry opens its import; a cancelled one leaves the list
  // naming what is shown.
  if (kind == StructureKind::Fullerene || kind == StructureKind::CoordinateImport) {
    // Both imports report whether a file was read.
    const bool read = kind == StructureKind::Fullerene ? m_fileCommands->importFullerene()
                                                       : m_fileCommands->importXmolData(StructureSource::XyzImport);
    if (!read)
      selectTypeQuietly(previousEntry);
    showPanelsForType();
    return;
  }
  // A type chosen over an import is built once the user leaves the import.
  const StructureSource source = m_state.shownFrom;
  // A built kind chosen over an import or a fullerene file asks first; a virus cage is shown
  // without leaving.
  if (kind != StructureKind::VirusCage
      && (isImportMode(source) || source == StructureSource::FullereneLibrary)) {
    const char* question = isCoordinateImport(source) ? "Leave Xmol Import Mode?" : "Leave Import Mode?";
    if (!m_platform.prompts.yesNo(question, {}, MessageIcon::Question)) {
      selectTypeQuietly(previousEntry);
      return;
    }
    setSource(StructureSource::Built);
  }
  // The chosen type is built on its own: a bundle, a wall list, stacked
  // cones or a capped preset of the type before ends here.
  if (!m_typeForSpecialBuild)
    m_model.tubeVariant = TubeVariant::Single;
  showPanelsForType();
  if (kind == StructureKind::VirusCage) {
    m_toolCommands->showVirusWindow();
    return;
  }
  m_toolCommands->leaveVirusMode();
  // The bucky ball gets no material choice: the list is disabled for it.
  materialList->setEnabled(kind != StructureKind::BuckyBall);
  calculate(false);
}

void MainWindow::selectTypeQuietly(int entry)
{
  structureTypeList->setCurrentIndex(entry);
  m_shownTypeEntry = entry;
}

void MainWindow::setSource(StructureSource source)
{
  // Worked out before partsFlag changes; the display controls are restored only when a part gives
  // way to a source that is not one.
  const bool leavingPart = m_model.partsFlag && !typesAreElements(source);
  m_state.shownFrom = source;
  m_model.partsFlag = typesAreElements(source);
  if (leavingPart)
    updateDisplayControls();
  // Every source other than a virus cage ends virus mode.
  if (source != StructureSource::VirusCage)
    m_toolCommands->leaveVirusMode();
}

void MainWindow::leaveImport()
{
  setSource(StructureSource::Built);
  // A shown part names itself in the list, no entry.
  const StructureKind listed = kindOfTypeEntry(structureTypeList->currentIndex());
  if (listed == StructureKind::None || isFilledFromOutside(listed)) {
    selectTypeQuietly(typeEntryOfKind(StructureKind::Tube));
    showPanelsForType();
  }
}

double MainWindow::field(int index) const
{
  // Every field getter parses the current text with fieldNumber; buildStructure corrects the texts
  // through checkFields before reading them.
  return fieldNumber(parameterFields[index]->text().toStdString());
}

double MainWindow::chiralityN() const
{
  return field(kChiralityNField);
}

double MainWindow::chiralityM() const
{
  return field(kChiralityMField);
}

double MainWindow::tubeLength() const
{
  return field(kTubeLengthField);
}

std::string MainWindow::tubeLengthText() const
{
  // The trimmed text as typed, unlike tubeLength's parsed number.
  return parameterFields[kTubeLengthField]->text().trimmed().toStdString();
}

double MainWindow::bondLength() const
{
  return field(kBondLengthField);
}

double MainWindow::wallCount() const
{
  return field(kWallCountField);
}

double MainWindow::wallIncrementN() const
{
  return field(kWallIncrementNField);
}

double MainWindow::wallIncrementM() const
{
  return field(kWallIncrementMField);
}

double MainWindow::coneHeight() const
{
  return field(kConeHeightField);
}

double MainWindow::stackedConeCount() const
{
  return field(kStackedConesField);
}

double MainWindow::coneTranslation() const
{
  return field(kConeTranslationField);
}

void MainWindow::setChirality(int n, int m)
{
  parameterFields[kChiralityNField]->setText(QString::number(n));
  parameterFields[kChiralityMField]->setText(QString::number(m));
}

void MainWindow::setWallIncrementN(int increment)
{
  parameterFields[kWallIncrementNField]->setText(QString::number(increment));
}

QString MainWindow::typeText() const
{
  return structureTypeList->currentText();
}

void MainWindow::checkFields()
{
  ParameterFields texts;
  // All 14 fields, one per Field value.
  for (int i = 0; i < 14; ++i)
    texts[i] = parameterFields[i]->text().toStdString();
  ParameterContext context;
  context.structureKind = m_model.structureKind;
  context.tubeVariant = m_model.tubeVariant;
  context.unitCellMode = m_model.unitCellMode;
  context.autoCapTicked = autoCapBox->isChecked();
  context.mwntIndices = m_model.mwntIndices;
  const ParameterCheck check = tarvek::checkParameterFields(texts, context);
  for (int i = 0; i < 14; ++i) {
    // Only texts the check changed are written back.
    if (texts[i] != check.fields[i])
      parameterFields[i]->setText(toQString(check.fields[i]));
  }
  // Distortions are off unless the check returns a set, whose values then all replace the model's.
  m_model.distortionActive = false;
  if (check.distortions) {
    const DistortionSettings& d = *check.distortions;
    m_model.stretchFactor = d.stretchFactor;
    m_model.ellipseRatio = d.ellipseRatio;
    m_model.twistRate = d.twistRate;
    m_model.bendAngle = d.bendAngle;
    m_model.distortionActive = d.distortionActive;
    m_model.wideBondWindow = d.wideBondWindow;
  }
  // The long-tube notice is a plain message; the build goes on.
  if (check.longTubeMessageDue)
    m_platform.prompts.message(kLongTubeMessage, {}, MessageIcon::None);
}

void MainWindow::runCalculation()
{
  runCommand(m_platform, [this] { calculate(true); });
}

void MainWindow::calculate(bool resetView)
{
  // The wait cursor is held for the whole calculation.
  WaitCursor wait(m_platform.prompts);
  const OneBondQuestion once(m_model);
  Prompts& prompts = m_platform.prompts;
  const int tubeEntry = typeEntryOfKind(StructureKind::Tube);
  const StructureSource source = m_state.shownFrom;
  // A list of walls is always a tube, whatever is shown.
  if (m_model.tubeVariant == TubeVariant::WallList && !isCoordinateImport(source)
      && structureTypeList->currentIndex() != tubeEntry) {
    // A wall list forces the tube entry unless a coordinate import is shown.
    selectTypeQuietly(tubeEntry);
    showPanelsForType();
    m_toolCommands->leaveVirusMode();
  }
  // Leaving an import builds the type the list names, a tube where it names
  // an import; a coordinate import always gives way to a tube.
  if (isCoordinateImport(source)) {
    if (!prompts.yesNo("Leave Xmol Import Mode?", {}, MessageIcon::Question)) {
      // Refusing reopens the last Xmol file quietly; if a coordinate import is shown afterwards,
      // the source is set back to the one it had.
      m_seams.openXMOL(m_state.lastXmolFile, true);
      if (isCoordinateImport(m_state.shownFrom))
        setSource(source);
      return;
    }
    // Leaving any import drops special variants; leaveImport then names the tube when the list
    // named nothing buildable.
    m_model.tubeVariant = TubeVariant::Single;
    leaveImport();
    if (structureTypeList->currentIndex() != tubeEntry) {
      selectTypeQuietly(tubeEntry);
      showPanelsForType();
    }
  } else if (refreshTitle(false) || source == StructureSource::FullereneLibrary) {
    // Reached through refreshTitle(false), which redraws title and status and reports import mode.
    if (!prompts.yesNo("Leave Import Mode?", {}, MessageIcon::Question))
      return;
    m_model.tubeVariant = TubeVariant::Single;
    leaveImport();
  }
  // From here the source is Built, except for a cage shown while the cage entry is chosen.
  resetImportMode();
  const StructureKind listed = kindOfTypeEntry(structureTypeList->currentIndex());
  // Without a view reset, a type filled from outside is shown again rather than built.
  if (!resetView && isFilledFromOutside(listed)) {
    showImported();
    return;
  }

  // Last-build figures are zeroed so a failed build shows none of the previous structure's
  // numbers.
  m_model.lastBondCount = 0;
  m_model.lastTubeRadius = 0.0f;
  m_model.lastTubeDiameter = 0.0f;
  m_model.lastSheetWidth = 0.0f;
  m_model.tubeDiameter = 0.0f;
  m_display.atomsShown = displayBoxes[0]->isChecked();
  m_display.bondsShown = displayBoxes[1]->isChecked();
  // Stops counted from here feed escapeNote at the end.
  const long stopsBefore = m_platform.abort.stops();
  m_model.structureKind = listed;
  // The −1 of an empty list becomes material 0.
  m_model.materialIndex = static_cast<std::int16_t>(std::max(0, materialList->currentIndex()));
  m_model.unitCellMode = m_preferences.option(OptionFlag::UnitCellLengths);
  m_model.placementX = m_model.placementY = m_model.placementZ = 0.0f;

  // buildStructure may loop and ask questions before it returns.
  buildStructure();

  // Large sheets: orthographic, with atoms, before the hand-over so the
  // atoms are drawn.
  if (m_model.sheetCount > 3000 && !m_display.orthoProjection) {
    // The orthoProjection test keeps an already orthographic view from being flipped back.
    toggleProjection();
    if (!m_display.atomsShown) {
      displayBoxes[0]->setChecked(true);
      m_display.atomsShown = true;
    }
  }

  m_scene->clearScene();
  m_scene->setBackground();
  // setData(false) hands the model to the scene; the variant builders below then build on the
  // single structure.
  setData(false);
  const StructureKind kind = m_model.structureKind;
  // Multi-wall tubes, stacked cones, bundles and wall lists are completed through the seams, which
  // SpecialCommands fills unless the caller set them.
  switch (m_model.tubeVariant) {
  case TubeVariant::MultiWall:
    if (kind == StructureKind::Tube)
      m_seams.buildMultiWallTube();
    else if (kind == StructureKind::Cone)
      m_seams.buildStackedCones();
    break;
  case TubeVariant::Bundle:
    m_seams.makeTubeBundle();
    break;
  case TubeVariant::WallList:
    if (kind == StructureKind::Tube)
      m_seams.buildCustomMultiWall();
    break;
  default:
    break;
  }
  // The builders may move the placement; it is zeroed again before framing.
  m_model.placementX = m_model.placementY = m_model.placementZ = 0.0f;
  // Run and Enter reset the zoom; other rebuilds frame the new structure instead.
  if (resetView)
    m_scene->zoomReset(0);
  else
    m_scene->frameStructure();

  // A long tube is built without bonds; the status says so and how to get them.
  const bool unbonded =
      kind == StructureKind::Tube && m_model.tubeLength >= kBondedTubeLengthLimit && m_scene->drawnBondCount == 0;
  m_context->showDrawnCounts();
  // Only a tube at or above kBondedTubeLengthLimit with no drawn bond counts as unbonded; its bond
  // panel then reads "No Bonds".
  if (unbonded)
    showBondText("No Bonds");
  std::string description;
  // A tube's line carries its two indexes and last diameter through the "0.0##" mask, a sheet's
  // its width.
  if (kind == StructureKind::Tube)
    description = "(" + std::to_string(m_model.tubeN) + "," + std::to_string(m_model.tubeM) +
                  ") Tube Diameter " + formatWithMask(m_model.lastTubeDiameter, "0.0##") + " A";
  else if (kind == StructureKind::TubeSheet)
    description = "Sheet Width " + formatWithMask(m_model.lastSheetWidth, "0.0##") + " A";
  if (unbonded)
    description += "  -  no bonds at 500 A and more: Tools > Recalculate Bonds";
  showMessage(escapeNote(stopsBefore, description));
  m_seams.fillXyzList(0);
  // Pumps events so the new picture and status show before returning.
  m_platform.pump.pumpEvents();
}

void MainWindow::buildStructure()
{
  Prompts& prompts = m_platform.prompts;
  AbortToken& abort = m_platform.abort;
  // Loops until a build is accepted: a too long tube resets the length field and is built again.
  for (;;) {
    checkFields();
    const StructureKind kind = m_model.structureKind;
    // Imports are not built here.
    if (isFilledFromOutside(kind))
      return;
    // bondCount is zeroed before each build so a zero afterwards means this build made no bonds.
    m_model.bondCount = 0;
    if (kind == StructureKind::BuckyBall) {
      buildC60(m_model);
      findBonds(m_model, prompts, abort);
      return;
    }
    const bool tube = kind == StructureKind::Tube || kind == StructureKind::TubeSheet;
    if (tube) {
      // Wall settings are rounded to 16-bit integers; a wall list takes its count from the list
      // itself.
      m_state.wallCount = roundToInt16(wallCount());
      m_state.wallIncrementN = roundToInt16(wallIncrementN());
      m_state.wallIncrementM = roundToInt16(wallIncrementM());
      if (m_model.tubeVariant == TubeVariant::WallList)
        m_state.wallCount = m_model.mwntCount;
      // Two or more walls turn a single tube into a multi-wall one, which calculate then
      // completes.
      if (m_model.tubeVariant == TubeVariant::Single && m_state.wallCount >= 2)
        m_model.tubeVariant = TubeVariant::MultiWall;
      const std::int16_t n = roundToInt16(chiralityN());
      const std::int16_t m = roundToInt16(chiralityM());
      const float a = static_cast<float>(bondLength());
      // A count of cells far beyond the display limit is asked about before
      // the build, which then runs only to save it.
      if (m_model.unitCellMode && unitCellTubeOverlong(n, m, roundToInt32(tubeLength()), a)) {
        if (prompts.yesNo(kOverlongQuestion, {}, MessageIcon::Information)) {
          buildTubes(m_model, n, m, static_cast<float>(tubeLength()), a, prompts, abort);
          saveOverlongStructure();
        }
        // Either answer sets one cell and loops, so the next pass builds a short tube.
        parameterFields[kTubeLengthField]->setText(QStringLiteral("1"));
        continue;
      }
      buildTubes(m_model, n, m, static_cast<float>(tubeLength()), a, prompts, abort);
    } else {
      // For cones the wall count is the stacked count, and wallIncrementN carries the translation
      // per cone.
      m_state.wallCount = roundToInt16(stackedConeCount());
      m_state.wallIncrementN = static_cast<float>(coneTranslation());
      if (m_model.tubeVariant == TubeVariant::Single && m_state.wallCount >= 2)
        m_model.tubeVariant = TubeVariant::MultiWall;
      // The list entry gives the angle: entry 0 is 60 degrees, entry 4 is 300.
      buildCone(m_model, static_cast<float>((coneAngleList->currentIndex() + 1) * 60),
                static_cast<float>(coneHeight()), static_cast<float>(bondLength()), 0.0f);
      createBonds(m_model, 0.0f, 0.0f, prompts, abort);
    }
    // Non-tubes and tubes up to 500 Å are accepted.
    if (!tube || m_model.tubeLength <= 500.0f) {
      // A non-tube left with no bonds gets a second search when bondBuild holds a yes answer.
      if (kind != StructureKind::Tube && m_model.bondCount == 0 && m_model.bondBuild
          && m_model.bondBuild->answer.value_or(false))
        createBonds(m_model, 0.0f, 0.0f, prompts, abort);
      return;
    }
    // An over-long tube built by length is offered for saving; the field is reset to 1 cell or 25
    // Å and the loop builds again.
    if (prompts.yesNo(kOverlongQuestion, {}, MessageIcon::Information))
      saveOverlongStructure();
    parameterFields[kTubeLengthField]->setText(m_model.unitCellMode ? QStringLiteral("1") : QStringLiteral("25"));
  }
}

void MainWindow::saveOverlongStructure()
{
  // Only a failure is reported; a cancelled save says nothing.
  if (m_seams.saveCoordinatesAs() == SaveOutcome::Failed)
    m_platform.prompts.message("The coordinates were not saved.", {}, MessageIcon::Exclamation);
}

void MainWindow::setData(bool noFill)
{
  m_context->setData(noFill);
}

void MainWindow::rebuildScene()
{
  m_scene->clearScene();
  m_scene->setBackground();
  setData(true);
}

void MainWindow::showImported()
{
  WaitCursor wait(m_platform.prompts);
  const long stopsBefore = m_platform.abort.stops();
  const StructureSource source = m_state.shownFrom;
  // The leave question is asked only outside coordinate imports, and refreshTitle also redraws the
  // title; a refusal leaves everything as shown.
  if (!isCoordinateImport(source) && refreshTitle(false) &&
      !m_platform.prompts.yesNo("Leave Import Mode?", {}, MessageIcon::Question))
    return;
  // Junctions and parts become Built; their atoms stay.
  if (source == StructureSource::Junction || typesAreElements(source))
    setSource(StructureSource::Built);
  updateDisplayControls();
  // A virus cage keeps the bonds its builder made: a search over all atoms
  // would also bond the twelve icosahedron corners to the cage and move the
  // edge rods onto the wrong bonds.
  if (!isCoordinateImport(source) && m_model.structureKind != StructureKind::VirusCage)
    findImportedBonds(m_model, m_platform.prompts, m_platform.abort);
  drawLoaded();
  std::string description;
  if (m_model.structureKind == StructureKind::Tube)
    description = "Tube Diameter " + formatWithMask(m_model.lastTubeDiameter, "0.0##") + " A";
  else if (m_model.structureKind == StructureKind::TubeSheet)
    description = "Sheet Width " + formatWithMask(m_model.lastSheetWidth, "0.0##") + " A";
  showMessage(escapeNote(stopsBefore, description));
  m_platform.pump.pumpEvents();
}

void MainWindow::showLoaded()
{
  // Title and status come first so the list's placeholder can copy the title.
  setTitleAndStatus();
  updateDisplayControls();
  // A part or atom table has no entry of its own: the list names it as the
  // title does, and any entry chosen then is a change.
  if (typesAreElements(m_state.shownFrom)) {
    structureTypeList->setPlaceholderText(titleText());
    // −1 shows the placeholder; any entry the user then picks differs from m_shownTypeEntry and
    // counts as a change.
    selectTypeQuietly(-1);
  }
  drawLoaded();
}

void MainWindow::drawLoaded()
{
  m_context->showAfresh();
  // A junction is counted as drawn; a file read shows its own counts, and a
  // part its elements in place of bonds.
  const StructureSource source = m_state.shownFrom;
  if (source == StructureSource::Junction)
    return;
  // The atom count, then the bond count or, for a part, its element text.
  showAtomCount(m_model.atomCount);
  if (typesAreElements(source))
    showBondText(m_state.importedElements);
  else
    showBondCount(m_model.bondCount);
}

void MainWindow::showAtomsAndBonds()
{
  // The boxes' handlers do nothing while the boxes are disabled.
  for (QCheckBox* box : displayBoxes) {
    box->setEnabled(false);
    box->setChecked(true);
  }
  m_display.atomsShown = true;
  m_display.bondsShown = true;
  for (QCheckBox* box : displayBoxes)
    box->setEnabled(true);
}

std::string MainWindow::title() const
{
  return titleText().toStdString();
}

std::string MainWindow::materialName() const
{
  return materialList->currentText().toStdString();
}

int MainWindow::materialEntry() const
{
  return materialList->currentIndex();
}

void MainWindow::selectType(int entry) { selectTypeQuietly(entry); }

std::string MainWindow::escapeNote(long stopsBefore, const std::string& description) const
{
  return m_context->escapeNote(stopsBefore, description);
}

bool MainWindow::refreshTitle(bool skipTitle)
{
  // Import mode is read before the title is redrawn and returned either way.
  const bool importMode = isImportMode(m_state.shownFrom);
  if (!skipTitle)
    setTitleAndStatus();
  return importMode;
}

void MainWindow::setTitleAndStatus()
{
  std::string title;
  std::string link;
  std::string hint;
  // Each source sets title, link and hint; Built leaves all three empty.
  switch (m_state.shownFrom) {
  case StructureSource::StructurePart:
  case StructureSource::AtomTable:
    title = m_state.captionOverride;
    link = hint = m_viewCommands->address("parts");
    break;
  case StructureSource::Junction:
    title = "CoNTub: " + m_state.junctionTitle;
    link = hint = m_viewCommands->address("junction");
    break;
  case StructureSource::XyImport:
    title = "XY - Import";
    link = m_state.xyFileName;
    hint = "View " + m_state.xyFileName;
    break;
  case StructureSource::XmolImport:
  case StructureSource::XyzImport:
    title = "XMOL: " + m_state.xmolComment;
    link = m_state.lastXmolFile;
    hint = "View " + m_state.lastXmolFile;
    break;
  case StructureSource::FullereneLibrary:
    title = typeText().toStdString() + " - " +
            fileNamePart(withoutExtension(m_state.lastFullereneFile));
    link = m_state.lastFullereneFile;
    hint = "View " + m_state.lastFullereneFile;
    break;
  case StructureSource::VirusCage:
    title = m_state.virusTitle;
    break;
  case StructureSource::Built:
    break;
  }
  if (title.empty())
    title = typeText().toStdString();
  // The hint is stored before showTitle, which passes it to the label as its hint.
  m_state.titleHint = hint;
  showTitle(toQString(title));
  titleLabel->unsetCursor();
  m_state.titleLink = link;
  // In import mode the title is repeated in the message panel.
  if (refreshTitle(true))
    showMessage(title);
}

void MainWindow::updateDisplayControls()
{
  const bool parts = m_model.partsFlag;
  displayBoxes[0]->setEnabled(!parts);
  bondControls->setVisible(!parts);
  if (parts) {
    // The look is remembered only once, so two parts in a row still bring back the look from
    // before the first.
    if (!m_lookBeforePart)
      m_lookBeforePart = LookBeforePart{sizeLists[0]->currentIndex(), displayBoxes[0]->isChecked(),
                                        m_display.orthoProjection};
    if (!m_display.atomsShown)
      displayBoxes[0]->setChecked(true);
    m_display.atomRadiusScale = 1.0f;
    const QSignalBlocker block(sizeLists[0]);
    // Entry 9 is "100%", matching the 1.0 scale; the signal is blocked so no size handler runs.
    sizeLists[0]->setCurrentIndex(kPartRadiusEntry);
    m_display.orthoProjection = true;
    m_display.bondsShown = false;
    m_display.atomsShown = true;
    m_model.bondCount = 0;
  } else {
    restoreLookBeforePart();
    // Entry to scale: entry 4 gives (4 + 1) × 0.1 = 0.5.
    m_display.atomRadiusScale = static_cast<float>((sizeLists[0]->currentIndex() + 1) * 0.1);
  }
}

void MainWindow::restoreLookBeforePart()
{
  if (!m_lookBeforePart)
    return;
  // exchange clears the saved look, so it is restored only once.
  const LookBeforePart before = *std::exchange(m_lookBeforePart, std::nullopt);
  // The size entry is put back only while it still shows the part's 100%; a size the user chose
  // meanwhile stays.
  if (sizeLists[0]->currentIndex() == kPartRadiusEntry) {
    const QSignalBlocker block(sizeLists[0]);
    sizeLists[0]->setCurrentIndex(before.radiusEntry);
  }
  // Atoms are unticked only if they were unticked before; the display then follows both boxes.
  if (!before.atomsChecked) {
    const QSignalBlocker block(displayBoxes[0]);
    displayBoxes[0]->setChecked(false);
  }
  m_display.atomsShown = displayBoxes[0]->isChecked();
  m_display.bondsShown = displayBoxes[1]->isChecked();
  // Perspective comes back only if the view was in perspective before the part.
  if (!before.ortho && m_display.orthoProjection) {
    m_display.orthoProjection = false;
    m_view.restoreHostProjection();
    m_scene->resize();
  }
}

void MainWindow::resetImportMode()
{
  // A cage stays shown while its entry is chosen; anything else is built.
  const bool cageListed =
      kindOfTypeEntry(structureTypeList->currentIndex()) == StructureKind::VirusCage;
  if (m_state.shownFrom != StructureSource::VirusCage || !cageListed)
    setSource(StructureSource::Built);
  updateDisplayControls();
}

void MainWindow::toggleProjection()
{
  m_display.orthoProjection = !m_display.orthoProjection;
  if (m_display.orthoProjection) {
    // The orthographic view starts from zoom 0; the perspective branch restores the host's
    // projection and asks for a repaint.
    m_scene->zoom = 0.0f;
    m_scene->zoomOrtho();
  } else {
    m_scene->resize();
    m_view.restoreHostProjection();
    m_scene->scheduleRepaint();
  }
  // Both branches end with a resize and a message drawn at once.
  m_scene->resize();
  showMessageNow(m_display.orthoProjection ? "Orthonormal Projection" : "Perspective Projection");
  m_platform.pump.pumpEvents();
}

void MainWindow::showTitle(const QString& title)
{
  // showElided shortens what is shown; titleText gives back the whole title.
  showElided(*titleLabel, title, toQString(m_state.titleHint));
}

QString MainWindow::titleText() const
{
  return elidedWhole(*titleLabel);
}

void MainWindow::showMessage(const std::string& text)
{
  statusPanels[0]->setText(toQString(text));
}

void MainWindow::showMessageNow(const std::string& text)
{
  showMessage(text);
  // repaint draws at once, so messages show during long work that pumps no events.
  statusPanels[0]->repaint();
}

void MainWindow::showSaved(const std::string& path)
{
  showMessage(savedText(path));
}

void MainWindow::showNotSaved()
{
  // The declined text is derived from what the panel already shows.
  statusPanels[0]->setText(toQString(declinedSaveText(statusPanels[0]->text().toStdString())));
}

void MainWindow::showAtomRadius()
{
  statusPanels[1]->setText(QStringLiteral("Atom Radius ") +
                       toQString(formatWithMask(m_display.atomRadiusScale, "0%")));
}

void MainWindow::showAtomCount(std::int64_t count)
{
  statusPanels[2]->setText(QString::number(count) + QStringLiteral(" Atoms"));
}

void MainWindow::showSiteCount(std::int64_t count)
{
  statusPanels[2]->setText(QString::number(count) + QStringLiteral(" Sites"));
}

void MainWindow::showBondCount(std::int64_t count)
{
  statusPanels[3]->setText(QString::number(count) + QStringLiteral(" Bonds"));
}

void MainWindow::showBondText(const std::string& text)
{
  statusPanels[3]->setText(toQString(text));
}

void MainWindow::applyPreferences()
{
  const StructureSource source = m_state.shownFrom;
  // Junctions, cages and parts cannot be rebuilt from the fields, so the scene is refilled from
  // the model as it stands.
  if (source == StructureSource::Junction || m_model.structureKind == StructureKind::VirusCage
      || typesAreElements(source)) {
    m_scene->clearScene();
    setData(false);
    m_scene->scheduleRepaint();
    return;
  }
  // Captions first, since entering unit-cell mode changes the length field before the rebuild.
  setLengthCaptions();
  if (isFilledFromOutside(m_model.structureKind))
    showImported();
  else
    calculate(false);
}

void MainWindow::setTubeLengthField(const std::string& text)
{
  parameterFields[kTubeLengthField]->setText(toQString(text));
}

void MainWindow::enterVirusMode(const std::string& title)
{
  m_toolCommands->enterVirusMode(title);
}

void MainWindow::showVirusCage(const std::string& title)
{
  m_toolCommands->showVirusCage(title);
}

void MainWindow::setLengthCaptions()
{
  if (m_preferences.option(OptionFlag::UnitCellLengths)) {
    // The caption test keeps a repeated call from resetting the length text: 5 cells is set only
    // on switching to unit cells, 25 Å only on switching back.
    if (fieldCaptions[1]->text().contains(QStringLiteral("Unit")))
      return;
    fieldCaptions[1]->setText(QStringLiteral("Unit-cells"));
    parameterFields[kTubeLengthField]->setToolTip(QStringLiteral("Translational Units [1-..]"));
    parameterFields[kTubeLengthField]->setText(QStringLiteral("5"));
    // Unit cells use material 0; when it is already chosen setCurrentIndex emits nothing, so
    // onMaterialChosen is called directly.
    if (materialList->count() > 0) {
      if (materialList->currentIndex() == 0)
        onMaterialChosen();
      else
        materialList->setCurrentIndex(0);
    }
    materialList->setEnabled(false);
  } else {
    if (fieldCaptions[1]->text().contains(QStringLiteral("Tube")))
      return;
    fieldCaptions[1]->setText(QStringLiteral("Tube length [A]"));
    parameterFields[kTubeLengthField]->setToolTip(QStringLiteral("Nano-Tube Length in [A]"));
    parameterFields[kTubeLengthField]->setText(QStringLiteral("25"));
    materialList->setEnabled(true);
  }
}

void MainWindow::showPanelsForType()
{
  // While the controls are hidden nothing changes; toggleControls calls this again when it shows
  // them.
  if (typePanel->isHidden())
    return;
  const StructureKind kind = kindOfTypeEntry(structureTypeList->currentIndex());
  tubePanel->setVisible(kind == StructureKind::Tube || kind == StructureKind::TubeSheet);
  // Distortions also show for a coordinate import read as a tube.
  distortionsPanel->setVisible(!tubePanel->isHidden()
                               || (isCoordinateImport(m_state.shownFrom) && m_state.xmolIsTube));
  conePanel->setVisible(kind == StructureKind::Cone || kind == StructureKind::ConeSheet);
  coordinatesPanel->setVisible(true);
  for (auto* frame : {tubePanel, conePanel, distortionsPanel}) {
    // A hidden panel takes no height; a shown one opens fully and its arrow turns to "<<".
    const int height = frame->isHidden() ? 0 : frame->expandedHeight;
    frame->resize(frame->width(), height);
    if (height > CollapsibleFrame::kCollapsedHeight)
      frame->setCaption(frame->caption().replace(QStringLiteral(">>"), QStringLiteral("<<")));
  }
  layOutControls();
}

bool MainWindow::controlsShown() const
{
  return !typePanel->isHidden();
}

void MainWindow::toggleControls()
{
  if (!typePanel->isHidden()) {
    // With every panel hidden, layOutControls gives the view the full width.
    for (auto* frame : {typePanel, tubePanel, conePanel, coordinatesPanel, distortionsPanel})
      frame->hide();
  } else {
    typePanel->show();
    showPanelsForType();
  }
  layOutControls();
}

void MainWindow::panelClick(CollapsibleFrame* frame)
{
  if (frame == coordinatesPanel) {
    // Opening only clears the flag: layOutControls then stretches the panel down to the status
    // bar.
    if (coordinatesPanel->collapsedByUser) {
      coordinatesPanel->collapsedByUser = false;
      coordinatesPanel->setCaption(coordinatesPanel->caption().replace(QStringLiteral(">>"), QStringLiteral("<<")));
    } else {
      coordinatesPanel->collapsedByUser = true;
      coordinatesPanel->resize(coordinatesPanel->width(), CollapsibleFrame::kCollapsedHeight);
      coordinatesPanel->setCaption(coordinatesPanel->caption().replace(QStringLiteral("<<"), QStringLiteral(">>")));
    }
  } else if (frame->expandedHeight > frame->height()) {
    frame->resize(frame->width(), frame->expandedHeight);
    frame->setCaption(frame->caption().replace(QStringLiteral(">>"), QStringLiteral("<<")));
  } else {
    frame->resize(frame->width(), CollapsibleFrame::kCollapsedHeight);
    frame->setCaption(frame->caption().replace(QStringLiteral("<<"), QStringLiteral(">>")));
  }
  layOutControls();
}

void MainWindow::resetDistortions()
{
  // Stretch, ellipse, screw and bend, with their neutral texts 1, 1, 0 and 0 in the same order.
  const std::array<int, 4> fields{kStretchField, kEllipseField, kScrewField, kBendField};
  const std::array<const char*, 4> neutral{"1", "1", "0", "0"};
  // The fields flash red for 0.1 s, pumped so it shows, then take the neutral texts, a beep and
  // white again.
  for (int i : fields)
    parameterFields[i]->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0)"));
  m_platform.pump.pumpEvents();
  pause(0.1f, m_platform.clock, m_platform.pump);
  for (std::size_t k = 0; k < fields.size(); ++k)
    parameterFields[fields[k]]->setText(QString::fromLatin1(neutral[k]));
  m_platform.prompts.beep();
  for (int i : fields)
    parameterFields[i]->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255)"));
  m_platform.pump.pumpEvents();
}

void MainWindow::layOutControls()
{
  // Skipped while minimized and before buildControls has made the client.
  if (isMinimized() || m_client == nullptr)
    return;
  const int width = m_client->width();
  const int height = m_client->height();
  const int toolbarHeight = mainToolBar->sizeHint().height();
  mainToolBar->setGeometry(0, 0, width, toolbarHeight);

  const int statusHeight = statusFrame->height();
  const int statusTop = height - statusHeight;
  statusFrame->setGeometry(0, statusTop, width, statusHeight);

  // Panels stack from m_typePanelTop with kPanelGap between them; a hidden panel, resized to 0 by
  // showPanelsForType, still adds the gap.
  int top = m_typePanelTop;
  typePanel->move(typePanel->x(), top);
  CollapsibleFrame* previous = typePanel;
  for (auto* frame : {tubePanel, conePanel, distortionsPanel, coordinatesPanel}) {
    top = previous->y() + previous->height() + kPanelGap;
    frame->move(frame->x(), top);
    previous = frame;
  }
  if (!coordinatesPanel->collapsedByUser) {
    // An open coordinates panel stretches to 3 pixels above the status bar.
    const int h = statusTop - coordinatesPanel->y() - 3;
    if (h >= 0)
      coordinatesPanel->resize(coordinatesPanel->width(), h);
  }
  // The table's x doubles as its bottom margin.
  const int listHeight = coordinatesPanel->height() - coordinateTable->y() - coordinateTable->x();
  if (listHeight >= 0)
    coordinateTable->resize(coordinateTable->width(), listHeight);

  QWidget* view = m_view.widget();
  const int viewHeight = std::max(0, statusTop - view->y());
  // The view fills the width right of the panels, or all of it when the controls are hidden.
  if (!typePanel->isHidden())
    view->setGeometry(typePanel->x() + typePanel->width() + 3, toolbarHeight,
                      std::max(0, width - typePanel->width() - typePanel->x() - kPanelGap), viewHeight);
  else
    view->setGeometry(0, toolbarHeight, width, viewHeight);

  if (m_display.orthoProjection)
    m_scene->zoomOrtho();
  else
    m_scene->scheduleRepaint();
  // Two lines under the toolbar, as wide as the area left of the view.
  separatorLines[0]->setGeometry(0, toolbarHeight, view->x(), 2);
  separatorLines[1]->setGeometry(0, toolbarHeight + 2, view->x(), 2);
  m_scene->resize();
  // The reset label shows only while the distortions panel's caption reads as expanded.
  distortionsResetLabel->setVisible(distortionsPanel->expandedCaption());
}

void MainWindow::fitPanelsToList(int listWidth)
{
  // At least 3000 twips (200 pixels), else the list width plus both margins: a 250-pixel list
  // gives 266-pixel panels.
  const int width = std::max(twipsToPixels(3000), listWidth + 2 * coordinateTable->x());
  // An unchanged width needs no new layout.
  if (width == coordinatesPanel->width())
    return;
  for (auto* frame : {typePanel, tubePanel, conePanel, coordinatesPanel, distortionsPanel})
    frame->resize(width, frame->height());
  coordinateTable->resize(width - 2 * coordinateTable->x(), coordinateTable->height());
  layOutControls();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
  // false lets the client handle its resize as well.
  if (watched == m_client && event->type() == QEvent::Resize) {
    layOutControls();
    return false;
  }
  if (watched == distortionsResetLabel && event->type() == QEvent::MouseButtonRelease) {
    resetDistortions();
    // true consumes the click.
    return true;
  }
  const auto type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
    return QMainWindow::eventFilter(watched, event);
  auto* widget = qobject_cast<QWidget*>(watched);
  // Keys of other windows, such as the options window, are left alone.
  if (widget == nullptr || widget->window() != this)
    return false;
  // Act once per key: on its first receiver.
  QWidget* first = QApplication::focusWidget();
  if (first == nullptr || first->window() != this)
    first = this;
  // A key event passed on to parents reaches this filter once per widget; only the focus widget's,
  // or the window's when no widget of it has focus, is acted on.
  if (widget != first)
    return false;
  auto* key = static_cast<QKeyEvent*>(event);
  return type == QEvent::KeyPress ? keyDown(key) : keyUp(key);
}

bool MainWindow::keyDown(QKeyEvent* event)
{
  // The Shift state is kept in the display settings; the key goes on.
  if (event->key() == Qt::Key_Shift) {
    m_display.shiftKeyDown = true;
    return false;
  }
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // The variant is reset inside the command, so a refused Enter leaves a
    // running build's variant alone.
    runCommand(m_platform, [this] {
      m_model.tubeVariant = TubeVariant::Single;
      calculate(true);
    });
    // Enter is consumed so the focused control does not also get it.
    return true;
  }
  return false;
}

bool MainWindow::keyUp(QKeyEvent* event)
{
  // A held key acts once, on its release.
  if (event->isAutoRepeat())
    return false;
  if (event->key() == Qt::Key_Shift) {
    m_display.shiftKeyDown = false;
    return false;
  }
  QWidget* focus = QApplication::focusWidget();
  const auto* list = qobject_cast<QComboBox*>(focus);
  const bool typing =
      qobject_cast<QLineEdit*>(focus) != nullptr || (list != nullptr && list->isEditable());
  // Typing in a field or an editable list never toggles fog or stereo.
  if (typing)
    return false;
  if (event->key() == Qt::Key_F) {
    m_scene->toggleFog();
    // false: the letter still reaches the focused widget.
    return false;
  }
  if (event->key() == Qt::Key_S) {
    m_scene->toggleStereo(1);
    return false;
  }
  return false;
}

void MainWindow::changeEvent(QEvent* event)
{
  QMainWindow::changeEvent(event);
  // Coming back from minimized lays out again, since layOutControls skips while minimized.
  if (event->type() == QEvent::WindowStateChange && !isMinimized())
    layOutControls();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
  // The scene's temporary files go on close; errors are ignored.
  for (const auto& path : {m_display.sceneAtomFilePath, m_display.sceneBondFilePath}) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
  // appClosing is set before the options window is closed.
  m_state.appClosing = true;
  m_options->close();
  // The window comes back where the user left it; a store that cannot keep
  // the place is no reason to hold the close.
  saveWindowPlacement(*m_settings);
  static_cast<void>(m_platform.settings.sync());
  event->accept();
}

} // namespace tarvek
