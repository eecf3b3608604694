// The dialog that sets each element's display colour.
#pragma once

#include <QDialog>

#include <array>

class QPushButton;
class QTableWidget;

namespace tarvek {

class ColourChooser;
struct CommandContext;

// The display colour of every element up to actinium, picked in the colour
// chooser. The colours live in the scene for the run.
class AtomColourDialog : public QDialog {
public:
  AtomColourDialog(CommandContext& context, QWidget* owner);

  static constexpr int kRows = 89;
  QTableWidget* table = nullptr;
  std::array<QPushButton*, 2> applyCloseButtons{};

protected:
  // Every opening shows the colours the scene holds now: an import may have
  // changed them since the dialog was built.
  void showEvent(QShowEvent* event) override;

private:
  void showColours();
  void cellClicked(int row, int column);

  CommandContext& m_context;
  ColourChooser& m_chooser;
};

} // namespace tarvek
