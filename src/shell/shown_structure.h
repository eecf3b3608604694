// The main window's shown structure as the commands see it: its source, its title, its type-list entry and its display.
#pragma once

#include "shell/type_list.h"

#include <string>

namespace tarvek {

// What a command that reads or builds a structure asks of the window that
// shows it. The main window implements it; a test may put a fake in. The
// tools reach calculate and toggleProjection through MainWindowServices,
// which cannot see this header.
class ShownStructure {
public:
  virtual ~ShownStructure() = default;

  // Where the shown structure came from: every import, the end of an
  // import mode and a type change set it here, which keeps the model's
  // partsFlag and the virus mode in step.
  virtual void setSource(StructureSource source) = 0;
  // Shows the structure an import just read into the model, after its
  // source is set: the title and the type list name it, the display
  // controls follow it, the scene is cleared and framed, and the status bar
  // gets its atom count, its bond count (or a part's elements) and the atom
  // radius.
  virtual void showLoaded() = 0;
  // Shows an imported structure again with its bonds found afresh (after a
  // fullerene import or a change of preferences); asks first when an import
  // mode would end.
  virtual void showImported() = 0;
  // Selects a type-list entry without a rebuild.
  virtual void selectType(int entry) = 0;
  // The title and the status line from the source and its caption.
  virtual void setTitleAndStatus() = 0;
  // The display controls for the source (a part is shown as atoms only).
  virtual void updateDisplayControls() = 0;
  // Shows the parameter panels the listed type needs.
  virtual void showPanelsForType() = 0;
  // Ticks both display boxes without a redraw: atoms and bonds are shown.
  virtual void showAtomsAndBonds() = 0;
  // The whole title, as shown in the toolbar when there is room.
  virtual std::string title() const = 0;
  // Builds the structure the type list names from the parameter fields and
  // shows it; resetView also resets the pose.
  virtual void calculate(bool resetView) = 0;
  // Shows the current structure again after a change of preferences.
  virtual void applyPreferences() = 0;
  // Switches between orthographic and perspective view.
  virtual void toggleProjection() = 0;
  // The toolbar title for a while (a command's progress).
  virtual void setTitle(const std::string& text) = 0;
  // The type list's entry, -1 for none.
  virtual int typeEntry() const = 0;
  // Selects a type-list entry and runs its handler, as a choice would; the
  // entry already selected is left as it is, with no handler run.
  virtual void chooseType(int entry) = 0;
  // Selects a type-list entry for a Special build: the type's handler keeps
  // the build's variant.
  virtual void selectTypeForBuild(int entry) = 0;
  // Ends an import mode without a question: the structure counts as built,
  // and a type list entry that names an import gives way to "Nano - Tube",
  // the type a build then makes.
  virtual void leaveImport() = 0;
  // Before a build: an import shown counts as built (a shown virus cage
  // stays while its entry is listed), and the display controls follow.
  virtual void resetImportMode() = 0;
};

} // namespace tarvek
