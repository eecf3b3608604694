// The scene: the structure turned into GL buffers of shape records and scene files, and the view's state.
#pragma once

#include "model/cmatrix.h"
#include "model/element_tables.h"
#include "model/view_modes.h"
#include "scene/host_control.h"
#include "runtime/work_team.h"
#include "scene/gl_api.h"
#include "scene/hidden_shape_policy.h"
#include "scene/hidden_shapes.h"
#include "scene/scene_records.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvek {

struct DisplaySettings;
struct Model;
struct Preferences;
class AbortToken;
class Clock;
class EventPump;
class GlApi;
class GlContext;
class HostControl;
class SceneFileAppender;

// The scene: the one object that turns the current structure into lists of
// shape records in GL buffers, keeps the scene files beside them and holds
// the view's state.
//
// Use: clearScene, setBackground, then per structure part setAtomData,
// setBondData, setFillData; lists, file lines and counts add up until the
// next clearScene. Each compile operation records its geometry as data, then
// uploads it while the context can be made current; otherwise the list
// waits for uploadPendingLists(). A failed operation throws SceneError and
// leaves lists, files, counts and fill table as they were; so does a
// structure whose records would pass kGlMemoryBudget, refused before
// anything is allocated. Escape (polled per atom and bond) stops a loop
// after the current item; what was done so far stays.
// The status line's words for a view drawn in part (Scene::frameNote).
inline constexpr char kSimplifiedFrameNote[] =
    "Simplified view: too many shapes overlap, only the front-most are drawn.";
inline constexpr char kStoppedFrameNote[] = "Drawing stopped by Escape: only the front-most shapes are shown.";

class Scene : public ElementDisplay {
public:
  // The model, switches and settings are read, never written. The scene
  // files are created at the given paths on the first compile.
  Scene(const Model& model, const DisplaySettings& display, const Preferences& preferences,
       AbortToken& abort, EventPump& events, GlApi& gl, GlContext& context,
       std::string sceneAtomFilePath, std::string sceneBondFilePath);
  ~Scene() override;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Distance term of the view.
  float zoom = 0.0f;
  // Bonds and atoms compiled since the last clearScene.
  std::int32_t drawnBondCount = 0;
  std::int32_t drawnAtomCount = 0;
  bool animating = false;
  // The anaglyph of stereoMode, if it is one. Both are set by toggleStereo.
  AnaglyphMode anaglyphMode = AnaglyphMode::None;
  StereoMode stereoMode = StereoMode::None;
  // Pan of the model (Å) and depth fog.
  float panX = 0.0f;
  float panY = 0.0f;
  bool fogOn = false;
  // The drag under way: zoom at the press, the press point rounded, and
  // the pointer's last position (device pixels).
  float zoomAtDragStart = 0.0f;
  float dragStartX = 0.0f;
  float dragStartY = 0.0f;
  float lastX = 0.0f;
  float lastY = 0.0f;

  // The widget that shows the scene; until one is attached the scene
  // draws nowhere and its view is 0 x 0.
  void attachHost(HostControl& host) { m_host = &host; }

  // Drawing. initGl: once per new context, after which the buffers, clear
  // colour, light colour and projection the scene holds are in GL. drawScene:
  // one frame onto the host's cleared buffers and start matrix.
  void initGl();
  void drawScene();
  // The pump the scene's long loops and frames let events run through.
  EventPump& events() const { return m_events; }
  // Projections: orthographic (or the stereo-pair perspective), and the
  // perspective of the stereo modes. Nothing while the view is 0 wide or
  // high.
  void zoomOrtho();
  void zoomPerspective();
  // Redoes the stereo-pair perspective after the view changed size.
  void resize();
  // Steps the stereo mode by +1 or -1 through its cycle.
  void toggleStereo(std::int16_t step);
  void toggleFog();
  // Asks the host for a repaint at the next turn of the event loop.
  void scheduleRepaint();
  // The host's view has a new size: a projection of the scene's own is
  // loaded again for it. Always true.
  bool handleViewResize(float width, float height);
  // The host's own perspective governs again.
  void useHostProjection();
  // Colour of light 1.
  const std::array<float, 4>& lightColour() const { return m_lightColour; }

