// Tests of compiling a model into a scene: atoms, colours, bonds, fills, boxes, scene files and Escape.
#include "scene/scene_rig.h"

#include "model/colour_helpers.h"
#include "scene/scene_files.h"

#include "support/variant_code.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <fstream>

namespace tarvek {
namespace {

using test::fieldsOf;
using test::SceneRig;
using V3 = std::array<float, 3>;

// Checks how a Scene compiles the model held by a SceneRig into three outputs: drawable lists of
// sphere, cylinder and line records, lines of an atom file and a bond file, and a table of fill
// objects. Most tests fill the rig's model, display and preferences, then call setData or
// setAtomData, setBondData and setFillData in turn. They then compare records, file fields, box
// values, counts and the fake GL's call log. The helpers turn records and hues into packed
// colours, read file sizes and take a SceneState snapshot that refused calls are checked against.
// The scene's lists, counts, box and fill table persist from one compile call to the next until
// clearScene.
std::uint32_t rgbOf(const SphereRecord& s) { return packColor(s.rgba[0], s.rgba[1], s.rgba[2]); }
std::uint32_t rgbOf(const CylinderRecord& c) { return packColor(c.rgba[0], c.rgba[1], c.rgba[2]); }

// Builds the packed colour a rainbow hue is expected to give, using the same fixed saturation and
// brightness for every hue, so tests can compare hues without listing RGB values.
std::uint32_t hsb(std::int16_t hue)
{
  const RGBParts p = hsbToRgb(hue, 239, 160);
  return packColor(static_cast<std::uint32_t>(p.red), static_cast<std::uint32_t>(p.green),
                   static_cast<std::uint32_t>(p.blue));
}

// Uses the non-throwing overload so that a missing file reads as a size instead of an exception.
std::uintmax_t sizeOf(const std::string& path)
{
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The all-ones maximum marks a missing file, so SceneState can tell a deleted file from an empty
  // one.
  return ec ? static_cast<std::uintmax_t>(-1) : size;
}

// Everything a failed operation must leave alone.
struct SceneState {
  // The list count, both file sizes, both drawn counts and the whole fill table; defaulted
  // equality compares every field at once.
  std::size_t lists;
  std::uintmax_t atomFile, bondFile;
  std::int32_t atoms, bonds;
  std::vector<float> fill;
  bool operator==(const SceneState&) const = default;
};

// Takes the snapshot that failure tests compare before and after a refused call.
SceneState stateOf(const SceneRig& rig)
{
  SceneState s{rig.scene.lists().size(), sizeOf(rig.atomPath), sizeOf(rig.bondPath),
               rig.scene.drawnAtomCount, rig.scene.drawnBondCount, {}};
  // Reads all 21 rows of 9 fields, including the spare row, so a write to any slot of the fill
  // table is noticed.
  for (int i = 0; i <= 20; ++i) {
    for (int j = 0; j <= 8; ++j)
      s.fill.push_back(rig.scene.fillField(i, j));
  }
  // The object count goes into the same vector as a float so that one comparison covers it.
  s.fill.push_back(rig.scene.fillObjectCount());
  return s;
}

// A ring of n carbon atoms at height z, bonded around.
void addRing(SceneRig& rig, int n, float z)
{
  // Offsetting by the current atom count lets a ring be added after other atoms and still bond to
  // its own atoms.
  const std::int32_t first = rig.model.atomCount;
  for (int i = 0; i < n; ++i)
    rig.addAtom(static_cast<float>(std::cos(2 * std::numbers::pi * i / n)), static_cast<float>(std::sin(2 * std::numbers::pi * i / n)), z);
  for (int i = 0; i < n; ++i)
    rig.addBond(first + i, first + (i + 1) % n);
}

// Records past the graphics-memory budget are refused before anything is
// allocated or written, with a message naming the limit; the scene keeps
// what it had. The counts alone decide: the arrays are never read.
TEST(SceneCompileTest, structuresPastTheMemoryBudgetAreRefusedAtOnce)
{
  // Each case sets only one count past the limit and leaves the arrays at their four-atom size, so
  // an attempt to read them would go past their end.
  struct Case {
    const char* what;
    StructureKind kind;
    std::int32_t atoms;
    std::int32_t bonds;
  };
  // 20 bytes a sphere, 32 a cylinder: 2 GB is 107,374,182 spheres or
  // 67,108,864 cylinders.
  for (const Case c : {Case{"atoms", StructureKind::Tube, 107374183, 0},
                       Case{"sheet atoms", StructureKind::TubeSheet, 107374183, 0},
                       Case{"bonds", StructureKind::Tube, 4, 67108865}}) {
    // The scene is compiled once with a small ring first, so there is real state for the refusal
    // to leave alone.
    SceneRig rig;
    addRing(rig, 4, 0);
    rig.setData();
    const SceneState before = stateOf(rig);
    rig.gl.clear();
    rig.model.structureKind = c.kind;
    // Sheet structures take their atom count from sheetCount, so that is the count raised for the
    // sheet case.
    if (c.bonds == 0) {
      (c.kind == StructureKind::TubeSheet ? rig.model.sheetCount : rig.model.atomCount) = c.atoms;
    } else {
      rig.model.bondCount = c.bonds;
    }
    // Worked limit: 107,374,183 spheres at 20 bytes are 2,147,483,660 bytes, just over 2^31 =
    // 2,147,483,648; 67,108,865 cylinders at 32 bytes are 2,147,483,680.
    try {
      c.bonds == 0 ? rig.scene.setAtomData() : rig.scene.setBondData();
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("2048 MB"), std::string::npos) << c.what << ": " << e.what();
    }
    // The GL log was cleared after the first compile, so any buffer generated or filled by the
    // refused call would show here.
    EXPECT_TRUE(rig.gl.calls.empty()) << c.what;
    EXPECT_EQ(stateOf(rig), before) << c.what;
  }
}

TEST(SceneCompileTest, whichAtomsAreDrawnWrittenAndCounted)
{
  // Virus cage: the icosahedron's corners are skipped, bonds to them drawn.
  SceneRig cage;
  cage.model.structureKind = StructureKind::VirusCage;
  // Fourteen atoms at x = 0 to 13 with only two spheres drawn means the first twelve, the corners,
  // are skipped.
  for (int i = 0; i < 14; ++i)
    cage.addAtom(static_cast<float>(i), 0, 0);
  cage.addBond(0, 12);
  cage.setData();
  EXPECT_EQ(cage.record(0).spheres.size(), 2u);
  ASSERT_EQ(cage.atomLines().size(), 2u);
  // Field 4 of an atom line holds the atom's index, so the first written line being atom 12 shows
  // that atoms 0 to 11 were not written either.
  EXPECT_EQ(fieldsOf(cage.atomLines()[0])[4], 12);
  EXPECT_EQ(cage.record(1).cylinders.size(), 1u);
  EXPECT_EQ(cage.scene.drawnAtomCount, 2);

  // An unknown kind draws no atoms but still takes a list and the file.
  SceneRig none;
  none.model.structureKind = StructureKind::None;
  none.addAtom(1, 1, 1);
  // Only the atom compile is called, so the one list that exists is the empty atom list.
  none.scene.setAtomData();
  EXPECT_EQ(none.scene.lists().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(none.atomPath));
  EXPECT_EQ(sizeOf(none.atomPath), 0u);
  EXPECT_EQ(none.scene.drawnAtomCount, 0);

  // Type 0: no sphere in the atom set, but written and counted; sheet atoms
  // are drawn whatever their type.
  SceneRig typeless;
  // The fourth argument is the type; the sheet atom also has type 0 but is not drawn while the
  // kind is not a sheet.
  typeless.addAtom(0, 0, 0, 0);
  typeless.addSheetAtom(0, 0, 0, 0);
  typeless.scene.setAtomData();
  EXPECT_TRUE(typeless.record(0).spheres.empty());
  EXPECT_EQ(typeless.atomLines().size(), 1u);
  EXPECT_EQ(typeless.scene.drawnAtomCount, 1);
  // Switching to a sheet kind and compiling again adds a second list, which holds the type-0 sheet
  // atom.
  typeless.model.structureKind = StructureKind::TubeSheet;
  typeless.scene.setAtomData();
  EXPECT_EQ(typeless.record(1).spheres.size(), 1u);
}

TEST(SceneCompileTest, placementMovesAtomSetNotSheet)
{
  SceneRig rig;
  rig.addAtom(0, 0, 0);
  rig.addAtom(2, 4, 6);
  rig.addBond(0, 1);
  rig.model.placementX = 2;
  rig.model.placementY = -1;
  rig.model.placementZ = 5;
  rig.setData();
  // The box comes from the arrays without placement: centre (1, 2, 3).
  EXPECT_EQ(rig.scene.boxCentre(0), 1.0f);
  EXPECT_EQ(rig.scene.boxCentre(2), 3.0f);
  // Records hold placed coordinates minus the box centre: atom 1 is placed at (2+2, 4-1, 6+5) =
  // (4, 3, 11), less (1, 2, 3) gives (3, 1, 8).
  EXPECT_EQ(rig.record(0).spheres[1].centre, (V3{3, 1, 8}));
  // File lines keep the placed coordinates with no centring, followed by type, index and colour.
  EXPECT_EQ(fieldsOf(rig.atomLines()[1]), (std::vector<double>{4, 3, 11, 3, 1, 12698049}));
  // Bond start is atom 0 placed at (2, -1, 5), less the centre (1, 2, 3).
  EXPECT_EQ(rig.record(1).cylinders.at(0).start, (V3{1, -3, 2}));
  EXPECT_EQ(rig.record(1).cylinders.at(0).end, (V3{3, 1, 8}));
  EXPECT_EQ(fieldsOf(rig.bondLines()[0]), (std::vector<double>{2, -1, 5, 4, 3, 11, 16777215}));

  SceneRig sheet;
  sheet.model.structureKind = StructureKind::TubeSheet;
  sheet.model.placementX = 2;
  sheet.addSheetAtom(0, 0, 0);
  sheet.addSheetAtom(2, 4, 6);
  sheet.scene.setAtomData();
  // Sheet atoms ignore placement: (2, 4, 6) minus the centre (1, 2, 3) gives (1, 2, 3) even though
  // placementX is 2.
  EXPECT_EQ(sheet.record(0).spheres[1].centre, (V3{1, 2, 3}));
  // Sheet lines carry five fields, with no colour field, and raw coordinates.
  EXPECT_EQ(fieldsOf(sheet.atomLines()[1]), (std::vector<double>{2, 4, 6, 3, 1}));
}

TEST(SceneCompileTest, atomColoursAndRadii)
{
  SceneRig rig;
  Preferences& p = rig.preferences;
  p.site1Color = 0x0000FF;
  p.site2Color = 0x00FF00;
  p.carbonColor = 0xC1C1C1;
  p.bondColor = 0x123456;
  rig.model.siteElement1 = 14;
  rig.model.siteElement2 = 7;
  // The radius table is indexed by element number, so the site elements' entries are set directly.
  rig.model.covalentRadius[14] = 1.1f;
  rig.model.covalentRadius[7] = 0.7f;
  // Radii are the covalent radius times this scale: 1.1 gives 0.55, 0.7 gives 0.35.
  rig.display.atomRadiusScale = 0.5f;
  // Type 4 before any typed atom is black with radius 0; later it repeats
  // the atom before.
  for (const std::int16_t type : {4, 1, 9, 2, 3})
    rig.addAtom(0, 0, static_cast<float>(rig.model.atomCount), type);

  struct Expect {
    std::uint32_t colour;
    float radius;
  };
  // Type 1 takes site 1, type 2 site 2, type 3 carbon; type 9 is not one of these and copies atom
  // 1's colour and radius.
  const Expect plain[] = {{0, 0}, {0x0000FF, 0.55f}, {0x0000FF, 0.55f}, {0x00FF00, 0.35f}, {0xC1C1C1, 0.385f}};
  rig.scene.setAtomData();
  for (std::size_t i = 0; i < 5; ++i) {
    const SphereRecord& s = rig.record(0).spheres[i];
    EXPECT_EQ(rgbOf(s), plain[i].colour) << "atom " << i;
    EXPECT_EQ(s.radius, plain[i].radius) << "atom " << i;
    EXPECT_EQ(fieldsOf(rig.atomLines()[i])[5], plain[i].colour) << "atom " << i;
  }

  // Under either tube variant every sphere takes the bond colour, whatever its type.
  for (const std::int16_t variant : {1, 2}) {
    test::setVariantCode(rig.model, variant);
    rig.scene.setAtomData();
    // Each setAtomData adds a list, so the newest list is read from the back.
    const SceneRecord& r = rig.scene.lists().back().record;
    for (std::size_t i = 0; i < 5; ++i)
      EXPECT_EQ(rgbOf(r.spheres[i]), 0x123456u) << "variant " << variant << ", atom " << i;
  }
  // The variant is reset so the parts compile below is not coloured by the bond colour.
  rig.model.tubeVariant = TubeVariant::Single;

  // Parts: types are element numbers; 0 and 130 lie outside the tables and
  // repeat the atom before.
  rig.model.partsFlag = true;
  // The parts tables are indexed by element number minus one: index 5 serves type 6 and index 0
  // serves type 1, and each radius is halved by the 0.5 scale.
  rig.scene.setAtomColor(5, 0x445566);
  rig.scene.setAtomRadius(5, 1.5f);
  rig.scene.setAtomColor(0, 0x010203);
  rig.scene.setAtomRadius(0, 0.25f);
  rig.clearModel();
  // Type 0 is not drawn and type 130 is outside the table, so only types 6, 130 and 1 give
  // spheres.
  for (const std::int16_t type : {6, 0, 130, 1})
    rig.addAtom(0, 0, static_cast<float>(rig.model.atomCount), type);
  rig.scene.setAtomData();
  const SceneRecord& parts = rig.scene.lists().back().record;
  ASSERT_EQ(parts.spheres.size(), 3u) << "type 0 is not drawn";
  EXPECT_EQ(rgbOf(parts.spheres[0]), 0x445566u);
  // The set radius of 1.5 times the scale of 0.5.
  EXPECT_EQ(parts.spheres[0].radius, 0.75f);
  EXPECT_EQ(rgbOf(parts.spheres[1]), 0x445566u) << "type 130";
  EXPECT_EQ(parts.spheres[1].radius, 0.75f) << "type 130";
  EXPECT_EQ(rgbOf(parts.spheres[2]), 0x010203u);
  // 0.25 times the 0.5 scale.
  EXPECT_EQ(parts.spheres[2].radius, 0.125f);
  const auto lines = rig.atomLines();
  // Lines for types 6, 0, 130 and 1 are the last four written, so three from the end is type 0's
  // line.
  EXPECT_EQ(fieldsOf(lines[lines.size() - 3])[5], 0x445566) << "type 0 written with the colour before";
}

TEST(SceneCompileTest, rainbowSpansTheHeight)
{
  SceneRig rig;
  rig.display.rainbowMode = true;
  rig.preferences.optionFlags[9] = true;
  rig.model.placementZ = 100;
  // The heights are not in order, so the hue must come from the minimum and maximum heights, not
  // from the first and last atom.
  for (const float z : {0.0f, 10.0f, 5.0f})
    rig.addAtom(0, 0, z);
  rig.addBond(0, 1);
  rig.setData();
  const SceneRecord& atoms = rig.record(0);
  // Heights 0 to 10 map onto hues 0 to 239: z = 5 gives 119.5, which rounds to the even 120.
  EXPECT_EQ(rgbOf(atoms.spheres[0]), hsb(0));
  EXPECT_EQ(rgbOf(atoms.spheres[1]), hsb(239));
  EXPECT_EQ(rgbOf(atoms.spheres[2]), hsb(120)) << "119.5 rounds to even";
  // Bonds are placed, so they lie above the box: the hue stops at the top.
  EXPECT_EQ(rgbOf(rig.record(1).cylinders.at(0)), hsb(239));
  EXPECT_EQ(fieldsOf(rig.bondLines()[0])[6], hsb(239));

  SceneRig flat;
  flat.display.rainbowMode = true;
  flat.addAtom(0, 0, 3);
  flat.addAtom(1, 0, 3);
  flat.scene.setAtomData();
  // With a height range of zero every atom gets hue 0 rather than a division by zero.
  EXPECT_EQ(rgbOf(flat.record(0).spheres[1]), hsb(0)) << "no height extent";
}

TEST(SceneCompileTest, bondsBecomeLinesAbove2000WithTheOption)
{
  struct Case {
    int bonds;
    bool option;
    bool lines;
  };
  // The threshold is strict and needs the option: 2001 bonds become lines, while 2000 bonds, or
  // 2001 without the option, stay cylinders.
  for (const Case c : {Case{2001, true, true}, Case{2000, true, false}, Case{2001, false, false}}) {
    SceneRig rig;
    rig.display.rainbowMode = true;
    rig.preferences.optionFlags[9] = c.option;
    rig.preferences.bondColor = 0x0A0B0C;
    // One more atom than bonds gives a chain along z with unit steps, so every bond has a length
    // of one.
    for (int i = 0; i <= c.bonds; ++i)
      rig.addAtom(0, 0, static_cast<float>(i));
    for (int i = 0; i < c.bonds; ++i)
      rig.addBond(i, i + 1);
    rig.scene.setAtomData();
    rig.scene.setBondData();
    const SceneRecord& r = rig.record(1);
    EXPECT_EQ(r.lines.size(), c.lines ? c.bonds : 0u) << c.bonds << " " << c.option;
    EXPECT_EQ(r.cylinders.size(), c.lines ? 0u : c.bonds) << c.bonds << " " << c.option;
    // Every bond is counted, whichever shape it is drawn as.
    EXPECT_EQ(rig.scene.drawnBondCount, c.bonds);
    // Lines are drawn in height colours but written with the bond colour.
    EXPECT_EQ(fieldsOf(rig.bondLines().back())[6], c.lines ? 0x0A0B0C : hsb(239)) << c.bonds;
    if (c.lines) {
      EXPECT_EQ(rgbOf(r.lines.back()), hsb(239));
      // Line records keep the bond's unit length in z, so lines are stored with their real ends.
      EXPECT_EQ(r.lines.back().end[2] - r.lines.back().start[2], 1.0f);
    }
  }
}

// A cage's outline starts at cageBondStart, which may be the first bond (a
// cage whose own bond search found nothing); -1 means no outline.
TEST(SceneCompileTest, cageOutlineBondsStayThinCylinders)
{
  for (const bool lineMode : {false, true}) {
    for (const std::int32_t start : {5, 0, -1}) {
      SceneRig rig;
      rig.model.structureKind = StructureKind::VirusCage;
      // Start 5 puts the last 2005 bonds in the outline, start 0 puts all 2010 there, and -1 puts
      // none.
      rig.model.cageBondStart = start;
      rig.model.cageColor = {200, 100, 50};
      // 2010 bonds exceed the 2000-bond threshold, so in line mode every bond outside the outline
      // becomes a line.
      rig.preferences.optionFlags[9] = lineMode;
      for (int i = 0; i <= 2010; ++i)
        rig.addAtom(0, 0, static_cast<float>(i));
      for (int i = 0; i < 2010; ++i)
        rig.addBond(i, i + 1);
      rig.scene.setBondData();
      const SceneRecord& r = rig.record(0);
      std::size_t thin = 0;
      for (const CylinderRecord& cyl : r.cylinders) {
        // Only outline bonds are drawn at this radius, so counting these counts the outline.
        if (cyl.radius == 0.03f) {
          ++thin;
          EXPECT_EQ(rgbOf(cyl), packColor(200, 100, 50));
        }
      }
      const std::string what = std::string(lineMode ? "lines" : "cylinders") + ", start " + std::to_string(start);
      const std::size_t outline = start < 0 ? 0u : 2010u - static_cast<std::size_t>(start);
      EXPECT_EQ(thin, outline) << what;
      // With start 0 in line mode every bond is outline, so no lines remain at all.
      EXPECT_EQ(r.lines.size(), lineMode ? 2010u - outline : 0u) << what;
      // The file line of the last bond has the same colour field whether or not the bond was drawn
      // as outline.
      EXPECT_EQ(fieldsOf(rig.bondLines()[2009])[6], 0xFFFFFF) << what;
    }
  }
}

TEST(SceneCompileTest, cylinderEndsRadiusAndCoincidentEnds)
{
  SceneRig rig;
  rig.addAtom(0, 0, 0);
  rig.addAtom(0, 0, 2);
  rig.addAtom(0, 0, -2);
  rig.addAtom(2, 0, 0);
  rig.addAtom(0, 0, 0);
  // Bond 4 joins atom 0 to atom 4, and both are at the origin.
  for (const std::int32_t b : {1, 2, 3, 4})
    rig.addBond(0, b);
  rig.scene.setBondData();
  const auto& cyl = rig.record(0).cylinders;
  // The coincident bond gives no record, but the next two checks show it is still written and
  // counted.
  ASSERT_EQ(cyl.size(), 3u) << "coincident ends draw nothing";
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(cyl[i].start, (V3{0, 0, 0})) << i;
    EXPECT_EQ(cyl[i].radius, 0.15f) << "half of 0.3 at the default bond width " << i;
    EXPECT_EQ(cyl[i].rgba[3], 255) << i;
  }
  EXPECT_EQ(cyl[0].end, (V3{0, 0, 2}));
  EXPECT_EQ(cyl[1].end, (V3{0, 0, -2}));
  EXPECT_EQ(cyl[2].end, (V3{2, 0, 0}));
  EXPECT_EQ(rig.bondLines().size(), 4u);
  EXPECT_EQ(rig.scene.drawnBondCount, 4);
}

