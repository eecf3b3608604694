// The main window's File menu: exports, imports, tables, folders and Exit.
#include "shell/file_commands.h"

#include "formats/structure_readers.h"
#include "formats/structure_writers.h"
#include "model/bond_search.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/run_command.h"
#include "platform/save_dialog.h"
#include "runtime/file_util.h"
#include "runtime/int_convert.h"
#include "runtime/number_format.h"
#include "runtime/path_util.h"
#include "runtime/runtime_error.h"
#include "scene/scene_object.h"
#include "shell/coordinate_list.h"
#include "shell/file_naming.h"
#include "shell/command_context.h"
#include "shell/parameter_panel.h"
#include "shell/shown_structure.h"
#include "shell/type_list.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/xy_import.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <utility>

namespace tarvek {

// Parented to window, so the window deletes it. The menu is built at once, so bar and before must
// already be usable here.
FileCommands::FileCommands(CommandContext& context, CoordinateList& list, QMenuBar& bar,
                           QAction* before, QWidget& window, std::string programFolder)
    : QObject(&window), m_context(context), m_list(list), m_window(window),
      m_programFolder(std::move(programFolder))
{
  buildMenu(bar, before);
}

// Each item's triggered signal runs command through runCommand, the window's error guard. The
// connection's context is this object, so Qt drops it when the commands are deleted. The caption
// is read as Latin-1, and its '&' marks the mnemonic.
QAction* FileCommands::addCommand(QMenu* menu, const char* caption, std::function<void()> command)
{
  auto* action = menu->addAction(QString::fromLatin1(caption));
  connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
    runCommand(m_context.platform, command);
  });
  return action;
}

void FileCommands::buildMenu(QMenuBar& bar, QAction* before)
{
  fileMenu = new QMenu(QStringLiteral("&File"), &bar);
  // Qt places the File menu in front of before's menu; a null before appends it at the end of the
  // bar.
  bar.insertMenu(before, fileMenu);
  // The seams are optional callbacks. Whether each item is enabled is decided once here, from
  // whether its seam is set, so a seam assigned after construction leaves its item disabled.
  const MainWindowSeams& seams = m_context.seams;

  exportMenu = fileMenu->addMenu(QStringLiteral("Export Structure"));
  QMenu* menu = exportMenu;
  exportMolAction = addCommand(menu, "Export &MOL ", [this] { exportMOL(); });
  exportXmolAction = addCommand(menu, "Export XMOL ", [this] { exportXMOL(); });
  exportPdbAction = addCommand(menu, "Export &PDB", [this] { exportPDB(); });
  exportCifAction = addCommand(menu, "Export &CIF", [this] { exportCIF(); });
  exportVrmlAction = addCommand(menu, "Export &VRML", [this] { exportVRML(); });
  exportPdfAction = addCommand(menu, "Export P&DF", [this] { exportPDF(); });
  // The handler tests the seam again, so triggering the action from code with no seam does
  // nothing.
  exportPdfAction->setEnabled(static_cast<bool>(seams.exportPdfPage));
  exportBondsAction = addCommand(menu, "Export &Bonds", [this] { exportBonds(); });
  exportMlmAction = addCommand(menu, "Export MLM", [this] { exportMLM(); });

  importMenu = fileMenu->addMenu(QStringLiteral("Import Structure"));
  QMenu* i = importMenu;
  importFullereneAction = addCommand(i, "Import &Fullerene", [this] { importFullerene(); });
  importXmolAction = addCommand(i, "Import Xmol Data", [this] { importXmolData(); });
  // Its reader takes plain atom tables, not CIF files: shown, it would
  // mislead.
  importCifAction = addCommand(i, "Import CIF Data", [this] { importCifData(); });
  // Hidden, not removed: the action and importCifData stay reachable from code.
  importCifAction->setVisible(false);
  importXyAction = addCommand(i, "Import XY Data", [this] { importXYData(); });
  fileMenu->addSeparator();

  CoordinateList& list = m_list;
  // The seam is tested again when the item runs; an unset seam makes it do nothing.
  saveImageAction = addCommand(fileMenu, "&Save Image", [this] {
    if (m_context.seams.savePicture)
      m_context.seams.savePicture();
  });
  saveImageAction->setEnabled(static_cast<bool>(seams.savePicture));
  // The lambda captures the CoordinateList itself through the local reference, so the list must
  // outlive the menu.
  saveXyzTableAction = addCommand(fileMenu, "Save XYZ Table", [&list] { list.saveXyzTable(); });
  fileMenu->addSeparator();
  copyImageAction = addCommand(fileMenu, "&Copy Image", [this] {
    if (!m_context.seams.copyImage)
      return;
    // Pending events are processed before the copy seam runs, so the copy comes after them.
    m_context.platform.pump.pumpEvents();
    m_context.seams.copyImage();
  });
  copyImageAction->setEnabled(static_cast<bool>(seams.copyImage));
  copyXyzTableAction = addCommand(fileMenu, "Copy XYZ &Table", [&list] { list.copyXyzTable(); });
  fileMenu->addSeparator();
  // The loop index is what viewFolder receives: 0 Export, 1 Import, 2 Image, 3 PDF. This order
  // must match the folder array there.
  const char* const folders[] = {"View Export Folder", "View Import Folder", "View Image Folder",
                                 "View PDF Folder"};
  for (int k = 0; k < 4; ++k)
    folderActions[static_cast<std::size_t>(k)] =
        addCommand(fileMenu, folders[k], [this, k] { viewFolder(k); });
  fileMenu->addSeparator();
  exitAction = addCommand(fileMenu, "E&xit", [this] { exit(); });
}

