// GLSL texts of the sphere and cylinder impostors and the line bonds.
#include "scene/shape_shaders.h"

namespace tarvek {
namespace {

const char kHeader[] = "#version 330 compatibility\n";
// Variants: a parallel projection along the eye's z axis, as glOrtho makes,
// whose rays share that direction and keep w; spheres as point sprites;
// fog. A software GL runs both sides of a branch, so what a draw does not
// need is left out of its program rather than skipped.
const char kParallel[] = "#define PARALLEL 1\n";
const char kPoints[] = "#define POINTS 1\n";
const char kFog[] = "#define FOG 1\n";

// Each sphere and cylinder is drawn over its outline on screen: the
// rectangle around the screen projection of its bounding box, along the
// screen axes or for a cylinder along its projected axis, so an oblique bond
// covers few pixels it does not hit. The outline is a quad (two
// triangles), or a point sprite, one vertex, where every shape of the draw
// fits the largest point (POINTS): then along the screen axes, as the
// point's square holds it. The fragment shader casts the pixel's ray at the
// shape, so the pixels drawn are those of the shape either way.
const char kOutline[] =
  "uniform vec2 viewSize;\n"
  // For a parallel projection: the pixels an eye-space offset moves a
  // point across x and across y.
  "vec3 pixelsAcrossX() { return vec3(gl_ProjectionMatrix[0][0], gl_ProjectionMatrix[1][0], gl_ProjectionMatrix[2][0]) * (0.5 * viewSize.x); }\n"
  "vec3 pixelsAcrossY() { return vec3(gl_ProjectionMatrix[0][1], gl_ProjectionMatrix[1][1], gl_ProjectionMatrix[2][1]) * (0.5 * viewSize.y); }\n"
  // The rectangle lo..hi in pixels from the viewport's centre, in the
  // directions along and its normal.
  "struct Outline { vec2 lo; vec2 hi; vec2 along; };\n"
  // The outline of a box with corners c0 or c1 plus or minus ex and ey
  // (clip space).
  "Outline boxOutline(vec4 c0, vec4 c1, vec4 ex, vec4 ey, vec2 along)\n"
  "{\n"
  "  vec2 halfSize = 0.5 * viewSize;\n"
  "  vec2 across = vec2(-along.y, along.x);\n"
  "  Outline o = Outline(vec2(1e30), vec2(-1e30), along);\n"
  "  bool behind = false;\n"
  "  bool beyond = false;\n"
  "  for (int i = 0; i < 8; ++i) {\n"
  "    vec4 p = ((i & 4) != 0 ? c1 : c0) + ((i & 1) != 0 ? ex : -ex) + ((i & 2) != 0 ? ey : -ey);\n"
  "    behind = behind || p.w <= 0.0;\n"
  "    beyond = beyond || p.z >= -p.w;\n"
  "    vec2 s = p.xy / p.w * halfSize;\n"
  "    vec2 q = vec2(dot(s, along), dot(s, across));\n"
  "    o.lo = min(o.lo, q);\n"
  "    o.hi = max(o.hi, q);\n"
  "  }\n"
  // A box reaching behind the eye may cover any pixel; one wholly nearer
  // than the near plane none: an empty outline past the view's corner.
  "  if (behind)\n"
  "    o = Outline(-halfSize, halfSize, vec2(1.0, 0.0));\n"
  "  if (!beyond)\n"
  "    o = Outline(2.0 * halfSize, 2.0 * halfSize, vec2(1.0, 0.0));\n"
  "  return o;\n"
  "}\n"
  "#ifdef POINTS\n"
  "int shapeIndex() { return gl_VertexID; }\n"
  // The square point over the part of the outline (along the screen axes)
  // inside the viewport, so that the point's centre is never clipped.
  "void place(Outline o)\n"
  "{\n"
  "  vec2 halfSize = 0.5 * viewSize;\n"
  "  vec2 lo = max(o.lo, -halfSize);\n"
  "  vec2 hi = min(o.hi, halfSize);\n"
  "  if (any(lessThanEqual(hi, lo))) {\n"
  "    gl_Position = vec4(2.0, 2.0, 2.0, 1.0);\n"
  "    gl_PointSize = 1.0;\n"
  "    return;\n"
  "  }\n"
  "  gl_PointSize = max(hi.x - lo.x, hi.y - lo.y) + 0.5;\n"
  "  gl_Position = vec4(0.5 * (lo + hi) / halfSize, 0.0, 1.0);\n"
  "}\n"
  "#else\n"
  "int shapeIndex() { return gl_VertexID >> 2; }\n"
  // Vertex 4 k + j is corner j of shape k's quad. A shape's side may touch
  // its outline, as a bond lying across the view does: a sixty-fourth of a
  // pixel more keeps the pixels there that the ray meets, which the GL's
  // snapping of the corners to its sub-pixel grid would otherwise lose at
  // random; a point's square holds them all the same.
  "void place(Outline o)\n"
  "{\n"
  "  o.lo -= 1.0 / 64.0;\n"
  "  o.hi += 1.0 / 64.0;\n"
  "  vec2 q = mix(o.lo, o.hi, vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1));\n"
  "  vec2 across = vec2(-o.along.y, o.along.x);\n"
  "  gl_Position = vec4((q.x * o.along + q.y * across) / (0.5 * viewSize), 0.0, 1.0);\n"
  "}\n"
  "#endif\n";

// Lighting by light 1, a directional light with the viewer at infinity, as
// the fixed-function pipeline lights a front face, and linear fog by eye
// depth. The parts that are the same for every pixel of a draw come as
// uniforms; what depends on a shape's colour is worked out once per vertex:
// its base (emission and ambient) and diffuse colours are constant + colour
// x factor, which covers colour material on and off and unlit drawing
// (base factor 1, the rest 0).
const char kShadingTerms[] =
  "uniform vec4 baseConstant;\n"
  "uniform vec4 baseFactor;\n"
  "uniform vec4 diffuseConstant;\n"
  "uniform vec4 diffuseFactor;\n"
  "flat out vec3 shadeBase;\n"
  "flat out vec4 shadeDiffuse;\n"
  "void prepareShading(vec4 colour)\n"
  "{\n"
  "  shadeBase = baseConstant.rgb + colour.rgb * baseFactor.rgb;\n"
  "  shadeDiffuse = diffuseConstant + colour * diffuseFactor;\n"
  "}\n";

const char kShading[] =
  "uniform vec3 lightDirection;\n"
  "uniform vec3 halfway;\n"
  "uniform vec3 specularColour;\n"
  "uniform float shininess;\n"
  "flat in vec3 shadeBase;\n"
  "flat in vec4 shadeDiffuse;\n"
  "vec4 fogged(vec3 c, vec3 p)\n"
  "{\n"
  "#ifdef FOG\n"
  "  c = mix(gl_Fog.color.rgb, clamp(c, 0.0, 1.0), clamp((gl_Fog.end - abs(p.z)) * gl_Fog.scale, 0.0, 1.0));\n"
  "#endif\n"
  "  return vec4(c, shadeDiffuse.a);\n"
  "}\n"
  // n: the unit normal at eye-space point p.
  "vec4 shade(vec3 n, vec3 p)\n"
  "{\n"
  "  float nl = max(dot(n, lightDirection), 0.0);\n"
  "  vec3 c = shadeBase + shadeDiffuse.rgb * nl;\n"
  "  if (nl > 0.0)\n"
  "    c += specularColour * pow(max(dot(n, halfway), 0.0), shininess);\n"
  "  return fogged(c, p);\n"
  "}\n"
  // A line has no normal: it is lit as a surface facing the light, without
  // the highlight.
  "vec4 shadeFacing(vec3 p) { return fogged(shadeBase + shadeDiffuse.rgb, p); }\n";

// The pixel's ray in eye space from the near to the far plane, and the
// depth of the point a fraction t along it. The near point of window pixel
// (x, y) is rayOrigin + x rayStepX + y rayStepY in homogeneous eye
// coordinates, the far point that plus rayReach: the inverse projection
// and viewport, linear in the window coordinates.
const char kRay[] =
  "uniform vec4 rayOrigin;\n"
  "uniform vec4 rayStepX;\n"
  "uniform vec4 rayStepY;\n"
  "uniform vec4 rayReach;\n"
  "float nearW;\n"
  "float farW;\n"
  // The direction is not of unit length: t runs from 0 at the near plane to
  // 1 at the far one.
  "void castRay(out vec3 origin, out vec3 direction)\n"
  "{\n"
  "#ifdef PARALLEL\n"
  // Along the eye's z axis, so the ray's zeros drop out of the arithmetic.
  "  origin = vec3(rayOrigin.x + gl_FragCoord.x * rayStepX.x, rayOrigin.y + gl_FragCoord.y * rayStepY.y, rayOrigin.z);\n"
  "  direction = vec3(0.0, 0.0, rayReach.z);\n"
  "#else\n"
  "  vec4 nearH = rayOrigin + gl_FragCoord.x * rayStepX + gl_FragCoord.y * rayStepY;\n"
  "  vec4 farH = nearH + rayReach;\n"
  "  nearW = nearH.w;\n"
  "  farW = farH.w;\n"
  "  origin = nearH.xyz / nearW;\n"
  "  direction = farH.xyz / farW - origin;\n"
  "#endif\n"
  "}\n"
  // Normalised depth runs from -1 to 1 along the ray, linearly in t for a
  // parallel projection; in perspective by the ratio of the ends' w.
  "void writeDepth(float t)\n"
  "{\n"
  "  if (t > 1.0)\n"
  "    discard;\n"
  "#ifdef PARALLEL\n"
  "  float z = 2.0 * t - 1.0;\n"
  "#else\n"
  "  float z = (t * nearW - (1.0 - t) * farW) / ((1.0 - t) * farW + t * nearW);\n"
  "#endif\n"
  "  gl_FragDepth = (gl_DepthRange.diff * z + gl_DepthRange.near + gl_DepthRange.far) * 0.5;\n"
  "}\n";

// The records are read from a buffer texture, a sphere's as five 32-bit
// words, a cylinder's or line's as two texels of four words: one or four
// vertices per shape, or two per line, with no vertex attributes. Instanced
// draws cost a software GL far more per shape, and its vertex work is
// single-threaded: few vertices per shape.
const char kRecords[] =
    "uniform usamplerBuffer records;\n"
    "float recordFloat(int i) { return uintBitsToFloat(texelFetch(records, i).r); }\n"
    "vec3 recordPoint(int i) { return vec3(recordFloat(i), recordFloat(i + 1), recordFloat(i + 2)); }\n"
    "vec4 colourOf(uint u) { return vec4(uvec4(u, u >> 8u, u >> 16u, u >> 24u) & 0xFFu) / 255.0; }\n"
    "vec4 recordColour(int i) { return colourOf(texelFetch(records, i).r); }\n"
    // A cylinder or line record as two texels of four words.
    "void bondRecord(int k, out vec3 start, out vec3 end, out float radius, out vec4 colour)\n"
    "{\n"
    "  uvec4 a = texelFetch(records, 2 * k);\n"
    "  uvec4 b = texelFetch(records, 2 * k + 1);\n"
    "  start = uintBitsToFloat(a.xyz);\n"
    "  end = uintBitsToFloat(uvec3(a.w, b.xy));\n"
    "  radius = uintBitsToFloat(b.z);\n"
    "  colour = colourOf(b.w);\n"
    "}\n"
    // The eye-space scale of the model-view matrix, for radii.
    "float modelScale() { return length(gl_ModelViewMatrix[0].xyz); }\n";

// Sphere records: centre, radius, colour (5 words).
const char kSphereVertex[] =
    "flat out vec4 sphere;\n"