// A large structure's bond records are made by several threads: every list
// must still hold its records in bond order, leave out coincident ends
// (drawn as lines they stay), keep a cage's outline in the cylinders, and
// end where Escape stopped the compile.
TEST(SceneCompileTest, largeStructureRecordsKeepBondOrderAndStopAtEscape)
{
  // Enough bonds to pass the line-mode threshold many times over and to be split between threads;
  // the last 100 bonds form the outline.
  constexpr std::int32_t kBonds = 150000;
  constexpr std::int32_t kOutline = kBonds - 100;
  struct Case {
    bool lineMode;
    bool cage;
    long pressAfter;
  };
  const Case cases[] = {{false, false, LONG_MAX}, {true, false, LONG_MAX}, {true, true, LONG_MAX},
                        {false, false, 100000},   {true, true, kBonds - 50}};
  for (const Case c : cases) {
    const std::string what = std::string(c.lineMode ? "lines" : "cylinders") + (c.cage ? ", cage" : "")
                             + (c.pressAfter == LONG_MAX ? ", no Escape" : ", Escape at poll " + std::to_string(c.pressAfter));
    SceneRig rig;
    rig.preferences.optionFlags[9] = c.lineMode;
    if (c.cage) {
      rig.model.structureKind = StructureKind::VirusCage;
      rig.model.cageBondStart = kOutline;
    }
    for (std::int32_t i = 0; i <= kBonds; ++i)
      rig.addAtom(static_cast<float>(i), 0, 0);
    // Every 997th bond joins an atom to itself.
    const auto zero = [](std::int32_t i) { return i % 997 == 0; };
    for (std::int32_t i = 0; i < kBonds; ++i)
      rig.addBond(i, zero(i) ? i : i + 1);
    // The fake answers Escape on this poll number; LONG_MAX is never reached, so those cases run
    // to the end.
    rig.abort.pressAfter = c.pressAfter;
    rig.scene.setBondData();

    // Each bond is counted and written before the next Escape poll, so an Escape at poll p leaves
    // exactly p bonds.
    const std::int32_t counted = static_cast<std::int32_t>(std::min<long>(kBonds, c.pressAfter));
    std::vector<std::int32_t> cylinders, lines;
    for (std::int32_t i = 0; i < counted; ++i) {
      // Builds the expected lists in plain bond order: outline bonds are always cylinders, and in
      // line mode every other bond is a line, kept even when its ends coincide.
      const bool outline = c.cage && i >= kOutline;
      if (c.lineMode && !outline)
        lines.push_back(i);
      else if (!zero(i))
        cylinders.push_back(i);
    }
    const SceneRecord& r = rig.record(0);
    EXPECT_EQ(rig.scene.drawnBondCount, counted) << what;
    EXPECT_EQ(rig.bondLines().size(), static_cast<std::size_t>(counted)) << what;
    ASSERT_EQ(r.cylinders.size(), cylinders.size()) << what;
    ASSERT_EQ(r.lines.size(), lines.size()) << what;
    // Lines are stored as CylinderRecords too, so one loop checks both lists by their ends.
    for (const auto& [records, bonds] : {std::pair{&r.cylinders, &cylinders}, std::pair{&r.lines, &lines}}) {
      for (std::size_t k = 0; k < bonds->size(); ++k) {
        const std::int32_t b = (*bonds)[k];
        const CylinderRecord& got = (*records)[k];
        const auto far = static_cast<float>(zero(b) ? b : b + 1);
        ASSERT_TRUE(got.start == (V3{static_cast<float>(b), 0, 0}) && got.end == (V3{far, 0, 0}))
            << what << ": record " << k << " is not bond " << b << "'s";
        // Expected radius: 0.03 for outline bonds, 0 for lines and the default 0.15 for ordinary
        // cylinders.
        ASSERT_EQ(got.radius, c.cage && b >= kOutline ? 0.03f : c.lineMode ? 0.0f : 0.15f) << what << ", bond " << b;
      }
    }
  }
}

