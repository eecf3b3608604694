// The main window: parameter column, toolbar, 3-D view and status bar, with its state and seams.
#pragma once

#include "formats/export_context.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/platform.h"
#include "runtime/random_source.h"
#include "shell/command_context.h"
#include "shell/material_list.h"
#include "shell/parameter_panel.h"
#include "shell/shown_structure.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/user_settings.h"
#include "tools/main_window_services.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class QToolBar;

namespace tarvek {

class CollapsibleFrame;
class CoordinateList;
class Scene;
class FileCommands;
class GlApi;
class HelpCommands;
class ImageCommands;
class OutsidePrograms;
class PdfExport;
class SpecialCommands;
class ToolCommands;
class ViewCommands;
class ViewHost;
class OptionsWindow;

// The main window: the parameter column, the toolbar with the title, the
// 3-D view and the status bar. The commands see the status bar and the
// parameter fields and the shown structure through the narrow views it
// implements; the tools see it as MainWindowServices.
class MainWindow : public QMainWindow,
                   public MainWindowServices,
                   public StatusBar,
                   public ParameterPanel,
                   public ShownStructure {
public:
  // The view is placed in the window and owned by it; the scene is built
  // over gl and drawn in the view. programFolder ends in "/".
  MainWindow(Platform& platform, Model& model, DisplaySettings& display, Preferences& preferences,
        ViewHost& view, GlApi& gl, StartupState startup, std::string programFolder,
        MainWindowSeams seams = {});
  ~MainWindow() override;

  // What other windows and the tools call.
  void calculate(bool resetView) override;
  void setData(bool noFill) override;
  void rebuildScene() override;
  void toggleProjection() override;
  void applyPreferences() override;
  void setTubeLengthField(const std::string& text) override;
  void enterVirusMode(const std::string& title) override;
  void showVirusCage(const std::string& title) override;

  // User commands: calculate behind the error guard.
  void runCalculation();
  bool refreshTitle(bool skipTitle);
  void setLengthCaptions();
  void selectTypeForBuild(int entry) override;
  // Widens the panel column when the coordinate list needs more than the
  // design's width to show its columns (listWidth in pixels); never narrower
  // than the design.
  void fitPanelsToList(int listWidth);
  void resetImportMode() override;
  // The shown structure.
  void setSource(StructureSource source) override;
  void showLoaded() override;
  void showImported() override;
  void selectType(int entry) override;
  void setTitleAndStatus() override;
  void updateDisplayControls() override;
  void showPanelsForType() override;
  void showAtomsAndBonds() override;
  std::string title() const override;
  void setTitle(const std::string& text) override;
  int typeEntry() const override;
  void chooseType(int entry) override;
  void leaveImport() override;
  // Selects a type list entry without running its handler, which hangs on
  // the list's activation: only a user's choice activates it.
  void selectTypeQuietly(int entry);
  // The status line after a build: the description, or word that Escape
  // stopped the work when a poll answered it since stopsBefore.
  std::string escapeNote(long stopsBefore, const std::string& description) const;

  // The status bar.
  void showMessage(const std::string& text) override;
  void showMessageNow(const std::string& text) override;
  void showSaved(const std::string& path) override;
  void showNotSaved() override;
  void showAtomRadius() override;
  void showAtomCount(std::int64_t count) override;
  void showSiteCount(std::int64_t count) override;
  void showBondCount(std::int64_t count) override;
  void showBondText(const std::string& text) override;

  // The parameter fields.
  void checkFields() override;
  double chiralityN() const override;
  double chiralityM() const override;
  double tubeLength() const override;
  std::string tubeLengthText() const override;
  double bondLength() const override;
  double wallCount() const override;
  double wallIncrementN() const override;
  double wallIncrementM() const override;
  double coneHeight() const override;
  double stackedConeCount() const override;
  double coneTranslation() const override;
  std::string materialName() const override;
  int materialEntry() const override;
  void setChirality(int n, int m) override;
  void setWallIncrementN(int increment) override;
  // The toolbar title, shortened with "…" to the toolbar's room; the whole
  // title and titleHint are then its tooltip.
  void showTitle(const QString& title);
  QString titleText() const;
  bool controlsShown() const override;
  void toggleControls() override;
  void resetDistortions();
  void panelClick(CollapsibleFrame* frame);
  // Tools › Preferences: the options window, modeless.
  void showPreferences();
  // Help › Clear Settings.
  void clearSettings();
  // Help › Contents: the manual in the desktop's browser. The argument is
  // not read.
  void showHelp(std::int32_t context) override;
  // The view as a JPEG or bitmap file. An empty mode shows the save dialog
  // ("Save Image", the Images folder) whose file type chooses JPEG or
  // bitmap; any other mode saves a JPEG without it. An empty fileName means
  // the temporary folder's "tmp.jpg". Without the dialog the extension of
  // the last path component is replaced by ".jpg"; a name from the dialog is
  // written exactly as the overwrite question named it (askSaveName).
  // quality 1..100, 0 for 100.
  // Beeps when the file is written; shows nothing else, so the caller
  // decides what to tell.
  PictureSave writeViewPicture(const std::string& mode, const std::string& fileName, float quality);
  void saveSettings();

  // The window's parts, for the composition root and the tests.
  Scene& scene() { return *m_scene; }
  MainWindowState& state() { return m_state; }
  const StartupState& startup() const { return m_startup; }
  QWidget* client() const { return m_client; }
  ViewCommands& viewCommands() { return *m_viewCommands; }
  FileCommands& fileCommands() { return *m_fileCommands; }
  CoordinateList& coordinateList() { return *m_coordinateList; }
  SpecialCommands& specialCommands() { return *m_specialCommands; }
  HelpCommands& helpCommands() { return *m_helpCommands; }
  ImageCommands& imageCommands() { return *m_imageCommands; }
  OutsidePrograms& outsidePrograms() { return *m_outsidePrograms; }
  ToolCommands& toolCommands() { return *m_toolCommands; }
  PdfExport& pdfExport() { return *m_pdfExport; }
  CommandContext& commandContext() { return *m_context; }
  QWidget* viewWidget() const;
  OptionsWindow* optionsWindow() const { return m_options; }
  const Preferences& preferences() const { return m_preferences; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

private:
  void buildControls();
  void setUpControls();
  void layOutControls();
  void buildSettingsMenus();
  void nameControls();
  void loadPreferences();
  void loadMaterialList();
  void onMaterialChosen();
  // A choice of the type list's entry, the user's or a command's: a new
  // entry takes effect, an import's entry shown already imports again.
  void takeTypeChoice(int entry);
  // previousEntry: the list's entry before the choice.
  void onStructureTypeChosen(int previousEntry);
  // Builds the structure of the current kind, asking about oversized tubes.
  void buildStructure();
  // The user wants the oversized structure saved before it is dropped.
  void saveOverlongStructure();
  // The scene cleared and framed over the model, and the status bar's
  // counts for the source shown.
  void drawLoaded();
  // Puts back the atom controls, the radius and the projection a shown part
  // overrode, unless the user chose others while it was shown.
  void restoreLookBeforePart();
  bool keyDown(QKeyEvent* event);
  bool keyUp(QKeyEvent* event);
  double field(int index) const;
  QString typeText() const;

  // The controls; each has its member's name as its object name (the
  // arrays' members end in their index: statusPanel0 ..).
  QToolBar* mainToolBar = nullptr;
  CollapsibleFrame* typePanel = nullptr;
  CollapsibleFrame* tubePanel = nullptr;
  CollapsibleFrame* conePanel = nullptr;
  CollapsibleFrame* coordinatesPanel = nullptr;
  CollapsibleFrame* distortionsPanel = nullptr;
  QComboBox* structureTypeList = nullptr;
  QComboBox* materialList = nullptr;
  QComboBox* coneAngleList = nullptr;
  std::array<QComboBox*, 2> sizeLists{};
  std::array<QCheckBox*, 2> displayBoxes{};
  // The toolbar's place of the Bonds box and the bond-width list.
  QAction* bondControls = nullptr;
  QCheckBox* autoCapBox = nullptr;
  std::array<QLineEdit*, 14> parameterFields{};
  std::array<QLabel*, 11> fieldCaptions{};
  QLabel* distortionsResetLabel = nullptr;
  QLabel* titleLabel = nullptr;
  QTableView* coordinateTable = nullptr;
  std::array<QLabel*, 4> statusPanels{};
  QFrame* statusFrame = nullptr;
  std::array<QFrame*, 2> separatorLines{};
  QAction* runCalculationButton = nullptr;
  QMenu* viewMenu = nullptr;
  QMenu* toolsMenu = nullptr;
  QMenu* helpMenu = nullptr;

  Platform& m_platform;
  Model& m_model;
  DisplaySettings& m_display;
  Preferences& m_preferences;
  ViewHost& m_view;
  StartupState m_startup;
  std::string m_programFolder;
  MainWindowSeams m_seams;
  RandomSource m_random;
  MainWindowState m_state;
  std::vector<Material> m_materials;
  std::unique_ptr<Scene> m_scene;
  std::unique_ptr<CommandContext> m_context;
  QWidget* m_client = nullptr;
  int m_typePanelTop = 0;
  // True while a Special command selects the type its build needs, so the
  // type's handler keeps the build's variant.
  bool m_typeForSpecialBuild = false;
  // The type list's entry before the latest choice: a choice that ends
  // without changing the structure goes back to it.
  int m_shownTypeEntry = 0;
  // What the user had chosen before a part was shown.
  struct LookBeforePart {
    int radiusEntry = 0;
    bool atomsChecked = true;
    bool ortho = false;
  };
  std::optional<LookBeforePart> m_lookBeforePart;
  ViewCommands* m_viewCommands = nullptr;
  FileCommands* m_fileCommands = nullptr;
  CoordinateList* m_coordinateList = nullptr;
  SpecialCommands* m_specialCommands = nullptr;
  HelpCommands* m_helpCommands = nullptr;
  ImageCommands* m_imageCommands = nullptr;
  OutsidePrograms* m_outsidePrograms = nullptr;
  ToolCommands* m_toolCommands = nullptr;
  PdfExport* m_pdfExport = nullptr;
  OptionsWindow* m_options = nullptr;
  std::unique_ptr<SettingsContext> m_settings;
};

} // namespace tarvek
