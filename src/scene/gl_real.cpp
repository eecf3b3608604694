// The GL calls made on the system's GL and GLU, shapes drawn by GLSL programs from buffer objects.
#include "scene/gl_real.h"

#include "scene/scene_records.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include "scene/shape_shaders.h"
#include "scene/shape_uniforms.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <numeric>
#include <optional>
#include <vector>
#include <string>

namespace tarvek {
namespace {

GLenum capabilityEnum(GlCapability capability)
{
  switch (capability) {
  case GlCapability::DepthTest:
    return GL_DEPTH_TEST;
  case GlCapability::Light1:
    return GL_LIGHT1;
  case GlCapability::ColorMaterial:
    return GL_COLOR_MATERIAL;
  case GlCapability::Fog:
    return GL_FOG;
  }
  // Reached only for a value outside the enum.
  return GL_DEPTH_TEST;
}

GLenum lightParamEnum(GlLightParam param)
{
  switch (param) {
  case GlLightParam::Ambient:
    return GL_AMBIENT;
  case GlLightParam::Diffuse:
    return GL_DIFFUSE;
  case GlLightParam::Specular:
    return GL_SPECULAR;
  }
  return GL_DIFFUSE;
}

std::string infoLog(GLuint object, bool program)
{
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one character, so data() always points into a buffer even when the GL reports no log.
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  GLsizei written = 0;
  if (program)
    glGetProgramInfoLog(object, length, &written, log.data());
  else
    glGetShaderInfoLog(object, length, &written, log.data());
  // The length counted the terminating zero; the text ends in a line break.
  log.resize(static_cast<std::size_t>(std::clamp<GLsizei>(written, 0, std::max(length, 1))));
  while (!log.empty() && std::isspace(static_cast<unsigned char>(log.back())))
    log.pop_back();
  return log;
}

GLuint compileShader(GLenum type, const std::vector<const char*>& parts, std::string& log)
{
  const GLuint shader = glCreateShader(type);
  // Each part is its own zero-terminated string (lengths null), joined by the GL in order.
  glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    // The failure's text is appended, so the log can gather the reasons of several failed builds.
    log += infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// The program of both texts, 0 (with the reason in log) when either fails.
GLuint linkProgram(const ShaderTexts& texts, std::string& log)
{
  const GLuint vertex = compileShader(GL_VERTEX_SHADER, texts.vertex, log);
  // The fragment shader is compiled only if the vertex shader compiled, so the first failure is
  // the one logged.
  const GLuint fragment = vertex != 0 ? compileShader(GL_FRAGMENT_SHADER, texts.fragment, log) : 0;
  if (fragment == 0) {
    // Deleting name 0 is ignored by GL, so this also covers a vertex shader that never compiled.
    glDeleteShader(vertex);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Attached shaders are only flagged for deletion here; the GL frees them with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    log += infoLog(program, true);
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The overlap of two rectangles (x, y, width, height), empty as zero size.
std::array<GLint, 4> intersection(const std::array<GLint, 4>& a, const std::array<GLint, 4>& b)
{
  const GLint left = std::max(a[0], b[0]), bottom = std::max(a[1], b[1]);
  const GLint right = std::min(a[0] + a[2], b[0] + b[2]), top = std::min(a[1] + a[3], b[1] + b[3]);
  // Rectangles {0,0,100,100} and {50,50,100,100} give {50,50,50,50}; rectangles that do not touch
  // give a zero width or height.
  return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

// Matched as substrings of the GL's renderer string.
constexpr const char* kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"};

std::size_t recordSize(GlShape shape)
{
  // Any shape that is not a sphere, lines included, is taken to use cylinder records.
  return shape == GlShape::Spheres ? sizeof(SphereRecord) : sizeof(CylinderRecord);
}

// Light 1, the light model and the front material as the GL holds them now.
LightState lightState()
{
  // Read back from the GL so the shader's lighting follows whatever light1, material and
  // lightModelTwoSide last set.
  LightState state;
  glGetLightfv(GL_LIGHT1, GL_POSITION, state.lightPosition.data());
  glGetLightfv(GL_LIGHT1, GL_AMBIENT, state.lightAmbient.data());
  glGetLightfv(GL_LIGHT1, GL_DIFFUSE, state.lightDiffuse.data());
  glGetLightfv(GL_LIGHT1, GL_SPECULAR, state.lightSpecular.data());
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, state.modelAmbient.data());
  glGetMaterialfv(GL_FRONT, GL_EMISSION, state.materialEmission.data());
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, state.materialAmbient.data());
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, state.materialDiffuse.data());
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, state.materialSpecular.data());
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &state.shininess);
  return state;
}

} // namespace

