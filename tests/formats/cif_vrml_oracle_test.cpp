// gemmi, ASE, Coin and the VRML converter read the written CIF and VRML files back.
#include "scene_walls.h"

#include "formats/structure_writers.h"
#include "formats/structure_readers.h"
#include "model/cone_builder.h"
#include "model/tube_builder.h"
#include "runtime/number_parse.h"
#include "runtime/split.h"
#include "support/require_tool.h"
#include "support/run_tool.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

namespace tarvek::test {
namespace {

using Point = std::array<double, 3>;

// std::to_chars with no precision writes the shortest text that reads back to the same double, and
// 32 chars hold any such text. These numbers go into the reference file that the Python script
// reads.
std::string text(double value)
{
  char buffer[32];
  return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

// Straight-line distance between two points, using the three-argument std::hypot.
double distance(const Point& a, const Point& b)
{
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

Point pointOf(const ExportAtom& a) { return {a.x, a.y, a.z}; }

// Builds the "(5,5) tube" case; sheet() builds on it.
void tube(ExportRig& rig)
{
  FakeAbort abort;
  rig.model.structureKind = StructureKind::Tube;
  buildTubes(rig.model, 5, 5, 25.0f, 1.42f, rig.prompts, abort);
}

void ball(ExportRig& rig) { c60(rig.model); }

void tube1010(ExportRig& rig)
{
  FakeAbort abort;
  rig.model.structureKind = StructureKind::Tube;
  buildTubes(rig.model, 10, 10, 25.0f, 1.42f, rig.prompts, abort);
}

void cappedTube1010(ExportRig& rig)
{
  // The variant and cap code are set before tube1010 runs the builder, so the build already sees
  // them.
  rig.model.tubeVariant = TubeVariant::CappedPreset;
  rig.model.capCode = 1010;
  tube1010(rig);
}

void c70(ExportRig& rig)
{
  openCC1(rig.model, std::string(FULLERENE_FOLDER) + "C70.cc1");
  rig.model.bondLength = 1.42f;
}

void cone(ExportRig& rig)
{
  rig.model.structureKind = StructureKind::Cone;
  buildCone(rig.model, 60.0f, 15.0f, 1.42f, 0.0f);
}

void unitCellTube1010(ExportRig& rig)
{
  FakeAbort abort;
  rig.model.structureKind = StructureKind::Tube;
  // Unit-cell mode is switched on before building. The periodic test passes the tube's period to
  // its script for this case only.
  rig.model.unitCellMode = true;
  buildTubes(rig.model, 10, 10, 12.0f, 1.42f, rig.prompts, abort);
}

void sheet(ExportRig& rig)
{
  // Built as a tube first, and the kind changes only afterwards. The builder therefore runs as for
  // a tube, and only the exporters see the sheet kind.
  tube(rig);
  rig.model.structureKind = StructureKind::TubeSheet;
}

// The three cell edges as the file has them.
Point writtenCell(const std::string& path)
{
  Point cell{};
  // Every line is tested for the prefixes _cell_length_a, _b and _c. A later match overwrites an
  // earlier one, and an edge with no line stays 0.
  for (const std::string& line : fileLines(path)) {
    for (std::size_t k = 0; k < 3; ++k) {
      // rfind from position 0 is a prefix test: it can match only at the start of the line.
      if (line.rfind(std::string("_cell_length_") + char('a' + k), 0) == 0)
        cell[k] = leadingNumberOrZero(splitSpaces(line).at(1));
    }
  }
  return cell;
}

// One row of the first CIF test. A null build means the three-wall scene, and icsd turns on the
// ICSD style. A non-null formula adds a formula line and makes the reference list the bonds.
struct CifCase {
  const char* name;
  void (*build)(ExportRig&);
  bool icsd;
  const char* formula;
};

TEST(CifOracleTest, gemmiAndAseReadEveryAtomInPlace)
{
  if (!requireTool("gemmi", "gemmi"))
    return;
  const CifCase cases[] = {
      {"C60", ball, false, "C60"},
      {"(5,5) tube", tube, false, nullptr},
      {"sheet", sheet, false, nullptr},
      {"C60 ICSD", ball, true, "C60"},
      {"(10,10) tube", tube1010, false, nullptr},
      {"capped (10,10) tube", cappedTube1010, false, nullptr},
      {"C70", c70, false, "C70"},
      {"3-wall tube", nullptr, false, nullptr},
  };
  for (const CifCase& c : cases) {
    SCOPED_TRACE(c.name);
    ExportRig rig;
    // The three-wall scene lives in this optional until the iteration ends, so it outlasts
    // exportCIF and exportAtoms.
    std::optional<SceneTubes> walls;
    if (c.build != nullptr)
      c.build(rig);
    else
      walls.emplace(rig, threeWalls(), 10.0f);
    rig.ctx.cifIcsdStyle = c.icsd;
    const std::string path = rig.path("f.cif");
    exportCIF(rig.ctx, path);
    // The file is compared row by row with this set, so the CIF rows must come in the set's order.
    const ExportAtoms set = exportAtoms(rig.ctx, ExportUse::Cif);
    const Point cell = writtenCell(path);
    const std::size_t count = set.atoms.size();
    ASSERT_GT(count, 0u);

    // gemmi must accept the file with exit code 0 and print nothing on either stream.
    const ToolResult validate = runTool("gemmi", {"validate", path});
    EXPECT_EQ(validate.exitCode, 0);
    EXPECT_EQ(validate.out + validate.err, "");
    // Counts the values of one atom-site column. The expected line is "tarvek:" followed by the
    // atom count.
    const ToolResult rows = runTool("gemmi", {"grep", "-c", "_atom_site_fract_x", path});
    EXPECT_EQ(rows.out, "tarvek:" + std::to_string(count) + "\n");

    // Each output line holds the block name and then fract_x, fract_y and fract_z, split by single
    // spaces. That gives four fields, with the fractions in fields 1 to 3, scaled to lengths by
    // the cell edges.
    const ToolResult fractions =
        runTool("gemmi", {"grep", "-O", "-d", " ", "-a", "_atom_site_fract_y", "-a",
                          "_atom_site_fract_z", "_atom_site_fract_x", path});
    // The places read, in Å from the cell's corner; the model's atoms lie
    // at them shifted by one vector, the corner.
    std::vector<Point> read;
    std::istringstream in(fractions.out);
    std::string line;
    while (std::getline(in, line)) {
      const auto f = splitSpaces(line);
      ASSERT_EQ(f.size(), 4u) << line;
      read.push_back({leadingNumberOrZero(f[1]) * cell[0], leadingNumberOrZero(f[2]) * cell[1],
                      leadingNumberOrZero(f[3]) * cell[2]});
    }
    // The file must give exactly one row per atom of the set.
    ASSERT_EQ(read.size(), count);
    // The corner is the mean, over all atoms, of model position minus read position, so a file
    // written with one common shift gives that shift back. Example: atoms at x 3 and 5 that read
    // as 8 and 10 give a corner of −5 on x.
    Point corner{};
    for (std::size_t i = 0; i < count; ++i) {
      const Point p = pointOf(set.atoms[i]);
      for (std::size_t k = 0; k < 3; ++k)
        corner[k] += (p[k] - read[i][k]) / double(count);
    }
    std::string reference;
    if (c.formula)
      reference += std::string("formula ") + c.formula + "\n";
    reference += "cell " + text(cell[0]) + " " + text(cell[1]) + " " + text(cell[2]) + "\n";
    for (std::size_t i = 0; i < count; ++i) {
      const Point p = pointOf(set.atoms[i]);
      reference += "atom";
      for (std::size_t k = 0; k < 3; ++k) {
        // After the shift is removed, each read position must lie within 0.0005 of the model's. It
        // must also lie strictly inside the cell on every axis, so no atom sits on a face.
        const double place = p[k] - corner[k];
        EXPECT_LE(std::fabs(read[i][k] - place), 0.0005) << "atom " << i << " axis " << k;
        EXPECT_TRUE(place > 0.0 && place < cell[k]) << "atom " << i << " axis " << k;
        // The reference holds the fractions that the model implies, written in round-trip form for
        // the ASE script.
        reference += " " + text(place / cell[k]);
      }
      reference += "\n";
    }

    // Bond lines with their lengths go only into the reference files of rows with a formula. Their
    // indices point into the same atom set as the atom lines.
    if (c.formula) {
      for (const ExportBond& b : writtenBonds(rig.ctx, set)) {
        reference += "bond " + std::to_string(b.atom1) + " " + std::to_string(b.atom2) + " "
                     + text(distance(pointOf(set.atoms[b.atom1]), pointOf(set.atoms[b.atom2]))) + "\n";
      }
    }
    const std::string refPath = rig.dir.write("reference.txt", reference).string();
    // Exit code 77 from the script becomes a skip that carries its output; any other nonzero code
    // fails the test.
    const ToolResult ase = runTool("/usr/bin/python3", {ASE_CIF_SCRIPT, path, refPath});
    if (ase.exitCode == 77) {
      GTEST_SKIP() << ase.out;
    }
    EXPECT_EQ(ase.exitCode, 0) << ase.out << ase.err;
  }
}

// Read as a periodic code reads it, with the cell repeated along all three
// edges: a structure that does not repeat keeps clear of its images, and a
// tube of whole unit cells runs on into them with the bonds of its lattice.
TEST(CifOracleTest, periodicImagesBondOnlyWhereTheLatticeContinues)
{
  if (!requireTool("gemmi", "gemmi"))
    return;
  // Twelve translation periods of an armchair tube, sqrt(3) bond lengths each.
  const std::string period = text(12.0 * std::sqrt(3.0) * 1.42);
  // period is declared before this table and lives through the whole loop, so the c_str pointer in
  // the last row stays valid. Its value is 12 × √3 × 1.42 ≈ 29.51.
  const struct {
    const char* name;
    void (*build)(ExportRig&);
    // Passed to the script as "1" or "0"; the cone is the only row with false.
    bool closed;
    const char* period;
  } cases[] = {
      {"C70", c70, true, nullptr},
      {"capped (10,10) tube", cappedTube1010, true, nullptr},
      {"cone", cone, false, nullptr},
      {"(10,10) tube of 12 unit cells", unitCellTube1010, true, period.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExportRig rig;
    // Unlike the first test, every row here has a builder.
    c.build(rig);
    const std::string path = rig.path("p.cif");
    exportCIF(rig.ctx, path);
    const std::size_t count = exportAtoms(rig.ctx, ExportUse::Cif).atoms.size();
    ASSERT_GT(count, 0u);

    const ToolResult validate = runTool("gemmi", {"validate", path});
    EXPECT_EQ(validate.exitCode, 0);
    EXPECT_EQ(validate.out + validate.err, "");
    // This time the count is of _atom_site_label values, with the same "tarvek:" prefix.
    const ToolResult rows = runTool("gemmi", {"grep", "-c", "_atom_site_label", path});
    EXPECT_EQ(rows.out, "tarvek:" + std::to_string(count) + "\n");

    // The script gets the file, 1 or 0 for closed, and the period only for the row that gives one.
    std::vector<std::string> args{ASE_CIF_NEIGHBOURS_SCRIPT, path, c.closed ? "1" : "0"};
    if (c.period != nullptr)
      args.emplace_back(c.period);
    const ToolResult ase = runTool("/usr/bin/python3", args);
    if (ase.exitCode == 77) {
      GTEST_SKIP() << ase.out;
    }
    EXPECT_EQ(ase.exitCode, 0) << ase.out << ase.err;
  }
}

// What a VRML file should hold: spheres, bond cylinders and fill cylinders.
struct Expected {
  std::vector<Point> spheres;
  std::vector<std::array<Point, 2>> bonds;
  // Fill cylinders as their two end points, taken from the scene's fill objects.
  std::vector<std::array<Point, 2>> fills;
};

Expected expectedOf(const ExportRig& rig, const Scene& scene)
{
  Expected e;
  // From two atom lists upward, spheres and bonds come from the scene file's set in PDB form and
  // from sceneBonds, and no fill cylinders are expected.
  if (rig.ctx.atomListCount >= 2) {
    const ExportAtoms set = exportAtoms(rig.ctx, ExportUse::Pdb);
    for (const ExportAtom& a : set.atoms)
      e.spheres.push_back(pointOf(a));
    for (const ExportBond& b : sceneBonds(rig.ctx, set))
      e.bonds.push_back({pointOf(set.atoms[b.atom1]), pointOf(set.atoms[b.atom2])});
    return e;
  }
  // Otherwise the spheres come from the VRML set, but the bonds come from the bond-table set.
  // writtenBonds returns indices into that set, so both ends are looked up there.
  for (const ExportAtom& a : exportAtoms(rig.ctx, ExportUse::Vrml).atoms)
    e.spheres.push_back(pointOf(a));
  const ExportAtoms all = exportAtoms(rig.ctx, ExportUse::BondTable);
  for (const ExportBond& b : writtenBonds(rig.ctx, all))
    e.bonds.push_back({pointOf(all.atoms[b.atom1]), pointOf(all.atoms[b.atom2])});
  // Field 8 of a fill object gives its kind. Only cylinders count, with fields 0–2 and 3–5 as
  // their two ends.
  for (std::int16_t i = 0; i < scene.fillObjectCount(); ++i) {
    if (fillKindFromField(scene.fillField(i, 8)) == FillKind::Cylinder) {
      e.fills.push_back({Point{scene.fillField(i, 0), scene.fillField(i, 1), scene.fillField(i, 2)},
                         Point{scene.fillField(i, 3), scene.fillField(i, 4), scene.fillField(i, 5)}});
    }
  }
  return e;
}

// A cylinder's ends may come back in either order, so both pairings are tried against the same
// bound.
bool endsMatch(const std::array<Point, 2>& got, const std::array<Point, 2>& want, double bound)
{
  return (distance(got[0], want[0]) <= bound && distance(got[1], want[1]) <= bound)
         || (distance(got[0], want[1]) <= bound && distance(got[1], want[0]) <= bound);
}

void checkWithCoin(const std::string& path, const Expected& e)
{
  // The helper prints one line per shape: "sphere x y z", or any other first word followed by two
  // end points for a cylinder. An ASSERT failure here ends only this helper, not its caller.
  const ToolResult r = runTool(VRML_COIN_CHECK, {path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<Point> spheres;
  std::vector<std::array<Point, 2>> cylinders;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    const auto f = splitSpaces(line);
    const auto at = [&](std::size_t i) { return leadingNumberOrZero(f.at(i)); };
    if (f.at(0) == "sphere")
      spheres.push_back({at(1), at(2), at(3)});
    else
      cylinders.push_back({Point{at(1), at(2), at(3)}, Point{at(4), at(5), at(6)}});
  }
  ASSERT_EQ(spheres.size(), e.spheres.size());
  // Cylinders are expected as the bonds first, in bond order, then the fills. The counts must
  // agree before any index is used.
  ASSERT_EQ(cylinders.size(), e.bonds.size() + e.fills.size());
  for (std::size_t i = 0; i < spheres.size(); ++i)
    EXPECT_LE(distance(spheres[i], e.spheres[i]), 1e-4) << "sphere " << i;
  for (std::size_t i = 0; i < e.bonds.size(); ++i)
    EXPECT_TRUE(endsMatch(cylinders[i], e.bonds[i], 1e-3)) << "bond cylinder " << i;
  for (std::size_t i = 0; i < e.fills.size(); ++i)
    EXPECT_TRUE(endsMatch(cylinders[e.bonds.size() + i], e.fills[i], 5e-3)) << "fill " << i;
}

void checkWithConverter(const std::string& path, const Expected& e)
{
  // The file is converted to X3D in XML encoding. Only stderr and the counts of elements are
  // checked.
  const ToolResult r = runTool("tovrmlx3d", {path, "--encoding", "xml"});
  // The converter always warns that it keeps VRML 1.0 nodes as they are in
  // XML; anything else on stderr is a complaint about the file.
  std::string err = r.err;
  const std::string keptNodes =
      "tovrmlx3d: Warning: VRML/X3D: Converting VRML 1.0 or Inventor to X3D is not implemented. "
      "You will get VRML 1.0/Inventor nodes encoded like for X3D, which probably is not much "
      "useful.\n";
  // Only the first copy of the warning is erased; a second copy would still fail the check.
  if (const auto at = err.find(keptNodes); at != std::string::npos)
    err.erase(at, keptNodes.size());
  EXPECT_EQ(err, "");
  std::size_t spheres = 0;
  std::size_t cylinders = 0;
  // Each search starts one past the last hit, so every opening tag is counted once, and "<Sphere"
  // cannot match inside "<Cylinder".
  for (std::size_t at = r.out.find("<Sphere"); at != std::string::npos; at = r.out.find("<Sphere", at + 1))
    ++spheres;
  for (std::size_t at = r.out.find("<Cylinder"); at != std::string::npos;
       at = r.out.find("<Cylinder", at + 1))
    ++cylinders;
  EXPECT_EQ(spheres, e.spheres.size());
  EXPECT_EQ(cylinders, e.bonds.size() + e.fills.size());
}

bool vrmlTools()
{
#ifdef VRML_COIN_CHECK
  const bool coin = requireTool(VRML_COIN_CHECK, "libcoin-dev");
#else
  // Built only when CMake finds Coin.
  const bool coin = requireTool("vrml_coin_check", "libcoin-dev");
#endif
  // Both tools must be present; if either is missing, the test returns early.
  return coin && requireTool("tovrmlx3d", "view3dscene");
}

TEST(VrmlOracleTest, coinAndTheConverterReadEverySphereAndCylinder)
{
  if (!vrmlTools())
    return;
#ifdef VRML_COIN_CHECK
  // Two versions times three scenes make six runs, each in a fresh rig.
  for (const VrmlVersion version : {VrmlVersion::Vrml2, VrmlVersion::Vrml1}) {
    for (const char* name : {"C60", "two walls", "tube with cylinder"}) {
      SCOPED_TRACE(std::string(name) + (version == VrmlVersion::Vrml1 ? ", VRML 1.0" : ", VRML 2.0"));
      ExportRig rig;
      const std::string which = name;
      if (which == "tube with cylinder")
        tube(rig);
      else
        c60(rig.model);
      // Set on the model before any scene object is built from the rig.
      rig.model.covalentRadius[6] = 0.77f;
      std::optional<SceneWalls> walls;
      std::optional<ExportScene> single;
      // The two walls come from SceneWalls. The other scenes come from one ExportScene, whose
      // insert flag is on only for the tube; that tube gives the single fill cylinder asserted
      // below.
      if (which == "two walls") {
        walls.emplace(rig);
      } else {
        single.emplace(rig);
        single->display.insertFlag = which == "tube with cylinder";
        single->scene.setAtomData();
      }
      // SceneWalls is used through its ExportScene base, so the export and expectedOf take one
      // type.
      const ExportScene& scene = walls ? static_cast<const ExportScene&>(*walls) : *single;
      const std::string path = rig.path("f.wrl");
      exportVRML(rig.ctx, scene.vrml(), path, version);
      const Expected e = expectedOf(rig, scene.scene);
      // These counts check expectedOf itself before the readers are compared with it.
      if (which == "C60") {
        ASSERT_EQ(e.spheres.size(), 60u);
        ASSERT_EQ(e.bonds.size(), 90u);
      }
      if (which == "tube with cylinder") {
        ASSERT_EQ(e.fills.size(), 1u);
      }
      checkWithCoin(path, e);
      checkWithConverter(path, e);
    }
  }
#endif
}

// Coin is strict: VRML 1.0 has no Background node.
TEST(VrmlOracleTest, coinRefusesABackgroundInVrml1)
{
  if (!vrmlTools())
    return;
#ifdef VRML_COIN_CHECK
  const ToolResult r = runTool(
      VRML_COIN_CHECK, {std::string(TARVEK_TEST_SOURCE_DIR) + "/fixtures/formats/vrml1_with_background.wrl"});
  // For this fixture, Coin's checker must exit with 1 and name the Background node on stderr.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("Background"), std::string::npos) << r.err;
#endif
}

} // namespace
} // namespace tarvek::test
