// The picture commands: saving the view as a picture or a sequence, copying it, browsing saved pictures.
#include "shell/image_commands.h"

#include "imaging/dib_section.h"
#include "imaging/jpeg_file.h"
#include "imaging/ui/dib_section_qt.h"
#include "imaging/ui/image_browser_window.h"
#include "model/display_settings.h"
#include "platform/platform.h"
#include "platform/run_command.h"
#include "platform/save_dialog.h"
#include "runtime/path_util.h"
#include "runtime/runtime_error.h"
#include "scene/gl_host.h"
#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "shell/image_sequence.h"
#include "shell/options_window.h"
#include "shell/outside_programs.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/tools_menu.h"
#include "shell/user_settings.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarvek {

namespace {

// The one message for every failed grab or conversion of the view.
const char* const kNotCaptured = "The view could not be captured.";

// Endings of picture formats: a name typed with one of them is saved with
// the chosen format's ending in its place.
const std::vector<std::string> kPictureExtensions{".jpg", ".jpeg", ".jpe", ".jfif", ".bmp", ".dib",
                                                  ".png", ".gif",  ".tif", ".tiff"};

// The options window out of the picture for one grab. Its hide handler
// clears optionsWindowOpen, so whether to show it again is noted first.
class OptionsHidden {
public:
  // Whether the window was open is read before hide(), because hiding clears optionsWindowOpen.
  // Events then run so the hide takes effect before the grab.
  OptionsHidden(const CommandContext& context, const OptionsShown& options)
      : m_options(options), m_wasOpen(context.state.optionsWindowOpen)
  {
    if (!m_wasOpen)
      return;
    m_options.hide();
    context.platform.pump.pumpEvents();
  }
  ~OptionsHidden()
  {
    // Shown again on every way out of the scope, including a throw.
    if (m_wasOpen)
      m_options.show();
  }
  OptionsHidden(const OptionsHidden&) = delete;
  OptionsHidden& operator=(const OptionsHidden&) = delete;

private:
  const OptionsShown& m_options;
  bool m_wasOpen;
};

// Removes an intermediate file on every way out.
class RemovedAtEnd {
public:
  explicit RemovedAtEnd(std::string path) : m_path(std::move(path)) {}
  ~RemovedAtEnd()
  {
    std::error_code ignored;
    // Removal errors, such as a file that was never created, are ignored, so the destructor does
    // not throw.
    std::filesystem::remove(m_path, ignored);
  }
  RemovedAtEnd(const RemovedAtEnd&) = delete;
  RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;

private:
  std::string m_path;
};

// Quality 0 asks for the best; others round half to even into 1..100.
std::int32_t jpegQuality(float quality)
{
  // Zero, infinity and NaN all give 100.
  if (quality == 0.0f || !std::isfinite(quality))
    return 100;
  // nearbyint in the default rounding mode rounds half to even before the clamp. For example, 72.5
  // gives 72, 0.3 gives 0 and then 1, and 150 gives 100.
  return static_cast<std::int32_t>(std::clamp(std::nearbyint(quality), 1.0f, 100.0f));
}

PictureSave failed(std::string reason)
{
  return {SaveOutcome::Failed, {}, std::move(reason)};
}

} // namespace

// Both items go in the Tools menu. Browse is enabled only when its seam is set, and its handler
// tests the seam again.
ImageCommands::ImageCommands(CommandContext& context, QMenu& toolsMenu, QWidget& window, OptionsShown options)
    : QObject(&window), m_context(context), m_window(window), m_options(std::move(options))
{
  imageSequenceAction = addToolItem(toolsMenu, ToolItem::SaveImageSequence, QStringLiteral("Save Image Sequence"));
  connect(imageSequenceAction, &QAction::triggered, this, [this] {
    runCommand(m_context.platform,
               [this] { saveImageSequence(m_context, *this, &m_window); });
  });
  browseImagesAction = addToolItem(toolsMenu, ToolItem::BrowseImageFolder, QStringLiteral("Browse Image Folder"));
  browseImagesAction->setEnabled(static_cast<bool>(m_context.seams.browseImageFolder));
  connect(browseImagesAction, &QAction::triggered, this, [this] {
    if (m_context.seams.browseImageFolder)
      runCommand(m_context.platform, m_context.seams.browseImageFolder);
  });
}

ImageCommands::~ImageCommands() = default;

