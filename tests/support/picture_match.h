// Whether two pictures of the view show the same thing, allowing for how a renderer shapes and shades a sphere.
#pragma once

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tarvek::test {

// How far one picture is from another, measured on square cells: a sphere's
// outline and shading may move by a pixel or a few levels wherever a renderer
// draws it smooth instead of faceted, which changes a cell's mean colour and
// the drawn area a little; an atom gone, another colour, another size or a
// lost fog change whole cells or the drawn area a lot.
struct PictureMatch {
  static constexpr int kCell = 6;
  // A pixel is drawn when a channel is this far from the background.
  static constexpr int kDrawnLevel = 24;
  // A cell has drifted when a channel of its mean colour moved this far.
  static constexpr double kCellLevel = 20.0;
  static constexpr double kMostDrifted = 0.03;
  static constexpr double kWorstCell = 90.0;
  static constexpr double kCoverageSlack = 0.05;

  bool sameSize = false;
  // Cells drawn in either picture, and the share of them that drifted.
  int drawnCells = 0;
  double drifted = 0.0;
  // The largest move of a cell's mean colour, levels of one channel.
  double worstCell = 0.0;
  // Drawn pixels of the picture over those of the reference.
  double coverage = 0.0;

  bool same() const
  {
    return sameSize && drawnCells > 0 && drifted <= kMostDrifted && worstCell <= kWorstCell &&
           std::abs(coverage - 1.0) <= kCoverageSlack;
  }
  std::string describe() const
  {
    if (!sameSize)
      return "the sizes differ";
    return std::to_string(drawnCells) + " drawn cells, " + std::to_string(drifted * 100) +
           " % drifted, worst cell " + std::to_string(worstCell) + " levels, coverage " +
           std::to_string(coverage);
  }
};

// Compares picture with reference; the background is the reference's
// top-left pixel.
inline PictureMatch matchPictures(const QImage& picture, const QImage& reference)
{
  PictureMatch m;
  if (picture.size() != reference.size() || reference.isNull())
    return m;
  m.sameSize = true;
  const QImage a = picture.convertToFormat(QImage::Format_RGB888);
  const QImage b = reference.convertToFormat(QImage::Format_RGB888);
  const QColor back = b.pixelColor(0, 0);
  auto drawn = [&](const QColor& c) {
    return std::max({std::abs(c.red() - back.red()), std::abs(c.green() - back.green()),
                     std::abs(c.blue() - back.blue())}) > PictureMatch::kDrawnLevel;
  };
  long drawnA = 0;
  long drawnB = 0;
  int driftedCells = 0;
  for (int y0 = 0; y0 < b.height(); y0 += PictureMatch::kCell) {
    for (int x0 = 0; x0 < b.width(); x0 += PictureMatch::kCell) {
      double sumA[3] = {0, 0, 0};
      double sumB[3] = {0, 0, 0};
      int n = 0;
      bool any = false;
      for (int y = y0; y < std::min(y0 + PictureMatch::kCell, b.height()); ++y) {
        for (int x = x0; x < std::min(x0 + PictureMatch::kCell, b.width()); ++x) {
          const QColor ca = a.pixelColor(x, y);
          const QColor cb = b.pixelColor(x, y);
          const bool da = drawn(ca);
          const bool db = drawn(cb);
          drawnA += da ? 1 : 0;
          drawnB += db ? 1 : 0;
          any = any || da || db;
          sumA[0] += ca.red();
          sumA[1] += ca.green();
          sumA[2] += ca.blue();
          sumB[0] += cb.red();
          sumB[1] += cb.green();
          sumB[2] += cb.blue();
          ++n;
        }
      }
      if (!any)
        continue;
      ++m.drawnCells;
      double move = 0.0;
      for (int k = 0; k < 3; ++k)
        move = std::max(move, std::abs(sumA[k] - sumB[k]) / n);
      m.worstCell = std::max(m.worstCell, move);
      driftedCells += move > PictureMatch::kCellLevel ? 1 : 0;
    }
  }
  if (m.drawnCells > 0)
    m.drifted = static_cast<double>(driftedCells) / m.drawnCells;
  m.coverage = drawnB > 0 ? static_cast<double>(drawnA) / static_cast<double>(drawnB) : (drawnA > 0 ? 1e9 : 0.0);
  return m;
}

} // namespace tarvek::test
