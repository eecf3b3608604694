// The PDB part and atom-table readers.
#include "formats/structure_readers.h"
#include "formats/structure_text.h"

#include "runtime/runtime_error.h"
#include "runtime/split.h"

#include <cctype>
#include <unordered_set>

namespace tarvek {

namespace {

// The element list of a read: whole symbols compared, so "C" is new after
// "Cl".
class ElementList {
public:
  // m_text must outlive the list; the readers pass the read's own elements text.
  explicit ElementList(std::string& text) : m_text(text) {}

  // Appends symbol and one blank unless the symbol is listed already.
  void note(const std::string& symbol)
  {
    // insert reports false for a repeat, so each symbol is appended once, in first-seen order. For
    // example, C, Cl, C gives "C Cl ".
    if (!symbol.empty() && m_seen.insert(symbol).second)
      m_text += symbol + " ";
  }

private:
  std::string& m_text;
  std::unordered_set<std::string> m_seen;
};

// A record is an atom when its first field holds either name; the serial
// number may run into the name ("HETATM12345").
bool isAtomRecord(std::string_view line)
{
  const std::string first = splitSpaces(line).front();
  return first.find("HETATM") != std::string::npos || first.find("ATOM") != std::string::npos;
}

std::string columns(std::string_view line, std::size_t from, std::size_t width)
{
  // from is one-based, as in PDB column tables. A start past the line's end gives an empty text,
  // and substr cuts width at the end, so columns(line, 13, 2) reads zero-based 12 and 13.
  if (from > line.size())
    return {};
  return std::string(trimBlanks(line.substr(from - 1, width)));
}

// Parts and tables hold small molecules and cells: a few thousand atoms in
// lines of some 80 characters. The limits keep a huge or line-less file
// from taking the memory, each atom costing several times its row.
constexpr std::uint64_t kMostFileBytes = std::uint64_t{32} << 20;
constexpr std::size_t kLongestLine = std::size_t{64} << 10;

// Both readers share the same byte and line limits; only the description differs.
LineLimits pdbLimits()
{
  return {kMostFileBytes, kLongestLine, "a PDB part"};
}

LineLimits tableLimits()
{
  return {kMostFileBytes, kLongestLine, "an atom table"};
}

ReadStructure readPDB(StructureLines& lines, const std::string& path)
{
  ReadStructure read;
  ElementList elements(read.elements);
  std::string_view text;
  while (lines.next(text)) {
    const std::string line = fieldText(text);
    // Only the records before the first TER are read, and any later list is ignored.
    if (line.starts_with("TER"))
      break;
    if (!isAtomRecord(line))
      continue;
    std::optional<float> xyz[3];
    // k = 2 reads zero-based 46 to 53, which are columns 47-54. A line shorter than 54 characters
    // leaves all three empty and throws below.
    if (line.size() >= 54)
      for (std::size_t k = 0; k < 3; ++k)
        xyz[k] = coordinateOf(line.substr(30 + 8 * k, 8));
    if (!xyz[0] || !xyz[1] || !xyz[2])
      throw RuntimeError(quotedPath(path) + ", line " + std::to_string(lines.lineNumber())
                         + ": the atom record has no x, y and z in columns 31-54.");
    read.x.push_back(*xyz[0]);
    read.y.push_back(*xyz[1]);
    read.z.push_back(*xyz[2]);
    // The atom name's columns go to elementPrefix. The element columns 13-14 are set to one
    // capital and one small letter, so "CL" becomes "Cl", and a one-letter symbol stays as it is.
    read.elementPrefixes.push_back(elementPrefix(columns(line, 12, 6)));
    std::string symbol = columns(line, 13, 2);
    if (symbol.size() == 2) {
      symbol[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(symbol[0])));
      symbol[1] = static_cast<char>(std::tolower(static_cast<unsigned char>(symbol[1])));
    }
    elements.note(symbol);
  }
  // A file whose first record is TER, or that has no atom record at all, is refused.
  if (read.x.empty())
    throw RuntimeError(quotedPath(path) + " holds no ATOM or HETATM records.");
  read.title = structureTitle(path);
  return read;
}

ReadStructure readAtomTable(StructureLines& lines, const std::string& path)
{
  ReadStructure read;
  reserveRows(lines, kMostImportedAtoms, 2, read, true);
  ElementList elements(read.elements);
  std::string_view text;
  while (lines.next(text)) {
    const std::string line = fieldText(text);
    if (trimBlanks(line).empty())
      continue;
    const auto items = splitSpaces(line);
    std::optional<float> xyz[3];
    // Fields after the fifth are ignored. The element is the second field, noted as written,
    // without the case change readPDB applies.
    if (items.size() >= 5)
      for (std::size_t k = 0; k < 3; ++k)
        xyz[k] = coordinateOf(items[2 + k]);
    if (!xyz[0] || !xyz[1] || !xyz[2])
      throw RuntimeError(quotedPath(path) + ", line " + std::to_string(lines.lineNumber())
                         + ": expected label, element, x, y and z.");
    read.x.push_back(*xyz[0]);
    read.y.push_back(*xyz[1]);
    read.z.push_back(*xyz[2]);
    read.elementPrefixes.push_back(elementPrefix(items[1]));
    elements.note(items[1]);
  }
  if (read.x.empty())
    throw RuntimeError(quotedPath(path) + " holds no atoms.");
  read.title = structureTitle(path);
  return read;
}

} // namespace

ReadStructure parsePDB(std::string_view bytes, const std::string& path)
{
  StructureLines lines(bytes, path, pdbLimits());
  return readPDB(lines, path);
}

ReadStructure parseAtomTable(std::string_view bytes, const std::string& path)
{
  StructureLines lines(bytes, path, tableLimits());
  return readAtomTable(lines, path);
}

ImportedStructure importPDB(Model& model, const std::string& path, ElementDisplay& display,
                            RandomSource& random)
{
  StructureLines lines(path, nullptr, pdbLimits());
  ReadStructure read = readPDB(lines, path);
  // The title and element list are copied before read is moved into the model.
  ImportedStructure imported{read.title, read.elements};
  storeStructure(model, std::move(read), StructureKind::Fullerene, &display, &random);
  return imported;
}

ImportedStructure importAtomTable(Model& model, const std::string& path, ElementDisplay& display,
                                  RandomSource& random)
{
  StructureLines lines(path, nullptr, tableLimits());
  ReadStructure read = readAtomTable(lines, path);
  ImportedStructure imported{read.title, read.elements};
  storeStructure(model, std::move(read), StructureKind::Fullerene, &display, &random);
  return imported;
}

} // namespace tarvek

