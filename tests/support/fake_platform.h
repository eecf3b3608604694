// Every platform layer scripted: the fakes and the Platform over them, for tests of one window.
#pragma once

#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "support/fake_abort.h"
#include "support/fake_clock.h"
#include "support/fake_colour_chooser.h"
#include "support/fake_desktop_opener.h"
#include "support/fake_file_dialogs.h"
#include "support/fake_processes.h"
#include "support/fake_prompts.h"
#include "support/fake_settings_store.h"
#include "support/fake_system_colors.h"

namespace tarvek::test {

// The fakes are members a test reads and scripts; platform hands them to the
// window under test. The abort fake also pumps events.
struct FakePlatform {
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
  Platform platform{prompts, dialogs, desktopOpener, processes, abort,        abort,
                    colors,  clock,   temp,          settings,  colourChooser};
};

} // namespace tarvek::test
