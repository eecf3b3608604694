// The image browser window.
#include "imaging/ui/image_browser_window.h"

#include "imaging/image_browser.h"
#include "imaging/ui/thumbnail_strip.h"
#include "platform/plain_tool_tip.h"
#include "platform/platform.h"
#include "platform/window_fit.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStorageInfo>
#include <QTextOption>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarvek {

namespace {

const char* const kDefaultFilter = "*.jpg;*.gif;*.bmp;*.png";

// Design sizes in pixels: the lists' column, the view's left and top
// margins, the buttons.
constexpr int kMargin = 6;
constexpr int kListWidth = 200;
constexpr int kFolderListHeight = 220;
constexpr int kViewLeft = kMargin + kListWidth + kMargin;
constexpr int kButtonWidth = 96;
constexpr int kButtonHeight = 26;
// The drive list shows while the pointer is this close to the folder list's
// top edge.
constexpr int kDriveZone = 17;
// Scrolling passes that bring the browsed folder into view after a folder
// load or sort: for the rows moved, then for scroll bars that came or went.
constexpr int kFollowPasses = 3;

// The picture view: paints through the window and reports button releases.
class PictureView : public QWidget {
public:
  explicit PictureView(QWidget* parent) : QWidget(parent) { setAutoFillBackground(true); }

  std::function<void(QPainter&)> paint;
  std::function<void(Qt::MouseButton)> released;

protected:
  void paintEvent(QPaintEvent*) override
  {
    QPainter painter(this);
    paint(painter);
  }
  void mouseReleaseEvent(QMouseEvent* event) override { released(event->button()); }
};

int rounded(double v)
{
  return static_cast<int>(std::nearbyint(v));
}

bool isPngPath(const std::string& path)
{
  return QString::fromStdString(path).toUpper().contains(QStringLiteral(".PNG"));
}

} // namespace

