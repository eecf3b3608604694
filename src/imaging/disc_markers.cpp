// Disc markers: generators, picking, adding, removing and the drag with its pushes.
#include "imaging/disc_markers.h"

#include "imaging/digitiser.h"
#include "model/model.h"
#include "runtime/math_util.h"
#include "runtime/print_form.h"
#include "runtime/random_source.h"
#include "runtime/runtime_error.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace tarvek {

namespace {

using Centres = std::vector<std::pair<float, float>>;

// The cell grid of a sheet beyond this many columns or rows holds far more
// discs than a set may.
constexpr float kLargestSheetGrid = 1.0e6f;

// Distance of two points; the differences are taken in single precision.
double distance(float ax, float ay, float bx, float by)
{
  // Builds and edits the manual assembly's disc set, which DiscAssembly holds in its discs vector
  // along with the drag state dragIndex and the drag offsets. The three generators check their
  // input, compute the centres, and hand them to replaceDiscs, which re-makes every disc and ends
  // any drag. A press runs pickOrAddDisc, which either picks a disc under the pointer or adds one
  // through addDisc. Each drag step runs dragDisc, which moves the picked disc and, when it
  // overlaps another, pushes discs apart in resolveOverlaps; endDrag releases the pick.
  // removeDiscsAt deletes the discs under a point and keeps dragIndex pointing at the same disc.
  const double dx = ax - bx;
  const double dy = ay - by;
  return std::sqrt(dx * dx + dy * dy);
}

[[noreturn]] void refuseCount(double count)
{
  throw RuntimeError("A disc set holds at most " + std::to_string(kMaxDiscs) + " discs, not "
                     + numberText(count) + ".");
}

void checkSize(float value)
{
  // The comparisons are negated so that NaN fails them as well as negative values.
  if (!(value >= 0.0f) || !std::isfinite(value))
    throw RuntimeError("The sizes of a new atom array must be numbers of 0 or more.");
}

void checkRadius(float r)
{
  if (!(r > 0.0f) || !std::isfinite(r))
    throw RuntimeError("The disc radius must be a number above 0.");
}

// How many of the steps 0, 1, ..., last keep offset + step(k) within limit;
// step grows with k, so the first step beyond ends the count.
template <typename Step>
std::int64_t stepsWithin(float limit, std::int64_t last, Step step)
{
  std::int64_t k = 0;
  // With limit 10, last 5 and step(k) = 4k, the steps 0, 4 and 8 fit and 12 ends the count, giving
  // 3.
  while (k <= last && limit >= step(k))
    ++k;
  return k;
}

} // namespace

void DiscMarker::init(float newRadius, float areaWidth, float areaHeight, RandomSource& random)
{
  *this = DiscMarker();
  radius = newRadius;
  m_areaWidth = areaWidth;
  m_areaHeight = areaHeight;
  const double u1 = random.uniform();
  const double u2 = random.uniform();
  // Each disc is placed at random within [r, size - r] on each axis, so it lies wholly inside the
  // area; every call draws two numbers from random.
  x = static_cast<float>((m_areaWidth - 2.0f * radius) * u1 + radius);
  y = static_cast<float>((m_areaHeight - 2.0f * radius) * u2 + radius);
}

void DiscMarker::move(float dx, float dy)
{
  x += dx;
  y += dy;
  moved = true;
}

void DiscMarker::moveTo(float newX, float newY)
{
  x = newX;
  y = newY;
}

void DiscAssembly::setArea(float width, float height)
{
  m_areaWidth = width;
  m_areaHeight = height;
}

void DiscAssembly::replaceDiscs(const Centres& centres, float r)
{
  std::vector<DiscMarker> placed(centres.size());
  for (std::size_t i = 0; i < centres.size(); ++i) {
    DiscMarker& disc = placed[i];
    // init is run only for its reset and its two random draws; the next lines overwrite its
    // position and radius.
    disc.init(r, m_areaWidth, m_areaHeight, m_random);
    disc.setRadius(r);
    disc.setX(centres[i].first);
    disc.setY(centres[i].second);
    disc.setColor(kDiscBlue);
  }
  discs = std::move(placed);
  endDrag();
}

