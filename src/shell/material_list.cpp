// The built-in materials and the reading of the materials file.
#include "shell/material_list.h"

#include "runtime/line_reader.h"
#include "runtime/number_parse.h"
#include "runtime/runtime_error.h"
#include "runtime/split.h"

#include <algorithm>
#include <cmath>

namespace tarvek {

// Each entry is the first symbol, the second symbol and the bond length; loadMaterialFile falls
// back to this list whenever the file yields no material.
std::vector<Material> builtInMaterials()
{
  return {{"C", "C", 1.421f}, {"B", "N", 1.47f}, {"Ga", "N", 1.95f}, {"Al", "N", 1.82f}};
}

namespace {

float bondLengthOf(const std::string& text)
{
  try {
    // A leading number that is not finite, or a parse error, gives 0, so a bad third field still
    // adds the material, with bond length 0, instead of ending the list.
    const auto value = static_cast<float>(leadingNumberOrZero(text));
    return std::isfinite(value) ? value : 0.0f;
  } catch (const RuntimeError&) {
    return 0.0f;
  }
}

} // namespace

MaterialList loadMaterialFile(const std::string& path)
{
  MaterialList list;
  LineReader reader(path);
  std::string line;
  while (static_cast<int>(list.materials.size()) < kMaterialCapacity && reader.next(line)) {
    // Dashes, colons and tabs become blanks, so "B - N 1.47" and "B:N<tab>1.47" both split into
    // the three fields B, N, 1.47.
    std::replace(line.begin(), line.end(), '-', ' ');
    std::replace(line.begin(), line.end(), ':', ' ');
    std::replace(line.begin(), line.end(), '\t', ' ');
    const auto fields = splitSpaces(trimBlanks(line));
    // A blank or short line ends the reading; any lines after it are ignored.
    if (fields.size() < 3)
      break;
    list.materials.push_back({fields[0], fields[1], bondLengthOf(fields[2])});
  }
  // With nothing read, the message is shown only if the reader reported no error, so a file that
  // could not be read falls back silently.
  const bool opened = reader.status().ok() || !list.materials.empty();
  if (list.materials.empty()) {
    list.materials = builtInMaterials();
    if (opened)
      list.message =
          "No material could be read from " + path + ". The built-in materials are used.";
    return list;
  }
  list.fromFile = true;
  return list;
}

} // namespace tarvek
