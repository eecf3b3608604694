// Tests of the multi-wall tube list: accepted and refused lists, the question, the view switch.
#include "tools/mwnt_definition.h"

#include "model/display_settings.h"
#include "model/model.h"
#include "support/fake_main_window.h"
#include "support/fake_prompts.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvek {
namespace {

using Walls = std::vector<std::array<std::int16_t, 2>>;

// The exact question manualMWNT passes to the input prompt, compared character for character,
// including its CR LF line break.
const char* const kPrompt =
    "Enter indices n,m for all nanotubes.\r\nMind the tube length (too many atoms?)";

// A model whose stored list is the single wall (20,5).
Model withOneWall()
{
  // The stored list keeps a leading {0,0} row ahead of the walls, and mwntCount counts only the
  // rows after it, so one wall means two rows and a count of 1.
  Model model;
  model.mwntIndices = {{0, 0}, {20, 5}};
  model.mwntCount = 1;
  return model;
}

// Pairs may be split by parentheses, commas or blanks. Fractional indices are rounded, with halves
// going to the even neighbour: 10.5 gives 10 and 11.5 gives 12. A negative m and n up to 500 are
// accepted.
TEST(MwntDefinitionTest, acceptedListsAreStoredAndComputed)
{
  const struct {
    const char* text;
    Walls rows;
  } cases[] = {
      {"(10,0) (15,5)", {{0, 0}, {10, 0}, {15, 5}}},
      {"10,0 15,5", {{0, 0}, {10, 0}, {15, 5}}},
      {"10 0 15 5", {{0, 0}, {10, 0}, {15, 5}}},
      {"  10,10  ", {{0, 0}, {10, 10}}},
      {"10.5,0", {{0, 0}, {10, 0}}},
      {"11.5,-2", {{0, 0}, {12, -2}}},
      {"500,500 3,0", {{0, 0}, {500, 500}, {3, 0}}},
  };
  // Every case builds a fresh model, prompts and window, so the recorded calls belong to that case
  // alone.
  for (const auto& c : cases) {
    Model model = withOneWall();
    test::FakePrompts prompts;
    test::FakeMainWindow window;
    DisplaySettings display;
    std::string text = c.text;
    // A non-empty text is parsed directly, so no question is asked and prompts.calls must stay
    // empty.
    manualMWNT(model, text, display, prompts, window);
    EXPECT_EQ(model.mwntIndices, c.rows) << c.text;
    // The count is the number of rows less the leading {0,0} row.
    EXPECT_EQ(model.mwntCount, static_cast<std::int16_t>(c.rows.size() - 1)) << c.text;
    EXPECT_EQ(window.calls, std::vector<std::string>{"calculate 1"}) << c.text;
    EXPECT_TRUE(prompts.calls.empty()) << c.text;
  }
}

// A bad list shows one critical message and leaves the stored list whole.
TEST(MwntDefinitionTest, rejectedListsKeepTheStoredOne)
{
  // A single bad pair refuses the whole list, even after good pairs, as "10,0 15,5 2,0" shows.
  // Text that is not a number reads as 0 and fails the n<3 check. 40000 as n meets the n>500 check
  // and as m the m>n check, while -40000 as m and 3e9 as n give the range messages.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"10,0 15", "Unbalanced index pair (n,m)"},
      {", ( ) ,", "Unbalanced index pair (n,m)"},
      {"2,0", "Input error: n<3"},
      {"501,0", "Input error: n>500"},
      {"10,11", "Input error: m>n if chiral vector (n,m)"},
      {"abc,0", "Input error: n<3"},
      {"40000,0", "Input error: n>500"},
      {"10,40000", "Input error: m>n if chiral vector (n,m)"},
      {"3,-6", "Input error: 2n+m=0 in chiral vector (n,m)"},
      {"10,0 15,5 2,0", "Input error: n<3"},
      {"10,0 3e9,0", "The number 3e+09 is too large (allowed: -2147483648 to 2147483647)."},
      {"10,-40000", "The number -40000 is too large (allowed: -32768 to 32767)."},
  };
  for (const auto& c : cases) {
    Model model = withOneWall();
    const Model before = model;
    test::FakePrompts prompts;
    test::FakeMainWindow window;
    DisplaySettings display;
    // Perspective view is set so an accepted list would have recorded toggleProjection; the empty
    // window.calls therefore also shows that a refusal switches no view.
    display.orthoProjection = false;
    std::string text = c.text;
    manualMWNT(model, text, display, prompts, window);
    // The whole model is compared, so not even the count or a single row may change on refusal.
    EXPECT_TRUE(model == before) << c.text;
    EXPECT_TRUE(window.calls.empty()) << c.text;
    ASSERT_EQ(prompts.calls.size(), 1u) << c.text;
    EXPECT_EQ(prompts.calls[0].kind, test::FakePrompts::Kind::Message) << c.text;
    EXPECT_EQ(prompts.calls[0].text, c.message) << c.text;
    EXPECT_EQ(prompts.calls[0].title, "") << c.text;
    EXPECT_EQ(prompts.calls[0].icon, MessageIcon::Critical) << c.text;
  }
}