    "void main()\n"
    "{\n"
    "  int base = shapeIndex() * 5;\n"
    "  vec4 c = gl_ModelViewMatrix * vec4(recordPoint(base), 1.0);\n"
    "  float radius = recordFloat(base + 3);\n"
    "  float r = radius * modelScale();\n"
    "  sphere = vec4(c.xyz / c.w, r);\n"
    "  prepareShading(recordColour(base + 4));\n"
    "#ifdef PARALLEL\n"
    "  vec2 halfSize = 0.5 * viewSize;\n"
    "  vec2 middle = (gl_ProjectionMatrix * c).xy * halfSize;\n"
    "  vec2 reach = r * vec2(length(pixelsAcrossX()), length(pixelsAcrossY()));\n"
    "  place(Outline(middle - reach, middle + reach, vec2(1.0, 0.0)));\n"
    "#else\n"
    "  place(boxOutline(gl_ProjectionMatrix * vec4(sphere.xyz - vec3(0.0, 0.0, r), 1.0),\n"
    "                   gl_ProjectionMatrix * vec4(sphere.xyz + vec3(0.0, 0.0, r), 1.0),\n"
    "                   gl_ProjectionMatrix * vec4(r, 0.0, 0.0, 0.0), gl_ProjectionMatrix * vec4(0.0, r, 0.0, 0.0),\n"
    "                   vec2(1.0, 0.0)));\n"
    "#endif\n"
    "}\n";

const char kSphereFragment[] =
    "flat in vec4 sphere;\n"

