// The one-page PDF report: its texts, its layout and its calls to the PDF
// library.
#include "imaging/pdf_report.h"

#include "platform/open_with_desktop.h"
#include "quillet/quillet.h"
#include "runtime/math_util.h"
#include "runtime/number_format.h"
#include "runtime/path_util.h"
#include "runtime/print_form.h"

#include <stdexcept>
#include <utility>

namespace tarvek {

namespace {

// The report's own texts. Addresses come with the context.
struct ReportTexts {
  // The fields are filled by position from kTexts below, so a new field needs its text at the same
  // place in that list.
  const char* fullereneCredit;
  const char* partsCredit;
  // junction1 and junction2 are the first two of the three junction lines; the third is
  // referencePrefix followed by the context's junction address, as junctionLines builds it.
  const char* junction1;
  const char* junction2;
  const char* referencePrefix;
  // footerPrefix and footerSuffix enclose the context's home address in reportFooter.
  const char* footerPrefix;
  const char* footerSuffix;
  // The face name passed to get_InitFont in write; when that fails, fontFailed is shown followed
  // by this name.
  const char* font;
  // openFailed is followed by the file name and, on a line of its own, the library's reason;
  // writeFailed prefixes the reason after a failed call or a failed object creation.
  const char* openFailed;
  const char* fontFailed;
  const char* writeFailed;
  const char* generated;
  // xyPrompt, xyCaption and xyDefault are the three texts passed, in that order, to Prompts::input
  // when openPDF asks for an XY title.
  const char* xyPrompt;
  const char* xyCaption;
  const char* xyDefault;
};

// Aggregate initialisation in field order: each string lands in the field declared at the same
// position in ReportTexts.
constexpr ReportTexts kTexts = {
    "Fullerene coordinates from the tarvek fullerene library",
    "Structure part from the tarvek structure-part library",
    "XYZ created by the CoNTub Applet.",
    "CoNTub: an algorithm for connecting two arbitrary carbon nanotubes.",
    "Reference: ",
    "tarvek (",
    ")",
    "Arial",
    "Could not open PDF file : ",
    "Could not init font : ",
    "The PDF file could not be written: ",
    "PDF generated, do you want to view it?",
    "Please enter a title",
    "PDF Caption",
    "XY-Data Import",
};

constexpr const char* kAngstrom = " \xC3\x85";
constexpr const char* kDegree = "\xC2\xB0";
// reportDescription divides the apex angle, held in radians, by this value to get the figure
// printed before the degree sign.
constexpr double kRadian = 0.017453292522222223;

// A library call that failed; ends the report.
struct CallFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns every failed HRESULT into CallFailed, so a single try block in openPDF or writePDF catches
// a failure at any step and the remaining library calls are skipped.
void check(HRESULT hr)
{
  if (FAILED(hr))
    throw CallFailed("call failed");
}

} // namespace

// The title is built in layers, and each later rule overrides the earlier ones. First comes the
// tube or cone name (empty for the other kinds), prefixed by the atom labels or by "Carbon". Then
// the fixed titles of the ball, fullerene, import and virus kinds replace it, followed by the XY
// answer, the junction title and finally the parts caption. For example, labels B and N on a tube
// give "BN Nanotube"; if partsFlag is also set, the caption replaces that.
std::string reportTitle(const ReportContext& c, const std::string& xyAnswer)
{
  std::string title;
  switch (c.structureKind) {
  case StructureKind::Tube: title = "Nanotube"; break;
  case StructureKind::TubeSheet: title = "Nanotube-Sheet"; break;
  case StructureKind::Cone: title = "Nanocone"; break;
  case StructureKind::ConeSheet: title = "Nanocone-Sheet"; break;
  case StructureKind::None:
  case StructureKind::BuckyBall:
  case StructureKind::Fullerene:
  case StructureKind::CoordinateImport:
  case StructureKind::VirusCage: break;
  }
  // Every kind passes through here. For None the result stays as "Carbon " plus any " Bundle",
  // because the second switch replaces the prefix only for the kinds that have a fixed title.
  if (c.atomTypeLabel1 != "C" || c.atomTypeLabel2 != "C")
    title = c.atomTypeLabel1 + c.atomTypeLabel2 + " " + title;
  else
    title = "Carbon " + title;
  if (c.tubeVariant == TubeVariant::Bundle)
    title += " Bundle";

  switch (c.structureKind) {
  case StructureKind::BuckyBall: title = "Bucky Ball C60"; break;
  case StructureKind::Fullerene: title = "Fullerene " + c.importedTitle; break;
  case StructureKind::CoordinateImport: title = "Xmol-Import"; break;
  case StructureKind::VirusCage: title = "Virus Geometry"; break;
  case StructureKind::None:
  case StructureKind::Tube:
  case StructureKind::TubeSheet:
  case StructureKind::Cone:
  case StructureKind::ConeSheet: break;
  }
  // An empty answer from a cancelled input still replaces the title and leaves it empty.
  if (c.xyImportFlag)
    title = xyAnswer;
  if (c.junctionShown)
    title = c.junctionTitle;
  if (c.partsFlag)
    title = c.captionOverride;
  return title;
}

// Layered like the title. The chirality and length line comes first and is replaced by the cone
// line or "C60" when listedKind asks for them. A variant remark is then appended. After that the
// structure's own kind, the XY file name or the parts credit can replace the whole text. For
// example, n=5, m=5 and length 12.3 give "Chirality Indices (5,5), Tube-Length 12.3", then the
// angstrom text, then " (armchair structure)".
std::string reportDescription(const ReportContext& c, StructureKind listedKind)
{
  std::string d = "Chirality Indices (" + std::to_string(c.tubeN) + "," + std::to_string(c.tubeM) +
                  "), Tube-Length " + formatWithMask(c.tubeLength, "0.0#") + kAngstrom;
  if (c.tubeM == 0)
    d += " (zig-zag structure)";
  if (c.tubeN == c.tubeM)
    d += " (armchair structure)";
  // listedKind chooses the cone and C60 lines here, while the switch below goes by structureKind.
  // So the listed kind's line stays in place unless the structure's own kind replaces it.
  if (listedKind == StructureKind::Cone || listedKind == StructureKind::ConeSheet)
    d = "Disclination Angle " + numberText(c.coneDisclination) + kDegree + ", Apex Angle " +
        formatWithMask(static_cast<double>(c.coneApexAngle) / kRadian, "0.0") + kDegree +
        ", Cone-Height " + numberText(c.coneHeight) + kAngstrom;
  if (listedKind == StructureKind::BuckyBall)
    d = "C60";
  // Cap code 66 gets no remark, as the cap codes are read here.
  const bool capped = c.tubeVariant == TubeVariant::CappedPreset;
  // Only the first matching remark is appended. It is also added after a cone or C60 line: for
  // example, listedKind BuckyBall on a multi-wall tube gives "C60 (MWNT)".
  if (c.tubeVariant == TubeVariant::MultiWall)
    d += " (MWNT)";
  else if (c.tubeVariant == TubeVariant::Bundle)
    d += " (Tube Bundle)";
  else if (capped && (c.capCode == 90 || c.capCode == 55))
    d += " (Bucky-Ball Caps)";
  else if (capped && c.capCode > 90)
    d += " (Caps)";
  // For the ball, fullerene, import and virus kinds, the structure's own kind replaces everything
  // built so far.
  switch (c.structureKind) {
  case StructureKind::BuckyBall: d = "C60"; break;
  case StructureKind::Fullerene: d = kTexts.fullereneCredit; break;
  case StructureKind::CoordinateImport: d = c.xmolComment; break;
  case StructureKind::VirusCage: d = c.virusTitle; break;
  case StructureKind::None:
  case StructureKind::Tube:
  case StructureKind::TubeSheet:
  case StructureKind::Cone:
  case StructureKind::ConeSheet: break;
  }
  // The XY file's name part and then the parts credit override all earlier text; when both flags
  // are set, partsFlag wins.
  if (c.xyImportFlag)
    d = fileNamePart(c.xyFileName);
  if (c.partsFlag)
    d = kTexts.partsCredit;
  return d;
}

// The scale is the smaller of the two fits, so the image fits both across and down. On a 595 x 842
// page, a 1000 x 500 image gets min(555/1000, 505.2/500) = 0.555, x = (595 - 555)/2 = 20 and y =
// 842 - (277.5 + 70) = 494.5. With no pixels the scale stays 0, x is half the page width and y
// lies 70 below the top.
ReportLayout reportLayout(double paperWidth, double paperHeight, double width, double height)
{
  ReportLayout layout;
  if (width > 0 && height > 0)
    layout.scale = minOf((paperWidth - 40) / width, paperHeight * 0.6 / height);
  layout.x = (paperWidth - width * layout.scale) / 2;
  layout.y = paperHeight - (height * layout.scale + 70);
  return layout;
}

std::string reportFooter(const ReportContext& context)
{
  return kTexts.footerPrefix + context.homeAddress + kTexts.footerSuffix;
}

JunctionLines junctionLines(const ReportContext& context)
{
  return {{kTexts.junction1, kTexts.junction2, kTexts.referencePrefix + context.junctionAddress}};
}

// The folders are moved into the maker, so every create call searches the same list. Both
// functions name the library by the same ProgID.
QuilletServer quilletServer(std::vector<std::string> searchFolders)
{
  static constexpr const char* kProgId = "QuilletLib.Quillet";
  return {[folders = std::move(searchFolders)] {
            return createObject(kProgId, IID_IQuillet, folders);
          },
          [] { return lastObjectError(kProgId); }};
}

// The prompts and opener are held by reference and must outlive the report; the server is moved
// in.
PdfReport::PdfReport(Prompts& prompts, DesktopOpener& desktopOpener, QuilletServer server)
    : m_prompts(prompts), m_desktopOpener(desktopOpener), m_server(std::move(server))
{
}

// Releases any object still held, including the one kept after a complete report.
PdfReport::~PdfReport()
{
  release();
}

// The pointer is cleared after its single Release, so calling this again does nothing.
void PdfReport::release()
{
  if (m_pdf)
    m_pdf->Release();
  m_pdf = nullptr;
}

// Setting m_openResult to -1 makes a later writePDF return false at once without touching the
// library.
void PdfReport::fail(const std::string& description)
{
  // Released with its document still open, the object writes nothing.
  release();
  m_openResult = -1;
  m_prompts.message(kTexts.writeFailed + description, {}, MessageIcon::Exclamation);
}

// The steps run in a fixed order. Any earlier object is released first, then a new one is made and
// the file is opened. Only after that is the title asked for and set, so the XY prompt never
// appears for a file that could not be opened. m_openResult stays -1 until get_Open reports
// success, and writePDF relies on it.
bool PdfReport::openPDF(const std::string& fileName, StructureKind /*listedKind*/)
{
  m_fileName = fileName;
  m_openResult = -1;
  release();
  const CreatedObject created = m_server.create();
  // When creation fails, the message carries the maker's reason and no object is held.
  if (!created.object) {
    m_prompts.message(kTexts.writeFailed + created.message, {}, MessageIcon::Exclamation);
    return false;
  }
  m_pdf = static_cast<IQuillet*>(created.object);
  try {
    check(m_pdf->get_Open(fileName.c_str(), &m_openResult));
    // A negative result is the library's refusal rather than a failed call. The object is kept,
    // and the message shows no warning icon.
    if (m_openResult < 0) {
      // The library says why on a line of its own, such as a folder that
      // may not be written.
      std::string text = kTexts.openFailed + fileName;
      if (const std::string reason = m_server.lastError(); !reason.empty())
        text += "\r\n" + reason;
      m_prompts.message(text, {}, MessageIcon::None);
      return false;
    }
    std::string answer;
    // The title is asked for only for XY-built structures; a cancelled input gives an empty title.
    if (m_context.xyImportFlag)
      answer = m_prompts.input(kTexts.xyPrompt, kTexts.xyCaption, kTexts.xyDefault).value_or("");
    m_title = reportTitle(m_context, answer);
    check(m_pdf->put_Title(m_title.c_str()));
  } catch (const CallFailed&) {
    fail(m_server.lastError());
    return false;
  }
  return true;
}

// Each open allows one write. m_openResult is reset after the page, so a second writePDF without a
// new openPDF returns false. The offer to view the file follows only a written page; a document
// closed without its page still returns true but offers nothing.
bool PdfReport::writePDF(StructureKind listedKind)
{
  if (!m_pdf || m_openResult < 0)
    return false;
  bool written = false;
  try {
    written = write(listedKind);
  } catch (const CallFailed&) {
    // This returns false, and the offer to view the file is skipped.
    fail(m_server.lastError());
    return false;
  }
  m_openResult = -1;
  if (written && m_prompts.yesNo(kTexts.generated, {}, MessageIcon::Question))
    openOrTell(m_fileName, m_desktopOpener, m_prompts);
  return true;
}

// The page is drawn in a fixed order: new page, font, title, image and frame, description, footer.
// EndPage and Close come last, so the file is closed only when every earlier call has succeeded.
bool PdfReport::write(StructureKind listedKind)
{
  const ReportContext& c = m_context;
  IQuillet& pdf = *m_pdf;
  check(pdf.NewPage());
  check(pdf.get_InitFont(kTexts.font, &m_fontIndex));
  if (m_fontIndex < 0) {
    m_prompts.message(kTexts.fontFailed + std::string(kTexts.font), {}, MessageIcon::None);
    check(pdf.Close());
    return false;
  }

  // Title; the italic angle stays for every later text of the page.
  check(pdf.put_TextColor(0));
  check(pdf.put_FontSize(25));
  check(pdf.put_FontItalicAngle(-15));
  float paperWidth = 0, paperHeight = 0, titleWidth = 0;
  check(pdf.get_PaperWidth(&paperWidth));
  check(pdf.get_StringWidth(m_title.c_str(), &titleWidth));
  check(pdf.get_PaperHeight(&paperHeight));
  const double pw = paperWidth, ph = paperHeight;
  // The title's width is measured at size 25 before it is drawn, so (paper width - title width) /
  // 2 centres it. For example, a 200-point title on a 595-point page starts at 197.5.
  check(pdf.TextOutXY(static_cast<float>((pw - titleWidth) / 2), static_cast<float>(ph - 50),
                      m_title.c_str()));

  const double w = c.imageWidth, h = c.imageHeight;
  const ReportLayout at = reportLayout(pw, ph, w, h);
  const auto x = static_cast<float>(at.x), y = static_cast<float>(at.y);
  // The scale is 0 only when the image has no pixels. The image and frame are then skipped, and
  // the text still goes beneath that empty spot at y.
  const bool hasImage = at.scale > 0;
  if (hasImage) {
    check(pdf.put_ImageQuality(100));
    check(pdf.put_ImageScaleX(static_cast<float>(at.scale)));
    check(pdf.put_ImageScaleY(static_cast<float>(at.scale)));
    check(pdf.ImageOut(x, y, c.imageFile.c_str()));
    // Anaglyph views and the white-background option both go without the frame.
    if (c.anaglyphMode == AnaglyphMode::None && !c.whiteBackground) {
      check(pdf.put_StrokeColor(0));
      check(pdf.SetRect(x, y, static_cast<float>(w * at.scale), static_cast<float>(h * at.scale)));
      check(pdf.Stroke());
    }
  }

  const std::string d = reportDescription(c, listedKind);
  check(pdf.put_FontSize(10));
  // A junction replaces the description with three 6-point lines, 10 points apart, starting 80
  // points below the image's lower edge. Otherwise the description sits 20 points below that edge:
  // centred on a white background, or else aligned with the image's left edge.
  if (c.junctionShown) {
    check(pdf.put_FontSize(6));
    const JunctionLines junction = junctionLines(c);
    for (int k = 0; k < 3; ++k)
      check(pdf.TextOutXY(x, static_cast<float>(at.y - 80 - 10 * k), junction.lines[k].c_str()));
  } else if (c.whiteBackground) {
    float textWidth = 0;
    check(pdf.get_StringWidth(d.c_str(), &textWidth));
    check(pdf.TextOutXY(static_cast<float>((pw - textWidth) / 2), static_cast<float>(at.y - 20),
                        d.c_str()));
  } else {
    check(pdf.TextOutXY(x, static_cast<float>(at.y - 20), d.c_str()));
  }

  const std::string footer = reportFooter(c);
  // Before the footer, the font is selected again by its index and the colour is reset. The footer
  // is then drawn at 7 points, 15 points above the bottom of the page, aligned with the image.
  check(pdf.put_FontID(m_fontIndex));
  check(pdf.put_TextColor(0));
  check(pdf.put_FontSize(7));
  check(pdf.TextOutXY(x, 15, footer.c_str()));
  check(pdf.EndPage());
  check(pdf.Close());
  return true;
}

} // namespace tarvek
