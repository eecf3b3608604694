// The animation options dialog of the image sequence.
#pragma once

#include "imaging/movie_options.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class QToolButton;

namespace tarvek {

class Prompts;

// "  Animation Options": frames, JPEG quality, rotation range and frame delay
// on sliders (the first three also typed, by a click on their frame), the
// atom-table check box, a title and a cross of four direction buttons, with
// a summary of the step. The delay, which the summary leaves out, shows
// its value beside its slider. Make one per showing: it opens at the defaults of
// MovieOptions. After exec(), options() holds what OK took, or frameCount -1
// after Cancel.
class MovieOptionsDialog : public QDialog {
public:
  MovieOptionsDialog(QWidget* owner, Prompts& prompts);

  const MovieOptions& options() const { return m_options; }

  // Rewrites the summary from the sliders and gives OK the focus.
  void updateSummary();

  QGroupBox* framesGroup = nullptr;
  QGroupBox* qualityGroup = nullptr;
  QGroupBox* rangeGroup = nullptr;
  QGroupBox* delayGroup = nullptr;
  QSlider* framesSlider = nullptr;
  QSlider* qualitySlider = nullptr;
  QSlider* rangeSlider = nullptr;
  QSlider* delaySlider = nullptr;
  QLabel* delayValueLabel = nullptr;
  QCheckBox* atomTableBox = nullptr;
  QLineEdit* titleField = nullptr;
  QPlainTextEdit* commentText = nullptr;
  std::array<QToolButton*, 4> directionButtons{};
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;

  void accept() override;
  void reject() override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void askValue(QSlider* slider);

  Prompts& m_prompts;
  MovieOptions m_options;
};

} // namespace tarvek