TEST(SceneCompileTest, insertedFillObjects)
{
  SceneRig tube;
  tube.display.insertFlag = true;
  tube.preferences.backgroundColor = 0x654321;
  tube.model.tubeLength = 25;
  tube.model.lastTubeRadius = 3.5f;
  tube.model.placementX = 1;
  tube.model.placementY = 2;
  tube.model.placementZ = 3;
  addRing(tube, 6, 0);
  tube.setData();
  ASSERT_EQ(tube.scene.fillObjectCount(), 1);
  // The cylinder runs from the placement (1, 2, 3) to z = 3 + 25 = 28; its radius is
  // lastTubeRadius less 0.1, 3.5 - 0.1 = 3.4; the colour is the background colour.
  const std::vector<float> expected{1, 2, 3, 1, 2, 28, 3.4f, 0x654321, 0};
  for (int j = 0; j <= 8; ++j)
    EXPECT_EQ(tube.scene.fillField(0, j), expected[static_cast<std::size_t>(j)]) << "field " << j;
  // Atom and bond lists are the first two, so the fill list comes third.
  const SceneRecord& fill = tube.record(2);
  EXPECT_EQ(fill.kind, ListKind::Fill);
  ASSERT_EQ(fill.cylinders.size(), 1u);
  EXPECT_EQ(fill.cylinders[0].end[2] - fill.cylinders[0].start[2], 25.0f);
  EXPECT_EQ(fill.cylinders[0].radius, 3.4f);
  EXPECT_EQ(rgbOf(fill.cylinders[0]), 0x654321u);
  // Fill cylinder lines hold start, end, colour and radius: eight fields, the only kind with a
  // radius field.
  EXPECT_EQ(fieldsOf(tube.bondLines().back()), (std::vector<double>{1, 2, 3, 1, 2, 28, 0x654321, 3.4}));

  // C60 with atoms hidden: both compile calls add the ball.
  SceneRig ball;
  ball.model.structureKind = StructureKind::BuckyBall;
  ball.display.insertFlag = true;
  ball.display.atomsShown = false;
  addRing(ball, 5, 0);
  ball.setData();
  // setData runs both the atom and the bond compile, and each adds the same ball, giving two
  // identical table rows.
  ASSERT_EQ(ball.scene.fillObjectCount(), 2);
  for (int j = 0; j <= 8; ++j)
    EXPECT_EQ(ball.scene.fillField(0, j), ball.scene.fillField(1, j)) << "field " << j;
  EXPECT_EQ(ball.scene.fillField(0, 6), 3.4f);
  ASSERT_EQ(ball.record(2).spheres.size(), 2u);
  EXPECT_EQ(ball.record(2).spheres[0].centre, (V3{0, 0, 0})) << "at the scene centre";
  EXPECT_EQ(ball.record(2).spheres[0].radius, 3.4f);
  // Ball lines hold a centre at the origin, a radius and a colour: five fields.
  EXPECT_EQ(fieldsOf(ball.bondLines().back()), (std::vector<double>{0, 0, 0, 3.4, packColor(0, 122, 185)}));
  // A second setFillData writes the table again.
  ball.scene.setFillData();
  // The first compile wrote 5 bond lines and 2 ball lines; another setFillData appends both table
  // rows again.
  EXPECT_EQ(ball.bondLines().size(), 5u + 4u);
}