    "void main()\n"
    "{\n"
    "  vec3 o, d;\n"
    "  castRay(o, d);\n"
    "  vec3 oc = o - sphere.xyz;\n"
    "  float a = dot(d, d);\n"
    // From the ray's point nearest the centre, so that the sphere's edge is
    // not lost in the rounding of terms as large as the view is deep.
    "  float t0 = -dot(oc, d) / a;\n"
    "  vec3 q = oc + t0 * d;\n"
    "  float h = sphere.w * sphere.w - dot(q, q);\n"
    "  if (h < 0.0)\n"
    "    discard;\n"
    "  float t = t0 - sqrt(h / a);\n"
    // The front cut away by the near plane leaves nothing, as for a closed
    // mesh whose back faces are culled.
    "  if (t < 0.0)\n"
    "    discard;\n"
    "  writeDepth(t);\n"
    "  vec3 p = o + t * d;\n"
    "  gl_FragColor = shade((p - sphere.xyz) / sphere.w, p);\n"
    "}\n";

const char kCylinderVertex[] =
    "flat out vec3 cylinderStart;\n"
    "flat out vec4 cylinderEnd;\n"

    "void main()\n"
    "{\n"
    "  vec3 start, end;\n"
    "  float radius;\n"
    "  vec4 colour;\n"
    "  bondRecord(shapeIndex(), start, end, radius, colour);\n"
    "  vec4 a = gl_ModelViewMatrix * vec4(start, 1.0);\n"
    "  vec4 b = gl_ModelViewMatrix * vec4(end, 1.0);\n"
    "  float cylinderRadius = radius * modelScale();\n"
    "  cylinderStart = a.xyz / a.w;\n"
    "  cylinderEnd = vec4(b.xyz / b.w, cylinderRadius);\n"
    "  prepareShading(colour);\n"
    // Seen in parallel, a capped cylinder lies within the rectangle around
    // its projected axis widened by its radius.
    "#ifdef PARALLEL\n"
    "  vec2 halfSize = 0.5 * viewSize;\n"
    "  vec2 s0 = (gl_ProjectionMatrix * a).xy * halfSize;\n"
    "  vec2 s1 = (gl_ProjectionMatrix * b).xy * halfSize;\n"
    // A point: the axis widened by the radius's reach across x and y.
    "#ifdef POINTS\n"
    "  vec2 reach = cylinderRadius * vec2(length(pixelsAcrossX()), length(pixelsAcrossY()));\n"
    "  place(Outline(min(s0, s1) - reach, max(s0, s1) + reach, vec2(1.0, 0.0)));\n"
    "#else\n"
    "  vec2 axisOnScreen = s1 - s0;\n"
    "  vec2 along = dot(axisOnScreen, axisOnScreen) > 1e-6 ? normalize(axisOnScreen) : vec2(1.0, 0.0);\n"
    "  vec2 across = vec2(-along.y, along.x);\n"
    // How far the radius reaches on screen in either direction.
    "  vec2 w = cylinderRadius * vec2(length(along.x * pixelsAcrossX() + along.y * pixelsAcrossY()),\n"
    "                                 length(across.x * pixelsAcrossX() + across.y * pixelsAcrossY()));\n"
    "  float a0 = dot(s0, along);\n"
    "  float a1 = dot(s1, along);\n"
    "  float side = dot(s0, across);\n"
    "  place(Outline(vec2(min(a0, a1) - w.x, side - w.y), vec2(max(a0, a1) + w.x, side + w.y), along));\n"
    "#endif\n"
    "#else\n"
    "  vec3 axis = normalize(cylinderEnd.xyz - cylinderStart);\n"
    // The box's sides face across the projected axis and along the view,
    // so its outline on screen is hardly wider than the cylinder's; seen
    // end on, along the screen axes.
    "  bool ortho = gl_ProjectionMatrix[2][3] == 0.0;\n"
    "  vec3 view = ortho ? vec3(0.0, 0.0, 1.0) : normalize(cylinderStart + cylinderEnd.xyz);\n"
    "  vec3 across = cross(axis, view);\n"
    "  if (dot(across, across) < 1e-6)\n"
    "    across = cross(axis, vec3(0.0, 1.0, 0.0));\n"
    "  vec3 u = normalize(across) * cylinderRadius;\n"
    "  vec3 v = cross(axis, u);\n"
    "  vec4 c0 = gl_ProjectionMatrix * vec4(cylinderStart, 1.0);\n"
    "  vec4 c1 = gl_ProjectionMatrix * vec4(cylinderEnd.xyz, 1.0);\n"
    "  vec2 along = vec2(1.0, 0.0);\n"
    "#ifndef POINTS\n"
    "  if (c0.w > 0.0 && c1.w > 0.0) {\n"
    "    vec2 onScreen = (c1.xy / c1.w - c0.xy / c0.w) * viewSize;\n"
    "    if (dot(onScreen, onScreen) > 1e-6)\n"
    "      along = normalize(onScreen);\n"
    "  }\n"
    "#endif\n"
    "  place(boxOutline(c0, c1, gl_ProjectionMatrix * vec4(u, 0.0), gl_ProjectionMatrix * vec4(v, 0.0), along));\n"
    "#endif\n"
    "}\n";

// The side is hit where the ray's distance from the axis is the radius
// between the two ends; otherwise a cap may be hit within the radius.
const char kCylinderFragment[] =
    "flat in vec3 cylinderStart;\n"
    "flat in vec4 cylinderEnd;\n"

