// Tests of the MOL and PDB writers: bonds, labels, limits, connection tables, hybrid-36 serials.
#include "scene_walls.h"

#include "formats/structure_writers.h"
#include "runtime/runtime_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace tarvek::test {
namespace {

// The input question's exact text, with CRLF breaks inside it; the first test compares it
// character for character.
const std::string molPrompt =
    "Which bond order do you wish to assign?\r\n\r\n1 - Single Bond \r\n2 - Double Bond etc.";
// The MOL header's three lines, each ended by CRLF. The tests below compare whole files byte for
// byte, so every line end must be CRLF.
const std::string molHeader = "TARVEK\r\n"
                              "  tarvek                                           0\r\n"
                              "\r\n";

// With no atoms the writer still asks the bond-order question once and writes a counts line of
// zeros and M END. A waitCount of 1 with a waitDepth of 0 means one wait was begun and ended
// again.
TEST(MolWriterTest, emptyStructureAndTheQuestion)
{
  ExportRig rig;
  rig.prompts.answerInput("1");
  const std::string path = rig.path("a.mol");
  exportMOL(rig.ctx, path);
  EXPECT_EQ(readBytes(path), molHeader + "  0  0  0  0  0  0  0  0  0  0999 V2000\r\nM  END\r\n");
  ASSERT_EQ(rig.prompts.calls.size(), 1u);
  EXPECT_EQ(rig.prompts.calls[0].kind, FakePrompts::Kind::Input);
  EXPECT_EQ(rig.prompts.calls[0].text, molPrompt);
  EXPECT_EQ(rig.prompts.calls[0].title, "MOL File Export");
  EXPECT_EQ(rig.prompts.calls[0].defaultText, "1");
  EXPECT_EQ(rig.prompts.waitDepth, 0);
  EXPECT_EQ(rig.prompts.waitCount, 1);
}

// Atom type 1 takes atomTypeLabel1 ("Ga"), type 2 takes atomTypeLabel2 ("N"), and the default type
// is written as C. Each coordinate fills a 10-column field with four decimals, so -1000.0000,
// -2000.0000 and 99999.9900 run together with no blank between them. The bond line uses 1-based
// atom numbers.
TEST(MolWriterTest, atomsBondsAndLabels)
{
  ExportRig rig;
  rig.ctx.atomTypeLabel1 = "Ga";
  rig.ctx.atomTypeLabel2 = "N";
  rig.addAtom(1.42f, 0.0f, 0.0f);
  rig.addAtom(-1000.0f, -2000.0f, 99999.99f, 1);
  rig.addAtom(0.0f, 0.0f, 0.0f, 2);
  rig.addBond(0, 1);
  rig.prompts.answerInput("1");
  const std::string path = rig.path("a.mol");
  exportMOL(rig.ctx, path);
  EXPECT_EQ(readBytes(path), molHeader + "  3  1  0  0  0  0  0  0  0  0999 V2000\r\n"
                                         "    1.4200    0.0000    0.0000 C   0  0  0  0  0  0\r\n"
                                         "-1000.0000-2000.000099999.9900 Ga  0  0  0  0  0  0\r\n"
                                         "    0.0000    0.0000    0.0000 N   0  0  0  0  0  0\r\n"
                                         "  1  2  1  0  0  0\r\n"
                                         "M  END\r\n");
}

TEST(MolWriterTest, bondOrderAnswers)
{
  // Answers are rounded to the nearest whole order, and the 2.5→2 and 3.5→4 pair shows ties go to
  // the even neighbour. Zero, negative, non-numeric or empty answers, and a cancelled prompt, all
  // give order 1. The result 99 still fits the three-column field.
  const std::pair<std::optional<std::string>, std::string> cases[] = {
      {"2.6", "3"}, {"2.5", "2"}, {"3.5", "4"},      {"4", "4"},     {"0", "1"},
      {"-1", "1"},  {"abc", "1"}, {std::nullopt, "1"}, {"", "1"},    {"99.4", "99"},
  };
  for (const auto& [answer, order] : cases) {
    ExportRig rig;
    rig.addAtom(0.0f, 0.0f, 0.0f);
    rig.addAtom(1.42f, 0.0f, 0.0f);
    rig.addBond(0, 1);
    rig.prompts.answerInput(answer);
    const std::string path = rig.path("a.mol");
    exportMOL(rig.ctx, path);
    EXPECT_EQ(fileLines(path)[6], "  1  2" + std::string(3 - order.size(), ' ') + order + "  0  0  0")
        << answer.value_or("(cancel)");
  }
}

TEST(MolWriterTest, limitsAreCheckedBeforeTheQuestion)
{
  ExportRig rig;
  // 999 atoms is the most the format accepts. The count then fills its three columns, so the
  // counts line starts "999" with no leading blank.
  for (int i = 0; i < 999; ++i)
    rig.addAtom(float(i % 10), float(i / 10), 0.0f);
  EXPECT_EQ(molLimitMessage(molTables(rig.ctx)), std::nullopt);
  rig.prompts.answerInput("1");
  const std::string path = rig.path("a.mol");
  exportMOL(rig.ctx, path);
  EXPECT_EQ(fileLines(path)[3], "999  0  0  0  0  0  0  0  0  0999 V2000");

  // A 1000th atom makes molLimitMessage report the atom limit.
  rig.addAtom(0.0f, 0.0f, 5.0f);
  EXPECT_EQ(molLimitMessage(molTables(rig.ctx)), "MOL-File only supports up to 999 atoms");

  ExportRig bonds;
  for (int i = 0; i < 50; ++i)
    bonds.addAtom(float(i), 0.0f, 0.0f);
  // Both loops stop once the count reaches 1000, one past the bond limit. 50 atoms offer 1225
  // pairs, so the count does reach it.
  for (int a = 0; a < 50 && bonds.model.bondCount < 1000; ++a)
    for (int b = a + 1; b < 50 && bonds.model.bondCount < 1000; ++b)
      bonds.addBond(a, b);
  EXPECT_EQ(molLimitMessage(molTables(bonds.ctx)), "MOL-File only supports up to 999 bonds");

  // For both over-limit rigs, exportMOL throws the same message molLimitMessage gives. It asks no
  // question and leaves no file behind.
  for (ExportRig* r : {&rig, &bonds}) {
    const std::size_t asked = r->prompts.calls.size();
    try {
      exportMOL(r->ctx, r->path("b.mol"));
      ADD_FAILURE() << "no refusal";
    } catch (const RuntimeError& e) {
      EXPECT_EQ(std::string(e.what()), *molLimitMessage(molTables(r->ctx)));
    }
    EXPECT_EQ(r->prompts.calls.size(), asked);
    EXPECT_FALSE(std::filesystem::exists(r->path("b.mol")));
  }
}

// In a virus cage the first twelve atoms (0–11) are left out. Only atoms 12 and 13 are written, as
// 1 and 2. Bonds 0–1 and 0–12 touch a left-out atom and are dropped; bond 12–13 becomes 1–2.
TEST(MolWriterTest, virusCageStartsAtAtom12AndDropsVertexBonds)
{
  ExportRig rig;
  rig.model.structureKind = StructureKind::VirusCage;
  for (int i = 0; i < 14; ++i)
    rig.addAtom(float(i), 0.0f, 0.0f);
  rig.addBond(0, 1);
  rig.addBond(0, 12);
  rig.addBond(12, 13);
  rig.prompts.answerInput("1");
  const std::string path = rig.path("a.mol");
  exportMOL(rig.ctx, path);
  const auto lines = fileLines(path);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[3], "  2  1  0  0  0  0  0  0  0  0999 V2000");
  EXPECT_EQ(lines[4].substr(0, 10), "   12.0000");
  EXPECT_EQ(lines[6], "  1  2  1  0  0  0");
}