std::uint32_t RealGl::genBuffer()
{
  // Stays 0 if the GL hands out no name.
  GLuint buffer = 0;
  glGenBuffers(1, &buffer);
  return buffer;
}

bool RealGl::bufferData(std::uint32_t buffer, const void* data, std::size_t bytes)
{
  // Errors pending from before are not this upload's.
  while (glGetError() != GL_NO_ERROR) {
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
  // The buffer is unbound again, so later GL calls do not see it bound.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // An error here, such as running out of memory, reports the upload as failed.
  return glGetError() == GL_NO_ERROR;
}

void RealGl::deleteBuffer(std::uint32_t buffer)
{
  const GLuint name = buffer;
  glDeleteBuffers(1, &name);
}

RealGl::Program& RealGl::program(GlShape shape, const ShaderVariant& asked)
{
  const ShaderVariant variant = neededVariant(shape, asked);
  // One slot per shape and variant: 8 × shape + 4 for parallel + 2 for points + 1 for fog.
  // Cylinders (1) with parallel projection and fog, as quads, use slot 8 + 4 + 1 = 13.
  Program& p = m_programs[8 * static_cast<std::size_t>(shape) + (variant.parallel ? 4 : 0) + (variant.points ? 2 : 0)
                          + (variant.fog ? 1 : 0)];
  // A build that failed is not tried again until releasePrograms clears the slot.
  if (p.tried)
    return p;
  p.tried = true;
  const ShaderTexts texts = shapeShaders(shape, variant);
  p.id = linkProgram(texts, m_programLog);
  // A failed link keeps id 0, which callers test before drawing.
  if (p.id == 0)
    return p;
  // A uniform the program does not use gets location -1, and the GL ignores uniform calls on -1.
  const auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.records = at("records");
  p.viewSize = at("viewSize");
  p.rayOrigin = at("rayOrigin");
  p.rayStepX = at("rayStepX");
  p.rayStepY = at("rayStepY");
  p.rayReach = at("rayReach");
  p.lightDirection = at("lightDirection");
  p.halfway = at("halfway");
  p.specular = at("specularColour");
  p.shininess = at("shininess");
  p.baseConstant = at("baseConstant");
  p.baseFactor = at("baseFactor");
  p.diffuseConstant = at("diffuseConstant");
  p.diffuseFactor = at("diffuseFactor");
  return p;
}

std::string RealGl::prepareShapes()
{
  GLfloat aliased[2]{}, sprites[2]{};
  glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, aliased);
  glGetFloatv(GL_POINT_SIZE_RANGE, sprites);
  // Points are used only up to the smaller upper limit of the two size ranges.
  m_largestPoint = std::min(aliased[1], sprites[1]);
  // The renderer may differ in a new context, so the answer is worked out again.
  m_depthReadCheap.reset();
  m_programLog.clear();
  for (const GlShape shape : {GlShape::Spheres, GlShape::Cylinders, GlShape::Lines}) {
    bool built = true;
    for (int k = 0; k < 8; ++k)
      built = built && program(shape, ShaderVariant{(k & 4) != 0, (k & 2) != 0, (k & 1) != 0}).id != 0;
    // Returns at the first shape with a failed variant, with every GL message gathered so far.
    if (!built) {
      const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
      return std::string("This OpenGL (") + (version != nullptr ? version : "version unknown")
             + ") cannot draw the structure's atoms and bonds: the 3-D view needs OpenGL 3.3 with GLSL 3.30. "
               "The GL said: "
             + m_programLog;
    }
  }
  return {};
}

void RealGl::releasePrograms()
{
  for (Program& p : m_programs) {
    if (p.id != 0)
      glDeleteProgram(p.id);
    // Resetting the slot clears `tried`, so the next context builds its programs afresh.
    p = {};
  }
  if (m_recordTexture != 0)
    glDeleteTextures(1, &m_recordTexture);
  // Zeroed names make useProgram, quadIndices and drawSubset create their objects again lazily.
  m_recordTexture = 0;
  if (m_quadIndices != 0)
    glDeleteBuffers(1, &m_quadIndices);
  m_quadIndices = 0;
  if (m_subsetIndices != 0)
    glDeleteBuffers(1, &m_subsetIndices);
  m_subsetIndices = 0;
  m_subsetBytes = 0;
}

