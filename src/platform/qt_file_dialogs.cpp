// Open and save dialogs built on QFileDialog, with the program's filters and suggested names.
#include "platform/qt_file_dialogs.h"

#include "platform/file_filter.h"
#include "platform/qt_file_name.h"
#include "runtime/path_util.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include <sys/stat.h>

namespace tarvek {

namespace {

bool isFolder(const std::string& path)
{
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The bytes of the path the dialog chose. The dialog was given folderName
// for folder: a path inside it keeps the folder's own bytes.
std::string chosenBytes(const QString& chosen, const std::string& folder, const QString& folderName)
{
  if (folderName.endsWith(QLatin1Char('/')) && chosen.startsWith(folderName))
    return withTrailingSlash(folder) + QFile::encodeName(chosen.mid(folderName.size())).toStdString();
  return QFile::encodeName(chosen).toStdString();
}

std::optional<FileChoice> runDialog(QFileDialog::AcceptMode mode, const std::string& title,
                                    const std::string& folder, const std::string& filter,
                                    const std::string& suggestedName, int filterIndex)
{
  // A folder whose name Qt cannot hold (bytes that are no valid UTF-8) is
  // handed over by the handle this process keeps on it; only Qt's own
  // dialog, which runs in this process, reaches it by that name.
  const bool byHandle = !folder.empty() && !qtNamesExactly(folder);
  const QtFileName folderName(byHandle ? withTrailingSlash(folder) : folder);
  QFileDialog dialog(QApplication::activeWindow(), QString::fromStdString(title), folderName.name());
  if (byHandle)
    dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(mode);
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  // The caller asks with confirmOverwrite, in the program's own words.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);

  const std::vector<std::string> filters = toNameFilters(filter);
  if (!filters.empty()) {
    QStringList names;
    for (const auto& f : filters)
      names << QString::fromStdString(f);
    dialog.setNameFilters(names);
    dialog.selectNameFilter(QString::fromStdString(nameFilterAt(filters, filterIndex)));
  }
  if (!suggestedName.empty())
    dialog.selectFile(fromBytes(suggestedName));

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  const QString chosen = dialog.selectedFiles().first();
  const std::string path = chosenBytes(chosen, folder, byHandle ? folderName.name() : QString());
  // A folder the dialog showed under a name with a replacement character
  // is not the folder of that name: say so rather than use another one.
  if (!isFolder(folderPart(path))) {
    QMessageBox::warning(QApplication::activeWindow(), QString::fromStdString(title),
                         QStringLiteral("The folder \"%1\" cannot be reached by the name shown here. "
                                        "Please choose another folder.")
                             .arg(fromBytes(folderPart(path))));
    return std::nullopt;
  }
  return FileChoice{path, nameFilterIndex(filters, dialog.selectedNameFilter().toStdString())};
}

} // namespace

std::optional<FileChoice> QtFileDialogs::open(const std::string& title, const std::string& folder,
                                              const std::string& filter,
                                              const std::string& suggestedName, int filterIndex)
{
  return runDialog(QFileDialog::AcceptOpen, title, folder, filter, suggestedName, filterIndex);
}

std::optional<FileChoice> QtFileDialogs::save(const std::string& title, const std::string& folder,
                                              const std::string& filter,
                                              const std::string& suggestedName, int filterIndex)
{
  return runDialog(QFileDialog::AcceptSave, title, folder, filter, suggestedName, filterIndex);
}

} // namespace tarvek
