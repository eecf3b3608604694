// The 3-D view widget and its stand-in: context handling, painting, and input passed to the scene.
#include "scene/gl_host.h"

#include "platform/abort.h"
#include "platform/prompts.h"
#include "platform/surface_format.h"
#include "scene/frame_grab.h"
#include "scene/scene_object.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QScopedValueRollback>

#include <cmath>
#include <optional>

namespace tarvek {
namespace {

float devicePixels(const QWidget& w, int logical)
{
  // Logical widget units times the screen's ratio; 800 logical pixels at a ratio of 1.5 give 1200.
  return static_cast<float>(logical * w.devicePixelRatioF());
}

} // namespace

std::int16_t sceneKeyCode(int qtKey)
{
  switch (qtKey) {
  case Qt::Key_Left:
    return 37;
  case Qt::Key_Up:
    return 38;
  case Qt::Key_Right:
    return 39;
  case Qt::Key_Down:
    return 40;
  default:
    return 0;
  }
}

std::int16_t sceneCharCode(const QString& text)
{
  if (text == QLatin1String("+"))
    return 43;
  if (text == QLatin1String("-"))
    return 45;
  if (text == QLatin1String("="))
    return 61;
  if (text == QLatin1String(" "))
    return 32;
  return 0;
}

std::int16_t sceneShiftState(Qt::KeyboardModifiers modifiers)
{
  // The bits combine: Shift with Alt gives 5.
  std::int16_t state = 0;
  if (modifiers & Qt::ShiftModifier)
    state |= 1;
  if (modifiers & Qt::ControlModifier)
    state |= 2;
  if (modifiers & Qt::AltModifier)
    state |= 4;
  return state;
}

std::int16_t sceneButtons(Qt::MouseButtons buttons)
{
  std::int16_t mask = 0;
  if (buttons & Qt::LeftButton)
    mask |= 1;
  if (buttons & Qt::RightButton)
    mask |= 2;
  if (buttons & Qt::MiddleButton)
    mask |= 4;
  return mask;
}

template <typename Widget>
SceneViewBase<Widget>::SceneViewBase(QWidget* parent) : Widget(parent)
{
  // An interval of 0 fires the timer whenever the event loop is idle, so each tick starts as soon
  // as the last one is done.
  m_animation.setInterval(0);
  QObject::connect(&m_animation, &QTimer::timeout, this, [this] {
    // Once the scene is detached, the timer stops itself on its next tick instead of ticking for
    // nothing.
    if (m_scene != nullptr)
      m_scene->animationTick();
    else
      m_animation.stop();
  });
}

template <typename Widget>
void SceneViewBase<Widget>::restoreHostProjection()
{
  // With no scene to tell, the host just takes the projection back itself.
  if (m_scene != nullptr)
    m_scene->useHostProjection();
  else
    m_ownsProjection = true;
}

template <typename Widget>
float SceneViewBase<Widget>::viewWidth() const
{
  return devicePixels(*this, this->width());
}

template <typename Widget>
float SceneViewBase<Widget>::viewHeight() const
{
  return devicePixels(*this, this->height());
}

// The template's members are defined only in this file; these two instantiations back the extern
// declarations in gl_host.h.
template class SceneViewBase<QOpenGLWidget>;
template class SceneViewBase<QWidget>;

GlHost::GlHost(Prompts& prompts, QWidget* parent) : SceneViewBase(parent), m_prompts(prompts)
{
  // The format must be set before the widget first creates its context. Strong focus lets clicks
  // and tabbing bring key events to the view.
  setFormat(viewSurfaceFormat());
  setFocusPolicy(Qt::StrongFocus);
}

GlHost::~GlHost()
{
  // The context goes with the base class, after this object's members.
  disconnect(m_contextWatch);
}

void GlHost::setScene(Scene* scene)
{
  // The scene's input, paint and timer paths all check m_scene, so a null scene simply turns them
  // off.
  m_scene = scene;
  if (scene == nullptr)
    m_animation.stop();
}

bool GlHost::makeCurrent()
{
  // Without a valid context the scene gets false and does no GL work.
  if (context() == nullptr || !context()->isValid())
    return false;
  // Inside initializeGL or paintGL Qt already has the context current and bound to the widget's
  // framebuffer, so binding it again is skipped.
  if (!m_inGlEvent)
    QOpenGLWidget::makeCurrent();
  return true;
}

void GlHost::doneCurrent()
{
  if (!m_inGlEvent)
    QOpenGLWidget::doneCurrent();
}

void GlHost::initializeGL()
{
  // Marks the GL event so that the scene's own makeCurrent and doneCurrent calls during set-up
  // leave Qt's binding alone.
  m_inGlEvent = true;
  // The previous context's watch is dropped first, so only the live context can trigger
  // contextGoing.
  disconnect(m_contextWatch);
  // Moving the widget to another window re-creates the context: the
  // buffers go with the old one and are uploaded again from the records.
  m_contextWatch = connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { contextGoing(); });
  m_gl.enable(GlCapability::DepthTest);
  // Said once the window is up, not from inside the GL's set-up.
  m_whyNotDrawn = m_gl.prepareShapes();
  if (!m_whyNotDrawn.empty())
    QTimer::singleShot(0, this, [this, why = m_whyNotDrawn] { m_prompts.message(why, {}, MessageIcon::Exclamation); });
  // The scene's GL set-up runs only after the shape programs have been tried.
  if (m_scene != nullptr) {
    m_scene->selectRotatingDrags();
    m_scene->initGl();
  }
  m_inGlEvent = false;
  emit glReady();
}