// The three PDB header lines, each ended by CRLF, that every bonded export below expects byte for
// byte.
const std::string pdbHead = "REMARK   tarvek PDB file\r\n"
                            "REMARK   Created:10.12.2026 14:00\r\n"
                            "CRYST1    1.000    1.000    1.000  90.00  90.00  90.00 P1\r\n";

// Five atoms and four bonds. Each bonded atom gets one CONECT record listing its partners by
// serial, and atom 5 has no partner, so it gets none. MASTER counts the 2 REMARKs, 5 coordinate
// records, 1 TER and 4 CONECTs. The element column is right-aligned upper case, so Ga is written
// as "GA".
TEST(PdbWriterTest, oneListWithTheConnectionTable)
{
  ExportRig rig;
  rig.ctx.atomTypeLabel1 = "Ga";
  rig.addAtom(1.42f, 0.0f, 0.0f);
  rig.addAtom(-1.5f, 2.25f, 12.0f, 1);
  rig.addAtom(0.0f, 0.0f, 0.0f);
  rig.addAtom(0.0f, 1.0f, 0.0f);
  rig.addAtom(0.0f, 2.0f, 0.0f);
  rig.addBond(0, 1);
  rig.addBond(0, 2);
  rig.addBond(1, 2);
  rig.addBond(2, 3);
  rig.prompts.answerYesNo(true);
  const std::string path = rig.path("a.pdb");
  exportPDB(rig.ctx, path);
  EXPECT_EQ(readBytes(path),
            pdbHead
                + "ATOM      1  C     C A   1       1.420   0.000   0.000  1.00  0.00           C\r\n"
                  "ATOM      2 Ga    Ga A   1      -1.500   2.250  12.000  1.00  0.00          GA\r\n"
                  "ATOM      3  C     C A   1       0.000   0.000   0.000  1.00  0.00           C\r\n"
                  "ATOM      4  C     C A   1       0.000   1.000   0.000  1.00  0.00           C\r\n"
                  "ATOM      5  C     C A   1       0.000   2.000   0.000  1.00  0.00           C\r\n"
                  "TER\r\n"
                  "CONECT    1    2    3\r\n"
                  "CONECT    2    1    3\r\n"
                  "CONECT    3    1    2    4\r\n"
                  "CONECT    4    3\r\n"
                  "MASTER        2    0    0    0    0    0    0    0    5    1    4    0\r\n"
                  "END\r\n");
  ASSERT_EQ(rig.prompts.calls.size(), 1u);
  EXPECT_EQ(rig.prompts.calls[0].kind, FakePrompts::Kind::YesNo);
  EXPECT_EQ(rig.prompts.calls[0].text, "Include Connection Table (Bonds) ?");
  EXPECT_EQ(rig.prompts.calls[0].title, "PDB Export");
  EXPECT_EQ(rig.prompts.calls[0].icon, MessageIcon::Question);
  EXPECT_EQ(rig.prompts.waitDepth, 0);

  // Answering no leaves out CONECT, MASTER and END: 3 header lines, 5 atoms and the TER make 9
  // lines, and the file ends at TER.
  rig.prompts.answerYesNo(false);
  exportPDB(rig.ctx, path);
  const auto lines = fileLines(path);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines.back(), "TER");
}

