// The animation options dialog: sliders, typed values, directions, summary.
#include "imaging/ui/movie_options_dialog.h"

#include "platform/prompts.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace tarvek {

namespace {

// Builds a modal dialog that sets the options of an animation: four sliders, an atom-table check
// box, a title field, four arrow buttons for the rotation direction and a read-only summary. Each
// slider's value change and each click on the check box rebuilds the summary through movieSummary.
// A mouse release on the frames, quality or range frame asks for a typed value through Prompts.
// accept copies every widget's value into m_options, while reject only marks frameCount.
struct SliderSetting {
  const char* frameCaption;
  const char* tooltip;
  const char* unit;
  int minimum, maximum, value, singleStep, pageStep, tickInterval;
};

// Each row gives, in order, the minimum, maximum, starting value, single step, page step and tick
// interval; the frames slider, for example, runs from 2 to 100, starts at 10 and moves by 1 per
// arrow key and by 5 per page.
constexpr SliderSetting kFrames{"Number Of Frames", "Number of Frames", " frames", 2, 100, 10, 1, 5, 10};
constexpr SliderSetting kQuality{"JPG Image Quality", "Image Quality (affects file size)", " %", 70,
                                 100, 90, 5, 10, 5};
constexpr SliderSetting kRange{"Rotation Range [deg]", "Oscillation Range [deg]", " deg", 5, 360, 45,
                               5, 10, 50};
constexpr SliderSetting kDelay{"Frame Delay [msec]", "Delay [millisec]", " msec", 50, 1000, 150,
                               50, 50, 100};

// Tooltip for the three frames that take a typed value; the delay frame does not get it.
const char* const kTypedInput = "Click for text input";

} // namespace

