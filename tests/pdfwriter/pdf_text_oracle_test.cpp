// Written PDF text and encryption checked by outside readers: fonts, widths, text boxes, passwords.
#include "pdfwriter/fixture_font_locator.h"
#include "pdfwriter/oracle_tools.h"
#include "pdfwriter/pdf_font.h"
#include "pdfwriter/pdf_image.h"
#include "pdfwriter/pdf_page.h"
#include "pdfwriter/pdf_security.h"
#include "pdfwriter/pdf_test_support.h"
#include "pdfwriter/pdf_text.h"
#include "support/require_tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <functional>
#include <regex>
#include <sstream>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using tarvek::test::readBytes;
using tarvek::test::requireTool;
using test::PdfBytes;
using test::hexOf;
using test::run;
using test::writeOutFile;

// Both font files must be present; && skips the DejaVu check when Liberation Sans is missing, so a
// test returns early at the first gap.
bool haveSystemFonts()
{
  return test::requireFontFile(test::kLiberationSans, "fonts-liberation2")
         && test::requireFontFile(test::kDejaVuSans, "fonts-dejavu-core");
}

// Arial in three styles and an embedded DejaVu Sans on one page; fonts come
// from the system's fontconfig, as in the program.
fs::path fontPage()
{
  // Font IDs follow the order of addFont, so Arial is 0 and the embedded DejaVu Sans 1; the two
  // selectFontStyle calls restyle font 0, which pdffonts then lists as Arial,Bold and
  // Arial,Italic. An ASSERT inside the lambda leaves only the lambda.
  return writeOutFile("fonts.pdf", [](PdfDocument* doc) {
    ASSERT_EQ(addFont(doc, "Arial", false), 0);
    ASSERT_EQ(addFont(doc, "DejaVu Sans", true), 1);
    beginPage(doc, 595, 842);
    selectFont(doc, 0, 14);
    showTextAt(doc, "Regular", 0, 72, 760);
    selectFontStyle(doc, true, 0);
    showTextNextLine(doc, "Bold", 0);
    selectFontStyle(doc, false, -12);
    showTextNextLine(doc, "Italic", 0);
    selectFont(doc, 1, 14);
    showTextNextLine(doc, "DejaVu Sans, embedded", 0);
    writePageObject(doc);
  });
}

// Splits on newlines; a last line without one is still kept.
std::vector<std::string> lines(const std::string& text)
{
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    out.push_back(line);
  return out;
}

TEST(PdfTextOracleTest, pdffontsListsStylesAndTheEmbeddedFont)
{
  if (!requireTool("pdffonts", "poppler-utils") || !haveSystemFonts())
    return;
  // collapseBlanks turns pdffonts' padded columns into single-spaced text, so each row can be
  // matched as a plain prefix.
  const auto result = run("pdffonts", {fontPage().string()});
  ASSERT_EQ(result.status, 0) << result.output;
  const auto listed = lines(test::collapseBlanks(result.output));
  // After the name come type, encoding, then yes or no for embedded, subset and Unicode map; only
  // DejaVu Sans is embedded.
  for (const char* expected :
       {"Arial TrueType WinAnsi no no no", "Arial,Bold TrueType WinAnsi no no no",
        "Arial,Italic TrueType WinAnsi no no no", "DejaVu Sans TrueType WinAnsi yes no no"}) {
    const bool found = std::any_of(listed.begin(), listed.end(), [&](const std::string& line) {
      // rfind at position 0 tests for a prefix; the added space requires another column to follow,
      // so a longer last word cannot match.
      return line.rfind(std::string(expected) + " ", 0) == 0;
    });
    EXPECT_TRUE(found) << expected << "\n" << result.output;
  }
}

