// Tests of the Qt layers: opening links, palette, Escape watch, settings, prompts, dialogs, processes.
#include "model/bond_search.h"
#include "model/colour_helpers.h"
#include "model/model.h"
#include "platform/escape_watch.h"
#include "platform/open_with_desktop.h"
#include "platform/palette_colors.h"
#include "platform/qt_desktop_opener.h"
#include "platform/qt_file_dialogs.h"
#include "platform/qt_processes.h"
#include "platform/qt_prompts.h"
#include "platform/qt_settings_store.h"
#include "platform/qt_user_folders.h"
#include "platform/window_fit.h"
#include "support/scoped_env.h"
#include "support/scratch_dir.h"

#include <QApplication>
#include <QDialog>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace tarvek {
namespace {

namespace fs = std::filesystem;

// Calls `act` with the first modal dialog that shows up once `ready` holds;
// the dialog under test runs the event loop that fires it.
void whenModal(std::function<void(QWidget*)> act, std::function<bool()> ready = [] { return true; })
{
  auto* timer = new QTimer;
  timer->setInterval(20);
  QObject::connect(timer, &QTimer::timeout, [timer, act, ready] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !ready())
      return;
    timer->stop();
    timer->deleteLater();
    act(modal);
  });
  timer->start();
}

class UrlCatcher : public QObject {
  Q_OBJECT
public slots:
  void handle(const QUrl& url) { urls << url.toString(); }

public:
  QStringList urls;
};

// Without a handler of our own Qt would start the desktop's real opener.
class CatchUrls {
public:
  CatchUrls()
  {
    QDesktopServices::setUrlHandler("https", &catcher, "handle");
    QDesktopServices::setUrlHandler("file", &catcher, "handle");
  }
  ~CatchUrls()
  {
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
  }
  UrlCatcher catcher;
};

TEST(QtDesktopOpenerTest, addressesAndFilesReachTheDesktopHandler)
{
  CatchUrls urls;
  QtDesktopOpener opener;
  openWithDesktop("https://example.org/x?y=1", opener);
  EXPECT_TRUE(opener.openFile("/tmp/some file.txt"));
  EXPECT_TRUE(opener.openFolder("/tmp"));
  EXPECT_EQ(urls.catcher.urls,
            QStringList({"https://example.org/x?y=1", "file:///tmp/some file.txt", "file:///tmp"}));
  EXPECT_FALSE(opener.openAddress("no scheme here"));
  EXPECT_FALSE(opener.openFile(""));
  EXPECT_EQ(urls.catcher.urls.size(), 3);
}

TEST(PaletteColorsTest, readsTheApplicationPaletteAsBgr)
{
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::Button, QColor(10, 20, 30));
  QApplication::setPalette(palette);
  PaletteColors colors;
  EXPECT_EQ(colors.colorAt(15), 0x001E140Au);
  // A colour value referring to the button face resolves through the palette.
  const auto buttonFace = static_cast<std::int32_t>(0x8000000Fu);
  EXPECT_EQ(resolveSystemColor(buttonFace, colors), 0x001E140A);
  EXPECT_EQ(getRed(buttonFace, colors), 10);
  EXPECT_EQ(getGreen(buttonFace, colors), 20);
  EXPECT_EQ(getBlue(buttonFace, colors), 30);
  for (int unknown : {1, 25, 99, -1})
    EXPECT_EQ(colors.colorAt(unknown), 0u) << unknown;
  QApplication::setPalette(saved);
}

