// The Preferences window, kept for the run and hidden when closed, and its shortcut help text.
#pragma once

#include "shell/user_settings.h"

#include <QDialog>

#include <array>
#include <functional>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tarvek {

struct CommandContext;
struct Model;

// The key help shown on the "Shortcuts" page: thirteen lines joined by CR LF.
std::string keyShortcutText();

// The " Preferences" window. Made once by the main window and kept: closing
// only hides it, until the main window closes.
class OptionsWindow : public QDialog, public OptionSetters {
public:
  // saveSettings stores the Preferences; owner is the main window.
  OptionsWindow(CommandContext& context, std::function<void()> saveSettings, QWidget* owner);

  void setColorOption(int index, std::uint32_t colour) override;
  void setToolPath(int index, const std::string& path) override;
  void setGeneralField(int index, const std::string& text) override;
  void setAxis(std::int16_t axis) override;
  void setOptionBoxes() override;

  // The chosen colour, or colour itself when the chooser is cancelled.
  std::uint32_t chooseColour(std::uint32_t colour);
  // The face colour of colourButtons[index].
  std::uint32_t colorOption(int index) const { return m_colours[index]; }
  // The controls into the record, saved and shown.
  void applyOptions();

  QTabWidget* pages = nullptr;
  std::array<QLineEdit*, 4> viewerPathFields{};
  std::array<QPushButton*, 4> browseButtons{};
  std::array<QPushButton*, 5> colourButtons{};
  std::array<QCheckBox*, 11> optionBoxes{};
  std::array<QLineEdit*, 3> generalFields{};
  QComboBox* axisList = nullptr;
  QPlainTextEdit* shortcutsText = nullptr;
  QPushButton* atomColoursButton = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* applyButton = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  QWidget* viewersPage();
  QWidget* colorsPage();
  QWidget* generalPage();
  QWidget* shortcutsPage();
  void chooseViewer(int index);
  void optionBoxClicked(int index);
  void axisChanged(int position);
  void showAtomColours();

  CommandContext& m_context;
  std::function<void()> m_saveSettings;
  std::array<std::uint32_t, 5> m_colours{};
};

} // namespace tarvek