ImageBrowserWindow::ImageBrowserWindow(Platform& platform, QWidget* parent) : QWidget(parent), m_platform(platform)
{
  setWindowTitle(QStringLiteral("Image Browser"));

  m_folders = new QFileSystemModel(this);
  // The list shows the folders as they were when they were read, as a
  // folder list does: other programs writing along the browsed path cost
  // nothing while the window stands open.
  m_folders->setOption(QFileSystemModel::DontWatchForChanges);
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  m_folders->setRootPath(QDir::rootPath());
  folderTree = new QTreeView(this);
  folderTree->setModel(m_folders);
  folderTree->setHeaderHidden(true);
  for (int column = 1; column < m_folders->columnCount(); ++column)
    folderTree->hideColumn(column);
  // Deep folders are indented past the list's width: the names keep their
  // width and the list scrolls sideways to them.
  folderTree->header()->setStretchLastSection(false);
  folderTree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  folderTree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  folderTree->setGeometry(kMargin, kMargin, kListWidth, kFolderListHeight);
  folderTree->viewport()->setMouseTracking(true);
  folderTree->viewport()->installEventFilter(this);
  folderTree->installEventFilter(this);
  // The folders load in the background, and each level is sorted only after
  // it has come in, which moves the rows again: after either the browsed
  // folder is brought back into view, until the user takes the list over.
  // The passes run from the event loop, never inside the list's own
  // layout, so no pass runs inside another.
  m_followTimer = new QTimer(this);
  m_followTimer->setSingleShot(true);
  m_followTimer->setInterval(0);
  connect(m_followTimer, &QTimer::timeout, this, [this] { showCurrentFolder(); });
  connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this] { followCurrentFolder(kFollowPasses); });
  connect(m_folders, &QFileSystemModel::layoutChanged, this, [this] { followCurrentFolder(kFollowPasses); });
  for (QScrollBar* bar : {folderTree->horizontalScrollBar(), folderTree->verticalScrollBar()}) {
    // A scroll bar that comes or goes as the names widen moves the rows;
    // it uses up a pass already asked for and asks for none of its own.
    connect(bar, &QScrollBar::rangeChanged, this, [this] { followCurrentFolder(0); });
    // Only the user's scrolling triggers an action.
    connect(bar, &QScrollBar::actionTriggered, this, [this] { m_followCurrentFolder = false; });
  }
  connect(folderTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) {
            if (current.isValid())
              folderChange(m_folders->filePath(current));
          });

  driveList = new QComboBox(this);
  driveList->setGeometry(kMargin, kMargin, kListWidth, driveList->sizeHint().height());
  driveList->hide();
  connect(driveList, &QComboBox::activated, this, [this](int index) { driveChosen(index); });

  fileList = new QListWidget(this);
  fileList->setGeometry(kMargin, kMargin + kFolderListHeight + kMargin, kListWidth, 200);
  connect(fileList, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0)
      showFileInfo(m_folder + fileList->item(row)->text().toStdString());
  });

  auto* view = new PictureView(this);
  view->paint = [this](QPainter& painter) { paintView(painter); };
  view->released = [this](Qt::MouseButton button) {
    if (button == Qt::LeftButton)
      stepImage(1);
    else if (button == Qt::RightButton)
      stepImage(-1);
  };
  view->setToolTip(QStringLiteral("Left/Right Click for Next/Previous Image"));
  view->move(kViewLeft, kMargin);
  pictureView = view;

  thumbnailStrip = new ThumbnailStrip(m_toolkit, m_platform.abort, this);
  thumbnailStrip->progress = [this](const std::string& text) { setStatus(text, 1, ""); };
  thumbnailStrip->thumbnailClicked = [this](std::int32_t i) { selectFile(i - 1); };
  thumbnailStrip->backgroundClicked = [this] {
    if (thumbnailStrip->thumbnailCount() < fileList->count())
      startThumbnails();
  };
  thumbnailStrip->runEnded = [this](bool newFolderDue) { thumbnailRunEnded(newFolderDue); };

  statusBar = new QStatusBar(this);
  statusBar->setSizeGripEnabled(false);
  // The last panel keeps the same margin from the window's edge as the view.
  statusBar->setContentsMargins(0, 0, kMargin, 0);
  for (std::size_t i = 0; i < statusPanels.size(); ++i) {
    statusPanels[i] = new QLabel(statusBar);
    statusPanels[i]->setTextFormat(Qt::PlainText);
    statusPanels[i]->installEventFilter(this);
    statusBar->addWidget(statusPanels[i], i == 0 ? 1 : 0);
  }
  // A long path gives up room rather than squeeze the particulars.
  statusPanels[0]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar->installEventFilter(this);

  const char* const captions[] = {"Copy", "Close"};
  for (std::size_t i = 0; i < copyCloseButtons.size(); ++i) {
    copyCloseButtons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    copyCloseButtons[i]->setGeometry(kMargin + static_cast<int>(i) * (kButtonWidth + 8), 0, kButtonWidth,
                       kButtonHeight);
  }
  connect(copyCloseButtons[0], &QPushButton::clicked, this, [this] { copyImage(); });
  connect(copyCloseButtons[1], &QPushButton::clicked, this, [this] { close(); });

  setFilter(kDefaultFilter);
  resize(848, 637);
}

ImageBrowserWindow::~ImageBrowserWindow() = default;

void ImageBrowserWindow::setPath(const std::string& folder)
{
  const QString path = QDir::cleanPath(QString::fromStdString(folder));
  if (path == m_folderListPath)
    return;
  // The tree follows without running the change twice.
  {
    const QSignalBlocker blocker(folderTree->selectionModel());
    const QModelIndex index = m_folders->index(path);
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
      folderTree->expand(parent);
    folderTree->setCurrentIndex(index);
  }
  m_followCurrentFolder = true;
  followCurrentFolder(kFollowPasses);
  folderChange(path);
}