// With partsFlag set and a part file named, exportPDB copies that file's bytes as they stand,
// including control bytes and a missing final line end. It asks nothing. Exporting onto the part
// file itself leaves it unchanged.
TEST(PdbWriterTest, anImportedPartIsCopiedWithoutAQuestion)
{
  ExportRig rig;
  rig.model.partsFlag = true;
  rig.addAtom(0.0f, 0.0f, 0.0f, 6);
  const std::string part = "HETATM    1  C   UNL     1  ,5\r\n\x01\xff no end";
  rig.ctx.partFile = rig.dir.write("part.pdb", part).string();
  const std::string path = rig.path("a.pdb");
  exportPDB(rig.ctx, path);
  EXPECT_EQ(readBytes(path), part);
  exportPDB(rig.ctx, rig.ctx.partFile);
  EXPECT_EQ(readBytes(rig.ctx.partFile), part);
  EXPECT_TRUE(rig.prompts.calls.empty());
}

// With atomListCount 2, atoms come from the scene atom file rather than the model, so the model's
// atom at (50,50,50) never appears. Its rows of type 1 take atomTypeLabel1 ("N"). Each list gets
// its own residue number and TER.
TEST(PdbWriterTest, twoListsFromTheSceneFiles)
{
  ExportRig rig;
  rig.addAtom(50.0f, 50.0f, 50.0f);
  rig.ctx.atomListCount = 2;
  rig.ctx.sceneAtomFile = rig.dir.write("tmp.xyz",
                                        " 0             0             0             3             0             255 \r\n"
                                        " 1.42          0             0             3             1             255 \r\n"
                                        " 0             0             10            3             0             255 \r\n"
                                        " 1.42          0             10            1             1             255 \r\n")
                              .string();
  // Of these bond rows, only the first and fourth give CONECT pairs (1–2 and 3–4). The second row
  // joins a point to itself, the third has fewer fields, and the fifth ends at (9,9,9), where no
  // atom lies.
  rig.ctx.sceneBondFile = rig.dir.write("tmp.zyx",
                                        " 0             0             0             1.42          0             0             7 \r\n"
                                        " 0             0             0             0             0             0             7             .2 \r\n"
                                        " 0             0             0            .4             7 \r\n"
                                        " 0             0             10            1.42          0             10            7 \r\n"
                                        " 0             0             10            9             9             9             7 \r\n")
                              .string();
  rig.ctx.atomTypeLabel1 = "N";
  rig.prompts.answerYesNo(true);
  const std::string path = rig.path("a.pdb");
  exportPDB(rig.ctx, path);
  EXPECT_EQ(readBytes(path),
            pdbHead
                + "ATOM      1  C     C A   1       0.000   0.000   0.000  1.00  0.00           C\r\n"
                  "ATOM      2  C     C A   1       1.420   0.000   0.000  1.00  0.00           C\r\n"
                  "TER\r\n"
                  "ATOM      3  C     C A   2       0.000   0.000  10.000  1.00  0.00           C\r\n"
                  "ATOM      4  N     N A   2       1.420   0.000  10.000  1.00  0.00           N\r\n"
                  "TER\r\n"
                  "CONECT    1    2\r\n"
                  "CONECT    2    1\r\n"
                  "CONECT    3    4\r\n"
                  "CONECT    4    3\r\n"
                  "MASTER        2    0    0    0    0    0    0    0    4    2    4    0\r\n"
                  "END\r\n");
}

