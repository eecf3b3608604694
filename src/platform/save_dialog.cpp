// The save dialog as every command that writes a file the user names uses it.
#include "platform/save_dialog.h"

#include "platform/file_filter.h"
#include "platform/utilities.h"

namespace tarvek {

std::optional<FileChoice> askSaveName(FileDialogs& dialogs, EventPump& pump,
                                      const std::string& title, const std::string& folder,
                                      const std::string& filter, const std::string& suggestedName,
                                      int filterIndex, const std::vector<std::string>& replacedExtensions)
{
  // The filter index passed in is only the starting choice; the returned choice carries the filter
  // the user ended on.
  std::optional<FileChoice> choice =
      dialogs.save(title, folder, filter, suggestedName, filterIndex);
  // Events run before the result is checked, so the dialog's area is repainted on Cancel as well
  // as on a name.
  pump.pumpEvents();
  if (!choice || choice->path.empty())
    return std::nullopt;
  // Applies the extension rule with the chosen filter, so the returned path is the exact file the
  // command will write.
  choice->path = withFilterExtension(choice->path, filter, choice->filterIndex, replacedExtensions);
  return choice;
}

std::optional<FileChoice> askSavePath(FileDialogs& dialogs, Prompts& prompts, EventPump& pump,
                                      const std::string& title, const std::string& folder,
                                      const std::string& filter, const std::string& suggestedName,
                                      int filterIndex, const std::function<void()>& declined,
                                      const std::vector<std::string>& replacedExtensions)
{
  std::optional<FileChoice> choice = askSaveName(dialogs, pump, title, folder, filter, suggestedName,
                                                 filterIndex, replacedExtensions);
  if (!choice)
    return std::nullopt;
  // Asked for the final path, with the extension already added. declined runs only on No, never on
  // a Cancel in the dialog.
  if (!confirmOverwrite(choice->path, prompts)) {
    if (declined)
      declined();
    return std::nullopt;
  }
  return choice;
}

std::optional<FileChoice> askSavePath(FileDialogs& dialogs, Prompts& prompts,
                                      const std::string& title, const std::string& folder,
                                      const std::string& filter, const std::string& suggestedName,
                                      int filterIndex)
{
  // An EventPump whose runPendingEvents does nothing, so the pumping step in askSaveName lets no
  // window events through.
  struct NoEvents : EventPump {
    void runPendingEvents() override {}
  } none;
  // This form passes no declined callback and no replaced extensions.
  return askSavePath(dialogs, prompts, none, title, folder, filter, suggestedName, filterIndex);
}

std::string savedText(const std::string& path)
{
  return "Saved " + path;
}

std::string declinedSaveText(const std::string& shown)
{
  // savedText("") is "Saved ", so "Saved /a/b.x" becomes "Not saved", while a text such as "Ready"
  // is returned unchanged.
  return shown.starts_with(savedText("")) ? "Not saved" : shown;
}

} // namespace tarvek
