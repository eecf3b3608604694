// Where a sphere or cylinder may show on screen and how near it comes, bounds the view's hidden-shape test relies on.
#pragma once

#include "scene/scene_records.h"

#include <array>

namespace tarvek {

// The window rectangle [x0, x1) x [y0, y1) (pixels, the viewport's origin
// included) that holds every pixel a shape may cover, and the window depth
// (0 at the near plane, 1 at the far one) of its nearest point.
struct ScreenBounds {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
  float nearest = 0.0f;
};

// Bounds under column-major projection and model-view matrices and a
// viewport (x, y, width, height), for the depth range 0..1. The GL draws
// only what lies beyond the near plane: a shape wholly nearer (or behind
// the eye) has empty bounds at depth 1, one cut by the near plane the
// bounds of its part beyond it from depth 0 on.
class ScreenProjector {
public:
  ScreenProjector(const std::array<float, 16>& projection, const std::array<float, 16>& modelView,
                  const std::array<int, 4>& viewport);

  ScreenBounds sphere(const SphereRecord& sphere) const;
  ScreenBounds cylinder(const CylinderRecord& cylinder) const;
  // Bounds holding those of every sphere and cylinder whose centre or ends
  // lie in the model-space box lo..hi and whose radius is at most radius.
  ScreenBounds modelBox(const std::array<float, 3>& lo, const std::array<float, 3>& hi, float radius) const;

  // A sphere, or the capsule round a cylinder, in eye space, a little
  // wider than drawn: the GL decides its edge pixels in single precision.
  // Start, axis (zero for a sphere) and radius.
  struct EyeShape {
    std::array<double, 3> start{};
    std::array<double, 3> axis{};
    double radius = 0.0;
  };
  EyeShape eyeShape(const SphereRecord& sphere) const;
  EyeShape eyeShape(const CylinderRecord& cylinder) const;
  // Whether the ray of the window pixel centred at (x, y) may meet it.
  bool rayMeets(const EyeShape& shape, double x, double y) const;
  // Whether the ray of any window pixel centred in [x0, x1] x [y0, y1] may
  // meet it: false only when the shape lies wholly outside one side of the
  // wedge (or, in parallel, the prism) those rays fill.
  bool raysMayMeet(const EyeShape& shape, double x0, double y0, double x1, double y1) const;

  // A parallel projection: every ray has the same direction.
  bool parallel() const { return m_raysValid && m_parallel; }
  // For a parallel projection, the window x range [lo, hi] of the rays of
  // row y (window y of the pixel centres) that may meet the shape: a ray
  // meets it (rayMeets) only if its x lies within. Empty (lo > hi) when no
  // ray of the row does. The rays meeting a sphere or capsule along a row
  // form one range, as the distance to a convex shape is convex along
  // parallel lines.
  struct Span {
    double lo;
    double hi;
  };
  // The spans of one shape, row after row: what does not change from row
  // to row is worked out once.
  class RowSpans {
  public:
    RowSpans(const ScreenProjector& projector, const EyeShape& shape);
    Span at(double y) const;

  private:
    // Where a x^2 + (b0 + b1 y) x + c0 + c1 y + c2 y^2 <= 0: the rays of
    // row y within the radius of a sphere, or of a cylinder's end; half
    // is 0.5 / a, or 0 when a is too small to divide by.
    struct Ball {
      double a, b0, b1, c0, c1, c2, half;
      Span at(double y) const;
    };
    Ball m_start{};
    Ball m_end{};
    bool m_twoEnds = false;
    bool m_segment = false;
    // For a cylinder not seen end on: (wn0 + wn1 x + wny y)^2 <= bound
    // (within the radius of the axis line), and the nearest point on that
    // line t0 + t1 x + ty y within 0..1.
    double m_wn0 = 0.0, m_wn1 = 0.0, m_wny = 0.0, m_bound = 0.0;
    double m_t0 = 0.0, m_t1 = 0.0, m_ty = 0.0;
    // Where wn1 and t1 are far from nought: both conditions' x ranges move
    // with the row linearly, (centre0 + centreY y) -+ halfWidth, and from
    // (s0 + sy y) to (e0 + ey y), or back where t falls along the row
    // (rising false).
    bool m_linear = false;
    bool m_rising = false;
    double m_centre0 = 0.0, m_centreY = 0.0, m_halfWidth = 0.0;
    double m_s0 = 0.0, m_sy = 0.0, m_e0 = 0.0, m_ey = 0.0;
  };

private:
  // The bounds of the eye-space box lo..hi.
  ScreenBounds box(const std::array<double, 3>& lo, const std::array<double, 3>& hi) const;
  std::array<double, 3> eyePoint(const std::array<float, 3>& p) const;
  // The eye-space ray of the window pixel at (x, y): its near-plane point
  // and the step to its far-plane point.
  void ray(double x, double y, std::array<double, 3>& origin, std::array<double, 3>& direction) const;

  std::array<double, 16> m_projection{};
  std::array<double, 16> m_modelView{};
  std::array<int, 4> m_viewport{};
  // How much the model-view matrix stretches a radius at the most.
  double m_scale = 1.0;
  // The pixel rays (PixelRays), homogeneous; valid false when the
  // projection has no inverse, and then every ray may meet anything.
  std::array<std::array<double, 4>, 4> m_rays{};
  bool m_raysValid = false;
  // Every ray of a parallel projection has the same direction, and w 1.
  bool m_parallel = false;
  // For a parallel projection, what the rows' spans of every shape share:
  // the rays o(x, y) = p + x s + y v along d, s and v across d (sA, vA),
  // and the coefficients of x^2, x y and y^2 in a ball's span (Ball).
  struct RowRays {
    std::array<double, 3> p{}, s{}, v{}, d{}, sA{}, vA{};
    double dd = 1.0, a = 0.0, b1 = 0.0, c2 = 0.0, half = 0.0;
    // The part of q across d.
    std::array<double, 3> across(const std::array<double, 3>& q) const;
  };
  RowRays rowRays() const;
  RowRays m_rowRays;
  // The projection keeps w 1 (as glOrtho's): a box's bounds follow from
  // its centre and half size, without its corners.
  bool m_affine = false;
  bool m_modelViewAffine = false;
};

} // namespace tarvek