// Escape as long loops see it: a press during the loop counts once; a press
// made before clearEscape() is forgotten, even while the key is still down.
TEST(EscapeWatchTest, countsOnlyPressesDuringTheLoop)
{
  QWidget window;
  window.show();
  EscapeWatch watch;
  auto press = [&] { QTest::keyPress(&window, Qt::Key_Escape); };
  auto release = [&] { QTest::keyRelease(&window, Qt::Key_Escape); };
  auto repeat = [&] {
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(&window, &up);
    QApplication::sendEvent(&window, &down);
  };
  auto other = [&] { QTest::keyClick(&window, Qt::Key_A); };

  struct Case {
    const char* name;
    std::function<void()> before;
    std::function<void()> during;
    std::vector<bool> polls;
  };
  const Case cases[] = {
      {"no key", [] {}, [] {}, {false}},
      {"press, release before", [&] { press(); release(); }, [] {}, {false}},
      {"other key", other, other, {false}},
      {"held down from before", press, [] {}, {false, false}},
      {"held from before, auto-repeat", press, [&] { repeat(); repeat(); }, {false, false}},
      {"press, release during", [] {}, [&] { press(); release(); }, {true, false}},
      {"press during, never released", [] {}, press, {true, false, false}},
  };
  const long stopsAtStart = watch.stops();
  long expectedStops = 0;
  for (const auto& c : cases) {
    watch.clearEscape();
    c.before();
    watch.clearEscape();
    c.during();
    for (std::size_t i = 0; i < c.polls.size(); ++i) {
      EXPECT_EQ(watch.escapePressed(), c.polls[i]) << c.name << ", poll " << i;
      expectedStops += c.polls[i] ? 1 : 0;
    }
    release();
  }
  EXPECT_EQ(watch.stops() - stopsAtStart, expectedStops);
}

// Escape pressed to close a dialog, its release following within a few
// milliseconds or going astray with the closed window: the bond search run
// next is whole and the watch reports no stop.
TEST(EscapeWatchTest, escapeThatClosedADialogLeavesTheNextSearchWhole)
{
  EscapeWatch watch;
  QtPrompts prompts;
  for (const bool releaseDelivered : {true, false}) {
    QDialog dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyPress(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible()) << "Escape closes the dialog";
    if (releaseDelivered) {
      QTest::qWait(5);
      QTest::keyRelease(&dialog, Qt::Key_Escape);
    }
    QCoreApplication::processEvents();

    Model model;
    model.structureKind = StructureKind::Cone;
    model.bondLength = 1.42;
    constexpr int kAtoms = 50;
    for (int i = 0; i < kAtoms; ++i) {
      model.atomX.push_back(1.42f * static_cast<float>(i));
      model.atomY.push_back(0.0f);
      model.atomZ.push_back(0.0f);
      model.atomType.push_back(1);
    }
    model.atomCount = kAtoms;
    const long stopsBefore = watch.stops();
    createBonds(model, 0.0f, 0.0f, prompts, watch);
    EXPECT_EQ(model.bondCount, kAtoms - 1) << "release delivered: " << releaseDelivered;
    EXPECT_EQ(watch.stops(), stopsBefore);
  }
}

