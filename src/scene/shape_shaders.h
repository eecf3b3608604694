// The GLSL programs that draw the scene's spheres, cylinders and lines from their instance records.
#pragma once

#include <vector>

namespace tarvek {

// Vertex and fragment shader texts, GLSL 3.30 in the compatibility profile:
// they read the fixed-function matrices, light 1, the front material and
// the fog parameters, so the rest of the view sets them as it always has.
//
// The records come from the buffer texture bound to the sampler "records":
// GL_R32UI for spheres, GL_RGBA32UI for cylinders and lines. Vertex 4 k + j is corner j (0..3) of shape k,
// drawn as triangles 0 1 2 and 2 1 3; vertices 2 k and 2 k + 1 are the ends
// of line k. Other uniforms: viewSize (the viewport in pixels), lit,
// colourMaterial, fogOn (ShapeStyle).
// Each shader is the concatenation of its parts.
struct ShaderTexts {
  std::vector<const char*> vertex;
  std::vector<const char*> fragment;
};

ShaderTexts sphereShaders();
ShaderTexts cylinderShaders();
ShaderTexts lineShaders();

} // namespace tarvek