void RealGl::drawInstances(GlShape shape, std::uint32_t buffer, std::size_t count, const ShapeStyle& style,
                           const ShapeExtent& extent, const std::vector<std::uint32_t>* only)
{
  // An empty subset of spheres or cylinders draws nothing; for lines the subset is ignored.
  if (count == 0 || (only != nullptr && only->empty() && shape != GlShape::Lines))
    return;
  std::array<GLint, 4> viewport{};
  glGetIntegerv(GL_VIEWPORT, viewport.data());
  std::array<float, 16> projection{}, modelView{};
  glGetFloatv(GL_PROJECTION_MATRIX, projection.data());
  glGetFloatv(GL_MODELVIEW_MATRIX, modelView.data());
  // Rays come from the projection and viewport; without them, nothing is drawn.
  const std::optional<PixelRays> rays = pixelRays(projection, viewport);
  // Spheres small enough on screen are points: a quarter of the vertices,
  // one primitive instead of two; cylinders too while short, as a point's
  // square is as wide as a cylinder is long every way.
  const float widest = shape == GlShape::Spheres ? m_largestPoint : std::min(m_largestPoint, kLargestCylinderPoint);
  // Lines are never drawn as points. The other shapes become points when their largest possible
  // size on screen fits in a point.
  const bool points =
      shape != GlShape::Lines && largestSpherePixels(projection, modelView, viewport, extent) <= widest;
  const Program& p = program(shape, ShaderVariant{parallelProjection(projection), points, style.fog});
  if (p.id == 0 || !rays)
    return;
  useProgram(p, viewport, *rays, style);
  const Draw draw{shape, buffer, count, points};
  std::optional<Scissor> scissor;
  // Scissor state is changed only for points, and restored after the draw.
  if (points)
    scissor = beginPoints(viewport);
  if (only != nullptr && shape != GlShape::Lines)
    drawSubset(draw, *only);
  else
    drawAll(draw);
  if (scissor)
    endPoints(*scissor);
  // Unbinds what the draw left bound, so later fixed-function GL work sees no program, index
  // buffer or buffer texture.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  glBindTexture(GL_TEXTURE_BUFFER, 0);
  glUseProgram(0);
}

void RealGl::useProgram(const Program& p, const std::array<int, 4>& viewport, const PixelRays& rays,
                        const ShapeStyle& style)
{
  // The texture and the two limits are set up once per context; releasePrograms zeroes the texture
  // so they are read again.
  if (m_recordTexture == 0) {
    glGenTextures(1, &m_recordTexture);
    GLint texels = 0;
    glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &texels);
    // Whatever the query answers, at least 65536 texels are assumed.
    m_maxTexels = static_cast<std::size_t>(std::max(texels, 65536));
    // The query comes with the texture buffer ranges the draws use; where
    // it answers nothing, 256 bytes, the most any GL may ask.
    GLint alignment = 0;
    glGetIntegerv(GL_TEXTURE_BUFFER_OFFSET_ALIGNMENT, &alignment);
    m_offsetAlignment = alignment > 0 ? static_cast<std::size_t>(alignment) : 256;
  }
  glUseProgram(p.id);
  // The records sampler reads texture unit 0, the unit bound at the end.
  glUniform1i(p.records, 0);
  // Clamped to 1, so the size passed is never zero, even for an empty viewport.
  glUniform2f(p.viewSize, static_cast<float>(std::max(viewport[2], 1)), static_cast<float>(std::max(viewport[3], 1)));
  glUniform4fv(p.rayOrigin, 1, rays.origin.data());
  glUniform4fv(p.rayStepX, 1, rays.stepX.data());
  glUniform4fv(p.rayStepY, 1, rays.stepY.data());
  glUniform4fv(p.rayReach, 1, rays.reach.data());
  // Shading terms are derived again on every draw from the GL's current light and material state.
  const ShadingTerms terms = shadingTerms(lightState(), style.lit, style.colourMaterial);
  glUniform3fv(p.lightDirection, 1, terms.lightDirection.data());
  glUniform3fv(p.halfway, 1, terms.halfway.data());
  glUniform3fv(p.specular, 1, terms.specular.data());
  glUniform1f(p.shininess, terms.shininess);
  glUniform4fv(p.baseConstant, 1, terms.baseConstant.data());
  glUniform4fv(p.baseFactor, 1, terms.baseFactor.data());
  glUniform4fv(p.diffuseConstant, 1, terms.diffuseConstant.data());
  glUniform4fv(p.diffuseFactor, 1, terms.diffuseFactor.data());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_BUFFER, m_recordTexture);
}

