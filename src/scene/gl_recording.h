// A GL stand-in for tests that draws nothing and logs every call as a line of text.
#pragma once

#include "scene/gl_api.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace tarvek {

// A GlApi that draws nothing and logs every call as one text line, such as
// "translatef(1.5,-2,0)" (floats in their shortest round-trip form). Buffer
// data is logged by its size and kept whole in `buffers`; buffer names count
// up from 1. For tests of the scene and its users.
class RecordingGl : public GlApi {
public:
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

  // What currentMatrix answers (identity unless a test sets them) and
  // readDepth (no depth unless a test sets it).
  std::array<float, 16> projection{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::array<float, 16> modelView{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  std::vector<float> depth;
  // What depthReadCheap answers: a software GL unless a test says not.
  bool softwareRenderer = true;

  // Forgets the log and the buffers and starts names at 1 again, as a new
  // context would.
  void clear();

  // The records a buffer holds, as typed records.
  template <typename Record>
  std::vector<Record> records(std::uint32_t buffer) const
  {
    const auto found = buffers.find(buffer);
    if (found == buffers.end())
      return {};
    std::vector<Record> out(found->second.size() / sizeof(Record));
    std::memcpy(out.data(), found->second.data(), out.size() * sizeof(Record));
    return out;
  }

  std::vector<std::string> calls;
  // The indices of every draw of some shapes only, in order.
  std::vector<std::vector<std::uint32_t>> drawnSubsets;
  // The bytes of every buffer alive.
  std::map<std::uint32_t, std::vector<std::uint8_t>> buffers;
  // When set, bufferData reports no room.
  bool outOfMemory = false;
  // What viewportQuery reports, the RGB value every read pixel gets, and
  // the error the next error() reports.
  std::array<int, 4> scriptedViewport{};
  std::array<std::uint8_t, 3> scriptedPixel{};
  std::uint32_t scriptedError = 0;

private:
  std::uint32_t m_nextId = 1;
};

// A context whose availability a test sets; counts its uses.
class RecordingContext : public GlContext {
public:
  bool makeCurrent() override
  {
    ++makeCurrentCalls;
    return available;
  }
  void doneCurrent() override { ++doneCurrentCalls; }

  bool available = true;
  int makeCurrentCalls = 0;
  int doneCurrentCalls = 0;
};

} // namespace tarvek