// Eleven one-atom lists push residue numbers to two digits. Residue 10 must still leave x in
// columns 31–38. The eleventh atom's type 1E+09 is labelled X.
TEST(PdbWriterTest, listTenKeepsTheCoordinateColumns)
{
  ExportRig rig;
  std::string atoms;
  for (int i = 0; i < 10; ++i)
    atoms += " " + std::to_string(i) + "  0  0  3  0 \r\n";
  // A type beyond 16 bits gets no label rather than a wrapped one.
  atoms += " 10  0  0  1E+09  0 \r\n";
  rig.ctx.atomListCount = 11;
  rig.ctx.sceneAtomFile = rig.dir.write("tmp.xyz", atoms).string();
  rig.ctx.sceneBondFile = rig.path("tmp.zyx");
  rig.prompts.answerYesNo(false);
  const std::string path = rig.path("a.pdb");
  exportPDB(rig.ctx, path);
  auto lines = fileLines(path);
  // 3 header lines, then 11 atoms each followed by its own TER, make 25 lines.
  ASSERT_EQ(lines.size(), 3u + 22u);
  EXPECT_EQ(lines[3].substr(21, 9), "A   1    ");
  EXPECT_EQ(lines[19].substr(21, 9), "A   9    ");
  EXPECT_EQ(lines[21], "ATOM     10  C     C A  10       9.000   0.000   0.000  1.00  0.00           C");
  EXPECT_EQ(lines[21].substr(30, 8), "   9.000");
  EXPECT_EQ(lines[22], "TER");
  EXPECT_EQ(lines[23], "ATOM     11  X     X A  11      10.000   0.000   0.000  1.00  0.00           X");

  // Lists without bonds leave no bond file: no atom has a partner, so no
  // CONECT record is written and MASTER counts none.
  rig.prompts.answerYesNo(true);
  exportPDB(rig.ctx, path);
  lines = fileLines(path);
  // Asking for the connection table adds only MASTER and END. MASTER counts 11 coordinates, 11
  // TERs and 0 CONECTs.
  ASSERT_EQ(lines.size(), 3u + 22u + 2u);
  EXPECT_EQ(lines[3 + 22], "MASTER        2    0    0    0    0    0    0    0   11   11    0    0");
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("CONECT", 0) == 0; }),
            0);
}

