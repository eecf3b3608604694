// The user's bond-length range: reading its two fields and one bond search with it.
#include "tools/bond_range.h"

#include "model/bond_search.h"
#include "tools/main_window_services.h"
#include "model/model.h"
#include "runtime/number_parse.h"
#include "runtime/runtime_error.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvek {

namespace {

// One message for both failures in limit, so the user sees the same text whether the field did not
// parse or overflowed.
const char* const kNotLengths = "L1 and L2 must be lengths in A.";

float limit(const std::string& text)
{
  double value = 0.0;
  try {
    value = leadingNumberOrZero(text);
  } catch (const RuntimeError&) {
    // The parser's own message is replaced, so its wording never reaches the user.
    throw RuntimeError(kNotLengths);
  }
  const auto single = static_cast<float>(value);
  // A value that parses as a double but is past the float range, such as 1e40, becomes infinity in
  // the cast and is refused here.
  if (!std::isfinite(single))
    throw RuntimeError(kNotLengths);
  return single;
}

// Clears the user limits however the search ends.
class UserLimits {
public:
  // Sets the limits and the flag for the scope of one search. The destructor clears the flag even
  // when the search throws, but leaves the two limit values in the model.
  UserLimits(Model& model, float lower, float upper) : m_model(model)
  {
    m_model.userBondMin = lower;
    m_model.userBondMax = upper;
    m_model.useUserBondLimits = true;
  }
  ~UserLimits() { m_model.useUserBondLimits = false; }
  UserLimits(const UserLimits&) = delete;
  UserLimits& operator=(const UserLimits&) = delete;

private:
  Model& m_model;
};

} // namespace

BondRange readBondRange(const std::string& field1, const std::string& field2)
{
  BondRange range{field1, field2, 0.0f, 0.0f};
  // Commas become dots, so "1,42" reads as 1.42. The rewritten texts go back in the range for the
  // caller to show.
  std::replace(range.text1.begin(), range.text1.end(), ',', '.');
  std::replace(range.text2.begin(), range.text2.end(), ',', '.');
  range.lower = limit(range.text1);
  range.upper = limit(range.text2);
  // Only the numbers are swapped, not the texts: L1 1.6 and L2 1.2 give lower 1.2 and upper 1.6,
  // while text1 stays "1.6".
  if (range.upper < range.lower)
    std::swap(range.lower, range.upper);
  return range;
}

void recalculateBonds(Model& model, const BondRange& range, Prompts& prompts, AbortToken& abort)
{
  UserLimits limits(model, range.lower, range.upper);
  // The zero window is passed as it stands; the user's range is carried by the model fields that
  // limits has just set.
  createBonds(model, 0.0f, 0.0f, prompts, abort);
}

void recalculateBonds(Model& model, const BondRange& range, MainWindowServices& window)
{
  UserLimits limits(model, range.lower, range.upper);
  // The flag stays set only while calculate runs, and is cleared when limits leaves scope on
  // return.
  window.calculate(false);
}

} // namespace tarvek
