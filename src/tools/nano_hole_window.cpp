// The nano-hole array window "Nano-Hole Array Generator (Multi-Grid Method)".
#include "tools/nano_hole_window.h"

#include "tools/main_window_services.h"
#include "platform/file_dialogs.h"
#include "platform/prompts.h"
#include "platform/qt_colour.h"
#include "platform/save_dialog.h"
#include "platform/window_fit.h"
#include "runtime/atomic_file.h"
#include "runtime/random_source.h"
#include "tools/hole_export.h"
#include "tools/multigrid_tiling_view.h"
#include "tools/nano_hole_rules.h"
#include "tools/picture_loader.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>
#include <span>
#include <vector>

namespace tarvek {

namespace {

// Side of every view, of the tiling canvas passed to generateTiling, and of the transform.
constexpr int kViewSide = 512;
constexpr int kProfileHeight = 100;

// The rows "#", "X", "Y" of the holes a generation recorded; empty until filled.
class HoleTableModel : public QAbstractTableModel {
public:
  // Keeps a reference to the window's tiling result, so rows always read the latest generation.
  explicit HoleTableModel(const TilingResult& tiling) : m_tiling(tiling) {}

  void setFilled(bool filled)
  {
    beginResetModel();
    // Takes the shorter of the two coordinate arrays so data never reads past either; the reset
    // makes attached views re-read the count.
    m_rows = filled ? std::min<std::size_t>(m_tiling.vertexX.size(), m_tiling.vertexY.size()) : 0;
    endResetModel();
  }

  int rowCount(const QModelIndex& parent = {}) const override
  {
    return parent.isValid() ? 0 : static_cast<int>(m_rows);
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 3; }

