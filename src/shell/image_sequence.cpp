// The image sequence: options, frames of the turning view, the GIF.
#include "shell/image_sequence.h"

#include "imaging/gif_assembly.h"
#include "imaging/movie_options.h"
#include "imaging/ui/movie_options_dialog.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/save_dialog.h"
#include "platform/temp_folder.h"
#include "platform/utilities.h"
#include "runtime/atomic_file.h"
#include "runtime/file_util.h"
#include "runtime/number_format.h"
#include "runtime/path_util.h"
#include "scene/gl_host.h"
#include "scene/scene_object.h"
#include "shell/command_context.h"
#include "shell/image_commands.h"
#include "shell/parameter_panel.h"
#include "shell/startup.h"
#include "shell/status_bar.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <filesystem>
#include <vector>

namespace tarvek {

namespace {

// The three file types of the save dialog, in this order; the dialog's 1-based filterIndex of the
// chosen type is cast to SequenceType below, so the two lists must keep the same order.
const char* const kSequenceFilter =
    "JPEG Image Sequence (*.jpg)|*.jpg|Transparent PNG Sequence (*.png)|*.png|"
    "Animated GIF Image (*.gif)|*.gif";

// The values are the filter's 1-based positions: choosing "Animated GIF Image (*.gif)" gives
// filterIndex 3 and so Gif.
enum class SequenceType { Jpeg = 1, Png = 2, Gif = 3 };

// Erases each occurrence of part and searches on from where the last one was cut out, so text
// closed up by an erase is checked again; for example "A - B - C" with " - " gives "ABC".
std::string removeAll(std::string text, const std::string& part)
{
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
    text.erase(at, part.size());
  return text;
}

// The grabbed view as a PNG with every pixel of the clear colour fully
// transparent, whole or not at all; the reason when it fails.
std::string savePngFrame(ImageCommands& images, const ViewHost& view, const Scene& scene, Platform& platform,
                         const std::string& path)
{
  // The frame goes through a temporary bitmap because saveViewBitmap writes a file; the bitmap is
  // removed whether or not it could be loaded.
  const std::string bitmap = platform.tempFolder.path("tmp.bmp");
  const bool grabbed = images.saveViewBitmap(bitmap);
  QImage frame = grabbed ? QImage(QString::fromStdString(bitmap)) : QImage();
  std::error_code ignored;
  std::filesystem::remove(bitmap, ignored);
  // A null image covers both a grab that wrote nothing and a bitmap that could not be read back;
  // the view's own reason is preferred over the general sentence.
  if (frame.isNull()) {
    const std::string why = view.whyNotDrawn();
    return why.empty() ? "The view could not be captured." : why;
  }
  // The fog colour is taken as the view's clear colour; each channel from 0 to 1 is scaled to
  // 0..255 and rounded, so 0.5 gives lround(127.5) = 128.
  const auto& clear = scene.getFogColor();
  const QRgb background = qRgb(static_cast<int>(std::lround(clear[0] * 255.0f)),
                               static_cast<int>(std::lround(clear[1] * 255.0f)),
                               static_cast<int>(std::lround(clear[2] * 255.0f)));
  // ARGB32 gives every pixel an alpha byte that can be cleared; the test masks alpha off so only
  // red, green and blue must match, and a match becomes 0, fully transparent. Any pixel of exactly
  // the background colour turns transparent, inside the structure as well.
  frame = frame.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < frame.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
    for (int x = 0; x < frame.width(); ++x)
      if ((row[x] & 0xFFFFFFu) == (background & 0xFFFFFFu))
        row[x] = 0;
  }
  // Encoded in memory, then saved as every file is (writeFileAtomic), so a
  // killed save leaves no temporary file behind.
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  if (!writer.write(frame))
    return "Could not save " + path + ": " + writer.errorString().toStdString();
  const FileStatus saved =
      writeFileAtomic(path, std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
  // An empty string means the frame was written; the caller tests failure.empty().
  return saved ? std::string() : saved.error();
}

} // namespace

// Later steps override earlier ones: the kind's name, the material or "Carbon" prefix and "
// Bundle", fixed names for the other kinds, the XY question, the junction title and last a part's
// caption. A single tube with material entry 0 gives "Carbon Nanotube"; as a bundle, "Carbon
// Nanotube Bundle".
std::optional<std::string> sequenceTitle(const CommandContext& context)
{
  const Model& model = context.model;
  std::string title;
  switch (model.structureKind) {
  case StructureKind::Tube:
    title = "Nanotube";
    break;
  case StructureKind::TubeSheet:
    title = "Nanotube-Sheet";
    break;
  case StructureKind::Cone:
    title = "Nanocone";
    break;
  case StructureKind::ConeSheet:
    title = "Nanocone-Sheet";
    break;
  case StructureKind::None:
  case StructureKind::BuckyBall:
  case StructureKind::Fullerene:
  case StructureKind::CoordinateImport:
  case StructureKind::VirusCage:
    break;
  }
  // Entry 0 of the material list counts as carbon; any later entry puts its name, with every " - "
  // taken out, before the kind.
  if (context.parameters.materialEntry() > 0)
    title = removeAll(context.parameters.materialName(), " - ") + " " + title;
  else
    title = "Carbon " + title;
  if (model.tubeVariant == TubeVariant::Bundle)
    title += " Bundle";
  const MainWindowState& state = context.state;
  if (model.structureKind == StructureKind::BuckyBall)
    title = "Bucky Ball C60";
  else if (model.structureKind == StructureKind::Fullerene)
    title = "Fullerene " + state.importedTitle;
  else if (model.structureKind == StructureKind::CoordinateImport)
    title = "Xmol-Import";
  else if (model.structureKind == StructureKind::VirusCage)
    title = "Virus Geometry";
  // Only an XY import asks; a cancelled question cancels the whole sequence through the returned
  // nullopt.
  if (state.shownFrom == StructureSource::XyImport) {
    const std::optional<std::string> answer =
        context.platform.prompts.input("Please enter a title", "PDF Caption", "XY-Data Import");
    if (!answer)
      return std::nullopt;
    title = *answer;
  }
  if (state.shownFrom == StructureSource::Junction)
    title = state.junctionTitle;
  if (model.partsFlag)
    title = state.captionOverride;
  return title;
}

void saveImageSequence(CommandContext& context, ImageCommands& images, QWidget* owner)
{
  Platform& platform = context.platform;
  StatusBar& status = context.status;
  const std::optional<std::string> title = sequenceTitle(context);
  if (!title)
    return;
  const std::optional<FileChoice> choice =
      askSaveName(platform.fileDialogs, platform.pump, "Save Animation",
                  context.startup.imagesFolder, kSequenceFilter, *title + "_sequence");
  if (!choice)
    return;
  // A filterIndex outside 1..3 falls back to JPEG frames.
  const auto type = static_cast<SequenceType>(
      choice->filterIndex >= 1 && choice->filterIndex <= 3 ? choice->filterIndex : 1);

  MovieOptionsDialog dialog(owner, platform.prompts);
  dialog.exec();
  const MovieOptions options = dialog.options();
  // A negative frame count ends the command before any file is touched or the view turned.
  if (options.frameCount < 0)
    return;

  // The range is spread over the frames to give the turn per frame, which is converted to a
  // key-rotation angle; turn supplies the axis and the sign of the chosen direction.
  const float step = rotationStepDegrees(options.rotationRange, options.frameCount);
  const float angle = keyRotateAngle(step);
  const RotationTurn turn = rotationTurn(options.rotationDirection);
  const std::string base = withoutExtension(choice->path);
  const std::string frameExt = type == SequenceType::Png ? ".png" : ".jpg";
  std::vector<std::string> frames;
  // Frames are numbered from 1 with the "000" mask, so frame 7 of base "Tube_sequence" is
  // "Tube_sequence_007.jpg"; GIF frames are JPEG files too.
  for (std::int32_t i = 1; i <= options.frameCount; ++i)
    frames.push_back(base + "_" + formatWithMask(i, "000") + frameExt);
  // The animation is the chosen file itself, its extension as typed.
  const std::string& gif = choice->path;
  // One overwrite question covers every frame name and, for a GIF, the animation file; a refusal
  // saves nothing and the status panel marks the save as declined.
  std::vector<std::string> written = frames;
  if (type == SequenceType::Gif)
    written.push_back(gif);
  if (!confirmOverwrite(written, platform.prompts)) {
    status.showNotSaved();
    return;
  }
  // No stale frame of an older, longer run may join this one.
  for (const std::string& frame : frames)
    deleteFile(frame);

  Scene& scene = context.scene;
  // Each frame is taken before its turn, so frame 1 shows the view as it was and the last frame is
  // one step short of the whole range.
  for (std::int32_t i = 1; i <= options.frameCount; ++i) {
    const std::string& frame = frames[static_cast<std::size_t>(i - 1)];
    status.showMessageNow("Frame " + std::to_string(i));
    std::string failure;
    if (type == SequenceType::Png) {
      failure = savePngFrame(images, context.view, scene, platform, frame);
    } else {
      // Mode "1" skips the save dialog, so the frame is written as a JPEG under its own name at
      // the chosen quality.
      const PictureSave saved = images.writeViewPicture("1", frame, static_cast<float>(options.jpegQuality));
      if (saved.outcome != SaveOutcome::Saved)
        failure = saved.reason;
    }
    // The status is cleared before the message; returning here skips the turn back, so the view
    // stays at this frame.
    if (!failure.empty()) {
      status.showMessageNow("");
      platform.prompts.message("The frame " + frame + " could not be written.\r\n" + failure, "",
                               MessageIcon::Exclamation);
      return;
    }
    scene.keyRotate(turn.axis, static_cast<float>(turn.sign) * angle, 0);
  }
  status.showMessageNow("");
  // One turn of frameCount steps in the opposite sign undoes every step taken: 36 frames of angle
  // a each are undone by a single turn of -36a.
  scene.keyRotate(turn.axis, -static_cast<float>(turn.sign) * angle
                                 * static_cast<float>(options.frameCount),
                  0);
  if (type == SequenceType::Gif) {
    // The prompts are handed over so the assembly can report its own failures; the status changes
    // only when it succeeds.
    if (makeAnimatedGIF(frames, gif, options.frameDelay, platform.prompts))
      status.showSaved(gif);
  } else if (!frames.empty()) {
    // The status names the range as the first frame's full path, " - " and the last frame's file
    // name.
    status.showSaved(frames.front() + " - " + fileNamePart(frames.back()));
  }
}

} // namespace tarvek
