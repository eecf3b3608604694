// File › Export Structure › Export PDF over the real GL view and the built
// PDF library: the page holds the frame the user sees, at its pixel size.
#include "main_window_rig.h"

#include "shell/file_commands.h"
#include "option_clicks.h"
#include "shell/pdf_export.h"
#include "support/require_tool.h"
#include "support/run_tool.h"
#include "user_folders.h"

#include <QAction>
#include <QImage>

#include <algorithm>

#include <string>

namespace tarvek {
namespace {

// The main window over the real GL view and the built PDF library.
struct PdfViewRig {
  test::FakePrompts viewPrompts;
  GlHost* host = new GlHost(viewPrompts);
  test::UserFolders folders;
  test::MainWindowRig rig{{}, host, folders.startup};

  PdfViewRig() { rig.mainWindow->pdfExport().useServer(quilletServer({QUILLET_LIBRARY_DIR})); }

  // File › Export PDF to tube.pdf in the PDF folder, not viewing it.
  std::string exportPage()
  {
    QTest::qWait(50);
    const std::string pdf = folders.startup.pdfFolder + "tube.pdf";
    rig.dialogs.answer(FileChoice{pdf, 1});
    rig.prompts.answerYesNo(false);
    rig.mainWindow->fileCommands().exportPdfAction->trigger();
    return pdf;
  }
};

TEST(PdfPageGlTest, exportPdfWritesTheViewAtItsPixelSize)
{
  if (!test::requireTool("qpdf", "qpdf") || !test::requireTool("pdfimages", "poppler-utils"))
    return;
  PdfViewRig view;
  test::MainWindowRig& rig = view.rig;
  GlHost* host = view.host;
  const std::string pdf = view.exportPage();
  EXPECT_TRUE(rig.prompts.messages().empty()) << rig.prompts.messages().at(0).text;
  EXPECT_EQ(test::runTool("qpdf", {"--check", pdf}).exitCode, 0);
  const auto images = test::runTool("pdfimages", {"-list", pdf}).out;
  const std::string size = std::to_string(static_cast<int>(host->viewWidth())) + " " +
                           std::to_string(static_cast<int>(host->viewHeight()));
  // Header, rule, one row.
  EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 3) << images;
  std::string row = images.substr(images.rfind('\n', images.size() - 2) + 1);
  std::string collapsed;
  for (char c : row)
    if (c != ' ' || (!collapsed.empty() && collapsed.back() != ' '))
      collapsed += c;
  EXPECT_NE(collapsed.find(" image " + size + " rgb 3 8 jpeg "), std::string::npos) << images;
}

// Preferences › Colors › "for PDF Export" ticked with the mouse: the page's
// picture has a white background, and the view keeps its own.
TEST(PdfPageGlTest, whiteBackgroundOptionWhitensThePictureOnly)
{
  if (!test::requireTool("pdfimages", "poppler-utils"))
    return;
  PdfViewRig view;
  test::MainWindowRig& rig = view.rig;
  test::tickColourOption(*rig.mainWindow, 0);
  ASSERT_TRUE(rig.preferences.option(OptionFlag::WhitePdfBackground));
  const std::string pdf = view.exportPage();
  ASSERT_TRUE(rig.prompts.messages().empty()) << rig.prompts.messages().at(0).text;
  const std::string stem = view.folders.startup.pdfFolder + "picture";
  ASSERT_EQ(test::runTool("pdfimages", {"-png", pdf, stem}).exitCode, 0);
  const QImage picture(QString::fromStdString(stem + "-000.png"));
  ASSERT_FALSE(picture.isNull());
  const QColor corner = picture.pixelColor(2, 2);
  EXPECT_GE(std::min({corner.red(), corner.green(), corner.blue()}), 247) << corner.name().toStdString();

  const std::uint32_t own = rig.preferences.backgroundColor;
  QTest::qWait(50);
  EXPECT_EQ(view.host->grabFramebuffer().pixelColor(2, 2), QColor(own & 0xFF, (own >> 8) & 0xFF, (own >> 16) & 0xFF));
  EXPECT_NE(own, 0xFFFFFFu);
}

} // namespace
} // namespace tarvek
