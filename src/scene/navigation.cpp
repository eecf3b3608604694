// Turning and zooming the view by keys, mouse drags and the rotation animation.
#include "scene/scene_object.h"

#include "model/display_settings.h"
#include "runtime/math_util.h"

#include <cmath>

namespace tarvek {

void Scene::keyRotate(std::int16_t axis, float angle, std::int16_t noRefresh)
{
  // Axes 1, 2 and 3 select view-matrix axes 5, 3 and 4. Any other axis leaves the view unturned
  // but still repaints unless noRefresh is set.
  static constexpr std::int32_t kActiveAxis[] = {5, 3, 4};
  if (axis >= 1 && axis <= 3) {
    m_viewMatrix.setActiveAxis(kActiveAxis[axis - 1]);
    m_viewMatrix.rotateBySteps(angle);
  }
  if (noRefresh == 0)
    scheduleRepaint();
}

void Scene::handleArrowKey(std::int16_t code, std::int16_t shift)
{
  // Bit 2 of shift makes the step a quarter turn. Bit 1 sends all four keys to axis 3 instead of
  // axis 1 or 2, with the same signs.
  const float step = (shift & 2) != 0 ? 90.0f : m_preferences.rotationStep;
  const bool shifted = (shift & 1) != 0;
  switch (code) {
  case 38:
    shifted ? keyRotate(3, -step, 0) : keyRotate(2, -step, 0);
    break;
  case 40:
    shifted ? keyRotate(3, step, 0) : keyRotate(2, step, 0);
    break;
  case 37:
    shifted ? keyRotate(3, -step, 0) : keyRotate(1, -step, 0);
    break;
  case 39:
    shifted ? keyRotate(3, step, 0) : keyRotate(1, step, 0);
    break;
  default:
    break;
  }
}

void Scene::handleCharacterKey(std::int16_t ch)
{
  switch (ch) {
  case '-':
    zoomStep(-1);
    break;
  case '+':
  // '=' zooms in like '+', so the key works without shift.
  case '=':
    zoomStep(1);
    break;
  case ' ':
    zoomReset(0);
    break;
  default:
    break;
  }
}

float Scene::zoomUnit() const
{
  // Example: with a structure 40 across, a framed half-size of 10 and an eye distance of 25, the
  // orthographic unit is 40 * 10 / 25 = 16.
  const auto extent = static_cast<float>(maxOf3(m_box.size[0], m_box.size[1], m_box.size[2]));
  if (!m_display.orthoProjection)
    return extent;
  // The orthographic half-size shrinks by the share of itself that the eye's
  // distance does in perspective, so a step magnifies alike in both: the
  // framed half-size is far smaller than the structure's longest side.
  const Framing& f = framing();
  return f.distance > 0.0 ? static_cast<float>(extent * f.half / f.distance) : extent;
}

void Scene::zoomStep(int direction)
{
  // Each step is a tenth of the unit, clamped, and ends any zoom drag by going back to rotating.
  const float d = zoomUnit() / 10.0f;
  zoom = direction > 0 ? zoom + d : zoom - d;
  clampZoom();
  scheduleRepaint();
  m_dragMode = DragMode::Rotate;
  reproject();
}

void Scene::reproject()
{
  // The perspective is reloaded only while the scene, not the host, owns the projection.
  if (m_display.orthoProjection)
    zoomOrtho();
  else if (m_projection != Projection::Host)
    applyProjection();
}

void Scene::handleMousePress(std::int16_t button, std::int16_t, float x, float y)
{
  if (button == 0)
    return;
  m_host->notifyMousePress();
  // A right-button press on the right half of the view starts a zoom drag. The x coordinate is
  // scaled by 15 to compare it in the same units as the host's width.
  if (button == 2 && x * 15.0f > m_host->viewWidthTwips() / 2.0f)
    m_dragMode = DragMode::Zoom;
  else if (m_display.shiftKeyDown)
    m_dragMode = DragMode::Pan;
  else
    m_dragMode = DragMode::Rotate;
  // Pan and zoom are measured from the press point, while rotation is measured from the last
  // pointer position.
  zoomAtDragStart = zoom;
  dragStartX = std::nearbyint(x);
  dragStartY = std::nearbyint(y);
  lastX = x;
  lastY = y;
}

void Scene::handleMouseMove(std::int16_t button, std::int16_t, float x, float y)
{
  if (button == 0)
    return;
  const auto extent = static_cast<float>(maxOf3(m_box.size[0], m_box.size[1], m_box.size[2]));
  if (button == 1 && m_dragMode == DragMode::Rotate) {
    // Five pixels of motion make one step. Refresh is held back so that one repaint covers both
    // turns.
    keyRotate(1, (x - lastX) / 5.0f, 1);
    keyRotate(2, (y - lastY) / 5.0f, 1);
  } else if (button == 1 && m_dragMode == DragMode::Pan) {
    // Example: with a structure 40 across, a 100-pixel drag to the right pans by 10. Screen y is
    // negated for the model's y.
    const float f = extent / 400.0f;
    panX = (x - dragStartX) * f;
    panY = (y - dragStartY) * -f;
  } else if (button == 2 && m_dragMode == DragMode::Rotate) {
    keyRotate(3, -((x - lastX) + (y - lastY)) / 5.0f, 0);
  } else if (button == 2 && m_dragMode == DragMode::Zoom) {
    const float f = zoomUnit() / 200.0f;
    // Example: with a unit of 40, dragging 50 pixels down adds 10 to the zoom held at the press.
    zoom = (y - dragStartY) * f + zoomAtDragStart;
    clampZoom();
    reproject();
    // zoomOrtho has refreshed; the pointer's last position stays.
    if (m_display.orthoProjection)
      return;
  } else {
    return;
  }
  scheduleRepaint();
  lastX = x;
  lastY = y;
}

void Scene::handleMouseRelease(std::int16_t, std::int16_t, float, float) {}

void Scene::animate(std::int16_t axis)
{
  const bool wasRunning = animating;
  animating = !animating;
  // A second call only clears the flag. The next tick then stops the timer.
  if (wasRunning)
    return;
  m_animationAxis = axis;
  m_host->startAnimationTimer();
}

void Scene::animationTick()
{
  if (!animating) {
    m_host->stopAnimationTimer();
    return;
  }
  // Turns one step about axis m_animationAxis + 1 and repaints before returning, so each tick
  // draws one frame.
  keyRotate(static_cast<std::int16_t>(m_animationAxis + 1), -m_preferences.rotationStep, 0);
  scheduleRepaint();
  m_host->repaintNow();
}

void Scene::rotate90(std::int16_t axis)
{
  // Axes 0 to 2 map to keyRotate's 1 to 3, with the angle negated.
  if (axis >= 0 && axis <= 2)
    keyRotate(static_cast<std::int16_t>(axis + 1), -90.0f, 0);
  scheduleRepaint();
}

void Scene::rotateDeg(std::int16_t axis, float degrees, std::int16_t noRefresh)
{
  if (axis >= 0 && axis <= 2)
    keyRotate(static_cast<std::int16_t>(axis + 1), -degrees, noRefresh);
  scheduleRepaint();
}

void Scene::zoomReset(std::int16_t noRefresh)
{
  m_viewMatrix.setIdentity();
  switch (m_preferences.defaultAxis) {
  // Each default axis sets its own starting turn on a fresh identity matrix. Other values keep the
  // identity.
  case 0:
    m_viewMatrix.setActiveAxis(3);
    m_viewMatrix.rotateBySteps(90.0f);
    break;
  case 1:
    m_viewMatrix.setActiveAxis(3);
    m_viewMatrix.rotateBySteps(180.0f);
    m_viewMatrix.setActiveAxis(4);
    m_viewMatrix.rotateBySteps(-90.0f);
    break;
  case 2:
    m_viewMatrix.setActiveAxis(5);
    m_viewMatrix.rotateBySteps(-90.0f);
    break;
  default:
    break;
  }
  // A refresh reframes the structure; without one, only the frame is measured.
  if (noRefresh == 0)
    frameStructure();
  else
    measureFrame();
}

} // namespace tarvek
