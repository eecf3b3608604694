// A GL stand-in that writes each call as a line of text with its arguments.
#include "scene/gl_recording.h"

#include <charconv>
#include <initializer_list>
#include <type_traits>
#include <utility>

namespace tarvek {
namespace {

// std::to_chars with no format writes the shortest text that reads back as the same float, so a
// recorded line can be matched exactly: 0.1f becomes "0.1", not "0.100000".
std::string shortest(float x)
{
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

// The double overload keeps the ortho, perspective and lookAt arguments at double precision
// instead of narrowing them to float.
std::string shortest(double x)
{
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x);
  return std::string(buffer, result.ptr);
}

// Writes "name(a,b,c)" with commas and no spaces, e.g. call("viewport", {0, 0, 640, 480}) gives
// "viewport(0,0,640,480)". T is deduced from the list, so every argument must have one type or the
// call needs an explicit T.
template <typename T>
std::string call(const char* name, std::initializer_list<T> args)
{
  std::string line = name;
  line += '(';
  // The flag puts a comma between arguments but not before the first; an empty list gives
  // "name()".
  bool first = true;
  for (const T& a : args) {
    if (!first)
      line += ',';
    first = false;
    // Floating values go through shortest, because std::to_string would print them with six fixed
    // decimals.
    if constexpr (std::is_floating_point_v<T>)
      line += shortest(a);
    else
      line += std::to_string(a);
  }
  line += ')';
  return line;
}

// The "?" after the switch is reached only by a value matching none of the enumerators.
const char* capabilityName(GlCapability capability)
{
  switch (capability) {
  case GlCapability::DepthTest:
    return "DEPTH_TEST";
  case GlCapability::Light1:
    return "LIGHT1";
  case GlCapability::ColorMaterial:
    return "COLOR_MATERIAL";
  case GlCapability::Fog:
    return "FOG";
  }
  return "?";
}

const char* lightParamName(GlLightParam param)
{
  switch (param) {
  case GlLightParam::Ambient:
    return "AMBIENT";
  case GlLightParam::Diffuse:
    return "DIFFUSE";
  case GlLightParam::Specular:
    return "SPECULAR";
  }
  return "?";
}

// Reuses call with an empty name to format the four floats as "(a,b,c,d)". substr(1) then drops
// that opening parenthesis so the parameter name can come first: withName("light1", "AMBIENT", {0,
// 0, 0, 1}) gives "light1(AMBIENT,0,0,0,1)".
std::string withName(const char* name, const char* first, const std::array<float, 4>& v)
{
  std::string rest = call("", {v[0], v[1], v[2], v[3]});
  return std::string(name) + "(" + first + "," + rest.substr(1);
}

const char* shapeName(GlShape shape)
{
  switch (shape) {
  case GlShape::Spheres:
    return "SPHERES";
  case GlShape::Cylinders:
    return "CYLINDERS";
  case GlShape::Lines:
    return "LINES";
  }
  return "?";
}

} // namespace

// Ids count up from m_nextId. clear() sets it back to 1, so the first id after a clear is 1.
std::uint32_t RecordingGl::genBuffer()
{
  const std::uint32_t id = m_nextId++;
  calls.push_back("genBuffer() = " + std::to_string(id));
  return id;
}

bool RecordingGl::bufferData(std::uint32_t buffer, const void* data, std::size_t bytes)
{
  // The call is recorded before the outOfMemory check, so a refused upload still shows in calls.
  // On refusal the buffer keeps whatever bytes it held before.
  calls.push_back("bufferData(" + std::to_string(buffer) + "," + std::to_string(bytes) + ")");
  if (outOfMemory)
    return false;
  const auto* from = static_cast<const std::uint8_t*>(data);
  // operator[] makes an entry even for an id genBuffer never returned. The bytes are copied, so
  // the caller's data need not outlive the call.
  buffers[buffer].assign(from, from + bytes);
  return true;
}

void RecordingGl::deleteBuffer(std::uint32_t buffer)
{
  // Erasing an id that holds no bytes leaves buffers unchanged.
  calls.push_back(call("deleteBuffer", {buffer}));
  buffers.erase(buffer);
}

void RecordingGl::drawInstances(GlShape shape, std::uint32_t buffer, std::size_t count, const ShapeStyle& style,
                                const ShapeExtent&, const std::vector<std::uint32_t>* only)
{
  // The extent is not recorded. Of only, the line holds just the count; the indices themselves go
  // to drawnSubsets, one entry per such draw.
  calls.push_back(std::string("drawInstances(") + shapeName(shape) + "," + std::to_string(buffer) + ","
                  + std::to_string(count) + ",lit=" + std::to_string(style.lit ? 1 : 0)
                  + ",colours=" + std::to_string(style.colourMaterial ? 1 : 0)
                  + ",fog=" + std::to_string(style.fog ? 1 : 0)
                  + (only != nullptr ? ",only=" + std::to_string(only->size()) : std::string()) + ")");
  if (only != nullptr)
    drawnSubsets.push_back(*only);
}

std::array<float, 16> RecordingGl::currentMatrix(GlMatrixMode mode)
{
  // Adds nothing to calls, and returns whichever scripted matrix the mode names.
  return mode == GlMatrixMode::Projection ? projection : modelView;
}

std::vector<float> RecordingGl::readDepth(const std::array<int, 4>& viewport)
{
  calls.push_back(call("readDepth", {viewport[0], viewport[1], viewport[2], viewport[3]}));
  // Returns the scripted depth values whatever size the viewport asks for.
  return depth;
}

bool RecordingGl::depthReadCheap()
{
  calls.push_back("depthReadCheap()");
  // Reports the scripted softwareRenderer flag.
  return softwareRenderer;
}

void RecordingGl::pushMatrix() { calls.push_back("pushMatrix()"); }
void RecordingGl::popMatrix() { calls.push_back("popMatrix()"); }

void RecordingGl::translatef(float x, float y, float z)
{
  calls.push_back(call("translatef", {x, y, z}));
}

void RecordingGl::rotatef(float angle, float x, float y, float z)
{
  calls.push_back(call("rotatef", {angle, x, y, z}));
}

void RecordingGl::multMatrixf(const float* m)
{
  calls.push_back(call("multMatrixf", {m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9],
                                       m[10], m[11], m[12], m[13], m[14], m[15]}));
}

