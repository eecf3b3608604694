// The multigrid (dual grid) generator of quasi-periodic rhombus tilings.
#include "tools/multigrid_tiling.h"

#include "model/colour_helpers.h"
#include "runtime/math_util.h"
#include "runtime/random_source.h"
#include "runtime/runtime_error.h"
#include "tools/pixel_canvas.h"

#include <cmath>

namespace tarvek {

namespace {

// A pixel of this colour in the holes canvas marks a vertex already recorded; generateTiling
// clears the canvas to 0 before a run, so every such mark comes from the current run.
constexpr std::uint32_t kWhite = 0xFFFFFF;
// Pixel length of a unit grid vector at zoom 10; m_tileScale is zoom / 10, so zoom 5 gives
// 15-pixel tile edges.
constexpr double kEdgePixels = 30.0;
constexpr double kDegree = 0.017453292522222223;

struct Vec2 {
  double x = 0.0;
  double y = 0.0;
};

// Bounds are inclusive: a fold count of 21 throws "The symmetry 21 is outside the range 5 to 20."
void checkRange(int value, int low, int high, const char* what)
{
  if (value < low || value > high)
    throw RuntimeError(std::string("The ") + what + " " + std::to_string(value) +
                       " is outside the range " + std::to_string(low) + " to " +
                       std::to_string(high) + ".");
}

// Throws on the first failed check, in this order; the holes canvas must already have the tiling's
// size because vertices are marked on it pixel by pixel.
void checkParameters(const TilingParameters& p, const PixelCanvas& holes)
{
  checkRange(p.foldCount, 5, 20, "symmetry");
  checkRange(p.loopOrder, 1, 40, "loop order");
  checkRange(p.zoom, 1, 10, "zoom");
  checkRange(p.shiftOption, 0, 2, "shift option");
  checkRange(p.tileBrightness, 100, 220, "tile brightness");
  checkRange(p.canvasWidth, 1, 16384, "canvas width");
  checkRange(p.canvasHeight, 1, 16384, "canvas height");
  if (holes.width() != p.canvasWidth || holes.height() != p.canvasHeight)
    throw RuntimeError("The holes picture is not the size of the tiling canvas.");
}

// Packs 0x00RRGGBB: red 255, green 0, blue 16 gives 0xFF0010.
std::uint32_t packColour(const RGBParts& c)
{
  return (static_cast<std::uint32_t>(c.red) << 16) | (static_cast<std::uint32_t>(c.green) << 8) |
         static_cast<std::uint32_t>(c.blue);
}

// nearbyint follows the current rounding mode, which by default rounds halves to even: a canvas
// width of 513 gives a centre of 256.5, which becomes 256.
int roundToInt(double x)
{
  return static_cast<int>(std::nearbyint(x));
}

// One generation: the grids, the current pair and the tiles found so far.
class TilingRun {
public:
  TilingRun(const TilingParameters& p, PixelCanvas& holes, RandomSource& random, TilingResult& out);
  void run();

private:
  void invertPair();
  void scanGridLines();
  void makeTile();