    "void main()\n"
    "{\n"
    "  vec3 o, d;\n"
    "  castRay(o, d);\n"
    // From the ray's point nearest the middle, as for the sphere.
    "  float t0 = -dot(o - 0.5 * (cylinderStart + cylinderEnd.xyz), d) / dot(d, d);\n"
    "  o += t0 * d;\n"
    "  float cylinderRadius = cylinderEnd.w;\n"
    "  vec3 axis = cylinderEnd.xyz - cylinderStart;\n"
    "  vec3 oa = o - cylinderStart;\n"
    "  float aa = dot(axis, axis);\n"
    "  float ad = dot(axis, d);\n"
    "  float ao = dot(axis, oa);\n"
    "  float qa = aa * dot(d, d) - ad * ad;\n"
    "  float qb = aa * dot(oa, d) - ao * ad;\n"
    "  float qc = aa * dot(oa, oa) - ao * ao - cylinderRadius * cylinderRadius * aa;\n"
    "  float h = qb * qb - qa * qc;\n"
    "  if (h < 0.0)\n"
    "    discard;\n"
    "  h = sqrt(h);\n"
    "  float t = (-qb - h) / qa;\n"
    "  float along = ao + t * ad;\n"
    // Either normal is of unit length: the hit lies one radius from the
    // axis, or the cap faces along it.
    "  vec3 n;\n"
    "  if (along > 0.0 && along < aa) {\n"
    "    n = (oa + t * d - axis * (along / aa)) / cylinderRadius;\n"
    "  } else {\n"
    "    t = ((along < 0.0 ? 0.0 : aa) - ao) / ad;\n"
    "    if (abs(qb + qa * t) >= h)\n"
    "      discard;\n"
    "    n = axis * (along < 0.0 ? -1.0 : 1.0) / sqrt(aa);\n"
    "  }\n"
    "  vec3 p = o + t * d;\n"
    "  t += t0;\n"
    "  if (t < 0.0)\n"
    "    discard;\n"
    "  writeDepth(t);\n"
    "  gl_FragColor = shade(n, p);\n"
    "}\n";

const char kLineVertex[] =

