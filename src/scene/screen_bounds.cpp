// Screen rectangles and nearest depths of spheres and cylinders, from the eye-space boxes around them.
#include "scene/screen_bounds.h"

#include <algorithm>
#include <cmath>

namespace tarvek {

ScreenProjector::ScreenProjector(const std::array<float, 16>& projection, const std::array<float, 16>& modelView,
                                 const std::array<int, 4>& viewport)
    : m_viewport(viewport)
{
  std::copy(projection.begin(), projection.end(), m_projection.begin());
  std::copy(modelView.begin(), modelView.end(), m_modelView.begin());
  m_scale = 0.0;
  for (int column = 0; column < 3; ++column)
    m_scale = std::max(m_scale, std::hypot(m_modelView[4 * column], m_modelView[4 * column + 1], m_modelView[4 * column + 2]));
}

std::array<double, 3> ScreenProjector::eyePoint(const std::array<float, 3>& p) const
{
  const auto& m = m_modelView;
  std::array<double, 4> e{};
  for (int row = 0; row < 4; ++row)
    e[row] = m[row] * p[0] + m[4 + row] * p[1] + m[8 + row] * p[2] + m[12 + row];
  return {e[0] / e[3], e[1] / e[3], e[2] / e[3]};
}

ScreenBounds ScreenProjector::sphere(const SphereRecord& sphere) const
{
  const auto c = eyePoint(sphere.centre);
  const double r = sphere.radius * m_scale;
  return box({c[0] - r, c[1] - r, c[2] - r}, {c[0] + r, c[1] + r, c[2] + r});
}

ScreenBounds ScreenProjector::cylinder(const CylinderRecord& cylinder) const
{
  // The caps lie within a radius of the ends: the box of both end balls.
  const auto a = eyePoint(cylinder.start);
  const auto b = eyePoint(cylinder.end);
  const double r = cylinder.radius * m_scale;
  std::array<double, 3> lo{}, hi{};
  for (std::size_t k = 0; k < 3; ++k) {
    lo[k] = std::min(a[k], b[k]) - r;
    hi[k] = std::max(a[k], b[k]) + r;
  }
  return box(lo, hi);
}

ScreenBounds ScreenProjector::box(const std::array<double, 3>& lo, const std::array<double, 3>& hi) const
{
  const auto& p = m_projection;
  const auto [vx, vy, vw, vh] = m_viewport;
  ScreenBounds whole{static_cast<double>(vx), static_cast<double>(vy), static_cast<double>(vx) + vw,
                     static_cast<double>(vy) + vh, 0.0f};
  ScreenBounds bounds{1e300, 1e300, -1e300, -1e300, 1.0f};
  double nearestZ = 2.0;
  for (int corner = 0; corner < 8; ++corner) {
    const double x = (corner & 1) != 0 ? hi[0] : lo[0];
    const double y = (corner & 2) != 0 ? hi[1] : lo[1];
    const double z = (corner & 4) != 0 ? hi[2] : lo[2];
    const double cx = p[0] * x + p[4] * y + p[8] * z + p[12];
    const double cy = p[1] * x + p[5] * y + p[9] * z + p[13];
    const double cz = p[2] * x + p[6] * y + p[10] * z + p[14];
    const double cw = p[3] * x + p[7] * y + p[11] * z + p[15];
    // A corner at or behind the eye's plane: the box may cover anything.
    if (!(cw > 1e-12))
      return whole;
    bounds.x0 = std::min(bounds.x0, vx + (cx / cw + 1.0) * 0.5 * vw);
    bounds.x1 = std::max(bounds.x1, vx + (cx / cw + 1.0) * 0.5 * vw);
    bounds.y0 = std::min(bounds.y0, vy + (cy / cw + 1.0) * 0.5 * vh);
    bounds.y1 = std::max(bounds.y1, vy + (cy / cw + 1.0) * 0.5 * vh);
    nearestZ = std::min(nearestZ, cz / cw);
  }
  // Window depth grows with normalised depth; in front of the near plane
  // the shape is cut there.
  bounds.nearest = static_cast<float>(std::clamp((nearestZ + 1.0) * 0.5, 0.0, 1.0));
  return bounds;
}

} // namespace tarvek
