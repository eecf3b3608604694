// GLSL texts of the sphere and cylinder impostors and the line bonds.
#include "scene/shape_shaders.h"

namespace tarvek {
namespace {

const char kHeader[] = "#version 330 compatibility\n";

// Each sphere and cylinder is one quad (two triangles) around the screen
// projection of its bounding box: a rectangle along the screen axes, or for
// a cylinder along its projected axis, so an oblique bond covers few pixels
// it does not hit. The fragment shader casts the pixel's ray at the shape.
// The ray runs from the near to the far plane; the eye-space points of a
// plane are linear in screen space, so both ends interpolate exactly
// without perspective.
const char kCoverBox[] =
  "uniform vec2 viewSize;\n"
  "noperspective out vec3 nearPoint;\n"
  "noperspective out vec3 farPoint;\n"
  // Box corners c0 or c1 plus or minus ex and ey (clip space); along: the
  // rectangle's first direction in pixels, (1, 0) for the screen axes.
  "void coverBox(vec4 c0, vec4 c1, vec4 ex, vec4 ey, vec2 along, int corner)\n"
  "{\n"
  "  vec2 halfSize = 0.5 * viewSize;\n"
  "  vec2 across = vec2(-along.y, along.x);\n"
  "  vec2 lo = vec2(1e30);\n"
  "  vec2 hi = vec2(-1e30);\n"
  "  bool behind = false;\n"
  "  for (int i = 0; i < 8; ++i) {\n"
  "    vec4 p = ((i & 4) != 0 ? c1 : c0) + ((i & 1) != 0 ? ex : -ex) + ((i & 2) != 0 ? ey : -ey);\n"
  "    behind = behind || p.w <= 0.0;\n"
  "    vec2 s = p.xy / p.w * halfSize;\n"
  "    vec2 q = vec2(dot(s, along), dot(s, across));\n"
  "    lo = min(lo, q);\n"
  "    hi = max(hi, q);\n"
  "  }\n"
  // A box reaching behind the eye may cover any pixel.
  "  if (behind) {\n"
  "    along = vec2(1.0, 0.0);\n"
  "    across = vec2(0.0, 1.0);\n"
  "    lo = -halfSize;\n"
  "    hi = halfSize;\n"
  "  }\n"
  "  vec2 q = mix(lo, hi, vec2(corner & 1, corner >> 1));\n"
  "  vec2 ndc = (q.x * along + q.y * across) / halfSize;\n"
  "  gl_Position = vec4(ndc, 0.0, 1.0);\n"
  "  vec4 nearH = gl_ProjectionMatrixInverse * vec4(ndc, -1.0, 1.0);\n"
  "  vec4 farH = gl_ProjectionMatrixInverse * vec4(ndc, 1.0, 1.0);\n"
  "  nearPoint = nearH.xyz / nearH.w;\n"
  "  farPoint = farH.xyz / farH.w;\n"
  "}\n";

// Fixed-function lighting by light 1, a directional light with the viewer
// at infinity, the colour as the material's ambient and diffuse colour, and
// linear fog by eye depth. What is the same for every pixel of a shape is
// worked out once per vertex.
const char kLightVertex[] =
  "uniform bool lit;\n"
  "uniform bool colourMaterial;\n"
  "flat out vec3 shadeBase;\n"
  "flat out vec3 shadeDiffuse;\n"
  "flat out vec3 shadeSpecular;\n"
  "flat out float shadeAlpha;\n"
  "flat out vec3 lightDirection;\n"
  "flat out vec3 halfway;\n"
  "void prepareShading(vec4 colour)\n"
  "{\n"
  "  lightDirection = normalize(gl_LightSource[1].position.xyz);\n"
  "  halfway = normalize(lightDirection + vec3(0.0, 0.0, 1.0));\n"
  "  if (!lit) {\n"
  "    shadeBase = colour.rgb;\n"
  "    shadeDiffuse = vec3(0.0);\n"
  "    shadeSpecular = vec3(0.0);\n"
  "    shadeAlpha = colour.a;\n"
  "    return;\n"
  "  }\n"
  "  vec4 ambient = colourMaterial ? colour : gl_FrontMaterial.ambient;\n"
  "  vec4 diffuse = colourMaterial ? colour : gl_FrontMaterial.diffuse;\n"
  "  shadeBase = (gl_FrontMaterial.emission + ambient * (gl_LightModel.ambient + gl_LightSource[1].ambient)).rgb;\n"
  "  shadeDiffuse = (diffuse * gl_LightSource[1].diffuse).rgb;\n"
  "  shadeSpecular = (gl_FrontMaterial.specular * gl_LightSource[1].specular).rgb;\n"
  "  shadeAlpha = diffuse.a;\n"
  "}\n";

// n: the unit normal at eye-space point p; a line has none and is lit as a
// surface facing the light, without the highlight.
const char kShading[] =
  "uniform bool fogOn;\n"
  "flat in vec3 shadeBase;\n"
  "flat in vec3 shadeDiffuse;\n"
  "flat in vec3 shadeSpecular;\n"
  "flat in float shadeAlpha;\n"
  "flat in vec3 lightDirection;\n"
  "flat in vec3 halfway;\n"
  "vec4 shade(vec3 n, vec3 p, bool highlight)\n"
  "{\n"
  "  float nl = highlight ? max(dot(n, lightDirection), 0.0) : 1.0;\n"
  "  vec3 c = shadeBase + shadeDiffuse * nl;\n"
  "  if (highlight && nl > 0.0)\n"
  "    c += shadeSpecular * pow(max(dot(n, halfway), 0.0), gl_FrontMaterial.shininess);\n"
  "  c = clamp(c, 0.0, 1.0);\n"
  "  if (fogOn)\n"
  "    c = mix(gl_Fog.color.rgb, c, clamp((gl_Fog.end - abs(p.z)) * gl_Fog.scale, 0.0, 1.0));\n"
  "  return vec4(c, shadeAlpha);\n"
  "}\n";

// The pixel's ray in eye space, and the depth of the surface point it hits.
const char kRay[] =
  "noperspective in vec3 nearPoint;\n"
  "noperspective in vec3 farPoint;\n"
  // The direction is not of unit length: t runs from 0 at the near plane to
  // 1 at the far one.
  "void castRay(out vec3 origin, out vec3 direction)\n"
  "{\n"
  "  origin = nearPoint;\n"
  "  direction = farPoint - nearPoint;\n"
  "}\n"
  "void writeDepth(vec3 p)\n"
  "{\n"
  "  vec4 clip = gl_ProjectionMatrix * vec4(p, 1.0);\n"
  "  float z = clip.z / clip.w;\n"
  "  if (z > 1.0)\n"
  "    discard;\n"
  "  gl_FragDepth = (gl_DepthRange.diff * z + gl_DepthRange.near + gl_DepthRange.far) * 0.5;\n"
  "}\n";

// The records are read from a buffer texture, a sphere's as five 32-bit
// words, a cylinder's or line's as two texels of four words: four
// vertices (two indexed triangles) per shape, or two per line, with no
// vertex attributes. Instanced draws cost a software GL far more per shape, and
// its vertex work is single-threaded: few vertices per shape.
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
    "float modelScale() { return length(gl_ModelViewMatrix[0].xyz); }\n"
    // The quad corner (0..3) of a vertex of a shape's four.
    "int quadCorner() { return gl_VertexID & 3; }\n";

// Sphere records: centre, radius, colour (5 words).
const char kSphereVertex[] =
    "flat out vec3 sphereCentre;\n"
    "flat out float sphereRadius;\n"