    "out vec3 eyePoint;\n"
    "void main()\n"
    "{\n"
    "  vec3 start, end;\n"
    "  float radius;\n"
    "  vec4 colour;\n"
    "  bondRecord(gl_VertexID >> 1, start, end, radius, colour);\n"
    "  vec4 p = gl_ModelViewMatrix * vec4((gl_VertexID & 1) == 0 ? start : end, 1.0);\n"
    "  eyePoint = p.xyz / p.w;\n"
    "  prepareShading(colour);\n"
    "  gl_Position = gl_ProjectionMatrix * p;\n"
    "}\n";

const char kLineFragment[] =

    "in vec3 eyePoint;\n"
    "void main()\n"
    "{\n"
    "  gl_FragColor = shadeFacing(eyePoint);\n"
    "}\n";

} // namespace

ShaderVariant neededVariant(GlShape shape, const ShaderVariant& asked)
{
  return {asked.parallel && shape != GlShape::Lines, asked.points && shape != GlShape::Lines, asked.fog};
}

ShaderTexts shapeShaders(GlShape shape, const ShaderVariant& asked)
{
  const ShaderVariant variant = neededVariant(shape, asked);
  const char* parallel = variant.parallel ? kParallel : "";
  const char* points = variant.points ? kPoints : "";
  const char* fog = variant.fog ? kFog : "";
  switch (shape) {
  case GlShape::Spheres:
    return {{kHeader, parallel, points, kRecords, kShadingTerms, kOutline, kSphereVertex},
            {kHeader, parallel, fog, kShading, kRay, kSphereFragment}};
  case GlShape::Cylinders:
    return {{kHeader, parallel, points, kRecords, kShadingTerms, kOutline, kCylinderVertex},
            {kHeader, parallel, fog, kShading, kRay, kCylinderFragment}};
  case GlShape::Lines:
    break;
  }
  return {{kHeader, kRecords, kShadingTerms, kLineVertex}, {kHeader, fog, kShading, kLineFragment}};
}

} // namespace tarvek
