// Hover drawing for the window's push buttons, and Fusion when the styled-buttons marker is missing.
#include "shell/themed_buttons.h"

#include <QApplication>
#include <QPushButton>

namespace tarvek {

void enableButtonHover(QWidget* window)
{
  for (auto* button : window->findChildren<QPushButton*>())
    button->setAttribute(Qt::WA_Hover);
}

void chooseStartStyle(bool styledButtons)
{
  if (!styledButtons)
    QApplication::setStyle(QStringLiteral("Fusion"));
}

} // namespace tarvek
