// Line, count and coordinate handling shared by the structure readers.
#include "formats/structure_text.h"

#include "model/bond_search.h"
#include "model/element_tables.h"
#include "runtime/file_util.h"
#include "runtime/number_field.h"
#include "runtime/number_parse.h"
#include "runtime/path_util.h"
#include "runtime/runtime_error.h"
#include "runtime/split.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cassert>
#include <cmath>
#include <limits>
#include <new>

namespace tarvek {

namespace {

// Only the ASCII digits 0 to 9 count, whatever the locale.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Tabs become blanks and commas become points in a copy, so "60\t12" reads as 60 and "1,5" as 1.5.
std::string fieldText(std::string_view line)
{
  std::string text(line);
  for (char& c : text) {
    if (c == '\t')
      c = ' ';
    else if (c == ',')
      c = '.';
  }
  return text;
}

std::string quotedPath(const std::string& path)
{
  return "\"" + path + "\"";
}

// The leading number must be whole and lie between 1 and the int32 maximum. Example: "60 12" gives
// 60, while "0", "2.5" and "-3" give none.
std::optional<std::int32_t> atomCountOf(std::string_view line)
{
  const std::optional<double> n = leadingNumber(fieldText(line));
  if (!n || *n < 1.0 || *n > std::numeric_limits<std::int32_t>::max() || *n != std::floor(*n))
    return std::nullopt;
  return static_cast<std::int32_t>(*n);
}

namespace {

// Powers of ten that doubles hold exactly.
constexpr double kExactTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// coordinateOf for a field that starts with its first character, into
// value; false for none. (A plain flag and value, not an optional: the
// parser runs three times a row and the optional's packing costs a stall.)
bool fieldCoordinate(std::string_view text, float& value)
{
  std::size_t i = 0;
  const std::size_t n = text.size();
  // The digits as one whole number while it fits; past 19 digits the
  // general parser takes over.
  std::uint64_t mantissa = 0;
  // mantissa takes every digit, and past 19 digits it may wrap. The fast path below demands at
  // most 19 digits, so a wrapped mantissa only reaches from_chars, which rereads the text.
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < n && isDigit(text[i])) {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(text[i] - '0');
      ++i;
    }
    return i - start;
  };
  // text[0] is read without a size check, so callers pass a non-empty field: coordinateOf trims to
  // at least one character, and readAtomRow's fields are never empty.
  const bool plus = text[0] == '+';
  const bool minus = text[0] == '-';
  if (plus || minus)
    ++i;
  const std::size_t whole = digits();
  bool comma = false;
  std::size_t fraction = 0;
  if (i < n && (text[i] == '.' || text[i] == ',')) {
    comma = text[i] == ',';
    ++i;
    fraction = digits();
  }
  // A sign or point alone, such as "-" or ".", has no digits and is no coordinate.
  if (whole + fraction == 0)
    return false;
  bool fortran = false;
  std::int64_t exponent = 0;
  if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    const std::size_t letter = i++;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
      negative = text[i++] == '-';
    const std::size_t start = i;
    while (i < n && isDigit(text[i]))
      ++i;
    // A letter with no exponent digits after it, as in "1.5e", is not an exponent: i goes back to
    // the letter.
    if (i == start) {
      i = letter;
    } else {
      fortran = text[letter] == 'D' || text[letter] == 'd';
      // Accumulation stops once the exponent reaches 100000. That keeps the int64 far from
      // overflow and still far past any float.
      for (std::size_t k = start; k < i && exponent < 100000; ++k)
        exponent = exponent * 10 + (text[k] - '0');
      if (negative)
        exponent = -exponent;
    }
  }
  if (startsNumber(text.substr(i)))
    return false;

  // A mantissa of at most 2^53 scaled by an exact power of ten rounds once,
  // as the general parser rounds.
  const std::int64_t scale = exponent - static_cast<std::int64_t>(fraction);
  // Up to 2^53 a mantissa is exact as a double, and 10^22 is the largest power of ten a double
  // holds exactly. Example: "-12.345" gives mantissa 12345 and scale −3, so 12345 / 1e3 = 12.345,
  // negated.
  if (whole + fraction <= 19 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22
      && scale <= 22) {
    const auto m = static_cast<double>(mantissa);
    const double magnitude =
        scale < 0 ? m / kExactTens[-scale] : m * kExactTens[scale];
    if (magnitude > std::numeric_limits<float>::max())
      return false;
    value = static_cast<float>(minus ? -magnitude : magnitude);
    return true;
  }