  // Navigation. Turns are 5 × angle degrees (see CMatrix::rotateBySteps);
  // axes 1, 2, 3 turn about the screen's vertical, horizontal and depth axes.
  void keyRotate(std::int16_t axis, float angle, std::int16_t noRefresh);
  // Key codes 37..40 (arrows); shift is a mask 1 Shift, 2 Ctrl, 4 Alt.
  void handleArrowKey(std::int16_t code, std::int16_t shift);
  // "+" and "=" enlarge, "-" shrinks, " " resets the pose.
  void handleCharacterKey(std::int16_t ch);
  // Buttons are a mask 1 left, 2 right, 4 middle; x, y in device pixels,
  // y downwards.
  void handleMousePress(std::int16_t button, std::int16_t shift, float x, float y);
  void handleMouseMove(std::int16_t button, std::int16_t shift, float x, float y);
  void handleMouseRelease(std::int16_t button, std::int16_t shift, float x, float y);
  // Starts turning about axis 0..2 one step per frame, or stops when
  // already turning.
  void animate(std::int16_t axis);
  // One step of the animation, from the host's timer.
  void animationTick();
  void rotate90(std::int16_t axis);
  void rotateDeg(std::int16_t axis, float degrees, std::int16_t noRefresh);
  // Start pose by defaultAxis, no zoom and no pan, and the structure framed
  // in it.
  void zoomReset(std::int16_t noRefresh);
  // Frames the structure in the present pose, no zoom and no pan: a new
  // structure is seen whole.
  void frameStructure();
  // Radius about the origin of a sphere holding everything compiled since
  // clearScene; it bounds the depth of the view and the zoom.
  float frameRadius() const;
  // The eye's distance and the clip planes of the perspective volume.
  ViewDepth viewDepth() const;

  // Centre of the scene box on axis 0..2.
  float boxCentre(int axis) const;
  // Minimum (column 0) or maximum (column 1) of axis 0..2.
  float boxBound(int axis, int column) const;

  // Display radius (Å) and colour (red + 256 green + 65536 blue) per
  // element table index 0..120; std::out_of_range beyond.
  void setAtomRadius(std::int16_t element, float radius) override;
  float getAtomRadius(std::int16_t element) const;
  void setAtomColor(std::int16_t element, std::uint32_t colour) override;
  std::uint32_t getAtomColor(std::int16_t element) const;

  // Fill objects in use (0..20).
  std::int16_t fillObjectCount() const;
  // Field j of fill record i: 0..5 the two points, 6 radius, 7 colour, 8
  // kind (0 cylinder, 1 ball), as floats; any other j gives 0. For j in
  // 0..8, i outside 0..20 is std::out_of_range.
  float fillField(int i, int j) const;
  // Atom lists held.
  std::int32_t atomListCount() const;

  // Clears to the settings' background, or the anaglyph background in an
  // anaglyph mode.
  void setBackground();
  // Clear colour (r, g, b) 0..1 and the fog colour with it. Without a
  // context only the fog colour is kept.
  void setBackColorGL(double r, double g, double b);
  const std::array<float, 4>& getFogColor() const { return m_fogColor; }
  // While set, every frame clears to this colour (RGB packed as the
  // settings' colours) in place of the view's own: the background a saved
  // picture asks for. Reset, the view's own comes back at once.
  void setPictureBackground(std::optional<std::uint32_t> colour);

  // The host's creation event: rotating drags.
  void selectRotatingDrags();
  DragMode getDragMode() const { return m_dragMode; }

  // The model rotation, identity at first.
  CMatrix& viewMatrix() { return m_viewMatrix; }
  const CMatrix& viewMatrix() const { return m_viewMatrix; }

  // Deletes every list and both scene files and zeroes the counts.
  void clearScene();
  // One list of atom spheres, lines in the scene atom file; adds the
  // inserted fill object when the switch asks for it.
  void setAtomData();
  // One list of bonds (cylinders, or lines above 2000 bonds when the option
  // is set), lines in the scene bond file.
  void setBondData();
  // One list of the fill objects held, lines in the scene bond file; nothing
  // when there are none.
  void setFillData();
  // Measures the scene: from the arrays while at most one atom list exists
  // (and for bundles), else from the scene atom file. Kept until the next
  // compile operation or clearScene. SceneError when the file is missing or
  // a line has fewer than three fields.
  void computeBox();

  // Uploads the lists still waiting for a context, in order.
  void uploadPendingLists();
  // The context is gone with its buffers: every list waits again.
  void dropGlBuffers();