// A loop that only polls still gets its queued key events delivered.
TEST(EscapeWatchTest, pollingPumpsQueuedEvents)
{
  QWidget window;
  window.show();
  EscapeWatch watch;
  watch.clearEscape();
  QApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  QApplication::postEvent(&window,
                          new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
  QTest::qSleep(60);
  EXPECT_TRUE(watch.escapePressed());
}

// A widget that notes the clicks, keys and paints it gets.
class EventLog : public QWidget {
public:
  explicit EventLog(std::vector<std::string>& log) : m_log(log)
  {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(40, 40);
  }

protected:
  void mouseReleaseEvent(QMouseEvent*) override { m_log.push_back("click"); }
  void keyPressEvent(QKeyEvent* event) override { m_log.push_back("key " + event->text().toStdString()); }
  void paintEvent(QPaintEvent*) override { m_log.push_back("paint"); }

private:
  std::vector<std::string>& m_log;
};

// While a frame is drawn, a pump runs none of the clicks, keys, shortcuts,
// timers or paints waiting: they run once the outermost frame has ended,
// the user's input in its order. Escape reaches the frame's poll even
// across a clearEscape() inside the frame, is not counted as a stop of work
// and goes nowhere else; a press made before the frame is kept for the loop
// it interrupted.
TEST(EscapeWatchTest, eventsWaitUntilTheFrameEnds)
{
  std::vector<std::string> log;
  QWidget window;
  auto* view = new EventLog(log);
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(view);
  QAction shortcut(&window);
  shortcut.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
  window.addAction(&shortcut);
  QObject::connect(&shortcut, &QAction::triggered, [&] { log.push_back("shortcut"); });
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  view->setFocus();
  EscapeWatch watch;

  const auto post = [&](QEvent* event) { QCoreApplication::postEvent(view, event); };
  const auto postClick = [&] {
    const QPointF at(5, 5);
    post(new QMouseEvent(QEvent::MouseButtonPress, at, view->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier));
    post(new QMouseEvent(QEvent::MouseButtonRelease, at, view->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier));
  };
  const auto postKey = [&](int key, Qt::KeyboardModifiers modifiers, const char* text) {
    post(new QKeyEvent(QEvent::KeyPress, key, modifiers, QString::fromLatin1(text)));
  };
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&] { log.push_back("timer"); });

  // An Escape press from before the frame, not yet asked for.
  postKey(Qt::Key_Escape, Qt::NoModifier, "\x1b");
  QCoreApplication::processEvents();
  log.clear();
  const long stopsBefore = watch.stops();
  {
    const EventPump::Frame outer(watch);
    watch.clearEscape();
    {
      const EventPump::Frame inner(watch);
      postClick();
      postKey(Qt::Key_A, Qt::NoModifier, "a");
      postKey(Qt::Key_K, Qt::ControlModifier, "");
      postKey(Qt::Key_B, Qt::NoModifier, "b");
      timer.start(0);
      view->update();
      watch.pumpEvents();
      EXPECT_FALSE(watch.escapePressed());
      postKey(Qt::Key_Escape, Qt::NoModifier, "\x1b");
      watch.clearEscape();
      EXPECT_TRUE(watch.escapePressed()) << "a press made since the frame began counts";
    }
    watch.pumpEvents();
    EXPECT_TRUE(log.empty()) << log.front() << " ran inside the frame";
  }
  EXPECT_EQ(watch.stops(), stopsBefore);
  EXPECT_TRUE(watch.escapePressed()) << "the press from before the frame is kept";
  EXPECT_EQ(watch.stops(), stopsBefore + 1);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_NE(std::find(log.begin(), log.end(), "timer"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "paint"), log.end());
  std::vector<std::string> inputOnly;
  std::copy_if(log.begin(), log.end(), std::back_inserter(inputOnly),
               [](const std::string& e) { return e != "timer" && e != "paint"; });
  EXPECT_EQ(inputOnly, (std::vector<std::string>{"click", "key a", "shortcut", "key b"}));
}

// A frame drawn inside a widget's paint that asks for the widget to be
// painted again: the request waits for the frame's end, and the widget is
// painted once more after it.
TEST(EscapeWatchTest, aRepaintAskedForInsideAFramesPaintFollowsIt)
{
  EscapeWatch watch;
  int paints = 0;
  bool paintsInFrame = false;
  class FramePaint : public QWidget {
  public:
    explicit FramePaint(std::function<void()> paint) : m_paint(std::move(paint)) { setMinimumSize(40, 40); }

  protected:
    void paintEvent(QPaintEvent*) override { m_paint(); }

  private:
    std::function<void()> m_paint;
  };
  FramePaint widget([&] {
    ++paints;
    if (!paintsInFrame)
      return;
    paintsInFrame = false;
    const EventPump::Frame frame(watch);
    widget.update();
    watch.pumpEvents();
    watch.pumpEvents();
  });
  widget.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
  QCoreApplication::processEvents();
  paints = 0;
  paintsInFrame = true;
  widget.repaint();
  EXPECT_EQ(paints, 1);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(paints, 2);
}

// A window opened by an event a frame's pump ran has an event loop of its
// own, whose input is not held back: it answers while the frame waits.
TEST(EscapeWatchTest, aWindowOpenedInsideAFrameAnswers)
{
  QPushButton button(QStringLiteral("OK"));
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  EscapeWatch watch;
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
  int clicksInside = -1;
  QMetaObject::invokeMethod(
      &button,
      [&] {
        QEventLoop inner;
        const QPointF at = button.rect().center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
          QCoreApplication::postEvent(&button, new QMouseEvent(type, at, button.mapToGlobal(at), Qt::LeftButton,
                                                               Qt::NoButton, Qt::NoModifier));
        QMetaObject::invokeMethod(&inner, &QEventLoop::quit, Qt::QueuedConnection);
        inner.exec();
        clicksInside = clicks;
      },
      Qt::QueuedConnection);
  {
    const EventPump::Frame frame(watch);
    watch.pumpEvents();
  }
  EXPECT_EQ(clicksInside, 1);
}

