// The About window: the program's picture, name, version and home page.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QLabel;

namespace tarvek {

class DesktopOpener;

// "Version " and major.minor.revision of the program, a missing part 0.
std::string programVersionText();

// Modal About window over its owner, centred on the owner's screen. A key
// press or a click on the picture or on "[OK]" closes it; a click on the
// name opens the maker's page.
class AboutWindow : public QDialog {
public:
  AboutWindow(QWidget* owner, DesktopOpener& desktopOpener, std::string makerAddress);

  // Closes the window; the argument is not read.
  void dismiss(std::int16_t mode);

  QLabel* pictureLabel = nullptr;
  QLabel* nameLabel = nullptr;
  // Index 0 the maker's address, 2 the version; 1 is unused.
  std::array<QLabel*, 3> infoLabels{};
  QLabel* okLabel = nullptr;
  QLabel* noteLabel = nullptr;
  // The name's mouse cursor, kept hidden.
  QLabel* linkCursorImage = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  DesktopOpener& m_desktopOpener;
  std::string m_makerAddress;
};

} // namespace tarvek