  // The slice drops a leading '+', which from_chars does not accept, and keeps a '-'.
  std::string_view number = text.substr(plus ? 1 : 0, i - (plus ? 1 : 0));
  std::string spelled;
  // from_chars reads only a point and 'E', so a decimal comma and a Fortran 'D' are respelled in a
  // copy.
  if (comma || fortran) {
    spelled.assign(number);
    for (char& c : spelled) {
      if (c == ',')
        c = '.';
      else if (c == 'D' || c == 'd')
        c = 'E';
    }
    number = spelled;
  }
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
  // Example "1e400": the first non-zero digit gives power 400 + 1 = 401, so the field is refused.
  // Example "0.0001e-400": three zeros after the point give −403, so the value reads as 0.
  if (error == std::errc::result_out_of_range) {
    // Too large when the first non-zero digit stands above the decimal
    // sign once the exponent is applied, else too small: tiny values read
    // as 0.
    const std::size_t lead = text[0] == '+' || text[0] == '-' ? 1 : 0;
    std::int64_t power = exponent;
    std::size_t k = lead;
    while (k < lead + whole && text[k] == '0')
      ++k;
    if (k < lead + whole) {
      power += static_cast<std::int64_t>(lead + whole - k);
    } else {
      for (k = lead + whole + 1; k < lead + whole + 1 + fraction && text[k] == '0'; ++k)
        --power;
    }
    if (power > 0)
      return false;
    parsed = 0.0;
  } else if (error != std::errc() || end != number.data() + number.size()) {
    return false;
  }
  // A double beyond the float range is refused rather than turned into infinity.
  if (std::fabs(parsed) > std::numeric_limits<float>::max())
    return false;
  value = static_cast<float>(parsed);
  return true;
}

} // namespace

// Blanks and tabs are trimmed from both ends, and an all-blank text gives none. Example: " 1.5\t"
// gives 1.5.
std::optional<float> coordinateOf(std::string_view text)
{
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return std::nullopt;
  const std::size_t last = text.find_last_not_of(" \t");
  float value = 0.0f;
  if (!fieldCoordinate(text.substr(first, last + 1 - first), value))
    return std::nullopt;
  return value;
}

std::string structureTitle(const std::string& path)
{
  return withoutExtension(fileNamePart(path));
}

std::string badRowText(const std::string& path, std::uint64_t line, std::size_t atom)
{
  return quotedPath(path) + ", line " + std::to_string(line) + ": atom " + std::to_string(atom)
         + " has no x, y and z.";
}

std::string tooFewRowsText(const std::string& path, std::size_t atoms, std::int32_t count)
{
  return quotedPath(path) + " ends after " + std::to_string(atoms) + " of its "
         + std::to_string(count) + " atoms.";
}

// A file with no first line and a first line with no count get the same refusal. A count above
// kMostImportedAtoms is refused before any row is read.
std::int32_t requireAtomCount(StructureLines& lines, const std::string& path)
{
  std::string_view line;
  const std::optional<std::int32_t> count =
      lines.next(line) ? atomCountOf(line) : std::nullopt;
  if (!count)
    throw RuntimeError(quotedPath(path) + " holds no atom count on its first line.");
  if (std::string refusal = atomCountRefusal(path, *count); !refusal.empty())
    throw RuntimeError(refusal);
  return *count;
}

// An empty string means the count is accepted.
std::string atomCountRefusal(const std::string& path, std::int32_t count)
{
  if (count <= kMostImportedAtoms)
    return {};
  return quotedPath(path) + " counts " + std::to_string(count) + " atoms, more than the "
         + std::to_string(kMostImportedAtoms) + " the view can show.";
}

// Only the file's size is bounded; a lineBytes of 0 leaves line length unset.
LineLimits coordinateFileLimits(const char* holder)
{
  return {kMostCoordinateFileBytes, 0, holder};
}

void reserveRows(const StructureLines& lines, std::int32_t count, int xField, ReadStructure& read,
                 bool elementRows)
{
  // The shortest row is its fields of one character each with one blank
  // between, and a line end; the last row needs no end.
  const auto shortestRow = static_cast<std::uint64_t>(2 * (xField + 3));
  const std::uint64_t fits = lines.sized() ? (lines.bytesLeft() + 1) / shortestRow
                                           : std::uint64_t{1} << 16;
  const auto room = static_cast<std::size_t>(std::min<std::uint64_t>(
      static_cast<std::uint64_t>(count), fits));
  try {
    read.x.reserve(room);
    read.y.reserve(room);
    read.z.reserve(room);
    if (elementRows)
      read.elementPrefixes.reserve(room);
    else
      read.type.reserve(room);
  } catch (const std::bad_alloc&) {
    // No room to map at once: the rows grow the arrays as they come.
  }
}

