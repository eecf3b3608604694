// The GLSL programs that draw the scene's spheres, cylinders and lines from their instance records.
#pragma once

#include "scene/gl_api.h"

#include <vector>

namespace tarvek {

// Vertex and fragment shader texts, GLSL 3.30 in the compatibility profile:
// they read the fixed-function matrices and fog parameters, so the rest of
// the view sets them as it always has.
//
// The records come from the buffer texture bound to the sampler "records":
// GL_R32UI for spheres, GL_RGBA32UI for cylinders and lines. Vertex 4 k + j
// is corner j (0..3) of shape k, drawn as triangles 0 1 2 and 2 1 3, or
// vertex k is shape k's point; vertices 2 k and 2 k + 1 are the ends of
// line k. Other uniforms: viewSize (the viewport in pixels), the
// pixel rays (PixelRays: rayOrigin, rayStepX, rayStepY, rayReach) and the
// shading terms (ShadingTerms: lightDirection, halfway, specularColour,
// shininess, baseConstant, baseFactor, diffuseConstant, diffuseFactor).
// Each shader is the concatenation of its parts.
struct ShaderTexts {
  std::vector<const char*> vertex;
  std::vector<const char*> fragment;
};

// parallel: for a parallel projection along the eye's z axis
// (parallelProjection); points: spheres or cylinders drawn as point
// sprites (GL_POINTS, program point size and point sprites on), one vertex
// each; fog: linear fog by the GL's fog state. Lines are drawn the same in
// either projection and never as points.
struct ShaderVariant {
  bool parallel = false;
  bool points = false;
  bool fog = false;
};

// The variant a draw of shape is made with, whatever was asked: parallel
// and fog kept, except that lines ignore the projection and are never
// points. Programs are built and chosen by it.
ShaderVariant neededVariant(GlShape shape, const ShaderVariant& asked);

ShaderTexts shapeShaders(GlShape shape, const ShaderVariant& variant);

} // namespace tarvek
