// JPEG files for the picture budget: one of endless scans written byte by byte, one as large as the budget allows.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace tarvek::test {

// An 8 x 8 grey progressive JPEG whose one DC scan comes `scans` times, each
// scan 11 bytes: every decoder that takes each scan goes over the picture
// again for each.
inline std::string jpegOfScans(int scans)
{
  std::string bytes("\xFF\xD8", 2);
  // A quantisation table of ones.
  bytes += std::string("\xFF\xDB\x00\x43\x00", 5) + std::string(64, '\x01');
  // Progressive frame: 8 bits, 8 x 8, one component.
  bytes += std::string("\xFF\xC2\x00\x0B\x08\x00\x08\x00\x08\x01\x01\x11\x00", 13);
  // A DC table whose only code, "0", stands for a difference of 0.
  bytes += std::string("\xFF\xC4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
  // The DC scan: a difference of 0, padded with ones.
  const std::string scan("\xFF\xDA\x00\x08\x01\x01\x00\x00\x00\x00\x7F", 11);
  for (int i = 0; i < scans; ++i)
    bytes += scan;
  return bytes + std::string("\xFF\xD9", 2);
}

// Writes a width x height progressive colour JPEG with full-size chroma
// (4:4:4, the most coefficients a decoder keeps for three components): a
// smooth gradient, so the file stays small. False when it cannot be written.
inline bool writeProgressiveJpeg(const std::string& path, int width, int height)
{
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr)
    return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, out);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 75, TRUE);
  for (int c = 0; c < 3; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  jpeg_simple_progression(&cinfo);
  cinfo.optimize_coding = TRUE;
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < width; ++x) {
      row[3 * x] = static_cast<JSAMPLE>(x * 255 / width);
      row[3 * x + 1] = static_cast<JSAMPLE>(y * 255 / height);
      row[3 * x + 2] = 128;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return std::fclose(out) == 0;
}

} // namespace tarvek::test