TEST(SceneCompileTest, fillTableKeepsTwentyAndASpare)
{
  SceneRig rig;
  rig.display.insertFlag = true;
  rig.model.tubeLength = 10;
  addRing(rig, 3, 0);
  // Each atom compile adds a fill object with a new radius, 21 in all.
  for (int i = 0; i < 21; ++i) {
    rig.model.lastTubeRadius = static_cast<float>(i + 1);
    rig.scene.setAtomData();
  }
  EXPECT_EQ(rig.scene.fillObjectCount(), 20);
  // The count stops at 20, while the 21st object still fills the spare row, with radius 21 - 0.1.
  EXPECT_EQ(rig.scene.fillField(20, 6), static_cast<float>(21 - 0.1));
  rig.scene.setFillData();
  EXPECT_EQ(rig.scene.lists().back().record.cylinders.size(), 20u) << "the spare is not drawn";

  SceneRig empty;
  // With no fill objects setFillData adds no list and creates no bond file.
  empty.scene.setFillData();
  EXPECT_TRUE(empty.scene.lists().empty());
  EXPECT_FALSE(std::filesystem::exists(empty.bondPath));
}

TEST(SceneCompileTest, boxFromArraysOrFromTheAtomFile)
{
  SceneRig rig;
  rig.model.placementZ = 100;
  rig.addAtom(0, 0, 0);
  rig.addAtom(2, 2, 2);
  rig.scene.setAtomData();
  // The first compile measures the arrays, so placement z = 100 is left out and the top is the
  // atom at z = 2.
  EXPECT_EQ(rig.scene.boxBound(2, 1), 2.0f) << "arrays, without placement";
  rig.scene.setAtomData();
  EXPECT_EQ(rig.scene.boxBound(2, 1), 2.0f) << "one list so far: still the arrays";
  rig.clearModel();
  rig.addAtom(5, 5, 5);
  // From the third list on, the box is read from the file's earlier lines at placed heights 100
  // and 102; the new atom at z = 5 is not among them.
  rig.scene.setAtomData();
  // The third list measures the first two from the file, placement included.
  EXPECT_EQ(rig.scene.boxBound(2, 0), 100.0f);
  EXPECT_EQ(rig.scene.boxBound(2, 1), 102.0f);

  // Kept until the next compile: the file is not read again.
  rig.scene.computeBox();
  const float centre = rig.scene.boxCentre(2);
  std::filesystem::rename(rig.atomPath, rig.atomPath + ".away");
  rig.scene.computeBox();
  rig.scene.computeBox();
  EXPECT_EQ(rig.scene.boxCentre(2), centre);
  std::filesystem::rename(rig.atomPath + ".away", rig.atomPath);
  // Appends an atom line at z = 500 that is only seen if the file is read again.
  std::ofstream(rig.atomPath, std::ios::app) << " 0 0 500 3 0 0\r\n";
  rig.scene.setBondData();
  rig.scene.computeBox();
  EXPECT_EQ(rig.scene.boxBound(2, 1), 500.0f) << "a compile makes it read again";

  rig.model.tubeVariant = TubeVariant::Bundle;
  rig.scene.setAtomData();
  // Bundle compiles measure the current arrays, so the only atom, at z = 5, sets the top.
  EXPECT_EQ(rig.scene.boxBound(2, 1), 5.0f) << "bundles measure the arrays";
}