std::string tooManyAtomsText(const std::string& path)
{
  return quotedPath(path) + " holds more atoms than the memory can take.";
}

std::string stoppedByEscapeText(const std::string& path)
{
  return quotedPath(path) + " was not read: stopped by Escape.";
}

bool readAtomRow(std::string_view line, int xField, AtomTypeOf typeOf, ReadStructure& read)
{
  std::array<std::string_view, 5> fields;
  // Only the first xField + 3 fields are split off, and the rest of the line is ignored. fields
  // holds five, so xField may be at most 2. A row with too few fields gives false.
  const auto wanted = static_cast<std::size_t>(xField) + 3;
  std::size_t found = 0;
  const char* const text = line.data();
  const std::size_t n = line.size();
  std::size_t i = 0;
  while (found < wanted) {
    while (i < n && (text[i] == ' ' || text[i] == '\t'))
      ++i;
    if (i == n)
      return false;
    const std::size_t start = i;
    while (i < n && text[i] != ' ' && text[i] != '\t')
      ++i;
    fields[found++] = line.substr(start, i - start);
  }
  const auto field = static_cast<std::size_t>(xField);
  float x = 0.0f, y = 0.0f, z = 0.0f;
  if (!fieldCoordinate(fields[field], x) || !fieldCoordinate(fields[field + 1], y)
      || !fieldCoordinate(fields[field + 2], z))
    return false;
  read.x.push_back(x);
  read.y.push_back(y);
  read.z.push_back(z);
  // typeOf always gets the first field; with xField 0 that is the x text itself.
  read.type.push_back(typeOf(fields[0]));
  return true;
}

void readCoordinateRows(StructureLines& lines, std::int32_t count, int xField, AtomTypeOf typeOf,
                        const std::string& path, ReadStructure& read)
{
  const auto atoms = static_cast<std::size_t>(count);
  std::string_view line;
  // Reading stops at count rows, leaving later lines unread. A bad row is named by its line and by
  // its atom number counting from 1.
  while (read.x.size() < atoms && lines.next(line))
    if (!readAtomRow(line, xField, typeOf, read))
      throw RuntimeError(badRowText(path, lines.lineNumber(), read.x.size() + 1));
  if (read.x.size() < atoms)
    throw RuntimeError(tooFewRowsText(path, read.x.size(), count));
  read.title = structureTitle(path);
}

std::uint16_t elementPrefix(std::string_view element)
{
  const auto byte = [&element](std::size_t i) {
    return i < element.size() ? static_cast<std::uint16_t>(static_cast<unsigned char>(element[i])) : 0;
  };
  // Example: "Ca" gives 'C' | 'a' << 8, "C" gives just 'C', and an empty element gives 0.
  return static_cast<std::uint16_t>(byte(0) | byte(1) << 8);
}

void storeStructure(Model& model, ReadStructure read, StructureKind kind, ElementDisplay* display,
                    RandomSource* random)
{
  BigVector<std::int16_t> types = std::move(read.type);
  if (!read.elementPrefixes.empty()) {
    assert(display != nullptr && random != nullptr);
    types.clear();
    types.reserve(read.elementPrefixes.size());
    // Each prefix is looked up once; 0 marks one not looked up yet, as no
    // element number is 0.
    std::vector<std::int16_t> known(std::size_t{1} << 16, 0);
    for (const std::uint16_t prefix : read.elementPrefixes) {
      std::int16_t& type = known[prefix];
      if (type == 0) {
        // The text is rebuilt with two characters when the high byte is set, one when only the low
        // byte is, and none for prefix 0. Example: 0x6143 gives "Ca".
        const char text[2] = {static_cast<char>(prefix & 0xFF), static_cast<char>(prefix >> 8)};
        type = elementIndex(model, std::string_view(text, text[1] != 0 ? 2 : text[0] != 0 ? 1 : 0),
                            *display, *random);
      }
      types.push_back(type);
    }
  }
  assert(types.size() == read.x.size());
  model.atomCount = static_cast<std::int32_t>(read.x.size());
  model.atomX = std::move(read.x);
  model.atomY = std::move(read.y);
  model.atomZ = std::move(read.z);
  model.atomType = std::move(types);
  // The bond list is emptied because the old bonds index atoms of the structure just replaced.
  clearBonds(model);
  model.structureKind = kind;
}

std::string fullereneLibraryFolder(const std::string& programFolder)
{
  // The folder name is appended directly, so programFolder is expected to end with a separator.
  return programFolder + "DATA/Fullerene/";
}

} // namespace tarvek
