// The "Atom Coordinates" list and the coordinate table commands.
#include "shell/coordinate_list.h"

#include "formats/structure_writers.h"
#include "platform/run_command.h"
#include "platform/save_dialog.h"
#include "scene/scene_object.h"
#include "shell/file_commands.h"
#include "shell/file_naming.h"
#include "model/display_settings.h"
#include "model/model.h"
#include "platform/platform.h"
#include "shell/command_context.h"
#include "shell/parameter_panel.h"
#include "shell/shown_structure.h"
#include "shell/startup.h"
#include "shell/status_bar.h"
#include "shell/user_settings.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <algorithm>
#include <array>

namespace tarvek {

namespace {

QString toQString(const std::string& text)
{
  return QString::fromStdString(text);
}

// Texts as wide as columns 0 to 3 need for the structures the window is
// expected to show: up to 99,999 atoms, coordinates within ±999.9999 Å.
// The column of panels is as wide as the list needs for these, whatever
// structure is shown, so the view beside it never moves sideways; a wider
// text widens its column, and the list scrolls.
const std::array<const char*, 4> kSteadyTexts{"00000", "-000.0000", "-000.0000", "-000.0000"};

Qt::Alignment columnAlignment(int column)
{
  return (column == 0 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
}

// Shows a widget again when the scope ends, also through an exception.
class ShowOnExit {
public:
  explicit ShowOnExit(QWidget* widget) : m_widget(widget) {}
  ~ShowOnExit() { m_widget->show(); }
  ShowOnExit(const ShowOnExit&) = delete;
  ShowOnExit& operator=(const ShowOnExit&) = delete;

private:
  QWidget* m_widget;
};

} // namespace

int XyzTableModel::rowCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int XyzTableModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : 5;
}

QVariant XyzTableModel::data(const QModelIndex& index, int role) const
{
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= m_rows.size())
    return {};
  if (role == Qt::DisplayRole)
    return toQString(m_rows.text(static_cast<std::size_t>(index.row()), index.column()));
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(static_cast<int>(columnAlignment(index.column())));
  return {};
}

QVariant XyzTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (orientation != Qt::Horizontal || section < 0 || section >= 5)
    return QAbstractTableModel::headerData(section, orientation, role);
  if (role == Qt::DisplayRole) {
    static const char* const names[] = {"#", "X", "Y", "Z", ""};
    return QString::fromLatin1(names[section]);
  }
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(static_cast<int>(columnAlignment(section)));
  return {};
}

void XyzTableModel::setRows(XyzRows rows)
{
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

CoordinateList::CoordinateList(CommandContext& context, QTableView& table,
                               std::function<void(int)> fitPanels, QObject* owner)
    : QObject(owner), m_context(context), m_table(table), m_fitPanels(std::move(fitPanels))
{
  m_model = new XyzTableModel(this);
  QTableView* list = &m_table;
  list->setModel(m_model);
  list->setSortingEnabled(false);
  list->setWordWrap(false);
  list->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

void CoordinateList::fillXyzList(int emptyOnly)
{
  QTableView* list = &m_table;
  m_model->setRows(XyzRows{});
  m_context.platform.pump.pumpEvents();
  list->hide();
  const ShowOnExit show(list);
  if (emptyOnly != 0) {
    list->horizontalHeader()->hide();
    return;
  }
  list->horizontalHeader()->show();
  const bool importShown = isImportMode(m_context.state.shownFrom);
  m_context.shown.setTitleAndStatus();
  m_model->setRows(buildXyzRows({m_context.model, m_context.state.atomTypeLabel1,
                                 m_context.state.atomTypeLabel2, m_context.scene.atomListCount(),
                                 importShown, m_context.display.sceneAtomFilePath}));
  sizeColumns();
}

// Each column as wide as its header, its steady text or its widest text,
// whichever is widest; the candidates come from the column's extremes, so no
// row is measured. Rows get the height of one line of text.
void CoordinateList::sizeColumns()
{
  QTableView* list = &m_table;
  QHeaderView* header = list->horizontalHeader();
  // The style may give item views a font of their own when it polishes them.
  list->ensurePolished();
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 2);
  // An item as the delegate sizes it; one pixel more for the grid line.
  QStyleOptionViewItem item;
  item.initFrom(list);
  item.font = list->font();
  item.fontMetrics = list->fontMetrics();
  item.features = QStyleOptionViewItem::HasDisplay;
  const auto textWidth = [&](const std::string& text) {
    item.text = toQString(text);
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &item, {}, list).width() + 1;
  };
  const auto texts = m_model->rows().widestTexts();
  int listWidth = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < 5; ++c) {
    int width = header->sectionSizeHint(c);
    if (c < 4) {
      width = std::max(width, textWidth(kSteadyTexts[static_cast<std::size_t>(c)]));
      listWidth += width;
    }
    for (const std::string& text : texts[static_cast<std::size_t>(c)])
      width = std::max(width, textWidth(text));
    header->resizeSection(c, width);
  }
  m_fitPanels(listWidth);
}

void CoordinateList::copyXyzTable()
{
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->clear();
  clipboard->setText(toQString(xyzTableText(m_model->rows())));
  m_context.platform.prompts.beep();
}

void CoordinateList::saveXyzTable()
{
  Platform& platform = m_context.platform;
  const auto choice =
      askSavePath(platform.fileDialogs, platform.prompts, platform.pump, {},
                  m_context.startup.exportFolder, kXyzTableFilter,
                  m_context.defaultExportName(), 1,
                  [this] { m_context.status.showNotSaved(); });
  if (!choice)
    return;
  writeXyzTable(choice->path, m_model->rows(), m_context.preferences.option(OptionFlag::LfLineEnds));
  m_context.status.showSaved(choice->path);
}

SaveOutcome CoordinateList::saveCoordinatesAs()
{
  Platform& platform = m_context.platform;
  const std::string length = m_context.parameters.tubeLengthText();
  const auto choice = askSavePath(platform.fileDialogs, platform.prompts, platform.pump, {},
                                  m_context.startup.exportFolder, kCoordinatesFilter,
                                  m_context.defaultExportName() + "_" + length, 1,
                                  [this] { m_context.status.showNotSaved(); });
  if (!choice)
    return SaveOutcome::Cancelled;
  const std::string& path = choice->path;
  const int index = choice->filterIndex;
  if (index < 1 || index > 6)
    return SaveOutcome::Cancelled;
  const bool saved = runCommand(platform, [&] {
    const ExportContext ctx = m_context.exportContext();
    switch (index) {
    case 1:
      writeCoordinateTable(path,
                           atomSetRows(m_context.model, xyzLabelTable(m_context.model,
                                                                   ctx.atomTypeLabel1,
                                                                   ctx.atomTypeLabel2)),
                           ctx.lfLineEnds);
      break;
    case 2:
      exportMOL(ctx, path);
      break;
    case 3:
      exportXMOL(ctx, path);
      break;
    case 4:
      exportPDB(ctx, path);
      break;
    case 5:
      exportCIF(ctx, path);
      break;
    default:
      exportVRML(ctx, {m_context.display, m_context.preferences, m_context.scene}, path,
                 VrmlVersion::Vrml2);
      break;
    }
  });
  if (!saved)
    return SaveOutcome::Failed;
  m_context.status.showSaved(path);
  return SaveOutcome::Saved;
}

} // namespace tarvek
