// The main window over scripted platform layers, a view stand-in and a recording GL, for window tests.
#pragma once

#include "model/display_settings.h"
#include "model/model.h"
#include "platform/escape_watch.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "scene/gl_host.h"
#include "scene/gl_recording.h"
#include "shell/main_window.h"
#include "support/click_drawn.h"
#include "window_controls.h"
#include "support/fake_abort.h"
#include "support/fake_clock.h"
#include "support/fake_colour_chooser.h"
#include "support/fake_desktop_opener.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_processes.h"
#include "support/fake_prompts.h"
#include "support/fake_settings_store.h"
#include "support/fake_system_colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace tarvek::test {

// A view stand-in whose context counts as current, so the scene compiles
// its lists into the recording GL and a test can draw a frame.
class CurrentViewStub : public ViewStub {
public:
  bool makeCurrent() override { return true; }
};

// The main window over scripted platform layers, the view stand-in and a
// recording GL, shown and laid out.
struct MainWindowRig {
  FakePrompts prompts;
  FakeFileDialogs dialogs;
  FakeDesktopOpener desktopOpener;
  FakeProcesses processes;
  FakeAbort abort;
  FakeSystemColors colors;
  FakeClock clock;
  TempFolder temp;
  FakeSettingsStore settings;
  FakeColourChooser colourChooser;
  Platform platform;
  Model model;
  DisplaySettings display;
  Preferences preferences;
  RecordingGl gl;
  ViewHost* view = nullptr;
  std::unique_ptr<MainWindow> mainWindow;

  // The window owns the view; a test may pass its own stand-in or a real GL
  // view, program folder (ending in "/"; the source tree's data folder when
  // empty) and real process layer in place of the fake (kept by the caller).
  // A stand-in draws into the recording GL, a real view into its own.
  // storedSettings fills the settings store before the window loads it.
  // escape, when given, is the Escape watch and event pump in place of the
  // fake (kept by the caller).
  explicit MainWindowRig(MainWindowSeams seams = {}, ViewHost* stub = nullptr, StartupState startup = {},
                    std::string programFolder = {}, Processes* realProcesses = nullptr,
                    std::map<std::string, std::string> storedSettings = {}, EscapeWatch* escape = nullptr)
      : platform{prompts,
                 dialogs,
                 desktopOpener,
                 realProcesses != nullptr ? *realProcesses : processes,
                 escape != nullptr ? static_cast<AbortToken&>(*escape) : abort,
                 escape != nullptr ? static_cast<EventPump&>(*escape) : abort,
                 colors,
                 clock,
                 temp,
                 settings,
                 colourChooser},
        view(stub != nullptr ? stub : new ViewStub)
  {
    settings.values = std::move(storedSettings);
    if (startup.styledButtonsMarker.empty())
      startup.styledButtonsMarker = temp.path("styled_buttons");
    if (programFolder.empty())
      programFolder = std::string(TARVEK_TEST_SOURCE_DIR) + "/../data/";
    GlApi& viewGl = dynamic_cast<ViewStub*>(view) != nullptr ? gl : view->gl();
    mainWindow = std::make_unique<MainWindow>(platform, model, display, preferences, *view, viewGl, startup,
                                   programFolder, std::move(seams));
    mainWindow->show();
    if (!QTest::qWaitForWindowExposed(mainWindow.get()))
      ADD_FAILURE() << "the main window was not exposed";
  }

  // Text files with CR LF line ends: the LF option unticked after the first start.
  void useCrLf() { preferences.optionFlags[7] = false; }
  void pressCalculate() { clickDrawn(*test::mainToolBar(*mainWindow), *test::runCalculationButton(*mainWindow)); }
  std::string status(int panel) const { return test::statusPanels(*mainWindow)[panel]->text().toStdString(); }
  void setField(int index, const char* text)
  {
    test::parameterFields(*mainWindow)[index]->setText(QString::fromLatin1(text));
  }
};

} // namespace tarvek::test