RealGl::Scissor RealGl::beginPoints(const std::array<int, 4>& viewport)
{
  // The caller's scissor is saved whole so endPoints can put it back.
  Scissor was;
  was.enabled = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  glGetIntegerv(GL_SCISSOR_BOX, was.box.data());
  // A point's square may stand out of the viewport where a sphere is cut
  // by its edge: the scissor keeps it in, off the other eye's half.
  glEnable(GL_PROGRAM_POINT_SIZE);
  glEnable(GL_POINT_SPRITE);
  // An active scissor is narrowed to the viewport, not replaced by it.
  const std::array<GLint, 4> box = was.enabled ? intersection(was.box, viewport) : viewport;
  // The viewport as set by glViewport is the box, in window coordinates like the scissor.
  glScissor(box[0], box[1], box[2], box[3]);
  glEnable(GL_SCISSOR_TEST);
  return was;
}

void RealGl::endPoints(const Scissor& was)
{
  glDisable(GL_POINT_SPRITE);
  glDisable(GL_PROGRAM_POINT_SIZE);
  // The old box always comes back; the test is turned off only if it was off before.
  glScissor(was.box[0], was.box[1], was.box[2], was.box[3]);
  if (!was.enabled)
    glDisable(GL_SCISSOR_TEST);
}

std::size_t RealGl::recordsPerPart(GlShape shape) const
{
  // A buffer texture spans at most m_maxTexels texels, and a range of it
  // starts at a multiple of the offset alignment: parts of a whole number
  // of aligned steps.
  const std::size_t recordBytes = recordSize(shape);
  const std::size_t texelBytes = shape == GlShape::Spheres ? 4 : 16;
  const std::size_t step = m_offsetAlignment / std::gcd(m_offsetAlignment, recordBytes);
  // With, say, 12-byte records, a 16-byte alignment and 65536 four-byte texels: step = 16 /
  // gcd(16, 12) = 4 records (48 bytes). 262144 bytes / 12 = 21845 records, cut to 21844, a
  // multiple of 4. At least one step is always returned.
  return std::max(m_maxTexels * texelBytes / recordBytes / step * step, step);
}

void RealGl::bindPart(const Draw& draw, std::size_t first, std::size_t n)
{
  const std::size_t recordBytes = recordSize(draw.shape);
  // Spheres are read as single 32-bit texels and other shapes as four-part texels, which gives the
  // 4- and 16-byte texel sizes in recordsPerPart. first is a multiple of recordsPerPart, so the
  // offset is aligned.
  glTexBufferRange(GL_TEXTURE_BUFFER, draw.shape == GlShape::Spheres ? GL_R32UI : GL_RGBA32UI, draw.buffer,
                   static_cast<GLintptr>(first * recordBytes), static_cast<GLsizeiptr>(n * recordBytes));
}

void RealGl::drawAll(const Draw& draw)
{
  // Spheres and cylinders drawn as quads use the shared index buffer. Points need one vertex per
  // shape and lines two, so they draw without indices.
  const bool quads = draw.shape != GlShape::Lines && !draw.points;
  if (quads)
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices());
  const std::size_t perPart = recordsPerPart(draw.shape);
  for (std::size_t first = 0; first < draw.count; first += perPart) {
    const std::size_t n = std::min(perPart, draw.count - first);
    bindPart(draw, first, n);
    if (!quads) {
      glDrawArrays(draw.points ? GL_POINTS : GL_LINES, 0, static_cast<GLsizei>(draw.points ? n : 2 * n));
      continue;
    }
    // The index buffer holds kQuadsPerDraw quads. Each draw moves its base vertex by 4 per shape
    // already drawn, so 2.5 × kQuadsPerDraw shapes take three draws.
    for (std::size_t done = 0; done < n; done += kQuadsPerDraw) {
      const auto quadCount = static_cast<GLsizei>(std::min<std::size_t>(kQuadsPerDraw, n - done));
      glDrawElementsBaseVertex(GL_TRIANGLES, 6 * quadCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLint>(4 * done));
    }
  }
}

