// Preloaded into the program under test: reports what the main window shows from the program folder, then closes it.
//
// The program is started as a user starts it; this library, named in
// LD_PRELOAD, registers a routine that Qt runs when the application object
// is made. Once the main window is shown with its material list filled, the
// routine writes the list's items and the structure-part menu's items to
// the file named by TARVEK_START_PROBE and closes the window, so the
// program ends through its normal close.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

namespace {

QMainWindow* shownMainWindow()
{
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible())
      return window;
  return nullptr;
}

// True once the report is written.
bool reportWhenShown(const QString& reportPath)
{
  QMainWindow* window = shownMainWindow();
  if (!window)
    return false;
  const QComboBox* materials = nullptr;
  for (const QComboBox* box : window->findChildren<QComboBox*>())
    if (box->toolTip().startsWith(QStringLiteral("Choose Carbon")))
      materials = box;
  if (!materials || materials->count() == 0)
    return false;
  QString report;
  for (int i = 0; i < materials->count(); ++i)
    report += QStringLiteral("material ") + materials->itemText(i) + QLatin1Char('\n');
  for (const QMenu* menu : window->findChildren<QMenu*>()) {
    if (menu->title() != QStringLiteral("Import IMM PDB"))
      continue;
    report += QStringLiteral("part menu ") +
              (menu->menuAction()->isVisible() ? QStringLiteral("shown\n") : QStringLiteral("hidden\n"));
    for (const QAction* action : menu->actions())
      if (!action->isSeparator() && action->isVisible())
        report += QStringLiteral("part ") + action->text() + QLatin1Char('\n');
  }
  QFile file(reportPath);
  if (file.open(QIODevice::WriteOnly))
    file.write(report.toUtf8());
  window->close();
  return true;
}

void startProbe()
{
  const QString reportPath = qEnvironmentVariable("TARVEK_START_PROBE");
  if (reportPath.isEmpty())
    return;
  auto* timer = new QTimer(QCoreApplication::instance());
  QObject::connect(timer, &QTimer::timeout, timer, [timer, reportPath] {
    if (reportWhenShown(reportPath))
      timer->stop();
  });
  timer->start(100);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)
