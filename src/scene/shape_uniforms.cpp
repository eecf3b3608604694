// Pixel rays from a projection and viewport, and the shading terms of light 1 and the material.
#include "scene/shape_uniforms.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvek {
namespace {

using Matrix = std::array<double, 16>;

// The inverse of a column-major 4 x 4 matrix by cofactors; empty when singular.
std::optional<Matrix> inverse(const Matrix& m)
{
  // Fills inv with the signed 3 x 3 cofactors of m, already transposed (the adjugate), in the same
  // column-major order, so only a division by the determinant remains.
  Matrix inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14]
           + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14]
           - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13]
           + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13]
            - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14]
           - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14]
           + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13]
           - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13]
            + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14]
           + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14]
           - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13]
            + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13]
            - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10]
           - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10]
           + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9]
            - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9]
            + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands the determinant down m's first column (m[0..3]) against the matching cofactors. A NaN
  // or infinite entry makes det non-finite, so such a matrix also gives no inverse.
  const double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (det == 0.0 || !std::isfinite(det))
    return std::nullopt;
  for (double& v : inv)
    v /= det;
  return inv;
}

// Row r of the result is m[r], m[4 + r], m[8 + r], m[12 + r] dotted with (x, y, z, w). The sum is
// done in double and only then narrowed to float.
Vec4 apply(const Matrix& m, double x, double y, double z, double w)
{
  Vec4 out{};
  for (int row = 0; row < 4; ++row)
    out[row] = static_cast<float>(m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row] * w);
  return out;
}

// A zero vector yields the eye's z axis rather than a division by zero.
std::array<float, 3> normalised(double x, double y, double z)
{
  const double length = std::sqrt(x * x + y * y + z * z);
  if (length == 0.0)
    return {0.0f, 0.0f, 1.0f};
  return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length)};
}

// Componentwise product and sum, used to combine material and light colours.
Vec4 times(const Vec4& a, const Vec4& b) { return {a[0] * b[0], a[1] * b[1], a[2] * b[2], a[3] * b[3]}; }
Vec4 plus(const Vec4& a, const Vec4& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]}; }

} // namespace

std::optional<PixelRays> pixelRays(const std::array<float, 16>& projection, const std::array<int, 4>& viewport)
{
  Matrix p{};
  for (std::size_t i = 0; i < p.size(); ++i)
    p[i] = projection[i];
  const auto inv = inverse(p);
  if (!inv)
    return std::nullopt;
  const double width = viewport[2] > 0 ? viewport[2] : 1;
  const double height = viewport[3] > 0 ? viewport[3] : 1;
  // Window x maps to normalised x = (x - left) 2 / width - 1, likewise y.
  PixelRays rays;
  // The near-plane point (normalised z -1, w 1) of window (0, 0). Adding stepX times window x
  // recovers normalised x: with viewport x 100 and width 200, window x 100 gives -1 - 1 + 1 = -1
  // and window x 300 gives +1.
  rays.origin = apply(*inv, -2.0 * viewport[0] / width - 1.0, -2.0 * viewport[1] / height - 1.0, -1.0, 1.0);
  // The steps and reach have w 0, so the inverse maps them as pure offsets. The homogeneous near
  // and far points are then linear in window x and y, as the shader's castRay adds them.
  rays.stepX = apply(*inv, 2.0 / width, 0.0, 0.0, 0.0);
  rays.stepY = apply(*inv, 0.0, 2.0 / height, 0.0, 0.0);
  // Two units of normalised z take the near point (z -1) to the far one (z +1).
  rays.reach = apply(*inv, 0.0, 0.0, 2.0, 0.0);
  return rays;
}

// Only the diagonal scales and the translation column (p[12..14], left unchecked) may be set, with
// w kept at 1. Every pixel ray then shares the eye z direction, as the PARALLEL shader variant
// assumes.
bool parallelProjection(const std::array<float, 16>& projection)
{
  const auto& p = projection;
  return p[1] == 0.0f && p[2] == 0.0f && p[3] == 0.0f && p[4] == 0.0f && p[6] == 0.0f && p[7] == 0.0f
         && p[8] == 0.0f && p[9] == 0.0f && p[11] == 0.0f && p[15] == 1.0f && p[0] != 0.0f && p[5] != 0.0f
         && p[10] != 0.0f;
}

