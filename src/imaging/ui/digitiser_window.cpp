// The digitiser window: controls, layout, commands and the pictures' input.
#include "imaging/ui/digitiser_window.h"

#include "imaging/ui/digitiser_image.h"
#include "imaging/ui/digitiser_picture.h"
#include "imaging/ui/disc_markers_dialog.h"
#include "model/display_settings.h"
#include "platform/path_label.h"
#include "platform/platform.h"
#include "platform/run_command.h"
#include "platform/save_dialog.h"
#include "platform/window_fit.h"
#include "runtime/file_util.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tarvek {

namespace {

// The old system colour index of the tooltip background.
constexpr int kTooltipColour = 24;
// Layout in pixels: the button frame on the left, the tab strip beside it.
constexpr int kButtonSize = 32;
// The vertical step between buttons: a 32-pixel button plus a 4-pixel gap.
constexpr int kButtonPitch = 36;
// The button column starts 2 pixels in and is kTabLeft - 4 wide, so the tab strip begins just
// right of it.
constexpr int kTabLeft = 46;
constexpr int kTabTop = 2;
constexpr int kPictureLeft = 4;
constexpr int kPictureTop = 4;

// Description and pattern pairs separated by "|", handed unchanged to the platform's open dialog.
const char* const kOpenFilter =
    "GIF Image (*.gif)|*.gif|JPG Image (*.jpg)|*.jpg|Bitmap Image (*.bmp)|*.bmp|";

// The colour value holds red in its low byte, then green, then blue: 0x0000FF gives pure red.
QColor fromColourValue(std::uint32_t bgr)
{
  return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                static_cast<int>((bgr >> 16) & 0xFFu));
}

// Shift, Control or Alt each count. On either picture, a held modifier turns a click into a
// removal as well.
bool modifierHeld(const QInputEvent* event)
{
  return (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
}

// grey must hold width * height bytes with no row padding; they are copied row by row into Qt's
// aligned scan lines.
QImage greyImage(const std::vector<std::uint8_t>& grey, int width, int height)
{
  QImage image(width, height, QImage::Format_Grayscale8);
  for (int y = 0; y < height; ++y)
    std::memcpy(image.scanLine(y), grey.data() + static_cast<std::size_t>(y) * width,
                static_cast<std::size_t>(width));
  return image;
}

} // namespace

