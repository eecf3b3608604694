// The PDF report's texts, layout and calls, over a recording library object.
#include "imaging/pdf_report.h"
#include "support/fake_desktop_opener.h"
#include "support/fake_prompts.h"
#include "support/recording_quillet.h"

#include "support/variant_code.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using test::FakePrompts;
using test::FakeDesktopOpener;
using test::RecordingQuillet;

const std::string kFile = "/home/user/tarvek/PDF/tube.pdf";
// Both paths appear verbatim in the expected log lines.
const std::string kImage = "/tmp/tarvek-1/tmp.jpg";
const std::string kFooter = "tarvek (https://tarvek.example.org/)";
const std::string kTubeText =
    "Chirality Indices (6,0), Tube-Length 12.3 \xC3\x85 (zig-zag structure)";

// The same tube as the oracle test, with tubeM set to 0 explicitly, the pair that yields "(zig-zag
// structure)".
ReportContext tube60()
{
  ReportContext c;
  c.structureKind = StructureKind::Tube;
  c.tubeN = 6;
  c.tubeM = 0;
  c.tubeLength = 12.3f;
  c.imageFile = kImage;
  c.imageWidth = 555;
  c.imageHeight = 400;
  c.homeAddress = "https://tarvek.example.org/";
  c.junctionAddress = "https://junction.example.org/";
  return c;
}

// A report over the recording object, with its prompts and opener.
struct ReportRig {
  RecordingQuillet pdf;
  FakePrompts prompts;
  FakeDesktopOpener desktopOpener;
  // Declared last because members are built in declaration order, and the report takes the
  // prompts, the opener and the recording object's server, which must exist first.
  PdfReport report{prompts, desktopOpener, pdf.server()};

  explicit ReportRig(const ReportContext& context) { report.context() = context; }

  void run(int kindIndex)
  {
    // writePDF follows only a successful openPDF; the failure tests call writePDF directly to show
    // it then adds nothing.
    if (report.openPDF(kFile, static_cast<StructureKind>(kindIndex)))
      report.writePDF(static_cast<StructureKind>(kindIndex));
  }

  // The log from the first line starting with `from`.
  std::vector<std::string> logFrom(const std::string& from) const
  {
    // rfind(from, 0) == 0 is a prefix test; when no line matches, the result is empty, which
    // callers catch with size assertions.
    auto at = std::find_if(pdf.log.begin(), pdf.log.end(),
                           [&](const std::string& line) { return line.rfind(from, 0) == 0; });
    return {at, pdf.log.end()};
  }

  bool logged(const std::string& line) const
  {
    return std::find(pdf.log.begin(), pdf.log.end(), line) != pdf.log.end();
  }
};

// One line per entry, each ending in a newline, so a failing EXPECT_EQ prints the two logs line by
// line.
std::string joined(const std::vector<std::string>& lines)
{
  std::string out;
  for (const std::string& line : lines)
    out += line + "\n";
  return out;
}

// The whole call order of a framed tube page, then the question and the
// opened file.
TEST(PdfReportTest, tubePageMakesTheCallsInOrderAndOpensTheFile)
{
  ReportRig rig(tube60());
  // What get_StringWidth answers; with the 595-point page width, the title lands at (595 -
  // 197.275) / 2 = 198.8625.
  rig.pdf.stringWidth = 197.275f;
  // Yes makes the report hand the finished file to the desktop opener.
  rig.prompts.answerYesNo(true);
  rig.run(1);
  // The paper width is asked before the title is measured, and the height after it. The image goes
  // out at scale 1 and is framed by SetRect on the same box. The footer is written after
  // put_FontID(0) and a fresh text colour. EndPage and Close come last.
  const std::vector<std::string> expected = {
      "create",
      "get_Open(\"" + kFile + "\")",
      "put_Title(\"Carbon Nanotube\")",
      "NewPage()",
      "get_InitFont(\"Arial\")",
      "put_TextColor(0)",
      "put_FontSize(25)",
      "put_FontItalicAngle(-15)",
      "get_PaperWidth()",
      "get_StringWidth(\"Carbon Nanotube\")",
      "get_PaperHeight()",
      "TextOutXY(198.8625, 792, \"Carbon Nanotube\")",
      "put_ImageQuality(100)",
      "put_ImageScaleX(1)",
      "put_ImageScaleY(1)",
      "ImageOut(20, 372, \"" + kImage + "\")",
      "put_StrokeColor(0)",
      "SetRect(20, 372, 555, 400)",
      "Stroke()",
      "put_FontSize(10)",
      "TextOutXY(20, 352, \"" + kTubeText + "\")",
      "put_FontID(0)",
      "put_TextColor(0)",
      "put_FontSize(7)",
      "TextOutXY(20, 15, \"" + kFooter + "\")",
      "EndPage()",
      "Close()",
  };
  // Comparing the joined texts shows the whole difference at once when the order changes.
  EXPECT_EQ(joined(rig.pdf.log), joined(expected));
  ASSERT_EQ(rig.prompts.calls.size(), 1u);
  EXPECT_EQ(rig.prompts.calls[0].kind, FakePrompts::Kind::YesNo);
  EXPECT_EQ(rig.prompts.calls[0].text, "PDF generated, do you want to view it?");
  ASSERT_EQ(rig.desktopOpener.calls.size(), 1u);
  EXPECT_EQ(rig.desktopOpener.calls[0].kind, FakeDesktopOpener::Kind::File);
  EXPECT_EQ(rig.desktopOpener.calls[0].target, kFile);
  // Kept until the next report, which releases it.
  EXPECT_EQ(rig.pdf.references, 1);
  rig.prompts.answerYesNo(false);
  rig.run(1);
  // The second report releases the first object and holds its own, so the count is again 1;
  // answering No leaves the opener with its single call.
  EXPECT_EQ(rig.pdf.references, 1);
  EXPECT_EQ(rig.desktopOpener.calls.size(), 1u);
}

