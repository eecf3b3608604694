// The coordinate list's rows and the coordinate tables.
#include "shell/coordinate_rows.h"

#include "runtime/number_format.h"
#include "runtime/print_form.h"
#include "runtime/runtime_error.h"
#include "runtime/text_file_writer.h"
#include "scene/scene_files.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace tarvek {

namespace {

std::string coordinateText(float v)
{
  // The mask gives four decimals, so 1.5 becomes "1.5000".
  return formatWithMask(v, "0.0000");
}

bool finite(float x, float y, float z)
{
  // One NaN or infinity in any of the three coordinates fails the whole row.
  return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
}

// A scene file's type code as a label code; -1 (no label) when it is no
// 16-bit whole number.
std::int16_t labelCode(double code)
{
  // nearbyint rounds in the current rounding mode, half to even by default: 2.5 gives 2, 3.7 gives
  // 4.
  const double rounded = std::nearbyint(code);
  // The negated test also catches NaN, for which both comparisons are false, so NaN gives -1 just
  // as an out-of-range code like 40000 does.
  if (!(rounded >= std::numeric_limits<std::int16_t>::min() &&
        rounded <= std::numeric_limits<std::int16_t>::max()))
    return -1;
  return static_cast<std::int16_t>(rounded);
}

void throwNotFinite(const std::string& where)
{
  throw RuntimeError(where + " has a coordinate that is not a finite number.");
}

// The rows of one model set from atom `first`; skipTypeless leaves out
// atoms of type 0 or less; renumber counts 1, 2, ... instead of index + 1;
// labels off gives every row label code 0.
struct SetRows {
  // The four vectors are held by reference, so the model must outlive the SetRows.
  const BigVector<float>& x;
  const BigVector<float>& y;
  const BigVector<float>& z;
  const BigVector<std::int16_t>& type;
  // The count the model claims; addSetRows clips it to the shortest vector.
  std::int32_t count;
  std::int32_t first = 0;
  bool skipTypeless = true;
  bool renumber = false;
  bool labels = true;
};

void addSetRows(XyzRows& rows, const SetRows& set)
{
  // Clipping to the shortest of the four vectors keeps every index in range: a count of 100 with a
  // type vector of 90 lists at most 90 atoms.
  const std::int32_t count = std::min<std::int64_t>(
      set.count, std::min({set.x.size(), set.y.size(), set.z.size(), set.type.size()}));
  if (count > set.first)
    rows.reserve(static_cast<std::size_t>(count - set.first));
  // next counts only rows actually added, so renumbered rows run 1, 2, 3 with no gaps where atoms
  // were skipped.
  std::int32_t next = 1;
  // A negative first is treated as 0.
  for (std::int32_t i = std::max(0, set.first); i < count; ++i) {
    const std::int16_t type = set.type[i];
    if (set.skipTypeless && type <= 0)
      continue;
    // Checked only for rows that are kept, so a skipped typeless atom with a non-finite coordinate
    // throws nothing.
    if (!finite(set.x[i], set.y[i], set.z[i]))
      throwNotFinite("Atom " + std::to_string(i + 1));
    // Without renumber a row keeps index + 1: the atom at index 4 is row 5 even if earlier atoms
    // were skipped.
    rows.add(set.renumber ? next++ : i + 1, set.x[i], set.y[i], set.z[i],
             set.labels ? type : std::int16_t{0});
  }
}

void addSceneFileRows(XyzRows& rows, const std::string& path)
{
  SceneFileReader reader(path);
  SceneFields fields;
  std::int32_t number = 0;
  // Each line gives x, y, z from fields 0 to 2 and the label code from field 3; rows are numbered
  // 1, 2, ... in read order.
  while (reader.next(fields)) {
    const auto x = static_cast<float>(reader.value(fields, 0));
    const auto y = static_cast<float>(reader.value(fields, 1));
    const auto z = static_cast<float>(reader.value(fields, 2));
    const std::int16_t code = labelCode(reader.value(fields, 3));
    if (!finite(x, y, z))
      throwNotFinite("Line " + std::to_string(reader.lineNumber()) + " of the scene file \"" +
                     path + "\"");
    // Tested before ++number, so the row number can never overflow.
    if (number == std::numeric_limits<std::int32_t>::max())
      throw RuntimeError("The scene file \"" + path + "\" holds too many atoms to list.");
    rows.add(++number, x, y, z, code);
  }
  // Checked after the loop, so a read error that ended the loop early throws instead of leaving a
  // short list.
  const FileStatus status = reader.status();
  if (!status)
    throw RuntimeError(status.error());
}

void commitOrThrow(TextFileWriter& file)
{
  // The file is committed only after every line is written; a failed commit throws its error.
  const FileStatus status = file.commit();
  if (!status)
    throw RuntimeError(status.error());
}

} // namespace

