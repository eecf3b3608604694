// Tests of the XMOL writer's layout and of the bond table's count line and bond lines.
#include "export_rig.h"

#include "formats/structure_writers.h"

#include <gtest/gtest.h>

namespace tarvek::test {
namespace {

// An atom added without a type labels as "C". Type 1 takes atomTypeLabel1, here "Ga". Each line is
// a three-character label and three coordinates in 12-character fields with six decimals: 3 + 3 ×
// 12 = 39.
TEST(XmolWriterTest, layoutAndSets)
{
  ExportRig rig;
  rig.addAtom(0.0f, 0.0f, 0.0f);
  rig.addAtom(-1.5f, 2.25f, 12.0f, 1);
  rig.ctx.atomTypeLabel1 = "Ga";
  const std::string path = rig.path("a.xmol");
  exportXMOL(rig.ctx, path);
  EXPECT_EQ(readBytes(path), "2\r\n\r\n"
                             "  C    0.000000    0.000000    0.000000\r\n"
                             " Ga   -1.500000    2.250000   12.000000\r\n");
  EXPECT_EQ(fileLines(path)[2].size(), 39u);
  // The write waits once and leaves the wait depth at zero, without any prompt.
  EXPECT_EQ(rig.prompts.waitCount, 1);
  EXPECT_EQ(rig.prompts.waitDepth, 0);
  EXPECT_TRUE(rig.prompts.calls.empty());

  // A TubeSheet writes only the sheet atoms, so the file holds the single atom at x = 9.
  rig.model.structureKind = StructureKind::TubeSheet;
  rig.addSheetAtom(9.0f, 0.0f, 0.0f);
  exportXMOL(rig.ctx, path);
  EXPECT_EQ(readBytes(path), "1\r\n\r\n  C    9.000000    0.000000    0.000000\r\n");

  // A VirusCage writes all 14 main atoms rather than the sheet: a count line, a blank comment line
  // and 14 atom lines make 16.
  rig.model.structureKind = StructureKind::VirusCage;
  for (int i = 2; i < 14; ++i)
    rig.addAtom(float(i), 0.0f, 0.0f);
  exportXMOL(rig.ctx, path);
  const auto lines = fileLines(path);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[0], "14");
  EXPECT_EQ(lines[2], "  C    0.000000    0.000000    0.000000");
}

TEST(XmolWriterTest, emptySetAndPartsLabels)
{
  ExportRig rig;
  const std::string path = rig.path("a.xmol");
  exportXMOL(rig.ctx, path);
  // An empty model still writes the count line "0" and the blank comment line.
  EXPECT_EQ(readBytes(path), "0\r\n\r\n");

  // With partsFlag the label is the element symbol of the type, so 17 gives "Cl". 9999.999f prints
  // as 9999.999000 at six decimals.
  rig.model.partsFlag = true;
  rig.addAtom(-999.99f, 9999.999f, 0.5f, 17);
  exportXMOL(rig.ctx, path);
  EXPECT_EQ(fileLines(path)[2], "Cl -999.990000 9999.999000    0.500000");
}

TEST(BondTableWriterTest, countLineAndBondLines)
{
  ExportRig rig;
  const std::string path = rig.path("a_Bonds.txt");
  exportBonds(rig.ctx, path);
  // Without bonds the table is the count line alone, written without a wait or prompt.
  EXPECT_EQ(readBytes(path), " 0 \r\n");
  EXPECT_TRUE(rig.prompts.calls.empty());
  EXPECT_EQ(rig.prompts.waitCount, 0);

  rig.addAtom(0.0f, 0.0f, 0.0f);
  rig.addAtom(1.42f, 0.0f, 0.0f);
  rig.addAtom(-999.9999f, 9999.999f, -0.00004f);
  rig.addBond(0, 1);
  rig.addBond(1, 2);
  exportBonds(rig.ctx, path);
  const auto lines = fileLines(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], " 2 ");
  // Each endpoint gets three 10-character fields with four decimals, followed by the bond's
  // 1-based atom numbers. Bond 0–1 prints as "1  2", and the line is 76 characters long.
  EXPECT_EQ(lines[1], "    0.0000    0.0000    0.0000      1.4200    0.0000    0.0000         1  2 ");
  EXPECT_EQ(lines[1].size(), 76u);
  // -0.00004 rounds to "0.0000" with no minus sign. Wide values fill their fields without shifting
  // the atom numbers.
  EXPECT_EQ(lines[2].substr(30), "   -999.9999 9999.9990    0.0000         2  3 ");
}

TEST(BondTableWriterTest, sheetKindsTakeTheSheetAndAVirusCageAllAtoms)
{
  ExportRig rig;
  for (int i = 0; i < 14; ++i)
    rig.addAtom(float(i), 0.0f, 0.0f);
  rig.addSheetAtom(0.0f, 5.0f, 0.0f);
  rig.addSheetAtom(0.0f, 6.0f, 0.0f);
  rig.addBond(0, 1);
  const std::string path = rig.path("a_Bonds.txt");
  // A ConeSheet takes bond ends from the sheet atoms, so bond 0–1 starts at sheet atom (0, 5, 0).
  rig.model.structureKind = StructureKind::ConeSheet;
  exportBonds(rig.ctx, path);
  EXPECT_EQ(fileLines(path)[1].substr(0, 20), "    0.0000    5.0000");
  // A VirusCage takes bond ends from the main atoms, starting at (0, 0, 0). The atom numbers are
  // still 1 and 2.
  rig.model.structureKind = StructureKind::VirusCage;
  exportBonds(rig.ctx, path);
  EXPECT_EQ(fileLines(path)[1].substr(0, 20), "    0.0000    0.0000");
  EXPECT_EQ(fileLines(path)[1].substr(70), " 1  2 ");
}

} // namespace
} // namespace tarvek::test