  // The lists in the order made, each with what it draws and where its
  // records are in GL.
  struct SceneList {
    SceneRecord record;
    RecordBuffers buffers;
    // Per eye, the spheres and cylinders that showed at the end of its last
    // pass, drawn first in the next (large scenes only).
    std::array<std::optional<ShapeSubset>, 2> shown;
    // The record's shapes in runs, for the hidden-shape test.
    ShapeRuns runs;
  };
  // Large scenes (of at least hiddenShapeScene spheres and cylinders shown)
  // draw first what showed last time (at first, everything), then only the
  // shapes their depth does not certainly hide: the same picture. Below
  // that size drawing them all costs less than telling them; a pass whose
  // test cost more than drawing everything is followed by whole ones
  // (HiddenShapePolicy). Off, or smaller, for tests.
  bool hiddenShapesSkipped = true;
  std::size_t hiddenShapeScene = 50000;
  // On a GL whose depth reads are cheap (it draws on the processor and
  // transforms, clips and bins every shape it is given), a large scene's
  // whole pass draws only the runs of shapes whose bounds may meet the
  // viewport. Off for tests.
  bool wholePassesCulled = true;
  // The clock the passes' costs are measured by.
  void setPassClock(ProcessorClock& clock) { m_passClock = &clock; }
  const std::vector<SceneList>& lists() const { return m_lists; }

  // A pass whose shapes would shade more pixels than this (see
  // frame_budget.h) is drawn front-most shapes first, in pieces with Escape
  // polled between them, leaving out what the depth drawn hides, and no
  // more than this many pixels in all (pass_plan.h). 0 turns it off.
  double framePixelBudget = 1.5e8;
  // How the last pass was drawn: whole, simplified at the budget, or
  // stopped by Escape. frameNote hears each change, with the status line's
  // text (empty for whole).
  // In order of how much is left out.
  enum class FrameDrawn { Whole, Simplified, Stopped };
  FrameDrawn frameDrawn() const { return m_frameDrawn; }
  std::function<void(const std::string&)> frameNote;

  // 3-vector helpers of the cylinder code; each changes only the vectors it
  // writes.
  using V3 = std::array<float, 3>;
  // v to unit length; (0, 0, 0) stays.
  static void makeUnit(V3& v);
  // Makes a and b unit vectors, then their angle in radians.
  static float angle(V3& a, V3& b);
  static void subtractVectors(V3& r, const V3& a, const V3& b);
  static void vectorLength(float& length, const V3& v);
  static void swapVectors(V3& a, V3& b);
  // v to unit length; unchanged when its length is 0.
  static void normalizeVector(V3& v);
  static void crossProduct(V3& r, const V3& a, const V3& b);
  static void dotProduct(float& dot, const V3& a, const V3& b);
  static bool vectorsEqual(const V3& a, const V3& b);

  // Writes the view as a POV-Ray 3.5 scene with CR LF lines: the atoms,
  // bonds and fill objects turned as on screen, a camera framing them and
  // two lights. title goes into the header, the clock gives its date. The
  // file appears only when complete; SceneError naming the path otherwise,
  // and an earlier file stays as it was.
  void writePovRayScene(const std::string& file, float diffuse, float ambient, float specular,
              float reflection, float roughness, float glassFilter, const std::string& title,
              Clock& clock);
  // x with "0.0##", "." in every locale.
  static std::string povNumber(float x);
  // " <r,g,b> " with each channel / 255.
  static std::string povColor(std::uint32_t colour);
  // Width over height of the viewport one picture takes; the POV-Ray
  // camera's shape.
  double viewportAspect() const;

private:
  class PovOutput;
  // How far the drawn points reach in the framing pose, whatever the
  // viewport's shape: the farthest across, up and towards the eye, the eye
  // distance the reach up asks for, and the (front, across) pairs of the
  // points no other point passes in both, front ascending: only those can
  // set the eye distance the reach across asks for, so a resize looks at
  // them alone.
  struct Reach {
    double across = 0.0;
    double up = 0.0;
    double front = 0.0;
    double upDistance = 0.0;
    std::vector<std::pair<double, double>> edge;
  };
  // The pose the structure was framed in, its reach in that pose, and for
  // the viewport shape last asked about, the eye distance and the
  // orthographic half size that show it whole.
  struct Framing {
    CMatrix::Matrix pose{};
    bool measured = false;
    std::optional<Reach> reach;
    double aspect = -1.0;
    double distance = 0.0;
    double half = 0.0;

