// Coordinate files written by outside tools read back with their atoms, elements and tube indices.
#include "export_rig.h"

#include "formats/structure_readers.h"
#include "formats/structure_writers.h"
#include "model/built_tube.h"
#include "model/element_display_recorder.h"
#include "model/tube_builder.h"
#include "runtime/number_format.h"
#include "runtime/path_util.h"
#include "runtime/random_source.h"
#include "runtime/split.h"
#include "support/fake_abort.h"
#include "support/require_tool.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarvek::test {
namespace {

struct FitRow {
  int n, m;
  double length, diameter, bondLength;
  std::int32_t bonds;
};

// An XMOL file imported with Yes and neutral distortions.
Model importTube(const std::string& path, FakePrompts& prompts)
{
  // Answers the importer's yes/no question with Yes before the call. The checks are EXPECTs, so a
  // failed or non-tube import still returns its model and the caller's measurements fail next to
  // it. An empty message list means the reader reported nothing while reading.
  Model model;
  FakeAbort abort;
  prompts.answerYesNo(true);
  const auto result = importCoordinates(model, path, false, false, prompts, abort);
  EXPECT_TRUE(result && result->isTube) << path;
  EXPECT_TRUE(prompts.messages().empty()) << path;
  return model;
}

// The (n, m) whose diameter lies nearest the fitted one.
std::pair<int, int> nearestIndices(double diameter)
{
  // Searches every n from 3 to 30 with 0 ≤ m ≤ n at a 1.42 Å bond, comparing each diameter, 2 ×
  // tubeRadius, with the fitted one. The strict < keeps the first of two equal gaps, so the lower
  // n, then the lower m, wins a tie. A NaN diameter never beats the infinite gap, and {0, 0} comes
  // back.
  std::pair<int, int> best{0, 0};
  double gap = std::numeric_limits<double>::infinity();
  for (int n = 3; n <= 30; ++n)
    for (int m = 0; m <= n; ++m) {
      const double d = std::fabs(2.0 * tubeRadius(n, m, 1.42f) - diameter);
      if (d < gap) {
        gap = d;
        best = {n, m};
      }
    }
  return best;
}

// ASE rows pass their tabulated bond count and built rows pass the builder's own, so one FitRow
// layout serves both. All three measures share a 1e-3 tolerance.
void expectFit(const Model& model, const FitRow& row, std::int32_t bonds, const char* source)
{
  const std::string what = std::string(source) + " (" + std::to_string(row.n) + ","
                           + std::to_string(row.m) + ")";
  EXPECT_NEAR(model.tubeLength, row.length, 1e-3) << what;
  EXPECT_NEAR(model.tubeDiameter, row.diameter, 1e-3) << what;
  EXPECT_NEAR(model.bondLength, row.bondLength, 1e-3) << what;
  EXPECT_EQ(model.bondCount, bonds) << what;
  EXPECT_EQ(nearestIndices(model.tubeDiameter), std::make_pair(row.n, row.m)) << what;
}

// ASE's tubes and our builder's, written as XMOL, measure as the tubes they
// are, and their diameter names their indices.
TEST(ReaderOracleTest, tubeFitMeasuresAseAndBuiltTubes)
{
  if (!requireTool("/usr/bin/python3", "python3"))
    return;
  ExportRig rig;
  const ToolResult r =
      runTool("/usr/bin/python3", {std::string(TARVEK_TEST_SOURCE_DIR) + "/oracle/ase_tube_xmol.py",
                                   rig.dir.path().string()});
  // The script's exit code 77 turns into a skip. Under ciMode the skip is first recorded as a
  // failure, so CI cannot pass without the oracle.
  if (r.exitCode == 77) {
    EXPECT_FALSE(ciMode()) << r.out;
    GTEST_SKIP() << r.out;
  }
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;

  // Each row is read from ase_<n>_<m>.xmol, which the script wrote into the rig's folder.
  const FitRow ase[] = {
      {10, 0, 24.85, 7.8289, 1.4156, 340},   {5, 5, 24.5951, 6.7429, 1.4096, 286},
      {6, 3, 22.2734, 6.1966, 1.4085, 240},  {7, 2, 34.6961, 6.4064, 1.4105, 391},
      {12, 3, 19.057, 10.7596, 1.4167, 360},
  };
  for (const FitRow& row : ase) {
    FakePrompts prompts;
    const Model model = importTube(
        rig.path("ase_" + std::to_string(row.n) + "_" + std::to_string(row.m) + ".xmol"), prompts);
    expectFit(model, row, row.bonds, "ASE");
  }

  // The builder is asked for the given length, but the fit measures the tube it actually built.
  // For example, (6,3) at 25 Å fits as 24.957 and (7,2) at 35 Å fits as 35.2166. The bonds column
  // is zero here because tube.bondCount is used instead.
  const struct {
    FitRow row;
    float length;
  } built[] = {
      {{10, 0, 24.85, 7.8289, 1.4156, 0}, 25.0f},   {{5, 5, 24.5951, 6.7429, 1.4096, 0}, 25.0f},
      {{6, 3, 24.957, 6.1966, 1.4085, 0}, 25.0f},   {{7, 2, 35.2166, 6.4064, 1.4105, 0}, 35.0f},
      {{12, 3, 19.9866, 10.7596, 1.4167, 0}, 20.0f},
  };
  for (const auto& b : built) {
    const Model tube = builtTube(b.row.n, b.row.m, b.length, 1.42f);
    // The writer gets its own prompts so that importTube's empty-message check sees only what the
    // reader said. Every pass overwrites ours.xmol.
    FakePrompts writePrompts;
    const ExportContext ctx{.model = tube, .prompts = writePrompts};
    const std::string path = rig.path("ours.xmol");
    exportXMOL(ctx, path);
    FakePrompts prompts;
    const Model model = importTube(path, prompts);
    EXPECT_EQ(model.atomCount, tube.atomCount);
    expectFit(model, b.row, tube.bondCount, "builder");
  }
}

bool babel()
{
  return requireTool("obabel", "openbabel");
}

// A failed conversion is only an EXPECT, so the test goes on and the reads that follow show the
// damage.
ToolResult obabel(const std::vector<std::string>& args)
{
  const ToolResult r = runTool("obabel", args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r;
}

// Open Babel's ".cc1" and XYZ output read back with every atom where it was.
TEST(ReaderOracleTest, openBabelCoordinateFilesReadBack)
{
  if (!babel())
    return;
  ScratchDir dir;
  // Mixed signs, 0.0001 and -7.125 test whether both Open Babel outputs keep coordinates to within
  // 1e-4.
  const std::string xyz = dir.write("f.xyz",
                                    "4\nmixed\nC 0.1234 -1.5 2.25\nC 1.3 0.0001 -7.125\n"
                                    "C -3.5 2.0 0.75\nC 0.0 0.0 1.42\n")
                              .string();
  const std::string cc1 = dir.file("f.cc1").string();
  // Open Babel's c3d1 output is the ".cc1" layout that openCC1 reads.
  obabel({"-ixyz", xyz, "-oc3d1", "-O", cc1});
  const std::string again = dir.file("g.xyz").string();
  obabel({"-ixyz", xyz, "-oxyz", "-O", again});
  const float expected[4][3] = {
      {0.1234f, -1.5f, 2.25f}, {1.3f, 0.0001f, -7.125f}, {-3.5f, 2.0f, 0.75f}, {0.0f, 0.0f, 1.42f}};
  for (const std::string& path : {cc1, again}) {
    Model model;
    if (path == cc1)
      openCC1(model, path);
    else
      importXYZ(model, path);
    // The ASSERT stops this test before the arrays are indexed with fewer than four atoms, and it
    // dumps the file for diagnosis.
    ASSERT_EQ(model.atomCount, 4) << path << "\n" << readBytes(path);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(model.atomX[i], expected[i][0], 1e-4) << path << " atom " << i;
      EXPECT_NEAR(model.atomY[i], expected[i][1], 1e-4) << path << " atom " << i;
      EXPECT_NEAR(model.atomZ[i], expected[i][2], 1e-4) << path << " atom " << i;
    }
  }
}

// Open Babel's PDB records give the elements they name.
TEST(ReaderOracleTest, openBabelPdbGivesItsElements)
{
  if (!babel())
    return;
  ScratchDir dir;
  // Two-letter symbols (Cl, Si) sit among one-letter ones to test how the PDB element columns are
  // parsed.
  const std::string xyz = dir.write("mix.xyz",
                                    "6\nmix\nC 0 0 0\nH 1.09 0 0\nO -1.2 0.5 0\nN 0 1.4 0\n"
                                    "Cl 0 -1.8 0\nSi 0 0 2.3\n")
                              .string();
  const std::string pdb = dir.file("mix.pdb").string();
  obabel({"-ixyz", xyz, "-opdb", "-O", pdb});
  Model model;
  ElementDisplayRecorder display;
  RandomSource random;
  const ImportedStructure read = importPDB(model, pdb, display, random);
  // Symbols come back in file order, each followed by one space, trailing space included. atomType
  // holds the matching atomic numbers.
  EXPECT_EQ(read.elements, "C H O N Cl Si ") << readBytes(pdb);
  EXPECT_EQ(model.atomType, (std::vector<std::int16_t>{6, 1, 8, 7, 17, 14}));
  // The title is the XYZ comment line "mix", carried through Open Babel into the PDB.
  EXPECT_EQ(read.title, "mix");
}

// Open Babel perceives our library's cages with three bonds per atom.
TEST(ReaderOracleTest, openBabelReadsLibraryCages)
{
  if (!babel())
    return;
  const std::string folder = fullereneLibraryFolder(findProgramFolder());
  for (const char* name : {"C20", "C60", "C78-5", "C100-450", "C540", "C720"}) {
    const ToolResult r = obabel(
        {"-ic3d1", folder + name + ".cc1", "-otxt", "--append", "atoms bonds"});
    // Only the first line of the txt output is split. The appended atom and bond counts are its
    // last two fields.
    const auto fields = splitSpaces(r.out.substr(0, r.out.find('\n')));
    ASSERT_GE(fields.size(), 2u) << name << r.out << r.err;
    // stoi reads the digits after "C" and stops at '-', so "C78-5" gives 78 and "C100-450" gives
    // 100.
    const int atoms = std::stoi(std::string(name).substr(1));
    EXPECT_EQ(fields[fields.size() - 2], std::to_string(atoms)) << name;
    // Three bonds per atom, each shared by two atoms, gives atoms × 3 / 2. For C60 that is 90.
    EXPECT_EQ(fields.back(), std::to_string(atoms * 3 / 2)) << name;
  }
}

} // namespace
} // namespace tarvek::test