void GlHost::contextGoing()
{
  // Called directly, without the m_inGlEvent check, so the programs and buffers are deleted in the
  // context that owns them, before it goes.
  QOpenGLWidget::makeCurrent();
  m_gl.releasePrograms();
  if (m_scene != nullptr)
    m_scene->dropGlBuffers();
}

void GlHost::resizeGL(int, int)
{
  // Qt's arguments are ignored; the scene works in device pixels.
  const float w = viewWidth(), h = viewHeight();
  if (m_scene != nullptr)
    m_scene->handleViewResize(w, h);
  emit viewResized(static_cast<int>(std::lrint(w)), static_cast<int>(std::lrint(h)));
}

void GlHost::paintGL() { renderFrame(); }

void GlHost::repaintNow()
{
  // Without a context there is nothing to draw into now, so the widget falls back to a normal
  // repaint.
  if (!makeCurrent()) {
    repaint();
    return;
  }
  // Outside paintGL Qt sets no viewport, so the whole view is set here before drawing.
  m_gl.viewport(0, 0, static_cast<int>(std::lrint(viewWidth())), static_cast<int>(std::lrint(viewHeight())));
  renderFrame();
  update();
}

void GlHost::renderFrame()
{
  // A repaint asked for inside a frame (by a window opened while it was
  // drawn) would clear what the frame has drawn so far: it follows it.
  if (m_inFrame) {
    update();
    return;
  }
  // Reset on every return, so a later frame is not turned away.
  const QScopedValueRollback<bool> inFrame(m_inFrame, true);
  // Escape polled between the frame's pieces lets events run: none that
  // would draw, take input or change the scene runs before the frame ends.
  std::optional<EventPump::Frame> frame;
  // The pump's frame exists only with a scene and lasts until renderFrame returns.
  if (m_scene != nullptr)
    frame.emplace(m_scene->events());
  m_inGlEvent = true;
  m_gl.clear(true, true);
  // With no scene the host still sets up its frame, using a default depth.
  hostFrameStart(m_gl, viewWidth(), viewHeight(), m_ownsProjection,
                 m_scene != nullptr ? m_scene->viewDepth() : ViewDepth{});
  if (m_scene != nullptr) {
    // Lists waiting for upload are sent before drawing, so this frame already shows them.
    m_scene->uploadPendingLists();
    m_scene->drawScene();
  }
  m_inGlEvent = false;
}

void GlHost::keyPressEvent(QKeyEvent* event)
{
  // Without a scene the key goes to Qt's default handling.
  if (m_scene == nullptr)
    return QOpenGLWidget::keyPressEvent(event);
  const std::int16_t code = sceneKeyCode(event->key());
  // A key can give both an arrow code and a character, and each goes to its own handler.
  if (code != 0)
    m_scene->handleArrowKey(code, sceneShiftState(event->modifiers()));
  const std::int16_t ch = sceneCharCode(event->text());
  if (ch != 0)
    m_scene->handleCharacterKey(ch);
}

void GlHost::mousePressEvent(QMouseEvent* event)
{
  if (m_scene == nullptr)
    return;
  // Any click stops the animation before the press is handled.
  m_scene->animating = false;
  // Scaled to device pixels, the same units as viewWidth and viewHeight.
  const QPointF p = event->position() * devicePixelRatioF();
  // button() is the one that changed; the move handler passes buttons(), the ones held.
  m_scene->handleMousePress(sceneButtons(event->button()), sceneShiftState(event->modifiers()),
                            static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void GlHost::mouseMoveEvent(QMouseEvent* event)
{
  if (m_scene == nullptr)
    return;
  const QPointF p = event->position() * devicePixelRatioF();
  m_scene->handleMouseMove(sceneButtons(event->buttons()), sceneShiftState(event->modifiers()),
                           static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void GlHost::mouseReleaseEvent(QMouseEvent* event)
{
  if (m_scene == nullptr)
    return;
  const QPointF p = event->position() * devicePixelRatioF();
  m_scene->handleMouseRelease(sceneButtons(event->button()), sceneShiftState(event->modifiers()),
                              static_cast<float>(p.x()), static_cast<float>(p.y()));
}

void GlHost::mouseDoubleClickEvent(QMouseEvent*)
{
  if (m_scene == nullptr)
    return;
  m_scene->animating = false;
  // A double click stops the animation and resets the zoom.
  m_scene->zoomReset(0);
}

bool GlHost::grabToBmp(const std::string& path)
{
  // No file is made when the shape programs could not be built, since the view draws nothing.
  if (m_scene == nullptr || !m_whyNotDrawn.empty() || !makeCurrent())
    return false;
  // Draws a fresh frame into the framebuffer so the read-back sees the current scene.
  repaintNow();
  return grabGLImage(m_gl, m_prompts, m_scene->stereoMode, path, 0, 0,
                     static_cast<int>(std::lrint(viewWidth())), static_cast<int>(std::lrint(viewHeight())));
}

} // namespace tarvek