    // The pose or the lists changed.
    void forget()
    {
      reach.reset();
      aspect = -1.0;
    }
  };
  // The POV-Ray camera that shows what the view shows: its distance from the
  // look-at point, horizontal angle (degrees), picture width over height,
  // and the look-at point's shift.
  struct PovCamera {
    double distance = 0.0;
    double angle = 0.0;
    double aspect = 1.0;
    float panX = 0.0f;
    float panY = 0.0f;
  };
  struct FillRecord {
    float x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    float radius = 0;
    std::int32_t colour = 0;
    FillKind kind = FillKind::Cylinder;
  };
  struct Box {
    std::array<std::array<float, 2>, 3> range{};
    std::array<float, 3> centre{};
    std::array<float, 3> size{};
    bool valid = false;
  };
  // Per-atom colour choice; the "other" types keep the previous atom's.
  struct AtomStyle {
    std::uint32_t colour = 0;
    std::int32_t element = 0;
    float radius = 0.0f;
  };
  // The extremes of the scene atom file's lines read so far, and where the
  // reading stopped: each hand-over of a multi-part structure reads only the
  // lines the last one added.
  struct FileExtremes {
    std::array<float, 3> lo{99999.0f, 99999.0f, 99999.0f};
    std::array<float, 3> hi{-99999.0f, -99999.0f, -99999.0f};
    std::uint64_t bytes = 0;
    std::int64_t lines = 0;
  };
  class CompileGuard;

  // The compile operations measure afresh: the model changes between them.
  void measureBox();
  void readAtomFileExtremes();
  static float pointDistance(float x1, float y1, float z1, float x2, float y2, float z2);

  // A cylinder record from p1 to p2; none when the points coincide.
  void drawCylinder(BigVector<CylinderRecord>& cylinders, const V3& p1, const V3& p2, float radius,
                    const std::array<std::uint8_t, 3>& rgb) const;
  // The same record into out; false, out untouched, when the points
  // coincide.
  bool cylinderRecord(CylinderRecord& out, const V3& p1, const V3& p2, float radius,
                      const std::array<std::uint8_t, 3>& rgb) const;
  // SceneError when the lists held and spheres and cylinders more would
  // pass kGlMemoryBudget.
  void checkBudget(std::size_t spheres, std::size_t cylinders) const;
  std::uint32_t heightColour(float v) const;
  void atomStyle(AtomStyle& style, std::int16_t type, bool atomSet) const;
  void insertedFillObject(std::array<FillRecord, 21>& table, std::int16_t& count) const;
  void checkBonds(std::int32_t setCount) const;
  void addList(SceneRecord record);
  void writePOVArrays(PovOutput& out) const;
  void writePOVBody(PovOutput& out) const;
  void drawPass();
  // A large scene's whole pass on a GL whose depth reads are cheap: the
  // runs of shapes that may meet the viewport, and every line.
  void drawShapesInView();
  // The pixels the shown shapes would shade in this pass (frame_budget.h).
  double framePixels() const;
  // A pass over the frame budget (pass_plan.h).
  void drawCostlyPass();
  // The team that tests shapes against a drawn depth, made when first asked.
  WorkTeam& hiddenShapeTeam();
  void noteFrame(FrameDrawn drawn);
  ShapeStyle listStyle(const SceneList& list) const;
  bool listShown(const SceneList& list) const;
  // A large scene's pass that skips hidden shapes: what showed last time,
  // then what the depth does not hide; then what shows for the next pass,
  // and what the pass cost against drawing everything.
  void drawUnhiddenShapes();
  // The state of such a pass, and its steps.
  struct SkippingPass;
  // Draws more shapes and counts them drawn.
  void drawMore(SkippingPass& pass, const std::vector<ShapeSubset>& more);
  // The depth the pass has drawn, none when it cannot be read; since: when
  // the drawing it waits for began.
  std::optional<DrawnDepth> readPassDepth(SkippingPass& pass, double since);
  // A pass that could not read its depth: drawn whole, what showed forgotten.
  void skipFailed(SkippingPass& pass);
  void applyProjection();
  // The perspective over the whole view.
  void loadWholePerspective();
  // Takes the projection from the host, loads the one volume() sets over the
  // whole w x h view, and redraws.
  template <typename Volume>
  void loadOwnProjection(float w, float h, Volume volume);
  // What one unit of the key step or the zoom drag moves, in Å: the eye's
  // move in perspective, its like in the orthographic half-size.
  float zoomUnit() const;
  void zoomStep(int direction);
  // Loads the projection a new zoom or framing needs, unless the host keeps
  // its own.
  void reproject();
  // The present pose becomes the framing pose, seen with no zoom and no pan.
  void measureFrame();
  // The reach of the lists' points in the framing pose.
  Reach measureReach(double tanY) const;
  const Framing& framing() const;
  double eyeDistance() const;
  // Half the smaller side of the orthographic volume.
  double orthoHalfSize() const;
  // Keeps the structure in front of the eye however far it is zoomed.
  void clampZoom();
  PovCamera povCamera() const;