MovieOptionsDialog::MovieOptionsDialog(QWidget* owner, Prompts& prompts) : QDialog(owner), m_prompts(prompts)
{
  setWindowTitle(QStringLiteral("  Animation Options"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  // The value is set before valueChanged is connected, so building a slider never calls
  // updateSummary while commentText and okButton are still unset.
  const auto addSlider = [&](const SliderSetting& s, QGroupBox*& frame, QSlider*& slider) {
    frame = new QGroupBox(QString::fromLatin1(s.frameCaption), this);
    slider = new QSlider(Qt::Horizontal, frame);
    slider->setRange(s.minimum, s.maximum);
    slider->setValue(s.value);
    slider->setSingleStep(s.singleStep);
    slider->setPageStep(s.pageStep);
    slider->setTickInterval(s.tickInterval);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setToolTip(QString::fromLatin1(s.tooltip));
    auto* inner = new QHBoxLayout(frame);
    inner->addWidget(slider);
    layout->addWidget(frame);
    // The value and its unit show beside the pointer while the slider moves.
    QSlider* moved = slider;
    const QString unit = QString::fromLatin1(s.unit);
    connect(slider, &QSlider::actionTriggered, this, [moved, unit] {
      QToolTip::showText(QCursor::pos(), QString::number(moved->sliderPosition()) + unit, moved);
    });
    connect(slider, &QSlider::valueChanged, this, [this] { updateSummary(); });
  };
  addSlider(kFrames, framesGroup, framesSlider);
  addSlider(kQuality, qualityGroup, qualitySlider);
  addSlider(kRange, rangeGroup, rangeSlider);
  addSlider(kDelay, delayGroup, delaySlider);
  // The delay is the only slider whose value is shown all the time, in a label beside it; the
  // others show theirs only as a tooltip while they move.
  const QString delayUnit = QString::fromLatin1(kDelay.unit);
  delayValueLabel = new QLabel(delayGroup);
  delayValueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // As wide as the widest value, so the slider keeps its length.
  delayValueLabel->setMinimumWidth(
      delayValueLabel->fontMetrics().horizontalAdvance(QString::number(kDelay.maximum) + delayUnit) + 4);
  delayGroup->layout()->addWidget(delayValueLabel);
  const auto showDelay = [this, delayUnit](int value) {
    delayValueLabel->setText(QString::number(value) + delayUnit);
  };
  showDelay(delaySlider->value());
  connect(delaySlider, &QSlider::valueChanged, this, showDelay);
  // The delay frame is left out, so clicking it asks for nothing.
  for (QGroupBox* frame : {framesGroup, qualityGroup, rangeGroup}) {
    frame->setToolTip(QString::fromLatin1(kTypedInput));
    frame->installEventFilter(this);
  }

  atomTableBox = new QCheckBox(QStringLiteral("Include Atom Table in HTML File"), this);
  atomTableBox->setToolTip(QStringLiteral("List atom coordinate table in HTML file"));
  atomTableBox->setChecked(true);
  connect(atomTableBox, &QCheckBox::clicked, this, [this] { updateSummary(); });
  layout->addWidget(atomTableBox);
  titleField = new QLineEdit(QStringLiteral("Enter Title"), this);
  layout->addWidget(titleField);

  // The four caption-less direction buttons as a cross, beside the summary.
  auto* middle = new QHBoxLayout;
  auto* cross = new QGridLayout;
  const struct {
    Qt::ArrowType arrow;
    const char* tooltip;
    int row, column;
  } directions[] = {
    {Qt::LeftArrow, "Rotate to the left", 1, 0},
    {Qt::UpArrow, "Rotate up", 0, 1},
    {Qt::RightArrow, "Rotate to the right", 1, 2},
    {Qt::DownArrow, "Rotate down", 2, 1},
  };
  // The buttons are made in the table's order, so their indexes are 0 left, 1 up, 2 right and 3
  // down; accept reports that index.
  for (std::size_t i = 0; i < directionButtons.size(); ++i) {
    directionButtons[i] = new QToolButton(this);
    directionButtons[i]->setArrowType(directions[i].arrow);
    directionButtons[i]->setToolTip(QString::fromLatin1(directions[i].tooltip));
    directionButtons[i]->setCheckable(true);
    directionButtons[i]->setAutoExclusive(true);
    cross->addWidget(directionButtons[i], directions[i].row, directions[i].column);
  }
  // Auto-exclusive buttons start with one checked, so a direction is chosen from the start.
  directionButtons[0]->setChecked(true);
  middle->addLayout(cross);
  commentText = new QPlainTextEdit(this);
  commentText->setReadOnly(true);
  middle->addWidget(commentText);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  okButton = new QPushButton(QStringLiteral("OK"), this);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  okButton->setDefault(true);
  buttons->addStretch();
  buttons->addWidget(okButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  connect(okButton, &QPushButton::clicked, this, &MovieOptionsDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &MovieOptionsDialog::reject);

  // Run once here, after every widget exists, so the summary shows the starting values before any
  // slider moves.
  updateSummary();
}

void MovieOptionsDialog::updateSummary()
{
  const std::string summary = movieSummary(qualitySlider->value(), framesSlider->value(), rangeSlider->value());
  commentText->setPlainText(QString::fromStdString(summary).replace(QStringLiteral("\r\n"),
                                                           QStringLiteral("\n")));
  // While the dialog is hidden, during construction, the focus is not moved.
  if (okButton->isVisible())
    okButton->setFocus();
}

bool MovieOptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
  // Releases on other widgets, and other events, pass straight on to QDialog.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == framesGroup)
      askValue(framesSlider);
    else if (watched == qualityGroup)
      askValue(qualitySlider);
    else if (watched == rangeGroup)
      askValue(rangeSlider);
  }
  return QDialog::eventFilter(watched, event);
}

void MovieOptionsDialog::askValue(QSlider* slider)
{
  // The prompt names the slider's own range; for the quality slider it reads "Enter value
  // [70-100]".
  const std::string prompt = "Enter value [" + std::to_string(slider->minimum()) + "-"
                             + std::to_string(slider->maximum()) + "]";
  const std::optional<std::string> answer =
      m_prompts.input(prompt, "Custom Value", std::to_string(slider->value()));
  // QSlider would clamp a value outside its range; such input is refused.
  slider->setValue(customSliderValue(answer, slider->minimum(), slider->maximum(), slider->value()));
}

void MovieOptionsDialog::accept()
{
  // All values are read when OK is pressed, not as the widgets change, so m_options holds nothing
  // from a dialog that was never accepted.
  m_options.frameCount = framesSlider->value();
  m_options.jpegQuality = qualitySlider->value();
  m_options.rotationRange = rangeSlider->value();
  m_options.frameDelay = delaySlider->value();
  // The check box is stored as 1 or 0 rather than as a bool.
  m_options.includeAtomTable = atomTableBox->isChecked() ? 1 : 0;
  // Spaces around the typed title are dropped; an untouched field gives the placeholder text
  // "Enter Title".
  m_options.movieTitle = titleField->text().trimmed().toStdString();
  for (std::size_t i = 0; i < directionButtons.size(); ++i) {
    if (directionButtons[i]->isChecked()) {
      m_options.rotationDirection = static_cast<std::int32_t>(i);
      break;
    }
  }
  QDialog::accept();
}

void MovieOptionsDialog::reject()
{
  // A frame count of -1 is below the slider's minimum of 2, so no accepted dialog can produce it.
  m_options.frameCount = -1;
  QDialog::reject();
}

} // namespace tarvek