float largestSpherePixels(const std::array<float, 16>& projection, const std::array<float, 16>& modelView,
                          const std::array<int, 4>& viewport, const ShapeExtent& extent)
{
  constexpr float kUnbounded = std::numeric_limits<float>::infinity();
  const auto& p = projection;
  const auto& m = modelView;
  // An infinite result means no width can be vouched for. That is the case for a non-finite extent
  // or a model-view matrix whose bottom row is not 0 0 0 1.
  if (!std::isfinite(extent.reach) || !std::isfinite(extent.largestRadius) || m[3] != 0.0f || m[7] != 0.0f
      || m[11] != 0.0f || m[15] != 1.0f)
    return kUnbounded;
  // Eye-space sizes: the largest stretch of the model-view matrix.
  double scale = 0.0;
  // The longest of the three column lengths of the upper 3 x 3 part; for a rotation with uniform
  // scale s this is s.
  for (int column = 0; column < 3; ++column)
    scale = std::max(scale, std::hypot(double{m[4 * column]}, double{m[4 * column + 1]}, double{m[4 * column + 2]}));
  const double radius = extent.largestRadius * scale;
  const double reach = extent.reach * scale;
  const double halfWidth = 0.5 * std::max(viewport[2], 1);
  const double halfHeight = 0.5 * std::max(viewport[3], 1);
  // Pixels per eye-space unit across x and y: the projection's rows (at
  // unit depth for a perspective one).
  const double perX = std::hypot(double{p[0]}, double{p[4]}, double{p[8]}) * halfWidth;
  const double perY = std::hypot(double{p[1]}, double{p[5]}, double{p[9]}) * halfHeight;
  // The shaders' outlines are this much wider than the sphere's.
  constexpr double kSlack = 1.0;
  // Worked case: radius 1 and perX 100 give 2 × 1 × 100 + 1 = 201 pixels.
  if (parallelProjection(p))
    return static_cast<float>(2.0 * radius * std::max(perX, perY) + kSlack);
  // Only the usual perspective: w is the distance in front of the eye.
  if (p[3] != 0.0f || p[7] != 0.0f || p[11] != -1.0f || p[15] != 0.0f || p[4] != 0.0f || p[1] != 0.0f)
    return kUnbounded;
  // Eye z of the extent's centre; the view looks down -z, so the depth is -centreZ.
  const double centreZ = m[2] * extent.centre[0] + m[6] * extent.centre[1] + m[10] * extent.centre[2] + m[14];
  // The nearest any sphere's bounding box comes to the eye.
  const double nearest = -centreZ - reach - radius;
  // Written as !(> 0) so a NaN also returns unbounded, as does any box touching or behind the eye
  // plane.
  if (!(nearest > 0.0))
    return kUnbounded;
  // A box of half-width r whose near face lies at depth d and whose outline
  // reaches into the view, where x / depth stays within tangent t, is at
  // most (2 r / d)(1 + t (1 + 2 r / d) + 2 r / d) per unit of pixels wide.
  const double ratio = 2.0 * radius / nearest;
  const auto across = [&](double pixelsPerUnit, double diagonal, double offset) {
    // The frustum's half-extent as x / depth, shifted by an off-centre term. Worked case: p[0] 2,
    // p[8] 0, perX 100, radius 1, nearest 10 give ratio 0.2, tangent 0.5 and width 100 × 0.2 × (1
    // + 0.5 × 1.2 + 0.2) = 36, plus the slack: 37.
    const double tangent = (1.0 + std::abs(offset)) / std::abs(diagonal);
    return pixelsPerUnit * ratio * (1.0 + tangent * (1.0 + ratio) + ratio);
  };
  const double widest = std::max(across(perX, p[0], p[8]), across(perY, p[5], p[9]));
  return static_cast<float>(widest + kSlack);
}

ShadingTerms shadingTerms(const LightState& state, bool lit, bool colourMaterial)
{
  ShadingTerms terms;
  const Vec4& l = state.lightPosition;
  // Only the light position's xyz is used: a directional light. The halfway vector assumes the
  // viewer along +z.
  terms.lightDirection = normalised(l[0], l[1], l[2]);
  const auto& d = terms.lightDirection;
  terms.halfway = normalised(d[0], d[1], d[2] + 1.0);
  terms.shininess = state.shininess;
  // Unlit: the colour's rgb passes through the base factor, and its alpha reaches the output
  // through the diffuse alpha factor.
  if (!lit) {
    terms.baseFactor = {1.0f, 1.0f, 1.0f, 0.0f};
    terms.diffuseFactor = {0.0f, 0.0f, 0.0f, 1.0f};
    return terms;
  }
  const Vec4 ambientLight = plus(state.modelAmbient, state.lightAmbient);
  const Vec4 specular = times(state.materialSpecular, state.lightSpecular);
  terms.specular = {specular[0], specular[1], specular[2]};
  terms.baseConstant = state.materialEmission;
  // The vertex colour stands in for the material's ambient and diffuse. Diffuse alpha factor 1
  // makes the colour's alpha the output's.
  if (colourMaterial) {
    terms.baseFactor = ambientLight;
    terms.diffuseFactor = state.lightDiffuse;
    terms.diffuseFactor[3] = 1.0f;
  } else {
    terms.baseConstant = plus(terms.baseConstant, times(state.materialAmbient, ambientLight));
    terms.diffuseConstant = times(state.materialDiffuse, state.lightDiffuse);
    terms.diffuseConstant[3] = state.materialDiffuse[3];
  }
  // The shader reads only the base's rgb; the output alpha comes from the diffuse term alone.
  terms.baseConstant[3] = 0.0f;
  terms.baseFactor[3] = 0.0f;
  return terms;
}

} // namespace tarvek