void DiscAssembly::makeSquareLattice(std::int32_t columns, std::int32_t rows, float r)
{
  checkRadius(r);
  if (columns < 0 || rows < 0)
    throw RuntimeError("The rows and columns of a lattice must be 0 or more.");
  // The product is taken in 64 bits, so 100000 x 100000 is refused instead of wrapping around.
  const std::int64_t count = std::int64_t{columns} * rows;
  if (count > kMaxDiscs)
    refuseCount(static_cast<double>(count));
  Centres centres;
  centres.reserve(static_cast<std::size_t>(count));
  // Centres 2.5 r apart leave a gap of 0.5 r between neighbours, and the first centre sits at one
  // step from the origin, not at 0.
  const float step = 2.5f * r;
  for (std::int32_t i = 1; i <= columns; ++i) {
    for (std::int32_t j = 1; j <= rows; ++j)
      centres.emplace_back(step * static_cast<float>(i), step * static_cast<float>(j));
  }
  replaceDiscs(centres, r);
}

void DiscAssembly::makeGrapheneSheet(float width, float height, float r, float bondLength)
{
  checkSize(width);
  checkSize(height);
  checkRadius(r);
  if (!(bondLength > 0.0f) || !std::isfinite(bondLength))
    throw RuntimeError("A graphene sheet needs a bond length above 0 in the main window.");
  // s maps the model's lengths to pixels so that one bond length becomes 2 r.
  const float s = 2.0f * r / bondLength;
  const float b = 2.2f * r;
  const float q = std::sqrt(3.0f);
  // The rectangular cell of four atoms, repeating every q b across and 3 b down.
  const std::array<float, 4> offsetX{0.0f, q / 2.0f * b, 0.0f, q / 2.0f * b};
  const std::array<float, 4> offsetY{0.0f, 1.5f * b, b, 2.5f * b};
  const float nxf = std::nearbyint(width / q / bondLength);
  const float nyf = std::nearbyint(height / q / bondLength);
  // The grid size is bounded before the casts to integers; the negated test also refuses NaN.
  if (!(nxf <= kLargestSheetGrid) || !(nyf <= kLargestSheetGrid))
    throw RuntimeError("The sheet is too large: a disc set holds at most "
                       + std::to_string(kMaxDiscs) + " discs.");
  const auto nx = static_cast<std::int64_t>(nxf);
  const auto ny = static_cast<std::int64_t>(nyf);
  const float right = s * width;
  const float bottom = s * height;
  auto px = [&](std::size_t k, std::int64_t i) {
    return offsetX[k] + b * (q * static_cast<float>(i));
  };
  auto py = [&](std::size_t k, std::int64_t j) {
    return offsetY[k] + b * (3.0f * static_cast<float>(j));
  };

  // A point is kept when it lies within both limits, which hold apart:
  // count first, so an oversized sheet is refused before it is placed.
  std::int64_t count = 0;
  // Because px depends only on i and py only on j, the centres kept for each offset k form a grid,
  // so the count per k is the product of the steps that fit in each direction.
  for (std::size_t k = 0; k < offsetX.size(); ++k) {
    count += stepsWithin(right, nx + 1, [&](std::int64_t i) { return px(k, i); })
             * stepsWithin(bottom, ny + 1, [&](std::int64_t j) { return py(k, j); });
  }
  if (count > kMaxDiscs)
    refuseCount(static_cast<double>(count));

  Centres centres;
  centres.reserve(static_cast<std::size_t>(count));
  // The loops run to nx + 1 and ny + 1, the same last steps that were counted, so the number of
  // centres placed matches count.
  for (std::int64_t i = 0; i <= nx + 1; ++i) {
    for (std::int64_t j = 0; j <= ny + 1; ++j) {
      for (std::size_t k = 0; k < offsetX.size(); ++k) {
        const float x = px(k, i);
        const float y = py(k, j);
        if (right >= x && bottom >= y)
          centres.emplace_back(r + x, r + y);
      }
    }
  }
  replaceDiscs(centres, r);
}

