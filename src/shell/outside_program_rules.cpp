// The rules for outside programs: POV-Ray material values, picture size and arguments; viewer choice.
#include "shell/outside_program_rules.h"

#include "platform/processes.h"
#include "runtime/file_util.h"
#include "runtime/number_parse.h"
#include "runtime/split.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvek {

std::optional<PovMaterial> povMaterialValues(std::string_view answer)
{
  // The text is copied so that decimal commas can be replaced, for example "0,5" becomes "0.5".
  std::string text(answer);
  std::replace(text.begin(), text.end(), ',', '.');
  const std::vector<std::string> parts = splitSpaces(text);
  // With fewer than five parts nothing is returned; a sixth or later part is never read.
  if (parts.size() < 5)
    return std::nullopt;
  PovMaterial values{};
  // A typed value beyond the float range keeps its sign at the float limit
  // rather than becoming an infinity POV-Ray cannot read.
  constexpr double limit = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = static_cast<float>(std::clamp(leadingNumberOrZero(parts[i]), -limit, limit));
  return values;
}

RenderSize povRenderSize(double aspect)
{
  constexpr double longSide = 800.0;
  // The lambda rounds a side to pixels and makes it at least 1. An aspect of 4/3 gives 800 x 600,
  // and 0.5 gives 400 x 800. An aspect of 2000 gives 800 x 1, because 0.4 rounds to 0 and is
  // raised to 1.
  const auto side = [](double pixels) { return std::max(1, static_cast<int>(std::lround(pixels))); };
  if (aspect >= 1.0)
    return {side(longSide), side(longSide / aspect)};
  return {side(longSide * aspect), side(longSide)};
}

std::vector<std::string> povrayArguments(const std::string& povName, const std::string& pngName,
                                         bool display, RenderSize size)
{
  // POV-Ray reads an option value only up to a blank unless it is quoted.
  std::vector<std::string> args{"+I\"" + povName + "\"", "+O\"" + pngName + "\"",
                                "+W" + std::to_string(size.width), "+H" + std::to_string(size.height)};
  // "+P" pauses at the end, so the preview window stays open until it is dismissed.
  if (display) {
    args.emplace_back("+D");
    args.emplace_back("+P");
  } else {
    args.emplace_back("-D");
  }
  return args;
}

namespace {

struct ViewerRow {
  const char* fileName;
  const char* label;
};

// row() indexes this table by the ViewerKind value without any check, so the entries must stay in
// enum order.
const ViewerRow kViewerRows[] = {
    {"tmp.mol", "MOL"}, {"tmp.pdb", "PDB"}, {"tmp.cif", "CIF"}, {"tmp.wrl", "VRML"}};

const ViewerRow& row(ViewerKind kind)
{
  return kViewerRows[static_cast<int>(kind)];
}

} // namespace

std::string viewerFileName(ViewerKind kind)
{
  return row(kind).fileName;
}

std::string viewerReminder(ViewerKind kind)
{
  return std::string("Don't forget to define a ") + row(kind).label +
         "-Viewer in the Preference Dialog";
}

const std::vector<std::string>& defaultViewers(ViewerKind kind)
{
  // The lists follow ViewerKind order, just like kViewerRows.
  static const std::vector<std::string> lists[] = {{"jmol", "avogadro2"},
                                                   {"jmol", "avogadro2", "pymol"},
                                                   {"jmol", "avogadro2"},
                                                   {"view3dscene"}};
  return lists[static_cast<int>(kind)];
}

std::string chooseViewer(ViewerKind kind, const std::string& storedPath, Processes& processes)
{
  // A stored path is used only if it names a non-empty file. Otherwise the defaults are searched
  // on PATH in order, and the first one found wins.
  if (!storedPath.empty() && isNonEmptyFile(storedPath))
    return storedPath;
  for (const std::string& name : defaultViewers(kind)) {
    std::string found = processes.findExecutable(name);
    if (!found.empty())
      return found;
  }
  // An empty string tells the caller that no viewer was found.
  return {};
}

} // namespace tarvek