void RecordingGl::enable(GlCapability capability)
{
  calls.push_back(std::string("enable(") + capabilityName(capability) + ")");
}

void RecordingGl::disable(GlCapability capability)
{
  calls.push_back(std::string("disable(") + capabilityName(capability) + ")");
}

void RecordingGl::clearColor(float red, float green, float blue, float alpha)
{
  calls.push_back(call("clearColor", {red, green, blue, alpha}));
}

void RecordingGl::shadeModelSmooth() { calls.push_back("shadeModel(SMOOTH)"); }

void RecordingGl::viewport(int x, int y, int width, int height)
{
  calls.push_back(call("viewport", {x, y, width, height}));
}

void RecordingGl::colorMask(bool red, bool green, bool blue, bool alpha)
{
  // The explicit <int> makes the list hold ints, so each flag prints as 0 or 1.
  calls.push_back(call<int>("colorMask", {red, green, blue, alpha}));
}

void RecordingGl::colorMaterialFrontAmbientDiffuse()
{
  calls.push_back("colorMaterial(FRONT,AMBIENT_AND_DIFFUSE)");
}

void RecordingGl::linearFog(const std::array<float, 4>& colour, float start, float end)
{
  calls.push_back(call("linearFog", {colour[0], colour[1], colour[2], colour[3], start, end}));
}

void RecordingGl::polygonModeFill() { calls.push_back("polygonMode(FRONT_AND_BACK,FILL)"); }

void RecordingGl::clear(bool colour, bool depth)
{
  // With both flags false the line is just "clear()".
  std::string line = "clear(";
  if (colour)
    line += depth ? "COLOR|DEPTH" : "COLOR";
  else if (depth)
    line += "DEPTH";
  calls.push_back(line + ")");
}

void RecordingGl::flush() { calls.push_back("flush()"); }

void RecordingGl::matrixMode(GlMatrixMode mode)
{
  calls.push_back(mode == GlMatrixMode::Projection ? "matrixMode(PROJECTION)" : "matrixMode(MODELVIEW)");
}

void RecordingGl::loadIdentity() { calls.push_back("loadIdentity()"); }

void RecordingGl::ortho(double left, double right, double bottom, double top, double zNear, double zFar)
{
  calls.push_back(call("ortho", {left, right, bottom, top, zNear, zFar}));
}

void RecordingGl::perspective(double fovy, double aspect, double zNear, double zFar)
{
  calls.push_back(call("perspective", {fovy, aspect, zNear, zFar}));
}

void RecordingGl::lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                         double centreZ, double upX, double upY, double upZ)
{
  calls.push_back(call("lookAt", {eyeX, eyeY, eyeZ, centreX, centreY, centreZ, upX, upY, upZ}));
}

void RecordingGl::light1(GlLightParam param, const std::array<float, 4>& value)
{
  calls.push_back(withName("light1", lightParamName(param), value));
}

void RecordingGl::lightModelTwoSide(bool twoSide)
{
  calls.push_back(call<int>("lightModelTwoSide", {twoSide}));
}

void RecordingGl::material(GlLightParam param, const std::array<float, 4>& value)
{
  calls.push_back(withName("material", lightParamName(param), value));
}

void RecordingGl::materialShininess(float shininess)
{
  calls.push_back(call("materialShininess", {shininess}));
}

std::array<int, 4> RecordingGl::viewportQuery()
{
  calls.push_back("viewportQuery()");
  return scriptedViewport;
}

void RecordingGl::packAlignment(int alignment) { calls.push_back(call("packAlignment", {alignment})); }

void RecordingGl::readPixelsRgb(int x, int y, int width, int height, std::uint8_t* out)
{
  calls.push_back(call("readPixelsRgb", {x, y, width, height}));
  // Each row is padded up to a multiple of four bytes, as the GL packs rows by default. For width
  // 5, the 15 bytes round up to (15 + 3) / 4 * 4 = 16. The padding bytes are left unwritten, and
  // every pixel gets the first three values of scriptedPixel.
  const std::size_t row = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      for (std::size_t k = 0; k < 3; ++k)
        out[static_cast<std::size_t>(r) * row + static_cast<std::size_t>(c) * 3 + k] = scriptedPixel[k];
    }
  }
}

// Hands back the scripted error once and leaves 0 behind, so a second call reports no error.
std::uint32_t RecordingGl::error() { return std::exchange(scriptedError, 0); }

// Only the log, the subsets, the buffers and the id counter are reset. The scripted matrices,
// depth, pixel, viewport and flags stay as they were set.
void RecordingGl::clear()
{
  calls.clear();
  drawnSubsets.clear();
  buffers.clear();
  m_nextId = 1;
}

} // namespace tarvek