  // Stands in for the host until one is attached.
  class DetachedHost : public HostControl {
  public:
    void scheduleRepaint() override {}
    void repaintNow() override {}
    float viewWidth() const override { return 0.0f; }
    float viewHeight() const override { return 0.0f; }
    void notifyMousePress() override {}
    void startAnimationTimer() override {}
    void stopAnimationTimer() override {}
    void setOwnsProjection(bool) override {}
    bool ownsProjection() const override { return true; }
  };
  // The last projection asked for, redone on a new context.
  enum class Projection { Host, Ortho, Perspective };

  const Model& m_model;
  const DisplaySettings& m_display;
  const Preferences& m_preferences;
  AbortToken& m_abort;
  EventPump& m_events;
  GlApi& m_gl;
  GlContext& m_context;
  std::string m_atomFilePath;
  std::string m_bondFilePath;

  CMatrix m_viewMatrix;
  std::vector<SceneList> m_lists;
  std::array<float, 121> m_elementRadius{};
  std::array<std::uint32_t, 121> m_elementColor{};
  std::array<FillRecord, 21> m_fillTable{};
  std::int16_t m_fillCount = 0;
  Box m_box;
  float m_frameRadius = 0.0f;
  mutable Framing m_frame;
  FileExtremes m_fileExtremes;
  DragMode m_dragMode = DragMode::None;
  std::array<float, 4> m_fogColor{};
  // Only read in the anaglyph modes, which start white.
  std::uint32_t m_anaglyphBackground = 0xFFFFFF;
  std::optional<std::uint32_t> m_pictureBackground;
  bool m_compiling = false;
  FrameDrawn m_frameDrawn = FrameDrawn::Whole;
  // The most cut of the frame's eyes so far.
  FrameDrawn m_frameWay = FrameDrawn::Whole;
  // The viewport of the pass being drawn.
  std::array<int, 4> m_passViewport{};
  // The eye being drawn (0 or 1), and the threads that tell hidden shapes.
  int m_eye = 0;
  std::unique_ptr<WorkTeam> m_hiddenShapeTeam;
  HiddenShapePolicy m_hiddenShapePolicy;
  ProcessorClock* m_passClock = &processClock();
  // What reading back a depth of m_depthReadPixels pixels costs by itself.
  double m_depthReadSeconds = 0.0;
  std::size_t m_depthReadPixels = 0;
  // A clear colour was asked for since construction (it is in m_fogColor).
  bool m_backColorSet = false;
  std::array<float, 4> m_lightColour{1.0f, 1.0f, 1.0f, 1.0f};
  Projection m_projection = Projection::Host;
  DetachedHost m_detachedHost;
  HostControl* m_host = &m_detachedHost;
  std::int16_t m_animationAxis = 0;
};

// Frames clear to white while it lives, when white is asked for: the
// background of a picture taken meanwhile. The view's own comes back after.
class WhitePicture {
public:
  WhitePicture(Scene& scene, bool white) : m_scene(white ? &scene : nullptr)
  {
    if (m_scene != nullptr)
      m_scene->setPictureBackground(0xFFFFFF);
  }
  ~WhitePicture()
  {
    if (m_scene != nullptr) {
      m_scene->setPictureBackground(std::nullopt);
      m_scene->scheduleRepaint();
    }
  }
  WhitePicture(const WhitePicture&) = delete;
  WhitePicture& operator=(const WhitePicture&) = delete;

private:
  Scene* m_scene;
};

} // namespace tarvek
