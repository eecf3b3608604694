// File › Export Structure › Export PDF: capture and report.
#include "shell/pdf_export.h"

#include "imaging/jpeg_file.h"
#include "scene/scene_object.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/temp_folder.h"
#include "shell/command_context.h"
#include "shell/image_commands.h"
#include "shell/shown_structure.h"
#include "shell/type_list.h"
#include "shell/user_settings.h"
#include "shell/view_commands.h"

#include <QComboBox>

#include <cstdint>
#include <filesystem>

namespace tarvek {

namespace {

// Shown by capture when no picture results. The save's own reason, if there is one, is added on a
// new line.
constexpr const char* kNotCaptured = "The view could not be captured, so no PDF was written.";

// Puts the background colour back however the capture ends.
class KeptBackground {
public:
  // Records the colour at construction. The destructor writes it back, even when the scope is left
  // by an exception.
  explicit KeptBackground(std::uint32_t& colour) : m_colour(colour), m_kept(colour) {}
  ~KeptBackground() { m_colour = m_kept; }
  KeptBackground(const KeptBackground&) = delete;
  KeptBackground& operator=(const KeptBackground&) = delete;

private:
  std::uint32_t& m_colour;
  std::uint32_t m_kept;
};

} // namespace

// Starts with a report that has no server given. useServer replaces it.
PdfExport::PdfExport(CommandContext& context, ImageCommands& images, std::string homeAddress,
                     std::string junctionAddress, QObject* owner)
    : QObject(owner), m_context(context), m_images(images), m_homeAddress(std::move(homeAddress)),
      m_junctionAddress(std::move(junctionAddress)),
      m_report(std::make_unique<PdfReport>(m_context.platform.prompts, m_context.platform.desktopOpener))
{
}

void PdfExport::useServer(QuilletServer server)
{
  // The earlier report object, and the context it holds, is destroyed here.
  m_report = std::make_unique<PdfReport>(m_context.platform.prompts, m_context.platform.desktopOpener,
                                         std::move(server));
}

bool PdfExport::exportPdfPage(const std::string& fileName)
{
  const std::string image = m_context.platform.tempFolder.path("tmp.jpg");
  if (!capture(image))
    return false;
  // The report gets the type list's kind. This can differ from model.structureKind, which
  // reportContext copies separately.
  const StructureKind listed = kindOfTypeEntry(m_context.shown.typeEntry());
  m_report->context() = reportContext(image);
  // writePDF runs only when openPDF succeeded. A false from either call is returned as false.
  return m_report->openPDF(fileName, listed) && m_report->writePDF(listed);
}

bool PdfExport::capture(const std::string& image)
{
  // A picture of an earlier structure must never reach this report.
  std::error_code ignored;
  // Removing the old file means the size check below cannot pass on a stale picture. A missing
  // file is not an error here.
  std::filesystem::remove(image, ignored);
  PictureSave saved;
  if (m_context.preferences.option(OptionFlag::WhitePdfBackground)) {
    Scene& scene = m_context.scene;
    // The rebuild is needed only when both insert flags are set.
    const bool inserts = m_context.display.flatInserts && m_context.display.insertFlag;
    if (inserts) {
      // Flat inserts take the background colour when they are built.
      const KeptBackground kept(m_context.preferences.backgroundColor);
      m_context.preferences.backgroundColor = 0xFFFFFF;
      m_context.shown.calculate(false);
      scene.scheduleRepaint();
    }
    {
      // The braces limit whatever WhitePicture holds to the picture save alone.
      const WhitePicture white(scene, true);
      saved = m_images.writeViewPicture("screenshot", "", 0.0f);
    }
    // Builds the inserts again, now with the restored background colour.
    if (inserts)
      m_context.shown.calculate(false);
    scene.scheduleRepaint();
  } else {
    saved = m_images.writeViewPicture("screenshot", "", 0.0f);
  }
  // file_size with an error code returns (uintmax_t)-1 on failure, which is above 0. The !ignored
  // test is therefore what rejects a missing or unreadable file.
  if (saved.outcome == SaveOutcome::Saved && std::filesystem::file_size(image, ignored) > 0 &&
      !ignored)
    return true;
  std::string text = kNotCaptured;
  if (!saved.reason.empty())
    text += "\r\n" + saved.reason;
  m_context.platform.prompts.message(text, {}, MessageIcon::Exclamation);
  return false;
}

// Copies the model's and the window state's fields into the report's context.
ReportContext PdfExport::reportContext(const std::string& image) const
{
  const Model& model = m_context.model;
  const MainWindowState& state = m_context.state;
  ReportContext c;
  c.structureKind = model.structureKind;
  c.tubeVariant = model.tubeVariant;
  c.capCode = model.capCode;
  c.tubeN = model.tubeN;
  c.tubeM = model.tubeM;
  c.tubeLength = model.tubeLength;
  c.coneDisclination = model.coneDisclination;
  c.coneApexAngle = model.coneApexAngle;
  c.coneHeight = model.coneHeight;
  c.atomTypeLabel1 = state.atomTypeLabel1;
  c.atomTypeLabel2 = state.atomTypeLabel2;
  c.importedTitle = state.importedTitle;
  // Both flags are derived from shownFrom.
  c.xyImportFlag = state.shownFrom == StructureSource::XyImport;
  c.xyFileName = state.xyFileName;
  c.junctionShown = state.shownFrom == StructureSource::Junction;
  c.junctionTitle = state.junctionTitle;
  c.partsFlag = model.partsFlag;
  c.captionOverride = state.captionOverride;
  c.xmolComment = state.xmolComment;
  c.virusTitle = state.virusTitle;
  c.whiteBackground = m_context.preferences.option(OptionFlag::WhitePdfBackground);
  c.anaglyphMode = m_context.scene.anaglyphMode;
  c.imageFile = image;
  // Left at their defaults when no size can be read from the JPEG.
  if (const auto size = jpegPixelSize(image)) {
    c.imageWidth = size->width;
    c.imageHeight = size->height;
  }
  c.homeAddress = m_homeAddress;
  c.junctionAddress = m_junctionAddress;
  return c;
}

} // namespace tarvek
