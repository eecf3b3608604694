// The tube radius table, its partition sort, the multi-wall finder and the list and copy texts.
#include "tools/radius_calculator.h"

#include "tools/mwnt_definition.h"
#include "model/model.h"
#include "model/tube_builder.h"
#include "runtime/int_convert.h"
#include "runtime/number_format.h"
#include "runtime/number_parse.h"
#include "runtime/runtime_error.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarvek {

namespace {

// Every comma becomes a point, so "1,41" is read as 1.41.
std::string withPoints(std::string text)
{
  std::replace(text.begin(), text.end(), ',', '.');
  return text;
}

// No leading number gives 0; a result that is not finite is refused, naming the text as typed.
float realField(const std::string& text)
{
  const auto value = static_cast<float>(leadingNumberOrZero(withPoints(text)));
  if (!std::isfinite(value))
    throw RuntimeError("The number " + text + " is too large.");
  return value;
}

std::int16_t wholeField(const std::string& text)
{
  return roundToInt16(leadingNumberOrZero(withPoints(text)));
}

std::int32_t whole(float value)
{
  return static_cast<std::int32_t>(value);
}

// Rows the generation writes before its stop, so the table is sized once.
std::int32_t rowsFor(std::int32_t lowN, std::int32_t highN)
{
  // The count and the loop index are 64-bit, so neither overflows when highN is near the top of
  // the 32-bit range.
  std::int64_t rows = 0;
  // Each n above 0 adds n + 1 pairs (m = 0 .. n), and n = 0 adds none. With 5 .. 70 that is 6 + 7
  // + ... + 71 = 2541 rows. The loop ends once the cap is reached, but the last n can carry the
  // sum past it, hence the clamp below.
  for (std::int64_t n = std::max(lowN, 0); n <= highN && rows < kMaxRadiusRows; ++n)
    rows += n == 0 ? 0 : n + 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(rows, kMaxRadiusRows));
}

// The position is the list number passed in, not column 0. A row is blue only when coloured is set
// and m = 0, and Find passes false.
RadiusListRow listRow(const RadiusRow& row, std::size_t position, bool coloured)
{
  const std::int32_t n = whole(row[1]);
  const std::int32_t m = whole(row[2]);
  return {std::to_string(position),
          "( " + std::to_string(n) + " , " + std::to_string(m) + " )",
          formatWithMask(row[3], "0.000"),
          formatWithMask(row[4], "0.000"),
          coloured && m == 0};
}

} // namespace

RadiusInputs readRadiusFields(const std::array<std::string, 6>& fields)
{
  RadiusInputs inputs;
  inputs.bondLength = realField(fields[0]);
  inputs.lowN = wholeField(fields[1]);
  inputs.highN = wholeField(fields[2]);
  inputs.innerDiameter = realField(fields[3]);
  inputs.wallSpacing = realField(fields[4]);
  inputs.walls = wholeField(fields[5]);
  return inputs;
}

void sortRadiusRows(std::vector<RadiusRow>& table, std::int32_t low, std::int32_t high,
                    std::int16_t lastColumn, std::int16_t keyColumn, std::int16_t order)
{
  // An empty table (high = -1) or a single row (high = 0) needs no sorting.
  if (high < 1)
    return;
  const auto key = static_cast<std::size_t>(keyColumn);
  const auto at = [&table, key](std::int32_t row) { return table[static_cast<std::size_t>(row)][key]; };
  // The pivot key is copied before any swap, so moving its row cannot change the value compared
  // against. Rows 0 .. 5 give 2.5, which rounds to row 2.
  const float pivot = at(roundToInt32((static_cast<double>(low) + high) / 2.0));
  std::int32_t i = low;
  std::int32_t j = high;
  do {
    // Both scans stop on a key equal to the pivot, so the pivot's value keeps i and j inside the
    // range.
    if (order == 1) {
      while (at(i) < pivot)
        ++i;
      while (at(j) > pivot)
        --j;
    } else {
      while (at(i) > pivot)
        ++i;
      while (at(j) < pivot)
        --j;
    }
    if (i > j)
      break;
    RadiusRow& a = table[static_cast<std::size_t>(i)];
    RadiusRow& b = table[static_cast<std::size_t>(j)];
    // Only columns 0 .. lastColumn move; every caller here passes 4, so whole rows move together.
    for (std::size_t c = 0; c <= static_cast<std::size_t>(lastColumn); ++c)
      std::swap(a[c], b[c]);
    ++i;
    --j;
  } while (i <= j);
  // Rows left between j and i equal the pivot and are already in place, so only the two outer
  // ranges recurse.
  if (low < j)
    sortRadiusRows(table, low, j, lastColumn, keyColumn, order);
  if (i < high)
    sortRadiusRows(table, i, high, lastColumn, keyColumn, order);
}

RadiusTable buildRadiusTable(float bondLength, std::int32_t lowN, std::int32_t highN)
{
  RadiusTable table;
  table.rows.assign(static_cast<std::size_t>(rowsFor(lowN, highN)), RadiusRow{});
  for (std::int32_t n = std::max(lowN, 0); n <= highN; ++n) {
    for (std::int32_t m = 0; m <= n; ++m) {
      // A tube of no circumference is no tube.
      if (n == 0)
        continue;
      if (table.rowCount + 1 > kMaxRadiusRows)
        return table;
      const float radius = tubeRadius(n, m, bondLength);
      RadiusRow& row = table.rows[static_cast<std::size_t>(table.rowCount)];
      // rowCount is raised before it is stored, so column 0 counts from 1: for lowN 5 the first
      // row is (1, 5, 0, r, 2r).
      ++table.rowCount;
      row = {static_cast<float>(table.rowCount), static_cast<float>(n), static_cast<float>(m),
             radius, radius + radius};
    }
  }
  return table;
}

