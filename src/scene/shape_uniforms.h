// What the shape programs take as uniforms: the pixel rays of a projection and the shading terms of light 1 and the material.
#pragma once

#include "scene/gl_api.h"

#include <array>
#include <optional>

namespace tarvek {

using Vec4 = std::array<float, 4>;

// The eye-space ray of window pixel (x, y), homogeneous: its near-plane
// point is origin + x stepX + y stepY, its far-plane point that plus reach.
struct PixelRays {
  Vec4 origin{};
  Vec4 stepX{};
  Vec4 stepY{};
  Vec4 reach{};
};

// projection: column-major 4 x 4; viewport: x, y, width, height. Empty when
// the projection cannot be inverted.
std::optional<PixelRays> pixelRays(const std::array<float, 16>& projection, const std::array<int, 4>& viewport);

// True for a parallel projection along the eye's z axis, as glOrtho makes:
// every ray runs along z and w stays 1.
bool parallelProjection(const std::array<float, 16>& projection);

// An upper bound of the width or height in pixels of the outline any sphere
// of extent (or the ball holding a shape) has on screen, clipped to the
// viewport, under the column-major
// projection and model-view matrices; infinity where spheres may come near
// the eye or the matrices are of a kind it does not bound.
float largestSpherePixels(const std::array<float, 16>& projection, const std::array<float, 16>& modelView,
                          const std::array<int, 4>& viewport, const ShapeExtent& extent);

// The light and material state the fixed-function pipeline lights with.
struct LightState {
  Vec4 lightPosition{0.0f, 0.0f, 1.0f, 0.0f}; // eye space
  Vec4 lightAmbient{};
  Vec4 lightDiffuse{};
  Vec4 lightSpecular{};
  Vec4 modelAmbient{};
  Vec4 materialEmission{};
  Vec4 materialAmbient{};
  Vec4 materialDiffuse{};
  Vec4 materialSpecular{};
  float shininess = 0.0f;
};

// A shape of colour c is lit as base + diffuse max(n . L, 0) plus the
// highlight, where base = baseConstant + c baseFactor and diffuse (with the
// alpha) = diffuseConstant + c diffuseFactor.
struct ShadingTerms {
  std::array<float, 3> lightDirection{0.0f, 0.0f, 1.0f};
  std::array<float, 3> halfway{0.0f, 0.0f, 1.0f};
  std::array<float, 3> specular{};
  float shininess = 0.0f;
  Vec4 baseConstant{};
  Vec4 baseFactor{};
  Vec4 diffuseConstant{};
  Vec4 diffuseFactor{};
};

// lit: by light 1, else in the plain colour; colourMaterial: the colour
// stands for the material's ambient and diffuse colour.
ShadingTerms shadingTerms(const LightState& state, bool lit, bool colourMaterial);

} // namespace tarvek