// Title and description of each kind of structure, with the overrides in
// their order.
TEST(PdfReportTest, titleAndDescriptionFollowTheStructure)
{
  // The length unit, with its leading space, appended to tube and cone descriptions.
  const std::string angstrom = " \xC3\x85";
  struct Case {
    const char* name;
    void (*change)(ReportContext&);
    int kindIndex;
    std::string title;
    std::string description;
  };
  // Each case starts from tube60 and changes only what it names. The (0,0) pair gets both
  // structure suffixes. Variant codes 55 and 90 give "(Bucky-Ball Caps)", 100 and 1010 give
  // "(Caps)", and 66 gives none.
  const Case cases[] = {
      {"armchair", [](ReportContext& c) { c.tubeN = c.tubeM = 5; }, 1, "Carbon Nanotube",
       "Chirality Indices (5,5), Tube-Length 12.3" + angstrom + " (armchair structure)"},
      {"zero pair", [](ReportContext& c) { c.tubeN = c.tubeM = 0; }, 1, "Carbon Nanotube",
       "Chirality Indices (0,0), Tube-Length 12.3" + angstrom +
           " (zig-zag structure) (armchair structure)"},
      {"boron nitride",
       [](ReportContext& c) {
         c.atomTypeLabel1 = "B";
         // The atom labels change the title only; the description stays the plain tube text.
         c.atomTypeLabel2 = "N";
       },
       1, "BN Nanotube", kTubeText},
      {"bundle", [](ReportContext& c) { test::setVariantCode(c, 2); }, 1, "Carbon Nanotube Bundle",
       kTubeText + " (Tube Bundle)"},
      {"sheet", [](ReportContext& c) { c.structureKind = StructureKind::TubeSheet; }, 2, "Carbon Nanotube-Sheet",
       kTubeText},
      {"cone",
       [](ReportContext& c) {
         c.structureKind = StructureKind::Cone;
         c.coneDisclination = 60.0f;
         // 2 asin(5/6) radians is about 112.9 degrees, the value the description prints to one
         // decimal.
         c.coneApexAngle = static_cast<float>(2 * std::asin(5.0 / 6.0));
         c.coneHeight = 10.0f;
       },
       3, "Carbon Nanocone",
       "Disclination Angle 60\xC2\xB0, Apex Angle 112.9\xC2\xB0, Cone-Height 10" + angstrom},
      {"C60", [](ReportContext& c) { c.structureKind = StructureKind::BuckyBall; }, 5, "Bucky Ball C60", "C60"},
      {"fullerene",
       [](ReportContext& c) {
         c.structureKind = StructureKind::Fullerene;
         // The imported title follows "Fullerene" in the report's title.
         c.importedTitle = "C70";
       },
       6, "Fullerene C70", "Fullerene coordinates from the tarvek fullerene library"},
      {"xmol",
       [](ReportContext& c) {
         c.structureKind = StructureKind::CoordinateImport;
         c.xmolComment = "benzene ring";
       },
       7, "Xmol-Import", "benzene ring"},
      {"virus",
       [](ReportContext& c) {
         c.structureKind = StructureKind::VirusCage;
         c.virusTitle = "T=3 cage";
       },
       8, "Virus Geometry", "T=3 cage"},
      {"multi-wall", [](ReportContext& c) { test::setVariantCode(c, 1); }, 1, "Carbon Nanotube",
       kTubeText + " (MWNT)"},
      {"caps 55", [](ReportContext& c) { test::setVariantCode(c, 55); }, 1, "Carbon Nanotube",
       kTubeText + " (Bucky-Ball Caps)"},
      {"caps 90", [](ReportContext& c) { test::setVariantCode(c, 90); }, 1, "Carbon Nanotube",
       kTubeText + " (Bucky-Ball Caps)"},
      {"caps 100", [](ReportContext& c) { test::setVariantCode(c, 100); }, 1, "Carbon Nanotube",
       kTubeText + " (Caps)"},
      {"caps 1010", [](ReportContext& c) { test::setVariantCode(c, 1010); }, 1, "Carbon Nanotube",
       kTubeText + " (Caps)"},
      {"caps 66", [](ReportContext& c) { test::setVariantCode(c, 66); }, 1, "Carbon Nanotube", kTubeText},
      {"cone after caps",
       [](ReportContext& c) {
         c.structureKind = StructureKind::Cone;
         c.tubeVariant = TubeVariant::MultiWall;
         c.coneDisclination = 120.0f;
         // 2 asin(2/3) radians is about 83.6 degrees; the multi-wall variant's suffix still
         // follows the cone's text.
         c.coneApexAngle = static_cast<float>(2 * std::asin(2.0 / 3.0));
         c.coneHeight = 7.5f;
       },
       3, "Carbon Nanocone",
       "Disclination Angle 120\xC2\xB0, Apex Angle 83.6\xC2\xB0, Cone-Height 7.5" + angstrom +
           " (MWNT)"},
      {"parts",
       [](ReportContext& c) {
         c.structureKind = StructureKind::CoordinateImport;
         c.partsFlag = true;
         // With partsFlag set, the caption override becomes the title, and the description is the
         // fixed library sentence.
         c.captionOverride = "Benzene";
       },
       7, "Benzene", "Structure part from the tarvek structure-part library"},
      {"junction",
       [](ReportContext& c) {
         c.junctionShown = true;
         // The junction title replaces the whole title.
         c.junctionTitle = "(6,0)-(5,5) Junction";
       },
       1, "(6,0)-(5,5) Junction", kTubeText},
  };
  for (const Case& k : cases) {
    ReportContext c = tube60();
    k.change(c);
    // The second argument is left empty here; the XY test covers the title the user is asked for.
    EXPECT_EQ(reportTitle(c, {}), k.title) << k.name;
    // The description is given the kind separately from context.structureKind, so each case passes
    // the kind it expects.
    EXPECT_EQ(reportDescription(c, static_cast<StructureKind>(k.kindIndex)), k.description) << k.name;
  }
}

