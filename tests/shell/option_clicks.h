// Ticking an option of Preferences › Colors with the mouse, as the user does.
#pragma once

#include "shell/main_window.h"
#include "shell/options_window.h"
#include "support/click_drawn.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tarvek::test {

// Opens the preferences, clicks option box `box` of the Colors page at its
// drawn place, then OK.
inline void tickColourOption(MainWindow& mainWindow, std::size_t box)
{
  mainWindow.showPreferences();
  OptionsWindow& options = *mainWindow.optionsWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
  options.pages->setCurrentIndex(1);
  clickDrawn(*options.optionBoxes.at(box));
  clickDrawn(*options.okButton);
}

} // namespace tarvek::test