// Builds every widget with fixed pixel geometry and wires the five buttons to buttonCommand by
// index. The search picture gets circle painting and click handling; the assembly picture gets
// disc painting, picking and dragging. loadDigitiser then sets the starting state.
DigitiserWindow::DigitiserWindow(Platform& platform, const Model& model, const Preferences& preferences,
             std::string importFolder, RandomSource& random)
    : m_platform(platform), m_model(model), m_preferences(preferences),
      m_importFolder(std::move(importFolder)), m_digitiser(random)
{
  setWindowTitle(QStringLiteral("XY - Sheet Generator"));
  // A tool window: closing the main window ends the program even while it is open.
  setAttribute(Qt::WA_QuitOnClose, false);

  buttonColumn = new QFrame(this);
  // Tall enough for five buttons at the pitch plus the diameter field below them: 5 * 36 + 34 =
  // 214 pixels.
  buttonColumn->setGeometry(2, kTabTop, kTabLeft - 4, 5 * kButtonPitch + 34);
  const char* const tips[] = {"Open Image File (GIF,JPG,BMP)", "Save Coordinates (*.xy)",
                              "Run Ring Search (Hough Transform)", "Clear Coordinate Set",
                              "Redraw Current XY Set"};
  const QIcon icons[] = {style()->standardIcon(QStyle::SP_DialogOpenButton),
                         style()->standardIcon(QStyle::SP_DialogSaveButton),
                         QIcon(QStringLiteral(":/digitiser/ring_search.png")),
                         style()->standardIcon(QStyle::SP_DialogResetButton),
                         QIcon(QStringLiteral(":/digitiser/redraw.png"))};
  // The button index i is the number buttonCommand switches on: 0 open, 1 save, 2 search, 3 clear
  // or new, 4 redraw. toolButtons keeps the same order for enabling.
  for (int i = 0; i < 5; ++i) {
    QToolButton* button = new QToolButton(buttonColumn);
    button->setGeometry(3, 3 + kButtonPitch * i, kButtonSize, kButtonSize);
    button->setIcon(icons[i]);
    button->setIconSize(QSize(24, 24));
    button->setToolTip(QString::fromLatin1(tips[i]));
    connect(button, &QToolButton::clicked, this, [this, i] { buttonCommand(i); });
    toolButtons[static_cast<std::size_t>(i)] = button;
  }
  // The diameter starts at 10 pixels; atomRadius and doHoughTransform read the field's text afresh
  // on every call.
  atomDiameterField = new QLineEdit(QStringLiteral("10"), buttonColumn);
  atomDiameterField->setGeometry(3, 3 + kButtonPitch * 5, kButtonSize, 24);
  atomDiameterField->setToolTip(QStringLiteral("\"Atom\" diameter in image [Pixel]"));

  tabBar = new QTabBar(this);
  tabBar->addTab(QStringLiteral("Image Search"));
  tabBar->addTab(QStringLiteral("Manual Assembly"));
  tabBar->setExpanding(false);
  m_tabClient = new QFrame(this);
  m_tabClient->setFrameShape(QFrame::StyledPanel);

  pictureViews[0] = new DigitiserPicture(Qt::white, false, m_tabClient);
  // The assembly picture's background is the platform's system colour at kTooltipColour, converted
  // from its byte order.
  pictureViews[1] = new DigitiserPicture(fromColourValue(m_platform.systemColors.colorAt(kTooltipColour)),
                                true, m_tabClient);
  pictureViews[0]->paintDrawings = [this](QPainter& painter) { paintCircles(painter); };
  pictureViews[1]->paintDrawings = [this](QPainter& painter) { paintDiscs(painter); };
  pictureViews[0]->mousePressed = [this](QMouseEvent* event) { searchPictureMouseDown(event); };
  pictureViews[0]->keyPressed = [this](QKeyEvent* event) { searchPictureKeyDown(event); };
  pictureViews[1]->mousePressed = [this](QMouseEvent* event) { assemblyMouseDown(event); };
  pictureViews[1]->mouseReleased = [this](QMouseEvent*) { m_digitiser.discs.endDrag(); };
  pictureViews[1]->mouseMoved = [this](QMouseEvent* event) { assemblyMouseMove(event); };

  // Shows the loaded picture, and after a search the vote map; it stays hidden until a modifier
  // with V toggles it over the search picture.
  memoryLabel = new QLabel(this);
  memoryLabel->move(483, 43);
  memoryLabel->hide();

  statusBar = new QStatusBar(this);
  statusBar->setSizeGripEnabled(false);
  statusPanels[0] = new QLabel;
  statusPanels[0]->setMinimumWidth(120);
  // The hint's panel also names saved files; a long name keeps its end.
  statusPanels[1] = new PathLabel;
  for (QLabel* panel : statusPanels)
    panel->setTextFormat(Qt::PlainText);
  statusBar->addWidget(statusPanels[0]);
  statusBar->addWidget(statusPanels[1], 1);

  connect(tabBar, &QTabBar::currentChanged, this, [this](int index) { tabChanged(index); });
  // Runs only after the status panels exist, because it writes to them through showStatus and
  // updateStatus.
  loadDigitiser();
  holdTitle(*this);
}

DigitiserWindow::~DigitiserWindow() = default;

void DigitiserWindow::loadDigitiser()
{
  // Starts in image search with the assembly picture hidden. Save, search and redraw start
  // disabled, and then updateStatus decides their states.
  m_digitiser.clearFound();
  m_digitiser.digitiserMode = kImageSearch;
  pictureViews[1]->hide();
  const QString addRemove =
      QStringLiteral("Add /Remove atoms by Left/Right mouse clicks on the image");
  const QString save = QStringLiteral("Save XY coordinates in an XY-file");
  pictureViews[0]->setInstructions({QStringLiteral("1 - Load a drawing or other 'atom image'"),
                           QStringLiteral("2 - Specify the approximate 'atom diameter' in pixels"),
                           QStringLiteral("3 - Run image search"), "4 - " + addRemove, "5 - " + save});
  pictureViews[1]->setInstructions({QStringLiteral("1 - Click New button to create atom array"),
                           "2 - " + addRemove, QStringLiteral("3 - You may move atoms by dragging"),
                           "4 - " + save});
  showStatus(StatusPanel::Hint, "Add/Remove atoms by Left/Right mouse clicking");
  toolButtons[1]->setEnabled(false);
  toolButtons[2]->setEnabled(false);
  toolButtons[4]->setEnabled(false);
  updateStatus();
}

