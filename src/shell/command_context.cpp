// The commands' shared steps over their context: the writers' context, the Escape note, the scene's data.
#include "shell/command_context.h"

#include "model/display_settings.h"
#include "platform/platform.h"
#include "scene/scene_object.h"
#include "shell/file_naming.h"
#include "shell/parameter_panel.h"
#include "shell/shown_structure.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/user_settings.h"
#include "model/model.h"

#include <QDateTime>
#include <QLocale>

namespace tarvek {

ExportContext CommandContext::exportContext() const
{
  // The model and the platform's prompts go in at construction; the rest is copied from the
  // window's state, preferences, display settings and scene, so a writer needs nothing of the
  // window.
  ExportContext ctx{model, platform.prompts};
  ctx.atomTypeLabel1 = state.atomTypeLabel1;
  ctx.atomTypeLabel2 = state.atomTypeLabel2;
  ctx.partFile = state.partFile;
  ctx.lfLineEnds = preferences.option(OptionFlag::LfLineEnds);
  ctx.decimalComma = display.decimalComma;
  ctx.cifPadding = preferences.cifPadding;
  ctx.cifIcsdStyle = preferences.option(OptionFlag::CifIcsdStyle);
  ctx.atomListCount = scene.atomListCount();
  ctx.sceneAtomFile = display.sceneAtomFilePath;
  ctx.sceneBondFile = display.sceneBondFilePath;
  // std::tm counts years from 1900 and months from 0, hence the +1900 and +1 when the QDate is
  // built.
  const std::tm t = platform.clock.localDateTime();
  const QDateTime created(QDate(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday),
                          QTime(t.tm_hour, t.tm_min, t.tm_sec));
  // The creation text follows the user's locale in its short format, so the same moment reads
  // differently between locales.
  ctx.createdText = QLocale().toString(created, QLocale::ShortFormat).toStdString();
  return ctx;
}

std::string CommandContext::escapeNote(long stopsBefore, const std::string& description) const
{
  // An unchanged stop count means no Escape since stopsBefore and the description stands; any
  // other count gives the Escape note instead.
  if (platform.abort.stops() == stopsBefore)
    return description;
  return kStoppedByEscapeNote;
}

void CommandContext::setData(bool noFill) const
{
  scene.setAtomData();
  scene.setBondData();
  // noFill skips only the fill data; atom and bond data are always handed to the scene.
  if (!noFill)
    scene.setFillData();
  scene.scheduleRepaint();
}

void CommandContext::showAfresh(Pose pose) const
{
  // Shown where it was made, not moved like a further wall.
  model.placementX = model.placementY = model.placementZ = 0.0f;
  // The scene is cleared before the background and data are set, so nothing of the previous
  // structure stays drawn.
  scene.clearScene();
  scene.setBackground();
  setData(false);
  // Reset goes back to the start pose through zoomReset(0); Kept frames the new structure in the
  // view's current pose.
  if (pose == Pose::Reset)
    scene.zoomReset(0);
  else
    scene.frameStructure();
  // Read after setData, and counted as atoms, the default.
  showDrawnCounts();
}

void CommandContext::showDrawnCounts(CountedAs counted) const
{
  if (counted == CountedAs::Sites)
    status.showSiteCount(scene.drawnAtomCount);
  else
    status.showAtomCount(scene.drawnAtomCount);
  status.showBondCount(scene.drawnBondCount);
  status.showAtomRadius();
}

std::string CommandContext::defaultExportName() const
{
  // The junction title goes along with a flag that is true only while the shown structure came
  // from a junction.
  return tarvek::defaultExportName({parameters.materialName(), model.structureKind, model.tubeVariant,
                                    state.importedTitle, state.virusTitle, shown.title(),
                                    state.shownFrom == StructureSource::Junction,
                                    state.junctionTitle});
}

} // namespace tarvek
