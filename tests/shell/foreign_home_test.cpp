// The program under a home folder whose name is no valid UTF-8: its dialogs, its outside programs and Qt's own files.
#include "platform/qt_user_folders.h"
#include "shell/app_shell.h"
#include "shell/system_start.h"
#include "support/click_menu.h"
#include "support/fake_prompts.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

// The home "h\xFF" "ome" in a scratch folder, with a stand-in POV-Ray on
// PATH that notes the folder it starts in; Qt's files follow the home as
// the program's entry sets them.
struct ForeignHome {
  // Set up last and undone last: Qt's files follow the home put back.
  struct QtFilesFollowHome {
    ~QtFilesFollowHome() { keepQtFilesInTheUsersFolders(); }
  } qtFilesFollowHome;
  test::ScratchDir scratch;
  fs::path home = scratch.path() / "h\xFF" "ome";
  fs::path bin = scratch.path() / "bin";
  fs::path report = scratch.path() / "povray-folder.txt";
  test::ScopedEnv homeEnv{"HOME", home.string()};
  test::ScopedEnv configEnv{"XDG_CONFIG_HOME", std::nullopt};
  test::ScopedEnv cacheEnv{"XDG_CACHE_HOME", std::nullopt};
  test::ScopedEnv pathEnv{"PATH", bin.string() + ":" + std::getenv("PATH")};

  ForeignHome()
  {
    fs::create_directories(home);
    fs::create_directories(bin);
    const fs::path povray = bin / "povray";
    std::ofstream(povray) << "#!/bin/sh\npwd -P > \"" << report.string() << ".part\"\nmv \""
                          << report.string() << ".part\" \"" << report.string() << "\"\n";
    fs::permissions(povray, fs::perms::owner_all);
    keepQtFilesInTheUsersFolders();
  }
};

// File › Save XYZ Table opens Qt's dialog in the user's Export folder and
// the table lands there; Tools › Launch POV-Ray starts POV-Ray in that
// folder; nothing appears beside the home, no look-alike of it above all.
TEST(ForeignHomeTest, dialogsAndPovRayWorkInTheUsersOwnFolders)
{
  ForeignHome h;
  test::FakePrompts prompts;
  auto program = startProgram(prompts, startUpFromSystem(prompts));
  ASSERT_NE(program, nullptr);
  MainWindow& mainWindow = program->mainWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&mainWindow));
  const fs::path exportFolder = h.home / "tarvek/Export";
  ASSERT_EQ(mainWindow.startup().exportFolder, exportFolder.string() + "/");
  const std::vector<fs::path> before = test::folderEntries(exportFolder);

  // The folder the dialog opened in, checked while the dialog shows: it
  // may name it by a handle that lives as long as the dialog. The name is
  // typed and accepted again until the dialog takes it.
  int dialogVisits = 0;
  bool dialogInExport = true;
  QStringList messages;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      std::error_code error;
      ++dialogVisits;
      dialogInExport = dialogInExport && fs::equivalent(
          QFile::encodeName(dialog->directory().absolutePath()).toStdString(), exportFolder, error);
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(QStringLiteral("table"));
      static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
    } else if (auto* input = qobject_cast<QInputDialog*>(modal)) {
      input->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      box->accept();
    }
  });
  answer.start();

  ASSERT_TRUE(test::clickMenuPath(mainWindow, {"&File", "Save XYZ Table"}));
  EXPECT_GT(dialogVisits, 0);
  EXPECT_TRUE(dialogInExport);
  std::vector<fs::path> after = before;
  after.push_back(exportFolder / "table.txt");
  std::sort(after.begin(), after.end());
  EXPECT_EQ(test::folderEntries(exportFolder), after);
  EXPECT_FALSE(test::readBytes(exportFolder / "table.txt").empty());

  ASSERT_TRUE(test::clickMenuPath(mainWindow, {"&Tools", "Launch &POV-Ray"}));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(h.report); }, 10000));
  EXPECT_EQ(test::readBytes(h.report), exportFolder.string() + "\n");
  QTest::qWait(100);
  EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
  answer.stop();
  program.reset();

  EXPECT_EQ(test::folderEntries(h.scratch.path()), (std::vector<fs::path>{h.bin, h.home, h.report}));
  EXPECT_TRUE(fs::exists(h.home / ".config/QtProject.conf"));
}

} // namespace
} // namespace tarvek