// MASTER's fields against the file's own records: REMARK, ATOM, TER and
// CONECT counted, every other field 0.
TEST(PdbWriterTest, masterCountsTheRecordsOfTheFile)
{
  // Each case builds either one tube from the model or the shown walls from the scene lists. ters
  // is the TER count the file must hold; bonded says whether any CONECT must appear.
  const struct {
    const char* name;
    std::vector<ShownTube> walls; // empty: one (5,5) tube from the model
    float length;
    int ters;
    bool bonded;
  } cases[] = {
      {"single tube", {}, 10.0f, 1, true},
      {"3-wall tube", threeWalls(), 10.0f, 3, true},
      {"bond-less 500 A tube", {}, 500.0f, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExportRig rig;
    FakeAbort abort;
    std::optional<SceneTubes> shown;
    if (c.walls.empty())
      buildTubes(rig.model, 5, 5, c.length, 1.42f, rig.prompts, abort);
    else
      shown.emplace(rig, c.walls, c.length);
    rig.prompts.answerYesNo(true);
    const std::string path = rig.path("a.pdb");
    exportPDB(rig.ctx, path);

    std::map<std::string, int> records;
    std::string master;
    for (const std::string& line : fileLines(path)) {
      // The record name is the first six columns with trailing blanks trimmed, so short lines such
      // as "TER" and "END" are counted under their own names.
      std::string name = line.substr(0, 6);
      name.erase(name.find_last_not_of(' ') + 1);
      ++records[name];
      if (name == "MASTER")
        master = line;
    }
    ASSERT_EQ(records["MASTER"], 1);
    EXPECT_EQ(records["TER"], c.ters);
    EXPECT_EQ(records["CONECT"] > 0, c.bonded);
    const int coordinates = records["ATOM"] + records["HETATM"];
    // MASTER is rebuilt as "MASTER" padded to ten columns followed by twelve counts, each
    // right-aligned in five columns.
    std::string expected = "MASTER    ";
    for (const int count : {records["REMARK"], 0, 0, 0, 0, 0, 0, 0, coordinates, records["TER"],
                            records["CONECT"], 0}) {
      const std::string text = std::to_string(count);
      expected += std::string(5 - text.size(), ' ') + text;
    }
    EXPECT_EQ(master, expected);
  }
}

// Serials in a virus cage start at 13, matching the model's atom numbers. The bond 1–12 touches a
// left-out atom and is dropped, so only 13–14 remains. That gives 3 header lines, 2 atoms, TER, 2
// CONECTs, MASTER and END: 10 lines.
TEST(PdbWriterTest, virusCageStartsAtSerial13)
{
  ExportRig rig;
  rig.model.structureKind = StructureKind::VirusCage;
  for (int i = 0; i < 14; ++i)
    rig.addAtom(float(i), 0.0f, 0.0f);
  rig.addBond(0, 1);
  rig.addBond(1, 12);
  rig.addBond(12, 13);
  rig.prompts.answerYesNo(true);
  const std::string path = rig.path("a.pdb");
  exportPDB(rig.ctx, path);
  const auto lines = fileLines(path);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[3].substr(0, 11), "ATOM     13");
  EXPECT_EQ(lines[6], "CONECT   13   14");
  EXPECT_EQ(lines[7], "CONECT   14   13");
  EXPECT_EQ(lines[8], "MASTER        2    0    0    0    0    0    0    0    2    1    2    0");
}

TEST(PdbWriterTest, hybrid36)
{
  // Hybrid-36 keeps plain decimal up to 99999. 100000 becomes A0000, and each upper-case letter
  // step adds 36^4 = 1679616, so 1779616 is B0000. ZZZZZ, at 43770015, is the last upper-case
  // value; the next is a0000, and lower case runs on to zzzzz.
  const std::pair<std::int64_t, std::string> cases[] = {
      {0, "    0"},           {99999, "99999"},       {100000, "A0000"},
      {100001, "A0001"},     {1779616, "B0000"},     {43770015, "ZZZZZ"},
      {43770016, "a0000"},   {87440031, "zzzzz"},
  };
  for (const auto& [value, text] : cases)
    EXPECT_EQ(encodeHybrid36(value, 5), text) << value;
  // With width 4, decimal ends at 9999, so 10000 is already A000.
  EXPECT_EQ(encodeHybrid36(10000, 4), "A000");
  // 87440032 is one past zzzzz and is refused, as is any negative value.
  EXPECT_THROW(encodeHybrid36(87440032, 5), RuntimeError);
  EXPECT_THROW(encodeHybrid36(-1, 5), RuntimeError);
}

// Serial 100000 is written A0000. The serial fields sit side by side with no separator, which
// gives records such as "CONECT99999A0000".
TEST(PdbWriterTest, aHundredThousandAtomsTakeHybrid36Serials)
{
  ExportRig rig;
  for (int i = 0; i < 100000; ++i)
    rig.addAtom(float(i % 100), float(i / 100), 0.0f);
  rig.addBond(0, 1);
  rig.addBond(99998, 99999);
  rig.prompts.answerYesNo(true);
  const std::string path = rig.path("a.pdb");
  exportPDB(rig.ctx, path);
  const auto lines = fileLines(path);
  // Only the four bonded atoms get a CONECT record.
  ASSERT_EQ(lines.size(), 3u + 100000u + 1u + 4u + 1u);
  EXPECT_EQ(lines[3 + 99999].substr(0, 15), "ATOM  A0000  C ");
  EXPECT_EQ(lines[3 + 99998].substr(0, 15), "ATOM  99999  C ");
  // The CONECT records start right after the 3 header lines, 100000 atoms and the TER. The one at
  // conect + 1 belongs to atom 2.
  const std::size_t conect = 3 + 100000 + 1;
  EXPECT_EQ(lines[conect], "CONECT    1    2");
  EXPECT_EQ(lines[conect + 2], "CONECT99999A0000");
  EXPECT_EQ(lines[conect + 3], "CONECTA000099999");
  EXPECT_EQ(lines.back(), "END");
  // Once serials pass 99999 no MASTER record is written, so the file ends at END directly after
  // the CONECTs.
  for (const std::string& line : lines)
    ASSERT_NE(line.rfind("MASTER", 0), 0u);
}

} // namespace
} // namespace tarvek::test
