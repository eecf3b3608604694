// The builder dialogs: the caps of a capped tube, the layers of a graphene stack and the two
// tubes of a hetero-junction.
#include "tools/builder_dialogs.h"

#include "platform/prompts.h"
#include "platform/window_fit.h"
#include "runtime/runtime_error.h"
#include "tools/builder_dialog_values.h"
#include "tools/select_on_focus.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tarvek {

// The three radio buttons share this dialog as parent, so Qt makes them mutually exclusive.
// Checking "Both Ends" first means one choice is always set when OK is pressed.
CapChoiceDialog::CapChoiceDialog(QWidget* owner) : QDialog(owner)
{
  setWindowTitle(QStringLiteral(" Cap Choices"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Which caps shall be generated?"), this));
  // Caption order matches the index into choices. confirm hands the check states to capChoiceOf in
  // this same order.
  const char* const captions[] = {"Both Ends", "Cap #1", "Cap #2"};
  for (std::size_t i = 0; i < choices.size(); ++i) {
    choices[i] = new QRadioButton(QString::fromLatin1(captions[i]), this);
    layout->addWidget(choices[i]);
  }
  choices[0]->setChecked(true);
  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setDefault(true);
  layout->addWidget(okButton, 0, Qt::AlignHCenter);
  // Only OK runs confirm. The close box rejects the dialog without touching capChoice, which keeps
  // its value from construction.
  connect(okButton, &QPushButton::clicked, this, [this] { confirm(); });
}

void CapChoiceDialog::confirm()
{
  // capChoiceOf turns the three check states, taken in button order, into the stored choice.
  capChoice = capChoiceOf({choices[0]->isChecked(), choices[1]->isChecked(), choices[2]->isChecked()});
  accept();
}

// Field order is fixed by the layout below: 0 width, 1 height, 2 layer count, 3 layer distance, 4
// rotation angle.
GrapheneLayersDialog::GrapheneLayersDialog(QWidget* owner) : QDialog(owner)
{
  setWindowTitle(QStringLiteral(" Multi-Layer Graphene "));
  setModal(true);
  // The initial texts follow that same order, so "3.395" is the distance and "30" the rotation
  // angle.
  const char* const initial[] = {"15", "15", "2", "3.395", "30"};
  for (std::size_t i = 0; i < layerFields.size(); ++i) {
    layerFields[i] = new QLineEdit(QString::fromLatin1(initial[i]), this);
    layerFields[i]->setMaximumWidth(70);
    selectAllOnFocus(*layerFields[i]);
  }

  auto* size = new QGroupBox(QStringLiteral("Layer Width and Height [A]"), this);
  auto* sizeRow = new QHBoxLayout(size);
  sizeRow->addWidget(layerFields[0]);
  sizeRow->addWidget(new QLabel(QStringLiteral("x"), size));
  sizeRow->addWidget(layerFields[1]);
  sizeRow->addStretch();
  auto* count = new QGroupBox(QStringLiteral("Number of Layers and Distance [A] "), this);
  auto* countRow = new QHBoxLayout(count);
  countRow->addWidget(layerFields[2]);
  countRow->addWidget(layerFields[3]);
  countRow->addStretch();

  const char* const options[] = {"Identical Layers", "Apply Layer Shift as in Graphite ",
                                 "Apply Layer Rotation;  angle ="};
  // The radio buttons share this parent, so they are mutually exclusive; option 0 starts checked.
  for (std::size_t i = 0; i < stackingOptions.size(); ++i)
    stackingOptions[i] = new QRadioButton(QString::fromLatin1(options[i]), this);
  stackingOptions[0]->setChecked(true);
  auto* rotationRow = new QHBoxLayout;
  // The rotation option shares its row with field 4, the angle it uses.
  rotationRow->addWidget(stackingOptions[2]);
  rotationRow->addWidget(layerFields[4]);
  rotationRow->addStretch();

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setDefault(true);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(size);
  layout->addWidget(count);
  layout->addWidget(stackingOptions[0]);
  layout->addWidget(stackingOptions[1]);
  layout->addLayout(rotationRow);
  layout->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, [this] { confirm(); });
  // Cancel rejects without running confirm, so okPressed stays 0 and the stored values stay as
  // they were.
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Both flags are reset on every showing, so after closing they describe this showing only. The
// numeric values are not reset.
void GrapheneLayersDialog::showEvent(QShowEvent* event)
{
  okPressed = 0;
  readError.clear();
  QDialog::showEvent(event);
}

void GrapheneLayersDialog::confirm()
{
  // This is set before parsing, so a read that fails still reports OK as pressed, with readError
  // saying why.
  okPressed = 1;
  std::array<std::string, 5> texts;
  for (std::size_t i = 0; i < layerFields.size(); ++i)
    texts[i] = layerFields[i]->text().toStdString();
  // 1 means the graphite shift option, 2 the rotation option, and 0 identical layers.
  // readGrapheneDialog receives this number with the texts.
  const int option = stackingOptions[1]->isChecked() ? 1 : stackingOptions[2]->isChecked() ? 2 : 0;
  try {
    // All five texts are parsed before any member is assigned. A failure therefore leaves every
    // earlier value in place, not a mix.
    const GrapheneDialogValues values = readGrapheneDialog(texts, option);
    layerWidth = values.layerWidth;
    layerHeight = values.layerHeight;
    layerCount = values.layerCount;
    layerDistance = values.layerDistance;
    graphiteShift = values.graphiteShift;
    layerRotation = values.layerRotation;
  } catch (const RuntimeError& error) {
    readError = error.what();
  }
  // The dialog closes whether or not the read succeeded.
  accept();
}

// Only a reference to prompts is kept, so it must outlive the dialog.
JunctionDialog::JunctionDialog(Prompts& prompts, const std::string& junctionAddress, QWidget* owner)
    : QDialog(owner), m_prompts(prompts)
{
  setWindowTitle(QStringLiteral("Create Hetero-Junction"));
  setModal(true);
  // The first three texts are n, m and length of the first tube; the last three belong to the
  // second tube.
  const char* const initial[] = {"5", "5", "15", "10", "10", "15"};
  auto* layout = new QVBoxLayout(this);
  const char* const frames[] = {"First Tube", "Second Tube"};
  for (std::size_t f = 0; f < 2; ++f) {
    auto* frame = new QGroupBox(QString::fromLatin1(frames[f]), this);
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("n                 m            length"), frame), 0, 0, 1, 3);
    for (std::size_t k = 0; k < 3; ++k) {
      // The first tube fills indices 0..2 and the second 3..5. For example, f=1, k=2 gives index
      // 5, the second tube's length.
      const std::size_t i = 3 * f + k;
      indexFields[i] = new QLineEdit(QString::fromLatin1(initial[i]), frame);
      indexFields[i]->setMaximumWidth(60);
      grid->addWidget(indexFields[i], 1, static_cast<int>(k));
    }
    layout->addWidget(frame);
  }
  noteLabel = new QLabel(QStringLiteral("The XYZ-coordinates will be created by the CoNTub Applet. "
                                     "CoNTub: an algorithm for connecting two arbitrary carbon "
                                     "nanotubes. S. Melchor, J. A. Dobado, J. Chem. Inf. Comput. "
                                     "Sci. 44 (2004) 1639\u20131646. ") +
                          QString::fromStdString(junctionAddress),
                      this);
  noteLabel->setWordWrap(true);
  // Mouse selection lets the credits and the address after them be copied.
  noteLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(noteLabel);
  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setDefault(true);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, [this] { confirm(); });
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  holdTitle(*this);
}

void JunctionDialog::showEvent(QShowEvent* event)
{
  // Only okPressed is reset here; the six junction values keep those of the last successful OK.
  okPressed = 0;
  QDialog::showEvent(event);
}

// A parse failure shows its message and returns before accept. The dialog stays open, okPressed
// stays 0 and no value changes.
void JunctionDialog::confirm()
{
  std::array<std::string, 6> texts;
  for (std::size_t i = 0; i < indexFields.size(); ++i)
    texts[i] = indexFields[i]->text().toStdString();
  JunctionValues values;
  try {
    values = junctionValues(texts);
  } catch (const RuntimeError& error) {
    m_prompts.message(error.what(), "", MessageIcon::Critical);
    return;
  }
  junctionN1 = values.junctionN1;
  junctionM1 = values.junctionM1;
  junctionLength1 = values.junctionLength1;
  junctionN2 = values.junctionN2;
  junctionM2 = values.junctionM2;
  junctionLength2 = values.junctionLength2;
  // okPressed is set only after all six values are stored, so 1 always comes with a complete set.
  okPressed = 1;
  accept();
}

} // namespace tarvek
