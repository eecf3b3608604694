// The Tools menu items that hand the structure to POV-Ray and to outside viewers.
#include "shell/outside_programs.h"

#include "formats/structure_writers.h"
#include "model/display_settings.h"
#include "platform/open_with_desktop.h"
#include "platform/platform.h"
#include "platform/run_command.h"
#include "platform/save_dialog.h"
#include "platform/utilities.h"
#include "runtime/atomic_file.h"
#include "runtime/file_util.h"
#include "runtime/path_util.h"
#include "runtime/runtime_error.h"
#include "runtime/text_fixups.h"
#include "scene/scene_object.h"
#include "shell/command_context.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/tools_menu.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

#include <filesystem>
#include <optional>

namespace tarvek {

namespace {

// The prompt's lines are separated by CR LF.
const char* const kMaterialPrompt = "All values range from 0.0-1.0\r\n"
                                    "diffuse\r\n"
                                    "ambient\r\n"
                                    "specular \r\n"
                                    "reflection\r\n"
                                    "glassfilter (0.6-1)";

// The roughness of every finish; the input box does not ask for it.
constexpr float kRoughness = 0.005f;

// POV-Ray's preview window needs a window system.
bool displayPresent()
{
  const QString platform = QGuiApplication::platformName();
  // Any other platform, for example "offscreen", counts as having no display, so POV-Ray is run
  // with "-D".
  return platform == QStringLiteral("xcb") || platform == QStringLiteral("wayland");
}

} // namespace

OutsidePrograms::OutsidePrograms(CommandContext& context, QMenu& toolsMenu, const LinkTable& links,
                                 QWidget& owner)
    : QObject(&owner), m_context(context), m_links(links), m_owner(owner)
{
  // Each tool item pumps pending events and then runs its command through runCommand. The command
  // is moved into the slot, so each action keeps its own copy.
  const auto add = [this, &toolsMenu](ToolItem item, const char* caption, std::function<void()> command) {
    QAction* action = addToolItem(toolsMenu, item, QString::fromLatin1(caption));
    connect(action, &QAction::triggered, this, [this, command = std::move(command)] {
      m_context.platform.pump.pumpEvents();
      runCommand(m_context.platform, command);
    });
    return action;
  };
  launchPovRayAction = add(ToolItem::LaunchPovRay, "Launch &POV-Ray", [this] { exportPovRay(); });
  const char* const viewers[] = {"Launch &MOL Viewer", "Launch &PDB Viewer", "Launch &CIF Viewer",
                                 "Launch &VRML Viewer"};
  // Index i is ViewerKind i, so the captions must stay in the order MOL, PDB, CIF, VRML.
  for (std::size_t i = 0; i < viewerActions.size(); ++i) {
    const auto kind = static_cast<ViewerKind>(i);
    viewerActions[i] = add(ToolItem::LaunchViewer, viewers[i], [this, kind] { launchViewer(kind); });
  }
}

void OutsidePrograms::exportPovRay()
{
  Platform& platform = m_context.platform;
  const auto answer =
      platform.prompts.input(kMaterialPrompt, "POV-Ray [Material Properties]", "0.5 0.25 0.5 0.0 0.0");
  // A cancelled or empty answer ends the command silently.
  if (!answer || answer->empty())
    return;
  const auto values = povMaterialValues(*answer);
  if (!values) {
    platform.prompts.message(
        "Please enter five values: diffuse, ambient, specular, reflection and glass filter.", {},
        MessageIcon::Exclamation);
    return;
  }
  const std::string exportFolder = m_context.startup.exportFolder;
  std::error_code ec;
  // Errors go into ec rather than being thrown, and a folder that already exists is fine.
  std::filesystem::create_directories(exportFolder, ec);
  // The folder is joined to the name without adding a separator, so exportFolder must already end
  // with one.
  const std::string povFile = exportFolder + "tarvek.pov";
  const PovMaterial& v = *values;
  // The roughness is passed before the glass filter, so v[4] goes after kRoughness even though it
  // is the fifth value asked for.
  m_context.scene.writePovRayScene(povFile, v[0], v[1], v[2], v[3], kRoughness, v[4],
                         m_owner.windowTitle().toStdString(), platform.clock);
  // The scene is a text file like the exports; its saved copy keeps its bytes.
  if (FileStatus ends = stripCarriageReturns(povFile, m_context.preferences.option(OptionFlag::LfLineEnds)); !ends)
    throw RuntimeError(ends.error());
  // When povray is not on PATH, the user is offered a saved copy of the scene instead of a render.
  const std::string program = platform.processes.findExecutable("povray");
  if (program.empty())
    offerSceneCopy(povFile);
  else
    startPovRay(program, povFile);
}

void OutsidePrograms::startPovRay(const std::string& program, const std::string& povFile)
{
  // POV-Ray starts in the scene's folder and gets only bare file names, so tarvek.png is written
  // beside tarvek.pov.
  const std::string exportFolder = folderPart(povFile);
  // Debian's POV-Ray reads and writes only below a few folders, the Export
  // folder among them: it works there, and is given the scene and the
  // picture by their names in it.
  Prompts& prompts = m_context.platform.prompts;
  // A false return means the process never started. The callback reports an error that occurs
  // after it starts, along with POV-Ray's own text.
  if (!m_context.platform.processes.startWatched(
          program, povrayArguments(fileNamePart(povFile), "tarvek.png", displayPresent(),
                          povRenderSize(m_context.scene.viewportAspect())),
          exportFolder, [&prompts](const std::string& why) {
            prompts.message("POV-Ray ended with an error:\r\n" + why, {}, MessageIcon::Exclamation);
          }))
    m_context.platform.prompts.message("POV-Ray " + program + " could not be started.", {},
                                      MessageIcon::Exclamation);
}

void OutsidePrograms::offerSceneCopy(const std::string& povFile)
{
  Platform& platform = m_context.platform;
  platform.prompts.message("POV-Ray path not found! If POV-Ray is not installed yet\r\n"
                           "you may download it from " +
                               linkAddress(m_links, "povray-download"),
                           {}, MessageIcon::None);
  // When the user cancels the save dialog, nothing is copied.
  const auto choice =
      askSavePath(platform.fileDialogs, platform.prompts, platform.pump, "Save as POV-Ray file",
                  m_context.startup.exportFolder, "POV-Ray File (*.pov)|*.pov", "tarvek", 1,
                  [this] { m_context.status.showNotSaved(); });
  if (!choice)
    return;
  const std::string& target = choice->path;
  std::string scene;
  // The bytes are copied as they are, so the line ends chosen by stripCarriageReturns are kept. A
  // failed read or write throws before the status bar reports a save.
  if (FileStatus read = readFileBytes(povFile, scene); !read)
    throw RuntimeError(read.error());
  if (FileStatus written = writeFileAtomic(target, scene); !written)
    throw RuntimeError(written.error());
  m_context.status.showSaved(target);
  // The saved copy is then handed to the desktop opener.
  openOrTell(target, platform.desktopOpener, platform.prompts);
}

void OutsidePrograms::launchViewer(ViewerKind kind)
{
  Platform& platform = m_context.platform;
  const ExportContext ctx = m_context.exportContext();
  std::optional<MolTables> mol;
  // The MOL tables are built first so that an oversized structure is refused before any file is
  // written; the same tables are then used for the export.
  if (kind == ViewerKind::Mol) {
    mol = molTables(ctx);
    if (const auto refusal = molLimitMessage(*mol)) {
      platform.prompts.message(*refusal, {}, MessageIcon::None);
      return;
    }
  }
  // The file goes into the temporary folder under the viewer's fixed name, for example tmp.mol.
  const std::string path = platform.tempFolder.path(viewerFileName(kind));
  switch (kind) {
  case ViewerKind::Mol:
    exportMOL(ctx, *mol, path);
    break;
  case ViewerKind::Pdb:
    exportPDB(ctx, path);
    break;
  case ViewerKind::Cif:
    exportCIF(ctx, path);
    break;
  case ViewerKind::Vrml:
    exportVRML(ctx, {m_context.display, m_context.preferences, m_context.scene}, path,
               VrmlVersion::Vrml2);
    break;
  }
  // viewerPaths is indexed by the kind, so the stored path and the kind agree.
  const std::string viewer = chooseViewer(
      kind, m_context.preferences.viewerPaths[static_cast<std::size_t>(kind)], platform.processes);
  // When no viewer is found, the reminder is shown and the written file is still handed to the
  // desktop opener.
  if (viewer.empty()) {
    platform.prompts.message(viewerReminder(kind), {}, MessageIcon::None);
    openOrTell(path, platform.desktopOpener, platform.prompts);
    return;
  }
  // The viewer starts in its own folder and is not watched afterwards; only a failure to start is
  // reported.
  const std::string folder = std::filesystem::path(viewer).parent_path().string();
  if (!platform.processes.startDetached(viewer, {path}, folder))
    platform.prompts.message("The viewer " + viewer + " could not be started.", {},
                             MessageIcon::Exclamation);
}

} // namespace tarvek