void ImageCommands::browseImageFolder()
{
  // An open browser is closed, destroyed and its events processed before the new one is made, so
  // at most one exists.
  if (m_browser) {
    m_browser->close();
    m_browser.reset();
    m_context.platform.pump.pumpEvents();
  }
  m_browser = std::make_unique<ImageBrowserWindow>(m_context.platform);
  m_browser->setGeometry(m_window.geometry());
  m_browser->setWindowIcon(m_window.windowIcon());
  m_browser->setPath(m_context.startup.imagesFolder);
  m_browser->showAndMakeThumbnails();
}

PictureSave ImageCommands::writeViewPicture(const std::string& mode, const std::string& fileName,
                                   float quality)
{
  Platform& platform = m_context.platform;
  // A view that cannot draw the structure would give a blank picture.
  if (const std::string why = m_context.view.whyNotDrawn(); !why.empty())
    return failed(why);
  // An empty fileName writes to tmp.jpg in the temporary folder.
  std::string target = fileName.empty() ? platform.tempFolder.path("tmp.jpg") : fileName;
  bool jpeg = true;
  // An empty mode asks through the save dialog, whose second filter saves a bitmap. Any other mode
  // always writes a JPEG, with the name's extension replaced by ".jpg".
  if (mode.empty()) {
    const auto choice =
        askSavePath(platform.fileDialogs, platform.prompts, platform.pump, "Save Image",
                    m_context.startup.imagesFolder,
                    "JPEG Image (*.jpg)|*.jpg|Windows Bitmap Image (*.bmp)|*.bmp",
                    m_context.defaultExportName(), 1,
                    [this] { m_context.status.showNotSaved(); }, kPictureExtensions);
    if (!choice)
      return {SaveOutcome::Cancelled, {}, {}};
    // The path the overwrite question named is the file written.
    target = choice->path;
    jpeg = choice->filterIndex != 2;
  } else {
    target = withoutExtension(target) + ".jpg";
  }
  // The options window stays hidden from here until every return below.
  const OptionsHidden hidden(m_context, m_options);
  if (jpeg) {
    // A JPEG is made from a bitmap grab in tmp.bmp, which is removed on every return. The bitmap
    // is loaded through QImage and converted to a DibSection before encoding.
    const std::string bitmap = platform.tempFolder.path("tmp.bmp");
    const RemovedAtEnd removed(bitmap);
    if (!saveViewBitmap(bitmap))
      return failed(kNotCaptured);
    const QImage picture(QString::fromStdString(bitmap));
    DibSection dib;
    createFromPicture(dib, picture);
    if (!dib.isValid())
      return failed(kNotCaptured);
    try {
      saveJPG(dib, target, jpegQuality(quality));
    } catch (const JpegError& e) {
      // The JPEG writer's message and detail become two lines of the failure reason.
      return failed(std::string(e.what()) + "\r\n" + e.detail());
    }
  } else if (!saveViewBitmap(target)) {
    return failed(kNotCaptured);
  }
  // Only a successful write beeps and returns the path written.
  platform.prompts.beep();
  return {SaveOutcome::Saved, target, {}};
}

bool ImageCommands::saveViewBitmap(const std::string& target)
{
  // Pending events run before the grab, so it comes after them.
  m_context.platform.pump.pumpEvents();
  return m_context.view.grabToBmp(target);
}

void ImageCommands::copyImageToClipboard()
{
  // Refused before the clipboard is touched: what it held stays.
  if (const std::string why = m_context.view.whyNotDrawn(); !why.empty())
    throw RuntimeError(why);
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Cleared before the grab, so a failed capture leaves the clipboard empty.
  clipboard->clear();
  const OptionsHidden hidden(m_context, m_options);
  const std::string name = m_context.platform.tempFolder.path("clipboard.bmp");
  const RemovedAtEnd removed(name);
  bool grabbed = false;
  {
    // The WhiteCopiedImage option is passed to WhitePicture, whose scope ends before the grabbed
    // file is read back.
    const WhitePicture white(m_context.scene, m_context.preferences.option(OptionFlag::WhiteCopiedImage));
    grabbed = saveViewBitmap(name);
  }
  // A failed grab and an unreadable file both give a null image and the same error.
  const QImage picture = grabbed ? QImage(QString::fromStdString(name)) : QImage();
  if (picture.isNull())
    throw RuntimeError(kNotCaptured);
  clipboard->setImage(picture);
}

void ImageCommands::savePicture()
{
  // An empty mode and name ask through the save dialog, and quality 0 gives JPEG quality 100.
  // Cancel shows nothing.
  const PictureSave result = writeViewPicture("", "", 0.0f);
  if (result.outcome == SaveOutcome::Failed)
    m_context.platform.prompts.message(result.reason, {}, MessageIcon::Exclamation);
  else if (result.outcome == SaveOutcome::Saved)
    m_context.status.showSaved(result.path);
}

} // namespace tarvek
