// Message, question and input boxes made with Qt, showing texts as plain text.
#include "platform/qt_prompts.h"

#include "platform/window_fit.h"

#include <QApplication>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>

namespace tarvek {

namespace {

// Turns each "\r\n" and then each lone "\r" into "\n"; the pair goes first, because otherwise
// "a\r\nb" would become "a\n\nb" with two line breaks.
QString displayText(const std::string& text)
{
  QString s = QString::fromStdString(text);
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// An empty title shows as "tarvek", so a box never has a blank caption.
QString displayTitle(const std::string& title)
{
  return title.empty() ? QStringLiteral("tarvek") : QString::fromStdString(title);
}

// Exclamation maps to Qt's Warning icon; None, and any value not listed, falls through to NoIcon.
QMessageBox::Icon boxIcon(MessageIcon icon)
{
  switch (icon) {
  case MessageIcon::Information:
    return QMessageBox::Information;
  case MessageIcon::Question:
    return QMessageBox::Question;
  case MessageIcon::Exclamation:
    return QMessageBox::Warning;
  case MessageIcon::Critical:
    return QMessageBox::Critical;
  case MessageIcon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

// Returns the StandardButton that exec() reports. The box is parented to the active window when
// there is one, so it stays above that window.
int showBox(const std::string& text, const std::string& title, MessageIcon icon,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
  QMessageBox box(boxIcon(icon), displayTitle(title), displayText(text), buttons,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(defaultButton);
  return box.exec();
}

} // namespace

void QtPrompts::message(const std::string& text, const std::string& title, MessageIcon icon)
{
  showBox(text, title, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::yesNo(const std::string& text, const std::string& title, MessageIcon icon)
{
  // Yes is the default button, so Enter answers Yes; any result other than Yes counts as No.
  return showBox(text, title, icon, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
         == QMessageBox::Yes;
}

std::optional<std::string> QtPrompts::input(const std::string& prompt, const std::string& title,
                                            const std::string& defaultText)
{
  QInputDialog box(QApplication::activeWindow());
  box.setWindowTitle(displayTitle(title));
  box.setLabelText(displayText(prompt));
  box.setTextValue(QString::fromStdString(defaultText));
  holdTitle(box);
  // The box lays itself out when first asked for its size (above); left as it
  // is, that layout would reset the least width to the prompt's at show.
  if (QLayout* layout = box.layout())
    layout->setSizeConstraint(QLayout::SetDefaultConstraint);
  // Cancel or closing the box gives nothing, while an accepted empty field gives an empty string,
  // so callers can tell the two apart.
  if (box.exec() != QDialog::Accepted)
    return std::nullopt;
  return box.textValue().toStdString();
}

void QtPrompts::beep()
{
  QApplication::beep();
}

void QtPrompts::beginWait()
{
  // Qt stacks override cursors, so each beginWait needs exactly one matching endWait, or the wait
  // cursor stays.
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

void QtPrompts::endWait()
{
  QApplication::restoreOverrideCursor();
}

} // namespace tarvek
