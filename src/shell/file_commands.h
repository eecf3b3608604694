// The main window's File menu: exports, imports, tables, folders and Exit.
#pragma once

#include "model/structure_codes.h"

#include <QObject>

#include <array>
#include <functional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace tarvek {

class CoordinateList;
struct CommandContext;

// The File menu and its commands. Each command runs behind the window's
// error guard: a writer's or reader's RuntimeError shows its one message and
// changes nothing; Cancel in a dialog changes and shows nothing. Built once
// the window's other menus exist; the window owns it.
class FileCommands : public QObject {
public:
  // The File menu goes into bar before the menu of before; list holds the
  // coordinates the table items save and copy; Exit closes window, which
  // owns the commands. programFolder ends in "/" and holds DATA/Fullerene.
  FileCommands(CommandContext& context, CoordinateList& list, QMenuBar& bar, QAction* before,
               QWidget& window, std::string programFolder);

  // The exports: save dialog, overwrite question, writer, and the saved
  // path in status panel 1.
  void exportMOL();
  void exportXMOL();
  void exportPDB();
  void exportCIF();
  void exportVRML();
  void exportPDF();
  void exportBonds();
  void exportMLM();

  // Imports a structure file and shows it; false when the dialog was
  // cancelled. openXMOL with an empty name only switches the type list;
  // quiet asks no questions; source says which command read the file.
  bool importFullerene();
  bool importXmolData(StructureSource source = StructureSource::XmolImport);
  void importCifData();
  // Reads an XY point file, asks whether to roll it, and builds the sheet
  // or tube. A file that cannot build is refused before anything changes.
  void importXYData();
  void openXMOL(const std::string& fileName, bool quiet,
                StructureSource source = StructureSource::XmolImport);
  // An atom table (label, element, x, y, z); a missing or empty file
  // changes nothing.
  void openCIF(const std::string& fileName);
  // After a failed XMOL import: the nanotube of the parameter fields.
  void handleImportError();

  // Opens one of the four per-user folders (0 Export .. 3 PDF) in the file
  // manager when it exists.
  void viewFolder(int which);
  void exit();

  QMenu* fileMenu = nullptr;
  QMenu* exportMenu = nullptr;
  QMenu* importMenu = nullptr;
  QAction* exportMolAction = nullptr;
  QAction* exportXmolAction = nullptr;
  QAction* exportPdbAction = nullptr;
  QAction* exportCifAction = nullptr;
  QAction* exportVrmlAction = nullptr;
  QAction* exportPdfAction = nullptr;
  QAction* exportBondsAction = nullptr;
  QAction* exportMlmAction = nullptr;
  QAction* importFullereneAction = nullptr;
  QAction* importXmolAction = nullptr;
  QAction* importCifAction = nullptr;
  QAction* importXyAction = nullptr;
  QAction* saveImageAction = nullptr;
  QAction* saveXyzTableAction = nullptr;
  QAction* copyImageAction = nullptr;
  QAction* copyXyzTableAction = nullptr;
  std::array<QAction*, 4> folderActions{};
  QAction* exitAction = nullptr;

private:
  void buildMenu(QMenuBar& bar, QAction* before);
  QAction* addCommand(QMenu* menu, const char* caption, std::function<void()> command);
  // The save dialog of an export in folder with the suggested name, and the
  // overwrite question; "" on Cancel or No, else the path with the filter's
  // extension and (through filterIndex) the chosen filter.
  std::string askExportPath(const std::string& folder, const char* filter,
                            const std::string& name, int* filterIndex = nullptr);
  // askExportPath in the export folder with the suggested name.
  std::string exportPath(const char* filter, int* filterIndex = nullptr);
  std::string importFolderOr(const std::string& lastFile) const;

  CommandContext& m_context;
  CoordinateList& m_list;
  QWidget& m_window;
  std::string m_programFolder;
};

} // namespace tarvek