// XY data: the title is asked for, the description is the file's name.
TEST(PdfReportTest, xyDataAsksForTheTitle)
{
  // Once with a typed title and once with the prompt cancelled, an empty optional.
  for (const auto& answer : {std::optional<std::string>("Graphite flake"),
                             std::optional<std::string>()}) {
    ReportContext c = tube60();
    c.xyImportFlag = true;
    c.xyFileName = "/home/user/tarvek/Import/flake.xy";
    ReportRig rig(c);
    // Answers are queued in the order asked: the title first, then the closing question.
    rig.prompts.answerInput(answer);
    rig.prompts.answerYesNo(false);
    rig.run(1);
    ASSERT_FALSE(rig.prompts.calls.empty());
    // The title prompt is the first call, before anything else is asked.
    const auto& input = rig.prompts.calls[0];
    EXPECT_EQ(input.kind, FakePrompts::Kind::Input);
    EXPECT_EQ(input.text, "Please enter a title");
    EXPECT_EQ(input.title, "PDF Caption");
    EXPECT_EQ(input.defaultText, "XY-Data Import");
    // A cancelled prompt gives an empty title, not the offered default.
    EXPECT_TRUE(rig.logged("put_Title(\"" + answer.value_or("") + "\")"));
    // The description is the file name without its folders, at the same 20, 352 as any framed
    // tube's description.
    EXPECT_TRUE(rig.logged("TextOutXY(20, 352, \"flake.xy\")")) << joined(rig.pdf.log);
  }
}