void RealGl::drawSubset(const Draw& draw, const std::vector<std::uint32_t>& only)
{
  // Only spheres and cylinders come here, so no points means quads.
  const bool quads = !draw.points;
  if (m_subsetIndices == 0)
    glGenBuffers(1, &m_subsetIndices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_subsetIndices);
  const std::size_t perPart = recordsPerPart(draw.shape);
  // The part's shapes, each index from the part's start, at most
  // kSubsetShapesPerDraw a draw.
  std::vector<std::uint32_t>& elements = m_subsetElements;
  std::size_t next = 0;
  // Parts after the last listed index are never visited.
  for (std::size_t first = 0; first < draw.count && next < only.size(); first += perPart) {
    const std::size_t n = std::min(perPart, draw.count - first);
    bool bound = false;
    // Relies on `only` ascending: indices below this part's end are used up, and the rest wait for
    // later parts.
    while (next < only.size() && only[next] < first + n) {
      elements.clear();
      const std::size_t sliceEnd = std::min(only.size(), next + kSubsetShapesPerDraw);
      for (; next < sliceEnd && only[next] < first + n; ++next) {
        // The part's texture range starts at `first`, so the shape's index is taken from there.
        const auto k = static_cast<std::uint32_t>(only[next] - first);
        if (quads)
          elements.insert(elements.end(), {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 1, 4 * k + 3});
        else
          elements.push_back(k);
      }
      // A part is bound once, on its first slice; parts that none of `only` falls in are never
      // bound.
      if (!bound)
        bindPart(draw, first, n);
      bound = true;
      fillSubsetIndices(elements);
      // 32-bit indices, as the offsets within a part can exceed 16 bits.
      glDrawElements(quads ? GL_TRIANGLES : GL_POINTS, static_cast<GLsizei>(elements.size()), GL_UNSIGNED_INT,
                     nullptr);
    }
  }
}

void RealGl::fillSubsetIndices(const std::vector<std::uint32_t>& elements)
{
  // Storage made anew for every draw would be new pages for a software GL
  // to fault in: the buffer grows, and is written over from its start.
  const std::size_t bytes = elements.size() * sizeof(std::uint32_t);
  if (bytes > m_subsetBytes) {
    // Growth at least doubles the size: 100 bytes grown to fit 150 becomes 200.
    m_subsetBytes = std::max(bytes, 2 * m_subsetBytes);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_subsetBytes), nullptr, GL_STREAM_DRAW);
  }
  // Only the bytes of this draw are written; older indices past them stay but are not drawn.
  glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), elements.data());
}

std::uint32_t RealGl::quadIndices()
{
  // Built once per context; releasePrograms deletes it.
  if (m_quadIndices != 0)
    return m_quadIndices;
  // Two triangles over four vertices per shape, for kQuadsPerDraw shapes;
  // each draw offsets the vertices to its own shapes.
  std::vector<std::uint16_t> indices;
  indices.reserve(6 * kQuadsPerDraw);
  for (std::uint16_t q = 0; q < kQuadsPerDraw; ++q) {
    // Four vertices per quad, offset by 4 × q.
    const auto v = static_cast<std::uint16_t>(4 * q);
    indices.insert(indices.end(), {v, static_cast<std::uint16_t>(v + 1), static_cast<std::uint16_t>(v + 2),
                                   static_cast<std::uint16_t>(v + 2), static_cast<std::uint16_t>(v + 1),
                                   static_cast<std::uint16_t>(v + 3)});
  }
  glGenBuffers(1, &m_quadIndices);
  // Left bound to the element array; drawAll binds it there anyway.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_quadIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  return m_quadIndices;
}

std::array<float, 16> RealGl::currentMatrix(GlMatrixMode mode)
{
  std::array<float, 16> m{};
  glGetFloatv(mode == GlMatrixMode::Projection ? GL_PROJECTION_MATRIX : GL_MODELVIEW_MATRIX, m.data());
  return m;
}

std::vector<float> RealGl::readDepth(const std::array<int, 4>& viewport)
{
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  // Empty when nothing tests depth, the framebuffer has no depth bits, or the viewport is empty.
  if (glIsEnabled(GL_DEPTH_TEST) != GL_TRUE || depthBits == 0 || viewport[2] <= 0 || viewport[3] <= 0)
    return {};
  GLint func = GL_LESS;
  glGetIntegerv(GL_DEPTH_FUNC, &func);
  GLboolean writes = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &writes);
  // Only a depth test that keeps the nearest tells what is hidden.
  if ((func != GL_LESS && func != GL_LEQUAL) || writes != GL_TRUE)
    return {};
  // One float per pixel of the viewport, rows bottom-up.
  std::vector<float> depth(static_cast<std::size_t>(viewport[2]) * static_cast<std::size_t>(viewport[3]));
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Pack state is reset, so rows arrive tightly packed from the start of `depth`; the 4-byte
  // alignment adds no padding between float rows.
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  // A failed read gives an empty vector, just as a frame without depth does.
  if (glGetError() != GL_NO_ERROR)
    return {};
  return depth;
}