void ImageBrowserWindow::followCurrentFolder(int passes)
{
  m_followPasses = std::max(m_followPasses, passes);
  if (m_followCurrentFolder && m_followPasses > 0)
    m_followTimer->start();
}

void ImageBrowserWindow::showCurrentFolder()
{
  const QModelIndex current = folderTree->currentIndex();
  if (!m_followCurrentFolder || !current.isValid() || m_followPasses <= 0) {
    m_followPasses = 0;
    return;
  }
  const QRect room = folderTree->viewport()->rect();
  QRect row = folderTree->visualRect(current);
  bool scrolled = false;
  if (row.top() < 0 || row.bottom() > room.bottom()) {
    folderTree->scrollTo(current);
    row = folderTree->visualRect(current);
    scrolled = true;
  }
  // Sideways: the whole name in view when it fits, else its start.
  QScrollBar* across = folderTree->horizontalScrollBar();
  const int start = row.left() + across->value();
  const int end = start + folderTree->sizeHintForIndex(current).width();
  const int wanted = std::clamp(end - room.width(), 0, std::max(0, start));
  if (across->value() != wanted) {
    across->setValue(wanted);
    scrolled = true;
  }
  // Only a pass that scrolled uses one up; one that found the name shown
  // did nothing that could ask for another.
  if (scrolled)
    --m_followPasses;
}

void ImageBrowserWindow::setFilter(const std::string& pattern)
{
  m_filter = pattern;
  listFiles();
}

void ImageBrowserWindow::showAndMakeThumbnails()
{
  show();
  raise();
  activateWindow();
  startThumbnails();
}

void ImageBrowserWindow::folderChange(const QString& path)
{
  if (path == m_folderListPath)
    return;
  thumbnailStrip->run().folderChanged();
  m_picture = QImage();
  m_scaledPicture = QImage();
  m_currentFile.clear();
  m_refusal.clear();
  pictureView->update();
  m_folderListPath = path;
  m_folder = path.endsWith(QLatin1Char('/')) ? path.toStdString() : path.toStdString() + "/";
  listFiles();
  setWindowTitle(QStringLiteral("Image Browser  [") + path + QStringLiteral("]"));
  holdTitle(*this);
  selectFile(0);
  thumbnailStrip->clearThumbnails();
  // A run still going on starts the new folder's when it has ended.
  if (isVisible() && !thumbnailStrip->run().running())
    startThumbnails();
}

void ImageBrowserWindow::listFiles()
{
  const QSignalBlocker blocker(fileList);
  fileList->clear();
  if (m_folderListPath.isEmpty())
    return;
  const QStringList patterns =
      QString::fromStdString(m_filter).split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QDir dir(m_folderListPath);
  fileList->addItems(dir.entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase));
  fileList->setCurrentRow(-1);
}

void ImageBrowserWindow::startThumbnails()
{
  QStringList names;
  names.reserve(fileList->count());
  for (int i = 0; i < fileList->count(); ++i)
    names << fileList->item(i)->text();
  thumbnailStrip->createThumbnails(m_folder, names);
}

void ImageBrowserWindow::thumbnailRunEnded(bool newFolderDue)
{
  if (statusPanels[0]->text().contains(QStringLiteral("(ESC")))
    setStatus("", 1, "");
  if (newFolderDue && isVisible())
    startThumbnails();
}

void ImageBrowserWindow::setStatus(const std::string& text, int panel, const std::string& tip)
{
  QLabel* label = statusPanels.at(static_cast<std::size_t>(panel - 1));
  label->setText(QString::fromStdString(text));
  if (text.empty())
    setPlainToolTip(label, QString());
  if (!tip.empty())
    setPlainToolTip(label, QString::fromStdString(tip));
  label->repaint();
}

void ImageBrowserWindow::selectFile(std::int32_t index)
{
  if (index >= 0 && index < fileList->count())
    fileList->setCurrentRow(index);
}

