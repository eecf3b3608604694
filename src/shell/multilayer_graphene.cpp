// Stacks of graphene layers: one layer, the stack, and the file of stacks too large to show.
#include "shell/multilayer_graphene.h"

#include "model/graphene_cell.h"
#include "platform/abort.h"
#include "runtime/file_status.h"
#include "runtime/int_convert.h"
#include "runtime/number_format.h"
#include "runtime/print_form.h"
#include "runtime/runtime_error.h"
#include "runtime/text_file_writer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace tarvek {

namespace {

// Degrees to radians as the stacking has always turned its layers.
constexpr double kRadiansPerDegree = 0.017453292522222223;

// Resizes all four columns together so they stay the same length; the set's count is left for the
// caller to set.
void resizeSet(AtomSetRef set, std::size_t size)
{
  set.x.resize(size);
  set.y.resize(size);
  set.z.resize(size);
  set.type.resize(size);
}

// Every atom is written as "C" with three coordinates to four decimals, whatever type the cell
// gave it.
std::string atomLine(float x, float y, float z)
{
  PrintLine line;
  line << "C";
  line.text(formatWithMask(x, "0.0000"));
  line.text(formatWithMask(y, "0.0000"));
  line.text(formatWithMask(z, "0.0000"));
  return line.str();
}

// A bare file name has no parent folder, so nothing is created; a failure to create the folders
// throws the save error for path.
void makeFolderOf(const std::string& path)
{
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty())
    return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error)
    throw RuntimeError(fileErrorText("Could not save", path, error.value()));
}

} // namespace

// For example, a 100 by 100 layer is estimated at 100·100/2.56 = 3906.25 atoms.
double estimatedLayerAtoms(const GrapheneLayers& layers)
{
  return static_cast<double>(layers.width) * layers.height / 2.56;
}

// Checks in order: all six values finite, the layer count rounded to at least 1, then the
// per-layer estimate against kMaxLayerAtoms; returns the rounded count.
std::int16_t checkGrapheneLayers(const GrapheneLayers& layers)
{
  for (float value : {layers.width, layers.height, layers.layers, layers.distance,
                      layers.graphiteShift, layers.rotation}) {
    if (!std::isfinite(value))
      throw RuntimeError("The layer values must be finite numbers.");
  }
  const std::int16_t count = roundToInt16(layers.layers);
  if (count < 1)
    throw RuntimeError("The number of layers must be at least 1.");
  const double estimate = estimatedLayerAtoms(layers);
  if (estimate > kMaxLayerAtoms)
    throw RuntimeError("Each layer would have about " + formatWithMask(estimate, "0") +
                       " atoms; at most 20000000 can be built.");
  return count;
}

// The lower bounds admit atoms a hundredth below zero, and the upper bounds include the width and
// height themselves.
bool insideLayer(double x, double y, const GrapheneLayers& layers)
{
  return -0.01 < x && x <= layers.width && -0.01 < y && y <= layers.height;
}

// Tiles the four-atom cell in columns a√3 apart and rows 3a apart. For a = 1.421 and a 20 by 20
// layer, nx = round(20/2.461 + 1) = 9 columns and ny = round(20/4.263 + 1) = 6, so rows 0..6.
// Atoms outside the rectangle are dropped and the rest are shifted to centre it on the origin.
std::int32_t buildGrapheneLayer(AtomSetRef layer, const GrapheneLayers& layers, float a)
{
  const GrapheneCell cell = grapheneCell(Model{}, a);
  const double s3 = std::sqrt(3.0);
  const double W = layers.width;
  const double H = layers.height;
  const std::int32_t nx = roundToInt32(W / (a * s3) + 1.0);
  const std::int32_t ny = roundToInt32(std::max(W, H) / (3.0 * a) + 1.0);
  const auto estimate = static_cast<std::size_t>(std::max(0.0, estimatedLayerAtoms(layers)));
  resizeSet(layer, 0);
  for (auto* v : {&layer.x, &layer.y, &layer.z})
    v->reserve(estimate + 5000);
  layer.type.reserve(estimate + 5000);
  for (std::int32_t i = 0; i < nx; ++i) {
    for (std::int32_t j = 0; j <= ny; ++j) {
      for (int k = 0; k < 4; ++k) {
        const double x = cell.x[k] + a * s3 * i;
        const double y = cell.y[k] + 3.0 * a * j;
        if (!insideLayer(x, y, layers))
          continue;
        layer.x.push_back(static_cast<float>(x - W / 2.0));
        layer.y.push_back(static_cast<float>(y - H / 2.0));
        layer.z.push_back(0.0f);
        layer.type.push_back(cell.type[k]);
      }
    }
  }
  layer.count = static_cast<std::int32_t>(layer.x.size());
  return layer.count;
}