  QVariant data(const QModelIndex& index, int role) const override
  {
    if (role != Qt::DisplayRole || !index.isValid())
      return {};
    const auto row = static_cast<std::size_t>(index.row());
    switch (index.column()) {
    case 0:
      // Row numbers start at 1.
      return QString::number(index.row() + 1);
    case 1:
      return QString::fromStdString(holeCoordinateText(m_tiling.vertexX[row]));
    default:
      return QString::fromStdString(holeCoordinateText(m_tiling.vertexY[row]));
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override
  {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
      return {};
    static const char* const captions[] = {"#", "X", "Y"};
    // Sections outside 0..2 give an empty value.
    return section >= 0 && section < 3 ? QString::fromLatin1(captions[section]) : QVariant();
  }

private:
  const TilingResult& m_tiling;
  std::size_t m_rows = 0;
};

// Swatches keep their colour as the stored value (red + 256·green + 65536·blue).
void setSwatch(QLabel& swatch, const QColor& colour)
{
  swatch.setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
  // swatchPixel reads this property back, so it, not the style sheet, carries the colour.
  swatch.setProperty("colour", static_cast<unsigned>(fromQColor(colour)));
}

// A swatch's colour as the tiling takes it, 0x00RRGGBB.
std::uint32_t swatchPixel(const QLabel& swatch)
{
  // rgb() includes an alpha byte; the mask leaves only the colour channels.
  return toQColor(swatch.property("colour").toUInt()).rgb() & 0xFFFFFFu;
}

} // namespace

void PressLabel::mousePressEvent(QMouseEvent* event)
{
  // Accepting keeps the press from reaching the parent; both callbacks are optional.
  event->accept();
  if (onPress)
    onPress();
}

void PressLabel::mouseReleaseEvent(QMouseEvent* event)
{
  event->accept();
  if (onRelease)
    onRelease();
}

NanoHoleWindow::NanoHoleWindow(Prompts& prompts, FileDialogs& dialogs, MainWindowServices& services,
                           const Preferences& preferences, std::string exportFolder,
                           RandomSource& random, QWidget* mainWindow)
    : QWidget(nullptr), m_prompts(prompts), m_dialogs(dialogs), m_services(services),
      m_preferences(preferences), m_exportFolder(std::move(exportFolder)), m_random(random),
      m_mainWindow(mainWindow), m_workspace(prompts, random), m_rows(std::make_unique<HoleTableModel>(m_tiling))
{
  // loadWindow reads the bars and tab bar, so the controls must exist first.
  buildControls();
  loadWindow();
}

NanoHoleWindow::~NanoHoleWindow()
{
  // Clears the canvases' change handlers before teardown, so no later change calls into views
  // being destroyed.
  m_holes.onChange = nullptr;
  m_fourier.onChange = nullptr;
  m_profile.onChange = nullptr;
}

void NanoHoleWindow::buildControls()
{
  setWindowTitle(QStringLiteral("Nano-Hole Array Generator (Multi-Grid Method)"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(2);

  toolBar = new QToolBar(this);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  QStyle* s = style();
  // Entries 1 and 4 are separators; only 0, 2, 3 and 5 get handlers.
  toolButtons[0] = toolBar->addAction(s->standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Draw "));
  toolButtons[1] = toolBar->addSeparator();
  toolButtons[2] = toolBar->addAction(s->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("Save Coordinates"));
  toolButtons[3] = toolBar->addAction(s->standardIcon(QStyle::SP_FileDialogContentsView), QStringLiteral("Copy Image"));
  toolButtons[4] = toolBar->addSeparator();
  toolButtons[5] = toolBar->addAction(s->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"));
  connect(toolButtons[0], &QAction::triggered, this, [this] { generateTiling(); });
  connect(toolButtons[2], &QAction::triggered, this, [this] { saveXYData(); });
  connect(toolButtons[3], &QAction::triggered, this, [this] { copyViewImage(); });
  connect(toolButtons[5], &QAction::triggered, this, [this] { m_services.showHelp(0); });
  outer->addWidget(toolBar);

  auto* body = new QHBoxLayout;
  body->setContentsMargins(4, 0, 4, 0);
  outer->addLayout(body, 1);

  auto* left = new QVBoxLayout;
  body->addLayout(left);
  tabBar = new QTabBar(this);
  const char* const tabs[][2] = {{"Tiling", "Quasiperiodic Tiling"},
                                 {"Holes", "Holes Array (Vertices)"},
                                 {"List", "Table of unique XY Coordinates"},
                                 {"FT", "Fourier Transform of Holes Image"}};
  for (const auto& t : tabs) {
    // Tabs 0..3 are kept in currentTab as 1..4.
    const int i = tabBar->addTab(QString::fromLatin1(t[0]));
    tabBar->setTabToolTip(i, QString::fromLatin1(t[1]));
  }
  left->addWidget(tabBar);
  views = new QStackedWidget(this);
  holesView = new PixelView(kViewSide, kViewSide, views);
  fourierView = new PixelView(kViewSide, kViewSide, views);
  fourierView->showCanvas(m_holes);
  holeTable = new QTableView(views);
  holeTable->setModel(m_rows.get());
  holeTable->verticalHeader()->hide();
  holeTable->setFixedSize(kViewSide, kViewSide);
  profileView = new PixelView(kViewSide, kViewSide, views);
  profileView->showCanvas(m_fourier);
  // Stack order: holesView shows the painted tiling, fourierView shows the holes canvas, holeTable
  // the list, and profileView the transform canvas.
  views->addWidget(holesView);
  views->addWidget(fourierView);
  views->addWidget(holeTable);
  views->addWidget(profileView);
  views->setFixedSize(kViewSide, kViewSide);
  left->addWidget(views);
  left->addStretch(1);

  // The line and the strip are children of profileView, laid over the transform and hidden until a
  // probe.
  separatorLine = new QFrame(profileView);
  separatorLine->setGeometry(0, 0, kViewSide, 1);
  separatorLine->setStyleSheet(QStringLiteral("background-color: rgb(255, 0, 0);"));
  separatorLine->hide();
  profileStrip = new PixelView(kViewSide, kProfileHeight, profileView);
  profileStrip->showCanvas(m_profile);
  profileStrip->hide();
  profileStrip->onPress = [this](QMouseEvent&) { profileStrip->hide(); };

  auto* right = new QVBoxLayout;
  body->addLayout(right);
  // Labels 0, 3, 6 and 8 are bar captions, 4, 5, 7 and 9 their values, 1 the shift group's
  // caption.
  for (int i = 0; i < 10; ++i)
    barLabels[i] = new QLabel(this);
  // Label 2 has no caption and no place in the layout; shown, it would lie
  // over the toolbar's first button and take its clicks.
  barLabels[2]->hide();
  tilingOptionsGroup = new QGroupBox(QStringLiteral("Tiling Options"), this);
  auto* frameLayout = new QVBoxLayout(tilingOptionsGroup);
  barLabels[1]->setText(QStringLiteral("Multi-Grid Shifts"));
  frameLayout->addWidget(barLabels[1]);
  const char* const options[] = {"Symmetry Type 1", "Symmetry Type 2", "Random Tiling"};
  for (int i = 0; i < 3; ++i) {
    tilingOptions[i] = new QRadioButton(QString::fromLatin1(options[i]), tilingOptionsGroup);
    frameLayout->addWidget(tilingOptions[i]);
  }
  tilingOptions[0]->setChecked(true);
  right->addWidget(tilingOptionsGroup);

  struct Bar {
    QScrollBar** bar;
    int caption;
    const char* text;
    int valueLabel;
    int min;
    int max;
    int start;
  };
  // Each bar's range matches the range checkParameters accepts, so the bars alone never produce a
  // rejected value.
  const Bar bars[] = {{&symmetryBar, 0, "Symmetry", 4, 5, 20, 5},
                      {&loopOrderBar, 3, "Loop Order", 5, 1, 40, 6},
                      {&scaleBar, 6, "Scale", 7, 1, 10, 8},
                      {&brightnessBar, 8, "Brightness", 9, 100, 220, 120}};
  for (const Bar& b : bars) {
    auto* bar = new QScrollBar(Qt::Horizontal, this);
    bar->setRange(b.min, b.max);
    bar->setValue(b.start);
    *b.bar = bar;
    barLabels[b.caption]->setText(QString::fromLatin1(b.text));
    auto* row = new QHBoxLayout;
    row->addWidget(barLabels[b.caption]);
    row->addStretch(1);
    row->addWidget(barLabels[b.valueLabel]);
    right->addLayout(row);
    right->addWidget(bar);
    QLabel* value = barLabels[b.valueLabel];
    // The start values are set before this connection exists, so loadWindow writes the first value
    // texts.
    connect(bar, &QScrollBar::valueChanged, this, [value](int v) { value->setText(QString::number(v)); });
  }

  auto* legend = new QGridLayout;
  // Rows 0..8 are tile types and row 9 the grid; the largest fold count, 20, gives (20-2)/2 = 9
  // types, which fills every tile row.
  for (int i = 0; i < 10; ++i) {
    legendSwatches[i] = new QLabel(this);
    legendSwatches[i]->setFixedSize(24, 14);
    legendTexts[i] = new QLabel(this);
    legend->addWidget(legendSwatches[i], i, 0);
    legend->addWidget(legendTexts[i], i, 1);
  }
  legendTexts[9]->setText(QStringLiteral("Grid"));
  // generateTiling reads this swatch as the grid colour.
  setSwatch(*legendSwatches[9], Qt::black);
  right->addLayout(legend);

  auto* brightness = new QHBoxLayout;
  const char* const captions[][2] = {{"[-]", "Decrease Intensity Factor"}, {"[+]", "Increase Intensity Factor"}};
  for (int i = 0; i < 2; ++i) {
    brightnessButtons[i] = new PressLabel(QString::fromLatin1(captions[i][0]), this);
    brightnessButtons[i]->setToolTip(QString::fromLatin1(captions[i][1]));
    brightnessButtons[i]->setStyleSheet(QStringLiteral("background-color: rgb(173, 216, 230); padding: 2px;"));
    brightnessButtons[i]->setCursor(Qt::PointingHandCursor);
    // Hold-to-repeat: the press steps once and starts the timer, the release stops it; the buttons
    // appear only on the fourth tab.
    brightnessButtons[i]->onPress = [this, i] { brightnessPressed(i); };
    brightnessButtons[i]->onRelease = [this] { brightnessReleased(); };
    brightnessButtons[i]->hide();
    brightness->addWidget(brightnessButtons[i]);
  }
  brightness->addStretch(1);
  right->addLayout(brightness);
  messageLabel = new QLabel(this);
  messageLabel->setTextFormat(Qt::PlainText);
  right->addWidget(messageLabel);
  right->addStretch(1);

  fourierTimer = new QTimer(this);
  // At most ten brightness steps a second while a button is held.
  fourierTimer->setInterval(100);
  connect(fourierTimer, &QTimer::timeout, this, [this] { timerTick(); });

  statusBar = new QStatusBar(this);
  for (auto& panel : statusPanels) {
    panel = new QLabel(statusBar);
    panel->setTextFormat(Qt::PlainText);
    // Only the fourth panel stretches.
    statusBar->addWidget(panel, &panel == &statusPanels[3] ? 1 : 0);
  }
  outer->addWidget(statusBar);

  // Releasing the mouse on either view redraws; with Random Tiling this draws new shifts.
  holesView->onRelease = [this](QMouseEvent&) { generateTiling(); };
  fourierView->onRelease = [this](QMouseEvent&) { generateTiling(); };
  // A left press or drag over the transform probes it; releasing hides the strip and line.
  profileView->onPress = [this](QMouseEvent& e) {
    if (e.button() == Qt::LeftButton)
      probeAt(e);
  };
  profileView->onMove = [this](QMouseEvent& e) {
    if (e.buttons() & Qt::LeftButton)
      probeAt(e);
  };
  profileView->onRelease = [this](QMouseEvent&) {
    profileStrip->hide();
    separatorLine->hide();
  };
  connect(tabBar, &QTabBar::currentChanged, this, [this](int index) { tabChanged(index); });
}

void NanoHoleWindow::loadWindow()
{
  if (m_mainWindow != nullptr)
    setWindowIcon(m_mainWindow->windowIcon());
  // Uses the 1-based numbering tabChanged keeps.
  currentTab = tabBar->currentIndex() + 1;
  barLabels[4]->setText(QString::number(symmetryBar->value()));
  barLabels[5]->setText(QString::number(loopOrderBar->value()));
  barLabels[7]->setText(QString::number(scaleBar->value()));
  barLabels[9]->setText(QString::number(brightnessBar->value()));
  // Tile legend rows stay hidden until a generation shows the used ones.
  for (int i = 0; i < 9; ++i) {
    legendTexts[i]->setText(QStringLiteral("Tile %1").arg(i + 1));
    legendTexts[i]->hide();
    legendSwatches[i]->hide();
  }
  // The workspace gets its label, canvases, size and loader before the first generation draws
  // anything.
  m_workspace.setMessageLabel([this](const std::string& text) { messageLabel->setText(QString::fromStdString(text)); });
  m_workspace.setCanvases(m_holes, m_fourier, m_profile);
  m_workspace.setTransformSize(kViewSide);
  m_workspace.setPictureLoader(loadPictureOntoCanvas);
  generateTiling();
}

int NanoHoleWindow::shiftOptionChosen() const
{
  // Index of the checked option, 0 if none is checked.
  for (int i = 0; i < 3; ++i)
    if (tilingOptions[i]->isChecked())
      return i;
  return 0;
}

void NanoHoleWindow::generateTiling()
{
  WaitCursor wait(m_prompts);
  // The list and transform tabs would show the previous tiling, so the first tab is selected; the
  // tab bar's signal then runs tabChanged.
  if (currentTab >= 3)
    tabBar->setCurrentIndex(0);
  TilingParameters p;
  p.foldCount = symmetryBar->value();
  p.loopOrder = loopOrderBar->value();
  p.zoom = scaleBar->value();
  p.shiftOption = shiftOptionChosen();
  p.tileBrightness = brightnessBar->value();
  p.gridColour = swatchPixel(*legendSwatches[9]);
  p.canvasWidth = kViewSide;
  p.canvasHeight = kViewSide;

  holesView->image().fill(Qt::black);
  m_fourier.clear(0);
  // The table is emptied before m_tiling is replaced, so it never reads arrays whose length
  // changed under it.
  static_cast<HoleTableModel*>(m_rows.get())->setFilled(false);
  // Zero makes the next visit to the transform tab compute the transform again.
  fourierDone = 0;
  m_tiling = tarvek::generateTiling(p, m_holes, m_random);
  // Kept so the proposed file name matches the drawn tiling even if the option is changed
  // afterwards.
  m_shiftOption = p.shiftOption;
  paintTiling(holesView->image(), m_tiling);
  holesView->update();
  m_holes.refresh();
  m_fourier.refresh();
  for (int i = 0; i < 9; ++i) {
    const bool used = i < m_tiling.tileTypeCount;
    // Types are 1-based in tileColours, hence i + 1; the size test keeps the index in range.
    if (used && static_cast<std::size_t>(i + 1) < m_tiling.tileColours.size())
      setSwatch(*legendSwatches[i], QColor::fromRgb(m_tiling.tileColours[i + 1]));
    legendTexts[i]->setVisible(used);
    legendSwatches[i]->setVisible(used);
  }
  for (int i = 0; i < 3; ++i)
    statusPanels[i]->setText(QString::fromStdString(m_tiling.statusTexts[i]));
  // The last panel also shows saved paths: a long text is shortened to the
  // panel rather than widening the window.
  showElided(*statusPanels[3], QString::fromStdString(m_tiling.statusTexts[3]));
}

void NanoHoleWindow::tabChanged(int index)
{
  // QTabBar numbers tabs from 0; currentTab numbers them from 1.
  const int tab = index + 1;
  if (tab == currentTab)
    return;
  currentTab = tab;
  brightnessButtons[0]->hide();
  brightnessButtons[1]->hide();
  switch (tab) {
  case 1:
    views->setCurrentWidget(holesView);
    break;
  case 2:
    views->setCurrentWidget(fourierView);
    break;
  case 3:
    // Filled lazily, on the first visit after each generation.
    if (m_rows->rowCount() == 0)
      fillCoordinateList();
    views->setCurrentWidget(holeTable);
    break;
  case 4:
    views->setCurrentWidget(profileView);
    brightnessButtons[0]->show();
    brightnessButtons[1]->show();
    showFourierView();
    break;
  default:
    break;
  }
}

void NanoHoleWindow::showFourierView()
{
  // At most one transform per generation; fourierRuns counts the transforms made.
  if (fourierDone != 0)
    return;
  ++fourierRuns;
  m_workspace.runTransform(1, false);
  fourierDone = 1;
}

void NanoHoleWindow::fillCoordinateList()
{
  WaitCursor wait(m_prompts);
  static_cast<HoleTableModel*>(m_rows.get())->setFilled(true);
}

void NanoHoleWindow::probeAt(QMouseEvent& event)
{
  const QPoint at = event.position().toPoint();
  showProfile(at.x(), at.y());
  // The strip is placed relative to the pointer's row by profilePanelTop.
  profileStrip->move(0, profilePanelTop(at.y(), profileStrip->height(), profileStrip->height()));
  profileStrip->show();
  profileStrip->raise();
}

void NanoHoleWindow::showProfile(int x, int y)
{
  separatorLine->move(0, y);
  separatorLine->show();
  separatorLine->raise();
  // The probe never stops the user: a failure leaves the panel as it was.
  try {
    // One value more than the view's width is handed over; only the first kViewSide are drawn.
    std::vector<float> profileValues(kViewSide + 1, 0.0f);
    float maximum = 0.0f;
    m_workspace.magnitudeProfile(profileValues, maximum, static_cast<float>(x),
                                 static_cast<float>(y));
    const int h = m_profile.height();
    const std::vector<ProfilePoint> points =
      profilePoints(std::span<const float>(profileValues).first(kViewSide), maximum, h);
    QImage panel(m_profile.width(), h, QImage::Format_RGB32);
    panel.fill(Qt::white);
    QPainter painter(&panel);
    painter.setPen(Qt::black);
    QPolygon line;
    for (const ProfilePoint& p : points)
      line << QPoint(p.x, p.y);
    painter.drawPolyline(line);
    painter.drawText(QPoint(5, 2 + painter.fontMetrics().ascent()),
                     QStringLiteral("Max: %1").arg(static_cast<qlonglong>(std::nearbyint(maximum))));
    painter.end();
    // Format_RGB32 rows are 32-bit words with no padding, so width × height words cover the whole
    // panel.
    const auto* words = reinterpret_cast<const std::uint32_t*>(panel.constBits());
    m_profile.writeBlock(panel.width(), h,
                         std::span<const std::uint32_t>(words, static_cast<std::size_t>(panel.width()) * h));
    m_profile.refresh();
  } catch (const std::exception&) {
    return;
  }
}

void NanoHoleWindow::copyViewImage()
{
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  switch (currentTab) {
  // Tab 1 copies the tiling picture, tabs 2 and 3 the holes view, tab 4 the transform; the beep
  // sounds on every tab.
  case 1:
    clipboard->setImage(holesView->picture());
    break;
  case 2:
  case 3:
    clipboard->setImage(fourierView->picture());
    break;
  case 4:
    clipboard->setImage(profileView->picture());
    break;
  default:
    break;
  }
  m_prompts.beep();
}

void NanoHoleWindow::saveXYData()
{
  const std::optional<FileChoice> choice =
    askSavePath(m_dialogs, m_prompts, "Save XY Data", m_exportFolder,
                "XY-File (*.xy)|*.xy|XY-File {Center at (0,0)} (*.xy)|*.xy",
                proposedHoleFileName(symmetryBar->value(), loopOrderBar->value(), scaleBar->value(), m_shiftOption));
  if (!choice)
    return;
  HoleLayout layout = HoleLayout::Plain;
  double factor = 1.0;
  // Any filter other than the first asks for a scale factor and centres the holes at (0,0);
  // cancelling that prompt saves nothing.
  if (choice->filterIndex != 1) {
    const std::optional<std::string> reply =
      m_prompts.input("Center will be shifted to (0,0).\r\n\r\nEnter optional scaling factor.",
                      "Apply Scale Factor?", "1.0");
    if (!reply)
      return;
    layout = HoleLayout::Centred;
    factor = holeScaleFactor(*reply);
  }
  const FileStatus saved =
    writeFileAtomic(choice->path, holeLines(m_tiling.vertexX, m_tiling.vertexY, layout, factor,
                                            m_preferences.option(OptionFlag::LfLineEnds)));
  // On failure the error is shown and the status panel keeps its old text.
  if (!saved) {
    m_prompts.message(saved.error(), "Save XY Data", MessageIcon::Exclamation);
    return;
  }
  showElided(*statusPanels[3], QString::fromStdString(savedText(choice->path)));
}

void NanoHoleWindow::brightnessPressed(int index)
{
  // The tag tells brightnessTick which way to step; one step happens at once and the timer repeats
  // it while the button is held.
  timerTag.assign(1, index == 0 ? '1' : '2');
  fourierTimer->start();
  m_workspace.changeBrightness(index == 0 ? -1 : 1);
}

void NanoHoleWindow::brightnessReleased()
{
  // Clearing the tag as well as stopping the timer means a tick already queued finds no direction.
  timerTag.clear();
  fourierTimer->stop();
}

void NanoHoleWindow::timerTick()
{
  switch (brightnessTick(timerTag)) {
  case BrightnessTick::Darker:
    m_workspace.changeBrightness(-1);
    break;
  case BrightnessTick::Brighter:
    m_workspace.changeBrightness(1);
    break;
  case BrightnessTick::Stop:
    fourierTimer->stop();
    break;
  case BrightnessTick::Nothing:
    break;
  }
}

// Closing only hides the window, so its controls and last tiling stay for the next showing; a
// minimised main window is restored.
void NanoHoleWindow::closeEvent(QCloseEvent* event)
{
  event->accept();
  hide();
  if (m_mainWindow != nullptr && (m_mainWindow->windowState() & Qt::WindowMinimized))
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
}

} // namespace tarvek
