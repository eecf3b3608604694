// Real to integer conversion, rounding half to even and refusing what does not fit.
#pragma once

#include <cstdint>

namespace tarvek {

// Real to integer, rounding half to even. Out of range, NaN or infinite
// throws RuntimeError with a sentence such as
// "The number 40000 is too large (allowed: -32768 to 32767)."; never wraps.
std::int16_t roundToInt16(double x);
std::int32_t roundToInt32(double x);

} // namespace tarvek
