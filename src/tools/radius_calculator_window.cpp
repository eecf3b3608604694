// The tube radius calculator window: fields, Calc, Find, View and the radius list.
#include "tools/radius_calculator_window.h"

#include "model/model.h"
#include "platform/prompts.h"
#include "platform/run_command.h"
#include "runtime/number_format.h"
#include "tools/close_on_escape.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace tarvek {

namespace {

// The header texts follow the order in which data() reads a row's fields: position, pair, radius,
// diameter.
const char* const kColumns[] = {"#", "( n , m )", "Radius", "Diameter"};

QString latin(const char* text)
{
  return QString::fromLatin1(text);
}

} // namespace

// Replacing all rows between beginResetModel and endResetModel makes attached views re-read the
// row count and every cell.
void RadiusListModel::setRows(std::vector<RadiusListRow> rows)
{
  beginResetModel();
  m_rows = std::move(rows);
  endResetModel();
}

int RadiusListModel::rowCount(const QModelIndex& parent) const
{
  // The table is flat: only the invisible root has rows, and no cell has children.
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int RadiusListModel::columnCount(const QModelIndex& parent) const
{
  return parent.isValid() ? 0 : 4;
}

QVariant RadiusListModel::data(const QModelIndex& index, int role) const
{
  // An invalid index or a row past the end gets an empty value.
  if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size()))
    return {};
  const RadiusListRow& row = m_rows[static_cast<std::size_t>(index.row())];
  if (role == Qt::DisplayRole) {
    const std::string* const texts[] = {&row.position, &row.pair, &row.radius, &row.diameter};
    return QString::fromStdString(*texts[index.column()]);
  }
  // Blue is given only as the text colour; every other role gets an empty value.
  if (role == Qt::ForegroundRole && row.blue)
    return QColor(0, 0, 255);
  return {};
}

QVariant RadiusListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  // Other sections and the vertical header fall back to the base class.
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
    return latin(kColumns[section]);
  return QAbstractTableModel::headerData(section, orientation, role);
}

RadiusCalculatorWindow::RadiusCalculatorWindow(Model& model, const DisplaySettings& display, Prompts& prompts,
                   const EventPump& pump, MainWindowServices& window, QWidget* owner)
    : QWidget(owner, Qt::Window), m_model(model), m_display(display), m_prompts(prompts),
      m_pump(pump), m_window(window)
{
  setWindowTitle(QStringLiteral(" Tube Radius - Calculator"));
  // The defaults are in field order 0 .. 5, as readRadiusFields reads them: bond 1.41 Å, n from 5
  // to 70, inner d 3.89 Å, spacing 3.4 Å and 5 walls. loadWindow then overwrites some of them from
  // the model.
  const char* const initial[] = {"1.41", "5", "70", "3.89", "3.4", "5"};
  const char* const tips[] = {"Graphene sheet bond length [A] ", "Lowest tube index (n,..)",
                              "Highest tube index (n,..)", "Diameter of innermost tube in [A]",
                              "Wall spacing in [A]", "Number of tubes (i.e.walls)"};
  for (std::size_t i = 0; i < inputFields.size(); ++i) {
    inputFields[i] = new QLineEdit(latin(initial[i]), this);
    inputFields[i]->setToolTip(latin(tips[i]));
    inputFields[i]->setMaximumWidth(64);
  }
  sequenceField = new QLineEdit(this);
  sequenceField->setToolTip(QStringLiteral("Generated MWNT sequence"));
  const char* const captions[] = {"Calc", "Find", "View"};
  const char* const buttonTips[] = {"Generate radius table", "Generate MWNT sequence",
                                    "Generate MWNT in viewer "};
  for (std::size_t i = 0; i < commandButtons.size(); ++i) {
    commandButtons[i] = new QPushButton(latin(captions[i]), this);
    commandButtons[i]->setToolTip(latin(buttonTips[i]));
    const int index = static_cast<int>(i);
    // The index is captured by value, so each button passes its own: 0 Calc, 1 Find, 2 View.
    connect(commandButtons[i], &QPushButton::clicked, this, [this, index] { commandButtonClicked(index); });
  }
  sortByRadiusBox = new QCheckBox(QStringLiteral("sort list by radius"), this);

  auto* generation = new QGroupBox(QStringLiteral("Tube Generation"), this);
  auto* generationGrid = new QGridLayout(generation);
  generationGrid->addWidget(new QLabel(QStringLiteral("From n =             to n ="), generation), 0, 0, 1, 2);
  // The grid shows the n range above the bond length, so the order on screen differs from the
  // field index order.
  generationGrid->addWidget(inputFields[1], 1, 0);
  generationGrid->addWidget(inputFields[2], 1, 1);
  generationGrid->addWidget(new QLabel(QStringLiteral("Bond =               A, "), generation), 2, 0, 1, 2);
  generationGrid->addWidget(inputFields[0], 3, 0);
  generationGrid->addWidget(commandButtons[0], 3, 1);
  generationGrid->addWidget(sortByRadiusBox, 4, 0, 1, 2);

  auto* finder = new QGroupBox(QStringLiteral("Find MWNT Sequence"), this);
  auto* finderGrid = new QGridLayout(finder);
  finderGrid->addWidget(
      new QLabel(QStringLiteral("Inner d ~                spacing ~             walls"), finder), 0, 0, 1, 3);
  finderGrid->addWidget(inputFields[3], 1, 0);
  finderGrid->addWidget(inputFields[4], 1, 1);
  finderGrid->addWidget(inputFields[5], 1, 2);
  finderGrid->addWidget(commandButtons[1], 2, 0);
  finderGrid->addWidget(commandButtons[2], 2, 1);
  finderGrid->addWidget(new QLabel(QStringLiteral("MWNT:"), finder), 3, 0);
  finderGrid->addWidget(sequenceField, 4, 0, 1, 3);

  m_list = new RadiusListModel(this);
  radiusListView = new QTableView(this);
  radiusListView->setModel(m_list);
  radiusListView->setToolTip(QStringLiteral(" Right-click for COPY; Click on header to flip sorting by index/radius"));
  radiusListView->verticalHeader()->hide();
  radiusListView->setSelectionBehavior(QAbstractItemView::SelectRows);
  radiusListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  radiusListView->horizontalHeader()->setSectionsClickable(true);
  radiusListView->horizontalHeader()->setStretchLastSection(true);
  // Mouse presses land on the viewport, not on the view itself, so the filter for the right-click
  // copy is installed there.
  radiusListView->viewport()->installEventFilter(this);
  // Any section flips the sort; which column was clicked is ignored.
  connect(radiusListView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { headerClick(); });

  auto* controls = new QVBoxLayout;
  controls->addWidget(generation);
  controls->addWidget(finder);
  controls->addStretch();
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(radiusListView, 1);
  resize(620, 420);
  radiusListView->resizeColumnsToContents();
  closeOnEscape(*this);
  // This runs last, once every field exists.
  loadWindow();
}

