// Exported files read back by outside chemistry tools with every atom, bond and element in place.
#include "scene_walls.h"

#include "formats/structure_writers.h"
#include "runtime/number_parse.h"
#include "runtime/split.h"
#include "support/require_tool.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

namespace tarvek::test {
namespace {

bool tools()
{
  return requireTool("obabel", "openbabel") && requireTool("gemmi", "gemmi");
}

// Jmol's headless jar, run by the Java that Debian's jmol brings along.
const char* const jmolData = "/usr/share/jmol/JmolData.jar";

bool jmol()
{
  return requireTool("java", "jmol") && requireFile(jmolData, "jmol");
}

// The number of atoms Jmol loads from a file, or its error lines when it
// printed no count: a file it refuses stops the script at the load, and
// Jmol still exits with 0.
std::string jmolAtoms(const ScratchDir& dir, const std::string& path)
{
  const std::string script = "load \"" + path + "\"; print \"atoms=\" + {*}.count";
  const ToolResult r = runTool("java", {"-jar", jmolData, "-n", "-o", "-j", script},
                               std::chrono::seconds(120), dir.path().string());
  std::istringstream in(r.out + r.err);
  std::string line;
  std::string errors;
  while (std::getline(in, line)) {
    if (line.rfind("atoms=", 0) == 0)
      return line.substr(6);
    if (line.find("rror") != std::string::npos && errors.size() < 1000)
      errors += line + "\n";
  }
  return "no count (exit " + std::to_string(r.exitCode) + (r.timedOut ? ", timed out" : "")
         + "):\n" + errors;
}

// Open Babel's "-otxt --append 'atoms bonds'": the title, then the counts.
std::string babelCounts(const std::string& format, const std::string& path, bool noBonding = false)
{
  std::vector<std::string> args{"-i" + format, path};
  if (noBonding)
    args.push_back("-ab");
  for (const char* a : {"-otxt", "--append", "atoms bonds"})
    args.push_back(a);
  const ToolResult r = runTool("obabel", args);
  EXPECT_NE(r.err.find("1 molecule converted"), std::string::npos) << r.err.substr(0, 2000);
  const std::vector<std::string> fields = splitSpaces(r.out.substr(0, r.out.find('\n')));
  if (fields.size() < 2)
    return r.out;
  return fields[fields.size() - 2] + " " + fields.back();
}

// gemmi's _atom_site rows: serial and element of every atom.
std::vector<std::pair<std::string, std::string>> gemmiAtoms(const ScratchDir& dir,
                                                            const std::string& pdb)
{
  const std::string cif = dir.file("out.cif").string();
  const ToolResult r = runTool("gemmi", {"convert", pdb, cif});
  EXPECT_EQ(r.err, "");
  std::vector<std::pair<std::string, std::string>> atoms;
  std::istringstream in(readBytes(cif));
  std::string line;
  bool rows = false;
  while (std::getline(in, line)) {
    if (line.rfind("_atom_site.", 0) == 0) {
      rows = true;
      continue;
    }
    if (rows && (line.empty() || line[0] == '#' || line[0] == '_' || line.rfind("loop_", 0) == 0))
      break;
    if (rows) {
      const auto fields = splitSpaces(line);
      atoms.emplace_back(fields[0], fields[1]);
    }
  }
  return atoms;
}

TEST(ExportOracleTest, c60ReadsBackWithEveryAtomAndBond)
{
  if (!tools())
    return;
  ExportRig rig;
  c60(rig.model);
  const std::string xmol = rig.path("c60.xmol");
  const std::string mol = rig.path("c60.mol");
  const std::string pdb = rig.path("c60.pdb");
  const std::string bare = rig.path("bare.pdb");
  exportXMOL(rig.ctx, xmol);
  rig.prompts.answerInput("1");
  exportMOL(rig.ctx, mol);
  rig.prompts.answerYesNo(true);
  exportPDB(rig.ctx, pdb);
  rig.prompts.answerYesNo(false);
  exportPDB(rig.ctx, bare);
  EXPECT_EQ(babelCounts("xyz", xmol), "60 90");
  EXPECT_EQ(fileLines(mol).at(3), " 60 90  0  0  0  0  0  0  0  0999 V2000");
  EXPECT_EQ(babelCounts("mol", mol), "60 90");
  EXPECT_EQ(babelCounts("pdb", pdb, true), "60 90");
  EXPECT_EQ(babelCounts("pdb", bare, true), "60 0");
  EXPECT_EQ(gemmiAtoms(rig.dir, pdb).size(), 60u);
}

TEST(ExportOracleTest, twoSceneListsReadAsTwoResiduesWithBondsOfBondLength)
{
  if (!tools())
    return;
  ExportRig rig;
  c60(rig.model);
  rig.model.covalentRadius[6] = 0.77f;
  const SceneWalls walls(rig);
  rig.prompts.answerYesNo(true);
  const std::string pdb = rig.path("walls.pdb");
  exportPDB(rig.ctx, pdb);
  EXPECT_EQ(babelCounts("pdb", pdb, true), "120 180");

  const ToolResult sdf = runTool("obabel", {"-ipdb", pdb, "-ab", "-osdf"});
  std::istringstream in(sdf.out);
  std::string line;
  for (int i = 0; i < 4; ++i)
    std::getline(in, line);
  std::vector<std::array<double, 3>> points;
  for (int i = 0; i < 120 && std::getline(in, line); ++i)
    points.push_back({leadingNumberOrZero(line.substr(0, 10)),
                      leadingNumberOrZero(line.substr(10, 10)),
                      leadingNumberOrZero(line.substr(20, 10))});
  ASSERT_EQ(points.size(), 120u);
  int bonds = 0;
  while (std::getline(in, line) && line.rfind("M  END", 0) != 0) {
    const auto a = static_cast<std::size_t>(leadingNumberOrZero(line.substr(0, 3))) - 1;
    const auto b = static_cast<std::size_t>(leadingNumberOrZero(line.substr(3, 3))) - 1;
    ASSERT_LT(a, 120u);
    ASSERT_LT(b, 120u);
    const double d = std::hypot(points[a][0] - points[b][0], points[a][1] - points[b][1],
                                points[a][2] - points[b][2]);
    EXPECT_TRUE(d > 1.3 && d < 1.6) << line << ": " << d;
    ++bonds;
  }
  EXPECT_EQ(bonds, 180);

  const ToolResult residues = runTool("gemmi", {"residues", pdb});
  std::set<std::string> numbers;
  std::istringstream rows(residues.out);
  while (std::getline(rows, line)) {
    const auto fields = splitSpaces(line);
    if (fields.size() >= 2 && fields[0] == "A")
      numbers.insert(fields[1]);
  }
  EXPECT_EQ(numbers, (std::set<std::string>{"1", "2"})) << residues.out;
}

// The most a MOL file holds: a ring of 999 atoms 1.42 Å apart, each bonded
// to the next.
constexpr int kRingAtoms = 999;

void addRing(ExportRig& rig)
{
  const double step = 2.0 * std::acos(-1.0) / kRingAtoms;
  const double radius = 1.42 / (2.0 * std::sin(step / 2.0));
  for (int i = 0; i < kRingAtoms; ++i)
    rig.addAtom(float(radius * std::cos(i * step)), float(radius * std::sin(i * step)), 0.0f);
  for (int i = 0; i < kRingAtoms; ++i)
    rig.addBond(i, (i + 1) % kRingAtoms);
}

// The ring's 999 atoms and 999 bonds fill the counts' three columns.
TEST(ExportOracleTest, molOf999AtomsAndBondsReadsWhole)
{
  if (!tools())
    return;
  ExportRig rig;
  addRing(rig);
  rig.prompts.answerInput("1");
  const std::string mol = rig.path("ring.mol");
  exportMOL(rig.ctx, mol);
  EXPECT_EQ(fileLines(mol).at(3), "999999  0  0  0  0  0  0  0  0999 V2000");
  EXPECT_EQ(babelCounts("mol", mol), "999 999");
}

// The counts RDKit reads from a MOL file, "atoms bonds", and the distinct
// bond orders it found; RDKit reads the bond block strictly by its columns.
std::string rdkitCounts(const std::string& mol)
{
  const ToolResult r = runTool(
      "/usr/bin/python3",
      {"-c",
       "import sys\nfrom rdkit import Chem\nm = Chem.MolFromMolFile(sys.argv[1])\n"
       "print(m.GetNumAtoms(), m.GetNumBonds(), sorted({b.GetBondTypeAsDouble() for b in m.GetBonds()}))",
       mol});
  EXPECT_EQ(r.exitCode, 0) << r.err.substr(0, 2000);
  return r.out.substr(0, r.out.find('\n'));
}

// Every bond line holds its six fields in three columns each, right-justified
// (first atom, second atom, bond type, stereo and two unused ones), so that
// strict column readers take every bond: Open Babel and RDKit read all the
// bonds of a 999-atom ring with the order asked for.
TEST(ExportOracleTest, molBondLinesKeepTheirColumns)
{
  if (!requireTool("obabel", "openbabel") || !requirePythonModule("rdkit", "python3-rdkit"))
    return;
  constexpr int atoms = kRingAtoms;
  for (const int order : {1, 2}) {
    SCOPED_TRACE(order);
    ExportRig rig;
    addRing(rig);
    rig.prompts.answerInput(std::to_string(order));
    const std::string mol = rig.path("ring.mol");
    exportMOL(rig.ctx, mol);
    const std::vector<std::string> lines = fileLines(mol);
    ASSERT_EQ(lines.size(), std::size_t(4 + atoms + atoms + 1));
    for (int i = 0; i < atoms; ++i) {
      const std::string& line = lines[std::size_t(4 + atoms + i)];
      ASSERT_EQ(line.size(), 18u) << line;
      const int expected[] = {i + 1, (i + 1) % atoms + 1, order, 0, 0, 0};
      for (std::size_t k = 0; k < 6; ++k) {
        const std::string field = line.substr(3 * k, 3);
        const std::size_t digits = field.find_first_not_of(' ');
        ASSERT_NE(digits, std::string::npos) << line;
        EXPECT_EQ(field.substr(digits), std::to_string(expected[k])) << "field " << k + 1 << " of " << line;
      }
    }
    EXPECT_EQ(babelCounts("mol", mol), "999 999");
    EXPECT_EQ(rdkitCounts(mol), "999 999 [" + std::to_string(order) + ".0]");
  }
}

// Several lists (walls, tubes of a bundle, stacked cones) number their
// residues so that Jmol loads every atom, as it does a single tube's file;
// gemmi and Open Babel read every atom and bond of the same files.
TEST(ExportOracleTest, pdbsOfSeveralListsLoadWholeInJmolGemmiAndOpenBabel)
{
  if (!tools() || !jmol())
    return;
  const std::pair<const char*, std::function<std::pair<int, int>(ExportRig&)>> cases[] = {
      {"single tube",
       [](ExportRig& rig) {
         FakeAbort abort;
         buildTubes(rig.model, 10, 10, 10.0f, 1.42f, rig.prompts, abort);
         return std::pair{rig.model.atomCount, rig.model.bondCount};
       }},
      {"3-wall tube",
       [](ExportRig& rig) {
         const SceneTubes shown(rig, threeWalls(), 10.0f);
         return std::pair{shown.shownAtoms, shown.shownBonds};
       }},
      {"7-tube bundle",
       [](ExportRig& rig) {
         const SceneTubes shown(rig, sevenTubeBundle(), 10.0f);
         return std::pair{shown.shownAtoms, shown.shownBonds};
       }},
      {"3 stacked cones",
       [](ExportRig& rig) {
         const SceneCones shown(rig, 3, 3.4f);
         return std::pair{shown.shownAtoms, shown.shownBonds};
       }},
  };
  for (const auto& [name, build] : cases) {
    SCOPED_TRACE(name);
    ExportRig rig;
    const auto [atoms, bonds] = build(rig);
    rig.prompts.answerYesNo(true);
    const std::string pdb = rig.path("s.pdb");
    exportPDB(rig.ctx, pdb);
    int records = 0;
    for (const std::string& line : fileLines(pdb))
      records += line.rfind("ATOM", 0) == 0 || line.rfind("HETATM", 0) == 0;
    ASSERT_EQ(records, atoms);
    EXPECT_EQ(jmolAtoms(rig.dir, pdb), std::to_string(atoms));
    EXPECT_EQ(gemmiAtoms(rig.dir, pdb).size(), std::size_t(atoms));
    EXPECT_EQ(babelCounts("pdb", pdb, true), std::to_string(atoms) + " " + std::to_string(bonds));
  }
}

TEST(ExportOracleTest, galliumNitrideKeepsItsElements)
{
  if (!tools())
    return;
  ExportRig rig;
  rig.ctx.atomTypeLabel1 = "Ga";
  rig.ctx.atomTypeLabel2 = "N";
  rig.addAtom(0.0f, 0.0f, 0.0f, 1);
  rig.addAtom(1.9f, 0.0f, 0.0f, 2);
  rig.addBond(0, 1);
  const std::string mol = rig.path("gan.mol");
  const std::string pdb = rig.path("gan.pdb");
  rig.prompts.answerInput("1");
  exportMOL(rig.ctx, mol);
  rig.prompts.answerYesNo(true);
  exportPDB(rig.ctx, pdb);
  for (const auto& [format, path] : {std::pair{"mol", mol}, std::pair{"pdb", pdb}}) {
    const ToolResult xyz = runTool("obabel", {std::string("-i") + format, path, "-ab", "-oxyz"});
    std::istringstream in(xyz.out);
    std::string line;
    std::vector<std::string> elements;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line) && !splitSpaces(line).empty())
      elements.push_back(splitSpaces(line)[0]);
    EXPECT_EQ(elements, (std::vector<std::string>{"Ga", "N"})) << format << xyz.out;
  }
  const auto atoms = gemmiAtoms(rig.dir, pdb);
  ASSERT_EQ(atoms.size(), 2u);
  // gemmi writes element symbols in capitals.
  EXPECT_EQ(atoms[0].second, "GA");
  EXPECT_EQ(atoms[1].second, "N");
}