void ImageBrowserWindow::showFileInfo(const std::string& path)
{
  std::optional<WaitCursor> wait;
  if (isPngPath(path))
    wait.emplace(m_platform.prompts);
  // Kept at no more than a screenful: the strip decodes other pictures
  // while this one shows, and both are to fit the picture budget together.
  std::optional<QImage> picture = m_toolkit.readWithin(path, viewPictureBox());
  m_scaledPicture = QImage();
  if (!picture) {
    // The view says why instead of showing nothing, and no particulars of
    // another file stay beside it.
    m_picture = QImage();
    m_currentFile.clear();
    m_refusal = QString::fromStdString(m_toolkit.lastErrorText());
    setStatus(path, 1, QFileInfo(QString::fromStdString(path)).fileName().toStdString());
    for (int panel = 2; panel <= 6; ++panel)
      setStatus("", panel, "");
    pictureView->update();
    return;
  }
  m_refusal.clear();
  m_currentFile = path;
  m_picture = std::move(*picture);
  m_imageWidth = m_toolkit.pictureSize().width();
  m_imageHeight = m_toolkit.pictureSize().height();
  const QFileInfo info(QString::fromStdString(path));
  setStatus(path, 1, info.fileName().toStdString());
  setStatus(QLocale::system().toString(info.lastModified(), QLocale::ShortFormat).toStdString(), 2,
            "File Date");
  setStatus(sizeText(static_cast<std::uint64_t>(info.size())), 3, "File Size");
  setStatus(pixelSizeText(m_imageWidth, m_imageHeight), 4, "Pixel Dimensions");
  setStatus(depthText(m_toolkit.bitsPerPixel()), 5, "Color Depth");
  setStatus(typeText(path), 6, "File Type");
  pictureView->update();
}

void ImageBrowserWindow::paintView(QPainter& painter)
{
  if (m_picture.isNull()) {
    if (!m_refusal.isEmpty()) {
      // Long paths break where they must, the words between blanks.
      QTextOption place(Qt::AlignCenter);
      place.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
      painter.setPen(pictureView->palette().color(QPalette::WindowText));
      painter.drawText(QRectF(pictureView->rect().adjusted(kMargin, kMargin, -kMargin, -kMargin)),
                       m_refusal, place);
    }
    return;
  }
  const ViewPlacement place = viewPlacement(pictureView->width(), pictureView->height(), m_imageWidth, m_imageHeight);
  if (place.drawn.width < 1 || place.drawn.height < 1)
    return;
  const int x = rounded(place.x);
  const int y = rounded(place.y);
  if (m_picture.width() != place.drawn.width || m_picture.height() != place.drawn.height) {
    // Resampled from the kept pixels once per drawn size.
    if (m_scaledPicture.width() != place.drawn.width
        || m_scaledPicture.height() != place.drawn.height)
      m_scaledPicture = ImageToolkit::resample(m_picture, place.drawn.width, place.drawn.height);
    ImageToolkit::draw(painter, m_scaledPicture, x, y);
  } else {
    ImageToolkit::draw(painter, m_picture, x, y);
  }
  // One pixel outside the picture on every side.
  painter.setPen(Qt::white);
  painter.drawRect(x - 1, y - 1, place.drawn.width + 1, place.drawn.height + 1);
}

void ImageBrowserWindow::stepImage(std::int32_t step)
{
  selectFile(stepIndex(fileList->currentRow(), step, fileList->count()));
}

void ImageBrowserWindow::copyImage()
{
  QGuiApplication::clipboard()->clear();
  // The view keeps a screenful at most: the file's own pixels are read
  // again for the clipboard.
  if (!m_currentFile.empty()) {
    if (const std::optional<QImage> picture = m_toolkit.read(m_currentFile))
      m_toolkit.copyToClipboard(*picture);
  }
  m_platform.prompts.beep();
}

QSize ImageBrowserWindow::viewPictureBox() const
{
  const QScreen* screen = pictureView->screen();
  const QSize screens = screen != nullptr ? screen->virtualSize() : QSize();
  return screens.expandedTo(pictureView->size());
}

