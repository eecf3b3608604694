// Shared benchmark helpers: a synthetic ring tube, row sizes, page-fault counts and JPEG test pictures.
#include "bench_support.h"

#include "runtime/big_buffer.h"
#include "runtime/heap_policy.h"

#include <cstdio>
#include <jpeglib.h>
#include <malloc.h>

#include <cmath>
#include <cstdlib>
#include <sys/resource.h>
#include <unistd.h>

namespace tarvek::bench {

namespace {

// The benchmarks' heap behaves as the program's.
[[maybe_unused]] const bool heapAsInTheProgram = (keepFreedHeapMemory(), true);

} // namespace

// Clears only the coordinate, type and bond vectors. The ring count rounds down, so leftover atoms
// are dropped: 250 atoms give 2 rings and an atomCount of 200. The radius makes the circumference
// 100 × 1.42 Å, about 22.6 Å of radius, so ring neighbours sit about 1.42 Å apart. The last atom
// of a ring (k = 99) closes the ring with a bond from the ring's first atom. Two rings give 200
// ring bonds plus 100 between rings, 300 in all.
void ringTube(Model& model, std::int64_t atoms, int firstRing)
{
  model.atomX.clear();
  model.atomY.clear();
  model.atomZ.clear();
  model.atomType.clear();
  model.bondAtom1.clear();
  model.bondAtom2.clear();
  model.structureKind = StructureKind::Tube;
  model.covalentRadius[6] = 0.77f;
  const int rings = static_cast<int>(atoms / kRingAtoms);
  const double radius = kRingAtoms * 1.42 / (2 * 3.141592654);
  for (int r = 0; r < rings; ++r) {
    for (int k = 0; k < kRingAtoms; ++k) {
      const double phi = 2 * 3.141592654 * k / kRingAtoms;
      model.atomX.push_back(static_cast<float>(radius * std::cos(phi)));
      model.atomY.push_back(static_cast<float>(radius * std::sin(phi)));
      model.atomZ.push_back(static_cast<float>(1.23 * (firstRing + r)));
      model.atomType.push_back(3);
      const int a = r * kRingAtoms + k;
      model.bondAtom1.push_back(k + 1 < kRingAtoms ? a : r * kRingAtoms);
      model.bondAtom2.push_back(k + 1 < kRingAtoms ? a + 1 : a);
      if (r + 1 < rings) {
        model.bondAtom1.push_back(a);
        model.bondAtom2.push_back(a + kRingAtoms);
      }
    }
  }
  model.atomCount = rings * kRingAtoms;
  model.bondCount = static_cast<std::int32_t>(model.bondAtom1.size());
}

// kIsIterationInvariantRate multiplies count by the iterations and divides by the time, and
// kInvert turns that rate into time per item. For example, 10^6 atoms at 20 ms per iteration
// report 20 ns per atom.
benchmark::Counter timePer(double count)
{
  return benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate
                                       | benchmark::Counter::kInvert);
}

void decadeSizes(benchmark::internal::Benchmark* bench)
{
  bench->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
}

void coldDecadeSizes(benchmark::internal::Benchmark* bench)
{
  decadeSizes(bench);
  // Iterations(1) leaves no warm-up run, and Setup calls startCold before the row runs.
  bench->Iterations(1)->Unit(benchmark::kMillisecond)->Setup(startCold);
}

void startCold(const benchmark::State&)
{
  // Frees the big blocks first, so that malloc_trim(0) then finds them in the heap and can return
  // free heap pages with no padding kept.
  releaseFreedBlocks();
  ::malloc_trim(0);
}

namespace {

long minorFaultsSoFar()
{
  // usage is zeroed first, so a failed getrusage reads as 0 faults. RUSAGE_SELF counts every
  // thread of the process, including those started by onFreshThread.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

} // namespace

MinorFaults::MinorFaults() : m_start(minorFaultsSoFar()) {}

void MinorFaults::report(benchmark::State& state, double atoms) const
{
  const double runs = static_cast<double>(state.iterations());
  // With no iterations the divisor falls back to atoms alone. For example, 2,000 faults over 10^4
  // atoms and 2 runs give 0.1 per atom.
  state.counters["faults_per_atom"] =
      static_cast<double>(minorFaultsSoFar() - m_start) / (atoms * (runs > 0 ? runs : 1.0));
}

std::filesystem::path scratchFile(const char* name)
{
  // The process id in the name keeps benchmark processes that run at once from sharing a file.
  return std::filesystem::temp_directory_path()
         / ("quillet-bench-" + std::to_string(::getpid()) + "-" + name);
}

std::vector<unsigned char> gradientPixels(int w, int h)
{
  // The size is computed in std::size_t before multiplying, so large pictures do not overflow int.
  std::vector<unsigned char> pixels(std::size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &pixels[(std::size_t(y) * w + x) * 3];
      // Because x < w, red runs from 0 up to at most 254, and green does the same with y. Blue
      // stays within 128 ± 100, which fits an unsigned char.
      p[0] = static_cast<unsigned char>(x * 255 / w);
      p[1] = static_cast<unsigned char>(y * 255 / h);
      p[2] = static_cast<unsigned char>(128 + 100 * std::sin(x * 0.05) * std::cos(y * 0.07));
    }
  return pixels;
}

std::size_t encodeJpeg(const unsigned char* pixels, int w, int h, int quality,
                       unsigned char** out)
{
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned long size = 0;
  // With *out null, jpeg_mem_dest allocates the buffer itself, and size is filled in only when the
  // compression finishes.
  jpeg_mem_dest(&cinfo, out, &size);
  cinfo.image_width = JDIMENSION(w);
  cinfo.image_height = JDIMENSION(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The const_cast is needed because JSAMPROW is non-const, while libjpeg only reads the rows.
    // Rows go in one at a time, top first, as next_scanline advances.
    JSAMPROW row = const_cast<JSAMPROW>(pixels) + std::size_t(cinfo.next_scanline) * w * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return size;
}

std::filesystem::path writeGradientJpeg(const char* name, int w, int h, int quality)
{
  const std::filesystem::path file = scratchFile(name);
  const std::vector<unsigned char> pixels = gradientPixels(w, h);
  unsigned char* bytes = nullptr;
  const std::size_t size = encodeJpeg(pixels.data(), w, h, quality, &bytes);
  // If the file cannot be opened, nothing is written but the path is still returned; the encoded
  // bytes are freed either way.
  std::FILE* f = std::fopen(file.c_str(), "wb");
  if (f) {
    std::fwrite(bytes, 1, size, f);
    std::fclose(f);
  }
  std::free(bytes);
  return file;
}

} // namespace tarvek::bench
