// The animation options dialog as a user meets it: its opening settings,
// typed values, Cancel and OK.
#include "imaging/ui/movie_options_dialog.h"

#include "support/fake_prompts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tarvek {
namespace {

using test::FakePrompts;

// Builds the text the comment box is expected to show from movieSummary, with each CRLF replaced
// by a single newline so it can be compared directly with the box's plain text.
QString shownSummary(int quality, int frames, int range)
{
  return QString::fromStdString(movieSummary(quality, frames, range))
      .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Checks the dialog as it first opens: the title, and each slider's range, start value, steps and
// tick spacing. It also checks the group captions and tooltips, the checked atom-table box, the
// placeholder title, the read-only summary for 90/10/45, and the four rotation buttons.
TEST(MovieOptionsDialogTest, opensWithTheTableSettings)
{
  FakePrompts prompts;
  MovieOptionsDialog dialog(nullptr, prompts);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("  Animation Options"));
  const struct {
    QSlider* slider;
    int minimum, maximum, value, single, page, ticks;
  } sliders[] = {
    {dialog.framesSlider, 2, 100, 10, 1, 5, 10},
    {dialog.qualitySlider, 70, 100, 90, 5, 10, 5},
    {dialog.rangeSlider, 5, 360, 45, 5, 10, 50},
    {dialog.delaySlider, 50, 1000, 150, 50, 50, 100},
  };
  // Each slider's tooltip names it in failure messages, because the table itself holds only
  // pointers.
  for (const auto& s : sliders) {
    const std::string name = s.slider->toolTip().toStdString();
    EXPECT_EQ(s.slider->minimum(), s.minimum) << name;
    EXPECT_EQ(s.slider->maximum(), s.maximum) << name;
    EXPECT_EQ(s.slider->value(), s.value) << name;
    EXPECT_EQ(s.slider->singleStep(), s.single) << name;
    EXPECT_EQ(s.slider->pageStep(), s.page) << name;
    EXPECT_EQ(s.slider->tickInterval(), s.ticks) << name;
  }
  EXPECT_EQ(dialog.framesGroup->title(), QStringLiteral("Number Of Frames"));
  EXPECT_EQ(dialog.rangeGroup->toolTip(), QStringLiteral("Click for text input"));
  EXPECT_TRUE(dialog.delayGroup->toolTip().isEmpty());
  EXPECT_TRUE(dialog.atomTableBox->isChecked());
  EXPECT_EQ(dialog.titleField->text(), QStringLiteral("Enter Title"));
  EXPECT_TRUE(dialog.commentText->isReadOnly());
  EXPECT_EQ(dialog.commentText->toPlainText(), shownSummary(90, 10, 45));
  // The tooltips follow the order of directionButtons. Only index 0, rotate left, starts checked,
  // and no button carries text.
  const char* const tooltips[] = {"Rotate to the left", "Rotate up", "Rotate to the right",
                                  "Rotate down"};
  for (std::size_t i = 0; i < dialog.directionButtons.size(); ++i) {
    EXPECT_EQ(dialog.directionButtons[i]->toolTip(), QString::fromLatin1(tooltips[i]));
    EXPECT_TRUE(dialog.directionButtons[i]->text().isEmpty());
    EXPECT_EQ(dialog.directionButtons[i]->isChecked(), i == 0);
  }
}

// A click on a frame asks for the value; a good answer moves the slider and
// the summary, a bad one or Cancel leaves both.
TEST(MovieOptionsDialogTest, clickOnAFrameTakesATypedValue)
{
  FakePrompts prompts;
  MovieOptionsDialog dialog(nullptr, prompts);
  dialog.show();
  // A typed 12.6 is expected to land as 13, so a fractional answer is rounded rather than cut off.
  // The prompt's default text is the slider's current value, 10.
  prompts.answerInput("12.6");
  QTest::mouseClick(dialog.framesGroup, Qt::LeftButton);
  EXPECT_EQ(dialog.framesSlider->value(), 13);
  EXPECT_EQ(dialog.commentText->toPlainText(), shownSummary(90, 13, 45));
  ASSERT_EQ(prompts.calls.size(), 1u);
  EXPECT_EQ(prompts.calls[0].text, "Enter value [2-100]");
  EXPECT_EQ(prompts.calls[0].title, "Custom Value");
  EXPECT_EQ(prompts.calls[0].defaultText, "10");

  // 400 lies above the range slider's maximum of 360, so it is refused and the slider stays at 45.
  // The prompt is still recorded as calls[1].
  prompts.answerInput("400");
  QTest::mouseClick(dialog.rangeGroup, Qt::LeftButton);
  EXPECT_EQ(dialog.rangeSlider->value(), 45);
  // An answer of nullopt acts as Cancel on the quality prompt, which is recorded third with its
  // range 70-100.
  prompts.answerInput(std::nullopt);
  QTest::mouseClick(dialog.qualityGroup, Qt::LeftButton);
  EXPECT_EQ(dialog.qualitySlider->value(), 90);
  EXPECT_EQ(prompts.calls[2].text, "Enter value [70-100]");
  // The delay takes no typed value.
  QTest::mouseClick(dialog.delayGroup, Qt::LeftButton);
  // The count stays at three, which shows that a click on the delay group opens no prompt.
  EXPECT_EQ(prompts.calls.size(), 3u);
}

TEST(MovieOptionsDialogTest, cancelAndOkHandBackTheirValues)
{
  FakePrompts prompts;
  {
    MovieOptionsDialog dialog(nullptr, prompts);
    dialog.show();
    dialog.framesSlider->setValue(40);
    QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    // After Cancel, frameCount reads -1 even though the slider was moved to 40.
    EXPECT_EQ(dialog.options().frameCount, -1);
  }
  MovieOptionsDialog dialog(nullptr, prompts);
  dialog.show();
  // Clicking the second rotation button gives rotationDirection 1 and unchecks button 0, so the
  // buttons are exclusive.
  QTest::mouseClick(dialog.directionButtons[1], Qt::LeftButton);
  // The padded title is expected back trimmed as "My Tube".
  dialog.titleField->setText(QStringLiteral(" My Tube "));
  dialog.framesSlider->setValue(20);
  dialog.qualitySlider->setValue(75);
  dialog.rangeSlider->setValue(180);
  dialog.delaySlider->setValue(300);
  dialog.atomTableBox->setChecked(false);
  QTest::mouseClick(dialog.okButton, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  const MovieOptions& options = dialog.options();
  EXPECT_EQ(options.rotationDirection, 1);
  EXPECT_EQ(options.movieTitle, "My Tube");
  EXPECT_EQ(options.frameCount, 20);
  EXPECT_EQ(options.jpegQuality, 75);
  EXPECT_EQ(options.rotationRange, 180);
  EXPECT_EQ(options.frameDelay, 300);
  // The unchecked atom-table box comes back as the integer 0.
  EXPECT_EQ(options.includeAtomTable, 0);
  EXPECT_FALSE(dialog.directionButtons[0]->isChecked());
}

} // namespace
} // namespace tarvek
