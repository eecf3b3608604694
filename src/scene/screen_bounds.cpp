// Screen rectangles and nearest depths of spheres and cylinders, from the eye-space boxes around them.
#include "scene/screen_bounds.h"

#include "scene/shape_uniforms.h"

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
  if (const auto rays = pixelRays(projection, viewport)) {
    m_raysValid = true;
    for (std::size_t k = 0; k < 4; ++k) {
      m_rays[0][k] = rays->origin[k];
      m_rays[1][k] = rays->stepX[k];
      m_rays[2][k] = rays->stepY[k];
      m_rays[3][k] = rays->reach[k];
    }
    m_parallel = m_rays[0][3] == 1.0 && m_rays[1][3] == 0.0 && m_rays[2][3] == 0.0 && m_rays[3][3] == 0.0;
  }
}

void ScreenProjector::ray(double x, double y, std::array<double, 3>& origin, std::array<double, 3>& direction) const
{
  if (m_parallel) {
    for (std::size_t k = 0; k < 3; ++k) {
      origin[k] = m_rays[0][k] + x * m_rays[1][k] + y * m_rays[2][k];
      direction[k] = m_rays[3][k];
    }
    return;
  }
  std::array<double, 4> nearH{}, farH{};
  for (std::size_t k = 0; k < 4; ++k) {
    nearH[k] = m_rays[0][k] + x * m_rays[1][k] + y * m_rays[2][k];
    farH[k] = nearH[k] + m_rays[3][k];
  }
  for (std::size_t k = 0; k < 3; ++k) {
    origin[k] = nearH[k] / nearH[3];
    direction[k] = farH[k] / farH[3] - origin[k];
  }
}

namespace {

// Radii a little wider, for the rounding of the GL's own single-precision
// hit tests (which start from the ray's point nearest the shape, so they
// err by far less than this).
constexpr double kWider = 1.0 + 2e-4;

double dot(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

std::array<double, 3> minus(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

} // namespace

ScreenProjector::EyeShape ScreenProjector::eyeShape(const SphereRecord& sphere) const
{
  return {eyePoint(sphere.centre), {}, sphere.radius * m_scale * kWider};
}

ScreenProjector::EyeShape ScreenProjector::eyeShape(const CylinderRecord& cylinder) const
{
  const auto a = eyePoint(cylinder.start);
  return {a, minus(eyePoint(cylinder.end), a), cylinder.radius * m_scale * kWider};
}

bool ScreenProjector::rayMeets(const EyeShape& shape, double x, double y) const
{
  if (!m_raysValid)
    return true;
  std::array<double, 3> o{}, d{};
  ray(x, y, o, d);
  const auto& a = shape.start;
  const auto& u = shape.axis;
  // The closest approach of the ray's line to the segment a .. a + u (a
  // point for a sphere): the capsule round the segment holds the closed
  // cylinder. The distance, a convex function of the segment parameter,
  // is least where the unclamped least is clamped to the segment.
  const auto w = minus(o, a);
  const double dd = dot(d, d), du = dot(d, u), uu = dot(u, u), dw = dot(d, w), uw = dot(u, w);
  const double denominator = dd * uu - du * du;
  const double s = denominator > 1e-12 * dd * uu ? std::clamp((dd * uw - du * dw) / denominator, 0.0, 1.0) : 0.0;
  const std::array<double, 3> onAxis{a[0] + s * u[0], a[1] + s * u[1], a[2] + s * u[2]};
  const auto gap = minus(onAxis, o);
  const double along = dot(gap, d);
  // Squared distance of onAxis from the ray's line.
  return dot(gap, gap) - along * along / dd <= shape.radius * shape.radius;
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

ScreenBounds ScreenProjector::modelBox(const std::array<float, 3>& lo, const std::array<float, 3>& hi,
                                       float radius) const
{
  // The eye-space box round the turned box's corners holds it; each shape
  // reaches its radius, stretched as sphere() and cylinder() stretch it,
  // beyond.
  const double r = radius * m_scale;
  std::array<double, 3> eyeLo{1e300, 1e300, 1e300}, eyeHi{-1e300, -1e300, -1e300};
  for (int corner = 0; corner < 8; ++corner) {
    const auto e = eyePoint({(corner & 1) != 0 ? hi[0] : lo[0], (corner & 2) != 0 ? hi[1] : lo[1],
                             (corner & 4) != 0 ? hi[2] : lo[2]});
    for (std::size_t k = 0; k < 3; ++k) {
      // Widened by far more than the rounding of any point between.
      const double pad = r + 1e-9 * (1.0 + std::abs(e[k]));
      eyeLo[k] = std::min(eyeLo[k], e[k] - pad);
      eyeHi[k] = std::max(eyeHi[k], e[k] + pad);
    }
  }
  return box(eyeLo, eyeHi);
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
