// Small numeric helpers: minimum and maximum, clamped arc functions, the angle of a point.
#include "runtime/math_util.h"

#include <cmath>

namespace tarvek {

double square(double x)
{
  return x * x;
}

double minOf(double a, double b)
{
  return a > b ? b : a;
}

double maxOf(double a, double b)
{
  return a >= b ? a : b;
}

double maxOf3(double a, double b, double c)
{
  return maxOf(maxOf(a, b), c);
}

bool isOdd(std::int16_t value)
{
  return (value & 1) != 0;
}

double clampedAcos(double x)
{
  if (x >= 1.0)
    return 0.0;
  if (x <= -1.0)
    return kPi;
  // acos(x) is π/2 − atan(x/√(1−x²)), and π/2 is taken as 2·atan(1) rather than kPi/2. x = 0 gives
  // π/2.
  return std::atan(-x / std::sqrt(1.0 - x * x)) + 2.0 * std::atan(1.0);
}

double clampedAsin(double x)
{
  if (x >= 1.0)
    return kPi / 2.0;
  if (x <= -1.0)
    return -kPi / 2.0;
  return std::atan(x / std::sqrt(1.0 - x * x));
}

double angle2pi(double y, double x)
{
  if (x == 0.0 && y == 0.0)
    return 0.0;
  double a;
  if (x != 0.0) {
    // atan only covers (−π/2, π/2), so the left half plane adds π: x = y = −1 gives π/4 + π =
    // 5π/4.
    a = std::atan(y / x);
    if (x < 0.0)
      a += kPi;
  } else {
    a = kPi / 2.0;
    if (y < 0.0)
      a += kPi;
  }
  // This lifts the lower right quadrant: y = −1, x = 1 gives −π/4, which becomes 7π/4.
  if (a < 0.0)
    a += kTwoPi;
  return a;
}

} // namespace tarvek