// The element columns name every atom, so Open Babel reads the formula
// without guessing from atom names and prints no warning.
TEST(ExportOracleTest, tubesReadAsTheirFormulaWithoutWarnings)
{
  if (!tools())
    return;
  for (const bool galliumNitride : {false, true}) {
    SCOPED_TRACE(galliumNitride ? "Ga-N" : "C");
    ExportRig rig;
    FakeAbort abort;
    // Any material but carbon gives the two sites types 1 and 2.
    rig.model.materialIndex = galliumNitride ? 2 : 0;
    buildTubes(rig.model, 10, 10, 25.0f, 1.42f, rig.prompts, abort);
    const std::string half = std::to_string(rig.model.atomCount / 2);
    const std::string formula = galliumNitride ? "Ga" + half + "N" + half
                                               : "C" + std::to_string(rig.model.atomCount);
    if (galliumNitride) {
      rig.ctx.atomTypeLabel1 = "Ga";
      rig.ctx.atomTypeLabel2 = "N";
    }
    rig.prompts.answerYesNo(true);
    const std::string pdb = rig.path("tube.pdb");
    exportPDB(rig.ctx, pdb);
    // XYZ adds no hydrogens to the open ends, so its element column is the
    // formula read. Single bonds only ("-as"): Open Babel cannot assign
    // double bonds to a Ga-N network and says so, whatever the file.
    const ToolResult r = runTool("obabel", {"-ipdb", pdb, "-as", "-oxyz"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "1 molecule converted\n");
    std::map<std::string, int> elements;
    std::istringstream in(r.out);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line) && !splitSpaces(line).empty())
      ++elements[splitSpaces(line)[0]];
    std::string read;
    for (const auto& [symbol, count] : elements)
      read += symbol + std::to_string(count);
    EXPECT_EQ(read, formula);
  }
}

