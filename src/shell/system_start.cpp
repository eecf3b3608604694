// The start read from the running system: locale probe, configuration folder, program arguments.
#include "shell/system_start.h"

#include "runtime/path_util.h"

#include <QCoreApplication>
#include <QLocale>

namespace tarvek {

bool probeDecimalComma()
{
  return QLocale().toString(3.1415).contains(QLatin1Char(','));
}

StartupState startUpFromSystem(Prompts& prompts)
{
  // The folder's bytes as the environment holds them: a home whose name is
  // no valid UTF-8 still gets its own folders, not a look-alike beside it.
  StartupState state =
      startUp(userConfigFolder(), userHomeFolder(), findProgramFolder(), probeDecimalComma(), prompts);
  if (QCoreApplication::instance() != nullptr)
    state.commandLine =
        QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')).toStdString();
  return state;
}

} // namespace tarvek