  const TilingParameters& m_parameters;
  PixelCanvas& m_holes;
  TilingResult& m_out;
  int m_foldCount;
  int m_loopOrder;
  float m_tileScale;
  int m_centreX;
  int m_centreY;
  std::vector<Vec2> gridDirections;
  std::vector<double> gridShifts;
  std::vector<std::int32_t> gridIndices;
  int m_firstGrid = 0;
  int m_secondGrid = 0;
  double pairMatrix[2][2] = {};
  double pairInverse[2][2] = {};
  double pairShift[2] = {};
};

TilingRun::TilingRun(const TilingParameters& p, PixelCanvas& holes, RandomSource& random,
                     TilingResult& out)
  : m_parameters(p), m_holes(holes), m_out(out), m_foldCount(p.foldCount),
    m_loopOrder(p.loopOrder), m_tileScale(static_cast<float>(p.zoom / 10.0)),
    m_centreX(roundToInt(p.canvasWidth / 2.0)), m_centreY(roundToInt(p.canvasHeight / 2.0)),
    gridDirections(m_foldCount), gridShifts(m_foldCount), gridIndices(m_foldCount)
{
  // Options 0 and 1 give every grid the same shift, 1/f or (f-1)/(2f); for f = 5 that is 0.2 or
  // 0.4. Option 2 draws one value per grid from the random source, in grid order.
  const double common =
      p.shiftOption == 0 ? 1.0 / m_foldCount : (m_foldCount - 1.0) / (2.0 * m_foldCount);
  for (int k = 0; k < m_foldCount; ++k) {
    gridShifts[k] = p.shiftOption == 2 ? random.uniform() : common;
    // Directions are spaced 360/f degrees apart, grid 0 pointing along +x.
    const double angle = 2.0 * kPi * k / m_foldCount;
    gridDirections[k] = {std::cos(angle), std::sin(angle)};
  }
}

void TilingRun::run()
{
  // Visits each unordered pair r < s once; f = 5 gives 10 pairs.
  for (m_firstGrid = 0; m_firstGrid <= m_foldCount - 2; ++m_firstGrid) {
    for (m_secondGrid = m_firstGrid + 1; m_secondGrid <= m_foldCount - 1; ++m_secondGrid) {
      // Antiparallel grids never intersect.
      if (m_foldCount % 2 == 0 && m_secondGrid == m_firstGrid + m_foldCount / 2)
        continue;
      // The rows are e_r and e_s, so solving pairMatrix·p = (i - shift_r, j - shift_s) gives the
      // point where line i of grid r meets line j of grid s. The matrix must be filled before
      // invertPair, and pairShift set before scanGridLines.
      pairMatrix[0][0] = gridDirections[m_firstGrid].x;
      pairMatrix[0][1] = gridDirections[m_firstGrid].y;
      pairMatrix[1][0] = gridDirections[m_secondGrid].x;
      pairMatrix[1][1] = gridDirections[m_secondGrid].y;
      invertPair();
      pairShift[0] = gridShifts[m_firstGrid];
      pairShift[1] = gridShifts[m_secondGrid];
      scanGridLines();
    }
  }
}

void TilingRun::invertPair()
{
  // det is the sine of the angle from e_r to e_s, zero for parallel or antiparallel grids; the
  // skip in run keeps such pairs from reaching this division.
  const double det = pairMatrix[0][0] * pairMatrix[1][1] - pairMatrix[0][1] * pairMatrix[1][0];
  pairInverse[0][0] = pairMatrix[1][1] / det;
  pairInverse[0][1] = -pairMatrix[0][1] / det;
  pairInverse[1][0] = -pairMatrix[1][0] / det;
  pairInverse[1][1] = pairMatrix[0][0] / det;
}

// Every intersection of line i of grid r with line j of grid s; the other
// grids' indices say which of their strips the point lies in.
void TilingRun::scanGridLines()
{
  // Scans (2L+1)² intersections per pair, where L is the loop order; L = 6 gives 169.
  for (int i = -m_loopOrder; i <= m_loopOrder; ++i) {
    for (int j = -m_loopOrder; j <= m_loopOrder; ++j) {
      // A point lies on line i of grid r when e_r·p + shift_r = i, hence the shifts are subtracted
      // here.
      const double a = i - pairShift[0];
      const double b = j - pairShift[1];
      const double px = pairInverse[0][0] * a + pairInverse[0][1] * b;
      const double py = pairInverse[1][0] * a + pairInverse[1][1] * b;
      for (int k = 0; k < m_foldCount; ++k) {
        // t is the point's position across grid k in line units; floorIndex(t) + 1 names the strip
        // the point falls in.
        const double t = gridDirections[k].x * px + gridDirections[k].y * py + gridShifts[k];
        gridIndices[k] = floorIndex(t) + 1;
      }
      // For grids r and s the point lies on a line, where t is i or j only up to rounding and
      // floor could land on either side, so the exact indices replace the computed ones.
      gridIndices[m_firstGrid] = i;
      gridIndices[m_secondGrid] = j;
      makeTile();
    }
  }
}

void TilingRun::makeTile()
{
  Vec2 sum;
  // The strip indices weighted by the grid directions give the tile's (0,0) corner in tiling
  // space.
  for (int k = 0; k < m_foldCount; ++k) {
    sum.x += gridIndices[k] * gridDirections[k].x;
    sum.y += gridIndices[k] * gridDirections[k].y;
  }
  const Vec2& er = gridDirections[m_firstGrid];
  const Vec2& es = gridDirections[m_secondGrid];
  // Corners (a, c) = (0,0), (0,1), (1,0), (1,1): S + a·e_r + c·e_s.
  Vec2 corner[4];
  TilePoint rounded[4];
  // n runs through corners (a, c) = (0,0), (0,1), (1,0), (1,1); each is scaled to pixels and
  // rounded relative to the canvas centre.
  for (int n = 0; n < 4; ++n) {
    const int a = n / 2;
    const int c = n % 2;
    corner[n].x = (sum.x + a * er.x + c * es.x) * m_tileScale * kEdgePixels;
    corner[n].y = (sum.y + a * er.y + c * es.y) * m_tileScale * kEdgePixels;
    rounded[n] = {roundToInt(m_centreX + corner[n].x), roundToInt(m_centreY + corner[n].y)};
  }

  float& margin = m_out.tileMargin;
  // While tileMargin is not positive, the current tile sets it and is kept without a test. Later
  // tiles are dropped when any rounded corner lies more than the margin outside the canvas.
  if (margin > 0.0f) {
    for (const TilePoint& q : rounded) {
      if (q.x < -margin || q.x > m_parameters.canvasWidth + margin || q.y < -margin ||
          q.y > m_parameters.canvasHeight + margin)
        return;
    }
  } else {
    // Twice the rounded length of the e_s edge: an edge from (256,256) to (271,256) is 15 pixels
    // long, giving a margin of 30.
    const double dx = rounded[1].x - rounded[0].x;
    const double dy = rounded[1].y - rounded[0].y;
    margin = static_cast<float>(2.0 * std::sqrt(dx * dx + dy * dy));
  }

  // The angle between the two edges, divided by the 360/f step, gives the tile type: for f = 5 a
  // 72° angle gives type 1 and 144° gives type 2. Unrounded corners are used so pixel rounding
  // cannot shift the angle.
  const double uLength = std::hypot(corner[1].x - corner[0].x, corner[1].y - corner[0].y);
  const double vLength = std::hypot(corner[2].x - corner[0].x, corner[2].y - corner[0].y);
  const double cosine = ((corner[1].x - corner[0].x) * (corner[2].x - corner[0].x) +
                         (corner[1].y - corner[0].y) * (corner[2].y - corner[0].y)) /
                        (uLength * vLength);
  const double degrees = clampedAcos(cosine) / kDegree;
  const int type = roundToInt(degrees / (360.0 / m_foldCount));

  // Corners are stored in the order (0,0), (0,1), (1,1), (1,0), so the polygon goes around the
  // rhombus instead of crossing it.
  m_out.tiles.push_back({{rounded[0], rounded[1], rounded[3], rounded[2]}, type});

  // A white pixel marks a vertex already recorded.
  for (int n = 0; n < 4; ++n) {
    const TilePoint& q = rounded[n];
    // Only points strictly inside the canvas count; the first tile that reaches a pixel records
    // the vertex at its unrounded position, and any later corner rounding to the same pixel is
    // skipped.
    if (q.x > 0 && q.x < m_parameters.canvasWidth && q.y > 0 && q.y < m_parameters.canvasHeight &&
        m_holes.pixel(q.x, q.y) != kWhite) {
      m_holes.setPixel(q.x, q.y, kWhite);
      ++m_out.vertexCount;
      m_out.vertexX.push_back(static_cast<float>(m_centreX + corner[n].x));
      m_out.vertexY.push_back(static_cast<float>(m_centreY + corner[n].y));
    }
  }
  // Counts every tile kept, even one whose corners were all recorded before.
  ++m_out.tileCount;
}

} // namespace

std::int32_t floorIndex(double t)
{
  // The cast truncates toward zero, so negatives step down one: 2.7 gives 2 and -0.3 gives -1.
  const auto whole = static_cast<std::int32_t>(t);
  return t >= 0.0 ? whole : whole - 1;
}

TilingResult generateTiling(const TilingParameters& parameters, PixelCanvas& holes,
                            RandomSource& random)
{
  // The fold count is at least 5 once this passes, so t is at least 2 and the hue divisor t - 1 is
  // never zero.
  checkParameters(parameters, holes);
  TilingResult out;
  const int f = parameters.foldCount;
  // Odd f gives (f-1)/2 tile types, even f gives (f-2)/2: 7 and 8 both give 3.
  const int t = f % 2 == 1 ? (f - 1) / 2 : (f - 2) / 2;
  out.tileTypeCount = t;
  out.gridColour = parameters.gridColour;
  // Entry 0 is left unused, so a tile's type indexes its colour directly.
  out.tileColours.assign(t + 1, 0);
  for (int type = 1; type <= t; ++type) {
    // Hues are spaced evenly from 0 up to 157.74: for t = 2 they are 0 and 158.
    const int hue = roundToInt((157.74 / (t - 1)) * (type - 1));
    out.legendHues.push_back(hue);
    out.tileColours[type] = packColour(
      hsbToRgb(static_cast<std::int16_t>(hue), 239, static_cast<std::int16_t>(parameters.tileBrightness)));
  }

  // Clearing first removes marks from the previous run, so the white-pixel test only matches
  // vertices from this run.
  holes.clear(0);
  TilingRun(parameters, holes, random, out).run();
  holes.refresh();

  // Four texts; the window shows the last one in a separate panel.
  out.statusTexts = {std::to_string(f) + "-fold symmetry", std::to_string(t) + " tile types",
                     std::to_string(out.tileCount) + " tiles",
                     std::to_string(out.vertexCount) +
                       " unique vertices (in case of gaps increase loop order)"};
  return out;
}

} // namespace tarvek