// A structure of several scene lists reaches Open Babel whole.
TEST(ExportOracleTest, everyListShownReadsBackFromXmolAndMol)
{
  if (!tools())
    return;
  for (const auto& tubes : {threeWalls(), sevenTubeBundle()}) {
    ExportRig rig;
    const SceneTubes shown(rig, tubes, 10.0f);
    const std::string xmol = rig.path("s.xmol");
    const std::string mol = rig.path("s.mol");
    exportXMOL(rig.ctx, xmol);
    rig.prompts.answerInput("1");
    exportMOL(rig.ctx, mol);
    const std::string counts =
        std::to_string(shown.shownAtoms) + " " + std::to_string(shown.shownBonds);
    EXPECT_EQ(babelCounts("mol", mol), counts);
    EXPECT_EQ(splitSpaces(babelCounts("xyz", xmol)).at(0), std::to_string(shown.shownAtoms));
  }
}

TEST(ExportOracleTest, gemmiDecodesHybrid36Serials)
{
  if (!tools())
    return;
  ExportRig rig;
  for (int i = 0; i < 100010; ++i)
    rig.addAtom(float(i % 100), float(i / 100 % 100), float(i / 10000));
  rig.prompts.answerYesNo(false);
  const std::string pdb = rig.path("big.pdb");
  exportPDB(rig.ctx, pdb);
  const auto atoms = gemmiAtoms(rig.dir, pdb);
  ASSERT_EQ(atoms.size(), 100010u);
  EXPECT_EQ(atoms[99999], (std::pair<std::string, std::string>{"100000", "C"}));
  EXPECT_EQ(atoms.back().first, "100010");
}

} // namespace
} // namespace tarvek::test
