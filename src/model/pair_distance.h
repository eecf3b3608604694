// The distance of two points as the pair searches measure it.
#pragma once

#include <cmath>

namespace tarvek {

// The square that pairDistance takes the root of: the differences rounded to
// float, their squares summed in double.
inline double pairDistanceSquared(float xi, float yi, float zi, float xj, float yj, float zj)
{
  const float dx = static_cast<float>(static_cast<double>(xj) - xi);
  const float dy = static_cast<float>(static_cast<double>(yj) - yi);
  const float dz = static_cast<float>(static_cast<double>(zj) - zi);
  return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy + static_cast<double>(dz) * dz;
}

// The distance of two points rounded to float, as the bond searches compare
// it: differences rounded to float, the root taken in double.
inline float pairDistance(float xi, float yi, float zi, float xj, float yj, float zj)
{
  return static_cast<float>(std::sqrt(pairDistanceSquared(xi, yi, zi, xj, yj, zj)));
}

} // namespace tarvek
