// The bond range window: two limits and a new bond search of the shown structure.
#include "tools/bond_range_window.h"

#include "tools/main_window_services.h"
#include "model/model.h"
#include "platform/prompts.h"
#include "platform/run_command.h"
#include "platform/window_fit.h"
#include "runtime/number_format.h"
#include "scene/scene_object.h"
#include "tools/bond_range.h"
#include "tools/select_on_focus.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace tarvek {

BondRangeWindow::BondRangeWindow(Model& model, Scene& scene, Prompts& prompts, AbortToken& abort,
                         const EventPump& pump, MainWindowServices& window, QWidget* owner)
    : QWidget(owner, Qt::Window), m_model(model), m_scene(scene), m_prompts(prompts),
      m_abort(abort), m_pump(pump), m_window(window)
{
  setWindowTitle(QStringLiteral(" Recalculate Bonds"));
  // tips and factors pair with rangeFields by index: with a bond length of 1.42, L1 starts at
  // 1.349 (×0.95) and L2 at 1.491 (×1.05), before formatting.
  const char* const tips[] = {"Minimum bond length", "Maximum bond length"};
  const double factors[] = {0.95, 1.05};
  auto* frame = new QGroupBox(QStringLiteral("Custom Bondlength Range"), this);
  auto* grid = new QGridLayout(frame);
  for (std::size_t i = 0; i < rangeFields.size(); ++i) {
    const double limit = static_cast<double>(model.bondLength) * factors[i];
    // A non-finite product, from an infinite or NaN bond length, leaves the field empty.
    rangeFields[i] = new QLineEdit(
        std::isfinite(limit) ? QString::fromStdString(formatWithMask(limit, "0.0##")) : QString(),
        frame);
    rangeFields[i]->setToolTip(QString::fromLatin1(tips[i]));
    rangeFields[i]->setMaximumWidth(70);
    selectAllOnFocus(*rangeFields[i]);
    // Enter in either field runs the same applyRange as OK.
    connect(rangeFields[i], &QLineEdit::returnPressed, this, [this] { applyRange(); });
  }
  grid->addWidget(new QLabel(QStringLiteral("L1 [A]"), frame), 0, 0);
  grid->addWidget(rangeFields[0], 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("L2 [A]"), frame), 1, 0);
  grid->addWidget(rangeFields[1], 1, 1);
  // The OK button goes in slot 3 of rangeButtons and spans both rows in column 2, beside both
  // fields.
  rangeButtons[3] = new QPushButton(QStringLiteral("OK"), frame);
  rangeButtons[3]->setToolTip(QStringLiteral("Calculate Bonds"));
  grid->addWidget(rangeButtons[3], 0, 2, 2, 1);
  connect(rangeButtons[3], &QPushButton::clicked, this, [this] { applyRange(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  holdTitle(*this);
}

void BondRangeWindow::applyRange()
{
  runCommand(m_prompts, m_pump, [this] {
    // Reading comes first. When a field is no length, readBondRange throws before either field is
    // rewritten or the model is touched.
    const BondRange range = readBondRange(rangeFields[0]->text().toStdString(), rangeFields[1]->text().toStdString());
    // The fields show the texts with commas turned into dots, still in the order entered, even
    // when the limits were swapped.
    rangeFields[0]->setText(QString::fromStdString(range.text1));
    rangeFields[1]->setText(QString::fromStdString(range.text2));
    WaitCursor wait(m_prompts);
    // The stop count is compared before and after the search. For example, 3 before and 4 after
    // means Escape stopped it, and the note is shown.
    const long stopsBefore = m_abort.stops();
    // With more than one atom list, the main window's calculate path runs the search. Otherwise
    // the bonds are searched directly and the scene is rebuilt so that the new bonds are drawn.
    if (m_scene.atomListCount() > 1) {
      recalculateBonds(m_model, range, m_window);
    } else {
      recalculateBonds(m_model, range, m_prompts, m_abort);
      m_window.rebuildScene();
    }
    // The count is read from the scene after either path, so it is the number of bonds now drawn.
    m_window.showBondCount(m_scene.drawnBondCount);
    if (m_abort.stops() != stopsBefore)
      m_window.showMessage(kStoppedByEscapeNote);
  });
}

} // namespace tarvek
