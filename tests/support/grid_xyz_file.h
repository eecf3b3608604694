// An XYZ file of carbon atoms on a cubic grid, the large import of the gl test and its benchmark.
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

// Writes side^3 carbon atoms kGridSpacing Å apart as an XYZ file (title
// "grid", CR LF lines, coordinates with two decimals, x slowest).
inline void writeGridXyz(const std::string& path, int side = kGridSide)
{
  const auto atoms = static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * static_cast<std::size_t>(side);
  std::string text = std::to_string(atoms) + "\r\ngrid\r\n";
  text.reserve(atoms * 24);
  char number[32];
  const auto put = [&](double v) {
    const auto end = std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, 2).ptr;
    text.push_back(' ');
    text.append(number, end);
  };
  for (int i = 0; i < side; ++i)
    for (int j = 0; j < side; ++j)
      for (int k = 0; k < side; ++k) {
        text += "C";
        put(kGridSpacing * i);
        put(kGridSpacing * j);
        put(kGridSpacing * k);
        text += "\r\n";
      }
  std::ofstream(path, std::ios::binary) << text;
}

} // namespace tarvek::test
