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
// viewport (x, y, width, height), for the depth range 0..1. A shape reaching
// to or behind the eye's plane may cover the whole viewport from the near
// plane on.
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
};

} // namespace tarvek
