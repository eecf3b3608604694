// POV-Ray's material values and arguments, and the choice of a viewer.
#include "shell/outside_program_rules.h"

#include "support/fake_processes.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

namespace tarvek {
namespace {

// Five numbers separated by blanks, with a comma or point as the decimal sign. Numbers after the
// fifth are ignored, words read as 0, and values beyond float range clamp to the largest float.
// Fewer than five numbers, or empty text, give nullopt.
TEST(OutsideProgramRulesTest, materialValuesTakeFiveNumbersAnyDecimalSign)
{
  const struct {
    const char* answer;
    std::optional<PovMaterial> values;
  } cases[] = {
      {"0.5 0.25 0.5 0.0 0.0", PovMaterial{0.5f, 0.25f, 0.5f, 0.0f, 0.0f}},
      {"0,5 0,25 0,5 0,0 0,0", PovMaterial{0.5f, 0.25f, 0.5f, 0.0f, 0.0f}},
      {"  0.5   0.25 0.5 0.0  0.8 ", PovMaterial{0.5f, 0.25f, 0.5f, 0.0f, 0.8f}},
      {"1 2 3 4 5 6", PovMaterial{1, 2, 3, 4, 5}},
      {"a b c d e", PovMaterial{0, 0, 0, 0, 0}},
      {"1e300 -1e300 0 0 0", PovMaterial{3.4028235e38f, -3.4028235e38f, 0, 0, 0}},
      {"0.5 0.25 0.5", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(povMaterialValues(c.answer), c.values) << '"' << c.answer << '"';
}

// Names, never paths, so a folder whose bytes are no UTF-8 never reaches
// POV-Ray's options; a blank in a name stays inside its option.
TEST(OutsideProgramRulesTest, povrayRendersTheSceneBesideItWithThePreviewOnlyOnADisplay)
{
  EXPECT_EQ(povrayArguments("tarvek.pov", "tarvek.png", false, {800, 600}),
            (std::vector<std::string>{"+I\"tarvek.pov\"", "+O\"tarvek.png\"", "+W800", "+H600",
                                      "-D"}));
  EXPECT_EQ(povrayArguments("a b.pov", "a b.png", true, {450, 800}),
            (std::vector<std::string>{"+I\"a b.pov\"", "+O\"a b.png\"", "+W450", "+H800", "+D",
                                      "+P"}));
}

// The render keeps the view's shape, its longer side 800 pixels.
TEST(OutsideProgramRulesTest, renderSizeKeepsTheViewsShape)
{
  // The longer side is 800, and the shorter side is 800 × short/long, rounded to nearest: 848×560
  // gives 528.3, so 528; 300×700 gives 342.9, so 343; 424×560 gives 605.7, so 606. It never drops
  // below 1: 5000×2 gives 0.32, yet the result is 1.
  const struct {
    int viewWidth;
    int viewHeight;
    RenderSize render;
  } cases[] = {
      {640, 480, {800, 600}},   {848, 560, {800, 528}},  {1000, 1000, {800, 800}},
      {1920, 1080, {800, 450}}, {560, 848, {528, 800}},  {300, 700, {343, 800}},
      {424, 560, {606, 800}},   {5000, 2, {800, 1}},     {2, 5000, {1, 800}},
  };
  for (const auto& c : cases) {
    // Only the ratio is passed, so the result depends on the view's shape alone.
    const RenderSize size = povRenderSize(static_cast<double>(c.viewWidth) / c.viewHeight);
    EXPECT_EQ(size, c.render) << c.viewWidth << " x " << c.viewHeight << " gave " << size.width
                              << " x " << size.height;
  }
}

// Each kind maps to its own temp file name and to a reminder naming its label.
TEST(OutsideProgramRulesTest, viewerRowsNameTheirFileAndReminder)
{
  const struct {
    ViewerKind kind;
    const char* file;
    const char* label;
  } rows[] = {{ViewerKind::Mol, "tmp.mol", "MOL"},
              {ViewerKind::Pdb, "tmp.pdb", "PDB"},
              {ViewerKind::Cif, "tmp.cif", "CIF"},
              {ViewerKind::Vrml, "tmp.wrl", "VRML"}};
  for (const auto& r : rows) {
    EXPECT_EQ(viewerFileName(r.kind), r.file);
    EXPECT_EQ(viewerReminder(r.kind),
              std::string("Don't forget to define a ") + r.label + "-Viewer in the Preference Dialog");
  }
}

// A stored viewer wins only when it is a real, non-empty file; else the
// first default on PATH, in the kind's own order.
TEST(OutsideProgramRulesTest, chooseViewerPrefersAStoredFileThenTheDefaultsInOrder)
{
  test::ScratchDir dir;
  const std::string stored = dir.write("viewer.sh", "#!/bin/sh\n").string();
  const std::string empty = dir.write("empty.sh", "").string();
  test::FakeProcesses processes;
  processes.installed = {{"avogadro2", "/usr/bin/avogadro2"}, {"pymol", "/usr/bin/pymol"}};

  // A non-empty stored file wins. An empty file, a folder or a missing path falls back to the
  // defaults. PDB prefers avogadro2 over pymol, MOL takes avogadro2 but not pymol, and VRML takes
  // neither. CIF takes jmol, and view3dscene serves VRML but not CIF.
  EXPECT_EQ(chooseViewer(ViewerKind::Pdb, stored, processes), stored);
  EXPECT_EQ(chooseViewer(ViewerKind::Pdb, empty, processes), "/usr/bin/avogadro2");
  EXPECT_EQ(chooseViewer(ViewerKind::Pdb, dir.path().string(), processes), "/usr/bin/avogadro2");
  EXPECT_EQ(chooseViewer(ViewerKind::Mol, "/no/such/viewer", processes), "/usr/bin/avogadro2");
  EXPECT_EQ(chooseViewer(ViewerKind::Vrml, "", processes), "");

  processes.installed["jmol"] = "/usr/bin/jmol";
  EXPECT_EQ(chooseViewer(ViewerKind::Cif, "", processes), "/usr/bin/jmol");
  processes.installed = {{"pymol", "/usr/bin/pymol"}};
  EXPECT_EQ(chooseViewer(ViewerKind::Pdb, "", processes), "/usr/bin/pymol");
  EXPECT_EQ(chooseViewer(ViewerKind::Mol, "", processes), "");
  processes.installed = {{"view3dscene", "/usr/bin/view3dscene"}};
  EXPECT_EQ(chooseViewer(ViewerKind::Vrml, "", processes), "/usr/bin/view3dscene");
  EXPECT_EQ(chooseViewer(ViewerKind::Cif, "", processes), "");
}

} // namespace
} // namespace tarvek