// The dialog opens in folder with name suggested and the first filter chosen. Its callback lets
// the dialog put "not saved" in the status bar. An empty result means nothing is to be written,
// which is why the callers here test path.empty().
std::string FileCommands::askExportPath(const std::string& folder, const char* filter,
                                        const std::string& name, int* filterIndex)
{
  Platform& platform = m_context.platform;
  const auto choice =
      askSavePath(platform.fileDialogs, platform.prompts, platform.pump, {}, folder, filter, name, 1,
                  [this] { m_context.status.showNotSaved(); });
  if (!choice)
    return {};
  // filterIndex is written only when a path was chosen and a pointer was given; on Cancel it keeps
  // the caller's value.
  if (filterIndex != nullptr)
    *filterIndex = choice->filterIndex;
  return choice->path;
}

// MOL, XMOL, PDB, CIF, VRML and MLM use this path. PDF and Bonds call askExportPath themselves for
// a different folder or name.
std::string FileCommands::exportPath(const char* filter, int* filterIndex)
{
  return askExportPath(m_context.startup.exportFolder, filter, m_context.defaultExportName(), filterIndex);
}

void FileCommands::exportMOL()
{
  // The tables are built and checked before the dialog. A structure beyond the MOL limits is
  // refused with a message before any path is asked for, and nothing is written.
  const ExportContext ctx = m_context.exportContext();
  const MolTables tables = molTables(ctx);
  if (const auto refusal = molLimitMessage(tables)) {
    m_context.platform.prompts.message(*refusal, {}, MessageIcon::None);
    return;
  }
  // The tables checked above are the ones written. A writer that throws never reaches showSaved.
  if (const std::string path = exportPath(kMolFilter); !path.empty()) {
    tarvek::exportMOL(ctx, tables, path);
    m_context.status.showSaved(path);
  }
}

void FileCommands::exportXMOL()
{
  if (const std::string path = exportPath(kXmolFilter); !path.empty()) {
    // The export context is taken after the dialog closes, so it reflects the structure at write
    // time.
    tarvek::exportXMOL(m_context.exportContext(), path);
    m_context.status.showSaved(path);
  }
}

void FileCommands::exportPDB()
{
  if (const std::string path = exportPath(kPdbFilter); !path.empty()) {
    tarvek::exportPDB(m_context.exportContext(), path);
    m_context.status.showSaved(path);
  }
}

void FileCommands::exportCIF()
{
  if (const std::string path = exportPath(kCifFilter); !path.empty()) {
    tarvek::exportCIF(m_context.exportContext(), path);
    m_context.status.showSaved(path);
  }
}

void FileCommands::exportVRML()
{
  // Starts at 1 (VRML 2.0) and is overwritten with the chosen filter. Picking the second entry,
  // "VRML1.0 File", gives 2 and so Vrml1; any other index writes VRML 2.0.
  int index = 1;
  if (const std::string path = exportPath(kVrmlFilter, &index); !path.empty()) {
    tarvek::exportVRML(m_context.exportContext(),
                       {m_context.display, m_context.preferences, m_context.scene}, path,
                       index == 2 ? VrmlVersion::Vrml1 : VrmlVersion::Vrml2);
    m_context.status.showSaved(path);
  }
}

