// The view as a picture: image files, the clipboard, and the image folder.
#pragma once

#include "shell/command_context.h"

#include <QObject>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QWidget;

namespace tarvek {

class ImageBrowserWindow;

// The options window as the grabs see it: hidden for a grab while it is
// open, and shown again afterwards.
struct OptionsShown {
  std::function<void()> hide;
  std::function<void()> show;
};

// Saves the 3-D view as a JPEG or bitmap file and copies it to the
// clipboard; holds Tools › Save Image Sequence and Browse Image Folder. The
// options window is hidden while the view is taken and shown again
// afterwards. Built once the Tools
// launchers exist; the window owns it.
class ImageCommands : public QObject {
public:
  // The items go into toolsMenu; window owns the commands and places the
  // image browser; options hides and shows the options window.
  ImageCommands(CommandContext& context, QMenu& toolsMenu, QWidget& window, OptionsShown options);
  ~ImageCommands() override;

  // The view as a JPEG or bitmap file. An empty mode shows the save dialog
  // ("Save Image", the Images folder) whose file type chooses JPEG or
  // bitmap; any other mode saves a JPEG without it. An empty fileName means
  // the temporary folder's "tmp.jpg". Without the dialog the extension of
  // the last path component is replaced by ".jpg"; a name from the dialog is
  // written exactly as the overwrite question named it (askSaveName).
  // quality 1..100, 0 for 100. Beeps when the file is written; shows nothing
  // else, so the caller decides what to tell.
  PictureSave writeViewPicture(const std::string& mode, const std::string& fileName, float quality);
  // Lets events run, then draws the view and writes it to target as a
  // 24-bit bitmap, whole or not at all; false when nothing was written.
  bool saveViewBitmap(const std::string& target);
  // Puts the view on the clipboard, on white when the Preferences ask for it.
  // A view that gives no picture leaves the clipboard empty and throws
  // RuntimeError.
  void copyImageToClipboard();
  // File › Save Image: the dialog, then the save; a failure is shown.
  void savePicture();
  // Tools › Browse Image Folder: a fresh image browser over the main window
  // on the Images folder; an open one is closed and deleted first.
  void browseImageFolder();
  // The browser last opened, or nothing.
  ImageBrowserWindow* imageBrowser() const { return m_browser.get(); }

  QAction* imageSequenceAction = nullptr;
  QAction* browseImagesAction = nullptr;

private:
  CommandContext& m_context;
  QWidget& m_window;
  OptionsShown m_options;
  std::unique_ptr<ImageBrowserWindow> m_browser;
};

} // namespace tarvek