// Hand-over after hand-over the file's box takes in every earlier list, and
// a cleared scene starts from nothing, even when its file grows past the
// old size again.
TEST(SceneCompileTest, atomFileBoxFollowsEachHandOverAndStartsAgainAfterAClear)
{
  SceneRig rig;
  // Each hand-over compiles one atom at height z and returns the z bounds, which cover only the
  // lists written before it.
  const auto handOver = [&rig](float z) {
    rig.clearModel();
    rig.addAtom(0, 0, z);
    rig.scene.setAtomData();
    return std::array<float, 2>{rig.scene.boxBound(2, 0), rig.scene.boxBound(2, 1)};
  };
  handOver(1);
  handOver(10);
  // Before the third list the file holds z = 1 and z = 10, so -3 is not yet included.
  EXPECT_EQ(handOver(-3), (std::array<float, 2>{1, 10}));
  EXPECT_EQ(handOver(4), (std::array<float, 2>{-3, 10}));
  EXPECT_EQ(handOver(0), (std::array<float, 2>{-3, 10}));

  rig.scene.clearScene();
  handOver(2);
  handOver(3);
  // After the clear only the 2 and 3 of the new lists count, not the old 10 or -3.
  EXPECT_EQ(handOver(5), (std::array<float, 2>{2, 3}));
  for (float z = 6; z < 12; ++z)
    handOver(z);
  // The file now holds z = 2 to 11 and is larger than before the clear, yet the old extremes still
  // do not return.
  EXPECT_EQ(handOver(0), (std::array<float, 2>{2, 11}));
}