void FileCommands::exportPDF()
{
  if (!m_context.seams.exportPdfPage)
    return;
  // Unlike the other exports, the dialog opens in the PDF folder.
  const std::string path =
      askExportPath(m_context.startup.pdfFolder, kPdfFilter, m_context.defaultExportName());
  if (path.empty())
    return;
  // The seam reports whether the page was written; false leaves the status bar unchanged.
  if (m_context.seams.exportPdfPage(path))
    m_context.status.showSaved(path);
}

void FileCommands::exportBonds()
{
  // The suggested name gains "_Bonds", so "Nanotube_CC" becomes "Nanotube_CC_Bonds", in the export
  // folder.
  if (const std::string path = askExportPath(m_context.startup.exportFolder, kBondsFilter,
                                             m_context.defaultExportName() + "_Bonds");
      !path.empty()) {
    tarvek::exportBonds(m_context.exportContext(), path);
    m_context.status.showSaved(path);
  }
}

void FileCommands::exportMLM()
{
  if (const std::string path = exportPath(kMlmFilter); !path.empty()) {
    tarvek::exportMLM(m_context.exportContext(), path);
    m_context.status.showSaved(path);
  }
}

bool FileCommands::importFullerene()
{
  MainWindowState& state = m_context.state;
  // The dialog starts in the folder of the last fullerene file. On first use it starts in the
  // program's fullerene library.
  const std::string folder = state.lastFullereneFile.empty()
                                 ? fullereneLibraryFolder(m_programFolder)
                                 : folderPart(state.lastFullereneFile);
  const auto choice = m_context.platform.fileDialogs.open({}, folder, kFullereneFilter, {}, 1);
  // Cancel and an empty path both return false before anything changes.
  if (!choice || choice->path.empty())
    return false;
  const std::string& path = choice->path;
  // The abort counter is noted before the read and passed to escapeNote with the path. This lets
  // the note depend on whether Escape was pressed during the read.
  const long stopsBefore = m_context.platform.abort.stops();
  // The filter chosen, not the extension, picks the reader.
  const ImportedStructure read =
      choice->filterIndex == 2 ? importXYZ(m_context.model, path, &m_context.platform.abort)
                               : openCC1(m_context.model, path, &m_context.platform.abort);
  // State changes only after the reader returns. A reader that throws leaves the last file, the
  // title and the type list as they were.
  m_context.shown.setSource(StructureSource::FullereneLibrary);
  m_context.shown.selectType(typeEntryOfKind(StructureKind::Fullerene));
  state.lastFullereneFile = path;
  state.importedTitle = read.title;
  m_context.shown.showImported();
  // The coordinate list is refilled only after showImported has shown the new structure.
  m_context.seams.fillXyzList(0);
  m_context.status.showMessage(m_context.escapeNote(stopsBefore, path));
  return true;
}