// The frame and the description's place by background and anaglyph mode;
// a tall image is scaled to 60 % of the page height and centred; a junction
// gets three small lines.
TEST(PdfReportTest, frameAndTextPlacementFollowTheOptions)
{
  {
    ReportContext c = tube60();
    c.whiteBackground = true;
    ReportRig rig(c);
    // With this width, the centred description starts at (595 - 255) / 2 = 170.
    rig.pdf.stringWidth = 255.0f;
    rig.prompts.answerYesNo(false);
    rig.run(1);
    EXPECT_FALSE(rig.logged("Stroke()"));
    EXPECT_FALSE(rig.logged("put_StrokeColor(0)"));
    // tail[0] is the description's font size; the width query that centring needs comes right
    // after it.
    const auto tail = rig.logFrom("put_FontSize(10)");
    ASSERT_GE(tail.size(), 3u) << joined(rig.pdf.log);
    EXPECT_EQ(tail[1], "get_StringWidth(\"" + kTubeText + "\")");
    EXPECT_EQ(tail[2], "TextOutXY(170, 352, \"" + kTubeText + "\")");
  }
  {
    ReportContext c = tube60();
    // Colour anaglyph mode drops the frame but keeps the description at the left margin.
    c.anaglyphMode = AnaglyphMode::Colour;
    ReportRig rig(c);
    rig.prompts.answerYesNo(false);
    rig.run(1);
    EXPECT_FALSE(rig.logged("Stroke()"));
    EXPECT_TRUE(rig.logged("TextOutXY(20, 352, \"" + kTubeText + "\")"));
  }
  {
    ReportContext c = tube60();
    // 0.842 is 505.2 / 600, 505.2 being 60 % of 842. The scaled width 336.8 centres at x 129.1,
    // and y = 842 - 70 - 505.2 = 266.8, with the text 20 lower at 246.8.
    c.imageWidth = 400;
    c.imageHeight = 600;
    ReportRig rig(c);
    rig.prompts.answerYesNo(false);
    rig.run(1);
    EXPECT_TRUE(rig.logged("put_ImageScaleX(0.842)")) << joined(rig.pdf.log);
    EXPECT_TRUE(rig.logged("ImageOut(129.1, 266.8, \"" + kImage + "\")"));
    EXPECT_TRUE(rig.logged("SetRect(129.1, 266.8, 336.8, 505.2)"));
    EXPECT_TRUE(rig.logged("TextOutXY(129.1, 246.8, \"" + kTubeText + "\")"));
  }
  {
    ReportContext c = tube60();
    c.junctionShown = true;
    ReportRig rig(c);
    rig.prompts.answerYesNo(false);
    rig.run(1);
    const auto tail = rig.logFrom("put_FontSize(10)");
    ASSERT_GE(tail.size(), 5u) << joined(rig.pdf.log);
    // The junction lines use font size 6, starting 60 points below the description at 352 and 10
    // apart: 292, 282, 272.
    EXPECT_EQ(tail[1], "put_FontSize(6)");
    EXPECT_EQ(tail[2], "TextOutXY(20, 292, \"XYZ created by the CoNTub Applet.\")");
    EXPECT_EQ(tail[3], "TextOutXY(20, 282, \"CoNTub: an algorithm for connecting two arbitrary "
                       "carbon nanotubes.\")");
    EXPECT_EQ(tail[4], "TextOutXY(20, 272, \"Reference: https://junction.example.org/\")");
  }
  {
    // Only a direct call can pass an image without pixels: no image, no
    // frame, the text where an image of height 0 would leave it.
    ReportContext c = tube60();
    c.imageWidth = 0;
    ReportRig rig(c);
    rig.prompts.answerYesNo(false);
    rig.run(1);
    EXPECT_TRUE(rig.logFrom("ImageOut").empty());
    EXPECT_FALSE(rig.logged("Stroke()"));
    // 752 is 842 - 70 - 20, as an image 0 high would leave it; 297.5 is half of 595, where
    // centring a zero width puts the image's left edge.
    EXPECT_TRUE(rig.logged("TextOutXY(297.5, 752, \"" + kTubeText + "\")")) << joined(rig.pdf.log);
  }
}