std::vector<RadiusListRow> listRows(const RadiusTable& table)
{
  std::vector<RadiusListRow> rows;
  // Numbering by list position keeps the # column at 1, 2, 3 in the shown order, even after a sort
  // by radius.
  rows.reserve(static_cast<std::size_t>(table.rowCount));
  for (std::int32_t i = 0; i < table.rowCount; ++i)
    rows.push_back(listRow(table.rows[static_cast<std::size_t>(i)],
                           static_cast<std::size_t>(i) + 1, true));
  return rows;
}

std::string clipboardText(const std::vector<RadiusListRow>& rows)
{
  std::string text;
  text.reserve(rows.size() * 40);
  for (const RadiusListRow& row : rows)
    text += row.position + '\t' + row.pair + '\t' + row.radius + '\t' + row.diameter + "\r\n";
  return text;
}

void RadiusCalculator::calculate(std::int16_t mode, bool sortByRadius, const RadiusInputs& inputs)
{
  // The table is built into a local, so a throw from the radius formula leaves m_table and m_list
  // as they were.
  RadiusTable table = buildRadiusTable(inputs.bondLength, inputs.lowN, inputs.highN);
  if (mode == 1 || sortByRadius)
    sortRadiusRows(table.rows, 0, table.rowCount - 1, 4, 3, 1);
  m_table = std::move(table);
  m_list.clear();
  if (mode == 0)
    m_list = listRows(m_table);
  else if (mode == 1)
    findWalls(inputs);
}

void RadiusCalculator::findWalls(const RadiusInputs& inputs)
{
  std::vector<RadiusRow>& rows = m_table.rows;
  const auto row = [&rows](std::int32_t i) -> RadiusRow& { return rows[static_cast<std::size_t>(i)]; };
  // last stops one short of the final row, so row(i + 1) stays inside the table; a table of fewer
  // than two rows finds no wall.
  const std::int32_t last = m_table.rowCount - 2;

  std::int32_t first = -1;
  for (std::int32_t i = 0; i <= last; ++i) {
    // The innermost wall is the lower row of the first neighbouring pair whose diameters bracket
    // the inner diameter. With 3.80 and 3.95 around 3.89, the 3.80 row is taken.
    if (row(i)[4] <= inputs.innerDiameter && row(i + 1)[4] >= inputs.innerDiameter) {
      first = i;
      break;
    }
  }
  std::vector<std::int32_t> walls;
  if (first >= 0) {
    row(first)[0] = -row(first)[0];
    walls.push_back(first);
    // With inner d 3.89 and spacing 3.4, the second wall is sought at radius 1.945 + 3.4 = 5.345
    // and the third at 8.745.
    for (std::int32_t i = first; i <= last && static_cast<std::int32_t>(walls.size()) < inputs.walls;
         ++i) {
      // Targets are measured from the requested inner radius, not from the
      // walls found, and rounded as floats.
      const auto target =
          static_cast<float>(static_cast<double>(walls.size()) * inputs.wallSpacing +
                             static_cast<double>(inputs.innerDiameter) / 2.0);
      // A row already taken is not a further wall (a spacing of 0 would take
      // the innermost one twice).
      if (row(i)[0] < 0.0f)
        continue;
      // This bracket compares radii (column 3), not diameters; again the lower row of the pair is
      // taken.
      if (row(i)[3] <= target && row(i + 1)[3] >= target) {
        row(i)[0] = -row(i)[0];
        walls.push_back(i);
      }
    }
  }

  m_sequence.clear();
  for (std::size_t k = 0; k < walls.size(); ++k) {
    RadiusRow& wall = row(walls[k]);
    m_list.push_back(listRow(wall, k + 1, false));
    m_sequence += " (" + std::to_string(whole(wall[1])) + "," + std::to_string(whole(wall[2])) + ")";
    // The sign is restored, so later sorts and listings see positive generation numbers again.
    wall[0] = -wall[0];
  }
}

bool RadiusCalculator::headerClick()
{
  if (m_list.empty())
    return false;
  m_sortState = !m_sortState;
  // When the flag is cleared the key is column 0, the generation number, which gives back
  // generation order.
  sortRadiusRows(m_table.rows, 0, m_table.rowCount - 1, 4, m_sortState ? 3 : 0, 1);
  m_list = listRows(m_table);
  return true;
}

void RadiusCalculator::view(const std::string& wallText, Model& model,
                            const DisplaySettings& display, Prompts& prompts,
                            MainWindowServices& window)
{
  // Only spaces are trimmed; text made only of spaces gives an empty sequence and leaves the model
  // untouched.
  const auto begin = wallText.find_first_not_of(' ');
  m_sequence = begin == std::string::npos
                   ? std::string()
                   : wallText.substr(begin, wallText.find_last_not_of(' ') - begin + 1);
  if (m_sequence.empty())
    return;
  model.tubeVariant = TubeVariant::WallList;
  std::string text = m_sequence;
  manualMWNT(model, text, display, prompts, window);
}

} // namespace tarvek