bool RealGl::depthReadCheap()
{
  // Asked once per context: prepareShapes clears the cached answer.
  if (!m_depthReadCheap) {
    // Mesa's renderers that draw on the processor.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // With no renderer string, nothing matches and the read counts as costly.
    const std::string name = renderer != nullptr ? renderer : "";
    m_depthReadCheap = std::any_of(std::begin(kSoftwareRenderers), std::end(kSoftwareRenderers),
                                   [&](const char* software) { return name.find(software) != std::string::npos; });
  }
  return *m_depthReadCheap;
}

void RealGl::pushMatrix() { glPushMatrix(); }
void RealGl::popMatrix() { glPopMatrix(); }
void RealGl::translatef(float x, float y, float z) { glTranslatef(x, y, z); }
void RealGl::rotatef(float angle, float x, float y, float z) { glRotatef(angle, x, y, z); }
void RealGl::multMatrixf(const float* m) { glMultMatrixf(m); }
void RealGl::enable(GlCapability capability) { glEnable(capabilityEnum(capability)); }
void RealGl::disable(GlCapability capability) { glDisable(capabilityEnum(capability)); }

void RealGl::clearColor(float red, float green, float blue, float alpha)
{
  glClearColor(red, green, blue, alpha);
}

void RealGl::shadeModelSmooth() { glShadeModel(GL_SMOOTH); }
void RealGl::viewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void RealGl::colorMask(bool red, bool green, bool blue, bool alpha)
{
  glColorMask(red, green, blue, alpha);
}

void RealGl::colorMaterialFrontAmbientDiffuse() { glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE); }

void RealGl::linearFog(const std::array<float, 4>& colour, float start, float end)
{
  // Turns fog on itself, along with setting its parameters.
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogfv(GL_FOG_COLOR, colour.data());
  glFogf(GL_FOG_START, start);
  glFogf(GL_FOG_END, end);
}

void RealGl::polygonModeFill() { glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); }

void RealGl::clear(bool colour, bool depth)
{
  glClear((colour ? GL_COLOR_BUFFER_BIT : 0u) | (depth ? GL_DEPTH_BUFFER_BIT : 0u));
}

void RealGl::flush() { glFlush(); }

void RealGl::matrixMode(GlMatrixMode mode)
{
  glMatrixMode(mode == GlMatrixMode::Projection ? GL_PROJECTION : GL_MODELVIEW);
}

void RealGl::loadIdentity() { glLoadIdentity(); }

void RealGl::ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
  glOrtho(left, right, bottom, top, zNear, zFar);
}

void RealGl::perspective(double fovy, double aspect, double zNear, double zFar)
{
  gluPerspective(fovy, aspect, zNear, zFar);
}

void RealGl::lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                    double centreZ, double upX, double upY, double upZ)
{
  gluLookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ);
}

void RealGl::light1(GlLightParam param, const std::array<float, 4>& value)
{
  glLightfv(GL_LIGHT1, lightParamEnum(param), value.data());
}

void RealGl::lightModelTwoSide(bool twoSide) { glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, twoSide ? 1 : 0); }

void RealGl::material(GlLightParam param, const std::array<float, 4>& value)
{
  // Sets both faces; lightState reads back the front one.
  glMaterialfv(GL_FRONT_AND_BACK, lightParamEnum(param), value.data());
}

void RealGl::materialShininess(float shininess) { glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, shininess); }

std::array<int, 4> RealGl::viewportQuery()
{
  std::array<GLint, 4> v{};
  glGetIntegerv(GL_VIEWPORT, v.data());
  return {v[0], v[1], v[2], v[3]};
}

void RealGl::packAlignment(int alignment)
{
  // The other pack settings are reset, so readPixelsRgb fills `out` from its start, with rows
  // padded only to the alignment.
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
}

void RealGl::readPixelsRgb(int x, int y, int width, int height, std::uint8_t* out)
{
  glReadPixels(x, y, width, height, GL_RGB, GL_UNSIGNED_BYTE, out);
}

std::uint32_t RealGl::error() { return glGetError(); }

} // namespace tarvek