TEST(PdfReportTest, layoutKeepsTheImageWithinTheMargins)
{
  // On a 595 x 842 page the scale is the smaller of 555 / w and 505.2 / h, x centres the scaled
  // width, and y = 842 - 70 - h * scale. 1110 x 800 halves to 555 wide; 100 x 100 grows to 5.052,
  // so the scale has no upper cap.
  const struct {
    double w, h, s, x, y;
  } cases[] = {
      {555, 400, 1.0, 20, 372},
      {400, 600, 0.842, 129.1, 266.8},
      {1110, 800, 0.5, 20, 372},
      {100, 100, 5.052, 44.9, 266.8},
  };
  for (const auto& k : cases) {
    const ReportLayout at = reportLayout(595, 842, k.w, k.h);
    EXPECT_NEAR(at.scale, k.s, 1e-9) << k.w << " x " << k.h;
    EXPECT_NEAR(at.x, k.x, 1e-9) << k.w << " x " << k.h;
    EXPECT_NEAR(at.y, k.y, 1e-9) << k.w << " x " << k.h;
    // Every case keeps within 555 points of width and 60 % of the page height.
    EXPECT_LE(k.w * at.scale, 555 + 1e-9);
    EXPECT_LE(k.h * at.scale, 842 * 0.6 + 1e-9);
  }
}

// Each failure ends the report with its message, asks nothing and leaves
// no half-written document behind.
TEST(PdfReportTest, failuresEndTheReportWithAMessage)
{
  {
    ReportRig rig(tube60());
    // A failed open: nothing is called after get_Open.
    rig.pdf.openResult = -1;
    rig.run(1);
    EXPECT_EQ(joined(rig.pdf.log), "create\nget_Open(\"" + kFile + "\")\n");
    ASSERT_EQ(rig.prompts.calls.size(), 1u);
    EXPECT_EQ(rig.prompts.calls[0].kind, FakePrompts::Kind::Message);
    EXPECT_EQ(rig.prompts.calls[0].text, "Could not open PDF file : " + kFile);
    // Nothing more when the caller writes all the same.
    rig.report.writePDF(StructureKind::Tube);
    EXPECT_EQ(rig.pdf.log.size(), 2u);
  }
  {
    // The library's reason follows on a line of its own.
    ReportRig rig(tube60());
    rig.pdf.openResult = -1;
    // The library's reason is appended after a CR LF.
    rig.pdf.errorDescription = "Could not open " + kFile + ": Read-only file system";
    rig.run(1);
    ASSERT_EQ(rig.prompts.calls.size(), 1u);
    EXPECT_EQ(rig.prompts.calls[0].text, "Could not open PDF file : " + kFile + "\r\nCould not open " +
                                             kFile + ": Read-only file system");
  }
  {
    ReportRig rig(tube60());
    // A failed font still leads to Close, called right after InitFont, and then the message.
    rig.pdf.fontResult = -1;
    rig.run(1);
    EXPECT_EQ(joined(rig.logFrom("get_InitFont")), "get_InitFont(\"Arial\")\nClose()\n");
    ASSERT_EQ(rig.prompts.calls.size(), 1u);
    EXPECT_EQ(rig.prompts.calls[0].text, "Could not init font : Arial");
  }
  for (const char* failing : {"Close", "ImageOut", "put_Title"}) {
    ReportRig rig(tube60());
    // Each call fails in turn. The log must end at that call, with one message carrying the
    // library's description, the object released (references 0), and the opener left untouched.
    rig.pdf.failOn = failing;
    rig.pdf.errorDescription = "The disk is full.";
    rig.run(1);
    EXPECT_EQ(rig.pdf.log.back().rfind(failing, 0), 0u) << joined(rig.pdf.log);
    ASSERT_EQ(rig.prompts.calls.size(), 1u) << failing;
    EXPECT_EQ(rig.prompts.calls[0].kind, FakePrompts::Kind::Message);
    EXPECT_EQ(rig.prompts.calls[0].text, "The PDF file could not be written: The disk is full.");
    EXPECT_EQ(rig.pdf.references, 0) << failing;
    EXPECT_TRUE(rig.desktopOpener.calls.empty());
  }
  {
    FakePrompts prompts;
    FakeDesktopOpener desktopOpener;
    // The first callable yields no object, only a reason. openPDF then returns false, that reason
    // becomes the single message, and the later writePDF adds no prompt.
    PdfReport report(prompts, desktopOpener,
                     {[] { return CreatedObject{nullptr, "Cannot create \"QuilletLib.Quillet\""}; },
                      [] { return std::string(); }});
    EXPECT_FALSE(report.openPDF(kFile, StructureKind::Tube));
    report.writePDF(StructureKind::Tube);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text,
              "The PDF file could not be written: Cannot create \"QuilletLib.Quillet\"");
  }
}

} // namespace
} // namespace tarvek
