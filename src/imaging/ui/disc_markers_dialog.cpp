// The new-array dialog: three ways to a new disc set.
#include "imaging/ui/disc_markers_dialog.h"

#include "imaging/digitiser.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvek {

namespace {

// A frame of two labelled fields.
QGroupBox* fieldFrame(const char* title, const char* label0, QLineEdit* field0, const char* label1,
                      QLineEdit* field1)
{
  auto* frame = new QGroupBox(QString::fromLatin1(title));
  auto* grid = new QGridLayout(frame);
  grid->addWidget(new QLabel(QString::fromLatin1(label0)), 0, 0);
  grid->addWidget(field0, 0, 1);
  grid->addWidget(new QLabel(QString::fromLatin1(label1)), 1, 0);
  grid->addWidget(field1, 1, 1);
  return frame;
}

} // namespace

DiscSetDialog::DiscSetDialog(QWidget* owner) : QDialog(owner)
{
  setWindowTitle(QStringLiteral(" Create New Atom Array"));
  // The four starting texts pair with sizeFields in order: sheet width 20 and height 15, lattice
  // rows 10 and columns 10.
  const char* const initial[] = {"20", "15", "10", "10"};
  for (std::size_t i = 0; i < sizeFields.size(); ++i)
    sizeFields[i] = new QLineEdit(QString::fromLatin1(initial[i]));
  // Button indices follow okClicked's choices, not layout order: the reuse button, index 2, sits
  // on the top row across both columns.
  choiceButtons[2] = new QPushButton(QStringLiteral("Reuse Sheet Data from Main Window"));
  choiceButtons[0] = new QPushButton(QStringLiteral("OK"));
  choiceButtons[1] = new QPushButton(QStringLiteral("OK"));
  sheetGroup = fieldFrame("Graphene Sheet", "Width [A]", sizeFields[0], "Height [A]", sizeFields[1]);
  latticeGroup = fieldFrame("Square Lattice", "Rows", sizeFields[2], "Columns", sizeFields[3]);

  auto* layout = new QGridLayout(this);
  layout->addWidget(choiceButtons[2], 0, 0, 1, 2);
  layout->addWidget(sheetGroup, 1, 0);
  layout->addWidget(choiceButtons[0], 1, 1, Qt::AlignBottom);
  layout->addWidget(latticeGroup, 2, 0);
  layout->addWidget(choiceButtons[1], 2, 1, Qt::AlignBottom);
  for (int i = 0; i < 3; ++i) {
    // With no auto-default button, Enter in a field presses no choice; only a click picks one.
    choiceButtons[static_cast<std::size_t>(i)]->setAutoDefault(false);
    // i is captured by value, so each button reports its own index.
    connect(choiceButtons[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
            [this, i] { okClicked(i); });
  }
}

void DiscSetDialog::okClicked(int i)
{
  auto number = [this](std::size_t field) {
    return double{fieldNumber(sizeFields[field]->text().toStdString())};
  };
  switch (i) {
  case 0:
    // The first value is the choice code (1 sheet, 2 lattice, 3 reuse); with the starting texts a
    // sheet choice gives {1, 20, 15}.
    m_result = {1, number(0), number(1)};
    break;
  case 1:
    m_result = {2, number(2), number(3)};
    break;
  default:
    // The main window's sheet reads no fields, so both sizes are left at zero.
    m_result = {3, 0.0, 0.0};
    break;
  }
  // Only these buttons reach accept, so result() carries a choice only after one of them.
  accept();
}

} // namespace tarvek