// A settings path that is not a regular file is never opened: reads give
// the defaults, values live in memory, and sync() says they were not kept.
TEST(QtSettingsStoreTest, aPathThatIsNoRegularFileIsPassedOver)
{
  test::ScratchDir scratch;
  const fs::path fifo = scratch.path() / "fifo.conf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path link = scratch.path() / "link.conf";
  fs::create_symlink(fifo, link);
  const fs::path plain = scratch.write("plain.conf", "[General]\nsTOOL0=/usr/bin/viewer\n");
  struct Case {
    fs::path path;
    bool usable;
    std::string tool;
  };
  const Case cases[] = {
      {fifo, false, ""},
      {link, false, ""},
      {scratch.path(), false, ""},
      {"/dev/zero", false, ""},
      {plain, true, "/usr/bin/viewer"},
      {scratch.path() / "missing.conf", true, ""},
  };
  for (const auto& c : cases) {
    QtSettingsStore store(c.path.string());
    EXPECT_EQ(store.fileUsable(), c.usable) << c.path;
    EXPECT_EQ(store.read("sTOOL0"), c.tool) << c.path;
    EXPECT_TRUE(store.write("sTOOL1", "/usr/bin/other")) << c.path;
    EXPECT_EQ(store.read("sTOOL1"), "/usr/bin/other") << c.path;
    EXPECT_EQ(store.sync(), c.usable) << c.path;
    EXPECT_EQ(store.location(), c.path.string()) << c.path;
  }
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

// Qt's own settings follow a configuration folder whose name is no valid
// UTF-8 into that folder by its bytes; one that cannot be opened (it would
// lie below a file) gets none. No look-alike folder appears either way.
TEST(QtUserFoldersTest, qtSettingsLandInTheConfigFolderByItsBytesOrNowhere)
{
  test::ScratchDir scratch;
  struct QtFilesFollowTheOldFolders {
    ~QtFilesFollowTheOldFolders() { keepQtFilesInTheUsersFolders(); }
  } putBack;
  const fs::path config = scratch.path() / "c\xFF" "onfig";
  const fs::path file = scratch.write("f\xFF" "ile", "");
  struct Case {
    fs::path folder;
    bool kept;
  };
  for (const Case& c : {Case{config, true}, Case{file / "config", false}}) {
    SCOPED_TRACE(c.folder.string());
    const test::ScopedEnv configEnv("XDG_CONFIG_HOME", c.folder.string());
    keepQtFilesInTheUsersFolders();
    {
      QSettings settings(QSettings::UserScope, QStringLiteral("probe"));
      settings.setValue(QStringLiteral("key"), 1);
      settings.sync();
      EXPECT_EQ(settings.status() == QSettings::NoError, c.kept);
    }
    EXPECT_EQ(fs::exists(c.folder / "probe.conf"), c.kept);
  }
  EXPECT_EQ(test::folderEntries(scratch.path()), (std::vector<fs::path>{config, file}));
}

// Qt would make a look-alike of a cache folder whose name is no valid UTF-8,
// so its shader cache stays off the disk then: the folder XDG_CACHE_HOME
// names decides when set, the home's .cache when it is unset or empty.
TEST(QtUserFoldersTest, shaderCacheIsKeptOnlyWhereQtNamesTheCacheFolder)
{
  struct QtFilesFollowTheOldFolders {
    ~QtFilesFollowTheOldFolders() { keepQtFilesInTheUsersFolders(); }
  } putBack;
  const test::ScopedEnv configEnv("XDG_CONFIG_HOME", "/nonexistent/config");
  const std::string plain = "/nonexistent/plain";
  const std::string foreign = "/nonexistent/f\xFF" "oreign";
  const struct {
    std::optional<std::string> cache;
    std::optional<std::string> home;
    bool kept;
  } cases[] = {
      {foreign, plain, false},
      {plain, foreign, true},
      {std::nullopt, foreign, false},
      {"", foreign, false},
      {std::nullopt, plain, true},
      {std::nullopt, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cache.value_or("(unset)") + " " + c.home.value_or("(unset)"));
    const test::ScopedEnv cacheEnv("XDG_CACHE_HOME", c.cache);
    const test::ScopedEnv homeEnv("HOME", c.home);
    keepQtFilesInTheUsersFolders();
    EXPECT_EQ(!QCoreApplication::testAttribute(Qt::AA_DisableShaderDiskCache), c.kept);
  }
}

TEST(QtPromptsTest, yesNoShowsQuestionBoxAndReturnsNoWhenClicked)
{
  QtPrompts prompts;
  QString text, title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  whenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    text = box->text();
    title = box->windowTitle();
    icon = box->icon();
    buttons = box->standardButtons();
    box->button(QMessageBox::No)->click();
  });
  EXPECT_FALSE(prompts.yesNo("File already exists.\r\n/tmp/<a>.xyz", "", MessageIcon::Question));
  EXPECT_EQ(text, "File already exists.\n/tmp/<a>.xyz");
  EXPECT_EQ(title, "tarvek");
  EXPECT_EQ(icon, QMessageBox::Question);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
}

