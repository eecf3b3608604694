// A command context over scripted platform layers, fresh state, a recording GL and fakes of the window's two views.
#pragma once

#include "model/display_settings.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "runtime/random_source.h"
#include "scene/gl_host.h"
#include "scene/gl_recording.h"
#include "scene/scene_object.h"
#include "shell/command_context.h"
#include "shell/main_window.h"
#include "shell/parameter_panel.h"
#include "shell/shown_structure.h"
#include "shell/status_bar.h"
#include "support/fake_platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvek::test {

// The four status panels as the texts the window would show.
class RecordingStatusBar : public StatusBar {
public:
  // Both message calls write panel 0, so a test reading panels[0] cannot tell them apart; the save
  // results below also land there and replace the last message.
  void showMessage(const std::string& text) override { panels[0] = text; }
  void showMessageNow(const std::string& text) override { panels[0] = text; }
  void showSaved(const std::string& path) override { panels[0] = "Saved " + path; }
  void showNotSaved() override { panels[0] = "Not saved"; }
  // Panel 1 only ever holds this fixed text, while panel 2 holds whichever count came last, atoms
  // or sites; for example, showAtomCount(60) leaves "60 Atoms".
  void showAtomRadius() override { panels[1] = "Atom Radius"; }
  void showAtomCount(std::int64_t count) override { panels[2] = std::to_string(count) + " Atoms"; }
  void showSiteCount(std::int64_t count) override { panels[2] = std::to_string(count) + " Sites"; }
  // Panel 3 is shared by the bond count and free bond text, and the later call wins.
  void showBondCount(std::int64_t count) override { panels[3] = std::to_string(count) + " Bonds"; }
  void showBondText(const std::string& text) override { panels[3] = text; }

  // Indexed 0 to 3 by the show calls above; all four start as empty strings.
  std::array<std::string, 4> panels;
};

// The parameter fields as numbers a test sets; checkFields only counts.
class FakeParameterPanel : public ParameterPanel {
public:
  // Field values never change here, so a test reads checks to see how often validation was asked
  // for.
  void checkFields() override { ++checks; }
  double chiralityN() const override { return n; }
  double chiralityM() const override { return m; }
  double tubeLength() const override { return length; }
  std::string tubeLengthText() const override { return lengthText; }
  double bondLength() const override { return bond; }
  double wallCount() const override { return walls; }
  double wallIncrementN() const override { return incrementN; }
  double wallIncrementM() const override { return incrementM; }
  double coneHeight() const override { return coneHigh; }
  double stackedConeCount() const override { return cones; }
  double coneTranslation() const override { return coneStep; }
  std::string materialName() const override { return material; }
  // Always entry 0, whatever material holds.
  int materialEntry() const override { return 0; }
  bool controlsShown() const override { return shownControls; }
  // Flipping shownControls means the next controlsShown reads the new state.
  void toggleControls() override { shownControls = !shownControls; }
  // The ints are stored as doubles and read back through chiralityN and chiralityM.
  void setChirality(int newN, int newM) override
  {
    n = newN;
    m = newM;
  }
  void setWallIncrementN(int increment) override { incrementN = increment; }

  // Defaults a command reads unless the test sets them: a (10, 0) tube of length 25, bond 1.41,
  // one wall, stepped by 2 in n.
  double n = 10, m = 0, length = 25, bond = 1.41, walls = 1, incrementN = 2, incrementM = 0;
  double coneHigh = 20, cones = 1, coneStep = 5;
  // Kept apart from length, so a test can give the text and the number different values.
  std::string lengthText = "25";
  std::string material = "Carbon";
  bool shownControls = true;
  int checks = 0;
};

// The shown structure's calls as lines of text ("source 3", "showLoaded",
// "type 6" ...); setSource also keeps the state's source, as the window does.
class RecordingShownStructure : public ShownStructure {
public:
  // Holds a reference, so the state must outlive this object.
  explicit RecordingShownStructure(MainWindowState& state) : m_state(state) {}
  void setSource(StructureSource source) override
  {
    // The state is written before the call is recorded, so a command reading state.shownFrom right
    // after setSource sees the new source.
    m_state.shownFrom = source;
    // The enum is recorded by its integer value, for example "source 3".
    calls.push_back("source " + std::to_string(static_cast<int>(source)));
  }
  void showLoaded() override { calls.emplace_back("showLoaded"); }
  void showImported() override { calls.emplace_back("showImported"); }
  void selectType(int chosen) override
  {
    entry = chosen;
    calls.push_back("type " + std::to_string(chosen));
  }
  void setTitleAndStatus() override { calls.emplace_back("setTitleAndStatus"); }
  void updateDisplayControls() override { calls.emplace_back("updateDisplayControls"); }
  void showPanelsForType() override { calls.emplace_back("showPanelsForType"); }
  void showAtomsAndBonds() override { calls.emplace_back("showAtomsAndBonds"); }
  std::string title() const override { return shownTitle; }
  void calculate(bool resetView) override { calls.push_back(resetView ? "calculate 1" : "calculate 0"); }

  void applyPreferences() override { calls.emplace_back("applyPreferences"); }
  void toggleProjection() override { calls.emplace_back("toggleProjection"); }
  // Changes what title returns but adds nothing to calls.
  void setTitle(const std::string& text) override { shownTitle = text; }
  int typeEntry() const override { return entry; }
  // Choosing the entry already shown records nothing and leaves entry as it is, while selectType
  // and selectTypeForBuild record even an unchanged entry.
  void chooseType(int chosen) override
  {
    if (chosen == entry)
      return;
    entry = chosen;
    calls.push_back("choose " + std::to_string(chosen));
  }
  void selectTypeForBuild(int chosen) override
  {
    entry = chosen;
    calls.push_back("build type " + std::to_string(chosen));
  }
  void leaveImport() override { calls.emplace_back("leaveImport"); }
  void resetImportMode() override { calls.emplace_back("resetImportMode"); }

  // Returned by title until setTitle replaces it.
  std::string shownTitle = "Nano - Tube";
  int entry = 0;
  std::vector<std::string> calls;

private:
  MainWindowState& m_state;
};

// Everything a command's context refers to, without a main window.
struct CommandContextRig : FakePlatform {
  // Members are built in declaration order, and scene takes model, display, preferences, gl and
  // view, while context takes scene, state and the recorders; each must stay declared before the
  // member that takes it.
  Model model;
  DisplaySettings display;
  Preferences preferences;
  RecordingGl gl;
  ViewStub view;
  // abort, temp and platform are not declared here, so they come from the FakePlatform base, which
  // is built before any member.
  Scene scene{model, display, preferences, abort, abort, gl, view,
              temp.path("tmp.xyz"), temp.path("tmp.zyx")};
  MainWindowState state;
  StartupState startup;
  MainWindowSeams seams;
  RandomSource random;
  RecordingStatusBar status;
  FakeParameterPanel parameters;
  // Wired to this rig's state, so setSource updates the same state the context sees.
  RecordingShownStructure shown{state};
  CommandContext context{platform, model,  display, preferences, scene,      view, state,
                         startup,  seams,  random,  status,      parameters, shown};
};

} // namespace tarvek::test
