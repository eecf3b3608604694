// Rounding reals to 16- and 32-bit integers, refusing values out of range with a sentence.
#include "runtime/int_convert.h"

#include "runtime/runtime_error.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace tarvek {

namespace {

// Without a precision, to_chars writes the shortest text that reads back as x. Any double fits in
// 64 bytes, so the error code is ignored.
std::string shortest(double x)
{
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x);
  (void)ec;
  return std::string(buf, end);
}

template <typename Int>
Int roundChecked(double x)
{
  constexpr auto lo = std::numeric_limits<Int>::min();
  constexpr auto hi = std::numeric_limits<Int>::max();
  const std::string range = "(allowed: " + std::to_string(lo) + " to " + std::to_string(hi) + ").";
  if (std::isnan(x))
    throw RuntimeError("The value is not a number " + range);
  // Under the default rounding mode, nearbyint rounds half to even: 2.5 gives 2 and 3.5 gives 4.
  const double r = std::nearbyint(x);
  // The negated conjunction also refuses infinities. For int16, 32767.5 rounds to 32768 and is
  // refused.
  if (!(r >= static_cast<double>(lo) && r <= static_cast<double>(hi)))
    throw RuntimeError("The number " + shortest(x) + " is too large " + range);
  return static_cast<Int>(r);
}

} // namespace

std::int16_t roundToInt16(double x)
{
  return roundChecked<std::int16_t>(x);
}

std::int32_t roundToInt32(double x)
{
  return roundChecked<std::int32_t>(x);
}

} // namespace tarvek