TEST(QtPromptsTest, messageUsesTitleAndIcon)
{
  QtPrompts prompts;
  QString title;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  whenModal([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    ASSERT_NE(box, nullptr);
    title = box->windowTitle();
    icon = box->icon();
    box->button(QMessageBox::Ok)->click();
  });
  prompts.message("Done.", "Export", MessageIcon::Exclamation);
  EXPECT_EQ(title, "Export");
  EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(QtPromptsTest, inputReturnsTypedTextOrNothingOnCancel)
{
  QtPrompts prompts;
  QString label, shownDefault;
  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QInputDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    label = dialog->labelText();
    shownDefault = dialog->textValue();
    dialog->setTextValue("12");
    dialog->accept();
  });
  EXPECT_EQ(prompts.input("Number of walls", "", "3"), std::optional<std::string>("12"));
  EXPECT_EQ(label, "Number of walls");
  EXPECT_EQ(shownDefault, "3");

  whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(prompts.input("Number of walls", "", "3"), std::nullopt);
}

// A short prompt must not narrow the box below its title.
TEST(QtPromptsTest, inputBoxIsWideEnoughForItsTitle)
{
  QtPrompts prompts;
  const QString title = QStringLiteral("POV-Ray [Material Properties]");
  int width = 0;
  whenModal([&](QWidget* w) {
    width = w->width();
    qobject_cast<QDialog*>(w)->reject();
  });
  prompts.input("x", title.toStdString(), "");
  EXPECT_GE(width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + kTitleBarRoom);
}

