// XYZ files of carbon atoms on a cubic grid, the large imports of the gl tests and their benchmark.
#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

namespace tarvek::test {

// 120^3 atoms: every inner atom bonds to its six neighbours, 5.1 million
// bonds in all.
inline constexpr int kGridSide = 120;
inline constexpr std::int32_t kGridAtoms = kGridSide * kGridSide * kGridSide;
inline constexpr double kGridSpacing = 1.42;

// 112^3 atoms piled into a box of 0.01 Å: no two far enough apart to bond,
// each drawn sphere covering all the others.
inline constexpr int kDenseSide = 112;
inline constexpr std::int32_t kDenseAtoms = kDenseSide * kDenseSide * kDenseSide;
inline constexpr double kDenseSpacing = 0.01 / (kDenseSide - 1);

// Writes side^3 carbon atoms spacing Å apart as an XYZ file (title "grid",
// CR LF lines, coordinates with the given decimals, x slowest).
inline void writeGridXyz(const std::string& path, int side = kGridSide, double spacing = kGridSpacing,
                         int decimals = 2)
{
  const auto atoms = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  std::string text = std::to_string(atoms) + "\r\ngrid\r\n";
  text.reserve(atoms * 24);
  char number[32];
  const auto put = [&](double v) {
    const auto end = std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, decimals).ptr;
    text.push_back(' ');
    text.append(number, end);
  };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (int k = 0; k < side; ++k) {
        text += "C";
        put(spacing * i);
        put(spacing * j);
        put(spacing * k);
        text += "\r\n";
      }
  std::ofstream(path, std::ios::binary) << text;
}

// The dense file: kDenseAtoms atoms with four decimals, 32 MiB.
inline void writeDenseXyz(const std::string& path) { writeGridXyz(path, kDenseSide, kDenseSpacing, 4); }

} // namespace tarvek::test