    "void main()\n"
    "{\n"
    "  int base = (gl_VertexID >> 2) * 5;\n"
    "  vec4 c = gl_ModelViewMatrix * vec4(recordPoint(base), 1.0);\n"
    "  sphereCentre = c.xyz / c.w;\n"
    "  sphereRadius = recordFloat(base + 3) * modelScale();\n"
    "  prepareShading(recordColour(base + 4));\n"
    "  float r = sphereRadius;\n"
    "  coverBox(gl_ProjectionMatrix * vec4(sphereCentre - vec3(0.0, 0.0, r), 1.0),\n"
    "           gl_ProjectionMatrix * vec4(sphereCentre + vec3(0.0, 0.0, r), 1.0),\n"
    "           gl_ProjectionMatrix * vec4(r, 0.0, 0.0, 0.0), gl_ProjectionMatrix * vec4(0.0, r, 0.0, 0.0),\n"
    "           vec2(1.0, 0.0), quadCorner());\n"
    "}\n";

const char kSphereFragment[] =
    "flat in vec3 sphereCentre;\n"
    "flat in float sphereRadius;\n"

    "void main()\n"
    "{\n"
    "  vec3 o, d;\n"
    "  castRay(o, d);\n"
    "  vec3 oc = o - sphereCentre;\n"
    "  float a = dot(d, d);\n"
    "  float b = dot(oc, d);\n"
    "  float h = b * b - a * (dot(oc, oc) - sphereRadius * sphereRadius);\n"
    "  if (h < 0.0)\n"
    "    discard;\n"
    "  float t = (-b - sqrt(h)) / a;\n"
    // The front cut away by the near plane leaves nothing, as for a closed
    // mesh whose back faces are culled.
    "  if (t < 0.0)\n"
    "    discard;\n"
    "  vec3 p = o + t * d;\n"
    "  writeDepth(p);\n"
    "  gl_FragColor = shade((p - sphereCentre) / sphereRadius, p, true);\n"
    "}\n";

const char kCylinderVertex[] =
    "flat out vec3 cylinderStart;\n"
    "flat out vec3 cylinderEnd;\n"
    "flat out float cylinderRadius;\n"