TEST(QtPromptsTest, waitCursorNestsAndEnds)
{
  QtPrompts prompts;
  {
    WaitCursor outer(prompts);
    WaitCursor inner(prompts);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The dialog gets the converted filters and the chosen one comes back 1-based;
// it never asks about overwriting itself (the suggested file exists).
TEST(QtFileDialogsTest, saveSelectsFilterByIndexAndReportsTheChosenOne)
{
  test::ScratchDir dir;
  dir.write("tube.xyz", "x");
  QtFileDialogs dialogs;
  QString initialFilter;
  QStringList filters;
  bool confirms = true;
  whenModal([&](QWidget* w) {
    auto* dialog = qobject_cast<QFileDialog*>(w);
    ASSERT_NE(dialog, nullptr);
    initialFilter = dialog->selectedNameFilter();
    filters = dialog->nameFilters();
    confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
    dialog->selectNameFilter("XYZ-File (*.xyz)");
    // Accepting would stop in the dialog's own overwrite question.
    if (confirms)
      dialog->reject();
    else
      static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
  });
  auto choice = dialogs.save("Export", dir.path().string(),
                             "XYZ-File (*.xyz)|*.xyz|All Files (*.*)|*.*", "tube.xyz", 2);
  EXPECT_EQ(filters, QStringList({"XYZ-File (*.xyz)", "All Files (*)"}));
  EXPECT_EQ(initialFilter, "All Files (*)");
  EXPECT_FALSE(confirms);
  ASSERT_TRUE(choice);
  EXPECT_EQ(fs::path(choice->path), dir.file("tube.xyz"));
  EXPECT_EQ(choice->filterIndex, 1);

  whenModal([](QWidget* w) { qobject_cast<QDialog*>(w)->reject(); });
  EXPECT_EQ(dialogs.open("Import", dir.path().string(), "XYZ-File|*.xyz", "", 1), std::nullopt);
}

// A folder whose name is no valid UTF-8 opens in Qt's dialog, and a file
// chosen in it comes back by its bytes. A path the dialog can only show
// with a replacement character is refused with one message naming it.
TEST(QtFileDialogsTest, aFolderNamedInBytesThatAreNoUtf8IsReachedOrPlainlyRefused)
{
  test::ScratchDir dir;
  const fs::path folder = dir.path() / "i\xFFmport";
  fs::create_directories(folder);
  std::ofstream(folder / "a.xyz") << "1\n\nC 0 0 0\n";
  QtFileDialogs dialogs;
  // The name is typed and accepted again until the dialog takes it (it
  // may not before it has listed its folder); message boxes are noted and
  // closed. The dialog's folder is checked while it shows: it may name the
  // folder by a handle that lives as long as the dialog.
  QString typed = QStringLiteral("a.xyz");
  bool shownThere = false;
  QStringList messages;
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages << box->text();
      box->accept();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      std::error_code error;
      shownThere = fs::equivalent(QFile::encodeName(dialog->directory().absolutePath()).toStdString(),
                                  folder, error);
      if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        name->setText(typed);
      static_cast<QDialog*>(dialog)->accept();
    }
  });
  answer.start();
  auto choice = dialogs.open("Import", folder.string() + "/", "XYZ-File|*.xyz", "", 1);
  EXPECT_TRUE(shownThere);
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->path, (folder / "a.xyz").string());

  const QString lookAlike = QFile::decodeName(QByteArray::fromStdString(folder.string()));
  ASSERT_TRUE(lookAlike.contains(QChar::ReplacementCharacter));
  typed = lookAlike + QStringLiteral("/b.xyz");
  EXPECT_EQ(dialogs.save("Export", dir.path().string(), "XYZ-File|*.xyz", "", 1), std::nullopt);
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains(lookAlike)) << messages[0].toStdString();
  EXPECT_EQ(test::folderEntries(dir.path()), std::vector<fs::path>{folder});
}

bool processGone(pid_t pid)
{
  return ::kill(pid, 0) == -1 && errno == ESRCH;
}

pid_t readPid(const fs::path& file)
{
  return static_cast<pid_t>(std::stol(test::readBytes(file)));
}

TEST(QtProcessesTest, runReportsExitCodeAndUsesTheFolder)
{
  test::ScratchDir dir;
  QtProcesses processes;
  auto result = processes.run("sh", {"-c", "echo x > here; exit 3"}, dir.path().string(), "Working");
  EXPECT_EQ(result.outcome, ProcessResult::Outcome::Finished);
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_TRUE(fs::exists(dir.file("here")));
  EXPECT_TRUE(processes.run("sh", {"-c", "exit 0"}, "", "Working").succeeded());
}

// A program ended by a signal has no exit code; it must never look like success.
TEST(QtProcessesTest, programKilledBySignalIsNoSuccess)
{
  QtProcesses processes;
  auto result = processes.run("sh", {"-c", "kill -KILL $$"}, "", "Working");
  EXPECT_EQ(result.outcome, ProcessResult::Outcome::Finished);
  EXPECT_EQ(result.exitCode, -1);
  EXPECT_FALSE(result.succeeded());
  EXPECT_NE(result.message.find("sh"), std::string::npos) << result.message;
}

TEST(QtProcessesTest, missingProgramFailsToStartNamingIt)
{
  QtProcesses processes;
  auto result = processes.run("no-such-program-xyz", {}, "", "Working");
  EXPECT_EQ(result.outcome, ProcessResult::Outcome::FailedToStart);
  EXPECT_NE(result.message.find("no-such-program-xyz"), std::string::npos) << result.message;
  EXPECT_EQ(processes.findExecutable("no-such-program-xyz"), "");
  EXPECT_FALSE(processes.startDetached("no-such-program-xyz", {}, ""));
  EXPECT_EQ(fs::path(processes.findExecutable("sh")).filename(), "sh");
}

