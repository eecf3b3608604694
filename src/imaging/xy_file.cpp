// Writing and reading XY point files.
#include "imaging/xy_file.h"

#include "formats/structure_lines.h"
#include "platform/save_dialog.h"
#include "runtime/file_util.h"
#include "runtime/number_field.h"
#include "runtime/print_form.h"
#include "runtime/runtime_error.h"
#include "runtime/split.h"
#include "runtime/text_file_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarvek {

namespace {

// Digitised and generated point sets hold some thousands of points in short
// lines, and a million of them take some 25 MB; each point costs the import
// several times its line, so the limits keep a huge or line-less file from
// taking the memory.
constexpr std::uint64_t kMostXYFileBytes = std::uint64_t{32} << 20;
// Both limits go to StructureLines in readXYPoints, which refuses a file that passes either.
constexpr std::size_t kLongestXYLine = std::size_t{64} << 10;

// A float of the value; beyond the float range an infinity, which a plain
// conversion would leave undefined.
float toFloat(double v)
{
  constexpr double kLargest = std::numeric_limits<float>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  // A value above the float range, such as 1e39, becomes plus infinity, and -1e39 becomes minus
  // infinity.
  if (std::fabs(v) > kLargest)
    return v > 0 ? kInfinity : -kInfinity;
  return static_cast<float>(v);
}

XYReadResult failed(std::string sentence)
{
  XYReadResult result;
  result.error = std::move(sentence);
  return result;
}

float largestY(const std::vector<XYPoint>& points)
{
  // maxY starts at 0, so when no y is above 0 the written value is just -y; y values 2 and 5 give
  // 3 and 0.
  float maxY = 0.0f;
  for (const XYPoint& p : points)
    maxY = std::max(maxY, p.y);
  return maxY;
}

std::string xyLine(const XYPoint& p, float maxY)
{
  PrintLine line;
  // Writing maxY - y turns the points' y around in the file, so the largest y is written as 0.
  line << p.x << (maxY - p.y);
  return line.str();
}

} // namespace

std::string xyFileText(const std::vector<XYPoint>& points, bool lfLineEnds)
{
  const float maxY = largestY(points);
  // The line end is chosen once and added after every point, the last one included.
  const std::string_view lineEnd = lfLineEnds ? "\n" : "\r\n";
  std::string text;
  for (const XYPoint& p : points) {
    text += xyLine(p, maxY);
    text += lineEnd;
  }
  return text;
}

FileStatus writeXYFile(const std::string& path, const std::vector<XYPoint>& points,
                       bool lfLineEnds)
{
  const float maxY = largestY(points);
  // The writer commits the whole text at once, so a failure before commit leaves any old file as
  // it was.
  TextFileWriter writer(path, lfLineEnds);
  for (const XYPoint& p : points)
    writer.writeLine(xyLine(p, maxY));
  return writer.commit();
}

std::optional<std::string> saveXYFile(const std::vector<XYPoint>& points, FileDialogs& dialogs,
                                      Prompts& prompts, EventPump& pump,
                                      const std::string& importFolder, bool lfLineEnds)
{
  const std::optional<FileChoice> choice = askSavePath(
      dialogs, prompts, pump, "Save XY Data", importFolder, "XY-File (*.xy)|*.xy", "sheet.xy");
  if (!choice)
    return std::nullopt;
  // A thrown RuntimeError, such as one for a NaN coordinate, becomes a failed status, so both
  // kinds of failure reach the user through the one message below.
  FileStatus status = FileStatus::success();
  try {
    status = writeXYFile(choice->path, points, lfLineEnds);
  } catch (const RuntimeError& error) {
    status = FileStatus::failure(error.what());
  }
  if (!status) {
    prompts.message(status.error(), "", MessageIcon::Critical);
    return std::nullopt;
  }
  return choice->path;
}

XYReadResult readXYPoints(const std::string& path)
{
  XYReadResult result;
  try {
    StructureLines lines(path, nullptr, {kMostXYFileBytes, kLongestXYLine, "an XY file"});
    std::string_view line;
    while (lines.next(line)) {
      const std::uint64_t lineNumber = lines.lineNumber();
      const std::string_view text = trimBlanks(line);
      // break, not continue: lines after the first empty one are never read, even when they hold
      // points.
      if (text.empty())
        break;
      const std::vector<std::string> items = splitSpaces(text);
      // Items past the second are ignored, so "1 2 3" gives the point (1, 2).
      if (items.size() < 2)
        continue;
      // The check comes before push_back, so the count of points never goes past the int32 range.
      if (result.points.size() >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return failed("The XY file " + path + " holds more points than can be counted (line "
                      + std::to_string(lineNumber) + ").");
      }
      XYPoint point;
      float* const values[2] = {&point.x, &point.y};
      for (std::size_t k = 0; k < 2; ++k) {
        // Only a field read as two numbers or as too large fails; any other field becomes a
        // number, as the comment below notes.
        const FieldNumber number = readNumberField(items[k]);
        if (number.kind == FieldNumber::Kind::TwoNumbers)
          return failed("The XY file " + path + " holds " + items[k]
                        + ", which is no single number, in line " + std::to_string(lineNumber)
                        + ".");
        if (number.kind == FieldNumber::Kind::TooLarge)
          return failed("The XY file " + path + " holds a number too large to read in line "
                        + std::to_string(lineNumber) + ".");
        // An item without a number reads as 0.
        *values[k] = toFloat(number.value);
      }
      result.points.push_back(point);
    }
  } catch (const RuntimeError& error) {
    // The failure comes from the size limits or from a file that cannot be read; failed() builds a
    // fresh result, so no points read before the failure are returned.
    return failed(error.what());
  }
  return result;
}

} // namespace tarvek