void RadiusCalculatorWindow::loadWindow()
{
  // A non-finite bond length leaves the default text; highN, spacing and walls always keep their
  // defaults.
  if (std::isfinite(m_model.bondLength))
    inputFields[0]->setText(QString::fromStdString(formatWithMask(m_model.bondLength, "0.0##")));
  inputFields[1]->setText(QString::number(m_model.tubeN));
  // Only a positive, finite tube diameter replaces the default inner diameter.
  if (m_model.tubeDiameter > 0.0f && std::isfinite(m_model.tubeDiameter))
    inputFields[3]->setText(QString::fromStdString(formatWithMask(m_model.tubeDiameter, "0.0##")));
}

void RadiusCalculatorWindow::commandButtonClicked(int index)
{
  std::array<std::string, 6> fields;
  for (std::size_t i = 0; i < inputFields.size(); ++i) {
    QString text = inputFields[i]->text();
    // The comma-to-point change is written back into the field, so the field shows the text that
    // is read.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    inputFields[i]->setText(text);
    fields[i] = text.toStdString();
  }
  // A throw from readRadiusFields or calculate leaves the lambda before showList, so the list and
  // the sequence field keep what they showed.
  runCommand(m_prompts, m_pump, [&] {
    // View reads only the sequence field, which may have been edited by hand after Find.
    if (index == 2) {
      m_calculator.view(sequenceField->text().toStdString(), m_model, m_display, m_prompts, m_window);
      return;
    }
    const RadiusInputs inputs = readRadiusFields(fields);
    // The button index is the mode: 0 lists the table in generation order, and 1 sorts it by
    // radius and finds the walls.
    m_calculator.calculate(static_cast<std::int16_t>(index), sortByRadiusBox->isChecked(), inputs);
    // Only Find writes the sequence field; Calc leaves it as it was.
    if (index == 1)
      sequenceField->setText(QString::fromStdString(m_calculator.mwntSequence()));
    showList();
    // A search that found nothing says so instead of leaving an empty list.
    if (index == 1 && m_calculator.list().empty())
      m_prompts.message("No tube fits inside d = " + formatWithMask(inputs.innerDiameter, "0.0##") + " with these limits.",
                        "", MessageIcon::Information);
  });
}

void RadiusCalculatorWindow::showList()
{
  // list() returns a const reference and setRows takes its rows by value, so the model gets its
  // own copy.
  m_list->setRows(m_calculator.list());
  radiusListView->resizeColumnsToContents();
}

void RadiusCalculatorWindow::headerClick()
{
  // The list is redrawn only when the calculator changed something.
  if (m_calculator.headerClick())
    showList();
}

void RadiusCalculatorWindow::copyListToClipboard()
{
  // With an empty list there is nothing to copy and no message is shown.
  if (m_calculator.list().empty())
    return;
  {
    WaitCursor wait(m_prompts);
    QGuiApplication::clipboard()->setText(
        QString::fromStdString(clipboardText(m_calculator.list())));
  }
  m_prompts.message("List copied to clipboard", "", MessageIcon::Information);
}

bool RadiusCalculatorWindow::eventFilter(QObject* watched, QEvent* event)
{
  // Only a right press on the list's viewport is taken.
  if (watched == radiusListView->viewport() && event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    copyListToClipboard();
    // Returning true consumes the press, so the view does not also handle it.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace tarvek