void DiscAssembly::makeSheetFromModel(const Model& model, float r)
{
  checkRadius(r);
  const std::int32_t count = model.sheetCount;
  if (count > kMaxDiscs)
    refuseCount(count);
  if (count > 0 && (!(model.bondLength > 0.0f) || !std::isfinite(model.bondLength)))
    throw RuntimeError("The main window's sheet has no bond length above 0 to scale it by.");
  // s here uses 2.2 r per bond, the same spacing b as the generated sheet.
  const double s = 2.2 * r / model.bondLength;
  double maxY = 0.0;
  // maxY turns the model's upward y into the screen's downward y: with maxY 4, a point at y 4 goes
  // to the top at r and a point at y 0 goes to 4 s + r.
  for (std::int32_t i = 0; i < count; ++i)
    maxY = maxOf(maxY, model.sheetY[static_cast<std::size_t>(i)]);
  Centres centres;
  // A negative count reserves nothing and skips both loops, giving an empty set.
  centres.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (std::int32_t i = 0; i < count; ++i) {
    const auto k = static_cast<std::size_t>(i);
    centres.emplace_back(static_cast<float>(s * model.sheetX[k] + r),
                         static_cast<float>(s * (maxY - model.sheetY[k]) + r));
  }
  replaceDiscs(centres, r);
}

bool DiscAssembly::pickOrAddDisc(float x, float y)
{
  for (std::size_t i = 0; i < discs.size(); ++i) {
    DiscMarker& disc = discs[i];
    // Only the first disc that contains the point is picked; the stored offset keeps the grab
    // point under the pointer while dragging.
    if (distance(x, y, disc.x, disc.y) <= disc.radius) {
      disc.selected = true;
      dragIndex = static_cast<std::int32_t>(i);
      dragOffsetX = disc.x - x;
      dragOffsetY = disc.y - y;
      return false;
    }
  }
  return addDisc(x, y);
}

bool DiscAssembly::addDisc(float x, float y)
{
  // An empty set has no first disc to copy a radius and colour from, so nothing is added.
  if (discs.empty())
    return false;
  for (const DiscMarker& disc : discs) {
    if (static_cast<float>(distance(x, y, disc.x, disc.y)) <= 2.0f * disc.radius)
      return false;
  }
  // The size limit is checked only after the overlap test, so a click on a crowded spot of a full
  // set returns false instead of throwing.
  if (discCount() >= kMaxDiscs)
    throw RuntimeError("A disc set holds at most " + std::to_string(kMaxDiscs)
                       + " discs: remove some before adding more.");
  DiscMarker added = discs.front();
  added.setX(x);
  added.setY(y);
  discs.push_back(added);
  // Re-made in order, so every flag of every disc ends cleared.
  const float radius = discs.front().radius;
  for (DiscMarker& disc : discs) {
    const DiscMarker kept = disc;
    // Each re-init makes two random draws, so adding a disc advances random by two draws for every
    // disc in the set.
    disc.init(radius, m_areaWidth, m_areaHeight, m_random);
    disc.setX(kept.x);
    disc.setY(kept.y);
    disc.setRadius(kept.radius);
    disc.setColor(kept.colour);
  }
  // The new disc becomes the dragged one with no offset, so it follows the pointer from its
  // centre.
  dragIndex = discCount() - 1;
  dragOffsetX = 0.0f;
  dragOffsetY = 0.0f;
  return true;
}

bool DiscAssembly::removeDiscsAt(float x, float y)
{
  std::vector<DiscMarker> kept;
  kept.reserve(discs.size());
  std::int32_t newDragIndex = -1;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    const DiscMarker& disc = discs[i];
    // Every disc whose centre lies within its radius of the point is removed, not only the first
    // one found.
    if (!(distance(x, y, disc.x, disc.y) > disc.radius))
      continue;
    // The dragged disc keeps its new index; if it was removed, dragIndex becomes -1.
    if (static_cast<std::int32_t>(i) == dragIndex)
      newDragIndex = static_cast<std::int32_t>(kept.size());
    kept.push_back(disc);
  }
  if (kept.size() == discs.size())
    return false;
  discs = std::move(kept);
  dragIndex = newDragIndex;
  return true;
}

void DiscAssembly::endDrag()
{
  dragIndex = -1;
  for (DiscMarker& disc : discs)
    disc.selected = false;
}

