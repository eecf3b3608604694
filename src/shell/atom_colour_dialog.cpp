// The table of element colours, each cell painted in its colour and changed through the chooser.
#include "shell/atom_colour_dialog.h"

#include "model/model.h"
#include "platform/colour_chooser.h"
#include "platform/qt_colour.h"
#include "runtime/text_align.h"
#include "scene/scene_object.h"
#include "platform/platform.h"
#include "shell/command_context.h"
#include "shell/shown_structure.h"
#include "shell/startup.h"
#include "shell/themed_buttons.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvek {

namespace {

// Paints a colour cell in exactly its colour; the chosen cell gets a frame
// in the highlight colour instead of the highlight over the colour.
class SwatchDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  // The whole cell is filled with the item's background brush, with no text and no style
  // highlight; a selected cell adds a 2-pixel frame inset by one pixel so that it stays inside the
  // cell.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
  {
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QBrush>());
    if (option.state & QStyle::State_Selected) {
      // Saving and restoring the painter keeps the pen change from reaching the next cell painted.
      painter->save();
      painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
      painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
      painter->restore();
    }
  }
};

} // namespace

AtomColourDialog::AtomColourDialog(CommandContext& context, QWidget* owner)
    : QDialog(owner), m_context(context), m_chooser(context.platform.colourChooser)
{
  setWindowTitle(QStringLiteral(" Atom Colors"));
  setModal(true);
  // There are kRows rows and two columns: the number and symbol, then the swatch.
  table = new QTableWidget(kRows, 2, this);
  table->horizontalHeader()->hide();
  table->verticalHeader()->hide();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  for (int row = 0; row < kRows; ++row) {
    // Row r shows the 1-based number r + 1, right-aligned to width 3 so that the symbols line up
    // in the fixed font, with the symbol at index r.
    const std::string text =
        alignRight(std::to_string(row + 1), 3) + "   " + m_context.model.elementSymbols[row];
    table->setItem(row, 0, new QTableWidgetItem(QString::fromStdString(text)));
    table->setItem(row, 1, new QTableWidgetItem);
  }
  showColours();
  table->setItemDelegateForColumn(1, new SwatchDelegate(table));
  table->setCurrentCell(0, 0);
  // cellClicked fires on a click in either column.
  connect(table, &QTableWidget::cellClicked, this, &AtomColourDialog::cellClicked);

  const char* const captions[] = {"Apply", "Close"};
  auto* buttons = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    applyCloseButtons[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
    buttons->addWidget(applyCloseButtons[i]);
  }
  // Apply hands the preferences to the shown structure; each colour picked has already gone to the
  // scene.
  connect(applyCloseButtons[0], &QPushButton::clicked, this, [this] { m_context.shown.applyPreferences(); });
  connect(applyCloseButtons[1], &QPushButton::clicked, this, &QDialog::accept);
  if (m_context.startup.styledButtons)
    enableButtonHover(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(table);
  layout->addLayout(buttons);
  resize(260, 400);
}

void AtomColourDialog::showEvent(QShowEvent* event)
{
  showColours();
  QDialog::showEvent(event);
}

void AtomColourDialog::showColours()
{
  // Row r is element index r, read from the scene as an int16.
  for (int row = 0; row < kRows; ++row)
    table->item(row, 1)->setBackground(toQColor(m_context.scene.getAtomColor(static_cast<std::int16_t>(row))));
}

void AtomColourDialog::cellClicked(int row, int column)
{
  const auto element = static_cast<std::int16_t>(row);
  // The chooser starts at the element's current colour.
  const auto chosen = m_chooser.choose(m_context.scene.getAtomColor(element), {});
  // A cancelled chooser leaves the colour and the cell as they were.
  if (!chosen)
    return;
  m_context.scene.setAtomColor(element, *chosen);
  // The cell is painted with the colour read back from the scene, so it shows what the scene kept.
  table->item(row, column)->setBackground(toQColor(m_context.scene.getAtomColor(element)));
}

} // namespace tarvek
