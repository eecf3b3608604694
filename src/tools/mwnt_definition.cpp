// The multi-wall tube's walls read from a list of "n,m" pairs, checked, stored and calculated.
#include "tools/mwnt_definition.h"

#include "model/display_settings.h"
#include "tools/main_window_services.h"
#include "model/model.h"
#include "platform/prompts.h"
#include "runtime/int_convert.h"
#include "runtime/number_parse.h"
#include "runtime/runtime_error.h"
#include "runtime/split.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace tarvek {

namespace {

// Offered when no walls are stored; seven pairs.
constexpr const char* kDefaultWalls = "29,0 38,0 47,0 48,13 55,16 63,17 70,20";

void complain(Prompts& prompts, const std::string& text)
{
  prompts.message(text, "", MessageIcon::Critical);
}

// The first complaint about the pair, or nothing.
const char* pairError(std::int32_t n, std::int32_t m)
{
  if (n < 3)
    return "Input error: n<3";
  if (n > 500)
    return "Input error: n>500";
  if (m > n)
    return "Input error: m>n if chiral vector (n,m)";
  if (2 * n + m == 0)
    return "Input error: 2n+m=0 in chiral vector (n,m)";
  return nullptr;
}

} // namespace

void manualMWNT(Model& model, std::string& text, const DisplaySettings& display,
                Prompts& prompts, MainWindowServices& window)
{
  if (text.empty()) {
    std::string offered;
    if (model.mwntCount != 0) {
      // Stored walls occupy rows 1 .. mwntCount; row 0 is not offered.
      for (std::int32_t i = 1; i <= model.mwntCount; ++i)
        offered += std::to_string(model.mwntIndices[i][0]) + ","
                   + std::to_string(model.mwntIndices[i][1]) + " ";
    } else {
      offered = kDefaultWalls;
      window.setTubeLengthField("5");
    }
    // Cancel yields an empty text, which the empty check below turns into a return.
    text = prompts
               .input("Enter indices n,m for all nanotubes.\r\nMind the tube length (too many atoms?)",
                      "Manual MWNT Definition", offered)
               .value_or("");
  }

  // Separators become blanks, so "(10,0)" turns into " 10 0 " and splits into two items.
  std::replace(text.begin(), text.end(), ',', ' ');
  std::replace(text.begin(), text.end(), '(', ' ');
  std::replace(text.begin(), text.end(), ')', ' ');
  if (text.empty())
    return;

  const std::vector<std::string> items = splitSpaces(text);
  // An odd item count means a pair is missing a number; nothing is stored.
  if (items.size() % 2 != 0) {
    complain(prompts, "Unbalanced index pair (n,m)");
    return;
  }

  // Starts with one placeholder row, so the pairs land at indices 1 .. count as the offering loop
  // above expects.
  std::vector<std::array<std::int16_t, 2>> rows(1);
  // Any RuntimeError from reading or converting a number is shown and the stored list left
  // unchanged.
  try {
    const std::int16_t count = roundToInt16(static_cast<double>(items.size() / 2));
    for (std::size_t k = 0; k < items.size(); k += 2) {
      const std::int32_t n = roundToInt32(leadingNumberOrZero(items[k]));
      const std::int32_t m = roundToInt32(leadingNumberOrZero(items[k + 1]));
      if (const char* error = pairError(n, m)) {
        complain(prompts, error);
        return;
      }
      rows.push_back({static_cast<std::int16_t>(n), roundToInt16(m)});
    }
    // The model changes only after every pair has passed, so each early return leaves the old list
    // in place.
    model.mwntIndices = std::move(rows);
    model.mwntCount = count;
  } catch (const RuntimeError& e) {
    complain(prompts, e.what());
    return;
  }

  // Switches to orthographic projection only when it is not already on, then recalculates.
  if (!display.orthoProjection)
    window.toggleProjection();
  window.calculate(true);
}

} // namespace tarvek
