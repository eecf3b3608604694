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
  m_modelViewAffine = m_modelView[3] == 0.0 && m_modelView[7] == 0.0 && m_modelView[11] == 0.0 && m_modelView[15] == 1.0;
  m_affine = m_projection[3] == 0.0 && m_projection[7] == 0.0 && m_projection[11] == 0.0 && m_projection[15] == 1.0;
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
  if (m_parallel)
    m_rowRays = rowRays();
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

bool ScreenProjector::raysMayMeet(const EyeShape& shape, double x0, double y0, double x1, double y1) const
{
  if (!m_raysValid)
    return true;
  // The corner rays in order round the rectangle, and a point inside it on
  // the near plane.
  const std::array<std::array<double, 2>, 4> corners{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
  std::array<std::array<double, 3>, 4> origin{}, direction{};
  for (std::size_t k = 0; k < 4; ++k)
    ray(corners[k][0], corners[k][1], origin[k], direction[k]);
  std::array<double, 3> inside{};
  for (std::size_t k = 0; k < 4; ++k)
    for (std::size_t j = 0; j < 3; ++j)
      inside[j] += 0.25 * origin[k][j];
  const auto end = [&](double t) {
    return std::array<double, 3>{shape.start[0] + t * shape.axis[0], shape.start[1] + t * shape.axis[1],
                                 shape.start[2] + t * shape.axis[2]};
  };
  const auto a = end(0.0), b = end(1.0);
  for (std::size_t k = 0; k < 4; ++k) {
    // The side through ray k and the next corner's near point.
    const auto edge = minus(origin[(k + 1) % 4], origin[k]);
    const auto& d = direction[k];
    const std::array<double, 3> n{d[1] * edge[2] - d[2] * edge[1], d[2] * edge[0] - d[0] * edge[2],
                                  d[0] * edge[1] - d[1] * edge[0]};
    const double length = std::sqrt(dot(n, n));
    if (!(length > 0.0))
      continue;
    // Signed distances, positive on the outer side.
    const double side = dot(n, minus(inside, origin[k]));
    if (side == 0.0)
      continue;
    const double sign = side > 0.0 ? -1.0 / length : 1.0 / length;
    const double da = sign * dot(n, minus(a, origin[k])), db = sign * dot(n, minus(b, origin[k]));
    const double slack = shape.radius * 1e-6 + 1e-9 * (1.0 + std::abs(da) + std::abs(db));
    if (da > shape.radius + slack && db > shape.radius + slack)
      return false;
  }
  return true;
}

namespace {

constexpr ScreenProjector::Span kNone{1.0, -1.0}, kAll{-1e300, 1e300};
// Coefficients at or below this are taken as nought.
constexpr double kLeast = 1e-300;

// lo .. hi widened a little for rounding.
ScreenProjector::Span widened(double lo, double hi)
{
  const double slack = 1e-6 * (1.0 + std::abs(lo) + std::abs(hi));
  return {lo - slack, hi + slack};
}

// Where a x^2 + b x + c <= 0 (a >= 0), widened a little for rounding; all
// of it when a is nought and b too, none when it holds nowhere. Out of
// line: a row's span (Ball::at) needs it rarely, and stays small enough to
// be inlined, so that the square roots of a cylinder's two ends overlap.
[[gnu::noinline]] ScreenProjector::Span belowZero(double a, double b, double c)
{
  if (a <= kLeast) {
    if (std::abs(b) <= kLeast)
      return c <= 0.0 ? kAll : kNone;
    const double x = -c / b;
    return b > 0.0 ? ScreenProjector::Span{-1e300, x + 1e-6 * (1.0 + std::abs(x))}
                   : ScreenProjector::Span{x - 1e-6 * (1.0 + std::abs(x)), 1e300};
  }
  const double discriminant = b * b - 4.0 * a * c;
  if (discriminant < 0.0)
    return kNone;
  const double root = std::sqrt(discriminant);
  return widened((-b - root) / (2.0 * a), (-b + root) / (2.0 * a));
}

ScreenProjector::Span intersect(const ScreenProjector::Span& a, const ScreenProjector::Span& b)
{
  return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

ScreenProjector::Span hull(const ScreenProjector::Span& a, const ScreenProjector::Span& b)
{
  if (a.lo > a.hi)
    return b;
  if (b.lo > b.hi)
    return a;
  return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

std::array<double, 3> cross(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

} // namespace

ScreenProjector::RowRays ScreenProjector::rowRays() const
{
  // Row y's rays: o(x, y) = p + x s + y v, all along d.
  RowRays rays;
  for (std::size_t k = 0; k < 3; ++k) {
    rays.p[k] = m_rays[0][k];
    rays.s[k] = m_rays[1][k];
    rays.v[k] = m_rays[2][k];
    rays.d[k] = m_rays[3][k];
  }
  rays.dd = dot(rays.d, rays.d);
  rays.sA = rays.across(rays.s);
  rays.vA = rays.across(rays.v);
  rays.a = dot(rays.sA, rays.sA);
  rays.b1 = 2.0 * dot(rays.vA, rays.sA);
  rays.c2 = dot(rays.vA, rays.vA);
  rays.half = rays.a > kLeast ? 0.5 / rays.a : 0.0;
  return rays;
}

std::array<double, 3> ScreenProjector::RowRays::across(const std::array<double, 3>& q) const
{
  const double along = dot(q, d) / dd;
  return {q[0] - along * d[0], q[1] - along * d[1], q[2] - along * d[2]};
}

ScreenProjector::RowSpans::RowSpans(const ScreenProjector& projector, const EyeShape& shape)
{
  const RowRays& rays = projector.m_rowRays;
  const auto& p = rays.p;
  const auto& s = rays.s;
  const auto& v = rays.v;
  const auto& d = rays.d;
  const double dd = rays.dd;
  const double r2 = shape.radius * shape.radius;
  // Across d, the squared distance of a centre from the ray of (x, y) is
  // |w + x sA + y vA|^2, w the part across d of p - centre.
  const auto ball = [&](const std::array<double, 3>& centre) {
    const auto w = rays.across(minus(p, centre));
    return Ball{rays.a, 2.0 * dot(w, rays.sA), rays.b1, dot(w, w) - r2, 2.0 * dot(w, rays.vA), rays.c2, rays.half};
  };
  m_start = ball(shape.start);
  const auto& u = shape.axis;
  const double uu = dot(u, u);
  m_twoEnds = uu > 0.0;
  if (m_twoEnds)
    m_end = ball({shape.start[0] + u[0], shape.start[1] + u[1], shape.start[2] + u[2]});
  // Rays whose nearest approach to the axis line falls on the segment:
  // there their distance from the segment is that from the line, along
  // the common normal n; elsewhere that from an end.
  const auto n = cross(d, u);
  const double nn = dot(n, n);
  const double du = dot(d, u);
  const double denominator = dd * uu - du * du;
  m_segment = uu > 0.0 && nn > 1e-12 * dd * uu && denominator > 1e-12 * dd * uu;
  if (!m_segment)
    return;
  const auto w0 = minus(p, shape.start);
  m_wn0 = dot(w0, n);
  m_wn1 = dot(s, n);
  m_wny = dot(v, n);
  m_bound = r2 * nn;
  const auto t = [&](const std::array<double, 3>& q) { return (dd * dot(u, q) - du * dot(d, q)) / denominator; };
  m_t0 = t(w0);
  m_t1 = t(s);
  m_ty = t(v);
  // Within the radius of the line: |wn| <= sqrt(bound), wn linear in x.
  m_linear = m_wn1 * m_wn1 > kLeast && std::abs(m_t1) > kLeast;
  if (!m_linear)
    return;
  m_centre0 = -m_wn0 / m_wn1;
  m_centreY = -m_wny / m_wn1;
  m_halfWidth = std::sqrt(m_bound) / std::abs(m_wn1);
  m_rising = m_t1 > 0.0;
  m_s0 = -(m_t0 + 1e-9) / m_t1;
  m_sy = -m_ty / m_t1;
  m_e0 = (1.0 + 1e-9 - m_t0) / m_t1;
  m_ey = m_sy;
}

inline ScreenProjector::Span ScreenProjector::RowSpans::Ball::at(double y) const
{
  const double b = b0 + b1 * y, c = c0 + y * (c1 + c2 * y);
  if (half == 0.0)
    return belowZero(a, b, c);
  const double discriminant = b * b - 4.0 * a * c;
  if (discriminant < 0.0)
    return kNone;
  const double root = std::sqrt(discriminant);
  return widened((-b - root) * half, (-b + root) * half);
}

ScreenProjector::Span ScreenProjector::RowSpans::at(double y) const
{
  const Span ends = m_twoEnds ? hull(m_start.at(y), m_end.at(y)) : m_start.at(y);
  if (!m_segment)
    return ends;
  if (m_linear) {
    const double centre = m_centre0 + m_centreY * y;
    const Span band = widened(centre - m_halfWidth, centre + m_halfWidth);
    // Where t reaches 0 and where 1, each widened on its own.
    const double s = m_s0 + m_sy * y, e = m_e0 + m_ey * y;
    const double sSlack = 1e-6 * (1.0 + std::abs(s)), eSlack = 1e-6 * (1.0 + std::abs(e));
    const Span onSegment = m_rising ? Span{s - sSlack, e + eSlack} : Span{e - eSlack, s + sSlack};
    return hull(ends, intersect(band, onSegment));
  }
  const double wn = m_wn0 + m_wny * y, t = m_t0 + m_ty * y;
  const Span band = belowZero(m_wn1 * m_wn1, 2.0 * wn * m_wn1, wn * wn - m_bound);
  const Span onSegment = intersect(belowZero(0.0, -m_t1, -t - 1e-9), belowZero(0.0, m_t1, t - 1.0 - 1e-9));
  return hull(ends, intersect(band, onSegment));
}

std::array<double, 3> ScreenProjector::eyePoint(const std::array<float, 3>& p) const
{
  const auto& m = m_modelView;
  // A model-view matrix that keeps w 1 (turns, shifts, scales) needs no
  // division.
  if (m_modelViewAffine)
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[2] * p[0] + m[6] * p[1] + m[10] * p[2] + m[14]};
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
  if (m_modelViewAffine) {
    // The turned box's centre plus or minus its half sizes weighted by the
    // rows' magnitudes: the corners' extremes, without the corners.
    const auto& m = m_modelView;
    for (std::size_t k = 0; k < 3; ++k) {
      double centre = m[12 + k], reach = 0.0;
      for (std::size_t j = 0; j < 3; ++j) {
        centre += m[4 * j + k] * 0.5 * (static_cast<double>(lo[j]) + hi[j]);
        reach += std::abs(m[4 * j + k]) * 0.5 * (static_cast<double>(hi[j]) - lo[j]);
      }
      const double pad = r + 1e-9 * (1.0 + std::abs(centre) + reach);
      eyeLo[k] = centre - reach - pad;
      eyeHi[k] = centre + reach + pad;
    }
    return box(eyeLo, eyeHi);
  }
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
  const double vx = m_viewport[0], vy = m_viewport[1], vw = m_viewport[2], vh = m_viewport[3];
  // Nothing of a box wholly nearer than the near plane is drawn: no pixels,
  // and it comes after every shape that shows.
  constexpr ScreenBounds kNowhere{1e300, 1e300, -1e300, -1e300, 1.0f};
  ScreenBounds bounds = kNowhere;
  if (m_affine) {
    // Each clip coordinate spans its value at the centre plus or minus the
    // half sizes weighted by the row's magnitudes, widened by far more than
    // the rounding, so the bounds hold those of the corners.
    const std::array<double, 3> mid{0.5 * (lo[0] + hi[0]), 0.5 * (lo[1] + hi[1]), 0.5 * (lo[2] + hi[2])};
    const std::array<double, 3> half{0.5 * (hi[0] - lo[0]), 0.5 * (hi[1] - lo[1]), 0.5 * (hi[2] - lo[2])};
    const auto reach = [&](int row) {
      const double centre = p[row] * mid[0] + p[4 + row] * mid[1] + p[8 + row] * mid[2] + p[12 + row];
      const double extent = std::abs(p[row]) * half[0] + std::abs(p[4 + row]) * half[1] + std::abs(p[8 + row]) * half[2];
      const double pad = 1e-12 * (1.0 + std::abs(centre) + extent);
      return std::array<double, 2>{centre - extent - pad, centre + extent + pad};
    };
    const auto x = reach(0), y = reach(1), z = reach(2);
    if (z[1] < -1.0)
      return kNowhere;
    bounds.x0 = vx + (x[0] + 1.0) * 0.5 * vw;
    bounds.x1 = vx + (x[1] + 1.0) * 0.5 * vw;
    bounds.y0 = vy + (y[0] + 1.0) * 0.5 * vh;
    bounds.y1 = vy + (y[1] + 1.0) * 0.5 * vh;
    bounds.nearest = static_cast<float>(std::clamp((z[0] + 1.0) * 0.5, 0.0, 1.0));
    return bounds;
  }
  // The corners in clip space, and how far each lies beyond the near plane
  // (z + w, negative nearer than it).
  std::array<std::array<double, 4>, 8> clip{};
  std::array<double, 8> beyond{};
  bool any = false, all = true;
  for (int corner = 0; corner < 8; ++corner) {
    const double x = (corner & 1) != 0 ? hi[0] : lo[0];
    const double y = (corner & 2) != 0 ? hi[1] : lo[1];
    const double z = (corner & 4) != 0 ? hi[2] : lo[2];
    auto& c = clip[static_cast<std::size_t>(corner)];
    for (int row = 0; row < 4; ++row)
      c[static_cast<std::size_t>(row)] = p[row] * x + p[4 + row] * y + p[8 + row] * z + p[12 + row];
    const double d = c[2] + c[3];
    beyond[static_cast<std::size_t>(corner)] = d;
    any = any || d >= 0.0;
    all = all && d >= 0.0;
  }
  if (!any)
    return kNowhere;
  // What the GL may draw of a box cut by the near plane lies in the part
  // beyond it: the corners there and the points where the edges cross it.
  double nearestZ = 2.0;
  const auto take = [&](const std::array<double, 4>& c) {
    // A point at or behind the eye's plane: the box may cover anything.
    if (!(c[3] > 1e-12))
      return false;
    bounds.x0 = std::min(bounds.x0, vx + (c[0] / c[3] + 1.0) * 0.5 * vw);
    bounds.x1 = std::max(bounds.x1, vx + (c[0] / c[3] + 1.0) * 0.5 * vw);
    bounds.y0 = std::min(bounds.y0, vy + (c[1] / c[3] + 1.0) * 0.5 * vh);
    bounds.y1 = std::max(bounds.y1, vy + (c[1] / c[3] + 1.0) * 0.5 * vh);
    nearestZ = std::min(nearestZ, c[2] / c[3]);
    return true;
  };
  const ScreenBounds whole{static_cast<double>(vx), static_cast<double>(vy), static_cast<double>(vx) + vw,
                           static_cast<double>(vy) + vh, 0.0f};
  for (std::size_t a = 0; a < 8; ++a) {
    if (beyond[a] >= 0.0 && !take(clip[a]))
      return whole;
    if (all)
      continue;
    // The edges from this corner to those differing in one coordinate.
    for (std::size_t bit = 1; bit < 8; bit <<= 1) {
      const std::size_t b = a | bit;
      if (b == a || (beyond[a] >= 0.0) == (beyond[b] >= 0.0))
        continue;
      const double s = beyond[a] / (beyond[a] - beyond[b]);
      std::array<double, 4> crossing{};
      for (std::size_t k = 0; k < 4; ++k)
        crossing[k] = clip[a][k] + s * (clip[b][k] - clip[a][k]);
      if (!take(crossing))
        return whole;
    }
  }
  if (!all) {
    // The crossings are found in double precision; widened so that the
    // bounds still hold the drawn part.
    const double pad = 1e-9 * (1.0 + std::max({std::abs(bounds.x0), std::abs(bounds.x1), std::abs(bounds.y0), std::abs(bounds.y1)}));
    bounds.x0 -= pad;
    bounds.y0 -= pad;
    bounds.x1 += pad;
    bounds.y1 += pad;
    nearestZ = -1.0;
  }
  // Window depth grows with normalised depth.
  bounds.nearest = static_cast<float>(std::clamp((nearestZ + 1.0) * 0.5, 0.0, 1.0));
  return bounds;
}

} // namespace tarvek