void DiscAssembly::dragDisc(float x, float y)
{
  if (dragIndex < 0 || dragIndex >= discCount())
    return;
  // The flags are cleared on every step, so resolveOverlaps sees only the moves made during this
  // step.
  for (DiscMarker& disc : discs) {
    disc.collided = false;
    disc.reserved = false;
    disc.moved = false;
  }
  DiscMarker& dragged = discs[static_cast<std::size_t>(dragIndex)];
  dragged.moveTo(x + dragOffsetX, y + dragOffsetY);
  dragged.moved = true;
  // Only the dragged disc is tested against the others; the pushes run only when it touches one of
  // them.
  if (findOverlap(dragIndex) >= 0)
    resolveOverlaps();
}

std::int32_t DiscAssembly::findOverlap(std::int32_t i)
{
  const DiscMarker& disc = discs[static_cast<std::size_t>(i)];
  for (std::size_t j = 0; j < discs.size(); ++j) {
    DiscMarker& other = discs[j];
    if (static_cast<std::int32_t>(j) == i)
      continue;
    // The first overlapping disc is marked collided and returned; its own radius sets the reach.
    if (2.0 * other.radius > distance(disc.x, disc.y, other.x, other.y)) {
      other.collide();
      return static_cast<std::int32_t>(j);
    }
  }
  return -1;
}

void DiscAssembly::resolveOverlaps()
{
  const std::size_t n = discs.size();
  const auto dragged = static_cast<std::size_t>(dragIndex);
  // Each pair is visited once per call, in index order; a disc pushed by a later pair is not
  // checked again against earlier pairs in this call.
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      DiscMarker& a = discs[i];
      DiscMarker& b = discs[j];
      const float reach = 2.0f * a.radius;
      std::array<float, 2> push{b.x - a.x, b.y - a.y};
      // As far apart as reach along one axis, the pair is at least that far
      // apart, the distance rounded to a float included: no root needed.
      if (!(std::fabs(push[0]) < reach) || !(std::fabs(push[1]) < reach))
        continue;
      const float d = static_cast<float>(
          std::sqrt(double{push[0]} * push[0] + double{push[1]} * push[1]));
      if (!(reach > d))
        continue;
      makeUnit(push);
      // The push has the length of the overlap: radius 10 each at distance 15 gives a push of 5,
      // just enough to make the discs touch.
      scaleVector(push, a.radius + b.radius - d);
      // When only one disc of the pair has moved, the other one is pushed. When both have moved, b
      // is pushed unless it is the dragged disc. When neither has, a is pushed. A pushed disc
      // counts as moved for the later pairs.
      const bool pushB = a.moved != b.moved ? a.moved : a.moved && j != dragged;
      if (pushB)
        b.move(push[0], push[1]);
      else
        a.move(-push[0], -push[1]);
    }
  }
}

bool newDiscSet(DiscAssembly& assembly, const Model& model, const NewDiscSetChoice& choice)
{
  auto toFloat = [](double value) {
    // The negated test refuses NaN as well as values beyond the float range.
    if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
      throw RuntimeError("The sizes of a new atom array must be numbers of 0 or more.");
    return static_cast<float>(value);
  };
  switch (choice.choice) {
  case 1:
    assembly.makeGrapheneSheet(toFloat(choice.firstValue), toFloat(choice.secondValue), 15.0f,
                               model.bondLength);
    return true;
  case 2: {
    // The first value gives the rows and the second the columns, rounded to whole numbers; rows
    // are passed second to makeSquareLattice.
    const double rows = std::nearbyint(choice.firstValue);
    const double columns = std::nearbyint(choice.secondValue);
    if (!(rows >= 0.0) || !(columns >= 0.0) || !std::isfinite(rows) || !std::isfinite(columns))
      throw RuntimeError("The rows and columns of a lattice must be 0 or more.");
    if (rows * columns > kMaxDiscs)
      refuseCount(rows * columns);
    // The capping keeps the casts in range when the product is small: 0 rows by 1e12 columns
    // passes the count check and becomes 0 by kMaxDiscs.
    assembly.makeSquareLattice(static_cast<std::int32_t>(std::min(columns, double{kMaxDiscs})),
                               static_cast<std::int32_t>(std::min(rows, double{kMaxDiscs})),
                               20.0f);
    return true;
  }
  case 3:
    assembly.makeSheetFromModel(model, 15.0f);
    return true;
  default:
    // Any other choice leaves the set untouched and reports false.
    return false;
  }
}

} // namespace tarvek
