// The scene's construction, its element radii and colours, boxes, fill table and vector helpers.
#include "scene/scene_object.h"

#include "model/display_settings.h"

#include "runtime/math_util.h"
#include "scene/gl_api.h"

#include <cmath>
#include <stdexcept>

namespace tarvek {
namespace {

// Accepts 0..120, the indices of the 121-entry radius and colour arrays, and throws
// std::out_of_range before any of them is indexed.
void checkElement(std::int16_t element)
{
  if (element < 0 || element > 120)
    throw std::out_of_range("element " + std::to_string(element) + " is outside 0..120");
}

// Accepts 0..2, one index per entry of the box's three-element arrays.
void checkAxis(int axis)
{
  if (axis < 0 || axis > 2)
    throw std::out_of_range("axis " + std::to_string(axis) + " is outside 0..2");
}

} // namespace

Scene::Scene(const Model& model, const DisplaySettings& display, const Preferences& preferences,
           AbortToken& abort, EventPump& events, GlApi& gl, GlContext& context,
           std::string sceneAtomFilePath, std::string sceneBondFilePath)
    : m_model(model), m_display(display), m_preferences(preferences), m_abort(abort),
      m_events(events), m_gl(gl), m_context(context), m_atomFilePath(std::move(sceneAtomFilePath)),
      m_bondFilePath(std::move(sceneBondFilePath))
{
  // The model starts unrotated; the other view state keeps its member defaults.
  m_viewMatrix.setIdentity();
}

Scene::~Scene() = default;

float Scene::boxCentre(int axis) const
{
  checkAxis(axis);
  return m_box.centre[static_cast<std::size_t>(axis)];
}

float Scene::boxBound(int axis, int column) const
{
  checkAxis(axis);
  if (column < 0 || column > 1)
    throw std::out_of_range("column " + std::to_string(column) + " is outside 0..1");
  // Column 0 holds the axis minimum and column 1 the maximum.
  return m_box.range[static_cast<std::size_t>(axis)][static_cast<std::size_t>(column)];
}

void Scene::setAtomRadius(std::int16_t element, float radius)
{
  checkElement(element);
  m_elementRadius[static_cast<std::size_t>(element)] = radius;
}

float Scene::getAtomRadius(std::int16_t element) const
{
  checkElement(element);
  return m_elementRadius[static_cast<std::size_t>(element)];
}

void Scene::setAtomColor(std::int16_t element, std::uint32_t colour)
{
  checkElement(element);
  m_elementColor[static_cast<std::size_t>(element)] = colour;
}

std::uint32_t Scene::getAtomColor(std::int16_t element) const
{
  checkElement(element);
  return m_elementColor[static_cast<std::size_t>(element)];
}

std::int16_t Scene::fillObjectCount() const { return m_fillCount; }

float Scene::fillField(int i, int j) const
{
  // An out-of-range j returns 0 before i is checked, so fillField(99, 9) gives 0 instead of
  // throwing.
  if (j < 0 || j > 8)
    return 0.0f;
  if (i < 0 || i > 20)
    throw std::out_of_range("fill record " + std::to_string(i) + " is outside 0..20");
  const FillRecord& f = m_fillTable[static_cast<std::size_t>(i)];
  switch (j) {
  case 0:
    return f.x1;
  case 1:
    return f.y1;
  case 2:
    return f.z1;
  case 3:
    return f.x2;
  case 4:
    return f.y2;
  case 5:
    return f.z2;
  case 6:
    return f.radius;
  case 7:
    return static_cast<float>(f.colour);
  default:
    // Only j 8 reaches here; the kind becomes a float through fillKindField.
    return fillKindField(f.kind);
  }
}

std::int32_t Scene::atomListCount() const
{
  // Counts only lists of kind Atoms, scanning every held list each call.
  std::int32_t n = 0;
  for (const SceneList& list : m_lists) {
    if (list.record.kind == ListKind::Atoms)
      ++n;
  }
  return n;
}

void Scene::setPictureBackground(std::optional<std::uint32_t> colour)
{
  m_pictureBackground = colour;
  setBackground();
}

void Scene::setBackground()
{
  // Precedence: a picture background wins, then the anaglyph background in any anaglyph mode, else
  // the preferences' colour.
  const std::uint32_t colour = m_pictureBackground                    ? *m_pictureBackground
                               : anaglyphMode != AnaglyphMode::None ? m_anaglyphBackground
                                                                    : m_preferences.backgroundColor;
  // Red is the low byte: 0x0080FF gives r 1.0, g 128/255 ≈ 0.502, b 0.
  setBackColorGL((colour & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                 ((colour >> 16) & 0xFF) / 255.0);
}

void Scene::setBackColorGL(double r, double g, double b)
{
  const auto red = static_cast<float>(r), green = static_cast<float>(g), blue = static_cast<float>(b);
  {
    // GL is touched only when the context can be made current; the fog colour and m_backColorSet
    // below are set either way.
    GlContextGuard guard(m_context);
    if (guard.current())
      m_gl.clearColor(red, green, blue, 0.0f);
  }
  m_fogColor = {red, green, blue, 1.0f};
  m_backColorSet = true;
}

void Scene::selectRotatingDrags() { m_dragMode = DragMode::Rotate; }

void Scene::makeUnit(V3& v)
{
  // Example: (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
  const auto length = static_cast<float>(std::sqrt(square(v[1]) + square(v[2]) + square(v[0])));
  // A zero length would divide to NaNs, so the vector is set to zero instead.
  if (length == 0.0f) {
    v = {0.0f, 0.0f, 0.0f};
    return;
  }
  for (float& c : v)
    c /= length;
}

float Scene::angle(V3& a, V3& b)
{
  // Both arguments are normalised in place, so the caller's vectors change; a zero vector stays
  // zero and gives a dot of 0.
  makeUnit(a);
  makeUnit(b);
  float dot = 0.0f;
  dotProduct(dot, a, b);
  return static_cast<float>(clampedAcos(dot));
}

void Scene::subtractVectors(V3& r, const V3& a, const V3& b)
{
  r = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

void Scene::vectorLength(float& length, const V3& v)
{
  float dot = 0.0f;
  dotProduct(dot, v, v);
  length = std::sqrt(dot);
}

void Scene::swapVectors(V3& a, V3& b) { std::swap(a, b); }

void Scene::normalizeVector(V3& v)
{
  float length = 0.0f;
  vectorLength(length, v);
  // A zero vector is left as it is rather than divided by zero.
  if (length == 0.0f)
    return;
  // One division, then three multiplications by the reciprocal.
  const float scale = 1.0f / length;
  for (float& c : v)
    c *= scale;
}

void Scene::crossProduct(V3& r, const V3& a, const V3& b)
{
  // Example: (1, 0, 0) × (0, 1, 0) gives (0, 0, 1); r is written only after a and b are read,
  // since the whole array is assigned at once.
  r = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

void Scene::dotProduct(float& dot, const V3& a, const V3& b)
{
  dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

bool Scene::vectorsEqual(const V3& a, const V3& b)
{
  // Exact float comparison with no tolerance, so vectors that differ only by rounding are unequal.
  return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

float Scene::pointDistance(float x1, float y1, float z1, float x2, float y2, float z2)
{
  // Example: (0, 0, 0) to (3, 4, 0) sums to 25 and returns 5.
  const double sum = square(x2 - x1) + square(y2 - y1) + square(z2 - z1);
  // Coinciding points return exactly 0 without calling sqrt.
  return sum == 0.0 ? 0.0f : static_cast<float>(std::sqrt(sum));
}


} // namespace tarvek