TEST(MwntDefinitionTest, emptyTextAsksForTheList)
{
  // Stored walls are offered, each pair followed by a blank.
  {
    Model model;
    model.mwntIndices = {{0, 0}, {10, 0}, {15, 5}};
    model.mwntCount = 2;
    test::FakePrompts prompts;
    prompts.answerInput("(20,0)");
    test::FakeMainWindow window;
    std::string text;
    // A default DisplaySettings records no toggleProjection call, as the expected calls show.
    manualMWNT(model, text, DisplaySettings{}, prompts, window);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, test::FakePrompts::Kind::Input);
    EXPECT_EQ(prompts.calls[0].text, kPrompt);
    EXPECT_EQ(prompts.calls[0].title, "Manual MWNT Definition");
    // The stored walls are offered without the {0,0} row, each pair written as n,m and followed by
    // a blank.
    EXPECT_EQ(prompts.calls[0].defaultText, "10,0 15,5 ");
    // The answer replaces the stored list whole rather than adding to it.
    EXPECT_EQ(model.mwntIndices, (Walls{{0, 0}, {20, 0}}));
    EXPECT_EQ(window.calls, std::vector<std::string>{"calculate 1"});
  }
  // Nothing stored: the default list, and a short tube.
  {
    Model model;
    test::FakePrompts prompts;
    prompts.answerInput("29,0 38,0 47,0 48,13 55,16 63,17 70,20");
    test::FakeMainWindow window;
    std::string text;
    manualMWNT(model, text, DisplaySettings{}, prompts, window);
    ASSERT_EQ(prompts.calls.size(), 1u);
    // With nothing stored, the offered default is this seven-wall list.
    EXPECT_EQ(prompts.calls[0].defaultText, "29,0 38,0 47,0 48,13 55,16 63,17 70,20");
    EXPECT_EQ(model.mwntCount, 7);
    EXPECT_EQ(model.mwntIndices.back(), (std::array<std::int16_t, 2>{70, 20}));
    // The tube length field is set to 5 before calculate runs, and this happens only for the
    // default list.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"tubeLength 5", "calculate 1"}));
  }
}

TEST(MwntDefinitionTest, cancelOrAnEmptyAnswerDoesNothing)
{
  // Cancel (no value) and an empty answer are both treated as doing nothing.
  for (const std::optional<std::string>& answer :
       {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    Model model = withOneWall();
    const Model before = model;
    test::FakePrompts prompts;
    prompts.answerInput(answer);
    test::FakeMainWindow window;
    std::string text;
    manualMWNT(model, text, DisplaySettings{}, prompts, window);
    EXPECT_TRUE(model == before);
    EXPECT_TRUE(window.calls.empty());
    // The question is still asked exactly once before the answer is dropped.
    EXPECT_EQ(prompts.calls.size(), 1u);
  }
}

TEST(MwntDefinitionTest, switchesToOrthographicViewOnlyFromPerspective)
{
  for (const bool ortho : {false, true}) {
    Model model;
    test::FakePrompts prompts;
    test::FakeMainWindow window;
    DisplaySettings display;
    display.orthoProjection = ortho;
    std::string text = "10,0";
    manualMWNT(model, text, display, prompts, window);
    // Only a perspective view is switched, and the switch comes before calculate.
    const std::vector<std::string> expected =
        ortho ? std::vector<std::string>{"calculate 1"}
              : std::vector<std::string>{"toggleProjection", "calculate 1"};
    EXPECT_EQ(window.calls, expected) << "ortho " << ortho;
  }
}

// The recorder turns each service call into one string, in call order, and also keeps the last
// tube length text in its own field.
TEST(MwntDefinitionTest, mainWindowRecorderKeepsCallsInOrder)
{
  test::FakeMainWindow window;
  MainWindowServices& services = window;
  services.setTubeLengthField("5");
  services.toggleProjection();
  services.calculate(true);
  services.setData(false);
  services.rebuildScene();
  services.showBondCount(12);
  services.showMessage("Stopped");
  EXPECT_EQ(window.calls, (std::vector<std::string>{"tubeLength 5", "toggleProjection",
                                                    "calculate 1", "setData 0",
                                                    "rebuildScene", "bonds 12", "message Stopped"}));
  // setTubeLengthField both records the call and stores the text it was given.
  EXPECT_EQ(window.tubeLengthField, "5");
}

} // namespace
} // namespace tarvek