void FileCommands::openXMOL(const std::string& fileName, bool quiet, StructureSource source)
{
  MainWindowState& state = m_context.state;
  Model& model = m_context.model;
  Platform& platform = m_context.platform;
  // What an import stopped by Escape puts back: the structure shown before
  // it stays, as it was.
  const StructureSource shownSource = state.shownFrom;
  const int shownEntry = m_context.shown.typeEntry();
  const std::string shownXmolFile = state.lastXmolFile;
  const float shownDiameter = model.tubeDiameter;
  // The type list switches to the coordinate import before the read. With an empty fileName, this
  // and showPanelsForType are all that happens.
  m_context.shown.setSource(StructureSource::Built);
  m_context.shown.selectType(typeEntryOfKind(StructureKind::CoordinateImport));
  state.lastXmolFile = fileName;
  if (!fileName.empty()) {
    const long stopsBefore = platform.abort.stops();
    // Cleared so that a non-zero diameter afterwards means the import set one. The status text
    // below uses it to pick the nanotube description.
    model.tubeDiameter = 0.0f;
    m_context.parameters.checkFields();
    // The import's search and the retry below ask and tell once.
    const OneBondQuestion once(model);
    const auto read = importCoordinates(model, fileName, quiet, state.xmolIsTube,
                                        platform.prompts, platform.abort);
    // A failed read counts as stopped by Escape only when the abort counter moved. Then the
    // earlier diameter, XMOL file, source and type entry come back, and the panels are not
    // refreshed.
    if (!read && platform.abort.stops() != stopsBefore) {
      model.tubeDiameter = shownDiameter;
      state.lastXmolFile = shownXmolFile;
      m_context.shown.setSource(shownSource);
      m_context.shown.selectType(shownEntry);
      return;
    }
    // Any other failure replaces the structure with the parameter fields' nanotube.
    if (!read) {
      handleImportError();
      return;
    }
    state.xmolComment = read->comment;
    state.importedTitle = read->title;
    state.xmolIsTube = read->isTube;
    // Bonds are searched for here only when the import produced none and its bond question was not
    // refused.
    if (model.bondCount == 0 && !read->bondsRefused)
      createBonds(model, 0.0f, 0.0f, platform.prompts, platform.abort);
    m_context.showAfresh();
    m_context.shown.setSource(source);
    m_context.seams.fillXyzList(0);
    std::string panel1 = fileName;
    // When the import set a diameter, panel 1 shows the tube's length, diameter and bond length in
    // angstroms instead of the file name.
    if (model.tubeDiameter != 0.0f)
      panel1 = "Xmol: Nanotube, Length " + formatWithMask(model.tubeLength, "0.0##") +
               " A, Diameter " + formatWithMask(model.tubeDiameter, "0.0##") + " A, Bond length " +
               formatWithMask(model.bondLength, "0.0##") + " A";
    m_context.status.showMessage(m_context.escapeNote(stopsBefore, panel1));
  }
  // Reached on success and on the empty-name path, not after either failure branch.
  m_context.shown.showPanelsForType();
}

void FileCommands::openCIF(const std::string& fileName)
{
  // A missing or empty file returns before any state or atom colour changes.
  if (!isNonEmptyFile(fileName))
    return;
  MainWindowState& state = m_context.state;
  Model& model = m_context.model;
  Scene& scene = m_context.scene;
  // The colours below are set after the reader runs, so they replace whatever the scene held for
  // these six elements.
  const ImportedStructure read = importAtomTable(model, fileName, scene, m_context.random);
  // Element table index = atomic number - 1.
  const std::pair<std::int16_t, std::uint32_t> colours[] = {
      {0, packColor(255, 255, 255)}, {5, packColor(103, 103, 103)},
      {6, packColor(135, 135, 240)}, {7, packColor(255, 0, 0)},
      {15, packColor(255, 229, 82)}, {14, packColor(255, 142, 17)}};
  for (const auto& [element, colour] : colours)
    scene.setAtomColor(element, colour);
  m_context.shown.setSource(StructureSource::AtomTable);
  state.partFile = fileName;
  state.importedElements = read.elements;
  state.importedTitle = read.title;
  state.captionOverride = " (CIF)";
  m_context.shown.showLoaded();
  // Panel 1 is cleared and pending events run before the list is filled. The file name is shown
  // only once the list is done.
  m_context.status.showMessage({});
  m_context.platform.pump.pumpEvents();
  m_context.seams.fillXyzList(0);
  m_context.status.showMessage(fileName);
}

