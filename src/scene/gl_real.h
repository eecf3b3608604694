// The GL interface over the system's GL and GLU libraries.
#pragma once

#include "scene/gl_api.h"
#include "scene/shape_shaders.h"
#include "scene/shape_uniforms.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tarvek {

// GlApi over the system's libGL and libGLU. The programs that draw the
// shapes are built on their first use, in the context current then; a
// context that cannot build them (no GLSL 3.30) draws no shapes.
class RealGl : public GlApi {
public:
  RealGl() = default;
  ~RealGl() override = default;
  RealGl(const RealGl&) = delete;
  RealGl& operator=(const RealGl&) = delete;

  std::uint32_t genBuffer() override;
  bool bufferData(std::uint32_t buffer, const void* data, std::size_t bytes) override;
  void deleteBuffer(std::uint32_t buffer) override;
  void drawInstances(GlShape shape, std::uint32_t buffer, std::size_t count, const ShapeStyle& style,
                     const ShapeExtent& extent, const std::vector<std::uint32_t>* only) override;
  std::array<float, 16> currentMatrix(GlMatrixMode mode) override;
  std::vector<float> readDepth(const std::array<int, 4>& viewport) override;
  bool depthReadCheap() override;
  void pushMatrix() override;
  void popMatrix() override;
  void translatef(float x, float y, float z) override;
  void rotatef(float angle, float x, float y, float z) override;
  void multMatrixf(const float* m) override;
  void enable(GlCapability capability) override;
  void disable(GlCapability capability) override;
  void clearColor(float red, float green, float blue, float alpha) override;
  void shadeModelSmooth() override;
  void viewport(int x, int y, int width, int height) override;
  void colorMask(bool red, bool green, bool blue, bool alpha) override;
  void colorMaterialFrontAmbientDiffuse() override;
  void linearFog(const std::array<float, 4>& colour, float start, float end) override;
  void polygonModeFill() override;
  void clear(bool colour, bool depth) override;
  void flush() override;
  void matrixMode(GlMatrixMode mode) override;
  void loadIdentity() override;
  void ortho(double left, double right, double bottom, double top, double zNear,
             double zFar) override;
  void perspective(double fovy, double aspect, double zNear, double zFar) override;
  void lookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ,
              double upX, double upY, double upZ) override;
  void light1(GlLightParam param, const std::array<float, 4>& value) override;
  void lightModelTwoSide(bool twoSide) override;
  void material(GlLightParam param, const std::array<float, 4>& value) override;
  void materialShininess(float shininess) override;
  std::array<int, 4> viewportQuery() override;
  void packAlignment(int alignment) override;
  void readPixelsRgb(int x, int y, int width, int height, std::uint8_t* out) override;
  std::uint32_t error() override;

  // The widest cylinders drawn as points, in pixels: much wider, the
  // fragments their squares shade in vain (a diagonal bond's square is
  // about its length squared) cost more than the three vertices and the
  // triangle saved.
  static constexpr float kLargestCylinderPoint = 8.0f;
  // The most shapes one draw of some shapes only takes: the elements, and
  // what the GL works out for a draw, grow with the shapes drawn at once,
  // and millions of them would hold hundreds of megabytes.
  static constexpr std::size_t kSubsetShapesPerDraw = std::size_t{1} << 16;

  // Builds the shape programs in the current context: empty when they
  // work, else a message for the user saying why nothing will be drawn.
  std::string prepareShapes();
  // Deletes the programs and the record texture of a context about to go
  // (made current); the scene forgets its buffers.
  void releasePrograms();

private:
  struct Program {
    std::uint32_t id = 0;
    std::int32_t records = -1;
    std::int32_t viewSize = -1;
    std::int32_t rayOrigin = -1;
    std::int32_t rayStepX = -1;
    std::int32_t rayStepY = -1;
    std::int32_t rayReach = -1;
    std::int32_t lightDirection = -1;
    std::int32_t halfway = -1;
    std::int32_t specular = -1;
    std::int32_t shininess = -1;
    std::int32_t baseConstant = -1;
    std::int32_t baseFactor = -1;
    std::int32_t diffuseConstant = -1;
    std::int32_t diffuseFactor = -1;
    bool tried = false;
  };

  Program& program(GlShape shape, const ShaderVariant& asked);
  // Uses the program with the frame's viewport, rays, light and material,
  // the records' texture bound.
  void useProgram(const Program& p, const std::array<int, 4>& viewport, const PixelRays& rays, const ShapeStyle& style);
  // The scissor test as it was before a draw of points.
  struct Scissor {
    bool enabled = false;
    std::array<int, 4> box{};
  };
  // Point sprites on, scissored to the viewport (within the scissor box
  // already set); and the state as it was again.
  Scissor beginPoints(const std::array<int, 4>& viewport);
  void endPoints(const Scissor& was);

  // One draw of a buffer's shapes.
  struct Draw {
    GlShape shape;
    std::uint32_t buffer;
    std::size_t count;
    bool points;
  };
  // Records of a shape the buffer texture reads at once.
  std::size_t recordsPerPart(GlShape shape) const;
  // Points the buffer texture at records first .. first + n.
  void bindPart(const Draw& draw, std::size_t first, std::size_t n);
  void drawAll(const Draw& draw);
  // The shapes at the indices only (ascending), not lines.
  void drawSubset(const Draw& draw, const std::vector<std::uint32_t>& only);
  // Writes the elements to the bound subset buffer.
  void fillSubsetIndices(const std::vector<std::uint32_t>& elements);
  // The element buffer of kQuadsPerDraw quads, made on first use.
  std::uint32_t quadIndices();

  // Eight slots per shape, one for each variant.
  std::array<Program, 24> m_programs{};
  // The widest point sprite the GL draws, in pixels.
  float m_largestPoint = 0.0f;

  // Whether the GL draws on the processor, learnt once per context.
  std::optional<bool> m_depthReadCheap;
  // Why the last program that failed could not be built.
  std::string m_programLog;
  // The buffer texture the programs read the records through, and the
  // most words it may span.
  std::uint32_t m_recordTexture = 0;
  std::size_t m_maxTexels = 0;
  // The byte multiple a range of the buffer texture starts at.
  std::size_t m_offsetAlignment = 256;
  // The indices of kQuadsPerDraw quads, shared by every draw of spheres and
  // cylinders: a shape's four vertices are shaded once each.
  static constexpr std::uint16_t kQuadsPerDraw = 16384;
  std::uint32_t m_quadIndices = 0;
  // The element buffer of a draw of some shapes only, filled for each, the
  // bytes it holds, and the elements as they are gathered.
  std::uint32_t m_subsetIndices = 0;
  std::size_t m_subsetBytes = 0;
  std::vector<std::uint32_t> m_subsetElements;
};

} // namespace tarvek
