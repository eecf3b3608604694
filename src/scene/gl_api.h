// The GL and GLU calls the scene makes, as an interface, so the scene builds and tests without GL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace tarvek {

enum class GlCapability { DepthTest, Light1, ColorMaterial, Fog };
enum class GlMatrixMode { Projection, ModelView };
enum class GlLightParam { Ambient, Diffuse, Specular };
// Shapes drawn from buffers of instance records (scene_records.h).
enum class GlShape { Spheres, Cylinders, Lines };

// How one draw of shapes is shaded: lit by light 1 and the material, or in
// its plain colours; each record's colour as the material's ambient and
// diffuse colour, or the material's own; linear fog by the fog state.
struct ShapeStyle {
  bool lit = true;
  bool colourMaterial = true;
  bool fog = false;
};

// Where a draw's shapes lie, in its model coordinates: each within a ball
// of radius at most largestRadius about its centre (a cylinder's middle),
// every centre within reach of centre. A cylinder's ball also holds the box
// around it, half its length plus sqrt 2 radii. The default knows nothing.
struct ShapeExtent {
  std::array<float, 3> centre{};
  float reach = std::numeric_limits<float>::infinity();
  float largestRadius = std::numeric_limits<float>::infinity();
};

// The GL calls the scene makes, so the scene logic builds and tests
// without a GL library. Every call needs the view's context current.
class GlApi {
public:
  virtual ~GlApi() = default;

  // Buffers of instance records. genBuffer gives a fresh name, 0 when none
  // is left; bufferData copies bytes into it, false when the GL has no room.
  virtual std::uint32_t genBuffer() = 0;
  virtual bool bufferData(std::uint32_t buffer, const void* data, std::size_t bytes) = 0;
  virtual void deleteBuffer(std::uint32_t buffer) = 0;
  // Draws count instances of buffer as ray-cast spheres or closed cylinders
  // (each writing the depth of its surface), or as lines, with the frame's
  // matrices, light, material and fog state. extent may let the GL take a
  // cheaper way where it knows the shapes stay small on screen. only: the
  // indices (ascending, below count) of the spheres or cylinders to draw,
  // null for all.
  virtual void drawInstances(GlShape shape, std::uint32_t buffer, std::size_t count, const ShapeStyle& style,
                             const ShapeExtent& extent, const std::vector<std::uint32_t>* only = nullptr) = 0;
  // The current projection or model-view matrix, column-major.
  virtual std::array<float, 16> currentMatrix(GlMatrixMode mode) = 0;
  // The window depths (0 near, 1 far) of the viewport's pixels, rows
  // bottom-up; empty when the frame does not test depth.
  virtual std::vector<float> readDepth(const std::array<int, 4>& viewport) = 0;
  // Whether readDepth is cheap: the GL draws on the processor, so the read
  // waits for no other device. On a graphics card it stalls the pipeline.
  virtual bool depthReadCheap() = 0;

  virtual void pushMatrix() = 0;
  virtual void popMatrix() = 0;
  virtual void translatef(float x, float y, float z) = 0;
  // Degrees, counter-clockwise about (x, y, z).
  virtual void rotatef(float angle, float x, float y, float z) = 0;
  // Column-major 4 x 4 matrix.
  virtual void multMatrixf(const float* m) = 0;

  virtual void enable(GlCapability capability) = 0;
  virtual void disable(GlCapability capability) = 0;

  virtual void clearColor(float red, float green, float blue, float alpha) = 0;

  // Frame state of the view.
  virtual void shadeModelSmooth() = 0;
  virtual void viewport(int x, int y, int width, int height) = 0;
  virtual void colorMask(bool red, bool green, bool blue, bool alpha) = 0;
  // Colour material on front faces, ambient and diffuse.
  virtual void colorMaterialFrontAmbientDiffuse() = 0;
  // Linear fog over eye distance start..end in the given colour.
  virtual void linearFog(const std::array<float, 4>& colour, float start, float end) = 0;
  virtual void polygonModeFill() = 0;
  virtual void clear(bool colour, bool depth) = 0;
  virtual void flush() = 0;
  virtual void matrixMode(GlMatrixMode mode) = 0;
  virtual void loadIdentity() = 0;
  virtual void ortho(double left, double right, double bottom, double top, double zNear,
                     double zFar) = 0;
  // Degrees of vertical field of view.
  virtual void perspective(double fovy, double aspect, double zNear, double zFar) = 0;
  virtual void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY,
                      double centreZ, double upX, double upY, double upZ) = 0;
  // Colour of light 1.
  virtual void light1(GlLightParam param, const std::array<float, 4>& value) = 0;
  virtual void lightModelTwoSide(bool twoSide) = 0;
  // Front-and-back material colour, and its shininess 0..128.
  virtual void material(GlLightParam param, const std::array<float, 4>& value) = 0;
  virtual void materialShininess(float shininess) = 0;

  // Read-back: the current viewport (x, y, width, height), the pack
  // alignment, and width x height RGB pixels from (x, y), rows bottom-up,
  // each row starting at a multiple of the pack alignment in out.
  virtual std::array<int, 4> viewportQuery() = 0;
  virtual void packAlignment(int alignment) = 0;
  virtual void readPixelsRgb(int x, int y, int width, int height, std::uint8_t* out) = 0;
  // The next pending error, 0 when there is none.
  virtual std::uint32_t error() = 0;
};

// The view's GL context, made current around the scene's own GL work outside
// a paint event.
class GlContext {
public:
  virtual ~GlContext() = default;
  // False when there is no context (yet, or after a loss).
  virtual bool makeCurrent() = 0;
  virtual void doneCurrent() = 0;
};

// Makes the context current for the guard's lifetime.
class GlContextGuard {
public:
  explicit GlContextGuard(GlContext& context) : m_context(context), m_current(context.makeCurrent()) {}
  ~GlContextGuard()
  {
    if (m_current)
      m_context.doneCurrent();
  }
  GlContextGuard(const GlContextGuard&) = delete;
  GlContextGuard& operator=(const GlContextGuard&) = delete;

  bool current() const { return m_current; }

private:
  GlContext& m_context;
  bool m_current;
};

} // namespace tarvek
