// The Special menu's hetero-junction: two tubes joined by the outside Java program.
#include "shell/junction_command.h"

#include "formats/structure_readers.h"
#include "model/bond_search.h"
#include "runtime/file_util.h"
#include "runtime/runtime_error.h"
#include "scene/scene_object.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/command_context.h"
#include "shell/shown_structure.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/junction_rules.h"
#include "shell/view_commands.h"
#include "tools/builder_dialogs.h"

#include <QLabel>

#include <filesystem>
#include <system_error>

namespace tarvek {

namespace {

// The archive's name under lib/ of the program folder, and the coordinates file the run leaves in
// the Import folder, which is its working folder.
const char* const kArchive = "contub.jar";
const char* const kResult = "contub.xyz";

// Errors are ignored: a file that is already missing is the normal case before a run.
void removeFile(const std::string& path)
{
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Deletes the archive's working copy however the command ends.
class CopyRemover {
public:
  // Holds only the path; the destructor runs on every return and on a thrown RuntimeError alike,
  // so the working copy never outlives the command.
  explicit CopyRemover(std::string path) : m_path(std::move(path)) {}
  ~CopyRemover() { removeFile(m_path); }
  CopyRemover(const CopyRemover&) = delete;
  CopyRemover& operator=(const CopyRemover&) = delete;

private:
  std::string m_path;
};

// The message of every failed run; a non-empty reason becomes an extra line under the Java hint.
std::string notFound(const std::string& xyzFile, const std::string& reason)
{
  std::string text = "Hetero-Junction\r\n" + xyzFile +
                     " not found.\r\nMake sure a Java Runtime is installed on your computer.";
  if (!reason.empty())
    text += "\r\n" + reason;
  return text;
}

} // namespace

JunctionCommand::JunctionCommand(CommandContext& context, QWidget& window, std::string address,
                                 std::string programFolder)
    : QObject(&window), m_context(context), m_window(window), m_address(std::move(address)),
      m_programFolder(std::move(programFolder))
{
}

bool JunctionCommand::archiveInstalled() const
{
  // m_programFolder ends in "/", so the path reads "<program folder>lib/contub.jar".
  return isNonEmptyFile(m_programFolder + "lib/" + kArchive);
}

void JunctionCommand::buildHeteroJunction()
{
  Prompts& prompts = m_context.platform.prompts;
  Processes& processes = m_context.platform.processes;
  JunctionValues values;
  {
    // The dialog lives only in this block, so it is gone before Java starts; an okPressed of 0
    // ends the command with nothing changed.
    JunctionDialog dialog(prompts, m_address, &m_window);
    dialog.exec();
    if (dialog.okPressed == 0)
      return;
    values = {dialog.junctionN1, dialog.junctionM1, dialog.junctionLength1,
              dialog.junctionN2, dialog.junctionM2, dialog.junctionLength2};
  }
  // An empty or missing archive stops the command before any file is copied or deleted.
  const std::string source = m_programFolder + "lib/" + kArchive;
  if (!isNonEmptyFile(source)) {
    prompts.message("File contub.jar not found", "", MessageIcon::Critical);
    return;
  }
  const std::string folder = m_context.startup.importFolder;
  const std::string xyzFile = folder + kResult;
  // An empty path means no java executable was found; the message then names a package that
  // supplies one.
  const std::string java = processes.findExecutable("java");
  if (java.empty()) {
    prompts.message(notFound(xyzFile, "(Debian package default-jre-headless)"), "",
                    MessageIcon::Exclamation);
    return;
  }

  const std::string jarCopy = folder + kArchive;
  // The remover is made before the copy, so a copy that fails part way and throws is still
  // deleted.
  CopyRemover remover(jarCopy);
  // The old result goes first so a run that writes nothing cannot be taken for a success; the old
  // copy goes so copy_file, which by default refuses an existing target, can write it.
  removeFile(xyzFile);
  removeFile(jarCopy);
  std::error_code copyError;
  std::filesystem::copy_file(source, jarCopy, copyError);
  if (copyError)
    throw RuntimeError("The file " + source + " could not be copied to " + folder + ": " +
                       copyError.message() + ".");

  ProcessResult result;
  {
    WaitCursor wait(prompts);
    // Java runs with the Import folder as working folder; the wait cursor ends with this block,
    // before any message appears.
    result = processes.run(java, junctionArguments(values, jarCopy), folder, "Joining the tubes ...");
  }
  // A cancelled run may have left a partial result; it is deleted and nothing is reported.
  if (result.outcome == ProcessResult::Outcome::Cancelled) {
    removeFile(xyzFile);
    return;
  }
  std::string reason;
  if (result.outcome == ProcessResult::Outcome::FailedToStart)
    reason = result.message;
  else if (result.exitCode != 0)
    reason = "java ended with exit code " + std::to_string(result.exitCode) + ".";
  // Only a clean end with a result counts: a failed run's file may be half
  // written.
  if (!reason.empty() || !isNonEmptyFile(xyzFile)) {
    removeFile(xyzFile);
    prompts.message(notFound(xyzFile, reason), "", MessageIcon::Exclamation);
    return;
  }
  // The cursor stays for the read, bond search and redraw in showJunction.
  WaitCursor wait(prompts);
  showJunction(xyzFile, junctionTitle(values));
}

void JunctionCommand::showJunction(const std::string& xyzFile, const std::string& title)
{
  Model& model = m_context.model;
  MainWindowState& state = m_context.state;
  // The reader may throw RuntimeError for a file it refuses, before any window state below is
  // changed.
  const ImportedStructure read = importXYZ(model, xyzFile);
  state.importedTitle = read.title;
  // Set before the search: the bond search leaves a part's list alone.
  m_context.shown.setSource(StructureSource::Junction);
  // The stop count taken before the bond search lets escapeNote tell whether the user stopped it.
  const long stopsBefore = m_context.platform.abort.stops();
  createBonds(model, 0.9f, 1.9f, m_context.platform.prompts, m_context.platform.abort);
  state.junctionTitle = title;
  state.xyFileName = xyzFile;
  m_context.shown.showLoaded();
  m_context.status.showMessage(m_context.escapeNote(stopsBefore, {}));
  // The coordinate list is refreshed last, once the model holds the junction and its bonds.
  m_context.seams.fillXyzList(0);
}

} // namespace tarvek