void DigitiserWindow::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  resizeDigitiser();
}

void DigitiserWindow::resizeDigitiser()
{
  // While minimised nothing is laid out, so the pictures keep their last size.
  if (isMinimized())
    return;
  const int statusHeight = statusBar->sizeHint().height();
  statusBar->setGeometry(0, height() - statusHeight, width(), statusHeight);
  // Sizes are clamped at 0, so a window smaller than its margins gives empty widgets rather than
  // negative sizes.
  const int stripWidth = std::max(0, width() - 2 - kTabLeft);
  const int stripHeight = std::max(0, height() - 4 - statusHeight);
  const int barHeight = tabBar->sizeHint().height();
  tabBar->setGeometry(kTabLeft, kTabTop, stripWidth, barHeight);
  m_tabClient->setGeometry(kTabLeft, kTabTop + barHeight, stripWidth,
                           std::max(0, stripHeight - barHeight));
  const int pictureWidth = std::max(0, m_tabClient->width() - 7);
  const int pictureHeight = std::max(0, m_tabClient->height() - 10);
  for (DigitiserPicture* picture : pictureViews)
    picture->setGeometry(kPictureLeft, kPictureTop, pictureWidth, pictureHeight);
  m_digitiser.discs.setArea(static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
  // An empty set is not redrawn: that would wipe the instructions before
  // the user has seen them.
  if (m_digitiser.digitiserMode == kImageSearch)
    redrawFound();
  else if (m_digitiser.discs.discCount() > 0)
    redrawDiscs();
}

void DigitiserWindow::tabChanged(int index)
{
  // Tab 1 is manual assembly; any other index is image search.
  m_digitiser.digitiserMode = index == 1 ? kManualAssembly : kImageSearch;
  const bool searching = m_digitiser.digitiserMode == kImageSearch;
  pictureViews[0]->setVisible(searching);
  pictureViews[1]->setVisible(!searching);
  // Only the search picture is redrawn here; resizeDigitiser then redraws the discs in assembly
  // mode when there are any.
  if (searching)
    redrawFound();
  resizeDigitiser();
  updateStatus();
}

void DigitiserWindow::buttonCommand(int i)
{
  // Every command runs through runCommand, and updateStatus follows each one, so the button states
  // match the new data.
  runCommand(m_platform, [this, i] {
    switch (i) {
    case 0:
      openImageFile();
      break;
    case 1:
      saveCoordinates();
      break;
    case 2:
      doHoughTransform();
      break;
    case 3:
      clearOrNewSet();
      break;
    default:
      redrawFound();
      break;
    }
  });
  updateStatus();
}

DigitiserPicture* DigitiserWindow::currentPicture() const
{
  // The mode picks the picture, not the visible tab; tabChanged keeps the two in step.
  return m_digitiser.digitiserMode == kManualAssembly ? pictureViews[1] : pictureViews[0];
}

float DigitiserWindow::atomRadius() const
{
  // Half the number in the diameter field, read fresh on every call.
  return fieldNumber(atomDiameterField->text().toStdString()) / 2.0f;
}

void DigitiserWindow::showStatus(StatusPanel panel, const std::string& text)
{
  // The optional statusChanged callback receives each text before the panel shows it.
  if (statusChanged)
    statusChanged(panel, text);
  statusPanels[static_cast<std::size_t>(panel)]->setText(QString::fromStdString(text));
}

void DigitiserWindow::updateStatus()
{
  // The buttons' current states go in, and the digitiser's rules return the new states and the
  // count text, so all enabling is decided in one place.
  std::array<bool, 5> current{};
  for (std::size_t i = 0; i < toolButtons.size(); ++i)
    current[i] = toolButtons[i]->isEnabled();
  const DigitiserStatus status = m_digitiser.updateStatus(current);
  for (std::size_t i = 0; i < toolButtons.size(); ++i)
    toolButtons[i]->setEnabled(status.enabled[i]);
  showStatus(StatusPanel::Count, status.panel1);
}

void DigitiserWindow::openImageFile()
{
  // Images load only in the search tab; a dialog cancelled or an empty file ends the command
  // without a message.
  if (m_digitiser.digitiserMode != kImageSearch)
    return;
  const std::optional<FileChoice> choice =
      m_platform.fileDialogs.open("Load Image", "", kOpenFilter, "", 1);
  if (!choice || !isNonEmptyFile(choice->path))
    return;
  DigitiserImage loaded;
  {
    // The wait cursor lasts only for the decode and ends before any message is shown.
    WaitCursor wait(m_platform.prompts);
    loaded = readDigitiserImage(choice->path);
  }
  if (!loaded.ok()) {
    m_platform.prompts.message(loaded.error, "", MessageIcon::Exclamation);
    return;
  }
  // The old picture and its drawings are removed only after a successful read, so a refused file
  // leaves the view as it was.
  DigitiserPicture* picture = currentPicture();
  picture->removePicture();
  picture->clearDrawings();
  memoryLabel->setPixmap(QPixmap::fromImage(loaded.image));
  memoryLabel->adjustSize();
  picture->setPicture(loaded.image);
  // The red levels move into the digitiser, where the search reads them, while the image itself
  // goes to the view and the memory label.
  m_digitiser.takeImage(std::move(loaded.red));
}

void DigitiserWindow::doHoughTransform()
{
  if (m_digitiser.digitiserMode != kImageSearch || !m_digitiser.imageLoaded())
    return;
  const float diameter = fieldNumber(atomDiameterField->text().toStdString());
  // The diameter is checked first, so an unsearchable value is refused with a message instead of
  // running the search.
  if (!searchableAtomDiameter(diameter)) {
    m_platform.prompts.message(kAtomDiameterRefusal, "", MessageIcon::Exclamation);
    return;
  }
  WaitCursor wait(m_platform.prompts);
  // The result is kept in m_hough between searches; an error in it is shown and leaves the earlier
  // found atoms in place.
  houghSearch(m_digitiser.loadedImage, atomRadius(), m_hough);
  const HoughResult& result = m_hough;
  if (!result.ok()) {
    m_platform.prompts.message(result.error, "", MessageIcon::Exclamation);
    return;
  }
  // The old found atoms are cleared only after a successful search.
  m_digitiser.clearFound();
  if (const auto grey = voteMapGrey(result)) {
    memoryLabel->setPixmap(QPixmap::fromImage(greyImage(*grey, result.width, result.height)));
    memoryLabel->adjustSize();
  }
  pictureViews[0]->clearDrawings();
  showStatus(StatusPanel::Count, std::to_string(result.peaks.size()) + " peaks");
  // Events are pumped so the peak count appears before the peaks are taken and drawn.
  m_platform.pump.pumpEvents();
  m_digitiser.takePeaks(result.peaks);
  redrawFound();
}

void DigitiserWindow::redrawFound()
{
  updateStatus();
  DigitiserPicture* picture = currentPicture();
  picture->clearDrawings();
  // Circles are shown only in search mode with atoms found. The radius is captured here, so an
  // edit of the diameter field changes the drawn circles only at the next redraw.
  if (m_digitiser.digitiserMode != kManualAssembly && m_digitiser.foundCount() != 0) {
    m_circleRadius = atomRadius();
    picture->showDrawings();
  }
}

void DigitiserWindow::clearOrNewSet()
{
  if (m_digitiser.digitiserMode == kManualAssembly) {
    newDiscSet();
    return;
  }
  // Without a loaded image the picture is removed as well; with one, only the circles and the
  // found atoms go.
  if (!m_digitiser.imageLoaded())
    pictureViews[0]->removePicture();
  pictureViews[0]->clearDrawings();
  m_digitiser.clearFound();
}

void DigitiserWindow::newDiscSet()
{
  // The dialog's result goes to the free function newDiscSet, and the view is redrawn only when
  // that returns true.
  DiscSetDialog dialog(this);
  dialog.exec();
  if (tarvek::newDiscSet(m_digitiser.discs, m_model, dialog.result()))
    redrawDiscs();
}

void DigitiserWindow::redrawDiscs()
{
  updateStatus();
  pictureViews[1]->clearDrawings();
  pictureViews[1]->showDrawings();
}

void DigitiserWindow::saveCoordinates()
{
  // The hint panel changes only when saveXYFile returns a result; it then shows that result passed
  // through savedText.
  if (const auto saved =
          saveXYFile(m_digitiser.savePoints(), m_platform.fileDialogs, m_platform.prompts,
                     m_platform.pump, m_importFolder, m_preferences.option(OptionFlag::LfLineEnds)))
    showStatus(StatusPanel::Hint, savedText(*saved));
}

void DigitiserWindow::addFoundAtom(float x, float y)
{
  // A refused add changes nothing on screen.
  if (!m_digitiser.addFoundAtom(x, y, atomRadius()))
    return;
  // With no image loaded, adding an atom removes the picture the view still shows.
  if (!m_digitiser.imageLoaded())
    currentPicture()->removePicture();
  redrawFound();
}

void DigitiserWindow::removeFoundAtom(float x, float y)
{
  m_digitiser.removeFoundAtom(x, y, atomRadius());
  redrawFound();
}

void DigitiserWindow::searchPictureMouseDown(QMouseEvent* event)
{
  const QPointF at = event->position();
  const auto x = static_cast<float>(at.x());
  const auto y = static_cast<float>(at.y());
  if (event->button() == Qt::LeftButton)
    addFoundAtom(x, y);
  if (event->button() == Qt::RightButton || modifierHeld(event))
    removeFoundAtom(x, y);
}

void DigitiserWindow::searchPictureKeyDown(QKeyEvent* event)
{
  if (event->key() != Qt::Key_V || !modifierHeld(event))
    return;
  memoryLabel->setVisible(!memoryLabel->isVisible());
  memoryLabel->raise();
}

void DigitiserWindow::assemblyMouseDown(QMouseEvent* event)
{
  const QPointF at = event->position();
  const auto x = static_cast<float>(at.x());
  const auto y = static_cast<float>(at.y());
  DiscAssembly& discs = m_digitiser.discs;
  // Both checks run, so a left click with a modifier can add or pick a disc and then remove discs
  // at that same point; each change redraws.
  runCommand(m_platform, [&] {
    if (event->button() == Qt::LeftButton && discs.pickOrAddDisc(x, y))
      redrawDiscs();
    if ((event->button() == Qt::RightButton || modifierHeld(event)) && discs.removeDiscsAt(x, y))
      redrawDiscs();
  });
}

void DigitiserWindow::assemblyMouseMove(QMouseEvent* event)
{
  // Only a drag with the left button alone moves a disc, and only once a disc has been picked
  // (dragIndex 0 or more).
  if (event->buttons() != Qt::LeftButton || m_digitiser.discs.dragIndex < 0)
    return;
  const QPointF at = event->position();
  m_digitiser.discs.dragDisc(static_cast<float>(at.x()), static_cast<float>(at.y()));
  redrawDiscs();
}

void DigitiserWindow::paintCircles(QPainter& painter) const
{
  // m_circleRadius is set by redrawFound; a value that is not finite draws no circles.
  if (!std::isfinite(m_circleRadius))
    return;
  painter.setPen(QColor(255, 0, 0));
  painter.setBrush(Qt::NoBrush);
  const qreal r = m_circleRadius;
  // foundX and foundY are parallel: entry i of each is the centre of one found atom.
  for (std::size_t i = 0; i < m_digitiser.foundX.size(); ++i)
    painter.drawEllipse(QPointF(m_digitiser.foundX[i], m_digitiser.foundY[i]), r, r);
}

void DigitiserWindow::paintDiscs(QPainter& painter) const
{
  for (const DiscMarker& disc : m_digitiser.discs.discs) {
    // Each disc is drawn with its own colour value and radius.
    painter.setBrush(fromColourValue(disc.colour));
    painter.drawEllipse(QPointF(disc.x, disc.y), disc.radius, disc.radius);
  }
}

} // namespace tarvek