void ImageBrowserWindow::fillDrives()
{
  driveList->clear();
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
    if (volume.isValid() && volume.isReady())
      driveList->addItem(volume.rootPath());
  driveList->setCurrentIndex(driveList->findText(m_folderListPath, Qt::MatchStartsWith));
}

void ImageBrowserWindow::driveChosen(int index)
{
  const QString root = driveList->itemText(index);
  const QFileInfo info(root);
  // A volume that cannot be read is ignored.
  if (root.isEmpty() || !info.isDir() || !info.isReadable())
    return;
  setPath(root.toStdString());
}

bool ImageBrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
  if (watched == folderTree && event->type() == QEvent::KeyPress)
    m_followCurrentFolder = false;
  if (watched == folderTree->viewport()) {
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)
      m_followCurrentFolder = false;
    if (event->type() == QEvent::MouseMove) {
      const auto* move = static_cast<QMouseEvent*>(event);
      const int y = folderTree->viewport()->mapTo(folderTree, move->position().toPoint()).y();
      if (y < kDriveZone && !driveList->isVisible()) {
        fillDrives();
        driveList->show();
        driveList->raise();
      } else if (y >= kDriveZone) {
        driveList->hide();
      }
    } else if (event->type() == QEvent::MouseButtonPress) {
      const auto* press = static_cast<QMouseEvent*>(event);
      if (press->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        if (!driveList->isVisible()) {
          fillDrives();
          driveList->raise();
        }
        driveList->setVisible(!driveList->isVisible());
      }
    }
  } else if ((watched == statusBar || watched->parent() == statusBar)
             && event->type() == QEvent::MouseButtonPress && thumbnailStrip->run().running()) {
    thumbnailStrip->run().requestStop();
  }
  return QWidget::eventFilter(watched, event);
}

void ImageBrowserWindow::showEvent(QShowEvent* event)
{
  QWidget::showEvent(event);
  // The list has its final size only now; the folders may all be loaded
  // already, so no later load brings the browsed folder into view.
  followCurrentFolder(kFollowPasses);
}

void ImageBrowserWindow::resizeEvent(QResizeEvent* event)
{
  QWidget::resizeEvent(event);
  if (!isMinimized())
    layoutBrowser();
}

void ImageBrowserWindow::layoutBrowser()
{
  const int w = width();
  const int h = height();
  const int statusHeight = statusBar->sizeHint().height();
  statusBar->setGeometry(0, h - statusHeight, w, statusHeight);
  const int buttonTop = h - statusHeight - copyCloseButtons[0]->height() - 3;
  for (QPushButton* button : copyCloseButtons)
    button->move(button->x(), buttonTop);
  const int fileTop = folderTree->y() + folderTree->height() + 6;
  fileList->setGeometry(fileList->x(), fileTop, fileList->width(), std::max(0, buttonTop - fileTop));
  const int scrollBarHeight = thumbnailStrip->scrollBar->sizeHint().height();
  const int stripHeight = scrollBarHeight + 107;
  // The view's top margin serves as its right margin.
  const int rightMargin = pictureView->y();
  thumbnailStrip->setGeometry(pictureView->x(), h - statusHeight - stripHeight, std::max(0, w - pictureView->x() - rightMargin),
                   stripHeight);
  thumbnailStrip->scrollBar->setGeometry(0, stripHeight - scrollBarHeight - 3, thumbnailStrip->width(),
                                         scrollBarHeight);
  pictureView->resize(std::max(0, w - pictureView->x() - rightMargin), std::max(0, thumbnailStrip->y() - pictureView->y() - 4));
  pictureView->update();
}

void ImageBrowserWindow::closeEvent(QCloseEvent* event)
{
  // The owner deletes the window; until then it holds no thumbnails.
  thumbnailStrip->run().close();
  thumbnailStrip->clearThumbnails();
  QWidget::closeEvent(event);
}

} // namespace tarvek
