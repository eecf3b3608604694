// Structure files of a synthetic grid (spacing 1.42 Å, bonds to the +x and
// +y neighbours) at 10^4 to 10^6 atoms (MLM, whose IDs end at 9999: 10^3 and
// 9,999). MB/s should stay flat across sizes, and the LF plus decimal-comma
// runs match the default ones: the sink does both in its one pass. The plain
// write of the same bytes is the ceiling. Wall time: the saves wait for
// fsync. VRML 2.0 of 10^6 atoms is about 600 MB. Rows report minor page
// faults per atom; the cold rows time one save of a new structure.

#include "bench_support.h"
#include "formats/structure_writers.h"
#include "platform/temp_folder.h"
#include "runtime/atomic_file.h"
#include "runtime/file_util.h"
#include "recording_scene.h"
#include "scene/scene_object.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace tarvek;
using bench::QuietPrompts;

// Lays atoms row by row on a square grid whose side is ceil(sqrt(atoms)), so the last row may be
// partial. Each atom bonds to its right neighbour unless it ends a row or is the last atom, and to
// the atom one row up if that one exists. For example, 10 atoms give side 4 and rows of 4, 4 and
// 2. Atom 3 ends a row, so it gets only the bond to 7. Atom 7 gets no upward bond, since 11 is not
// below 10.
Model gridModel(std::int32_t atoms)
{
  Model m;
  m.structureKind = tarvek::StructureKind::Tube;
  const auto side = static_cast<std::int32_t>(std::ceil(std::sqrt(double(atoms))));
  for (std::int32_t i = 0; i < atoms; ++i) {
    m.atomX.push_back(1.42f * float(i % side));
    m.atomY.push_back(1.42f * float(i / side));
    m.atomZ.push_back(0.0f);
    m.atomType.push_back(3);
    if ((i + 1) % side != 0 && i + 1 < atoms) {
      m.bondAtom1.push_back(i);
      m.bondAtom2.push_back(i + 1);
    }
    if (i + side < atoms) {
      m.bondAtom1.push_back(i);
      m.bondAtom2.push_back(i + side);
    }
  }
  // bondCount comes from bondAtom1's size, which works because each bond pushes to both bond
  // vectors together.
  m.atomCount = atoms;
  m.bondCount = static_cast<std::int32_t>(m.bondAtom1.size());
  return m;
}

// Builds the grid once, outside the timed loop, and then saves it to the same path again and
// again. lfAndComma switches LF line ends and the decimal comma together. The fault count starts
// after the model, context and folder exist, so building them stays out of faults_per_atom.
template <void (*Write)(const ExportContext&, const std::string&)>
void writerBench(benchmark::State& state, bool lfAndComma)
{
  const Model model = gridModel(static_cast<std::int32_t>(state.range(0)));
  QuietPrompts prompts;
  ExportContext ctx{.model = model, .prompts = prompts};
  ctx.lfLineEnds = lfAndComma;
  ctx.decimalComma = lfAndComma;
  ctx.createdText = "10,12,2026 14:00";
  TempFolder folder;
  const std::string path = folder.path("out.txt");
  const bench::MinorFaults faults;
  for (auto _ : state)
    Write(ctx, path);
  faults.report(state, static_cast<double>(state.range(0)));
  state.counters["time_per_atom"] = bench::timePer(static_cast<double>(state.range(0)));
  // The byte count is the size of the file left by the last save times the iterations. This holds
  // because each save rewrites the same bytes: 10 saves of a 5 MB file report 50 MB.
  state.SetBytesProcessed(state.iterations()
                          * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// VRML 2.0 through a scene that was never compiled: the model path.
void writeVrml2(const ExportContext& ctx, const std::string& path)
{
  // Adapts exportVRML to the Write signature. The recording scene is built inside each call, so
  // its construction is timed along with the save.
  const bench::RecordingScene recording(ctx.model, path + ".xyz", path + ".zyx");
  exportVRML(ctx, {recording.display, recording.preferences, recording.scene}, path,
             VrmlVersion::Vrml2);
}

void BM_Xmol(benchmark::State& state) { writerBench<exportXMOL>(state, false); }
void BM_XmolLfComma(benchmark::State& state) { writerBench<exportXMOL>(state, true); }
void BM_Pdb(benchmark::State& state) { writerBench<exportPDB>(state, false); }
void BM_PdbLfComma(benchmark::State& state) { writerBench<exportPDB>(state, true); }

// Produces the file once with the real writer and default flags, reads its bytes back, and then
// times only writeFileAtomic of those bytes. A failed write marks the row with an error rather
// than counting as a save.
template <void (*Write)(const ExportContext&, const std::string&)>
void plainBench(benchmark::State& state)
{
  const Model model = gridModel(static_cast<std::int32_t>(state.range(0)));
  QuietPrompts prompts;
  const ExportContext ctx{.model = model, .prompts = prompts};
  TempFolder folder;
  const std::string path = folder.path("out.txt");
  Write(ctx, path);
  const std::string bytes = readFileText(path);
  for (auto _ : state) {
    if (!writeFileAtomic(path, bytes))
      state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_PlainXmolBytes(benchmark::State& state) { plainBench<exportXMOL>(state); }
void BM_PlainPdbBytes(benchmark::State& state) { plainBench<exportPDB>(state); }

void BM_Cif(benchmark::State& state) { writerBench<exportCIF>(state, false); }
void BM_CifLfComma(benchmark::State& state) { writerBench<exportCIF>(state, true); }
void BM_PlainCifBytes(benchmark::State& state) { plainBench<exportCIF>(state); }
void BM_Vrml2(benchmark::State& state) { writerBench<writeVrml2>(state, false); }
void BM_Vrml2LfComma(benchmark::State& state) { writerBench<writeVrml2>(state, true); }
void BM_PlainVrml2Bytes(benchmark::State& state) { plainBench<writeVrml2>(state); }
void BM_Mlm(benchmark::State& state) { writerBench<exportMLM>(state, false); }
void BM_MlmLfComma(benchmark::State& state) { writerBench<exportMLM>(state, true); }
void BM_PlainMlmBytes(benchmark::State& state) { plainBench<exportMLM>(state); }

// MLM rows use these two sizes in place of decadeSizes.
void mlmSizes(benchmark::internal::Benchmark* bench) { bench->Arg(1000)->Arg(9999); }

BENCHMARK(BM_Xmol)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
// Runs the same body as BM_Xmol, but coldDecadeSizes gives it one iteration after startCold. That
// single save therefore meets memory freshly given back, and no warm-up run hides it.
void BM_XmolCold(benchmark::State& state) { BM_Xmol(state); }
BENCHMARK(BM_XmolCold)->Apply(bench::coldDecadeSizes)->UseRealTime();
BENCHMARK(BM_XmolLfComma)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainXmolBytes)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Pdb)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PdbCold(benchmark::State& state) { BM_Pdb(state); }
BENCHMARK(BM_PdbCold)->Apply(bench::coldDecadeSizes)->UseRealTime();
BENCHMARK(BM_PdbLfComma)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainPdbBytes)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Cif)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CifLfComma)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCifBytes)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vrml2)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Vrml2LfComma)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainVrml2Bytes)->Apply(bench::decadeSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Mlm)->Apply(mlmSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MlmLfComma)->Apply(mlmSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainMlmBytes)->Apply(mlmSizes)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
