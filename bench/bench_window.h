// A main window with the real platform layers and a recording GL, for benchmarks of window paths.
#pragma once

#include "bench_support.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/escape_watch.h"
#include "platform/palette_colors.h"
#include "platform/platform.h"
#include "platform/qt_colour_chooser.h"
#include "platform/qt_desktop_opener.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_processes.h"
#include "platform/qt_settings_store.h"
#include "platform/steady_clock.h"
#include "platform/temp_folder.h"
#include "scene/gl_recording.h"
#include "shell/main_window.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <memory>

namespace tarvek::bench {

// What a benchmark puts in place of the window's own layers; each one left
// null keeps the default. A view passed goes to the window, which owns it,
// and the scene is built over the view's own GL.
struct WindowLayers {
  Prompts* prompts = nullptr;
  FileDialogs* fileDialogs = nullptr;
  EscapeWatch* escape = nullptr;
  ViewHost* view = nullptr;
};

// A shown main window with the real platform layers over the view stand-in
// and a recording GL (run with QT_QPA_PLATFORM=offscreen), or over the
// layers given. Built from a benchmark's state, its tube fields come from
// the arguments: n, armchair (m = n) or zigzag, length.
class BenchWindow {
public:
  explicit BenchWindow(const benchmark::State& state);
  explicit BenchWindow(WindowLayers layers);

  MainWindow& mainWindow() { return *m_mainWindow; }
  // What the view stand-in's scene drew; empty over a view of its own.
  RecordingGl& gl() { return m_gl; }

private:
  TempFolder m_temp;
  SteadyClock m_clock;
  QuietPrompts m_prompts;
  QtFileDialogs m_dialogs;
  QtDesktopOpener m_desktopOpener;
  QtProcesses m_processes;
  EscapeWatch m_escape;
  PaletteColors m_colors;
  QtSettingsStore m_settings;
  QtColourChooser m_colourChooser;
  Platform m_platform;
  Model m_model;
  DisplaySettings m_display;
  Preferences m_preferences;
  RecordingGl m_gl;
  std::unique_ptr<MainWindow> m_mainWindow;
};

// The window's control of type T named name (parameterField0, statusPanel2 ...).
template <class T>
T& control(MainWindow& mainWindow, const QString& name)
{
  return *mainWindow.findChild<T*>(name);
}

// (10,0) 100 Å, (40,40) 150 Å, (100,100) 370 Å: about 1,000, 10,000 and
// 60,000 atoms.
void windowTubeRows(benchmark::internal::Benchmark* bench);

// The main of a window benchmark: a QApplication around the benchmarks.
int runWindowBenchmarks(int argc, char** argv);

} // namespace tarvek::bench
