// The image browser window "Image Browser": folders, files, the picture
// view, the thumbnail strip and the file's particulars.
#pragma once

#include "imaging/ui/image_toolkit.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPainter;
class QPushButton;
class QStatusBar;
class QTimer;
class QTreeView;

namespace tarvek {

class ThumbnailStrip;
struct Platform;

// Browses the pictures (*.jpg, *.gif, *.bmp, *.png) of a folder: the chosen
// one centred in the view, scaled down to fit; left and right button
// releases on the view step to the next and previous file; thumbnails of
// the whole folder fill in while the window stays usable. Use: setPath,
// then showAndMakeThumbnails. Reads files only through its own ImageToolkit.
class ImageBrowserWindow : public QWidget {
public:
  explicit ImageBrowserWindow(Platform& platform, QWidget* parent = nullptr);
  ~ImageBrowserWindow() override;

  // Browses folder: the folder change runs when it differs from the folder
  // list's path. Thumbnails are made only while the window is shown.
  void setPath(const std::string& folder);
  // Keeps pattern ("*.jpg;*.gif", case-blind) and lists the folder by it.
  void setFilter(const std::string& pattern);
  // Shows the window, then makes the thumbnails.
  void showAndMakeThumbnails();

  ImageToolkit& toolkit() { return m_toolkit; }
  const std::string& currentFile() const { return m_currentFile; }
  // Why the chosen file shows no picture (the view shows it too); empty
  // when it shows one.
  const QString& refusal() const { return m_refusal; }
  const std::string& folder() const { return m_folder; }

  QComboBox* driveList = nullptr;
  QTreeView* folderTree = nullptr;
  QListWidget* fileList = nullptr;
  QWidget* pictureView = nullptr;
  ThumbnailStrip* thumbnailStrip = nullptr;
  QStatusBar* statusBar = nullptr;
  std::array<QLabel*, 6> statusPanels{};
  std::array<QPushButton*, 2> copyCloseButtons{};

protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // What the view keeps of a picture at most: the screens' size, or the
  // view's when larger.
  QSize viewPictureBox() const;
  void setStatus(const std::string& text, int panel, const std::string& tip);
  void selectFile(std::int32_t index);
  void showFileInfo(const std::string& path);
  void paintView(QPainter& painter);
  void stepImage(std::int32_t step);
  void copyImage();

  void folderChange(const QString& path);
  void listFiles();
  void startThumbnails();
  void thumbnailRunEnded(bool newFolderDue);
  void fillDrives();
  void driveChosen(int index);
  void layoutBrowser();
  // Asks for up to passes runs of showCurrentFolder, each once the event
  // loop is free; several asks before a run make one run.
  void followCurrentFolder(int passes);
  // Scrolls the folder list to the browsed folder's name while
  // m_followCurrentFolder holds and a pass is left, and only where the name
  // is not shown already: a pass that finds it shown changes nothing and
  // uses no pass up.
  void showCurrentFolder();

  Platform& m_platform;
  ImageToolkit m_toolkit;
  QFileSystemModel* m_folders = nullptr;
  QString m_folderListPath;
  // From setPath until the user clicks, scrolls or types in the folder list,
  // the list keeps the browsed folder in view as the folders load.
  bool m_followCurrentFolder = false;
  // The scrolling passes left. Only the folder list's loads and sorts and
  // its showing grant them; a scroll bar's change runs a pass only while
  // one is left, so passes cannot call up one another for ever.
  int m_followPasses = 0;
  QTimer* m_followTimer = nullptr;
  std::string m_folder;
  std::string m_filter;
  std::string m_currentFile;
  // Why the chosen file shows no picture; empty when it shows one or none
  // was chosen.
  QString m_refusal;
  // The file's pixels, shrunk to viewPictureBox when larger; the view draws
  // a scaled copy, kept for its size.
  QImage m_picture;
  QImage m_scaledPicture;
  int m_imageWidth = 0;
  int m_imageHeight = 0;
};

} // namespace tarvek
