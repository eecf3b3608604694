// The tube-junction dialog and the Special menu's hetero-junction over a scripted Java.
#include "main_window_rig.h"

#include "shell/file_commands.h"
#include "shell/junction_command.h"
#include "shell/special_commands.h"
#include "support/scratch_dir.h"
#include "tools/builder_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace tarvek {
namespace {

namespace fs = std::filesystem;
using test::MainWindowRig;

// The XYZ reader's rows: a label, then x, y and z; no comment line.
const char* const kThreeAtoms = "3\r\nC 0 0 0\r\nC 1.4 0 0\r\nC 2.8 0 0\r\n";

// Acts on the tube-junction dialog once it is shown modal.
void whenDialogShows(std::function<void(JunctionDialog&)> act)
{
  // The timer fires once the modal loop of exec() or of the triggered command is running, so the
  // active modal widget is the dialog; it must be armed before that call, which blocks until the
  // dialog closes.
  QTimer::singleShot(0, [act] {
    // The cast yields null when some other widget is modal; the ASSERT then ends only this lambda
    // and the test reports the failure.
    auto* dialog = dynamic_cast<JunctionDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

// A real mouse click runs the dialog's own OK handler, checks included, rather than just setting
// its result.
void pressOk(JunctionDialog& dialog)
{
  QTest::mouseClick(dialog.okButton, Qt::LeftButton);
}

// The dialog hands back its values after OK only; a value that does not fit
// keeps it open with one message.
TEST(JunctionDialogTest, okCancelCloseBoxAndAValueThatDoesNotFit)
{
  MainWindowRig rig;
  // Each call builds a fresh dialog, so every case starts from the defaults; the array holds
  // okPressed first, then the six numbers in field order.
  const auto show = [&rig](std::function<void(JunctionDialog&)> act) {
    JunctionDialog dialog(rig.prompts, "http://junction.example/", rig.mainWindow.get());
    whenDialogShows(std::move(act));
    dialog.exec();
    return std::array<int, 7>{dialog.okPressed, dialog.junctionN1, dialog.junctionM1,
                              dialog.junctionLength1, dialog.junctionN2, dialog.junctionM2,
                              dialog.junctionLength2};
  };
  // OK on the defaults hands back 1 and the pairs (5,5) and (10,10), each with length 15.
  EXPECT_EQ(show(pressOk), (std::array<int, 7>{1, 5, 5, 15, 10, 10, 15}));
  // Cancel and the close box both leave okPressed at 0; only the first element is checked, since
  // the numbers are not handed back then.
  EXPECT_EQ(show([](JunctionDialog& d) { QTest::mouseClick(d.cancelButton, Qt::LeftButton); })[0], 0);
  EXPECT_EQ(show([](JunctionDialog& d) { d.close(); })[0], 0);

  bool stayed = false;
  // Index field 2 set to 40000 is refused; visibility is read right after OK, and Cancel is still
  // needed to end exec(), or the test would never return.
  const auto refused = show([&stayed](JunctionDialog& d) {
    d.indexFields[2]->setText(QStringLiteral("40000"));
    pressOk(d);
    stayed = d.isVisible();
    QTest::mouseClick(d.cancelButton, Qt::LeftButton);
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(refused[0], 0);
  // The three runs above raise no message, so the count of one comes from the refused value alone.
  EXPECT_EQ(rig.prompts.messages().size(), 1u);

  // Built without exec() only to read its title and credits.
  JunctionDialog dialog(rig.prompts, "http://junction.example/", rig.mainWindow.get());
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create Hetero-Junction"));
  const std::string credits = dialog.noteLabel->text().toStdString();
  for (const char* part : {"The XYZ-coordinates will be created by the CoNTub Applet. CoNTub: "
                           "an algorithm for connecting two arbitrary carbon nanotubes. ",
                           "http://junction.example/"})
    EXPECT_NE(credits.find(part), std::string::npos) << part;
}

// A program folder with the data's files and, when given, lib/contub.jar;
// an Import folder beside it.
struct JunctionRig {
  test::ScratchDir program;
  test::ScratchDir import;
  // Held by pointer because the window rig is built in the constructor body, after the program
  // folder has been filled.
  std::unique_ptr<MainWindowRig> rig;

  // nullptr writes no archive and "" writes an empty one; the default writes a few bytes so the
  // item is shown.
  explicit JunctionRig(const char* archive = "jar bytes")
  {
    const fs::path data = fs::path(TARVEK_TEST_SOURCE_DIR) / ".." / "data";
    // The data folder's lib tree and the two .dat files are copied so the program folder holds the
    // data's files.
    fs::copy(data / "lib", program.path() / "lib", fs::copy_options::recursive);
    for (const char* file : {"tarvek.dat", "links.dat"})
      fs::copy_file(data / file, program.path() / file);
    if (archive != nullptr)
      program.write("lib/contub.jar", archive);
    StartupState startup;
    // The trailing slash matters: the run's folder is later compared with this string exactly.
    startup.importFolder = import.path().string() + "/";
    rig = std::make_unique<MainWindowRig>(MainWindowSeams{}, nullptr, startup, program.path().string() + "/");
    // Java counts as installed at this path, the program expected in every run below.
    rig->processes.installed["java"] = "/usr/bin/java";
  }

  // Entry 5 of the Special actions is the one whose text is checked as "Hetero-Junction".
  QAction* item() { return rig->mainWindow->specialCommands().specialActions[5]; }
  std::string xyz() const { return (import.path() / "contub.xyz").string(); }
  // The command copies the archive into the Import folder for the run; this tells whether that
  // copy was left behind.
  bool copyLeft() const { return fs::exists(import.path() / "contub.jar"); }

  // Triggers the Special item with the dialog's defaults and OK.
  void run()
  {
    // Armed first because trigger() blocks in the dialog's modal loop.
    whenDialogShows(pressOk);
    item()->trigger();
  }
};

TEST(JunctionCommandTest, itemShownOnlyWithANonEmptyArchive)
{
  EXPECT_FALSE(JunctionRig(nullptr).item()->isVisible());
  EXPECT_FALSE(JunctionRig("").item()->isVisible());
  JunctionRig shown;
  EXPECT_TRUE(shown.item()->isVisible());
  EXPECT_EQ(shown.item()->text(), QStringLiteral("Hetero-Junction"));
}

// The defaults run Java once with separate arguments in the Import folder;
// the file it leaves is shown as the joined structure.
TEST(JunctionCommandTest, joinedStructureFromTheProgramsFile)
{
  JunctionRig j;
  MainWindowRig& rig = *j.rig;
  j.import.write("contub.xyz", "old run");
  bool oldGone = false;
  bool copyThere = false;
  // At run time the hook records that the old result file is already gone and the archive copy is
  // present, then writes the three-atom result the way Java would.
  rig.processes.onRun = [&](const test::FakeProcesses::Call& call) {
    oldGone = !fs::exists(j.xyz());
    copyThere = fs::exists(call.folder + "contub.jar");
    j.import.write("contub.xyz", kThreeAtoms);
  };
  // The scripted run ends with exit code 0.
  rig.processes.answerRun(ProcessResult::finished(0));
  j.run();

  ASSERT_EQ(rig.processes.calls.size(), 1u);
  const auto& call = rig.processes.calls[0];
  EXPECT_EQ(call.program, "/usr/bin/java");
  EXPECT_EQ(call.folder, j.import.path().string() + "/");
  // A headless JVM, the copied archive as class path, the class "nt", then n1 m1 length1 n2 m2
  // length2.
  EXPECT_EQ(call.args, (std::vector<std::string>{"-Djava.awt.headless=true", "-cp",
                                                 call.folder + "contub.jar", "nt", "5", "5", "15",
                                                 "10", "10", "15"}));
  EXPECT_TRUE(oldGone);
  EXPECT_TRUE(copyThere);
  ASSERT_TRUE(rig.prompts.messages().empty()) << rig.prompts.messages()[0].text;
  EXPECT_EQ(rig.model.structureKind, StructureKind::Fullerene);
  EXPECT_EQ(rig.status(2), "3 Atoms");
  // Three atoms 1.4 apart in a row give two bonds, one between each neighbouring pair.
  EXPECT_EQ(rig.status(3), "2 Bonds");
  // Emptied, then the coordinate list's refill names the shown import there.
  EXPECT_EQ(rig.status(0), "CoNTub: (5,5)-(10,10) Hetero-Junction");
  EXPECT_EQ(rig.mainWindow->titleText(), QStringLiteral("CoNTub: (5,5)-(10,10) Hetero-Junction"));
  EXPECT_EQ(rig.mainWindow->state().xyFileName, j.xyz());
  EXPECT_EQ(rig.mainWindow->state().shownFrom, StructureSource::Junction);
  EXPECT_EQ(rig.mainWindow->commandContext().defaultExportName(), "(5,5)-(10,10) Hetero-Junction");
  EXPECT_FALSE(j.copyLeft());
  // Zero means any waiting state the command entered was left again.
  EXPECT_EQ(rig.prompts.waitDepth, 0);
}

// Cancel in the dialog, Java missing, a failing or cancelled run: nothing
// of the shown structure changes and no copy of the archive stays.
TEST(JunctionCommandTest, cancelMissingJavaAndFailedRunsChangeNothing)
{
  {
    JunctionRig j;
    j.import.write("contub.xyz", kThreeAtoms);
    // Cancel must start no process, keep the earlier result file and ask nothing.
    whenDialogShows([](JunctionDialog& d) { QTest::mouseClick(d.cancelButton, Qt::LeftButton); });
    j.item()->trigger();
    EXPECT_TRUE(j.rig->processes.calls.empty());
    EXPECT_TRUE(fs::exists(j.xyz()));
    EXPECT_TRUE(j.rig->prompts.calls.empty());
  }
  {
    JunctionRig j;
    // With no Java found the message names the package to install and the result file that was not
    // produced.
    j.rig->processes.installed.clear();
    j.run();
    ASSERT_EQ(j.rig->prompts.messages().size(), 1u);
    const std::string text = j.rig->prompts.messages()[0].text;
    EXPECT_NE(text.find("default-jre-headless"), std::string::npos) << text;
    EXPECT_NE(text.find(j.xyz() + " not found."), std::string::npos) << text;
    EXPECT_TRUE(j.rig->processes.calls.empty());
    EXPECT_FALSE(j.copyLeft());
  }
  // A null reason marks a cancelled run, which is expected to stay silent.
  const struct {
    ProcessResult result;
    const char* reason;
  } failures[] = {
      {ProcessResult::finished(3), "java ended with exit code 3."},
      {ProcessResult::failedToStart("no such program"), "no such program"},
      {ProcessResult::cancelled(), nullptr},
  };
  for (const auto& f : failures) {
    JunctionRig j;
    MainWindowRig& rig = *j.rig;
    const Model before = rig.model;
    // Even the failing runs leave a valid file, so the later checks show that a failed run's
    // output is removed, not shown.
    rig.processes.onRun = [&j](const test::FakeProcesses::Call&) {
      j.import.write("contub.xyz", kThreeAtoms);
    };
    rig.processes.answerRun(f.result);
    j.run();
    const std::string label = f.reason ? f.reason : "cancelled";
    if (f.reason != nullptr) {
      ASSERT_EQ(rig.prompts.messages().size(), 1u) << label;
      EXPECT_NE(rig.prompts.messages()[0].text.find(f.reason), std::string::npos) << label;
      EXPECT_EQ(rig.prompts.messages()[0].icon, MessageIcon::Exclamation);
    } else {
      EXPECT_TRUE(rig.prompts.messages().empty());
    }
    EXPECT_FALSE(fs::exists(j.xyz())) << label;
    EXPECT_FALSE(j.copyLeft()) << label;
    EXPECT_TRUE(rig.model == before) << label;
    EXPECT_NE(rig.mainWindow->state().shownFrom, StructureSource::Junction) << label;
  }
}

// Files the reader refuses give its message and leave the model; none
// crashes the command.
TEST(JunctionCommandTest, hostileResultFiles)
{
  // An empty file, an absurd atom count, a NaN coordinate and a count with no rows are each
  // refused; a single valid atom is accepted.
  const struct {
    const char* bytes;
    bool refused;
  } files[] = {
      {"", true},
      {"99999999999\r\nC 0 0 0\r\n", true},
      {"2\r\nC 0 0 0\r\nC nan 0 0\r\n", true},
      {"3\r\n", true},
      {"1\r\nC 0 0 0\r\n", false},
  };
  for (const auto& f : files) {
    JunctionRig j;
    MainWindowRig& rig = *j.rig;
    const Model before = rig.model;
    rig.processes.onRun = [&j, &f](const test::FakeProcesses::Call&) {
      j.import.write("contub.xyz", f.bytes);
    };
    rig.processes.answerRun(ProcessResult::finished(0));
    j.run();
    // Quoted bytes label each case, so the empty file shows as ''.
    const std::string label = std::string("'") + f.bytes + "'";
    EXPECT_EQ(rig.prompts.messages().size(), f.refused ? 1u : 0u) << label;
    if (f.refused)
      EXPECT_TRUE(rig.model == before) << label;
    else
      EXPECT_EQ(rig.model.atomCount, 1) << label;
    // The archive copy is removed whether the file was accepted or refused.
    EXPECT_FALSE(j.copyLeft()) << label;
  }
}

} // namespace
} // namespace tarvek
