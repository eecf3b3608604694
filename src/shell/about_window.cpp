// The About window: the picture, name, version and maker's address, closed by a click or a key.
#include "shell/about_window.h"

#include "platform/open_with_desktop.h"

#include <QCursor>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

namespace tarvek {

namespace {

// The picture's size and the band of text below it, pixels.
constexpr int kPictureWidth = 400;
// The picture height plus kBandHeight gives the fixed window height, 300 + 64 = 364, and every
// text label's y offset is measured from the picture's bottom edge.
constexpr int kPictureHeight = 300;
constexpr int kBandHeight = 64;

// The label is placed at a fixed spot and owned by its Qt parent; the plain-text format makes
// characters in the maker's address show as written, never as markup.
QLabel* textLabel(QWidget* parent, const QString& text, int x, int y, int w, int h)
{
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setGeometry(x, y, w, h);
  return label;
}

} // namespace

// The three version parts are joined with dots, so parts 2, 1 and 0 give "Version 2.1.0".
std::string programVersionText()
{
  return "Version " + std::to_string(TARVEK_VERSION_MAJOR) + "." +
         std::to_string(TARVEK_VERSION_MINOR) + "." + std::to_string(TARVEK_VERSION_PATCH);
}

AboutWindow::AboutWindow(QWidget* owner, DesktopOpener& desktopOpener, std::string makerAddress)
    : QDialog(owner), m_desktopOpener(desktopOpener), m_makerAddress(std::move(makerAddress))
{
  setWindowTitle(QStringLiteral("About"));
  setModal(true);
  // The size never changes: the picture fills the top 400 x 300 and the text band takes the 64
  // pixels below it.
  setFixedSize(kPictureWidth, kPictureHeight + kBandHeight);
  setStyleSheet(QStringLiteral("QDialog { background: white; }"));

  pictureLabel = new QLabel(this);
  pictureLabel->setPixmap(QPixmap(QStringLiteral(":/shell/about.png")));
  pictureLabel->setGeometry(0, 0, kPictureWidth, kPictureHeight);

  // A hidden label holds the link cursor's picture so that its pixmap can be handed to the name
  // label's cursor further down.
  linkCursorImage = new QLabel(this);
  linkCursorImage->setPixmap(QPixmap(QStringLiteral(":/shell/cursor_link.png")));
  linkCursorImage->hide();

  const QString maker = QString::fromStdString(m_makerAddress);
  nameLabel = textLabel(this, QStringLiteral("tarvek"), 12, kPictureHeight + 4, 200, 36);
  QFont serif(QStringLiteral("Times New Roman"), 22);
  serif.setBold(true);
  nameLabel->setFont(serif);
  // The teal of the main window's title.
  QPalette teal = nameLabel->palette();
  teal.setColor(QPalette::WindowText, QColor(0, 128, 128));
  nameLabel->setPalette(teal);
  nameLabel->setToolTip(maker);
  // The cursor's hot spot sits 3 pixels right of and 1 pixel below the image's top-left corner.
  nameLabel->setCursor(QCursor(linkCursorImage->pixmap(), 3, 1));

  // The version sits at the left and the address, right-aligned, at the right of the same row, 40
  // pixels below the picture.
  infoLabels[2] = textLabel(this, QString::fromStdString(programVersionText()), 14,
                        kPictureHeight + 40, 180, 18);
  infoLabels[0] = textLabel(this, maker, 200, kPictureHeight + 40, 190, 18);
  infoLabels[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  okLabel = textLabel(this, QStringLiteral("[OK]"), 340, kPictureHeight + 10, 50, 22);
  okLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  okLabel->setCursor(Qt::PointingHandCursor);
  noteLabel = textLabel(this, QString(), 200, kPictureHeight + 10, 130, 22);

  // Only these three labels are filtered, so clicks on the info and note labels do nothing here.
  for (QLabel* label : {pictureLabel, nameLabel, okLabel})
    label->installEventFilter(this);
}

void AboutWindow::dismiss(std::int16_t)
{
  close();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
  // Only a mouse-button release acts; every other event goes the usual way.
  if (event->type() != QEvent::MouseButtonRelease)
    return QDialog::eventFilter(watched, event);
  if (watched == pictureLabel || watched == okLabel) {
    dismiss(2);
    return true;
  }
  if (watched == nameLabel) {
    // A click on the name opens the maker's address through the desktop opener and leaves the
    // window open; returning true keeps the release from reaching the label itself.
    openWithDesktop(m_makerAddress, m_desktopOpener);
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

void AboutWindow::keyPressEvent(QKeyEvent*)
{
  // Any key at all closes the window, because this override takes the place of QDialog's own key
  // handling and passes no key on.
  dismiss(2);
}

// Centred on the available area of the screen the window opens on.
void AboutWindow::showEvent(QShowEvent* event)
{
  // The frame geometry counts the window frame, so the whole window, title bar included, is
  // centred; with no screen the window stays where it was placed.
  QDialog::showEvent(event);
  if (QScreen* s = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(s->availableGeometry().center());
    move(frame.topLeft());
  }
}

} // namespace tarvek
