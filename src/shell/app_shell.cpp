// Building what the running program owns, and starting it: the window shown, start-up failures told.
#include "shell/app_shell.h"

#include "platform/window_fit.h"
#include "runtime/path_util.h"
#include "runtime/runtime_error.h"
#include "scene/gl_host.h"

namespace tarvek {

// Members are built in declaration order, so the temporary folder and every platform layer exist
// before m_platform takes references to them; m_escape fills two of the platform's slots.
AppShell::AppShell(StartupState startup,
                   const std::function<void(const std::filesystem::path&)>& folderMade)
    : m_settingsStore(userSettingsPath()), m_platform{m_prompts,       m_fileDialogs,  m_desktopOpener,
                                                      m_processes,     m_escape,       m_escape,
                                                      m_systemColors,  m_clock,        m_tempFolder,
                                                      m_settingsStore, m_colourChooser}
{
  if (folderMade)
    folderMade(m_tempFolder.folder());
  // The window takes the view as its child.
  auto* view = new GlHost(m_prompts);
  // The main window gets both the host and the host's gl() from the same view.
  m_mainWindow = std::make_unique<MainWindow>(m_platform, m_model, m_display, m_preferences, *view,
                                    view->gl(), std::move(startup), findProgramFolder());
}

AppShell::~AppShell() = default;

std::unique_ptr<AppShell> startProgram(
    Prompts& prompts, StartupState startup,
    const std::function<void(const std::filesystem::path&)>& folderMade)
{
  std::unique_ptr<AppShell> shell;
  // Only RuntimeError is turned into a message and an empty result; any other exception leaves
  // startProgram, and the unique_ptr frees nothing that was only half built.
  try {
    shell = std::make_unique<AppShell>(std::move(startup), folderMade);
  } catch (const RuntimeError& e) {
    prompts.message(e.what(), {}, MessageIcon::Critical);
    return nullptr;
  }
  shell->mainWindow().show();
  fitToScreen(shell->mainWindow());
  // The settings warning comes only after the window is up, as an exclamation rather than a
  // critical message, and start-up goes on either way.
  if (!shell->settingsFileUsable())
    prompts.message(unusableSettingsMessage(shell->platform().settings.location()), {},
                    MessageIcon::Exclamation);
  return shell;
}

} // namespace tarvek
