// What the commands files work with: the program's state, the window's state and seams, and narrow views of the main window.
#pragma once

#include "formats/export_context.h"
#include "model/structure_codes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarvek {

class ParameterPanel;
class ShownStructure;
class RandomSource;
class Scene;
class StatusBar;
class ViewHost;
struct DisplaySettings;
struct Platform;
struct Preferences;
struct StartupState;

// What the status bar's atom panel counts: atoms, or the sites of a virus cage.
enum class CountedAs { Atoms, Sites };

// The pose a structure shown afresh is framed in: the view's own, or the
// start pose.
enum class Pose { Kept, Reset };

// How saving the coordinates of an oversized structure ended.
enum class SaveOutcome { Saved, Cancelled, Failed };

// How saving the view as a picture ended: the file written, or why not.
struct PictureSave {
  SaveOutcome outcome = SaveOutcome::Cancelled;
  std::string path;
  std::string reason;
};

// Calls into commands of other parts of the window. An empty seam of the
// first group gets the window's own command at construction, so a test can
// put a recorder in. In the last group the image and PDF seams get the
// window's own commands too; the others stay empty until their commands
// exist: their menu items are created disabled and an empty seam is never
// called.
struct MainWindowSeams {
  std::function<void(int)> fillXyzList;
  std::function<void(const std::string&, bool quiet)> openXMOL;
  std::function<SaveOutcome()> saveCoordinatesAs;
  std::function<void()> buildMultiWallTube;
  std::function<void()> buildStackedCones;
  std::function<void()> makeTubeBundle;
  std::function<void()> buildCustomMultiWall;

  std::function<void()> savePicture;
  std::function<void()> copyImage;
  // True when the page was written.
  std::function<bool(const std::string&)> exportPdfPage;
  std::function<void()> browseImageFolder;
};

// Where the shown structure came from, and what the window keeps beside
// the model.
struct MainWindowState {
  // Set through ShownStructure::setSource only.
  StructureSource shownFrom = StructureSource::Built;
  bool xmolIsTube = false;
  std::string lastXmolFile;
  std::string xmolComment;
  std::string importedTitle;
  std::string lastFullereneFile;
  std::string captionOverride;
  std::string junctionTitle;
  std::string xyFileName;
  // The file of the shown imported part or atom table, and its elements as
  // "C H O ".
  std::string partFile;
  std::string importedElements;
  std::string virusTitle;
  // Virus mode hid the parameter panels; leaving it shows them again.
  bool virusHidControls = false;
  // Walls (or stacked cones) and their index steps, for the variant builders.
  std::int32_t wallCount = 0;
  float wallIncrementN = 0.0f;
  float wallIncrementM = 0.0f;
  bool appClosing = false;
  bool optionsWindowOpen = false;
  std::string atomTypeLabel1;
  std::string atomTypeLabel2;
  // What a click on the title opens, and the hint (tooltip and status text)
  // that names it.
  std::string titleLink;
  std::string titleHint;
};

// The state a command reads and changes, and the window's status bar,
// parameter fields and shown structure. The main window makes one over its
// own members; a test may make one over fresh objects and fakes of the three
// views.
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
  ShownStructure& shown;

  // What every structure writer reads, from the model, the Preferences, the
  // scene and the clock.
  ExportContext exportContext() const;
  // The status line after a command: the description, or word that Escape
  // stopped the work when a poll answered it since stopsBefore.
  std::string escapeNote(long stopsBefore, const std::string& description) const;
  // Hands the model to the scene (the fill data too unless noFill) and asks
  // for a repaint.
  void setData(bool noFill) const;
  // Shows the model's structure in place of what the scene holds: placed at
  // the origin, drawn on the scene's background with the fill data, framed
  // in the view, and with what the scene drew counted in the status bar
  // (showDrawnCounts). Every command that shows a structure it has just
  // read or made ends this way.
  void showAfresh(Pose pose = Pose::Kept) const;
  // The status panels of what the scene drew: its atoms (or sites), its
  // bonds and the atom radius.
  void showDrawnCounts(CountedAs counted = CountedAs::Atoms) const;
  // The suggested name of an export (no folder, no extension).
  std::string defaultExportName() const;
};

} // namespace tarvek
