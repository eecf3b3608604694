// What the tools and the wall list ask of the main window.
#pragma once

#include <cstdint>
#include <string>

namespace tarvek {

// What the tools and the wall list ask of the main window. The main window
// implements it; tests use a recorder. The tools sit below the shell and
// cannot see its narrow views, so the four names this shares with them
// (calculate and toggleProjection with ShownStructure, showMessage and
// showBondCount with StatusBar) are declared here again; the window answers
// each with one method.
class MainWindowServices {
public:
  virtual ~MainWindowServices() = default;

  // Runs the calculation command: clamps the parameter fields, builds the
  // structure of the current kind with its bonds and shows it; resetView
  // also resets the pose.
  virtual void calculate(bool resetView) = 0;
  // Switches between orthographic and perspective view.
  virtual void toggleProjection() = 0;
  // Hands the current atoms and bonds to the scene without clearing it, so
  // successive calls accumulate (walls of a multi-wall tube); noFill leaves
  // out the inserted fill object.
  virtual void setData(bool noFill) = 0;
  // Clears the scene and shows the current atoms and bonds again (after a
  // new bond search).
  virtual void rebuildScene() = 0;
  // Writes the tube-length parameter field.
  virtual void setTubeLengthField(const std::string& text) = 0;
  // Opens the manual; the context is not read.
  virtual void showHelp(std::int32_t context) = 0;
  // The status bar's message panel.
  virtual void showMessage(const std::string& text) = 0;
  // "<count> Bonds" in the status bar.
  virtual void showBondCount(std::int64_t count) = 0;
  // Virus mode around a cage build; both show title as the structure's
  // title. Before the build: selects the virus geometry type and kind.
  virtual void enterVirusMode(const std::string& title) = 0;
  // After the build: fills the coordinate list and the status panels with
  // the scene's counts and hides the control panels.
  virtual void showVirusCage(const std::string& title) = 0;
};

} // namespace tarvek