void FileCommands::importXYData()
{
  MainWindowState& state = m_context.state;
  Model& model = m_context.model;
  Platform& platform = m_context.platform;
  // The dialog starts where the last XY file was, or in the import folder on first use.
  const std::string folder = state.xyFileName.empty() ? m_context.startup.importFolder
                                                       : folderPart(state.xyFileName);
  const auto choice = platform.fileDialogs.open({}, folder, kXyFilter, {}, 1);
  if (!choice || choice->path.empty())
    return;
  const std::string path = choice->path;

  // Everything that can refuse the file comes before the first change.
  const XYReadResult read = readXYPoints(path);
  // read.error becomes the one message the guard shows, before any state has changed.
  if (!read.ok())
    throw RuntimeError(read.error);
  const XYSheet sheet = sheetOf(read.points);
  // checkXYSheet gives the scale the build uses. It runs before the roll question, so a sheet it
  // refuses never reaches the prompt.
  const XYScale scale = checkXYSheet(path, sheet);

  const bool roll = platform.prompts.yesNo("Do you want to roll this XY-sheet into a tube?", {},
                                           MessageIcon::Question);
  // Yes rolls the sheet into a Tube and No keeps it a TubeSheet. The same answer picks the status
  // text below.
  model.structureKind = roll ? StructureKind::Tube : StructureKind::TubeSheet;
  m_context.shown.selectType(typeEntryOfKind(model.structureKind));
  m_context.shown.showAtomsAndBonds();

  m_context.parameters.checkFields();
  // The fields are read after checkFields. Chirality is rounded to 16-bit integers and the lengths
  // are narrowed to float.
  const XYBuildFields fields{roundToInt16(m_context.parameters.chiralityN()), roundToInt16(m_context.parameters.chiralityM()),
                             static_cast<float>(m_context.parameters.tubeLength()),
                             static_cast<float>(m_context.parameters.bondLength())};
  m_context.shown.setSource(StructureSource::XyImport);
  state.xyFileName = path;
  m_context.shown.setTitleAndStatus();
  m_context.shown.updateDisplayControls();
  // The counter is noted just before the build, so escapeNote reflects only an Escape during the
  // build.
  const long stopsBefore = platform.abort.stops();
  const XYBuild build =
      buildFromXYData(model, sheet, scale, fields, platform.prompts, platform.abort);

  m_context.showAfresh(Pose::Reset);
  // The list first: its title refresh would put "XY - Import" over the size.
  m_context.seams.fillXyzList(0);
  // A tube reads "(?,?) Tube Diameter ... A"; a sheet reads "Sheet Width ... A".
  const std::string size =
      roll ? "(?,?) Tube Diameter " + formatWithMask(build.diameter, "0.0##") + " A"
           : "Sheet Width " + formatWithMask(build.width, "0.0##") + " A";
  m_context.status.showMessage(m_context.escapeNote(stopsBefore, size));
  platform.pump.pumpEvents();
}

void FileCommands::handleImportError()
{
  // The fallback is a single Tube from whatever the parameter fields hold, and calculate(true)
  // then runs for it.
  m_context.shown.selectType(typeEntryOfKind(StructureKind::Tube));
  m_context.model.tubeVariant = TubeVariant::Single;
  m_context.model.structureKind = StructureKind::Tube;
  m_context.shown.calculate(true);
}

std::string FileCommands::importFolderOr(const std::string& lastFile) const
{
  // Gives the folder of lastFile, or the import folder when no file was opened yet.
  return lastFile.empty() ? m_context.startup.importFolder : folderPart(lastFile);
}

bool FileCommands::importXmolData(StructureSource source)
{
  // "/sw" anywhere in the command line, as a plain substring, selects the alternate filter.
  const bool swSwitchGiven = m_context.startup.commandLine.find("/sw") != std::string::npos;
  const auto choice =
      m_context.platform.fileDialogs.open({}, importFolderOr(m_context.state.lastXmolFile),
                                         swSwitchGiven ? kXmolImportFilterSw : kXmolImportFilter, {}, 1);
  // Only a dialog that returned nothing gives false before openXMOL. An empty path still runs
  // openXMOL, which then only switches the type list, and also returns false.
  if (!choice)
    return false;
  openXMOL(choice->path, false, source);
  return !choice->path.empty();
}

void FileCommands::importCifData()
{
  const auto choice = m_context.platform.fileDialogs.open(
      {}, importFolderOr(m_context.state.lastXmolFile), kAtomTableFilter, {}, 1);
  if (choice)
    openCIF(choice->path);
}

void FileCommands::viewFolder(int which)
{
  const StartupState& startup = m_context.startup;
  // which indexes this four-entry array directly, so it must be 0..3, as the menu's loop gives. A
  // folder that does not exist makes the item do nothing.
  const std::string* const folders[] = {&startup.exportFolder, &startup.importFolder,
                                        &startup.imagesFolder, &startup.pdfFolder};
  const std::string& folder = *folders[which];
  if (folderExists(folder))
    m_context.platform.desktopOpener.openFolder(folder);
}

void FileCommands::exit()
{
  // Set before close(), so code run by the close sees that the program is exiting.
  m_context.state.appClosing = true;
  m_window.close();
}

} // namespace tarvek