// qpdf accepts the file, and its own Flate decoder gives back the font file
// byte for byte.
TEST(PdfTextOracleTest, embeddedFontFileComesBackWhole)
{
  if (!requireTool("qpdf", "qpdf") || !haveSystemFonts())
    return;
  const fs::path path = fontPage();
  const auto check = run("qpdf", {"--check", path.string()});
  EXPECT_EQ(check.status, 0) << check.output;
  const PdfBytes pdf(readBytes(path));
  const std::string font = readBytes(test::kDejaVuSans);
  int checked = 0;
  for (const auto& [n, offset] : pdf.offsets()) {
    const std::string text = pdf.object(n);
    // Only the embedded font file stream carries /Length1, so exactly one object should pass, as
    // checked at the end.
    if (text.find("/Length1 ") == std::string::npos)
      continue;
    ++checked;
    // /Length1 is read as an indirect reference: intEntry stops at the space and yields the number
    // of the object holding the length, which must contain the font's byte count on a line of its
    // own.
    const auto length1 = int(PdfBytes::intEntry(text, "/Length1"));
    EXPECT_NE(pdf.object(length1).find("\n" + std::to_string(font.size()) + "\n"),
              std::string::npos);
    const fs::path out = test::outDir() / "fonts-fontfile.bin";
    const auto result = tarvek::test::runTool(
      "qpdf", {"--show-object=" + std::to_string(n), "--filtered-stream-data", path.string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // qpdf's decoded stream is saved in the output folder, so a mismatch can be inspected.
    std::ofstream(out, std::ios::binary) << result.out;
    EXPECT_TRUE(result.out == font) << "object " << n;
  }
  EXPECT_EQ(checked, 1);
}

// fontTools reads the font files and recomputes every width.
TEST(PdfTextOracleTest, widthsAgreeWithFontTools)
{
  if (!requireTool("/usr/bin/python3", "python3-fonttools") || !haveSystemFonts())
    return;
  // Neither font is embedded here; what is tested is the /Widths array written for each.
  const PdfBytes pdf(readBytes(writeOutFile("widths.pdf", [](PdfDocument* doc) {
    ASSERT_EQ(addFont(doc, "Arial", false), 0);
    ASSERT_EQ(addFont(doc, "DejaVu Sans", false), 1);
    beginPage(doc, 595, 842);
    writePageObject(doc);
  })));
  // In a PDF name #20 is a space, so DejaVu Sans is written as DejaVu#20Sans.
  const std::pair<const char*, fs::path> fonts[] = {{"/BaseFont /Arial\n", test::kLiberationSans},
                                                    {"/BaseFont /DejaVu#20Sans\n",
                                                     test::kDejaVuSans}};
  const fs::path script = fs::path(TARVEK_TEST_SOURCE_DIR) / "pdfwriter/check_font_widths.py";
  for (const auto& [baseFont, fontFile] : fonts) {
    // clang 14 lets no lambda capture a structured binding.
    const fs::path& file = fontFile;
    std::string widths;
    for (const auto& [n, offset] : pdf.offsets()) {
      const std::string text = pdf.object(n);
      if (text.find(baseFont) == std::string::npos)
        continue;
      // The 9 skips "/Widths ["; newlines become spaces so the array is one run of numbers. If
      // several objects match, the last one wins.
      const auto begin = text.find("/Widths [") + 9;
      widths = text.substr(begin, text.find(']', begin) - begin);
      std::replace(widths.begin(), widths.end(), '\n', ' ');
    }
    ASSERT_FALSE(widths.empty()) << baseFont;
    // Each width becomes its own argument after the script and the font path; an exit status of 0
    // from the script means agreement.
    const auto result =
        run("/usr/bin/python3", [&] {
          std::vector<std::string> args = {script.string(), file.string()};
          std::istringstream each(widths);
          for (std::string w; each >> w;)
            args.push_back(w);
          return args;
        }());
    EXPECT_EQ(result.status, 0) << baseFont << result.output;
  }
}

// Readers map the WinAnsi bytes to the right characters and place the text
// where our widths say it ends.
TEST(PdfTextOracleTest, pdftotextReadsTextAndItsBox)
{
  if (!requireTool("pdftotext", "poppler-utils") || !haveSystemFonts())
    return;
  const fs::path path = writeOutFile("text.pdf", [](PdfDocument* doc) {
    ASSERT_EQ(addFont(doc, "Arial", false), 0);
    beginPage(doc, 595, 842);
    selectFont(doc, 0, 12);
    showTextAt(doc, "Hello", 0, 100, 700);
    // These are two single-byte WinAnsi codes; pdftotext must print them as the two-byte UTF-8
    // sequences searched for below.
    showTextAt(doc, "\xC5\xB0", 0, 100, 600);
    writePageObject(doc);
  });
  auto text = run("pdftotext", {path.string(), "-"});
  ASSERT_EQ(text.status, 0) << text.output;
  EXPECT_NE(text.output.find("\xC3\x85\xC2\xB0"), std::string::npos) << text.output;

  const auto box = run("pdftotext", {"-bbox", path.string(), "-"});
  ASSERT_EQ(box.status, 0) << box.output;
  std::smatch m;
  // Captures the xMin and xMax of the word Hello from the -bbox listing.
  const std::regex word("xMin=\"([0-9.]+)\"[^>]*xMax=\"([0-9.]+)\"[^>]*>Hello<");
  ASSERT_TRUE(std::regex_search(box.output, m, word)) << box.output;
  EXPECT_NEAR(std::stod(m[1]), 100, 0.01);
  // 127.336 is the start, 100, plus Hello's width at 12 points: 2278 font units × 12 / 1000 =
  // 27.336.
  EXPECT_NEAR(std::stod(m[2]), 127.336, 0.01);
}

std::string firstMatch(const std::string& text, const std::string& pattern)
{
  std::smatch m;
  // Returns the first capture group, or an empty string when the pattern doesn't match; the regex
  // is built anew on every call.
  return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : std::string();
}

// Records of the Type 1 and CID-keyed kinds, which only callers of the
// writer make: readers take the standard font and the predefined CMap.
TEST(PdfTextOracleTest, typeOneAndCidKeyedRecordsRead)
{
  // The CID record names the UniJIS-UCS2-H CMap, so the Adobe-Japan1 CMap file from poppler-data
  // is needed too.
  if (!requireTool("pdffonts", "poppler-utils") || !requireTool("pdftotext", "poppler-utils") ||
      !test::requireFontFile("/usr/share/poppler/cMap/Adobe-Japan1/UniJIS-UCS2-H",
                             "poppler-data"))
    return;
  const fs::path path = writeOutFile("type1-and-cid.pdf", [](PdfDocument* doc) {
    // Neither record gets a font file; the IDs are 0 and 1 in the order added.
    ASSERT_EQ(test::addFontRecord(doc, kType1Font, "Helvetica"), 0);
    ASSERT_EQ(test::addFontRecord(doc, kCidType0Font, "HeiseiMin-W3", 2, "UniJIS-UCS2-H"), 1);
    beginPage(doc, 595, 842);
    selectFont(doc, 0, 14);
    showTextAt(doc, "Hello \xC5", 0, 72, 760);
    selectFont(doc, 1, 14);
    // UTF-16BE of U+65E5 U+672C.
    showTextAt(doc, "\x65\xE5\x67\x2C", 4, 72, 700);
    writePageObject(doc);
  });
  EXPECT_EQ(run("qpdf", {"--check", path.string()}).status, 0);
  const std::string fonts = test::collapseBlanks(run("pdffonts", {path.string()}).output);
  // The leading newline anchors each row at its start and the trailing space makes the row go on;
  // the CID font's name is the base name joined to the CMap name.
  for (const char* row : {"\nHelvetica Type 1 WinAnsi no no no ",
                          "\nHeiseiMin-W3-UniJIS-UCS2-H CID Type 0 UniJIS-UCS2-H no no no "})
    EXPECT_NE(fonts.find(row), std::string::npos) << row << " in\n" << fonts;
  const std::string text = run("pdftotext", {path.string(), "-"}).output;
  EXPECT_NE(text.find("Hello \xC3\x85"), std::string::npos) << text;
  // This is the UTF-8 form of the same two code points that are written as UTF-16BE above.
  EXPECT_NE(text.find("\xE6\x97\xA5\xE6\x9C\xAC"), std::string::npos) << text;
}

// Where underlined text at an angle was drawn, in the text's own frame:
// u along the text from its start, v up from its baseline, in points.
struct Extent {
  // Starting at +∞ and −∞ lets the first add set both bounds; an Extent that never gets an add
  // keeps lo above hi.
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void add(double v)
  {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

double numberAt(const std::string& text)
{
  double v = 0;
  // When from_chars fails, v stays 0.
  std::from_chars(text.data(), text.data() + text.size(), v);
  return v;
}

// The underline of rotated text runs along the text for its width, and a
// renderer draws it under the glyphs: six H of Liberation Sans (722 units
// each, no descender) at 40 points, from (200, 200), the line in red.
TEST(PdfTextOracleTest, underlineFollowsRotatedText)
{
  if (!requireTool("pdftoppm", "poppler-utils") ||
      !test::requireFontFile(test::kLiberationSans, "fonts-liberation2"))
    return;
  // 6 × 722 × 40 / 1000 = 173.28 points.
  const double width = 6 * 722 * 40 / 1000.0;
  constexpr double kX = 200, kY = 200;
  // At 200 degrees the text has turned past half a turn, where atan2 reports −160.
  for (const double degrees : {0.0, 30.0, 90.0, 200.0}) {
    SCOPED_TRACE(degrees);
    // The locator gives Arial the Liberation Sans file named in the test.
    auto fonts = std::make_shared<test::FixtureFontLocator>();
    fonts->addFile("Arial", test::kLiberationSans);
    OpenOptions options = test::fixedOptions(0);
    options.fontLocator = fonts;
    const std::string name = "underline-" + std::to_string(int(degrees));
    const fs::path file = test::outDir() / (name + ".pdf");
    PdfDocument* doc = openDocument(file.string(), 13, options);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(addFont(doc, "Arial", false), 0);
    beginPage(doc, 400, 400);
    setStrokeRGB(doc, 1, 0, 0);
    selectFont(doc, 0, 40);
    setTextRotation(doc, float(degrees));
    setUnderline(doc, true);
    showTextAt(doc, "HHHHHH", 0, kX, kY);
    writePageObject(doc);
    ASSERT_TRUE(closeDocument(doc));
    freeDocument(doc);

    const std::string contents = PdfBytes(readBytes(file)).pageContents();
    std::smatch m;
    // The first moveto–lineto pair of the page contents is taken as the underline's two ends.
    ASSERT_TRUE(std::regex_search(contents, m, std::regex("(\\S+) (\\S+) m\n(\\S+) (\\S+) l\n")))
        << contents;
    const double dx = numberAt(m[3]) - numberAt(m[1]), dy = numberAt(m[4]) - numberAt(m[2]);
    // std::remainder brings the difference into −180…180, so at 200 degrees atan2's −160 gives
    // remainder(−360, 360) = 0; the length must then match the text's width within 1%.
    EXPECT_LT(std::fabs(std::remainder(std::atan2(dy, dx) * 180 / M_PI - degrees, 360.0)), 0.5)
        << contents;
    EXPECT_NEAR(std::hypot(dx, dy), width, width * 0.01) << contents;

    const fs::path prefix = test::outDir() / name;
    // At 144 dpi each point is 2 pixels, so the 400-point page is 800 pixels wide.
    const auto rendered = run("pdftoppm", {"-r", "144", file.string(), prefix.string()});
    ASSERT_EQ(rendered.status, 0) << rendered.output;
    const test::Ppm ppm = test::readPpm(prefix.string() + "-1.ppm");
    ASSERT_EQ(ppm.width, 800);
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    Extent redU, redV, blackU, blackV;
    std::size_t reds = 0;
    for (int row = 0; row < ppm.height; ++row)
      for (int column = 0; column < ppm.width; ++column) {
        const auto* p = reinterpret_cast<const unsigned char*>(ppm.pixels.data()) +
                        (std::size_t(row) * ppm.width + column) * 3;
        // Pixel centres go back to points, with y flipped because rows run down while PDF y runs
        // up; rotating by −degrees gives u and v, for example u = y and v = −x at 90 degrees.
        const double x = (column + 0.5) / 2 - kX, y = 400 - (row + 0.5) / 2 - kY;
        const double u = x * c + y * s, v = -x * s + y * c;
        // Strong red counts as underline, and any dark pixel, antialiased edges included, counts
        // as glyph.
        if (p[0] > 200 && p[1] < 80 && p[2] < 80) {
          ++reds;
          redU.add(u);
          redV.add(v);
        } else if (p[0] < 100 && p[1] < 100 && p[2] < 100) {
          blackU.add(u);
          blackV.add(v);
        }
      }
    // A line of the text's width, at least a point thick.
    EXPECT_GT(reds, width * 2 * 2);
    // The threshold above is 173.28 points × 2 pixels × 2 pixels of thickness, about 693 red
    // pixels; the band must also run from the start to the width within a point.
    EXPECT_NEAR(redU.lo, 0, 1);
    EXPECT_NEAR(redU.hi, width, 1);
    // Thin across the text: a line in another direction spreads over v.
    EXPECT_LT(redV.hi - redV.lo, 4);
    // Under the glyphs, which stand on it along its whole length.
    EXPECT_LT((redV.lo + redV.hi) / 2, blackV.lo);
    // The glyphs must reach more than 20 points above the line, and their u span must stay within
    // the line's, one point either side.
    EXPECT_GT(blackV.hi, redV.hi + 20);
    EXPECT_GT(blackU.lo, redU.lo - 1);
    EXPECT_LT(blackU.hi, redU.hi + 1);
  }
}

// qpdf's own RC4 encryption of the same passwords: O agrees outright, the key
// and U's first half once its identifier and /P are used.
TEST(PdfSecurityOracleTest, valuesAgreeWithQpdfEncryption)
{
  if (!requireTool("qpdf", "qpdf"))
    return;
  // Runs once with an owner password and once with an empty one; qpdf makes an empty 128-bit RC4
  // file whose user password is "user".
  for (const std::string owner : {"owner", ""}) {
    const fs::path ref = test::outDir() / ("reference-owner-" + owner + ".pdf");
    auto made = run("qpdf", {"--empty", "--allow-weak-crypto", "--encrypt", "user", owner, "128",
                             "--use-aes=n", "--", ref.string()});
    ASSERT_EQ(made.status, 0) << made.output;
    const auto trailer = run("qpdf", {"--show-object=trailer", "--password=user", ref.string()});
    // The first /ID string, the /Encrypt object number, the 32-byte O and U, /P and the 16-byte
    // key are all read from qpdf's output as lowercase hex.
    const std::string id = firstMatch(trailer.output, "/ID \\[ <([0-9a-f]{32})>");
    const std::string encryptObject = firstMatch(trailer.output, "/Encrypt (\\d+) 0 R");
    const auto dict =
        run("qpdf", {"--show-object=" + encryptObject, "--password=user", ref.string()});
    const std::string o = firstMatch(dict.output, "/O <([0-9a-f]{64})>");
    const std::string u = firstMatch(dict.output, "/U <([0-9a-f]{64})>");
    const int p = std::stoi(firstMatch(dict.output, "/P (-?\\d+)"));
    const auto shown =
        run("qpdf", {"--show-encryption", "--show-encryption-key", "--password=user", ref.string()});
    const std::string key = firstMatch(shown.output, "Encryption key = ([0-9a-f]{32})");
    ASSERT_FALSE(id.empty() || o.empty() || u.empty() || key.empty())
        << trailer.output << dict.output << shown.output;

    tarvek::test::ScratchDir dir;
    PdfDocument* doc = openDocument(dir.file("doc.pdf").string(), 13, test::fixedOptions());
    // qpdf's file identifier replaces ours, so both derive the key from the same inputs;
    // setupEncryption then gets qpdf's /P and a 16-byte key.
    for (std::size_t i = 0; i < 16; ++i)
      doc->fileId[i] = static_cast<std::uint8_t>(std::stoi(id.substr(2 * i, 2), nullptr, 16));
    doc->haveFileId = true;
    ASSERT_TRUE(setupEncryption(doc, p, 16, owner, "user"));
    const SecurityHandler& s = *doc->security;
    // U is compared in its first 16 bytes only; the document gets no page and is freed without
    // being closed, and only the handler's values are tested.
    EXPECT_EQ(hexOf(s.owner.data(), 32), o) << "owner \"" << owner << '"';
    EXPECT_EQ(hexOf(s.key.data(), 16), key) << "owner \"" << owner << '"';
    EXPECT_EQ(hexOf(s.user.data(), 16), u.substr(0, 32)) << "owner \"" << owner << '"';
    freeDocument(doc);
  }
}

// A page with text, an image and an embedded font, so deflated, plain and
// Info bytes are all encrypted.
fs::path encryptedFile(const std::string& name, const std::string& owner, const std::string& user)
{
  return writeOutFile(name, [&](PdfDocument* doc) {
    setInfoEntry(doc, "Author", "Encrypted author");
    // Encryption is set up before any font or page, with /P 0 and a 16-byte key.
    ASSERT_TRUE(setupEncryption(doc, 0, 16, owner, user));
    ASSERT_EQ(addFont(doc, "DejaVu Sans", true), 0);
    beginPage(doc, 595, 842);
    selectFont(doc, 0, 12);
    showTextAt(doc, "Sealed text", 0, 100, 700);
    const auto pixels = test::gradientPixels(40, 20);
    const int slot = addImage(doc, "raw", "memory", pixels.data(), std::int64_t(pixels.size()),
                              40, 20, 3, 8, "", 85);
    placeImage(doc, slot, 100, 500, 2, 2, 0);
    writePageObject(doc);
  });
}

TEST(PdfSecurityOracleTest, readersOpenOurEncryptedFileWithThePasswords)
{
  if (!requireTool("qpdf", "qpdf") || !requireTool("pdfinfo", "poppler-utils")
      || !requireTool("pdftotext", "poppler-utils") || !haveSystemFonts())
    return;
  const fs::path path = encryptedFile("encrypted.pdf", "owner", "user");
  // The check must say that the user password opened the file; with the owner password, qpdf shows
  // the user password as well.
  const auto check = run("qpdf", {"--check", "--password=user", path.string()});
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("Supplied password is user password"), std::string::npos)
      << check.output;
  const auto shown = run("qpdf", {"--show-encryption", "--password=owner", path.string()});
  EXPECT_NE(shown.output.find("User password = user"), std::string::npos) << shown.output;
  // Exit 0 means that a password is required.
  EXPECT_EQ(run("qpdf", {"--requires-password", path.string()}).status, 0);

  const auto info = run("pdfinfo", {"-upw", "user", path.string()});
  EXPECT_EQ(info.status, 0) << info.output;
  // pdfinfo's Encrypted line must name RC4, and the decrypted Author must appear.
  const std::string encrypted = firstMatch(info.output, "(Encrypted: *yes \\([^\\n]*\\))");
  EXPECT_NE(encrypted.find("algorithm:RC4)"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Encrypted author"), std::string::npos) << info.output;

  const auto text = run("pdftotext", {"-upw", "user", path.string(), "-"});
  EXPECT_EQ(text.status, 0) << text.output;
  EXPECT_NE(text.output.find("Sealed text"), std::string::npos) << text.output;

  // A wrong password makes qpdf exit with 2 and say why.
  const auto wrong = run("qpdf", {"--check", "--password=wrong", path.string()});
  EXPECT_EQ(wrong.status, 2) << wrong.output;
  EXPECT_NE(wrong.output.find("invalid password"), std::string::npos) << wrong.output;
}

// Exit 0: a password is needed; 3: none is.
TEST(PdfSecurityOracleTest, emptyPasswordsDecideWhetherOneIsNeeded)
{
  if (!requireTool("qpdf", "qpdf") || !requireTool("pdfinfo", "poppler-utils")
      || !haveSystemFonts())
    return;
  // An empty owner password with a user password still requires one; an empty user password opens
  // with none, so qpdf exits 3 and pdfinfo reads the file without being given a password.
  const fs::path secret = encryptedFile("encrypted-owner-empty.pdf", "", "secret");
  EXPECT_EQ(run("qpdf", {"--requires-password", secret.string()}).status, 0);
  const fs::path open = encryptedFile("encrypted-user-empty.pdf", "owner", "");
  EXPECT_EQ(run("qpdf", {"--requires-password", open.string()}).status, 3);
  const auto info = run("pdfinfo", {open.string()});
  EXPECT_EQ(info.status, 0) << info.output;
  EXPECT_NE(info.output.find("Encrypted:"), std::string::npos) << info.output;
}

// Revision 2: O and all 32 bytes of U as qpdf computes them for 40 bits
// with its /ID and /P, and readers open the file with either password.
TEST(PdfSecurityOracleTest, revisionTwoAgreesWithQpdfAndOpens)
{
  if (!requireTool("qpdf", "qpdf") || !requireTool("pdfinfo", "poppler-utils") ||
      !requireTool("pdftotext", "poppler-utils"))
    return;
  const fs::path ref = test::outDir() / "reference-40-bit.pdf";
  // At 40 bits qpdf uses RC4 at revision 2, so no --use-aes is passed.
  auto made = run("qpdf", {"--empty", "--allow-weak-crypto", "--encrypt", "user", "owner", "40",
                           "--", ref.string()});
  ASSERT_EQ(made.status, 0) << made.output;
  const auto trailer = run("qpdf", {"--show-object=trailer", "--password=user", ref.string()});
  const std::string id = firstMatch(trailer.output, "/ID \\[ <([0-9a-f]{32})>");
  const std::string encryptObject = firstMatch(trailer.output, "/Encrypt (\\d+) 0 R");
  const auto dict = run("qpdf", {"--show-object=" + encryptObject, "--password=user", ref.string()});
  const std::string o = firstMatch(dict.output, "/O <([0-9a-f]{64})>");
  const std::string u = firstMatch(dict.output, "/U <([0-9a-f]{64})>");
  ASSERT_FALSE(id.empty() || o.empty() || u.empty()) << trailer.output << dict.output;
  const int p = std::stoi(firstMatch(dict.output, "/P (-?\\d+)"));
  {
    tarvek::test::ScratchDir dir;
    PdfDocument* doc = openDocument(dir.file("doc.pdf").string(), 13, test::fixedOptions());
    for (std::size_t i = 0; i < 16; ++i)
      doc->fileId[i] = static_cast<std::uint8_t>(std::stoi(id.substr(2 * i, 2), nullptr, 16));
    doc->haveFileId = true;
    // The key length is 5 bytes; here all 32 bytes of U are compared, not just the first half.
    ASSERT_TRUE(setupEncryption(doc, p, 5, "owner", "user"));
    EXPECT_EQ(hexOf(doc->security->owner.data(), 32), o);
    EXPECT_EQ(hexOf(doc->security->user.data(), 32), u);
    freeDocument(doc);
  }

  const fs::path path = writeOutFile("encrypted-revision-2.pdf", [](PdfDocument* doc) {
    // /P −1 and a 5-byte key; the Type 1 Helvetica record embeds no font file.
    ASSERT_TRUE(setupEncryption(doc, -1, 5, "owner", "user"));
    ASSERT_EQ(test::addFontRecord(doc, kType1Font, "Helvetica"), 0);
    beginPage(doc, 595, 842);
    selectFont(doc, 0, 12);
    showTextAt(doc, "Forty-bit text", 0, 100, 700);
    writePageObject(doc);
  });
  const auto check = run("qpdf", {"--check", "--password=user", path.string()});
  EXPECT_EQ(check.status, 0) << check.output;
  EXPECT_NE(check.output.find("Supplied password is user password"), std::string::npos)
      << check.output;
  const auto wrong = run("qpdf", {"--check", "--password=wrong", path.string()});
  EXPECT_EQ(wrong.status, 2) << wrong.output;
  EXPECT_NE(wrong.output.find("invalid password"), std::string::npos) << wrong.output;
  const auto shown = run("qpdf", {"--show-encryption", "--password=owner", path.string()});
  // qpdf must report revision 2 and recover the user password.
  EXPECT_NE(shown.output.find("R = 2"), std::string::npos) << shown.output;
  EXPECT_NE(shown.output.find("User password = user"), std::string::npos) << shown.output;
  const auto info = run("pdfinfo", {"-upw", "user", path.string()});
  const std::string encrypted = firstMatch(info.output, "(Encrypted: *yes \\([^\\n]*\\))");
  EXPECT_NE(encrypted.find("algorithm:RC4"), std::string::npos) << info.output;
  EXPECT_NE(run("pdftotext", {"-upw", "user", path.string(), "-"}).output.find("Forty-bit text"),
            std::string::npos);
  // pdftotext must refuse a wrong password with an "Incorrect password" message.
  const auto refused = run("pdftotext", {"-upw", "wrong", path.string(), "-"});
  EXPECT_NE(refused.output.find("Incorrect password"), std::string::npos) << refused.output;
}

} // namespace
} // namespace quillet