XyzRows::XyzRows(std::vector<std::string> labels) : m_labels(std::move(labels)) {}

void XyzRows::reserve(std::size_t rows)
{
  m_number.reserve(rows);
  m_x.reserve(rows);
  m_y.reserve(rows);
  m_z.reserve(rows);
  m_label.reserve(rows);
}

void XyzRows::add(std::int32_t number, float x, float y, float z, std::int16_t label)
{
  const std::array<float, 3> v{x, y, z};
  // The first row seeds min and max, so the zero-initialised arrays never count as values.
  if (m_number.empty()) {
    m_min = m_max = v;
  } else {
    for (int k = 0; k < 3; ++k) {
      m_min[k] = std::min(m_min[k], v[k]);
      m_max[k] = std::max(m_max[k], v[k]);
    }
  }
  // Starting from 0, this holds the largest row number, which widestTexts uses for column 0.
  m_maxNumber = std::max(m_maxNumber, number);
  m_number.push_back(number);
  m_x.push_back(x);
  m_y.push_back(y);
  m_z.push_back(z);
  m_label.push_back(label);
}

const std::string& XyzRows::label(std::size_t row) const
{
  const std::int16_t code = m_label[row];
  static const std::string none;
  // Negative codes, such as labelCode's -1, and codes past the table all return one shared empty
  // string.
  if (code < 0 || static_cast<std::size_t>(code) >= m_labels.size())
    return none;
  return m_labels[static_cast<std::size_t>(code)];
}

std::size_t XyzRows::heldBytes() const
{
  // Capacity, not size, is counted, so reserved but unused space is included.
  return m_number.capacity() * sizeof(std::int32_t) +
         (m_x.capacity() + m_y.capacity() + m_z.capacity()) * sizeof(float) +
         m_label.capacity() * sizeof(std::int16_t);
}

std::string XyzRows::text(std::size_t row, int column) const
{
  switch (column) {
  case 0:
    return std::to_string(m_number[row]);
  case 1:
    return coordinateText(m_x[row]);
  case 2:
    return coordinateText(m_y[row]);
  case 3:
    return coordinateText(m_z[row]);
  // Column 4 and any other column number give the label.
  default:
    return label(row);
  }
}

std::array<std::vector<std::string>, 5> XyzRows::widestTexts() const
{
  std::array<std::vector<std::string>, 5> texts;
  // An empty list gives five empty candidate lists, so each column is sized from its header and
  // steady text alone.
  if (empty())
    return texts;
  texts[0] = {std::to_string(m_maxNumber)};
  for (int k = 0; k < 3; ++k)
    texts[k + 1] = {coordinateText(m_min[k]), coordinateText(m_max[k])};
  texts[4] = m_labels;
  return texts;
}

std::vector<std::string> xyzLabelTable(const Model& model, const std::string& atomTypeLabel1,
                                       const std::string& atomTypeLabel2)
{
  // Without partsFlag, codes 1, 2 and 3 name the material's two symbols and carbon.
  if (!model.partsFlag)
    return {"", atomTypeLabel1, atomTypeLabel2, "C"};
  std::vector<std::string> labels{""};
  // After the leading "", code t lands on elementSymbols[t - 1].
  labels.insert(labels.end(), model.elementSymbols.begin(), model.elementSymbols.end());
  return labels;
}