TEST(SceneCompileTest, escapeStopsAfterTheCurrentAtom)
{
  // Kinds 1 and 2 are cast directly; one of them draws from the atom arrays and the other from the
  // sheet arrays, which is why both kinds of atom are added.
  for (const std::int16_t kind : {1, 2}) {
    SceneRig rig;
    rig.model.structureKind = static_cast<StructureKind>(kind);
    for (int i = 0; i < 10; ++i) {
      rig.addAtom(0, 0, static_cast<float>(i));
      rig.addSheetAtom(0, 0, static_cast<float>(i));
    }
    // The fourth poll reports Escape, after the fourth atom has been drawn, written and counted.
    rig.abort.pressAfter = 4;
    rig.scene.setAtomData();
    EXPECT_EQ(rig.atomLines().size(), 4u) << "kind " << kind;
    EXPECT_EQ(rig.scene.drawnAtomCount, 4) << "kind " << kind;
    EXPECT_EQ(rig.record(0).spheres.size(), 4u) << "kind " << kind;
    EXPECT_TRUE(rig.scene.lists()[0].buffers.uploaded) << "kind " << kind;
    // The Escape handling touches the fake's clear and pump counters once each per stopped
    // compile.
    EXPECT_EQ(rig.abort.clears, 1);
    EXPECT_EQ(rig.abort.pumps, 1);
  }
}

