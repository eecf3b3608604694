// The start read from the running system: locale probe, configuration folder, program arguments.
#include "shell/system_start.h"

#include "runtime/path_util.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStandardPaths>

namespace tarvek {

bool probeDecimalComma()
{
  return QLocale().toString(3.1415).contains(QLatin1Char(','));
}

StartupState startUpFromSystem(Prompts& prompts)
{
  const std::string config =
      QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString();
  StartupState state = startUp(config, findProgramFolder(), probeDecimalComma(), prompts);
  if (QCoreApplication::instance() != nullptr)
    state.commandLine =
        QCoreApplication::arguments().mid(1).join(QLatin1Char(' ')).toStdString();
  return state;
}

} // namespace tarvek