    "void main()\n"
    "{\n"
    "  vec3 start, end;\n"
    "  float radius;\n"
    "  vec4 colour;\n"
    "  bondRecord(gl_VertexID >> 2, start, end, radius, colour);\n"
    "  vec4 a = gl_ModelViewMatrix * vec4(start, 1.0);\n"
    "  vec4 b = gl_ModelViewMatrix * vec4(end, 1.0);\n"
    "  cylinderStart = a.xyz / a.w;\n"
    "  cylinderEnd = b.xyz / b.w;\n"
    "  cylinderRadius = radius * modelScale();\n"
    "  prepareShading(colour);\n"
    "  vec3 axis = normalize(cylinderEnd - cylinderStart);\n"
    // The box's sides face across the projected axis and along the view,
    // so its outline on screen is hardly wider than the cylinder's; seen
    // end on, along the screen axes.
    "  bool ortho = gl_ProjectionMatrix[2][3] == 0.0;\n"
    "  vec3 view = ortho ? vec3(0.0, 0.0, 1.0) : normalize(cylinderStart + cylinderEnd);\n"
    "  vec3 across = cross(axis, view);\n"
    "  if (dot(across, across) < 1e-6)\n"
    "    across = cross(axis, vec3(0.0, 1.0, 0.0));\n"
    "  vec3 u = normalize(across) * cylinderRadius;\n"
    "  vec3 v = cross(axis, u);\n"
    "  vec4 c0 = gl_ProjectionMatrix * vec4(cylinderStart, 1.0);\n"
    "  vec4 c1 = gl_ProjectionMatrix * vec4(cylinderEnd, 1.0);\n"
    "  vec2 along = vec2(1.0, 0.0);\n"
    "  if (c0.w > 0.0 && c1.w > 0.0) {\n"
    "    vec2 onScreen = (c1.xy / c1.w - c0.xy / c0.w) * viewSize;\n"
    "    if (dot(onScreen, onScreen) > 1e-6)\n"
    "      along = normalize(onScreen);\n"
    "  }\n"
    "  coverBox(c0, c1, gl_ProjectionMatrix * vec4(u, 0.0), gl_ProjectionMatrix * vec4(v, 0.0), along,\n"
    "           quadCorner());\n"
    "}\n";

// The side is hit where the ray's distance from the axis is the radius
// between the two ends; otherwise a cap may be hit within the radius.
const char kCylinderFragment[] =
    "flat in vec3 cylinderStart;\n"
    "flat in vec3 cylinderEnd;\n"
    "flat in float cylinderRadius;\n"

    "void main()\n"
    "{\n"
    "  vec3 o, d;\n"
    "  castRay(o, d);\n"
    "  vec3 axis = cylinderEnd - cylinderStart;\n"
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
    "  vec3 n;\n"
    "  if (along > 0.0 && along < aa) {\n"
    "    n = (oa + t * d - axis * (along / aa)) / cylinderRadius;\n"
    "  } else {\n"
    "    t = ((along < 0.0 ? 0.0 : aa) - ao) / ad;\n"
    "    if (abs(qb + qa * t) >= h)\n"
    "      discard;\n"
    "    n = axis * (along < 0.0 ? -1.0 : 1.0) / sqrt(aa);\n"
    "  }\n"
    "  if (t < 0.0)\n"
    "    discard;\n"
    "  vec3 p = o + t * d;\n"
    "  writeDepth(p);\n"
    "  gl_FragColor = shade(normalize(n), p, true);\n"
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
    "  gl_FragColor = shade(vec3(0.0, 0.0, 1.0), eyePoint, false);\n"
    "}\n";

} // namespace

ShaderTexts sphereShaders()
{
  return {{kHeader, kRecords, kCoverBox, kLightVertex, kSphereVertex}, {kHeader, kShading, kRay, kSphereFragment}};
}

ShaderTexts cylinderShaders()
{
  return {{kHeader, kRecords, kCoverBox, kLightVertex, kCylinderVertex}, {kHeader, kShading, kRay, kCylinderFragment}};
}

ShaderTexts lineShaders() { return {{kHeader, kRecords, kLightVertex, kLineVertex}, {kHeader, kShading, kLineFragment}}; }

} // namespace tarvek