TEST(SceneCompileTest, clearSceneDeletesListsAndFilesButKeepsAnEmptyAtomFile)
{
  SceneRig rig;
  rig.scene.clearScene();
  // A scene with no lists makes no GL calls when cleared.
  EXPECT_TRUE(rig.gl.calls.empty());

  addRing(rig, 4, 0);
  rig.setData();
  rig.scene.setAtomData();
  rig.gl.clear();
  rig.scene.clearScene();
  // Three lists, two from setData and one more atom list, have their buffers deleted newest first.
  EXPECT_EQ(rig.gl.calls, (std::vector<std::string>{"deleteBuffer(3)", "deleteBuffer(2)", "deleteBuffer(1)"}));
  EXPECT_TRUE(rig.gl.buffers.empty());
  EXPECT_FALSE(std::filesystem::exists(rig.atomPath));
  EXPECT_FALSE(std::filesystem::exists(rig.bondPath));
  EXPECT_EQ(rig.scene.drawnAtomCount, 0);
  EXPECT_EQ(rig.scene.atomListCount(), 0);

  rig.clearModel();
  // With no atoms this compile creates an empty atom file, which the clear below leaves in place.
  rig.scene.setAtomData();
  rig.scene.clearScene();
  EXPECT_TRUE(std::filesystem::exists(rig.atomPath));
  addRing(rig, 4, 0);
  rig.scene.setAtomData();
  // Only the new ring's four lines are present, so nothing from before the clear was appended to.
  EXPECT_EQ(rig.atomLines().size(), 4u);
}

TEST(SceneCompileTest, listsWaitForAContextAndUploadAgainAfterALoss)
{
  SceneRig rig;
  rig.context.available = false;
  addRing(rig, 5, 0);
  for (int i = 0; i < 60; ++i) {
    rig.model.placementZ = static_cast<float>(i);
    // Each setData adds an atom list and a bond list without a context, so 60 rounds make 120
    // pending lists.
    rig.setData(true);
  }
  EXPECT_TRUE(rig.gl.calls.empty());
  EXPECT_EQ(rig.scene.lists().size(), 120u);
  EXPECT_EQ(rig.scene.atomListCount(), 60);

  rig.context.available = true;
  rig.scene.uploadPendingLists();
  const std::vector<std::string> first = rig.gl.calls;
  for (std::size_t i = 0; i < 120; ++i) {
    const RecordBuffers& b = rig.scene.lists()[i].buffers;
    EXPECT_TRUE(b.uploaded) << "list " << i;
    // Buffer ids come in list order from 1; even lists are atom lists with spheres, odd lists are
    // bond lists with cylinders.
    EXPECT_EQ(i % 2 == 0 ? b.spheres : b.cylinders, i + 1) << "list " << i;
  }
  EXPECT_EQ(rig.gl.buffers.size(), 120u);

  // Dropping the buffers stands for a lost context, so the next upload must repeat the first
  // upload call for call.
  rig.scene.dropGlBuffers();
  rig.gl.clear();
  rig.scene.uploadPendingLists();
  EXPECT_EQ(rig.gl.calls, first);
  rig.scene.uploadPendingLists();
  EXPECT_EQ(rig.gl.calls, first) << "uploaded lists are not uploaded twice";

  // File lines match the counts.
  rig.scene.clearScene();
  rig.display.insertFlag = true;
  rig.model.tubeLength = 5;
  rig.setData();
  rig.setData();
  EXPECT_EQ(static_cast<std::int32_t>(rig.atomLines().size()), rig.scene.drawnAtomCount);
  // The bond file carries three fill lines beyond the drawn bonds, written by the two compiles
  // with the insert flag on.
  EXPECT_EQ(static_cast<std::int32_t>(rig.bondLines().size()), rig.scene.drawnBondCount + 1 + 2);
}

