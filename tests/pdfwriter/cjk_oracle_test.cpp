// Written CJK text checked by outside PDF readers, and the embedded subset against the system font.
#include "pdfwriter/created_quillet.h"
#include "pdfwriter/fixture_font_locator.h"
#include "pdfwriter/oracle_tools.h"
#include "support/require_tool.h"
#include "support/run_tool.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>

namespace quillet {
namespace {

namespace fs = std::filesystem;
using tarvek::test::requireTool;
using tarvek::test::runTool;
using tarvek::test::ScopedEnv;
using tarvek::test::ScratchDir;
using test::collapseBlanks;
using test::outDir;
using test::Ref;

// Each string is three characters of three UTF-8 bytes; at 24 points and one em per character,
// each is 72 points wide, as the bbox checks below expect.
const std::string kChinese = "\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97";  // 中文字
const std::string kJapanese = "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"; // 日本語
const std::string kKorean = "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4";   // 한국어

const fs::path kWenQuanYi = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
const fs::path kIpaGothic = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
const fs::path kPopplerData = "/usr/share/poppler/cMap/Adobe-GB1/GBK-EUC-H";

// The && chain stops at the first missing tool or file; the tests then return without checking
// anything, so a machine without these packages passes them.
bool haveCjkOracles()
{
  return requireTool("qpdf", "qpdf") && requireTool("pdffonts", "poppler-utils") &&
         requireTool("pdftotext", "poppler-utils") &&
         test::requireFontFile(kPopplerData, "poppler-data") &&
         test::requireFontFile(kWenQuanYi, "fonts-wqy-microhei") &&
         test::requireFontFile(kIpaGothic, "fonts-ipafont-gothic");
}

// One page with the text at 24 points at (72, 100) in the font; the width
// StringWidth gave for it.
struct Written {
  fs::path pdf;
  // Stays 0 when the object cannot be made.
  float width = 0;
};

// Makes a one-page document at outDir()/file. It asks for encryption before any page or font
// exists and sets embedding before the font is loaded. It expects the font to get id 0 as the
// document's first font. It measures the width at the same font and size the text is then drawn
// with.
Written writeCjk(const std::string& file, const std::string& font, const std::string& text,
                 bool embed, bool encrypt)
{
  Written out{outDir() / file, 0};
  std::string message;
  Ref<IQuillet> q = test::createQuillet(message);
  EXPECT_TRUE(q) << message;
  // Returns the unwritten path with width 0; the checks on the file then fail.
  if (!q)
    return out;
  std::int32_t opened = 0;
  EXPECT_EQ(q->get_Open(out.pdf.c_str(), &opened), S_OK);
  if (encrypt) {
    EXPECT_EQ(q->Encrypt(-1, "owner", "user"), S_OK);
  }
  q->put_FontEmbed(embed ? VARIANT_TRUE : VARIANT_FALSE);
  q->NewPage();
  std::int32_t id = -1;
  q->get_InitFont(font.c_str(), &id);
  EXPECT_EQ(id, 0) << font;
  q->put_FontID(id);
  q->put_FontSize(24);
  q->get_StringWidth(text.c_str(), &out.width);
  q->TextOutXY(72, 100, text.c_str());
  EXPECT_EQ(q->Close(), S_OK) << file;
  return out;
}

// Runs a tool, expects exit code 0 and collapses blanks so rows compare as single-spaced text.
std::string output(const std::string& program, const std::vector<std::string>& args)
{
  const auto result = runTool(program, args);
  EXPECT_EQ(result.exitCode, 0) << program << ": " << result.err;
  return collapseBlanks(result.out);
}

// Reads the number after name=" at or after from. For xMin="72.000000" the parse starts
// name.size() + 2 bytes past the match, skipping =". Stays NAN when the attribute is absent or not
// a number, which makes EXPECT_NEAR fail.
double attribute(const std::string& text, std::size_t from, const std::string& name)
{
  const std::size_t at = text.find(name + "=\"", from);
  double value = NAN;
  if (at != std::string::npos)
    std::from_chars(text.data() + at + name.size() + 2, text.data() + text.size(), value);
  return value;
}

TEST(CjkOracleTest, cjkFontsReadInEveryTool)
{
  if (!haveCjkOracles())
    return;
  // fontRow is the expected pdffonts row after collapsing. password holds the user-password
  // arguments of the poppler tools.
  struct Case {
    Written written;
    std::string text;
    std::string fontRow;
    std::vector<std::string> password;
  };
  // Unembedded fonts are named with a code-page CMap. Embedded ones carry a subset tag and
  // Identity-H.
  std::vector<Case> cases = {
      {writeCjk("cjk-wenquanyi.pdf", "WenQuanYi Micro Hei", kChinese, false, false), kChinese,
       "WenQuanYi Micro Hei CID TrueType GBK-EUC-H no no no", {}},
      {writeCjk("cjk-wenquanyi-embedded.pdf", "WenQuanYi Micro Hei", kChinese, true, false),
       kChinese, "AAAAAA+WenQuanYi Micro Hei CID TrueType Identity-H yes yes yes", {}},
      {writeCjk("cjk-wenquanyi-encrypted.pdf", "WenQuanYi Micro Hei", kChinese, true, true),
       kChinese, "AAAAAA+WenQuanYi Micro Hei CID TrueType Identity-H yes yes yes",
       {"-upw", "user"}},
      {writeCjk("cjk-ipagothic.pdf", "IPAGothic", kJapanese, false, false), kJapanese,
       "IPAGothic CID TrueType 90ms-RKSJ-H no no no", {}},
  };
  {
    // Each document's locator reads the variable when the document is made.
    ScopedEnv fonts("FONTCONFIG_FILE", PDF_CJK_FIXTURE_FONTCONFIG);
    // Written inside the scope, so these documents find the fixture fonts through FONTCONFIG_FILE.
    cases.push_back({writeCjk("cjk-fixture-949.pdf", "Fixture CJK 949", kKorean, false, false),
                     kKorean, "Fixture CJK 949 CID TrueType KSCms-UHC-H no no no", {}});
    cases.push_back({writeCjk("cjk-fixture-950.pdf", "Fixture CJK 950", kChinese, false, false),
                     kChinese, "Fixture CJK 950 CID TrueType ETen-B5-H no no no", {}});
  }
  for (const Case& c : cases) {
    const std::string pdf = c.written.pdf.string();
    SCOPED_TRACE(pdf);
    std::vector<std::string> check = {"--check", pdf};
    // qpdf takes the password before --check, in its own option form.
    if (!c.password.empty())
      check.insert(check.begin(), "--password=user");
    const auto checked = runTool("qpdf", check);
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;

    std::vector<std::string> args = c.password;
    args.push_back(pdf);
    // The leading newline anchors the row at a line start. The trailing space keeps a longer font
    // name from matching.
    EXPECT_NE(("\n" + output("pdffonts", args)).find("\n" + c.fontRow + " "), std::string::npos)
        << output("pdffonts", args);
    // "-" sends pdftotext's text to standard output.
    args.push_back("-");
    EXPECT_NE(output("pdftotext", args).find(c.text), std::string::npos)
        << output("pdftotext", args);

    // Every character 1 em: the words end where StringWidth says.
    std::vector<std::string> bbox = c.password;
    bbox.insert(bbox.end(), {"-bbox", pdf, "-"});
    const std::string boxes = runTool("pdftotext", bbox).out;
    // Finds the word holding the whole text, then steps back to its opening tag so attribute reads
    // that word's box.
    const std::size_t word = boxes.rfind("<word", boxes.find(">" + c.text + "</word>"));
    ASSERT_NE(word, std::string::npos) << boxes;
    EXPECT_NEAR(attribute(boxes, word, "xMin"), 72, 0.01) << boxes;
    // 72 + 3 characters × 24 points = 144.
    EXPECT_NEAR(attribute(boxes, word, "xMax"), 144, 0.01) << boxes;
    EXPECT_NEAR(c.written.width, 72, 0.01);
  }
}

TEST(CjkOracleTest, embeddedSubsetMatchesTheSystemFont)
{
  if (!haveCjkOracles() || !tarvek::test::requirePythonModule("fontTools", "python3-fonttools"))
    return;
  ScratchDir dir;
  // Runs once plain and once encrypted, so the subset is checked when its stream is encrypted too.
  for (const bool encrypt : {false, true}) {
    const Written written =
        writeCjk(encrypt ? "cjk-subset-encrypted.pdf" : "cjk-subset.pdf", "WenQuanYi Micro Hei",
                 kChinese, true, encrypt);
    std::vector<std::string> password;
    if (encrypt)
      password.push_back("--password=user");
    // Dictionaries are not encrypted: the file names its font file plainly.
    const std::string bytes = tarvek::test::readBytes(written.pdf);
    const std::size_t key = bytes.find("/FontFile2 ");
    ASSERT_NE(key, std::string::npos);
    // Skips the 11 bytes of "/FontFile2 " and reads the object number that follows.
    const int object = std::atoi(bytes.c_str() + key + 11);
    std::vector<std::string> show = password;
    // --filtered-stream-data gives the decoded font bytes, which are saved as a TrueType file for
    // the script.
    show.insert(show.end(), {"--show-object=" + std::to_string(object), "--filtered-stream-data",
                             written.pdf.string()});
    const auto stream = runTool("qpdf", show);
    ASSERT_EQ(stream.exitCode, 0) << stream.err;
    const fs::path subset = dir.write("subset.ttf", stream.out);
    const fs::path script = fs::path(TARVEK_TEST_SOURCE_DIR) / "pdfwriter/check_cjk_subset.py";
    // The script gets the subset, the system font, "0" and the characters, and compares the subset
    // with that font.
    const auto checked = runTool("/usr/bin/python3", {script.string(), subset.string(),
                                                      kWenQuanYi.string(), "0", kChinese});
    EXPECT_EQ(checked.exitCode, 0) << checked.out << checked.err;
    // .notdef, the three characters and the two components of 字.
    EXPECT_EQ(collapseBlanks(checked.out), "6\n") << checked.out << checked.err;
  }
}

} // namespace
} // namespace quillet
