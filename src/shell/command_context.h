// What the commands files work with: the program's state and two narrow views of the main window.
#pragma once

#include "formats/export_context.h"

#include <string>

namespace tarvek {

class ParameterPanel;
class RandomSource;
class Scene;
class StatusBar;
class ViewHost;
struct DisplaySettings;
struct MainWindowSeams;
struct MainWindowState;
struct Platform;
struct Preferences;
struct StartupState;

// The state a command reads and changes, and the window's status bar and
// parameter fields. The main window makes one over its own members; a test
// may make one over fresh objects and fakes of the two views.
struct CommandContext {
  Platform& platform;
  Model& model;
  DisplaySettings& display;
  Preferences& preferences;
  Scene& scene;
  ViewHost& view;
  MainWindowState& state;
  const StartupState& startup;
  // Calls into the window's other commands (a test may record them).
  MainWindowSeams& seams;
  RandomSource& random;
  StatusBar& status;
  ParameterPanel& parameters;

  // What every structure writer reads, from the model, the Preferences, the
  // scene and the clock.
  ExportContext exportContext() const;
  // The status line after a command: the description, or word that Escape
  // stopped the work when a poll answered it since stopsBefore.
  std::string escapeNote(long stopsBefore, const std::string& description) const;
  // Hands the model to the scene (the fill data too unless noFill) and asks
  // for a repaint.
  void setData(bool noFill) const;
  // The scene's clear colour from the background colour of the Preferences.
  void applyBackgroundColor() const;
};

} // namespace tarvek