// A list's records go to the GL as they are, one buffer per kind of shape
// it holds; a GL without room for them leaves the list undrawn and asks no
// more in that context.
TEST(SceneCompileTest, recordsReachTheGlAsTheyAre)
{
  SceneRig rig;
  rig.addAtom(0, 0, 0);
  rig.addAtom(0, 0, 1.5f);
  rig.addBond(0, 1);
  rig.setData(true);
  // Two spheres at 20 bytes make 40, and one cylinder makes 32; there is no line buffer because
  // the list holds no lines.
  EXPECT_EQ(rig.gl.calls, (std::vector<std::string>{"genBuffer() = 1", "bufferData(1,40)", "genBuffer() = 2",
                                                    "bufferData(2,32)"}));
  const auto spheres = rig.gl.records<SphereRecord>(1);
  ASSERT_EQ(spheres.size(), 2u);
  EXPECT_EQ(spheres[1].centre, rig.record(0).spheres[1].centre);
  EXPECT_EQ(spheres[1].rgba, rig.record(0).spheres[1].rgba);
  const auto cylinders = rig.gl.records<CylinderRecord>(2);
  ASSERT_EQ(cylinders.size(), 1u);
  // The bond runs from z = 0 to 1.5 and the box centre is at 0.75, so the end is stored at 0.75.
  EXPECT_EQ(cylinders[0].end, (V3{0, 0, 0.75f}));

  SceneRig full;
  full.gl.outOfMemory = true;
  addRing(full, 5, 0);
  full.setData(true);
  EXPECT_FALSE(full.scene.lists()[0].buffers.uploaded);
  EXPECT_TRUE(full.gl.buffers.empty());
  // The buffer the GL refused is deleted once, so no buffer is left behind.
  EXPECT_EQ(std::count(full.gl.calls.begin(), full.gl.calls.end(), "deleteBuffer(1)"), 1)
      << "the refused buffer is given back";
  full.gl.clear();
  full.scene.uploadPendingLists();
  // After a refusal in the current context, uploadPendingLists makes no GL calls at all.
  EXPECT_TRUE(full.gl.calls.empty()) << "no second try in the same context";
  full.scene.dropGlBuffers();
  full.gl.outOfMemory = false;
  full.scene.uploadPendingLists();
  // dropGlBuffers starts a new context, so pending lists are tried again and the bond list now
  // fits.
  EXPECT_TRUE(full.scene.lists()[1].buffers.uploaded) << "a new context tries again";
}

TEST(SceneCompileTest, badInputChangesNothing)
{
  SceneRig rig;
  // With 240 atoms written twice, the atom file holds 480 lines, and the next atom compile needs
  // to read them.
  addRing(rig, 240, 0);
  rig.setData();
  rig.scene.setAtomData();
  auto expectError = [&](const char* what, const std::string& needle, auto&& call) {
    const SceneState before = stateOf(rig);
    try {
      call();
      ADD_FAILURE() << what << ": no error";
    } catch (const SceneError& e) {
      EXPECT_NE(std::string(e.what()).find(needle), std::string::npos) << what << ": " << e.what();
    }
    EXPECT_EQ(stateOf(rig), before) << what;
  };

  rig.model.bondAtom2[17] = 250;
  // Atom 250 does not exist in a 240-atom ring; the message names bond 17.
  expectError("bond to a missing atom", "Bond 17", [&] { rig.scene.setBondData(); });
  rig.model.bondAtom2[17] = 18;

  // The third atom list needs the atom file.
  const std::string bytes = test::readBytes(rig.atomPath);
  std::filesystem::remove(rig.atomPath);
  // The message names the file that could not be read.
  expectError("atom file deleted", "tmp.xyz", [&] { rig.scene.setAtomData(); });
  // The restored file gets a line with two fields, which becomes the 481st line.
  std::ofstream(rig.atomPath, std::ios::binary) << bytes << "1 2\r\n";
  expectError("a 2-field line", "Line 481", [&] { rig.scene.setAtomData(); });
}

TEST(SceneCompileTest, sceneFilesInAMissingFolder)
{
  SceneRig base;
  const std::string missing = (base.dir.path() / "gone" / "tmp.xyz").string();
  test::FakeAbort abort;
  // The same fake object fills both Escape-related parameters.
  Scene scene(base.model, base.display, base.preferences, abort, abort, base.gl, base.context, missing,
             missing);
  base.addAtom(0, 0, 0);
  base.addAtom(1, 0, 0);
  base.addBond(0, 1);
  // Neither compile can open its file in the missing folder, and both fail before any list, count
  // or GL call is made.
  EXPECT_THROW(scene.setAtomData(), SceneError);
  EXPECT_THROW(scene.setBondData(), SceneError);
  EXPECT_TRUE(scene.lists().empty());
  EXPECT_EQ(scene.drawnAtomCount, 0);
  EXPECT_TRUE(base.gl.calls.empty());
}

// Escape polling lets events run; one of them may try to clear the scene.
TEST(SceneCompileTest, clearSceneDuringACompileIsRefused)
{
  struct ClearingAbort : test::FakeAbort {
    Scene* scene = nullptr;
    int refused = 0;
    // Each Escape poll tries to clear the scene first, as an event run during the poll would.
    bool escapePressed() override
    {
      try {
        scene->clearScene();
      } catch (const SceneError&) {
        ++refused;
      }
      return FakeAbort::escapePressed();
    }
  };
  SceneRig rig;
  ClearingAbort abort;
  Scene scene(rig.model, rig.display, rig.preferences, abort, abort, rig.gl, rig.context, rig.atomPath,
             rig.bondPath);
  abort.scene = &scene;
  addRing(rig, 3, 0);
  scene.setAtomData();
  scene.setBondData();
  // Three polls during the atom compile and three during the bond compile of the three-bond ring
  // are each refused.
  EXPECT_EQ(abort.refused, 6);
  EXPECT_EQ(scene.lists().size(), 2u);
  EXPECT_EQ(scene.drawnAtomCount, 3);
  EXPECT_EQ(test::SceneRig::lines(rig.atomPath).size(), 3u);
  // Once no compile is running, clearing works.
  scene.clearScene();
  EXPECT_TRUE(scene.lists().empty());
}

} // namespace
} // namespace tarvek