// Cancel (the button or Escape) ends the program: SIGTERM first, SIGKILL for
// one that ignores it; run() comes back only when the program is gone.
TEST(QtProcessesTest, cancelEndsTheProgram)
{
  auto clickCancel = [](QProgressDialog* d) { d->findChild<QPushButton*>()->click(); };
  auto pressEscape = [](QProgressDialog* d) { QTest::keyClick(d, Qt::Key_Escape); };
  struct Case {
    const char* name;
    const char* script;
    std::function<void(QProgressDialog*)> cancel;
  };
  const Case cases[] = {
      {"sleep, Cancel clicked", "echo $$ > \"$0\"; exec sleep 30", clickCancel},
      {"sleep, Escape", "echo $$ > \"$0\"; exec sleep 30", pressEscape},
      {"ignoring SIGTERM", "trap '' TERM; echo $$ > \"$0\"; while :; do sleep 1; done", clickCancel},
  };
  for (const auto& c : cases) {
    test::ScratchDir dir;
    const fs::path pidFile = dir.file("pid");
    QtProcesses processes;
    QString label;
    whenModal(
        [&](QWidget* w) {
          auto* dialog = qobject_cast<QProgressDialog*>(w);
          ASSERT_NE(dialog, nullptr) << c.name;
          label = dialog->labelText();
          QTimer::singleShot(200, dialog, [dialog, &c] { c.cancel(dialog); });
        },
        [&] { return !test::readBytes(pidFile).empty(); });
    auto result = processes.run("sh", {"-c", c.script, pidFile.string()}, "", "Rendering the scene");
    EXPECT_EQ(result.outcome, ProcessResult::Outcome::Cancelled) << c.name;
    EXPECT_EQ(label, "Rendering the scene") << c.name;
    EXPECT_TRUE(processGone(readPid(pidFile))) << c.name;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
  }
}

TEST(QtProcessesTest, startDetachedReturnsAtOnceInTheFolder)
{
  test::ScratchDir dir;
  QtProcesses processes;
  ASSERT_TRUE(processes.startDetached("sh", {"-c", "echo x > started.tmp && mv started.tmp started"},
                                      dir.path().string()));
  while (!fs::exists(dir.file("started")))
    QTest::qWait(20);
}

// Every way of starting a program hands over its working folder and its
// arguments as bytes, names that are no valid UTF-8 included; a folder
// that cannot be entered stops the start, naming the folder.
TEST(QtProcessesTest, foldersAndArgumentsKeepTheirBytes)
{
  test::ScratchDir dir;
  const fs::path folder = dir.path() / "f\xFFolder";
  fs::create_directories(folder);
  const std::string argument = "a\xFE b";
  const std::string script = "pwd -P > noted.tmp; printf '%s' \"$0\" >> noted.tmp; mv noted.tmp noted";
  const std::string expected = folder.string() + "\n" + argument;
  QtProcesses processes;
  const fs::path noted = folder / "noted";

  EXPECT_TRUE(processes.run("sh", {"-c", script, argument}, folder.string(), "Working").succeeded());
  EXPECT_EQ(test::readBytes(noted), expected);
  fs::remove(noted);

  std::string error;
  ASSERT_TRUE(processes.startWatched("sh", {"-c", script, argument}, folder.string(),
                                     [&](const std::string& why) { error = why; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(noted); }));
  EXPECT_EQ(test::readBytes(noted), expected);
  fs::remove(noted);

  ASSERT_TRUE(processes.startDetached("sh", {"-c", script, argument}, folder.string()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(noted); }));
  EXPECT_EQ(test::readBytes(noted), expected);
  QTest::qWait(50);
  EXPECT_EQ(error, "");

  const std::string missing = (dir.path() / "gone\xFF").string();
  const ProcessResult result = processes.run("sh", {"-c", "exit 0"}, missing, "Working");
  EXPECT_EQ(result.outcome, ProcessResult::Outcome::FailedToStart);
  EXPECT_NE(result.message.find(missing), std::string::npos) << result.message;
  EXPECT_FALSE(processes.startWatched("sh", {"-c", "exit 0"}, missing, [](const std::string&) {}));
  EXPECT_FALSE(processes.startDetached("sh", {"-c", "exit 0"}, missing));
}

} // namespace
} // namespace tarvek

#include "qt_layers_test.moc"