// Raises the atom by level times the distance. Odd levels are turned about the z axis by the
// rotation in degrees, or, only when the rotation is 0, moved a along y by the graphite shift;
// even levels keep x and y.
StackedAtom stackedAtom(float x, float y, float z, std::int32_t level, const GrapheneLayers& layers,
                        float a)
{
  const bool odd = level % 2 == 1;
  StackedAtom out{x, y, static_cast<float>(z + static_cast<double>(level) * layers.distance)};
  if (odd && layers.rotation != 0.0f) {
    const double radians = layers.rotation * kRadiansPerDegree;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    out.x = static_cast<float>(x * c - y * s);
    out.y = static_cast<float>(x * s + y * c);
  } else if (odd && layers.graphiteShift != 0.0f) {
    out.y = y + a;
  }
  return out;
}

// Level 0 copies the layer; a count that rounds below zero gives an empty stack.
void stackGrapheneLayers(AtomSetRef layer, AtomSetRef stack, const GrapheneLayers& layers,
                         float a)
{
  const std::int32_t count = std::max<std::int32_t>(roundToInt16(layers.layers), 0);
  const std::size_t perLayer = static_cast<std::size_t>(layer.count);
  resizeSet(stack, perLayer * static_cast<std::size_t>(count));
  std::size_t slot = 0;
  for (std::int32_t level = 0; level < count; ++level) {
    for (std::size_t p = 0; p < perLayer; ++p, ++slot) {
      const StackedAtom atom = level == 0 ? StackedAtom{layer.x[p], layer.y[p], layer.z[p]}
                                          : stackedAtom(layer.x[p], layer.y[p], layer.z[p], level,
                                                        layers, a);
      stack.x[slot] = atom.x;
      stack.y[slot] = atom.y;
      stack.z[slot] = atom.z;
      stack.type[slot] = layer.type[p];
    }
  }
  stack.count = static_cast<std::int32_t>(slot);
}

// Builds one layer in memory and computes each further level while writing, so the whole stack is
// never held. Returns the atom count, or nullopt if Escape was pressed.
std::optional<std::int64_t> writeMultiLayerGraphene(const GrapheneLayers& layers, float a,
                                                    const std::string& path, AbortToken& abort,
                                                    bool lfLineEnds)
{
  const std::int16_t count = checkGrapheneLayers(layers);
  if (!(a > 0.0f && std::isfinite(a)))
    throw RuntimeError("The bond length must be a positive number.");
  BigVector<float> x, y, z;
  BigVector<std::int16_t> type;
  std::int32_t perLayer = 0;
  buildGrapheneLayer(AtomSetRef{x, y, z, type, perLayer}, layers, a);

  makeFolderOf(path);
  TextFileWriter file(path, lfLineEnds);
  // Multiplied in 64 bits so many large layers cannot overflow the 32-bit per-layer count.
  const std::int64_t atoms = std::int64_t{count} * perLayer;
  std::string countLine = " " + std::to_string(atoms) + " ";
  // The count line is padded to ten characters: 3 layers of 1000 atoms give " 3000 " plus four
  // blanks.
  if (countLine.size() < 10)
    countLine.resize(10, ' ');
  file.writeLine(countLine);
  // An Escape pressed before the write cannot stop it; the check runs once per level.
  abort.clearEscape();
  for (std::int32_t level = 0; level < count; ++level) {
    if (abort.escapePressed())
      return std::nullopt;
    for (std::int32_t p = 0; p < perLayer; ++p) {
      if (level == 0) {
        file.writeLine(atomLine(x[p], y[p], z[p]));
      } else {
        const StackedAtom atom = stackedAtom(x[p], y[p], z[p], level, layers, a);
        file.writeLine(atomLine(atom.x, atom.y, atom.z));
      }
    }
  }
  const FileStatus status = file.commit();
  if (!status)
    throw RuntimeError(status.error());
  return atoms;
}

} // namespace tarvek
