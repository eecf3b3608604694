// The virus geometry window: T-number list, face picture and cage commands.
#include "tools/icosahedral_cage_window.h"

#include "model/colour_helpers.h"
#include "tools/main_window_services.h"
#include "model/model.h"
#include "platform/open_with_desktop.h"
#include "platform/platform.h"
#include "platform/qt_colour.h"
#include "platform/run_command.h"
#include "scene/scene_object.h"
#include "tools/close_on_escape.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <cmath>

namespace tarvek {

namespace {

// Multiplied by the slider step, this gives the pixel length drawGrid uses for one unit along the
// a1 and a2 axes, both for the axis arrows and for placing the (h, k) label.
constexpr double kSqrt3 = 1.7320508075688772;
// Turns of the view buttons (rotateDeg about the screen's horizontal axis)
// from the start pose, which looks along a two-fold axis: onto the nearest
// three-fold axis in that plane (69.0948 degrees) and the nearest five-fold
// axis (31.7175 degrees). rotateDeg turns by 5 × its argument.
constexpr std::array<float, 3> kAxisTurns{0.0f, 13.81896f, 6.345f};

// Turns the integer picture coordinates of FaceData into the floating-point points QPainter takes.
QPointF picturePoint(const PicturePoint& p) { return {static_cast<double>(p[0]), static_cast<double>(p[1])}; }

} // namespace

// Every control is placed at fixed pixel positions on a window of fixed width. loadWindow runs
// last because selecting the first entry reaches pairChosen and drawGrid, which read the slider,
// the grid box, the picture label and the create button.
VirusWindow::VirusWindow(Model& model, Scene& scene, MainWindowServices& mainWindow, Platform& platform,
                   std::string webAddress, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_model(model), m_scene(scene), m_mainWindow(mainWindow),
      m_platform(platform), m_webAddress(std::move(webAddress)),
      m_picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32)
{
  setWindowTitle(QStringLiteral(" Virus Geometries (Icosahedron Generator)"));
  // The places of the controls are laid out for the metrics of Arial at 8
  // points, which Liberation Sans shares; other sans fonts are wider.
  QFont captions = font();
  captions.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")});
  captions.setStyleHint(QFont::SansSerif);
  captions.setPointSize(8);
  setFont(captions);
  closeOnEscape(*this);

  // Creates a child label at (x, y) and sizes it to its text. A label made with empty text, like
  // topLabels[0], has to call adjustSize again once its text is set.
  auto label = [this](const QString& text, int x, int y) {
    auto* l = new QLabel(text, this);
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  topLabels[0] = label(QString(), 6, 6);
  topLabels[1] = label(QStringLiteral("Axis:"), 442, 6);
  const std::array<const char*, 3> axes{"2", "3", "5"};
  // Button i passes index i to viewAlongAxis, which uses it as the index into kAxisTurns: 0 keeps
  // the start pose, 1 and 2 add a turn.
  for (int i = 0; i < 3; ++i) {
    axisButtons[i] = new QPushButton(QString::fromLatin1(axes[i]), this);
    axisButtons[i]->setGeometry(474 + 28 * i, 4, 24, 18);
    axisButtons[i]->setToolTip(QStringLiteral("View along %1-fold axis").arg(QString::fromLatin1(axes[i])));
    connect(axisButtons[i], &QPushButton::clicked, this,
            [this, i] { runCommand(m_platform, [this, i] { viewAlongAxis(i); }); });
  }
  rollButton = new QToolButton(this);
  rollButton->setGeometry(565, 4, 17, 18);
  rollButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  rollButton->setToolTip(QStringLiteral("Roll Window Up/Down"));
  connect(rollButton, &QToolButton::clicked, this, [this] { rollWindow(); });

  pairList = new QTreeWidget(this);
  pairList->setGeometry(4, 25, 189, 312);
  pairList->setColumnCount(3);
  pairList->setHeaderHidden(true);
  pairList->setRootIsDecorated(false);
  pairList->setIndentation(0);
  pairList->header()->setStretchLastSection(true);
  pairList->setColumnWidth(0, 28);
  pairList->setColumnWidth(1, 50);
  pairList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Any change of selection, including the one loadWindow makes, resets the slider to the entry's
  // default and redraws the face.
  connect(pairList, &QTreeWidget::itemSelectionChanged, this, [this] { pairChosen(); });

  pictureLabel = new QLabel(this);
  // A two-pixel sunken panel takes 2 pixels from each side, so the contents are 383 × 308,
  // matching kPictureWidth × kPictureHeight. drawGrid reads that size back through contentsRect.
  pictureLabel->setGeometry(196, 25, 387, 312);
  pictureLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  pictureLabel->setLineWidth(2);
  pictureLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  sizeSlider = new QSlider(Qt::Horizontal, this);
  sizeSlider->setGeometry(230, 306, 125, 20);
  // The step runs from 11 to 50 pixels per lattice bond. No handler is connected to the slider, so
  // its value is only read the next time drawGrid runs.
  sizeSlider->setRange(11, 50);
  gridBox = new QCheckBox(this);
  gridBox->move(203, 310);
  gridBox->setChecked(true);
  // The box is hidden but checked, so drawGrid always draws the face and sets the point marks and
  // face coordinates stored in m_face.
  gridBox->hide();
  connect(gridBox, &QCheckBox::clicked, this, [this] { gridBoxClicked(); });

  createButton = new QPushButton(QStringLiteral("Create 3D"), this);
  createButton->setGeometry(5, 345, 91, 23);
  createButton->setEnabled(false);
  connect(createButton, &QPushButton::clicked, this,
          [this] { runCommand(m_platform, [this] { createCage(); }); });
  webLinkLabel = label(QStringLiteral("Web Link"), 111, 349);
  webLinkLabel->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
  webLinkLabel->setCursor(Qt::PointingHandCursor);
  // The label behaves as a link: eventFilter turns a mouse release on it into openWebLink.
  webLinkLabel->installEventFilter(this);
  cageBox = new QCheckBox(QStringLiteral("Create Icosahedral Cage"), this);
  cageBox->move(196, 350);
  cageBox->setChecked(true);
  cageBox->adjustSize();
  colourSwatch = new QLabel(this);
  colourSwatch->setGeometry(338, 349, 16, 16);
  colourSwatch->setToolTip(QStringLiteral("Cage Color"));
  colourSwatch->setAutoFillBackground(true);
  // A release on the swatch opens the colour chooser through eventFilter. The palette's Window
  // colour, shown through autoFillBackground, displays the cage colour.
  colourSwatch->installEventFilter(this);
  showSwatch();
  heightLabel = label(QStringLiteral("Icosahedron Height"), 416, 350);
  automaticHeightBox = new QCheckBox(QStringLiteral("Automatic"), this);
  automaticHeightBox->move(515, 350);
  automaticHeightBox->setChecked(true);
  automaticHeightBox->adjustSize();
  connect(automaticHeightBox, &QCheckBox::clicked, this, [this] { automaticHeightClicked(); });
  heightField = new QLineEdit(QStringLiteral("10"), this);
  heightField->setGeometry(532, 348, 51, 21);
  // The field is shown only while Automatic is unchecked; automaticHeightClicked keeps the two in
  // step.
  heightField->hide();

  // The slider sits over the picture's lower edge.
  sizeSlider->raise();
  setFixedWidth(590);
  resize(590, kClientHeight);
  loadWindow();
}

VirusWindow::~VirusWindow() = default;

void VirusWindow::loadWindow()
{
  buildControls();
  m_rotations = icosahedralRotations();
  // Signals are not blocked here, so selecting row 5 fires itemSelectionChanged and pairChosen
  // draws the initial face. Row order equals entry index because buildControls adds the entries in
  // index order.
  pairList->setCurrentItem(pairList->topLevelItem(5));
}

void VirusWindow::buildControls()
{
  topLabels[0]->setText(QStringLiteral("Select T-parameter  (T=h*h+hk+k*k)"));
  topLabels[0]->adjustSize();
  // Blocks selection signals while the list fills, so pairChosen does not run on a half-built
  // list.
  const QSignalBlocker block(pairList);
  for (std::int32_t i = 0; i < kTNumberCount; ++i) {
    const QString text = QString::fromStdString(tNumberText(i));
    // The columns show number, T and pair. The whole tab-separated text is kept in UserRole for
    // parseLatticePair and cageTitle.
    auto* item = new QTreeWidgetItem(pairList, text.split(QLatin1Char('\t')));
    item->setData(0, Qt::UserRole, text);
  }
}

std::string VirusWindow::selectedText() const
{
  const QTreeWidgetItem* item = pairList->currentItem();
  // Returns an empty string when no row is current.
  return item ? item->data(0, Qt::UserRole).toString().toStdString() : std::string();
}

void VirusWindow::pairChosen()
{
  QTreeWidgetItem* item = pairList->currentItem();
  if (!item)
    return;
  // When parsing fails, the previous h, k, drawing and button state stay as they were.
  const auto pair = parseLatticePair(selectedText());
  if (!pair)
    return;
  m_h = pair->first;
  m_k = pair->second;
  m_pairLabel = "(" + std::to_string(m_h) + "," + std::to_string(m_k) + ")";
  // The slider is set before drawGrid so the drawing uses the entry's default step. This assumes
  // the item's row number is its tNumberEntry index.
  sizeSlider->setValue(defaultSliderValue(pairList->indexOfTopLevelItem(item)));
  drawGrid();
  createButton->setEnabled(true);
}

void VirusWindow::drawGrid()
{
  const int width = pictureLabel->contentsRect().width();
  const int height = pictureLabel->contentsRect().height();
  const bool faceShown = gridBox->isChecked();
  const std::int32_t step = sizeSlider->value();
  // The image and m_face are rebuilt from scratch on each call, so corners and marks from the
  // previous drawing are dropped. The cage is built from whatever this call leaves.
  m_picture = QImage(width, height, QImage::Format_RGB32);
  m_picture.fill(Qt::white);
  m_face = latticePoints(width, height, step);

  QPainter p(&m_picture);
  p.setRenderHint(QPainter::Antialiasing);
  p.setFont(font());
  const QPointF origin = picturePoint(m_face.origin);
  p.setPen(QPen(Qt::red, 1));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(origin, 2.0, 2.0);

  p.setPen(QPen(QColor(150, 150, 150), 1));
  for (const auto& [a, b] : honeycombEdges(m_face.points, step))
    p.drawLine(QPointF(m_face.points[a].x, m_face.points[a].y), QPointF(m_face.points[b].x, m_face.points[b].y));

  // The lattice axes a1 (h) and a2 (k), in hexagon spacings.
  const double spacing = kSqrt3 * step;
  // m is one more than the larger lattice step, e.g. (3, 0) gives m = 4. The h arrow is then 4
  // spacings long and the k arrow 5.
  const int m = static_cast<int>(std::nearbyint(std::max(m_h, m_k) + 1.0));
  const auto axisEnd = [&](const std::array<float, 2>& a, double length) {
    // Picture y grows downward, so the lattice's y component is subtracted.
    return QPointF(origin.x() + a[0] * length, origin.y() - a[1] * length);
  };
  const QPointF hEnd = axisEnd(m_face.a1, m * spacing);
  const QPointF kEnd = axisEnd(m_face.a2, (m + 1) * spacing);
  p.setPen(QPen(Qt::red, 2));
  p.drawLine(origin, hEnd);
  p.drawLine(origin, kEnd);
  const auto textAt = [&p](const QPointF& topLeft, const QString& text) {
    p.drawText(QRectF(topLeft, QSizeF(200, 40)), Qt::AlignLeft | Qt::AlignTop, text);
  };
  textAt(hEnd + QPointF(1, -10), QStringLiteral("h"));
  textAt(kEnd + QPointF(1, -10), QStringLiteral("k"));

  // (px, py) is the offset of lattice point (h, k) from the origin in pixels. The label is drawn
  // 10 pixels left of and 15 above that point.
  const double px = (m_h * m_face.a1[0] + m_k * m_face.a2[0]) * spacing;
  const double py = (m_h * m_face.a1[1] + m_k * m_face.a2[1]) * spacing;
  p.setPen(QPen(Qt::blue, 1));
  textAt(QPointF(origin.x() + px - 10, origin.y() - py - 15), QString::fromStdString(m_pairLabel));

  // The corners are computed even when the face is hidden, so m_face always holds the triangle of
  // the current (h, k).
  m_face.corners = faceTriangle(m_face.origin, m_h, m_k, step);
  if (faceShown) {
    p.setBrush(QColor(234, 234, 234));
    QPolygonF triangle;
    for (const PicturePoint& c : m_face.corners)
      triangle << picturePoint(c);
    p.drawPolygon(triangle);
    p.setPen(QPen(Qt::blue, 2));
    p.drawLine(picturePoint(m_face.corners[0]), picturePoint(m_face.corners[1]));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(200, 200, 200));
    // Integer division: a step of 15 gives a radius of 7.
    const double radius = static_cast<double>(step / 2);
    // Only the rows the area test found inside are drawn. The marks that markFacePoints writes
    // into m_face are what buildCageAtoms reads later.
    for (const std::int32_t row : markFacePoints(m_face))
      p.drawEllipse(QPointF(m_face.points[row].x, m_face.points[row].y), radius, radius);
  }
  p.end();
  // The painter is ended first so the image is complete before it becomes the label's pixmap.
  pictureLabel->setPixmap(QPixmap::fromImage(m_picture));
}

std::optional<CageOptions> VirusWindow::cageOptions()
{
  CageOptions options;
  // When Automatic is checked, height keeps its default of 0 and the field's text is not read.
  options.automatic = automaticHeightBox->isChecked();
  options.withEdges = cageBox->isChecked();
  if (!options.automatic) {
    const std::optional<float> height = manualCageHeight(heightField->text().toStdString());
    if (!height) {
      m_platform.prompts.message("The icosahedron height must be between 1 and 10000 A.", {},
                                 MessageIcon::Exclamation);
      return std::nullopt;
    }
    options.height = *height;
  }
  return options;
}

bool VirusWindow::create3D()
{
  const std::optional<CageOptions> options = cageOptions();
  if (!options)
    return false;
  // buildCageAtoms changes only the model. The scene is then cleared, given its background, loaded
  // with atoms and then bonds, and framed around the new structure.
  buildCageAtoms(m_model, m_face, m_rotations, *options, m_platform.prompts, m_platform.abort, m_platform.pump);
  m_scene.clearScene();
  m_scene.setBackground();
  m_scene.setAtomData();
  m_scene.setBondData();
  m_scene.frameStructure();
  return true;
}

void VirusWindow::createCage()
{
  // A refused height changes nothing: checked before virus mode begins.
  if (!cageOptions())
    return;
  // m_cageColour holds red + 256 × green + 65536 × blue. Its components are split out into the
  // model's cageColor before virus mode starts.
  const auto colour = static_cast<std::int32_t>(m_cageColour);
  m_model.cageColor = {getRed(colour, m_platform.systemColors), getGreen(colour, m_platform.systemColors),
                       getBlue(colour, m_platform.systemColors)};
  const std::string title = cageTitle(selectedText());
  m_mainWindow.enterVirusMode(title);
  // The stop counter is compared across the build to tell whether Escape cut a bond search short.
  // The cage is still shown, with the bonds found so far.
  const long stopsBefore = m_platform.abort.stops();
  // create3D reads the same fields again; the check above has already accepted them, so its result
  // is not needed.
  create3D();
  m_mainWindow.showVirusCage(title);
  if (m_platform.abort.stops() != stopsBefore)
    m_mainWindow.showMessage(kStoppedByEscapeNote);
  // Toggles the window height, so a window at full height rolls up after creating.
  rollWindow();
}

void VirusWindow::viewAlongAxis(int index)
{
  // With no cage shown, one is built first. A refused height leaves structureKind unchanged, and
  // the view is then left alone.
  if (m_model.structureKind != StructureKind::VirusCage) {
    createCage();
    if (m_model.structureKind != StructureKind::VirusCage)
      return;
  }
  m_scene.animating = false;
  // Zoom and pose are reset before turning, so each button gives the same view however the scene
  // was turned before.
  m_scene.zoom = 0.0f;
  m_scene.zoomReset(1);
  if (index > 0)
    m_scene.rotateDeg(1, kAxisTurns[static_cast<std::size_t>(index)], 1);
  m_scene.scheduleRepaint();
}

void VirusWindow::chooseCageColour()
{
  if (const auto chosen = m_platform.colourChooser.choose(m_cageColour, {}))
    m_cageColour = *chosen & 0xFFFFFF;
  showSwatch();
}

void VirusWindow::showSwatch()
{
  QPalette palette = colourSwatch->palette();
  palette.setColor(QPalette::Window, toQColor(m_cageColour));
  colourSwatch->setPalette(palette);
}

// The window manager adds the frame to the client height set here.
void VirusWindow::rollWindow()
{
  // Any height other than kClientHeight counts as rolled up, so the next call restores the full
  // height.
  resize(width(), height() == kClientHeight ? kRolledHeight : kClientHeight);
}

void VirusWindow::automaticHeightClicked() { heightField->setVisible(!automaticHeightBox->isChecked()); }

void VirusWindow::gridBoxClicked() { drawGrid(); }

void VirusWindow::openWebLink() { openWithDesktop(m_webAddress, m_platform.desktopOpener); }

bool VirusWindow::eventFilter(QObject* watched, QEvent* event)
{
  // Returning true consumes the release on the link and the swatch. All other events go on to
  // QWidget's handling.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == webLinkLabel) {
      openWebLink();
      return true;
    }
    if (watched == colourSwatch) {
      chooseCageColour();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace tarvek
