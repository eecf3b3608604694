// The farthest depth over ever larger squares of a depth image, to tell quickly that a screen rectangle lies wholly behind what is drawn.
#pragma once

#include <vector>

namespace tarvek {

// Level 0 is the image; each level above holds the farthest of each 2 x 2
// square of the one below. A rectangle is answered from the level where it
// spans at most two texels each way, so every query reads a few values.
class DepthPyramid {
public:
  // depth: width x height window depths, rows bottom-up as the GL reads
  // them back; width and height at least 1.
  DepthPyramid(std::vector<float> depth, int width, int height);

  int width() const { return m_width; }
  int height() const { return m_height; }

  // A depth at least as far as every pixel whose centre lies in
  // [x0, x1) x [y0, y1) (window pixels of the image); negative infinity
  // when no pixel centre does.
  float farthest(double x0, double y0, double x1, double y1) const;
  // The depth of pixel (x, y) of the image.
  // Row y of the image, its pixels left to right.
  const float* row(int y) const
  {
    return m_levels.front().depth.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width);
  }

private:
  struct Level {
    int width = 0;
    int height = 0;
    std::vector<float> depth;
  };
  std::vector<Level> m_levels;
  int m_width = 0;
  int m_height = 0;
};

// Of pixels of an image size wide, with centres at i + 0.5: the first whose
// centre lies at or past edge, and the last at or before it, within -1 ..
// size + 1. For NaN, the far end of that range (-1 first, size + 1 last),
// so that a span of pixels never shrinks for it.
inline int firstCentre(double edge, int size)
{
  const double v = edge - 0.5;
  if (!(v > -1.0))
    return -1;
  if (!(v < size + 1.0))
    return size + 1;
  // Truncation rounds towards nought: one up where that was downwards.
  const int i = static_cast<int>(v);
  return i + (i < v ? 1 : 0);
}

inline int lastCentre(double edge, int size)
{
  const double v = edge - 0.5;
  if (!(v < size + 1.0))
    return size + 1;
  if (!(v > -1.0))
    return -1;
  const int i = static_cast<int>(v);
  return i - (i > v ? 1 : 0);
}

} // namespace tarvek