XyzRows buildXyzRows(const XyzRowSource& source)
{
  const Model& model = source.model;
  XyzRows rows(xyzLabelTable(model, source.atomTypeLabel1, source.atomTypeLabel2));
  // The model supplies the rows only when the scene has exactly one atom list or an import is
  // shown; otherwise every row comes from the scene atom file.
  if (source.atomListCount != 1 && !source.importShown) {
    addSceneFileRows(rows, source.sceneAtomFile);
    return rows;
  }
  switch (model.structureKind) {
  case StructureKind::Tube:
  case StructureKind::Cone:
  case StructureKind::BuckyBall:
  case StructureKind::Fullerene:
  case StructureKind::CoordinateImport:
    // Default SetRows: typeless atoms skipped, numbered by index + 1, labels kept.
    addSetRows(rows, {model.atomX, model.atomY, model.atomZ, model.atomType, model.atomCount});
    break;
  case StructureKind::TubeSheet:
  case StructureKind::ConeSheet:
    // A sheet keeps its atoms of type 0 or less as well.
    addSetRows(rows, {.x = model.sheetX,
                      .y = model.sheetY,
                      .z = model.sheetZ,
                      .type = model.sheetType,
                      .count = model.sheetCount,
                      .skipTypeless = false});
    break;
  case StructureKind::VirusCage:
    // The first 12 atoms are left out and the rest renumbered from 1; with labels off every code
    // is 0, so every label is "".
    addSetRows(rows, {.x = model.atomX,
                      .y = model.atomY,
                      .z = model.atomZ,
                      .type = model.atomType,
                      .count = model.atomCount,
                      .first = 12,
                      .renumber = true,
                      .labels = false});
    break;
  // No rows, only the label table.
  case StructureKind::None:
    break;
  }
  return rows;
}

XyzRows atomSetRows(const Model& model, std::vector<std::string> labels)
{
  XyzRows rows(std::move(labels));
  addSetRows(rows, {model.atomX, model.atomY, model.atomZ, model.atomType, model.atomCount});
  return rows;
}

std::string xyzTableText(const XyzRows& rows)
{
  // The count line comes first, such as "3\r\n" for three rows; CR LF is used whatever the
  // line-end option says.
  std::string text = std::to_string(rows.size()) + "\r\n";
  // About 36 characters a row are reserved ahead, so the text seldom reallocates.
  text.reserve(text.size() + rows.size() * 36);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // The row number is not written; each line starts with the label.
    text += rows.label(r);
    for (int c = 1; c <= 3; ++c) {
      text += '\t';
      text += rows.text(r, c);
    }
    text += "\r\n";
  }
  return text;
}

void writeXyzTable(const std::string& path, const XyzRows& rows, bool lfLineEnds)
{
  TextFileWriter file(path, lfLineEnds);
  file.writeLine(printForm(static_cast<std::int32_t>(rows.size())));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    PrintLine line;
    line << rows.label(r) << rows.text(r, 1) << rows.text(r, 2) << rows.text(r, 3);
    file.writeLine(line.str());
  }
  commitOrThrow(file);
}

void writeCoordinateTable(const std::string& path, const XyzRows& rows, bool lfLineEnds)
{
  TextFileWriter file(path, lfLineEnds);
  file.writeLine(printForm(static_cast<std::int32_t>(rows.size())));
  for (std::size_t r = 0; r < rows.size(); ++r) {
    PrintLine line;
    // The leading blank moves the label one column right of where writeXyzTable puts it.
    line << " " + rows.label(r) << rows.text(r, 1) << rows.text(r, 2) << rows.text(r, 3);
    file.writeLine(line.str());
  }
  commitOrThrow(file);
}

} // namespace tarvek
