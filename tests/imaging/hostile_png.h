// PNG files written byte by byte, for headers no encoder writes.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tarvek::test {

// One PNG chunk: length, type, data and checksum.
inline std::string pngChunk(const std::string& type, const std::string& data)
{
  const auto bigEndian = [](std::uint32_t v) {
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes += static_cast<char>((v >> shift) & 0xff);
    return bytes;
  };
  const std::string body = type + data;
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return bigEndian(static_cast<std::uint32_t>(data.size())) + body
         + bigEndian(static_cast<std::uint32_t>(crc));
}

// A PNG whose header claims width x height over an empty image, with
// correct checksums so that the header itself reads.
inline std::string pngClaiming(std::uint32_t width, std::uint32_t height)
{
  std::string header;
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      header += static_cast<char>((v >> shift) & 0xff);
  header += std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header)
         + pngChunk("IDAT", std::string("\x78\x9c\x03\x00\x00\x00\x00\x01", 8))
         + pngChunk("IEND", "");
}

// The bytes deflated by zlib at its best compression.
inline std::string deflated(const std::string& bytes)
{
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<Bytef> out(size);
  compress2(out.data(), &size, reinterpret_cast<const Bytef*>(bytes.data()),
            static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
  return std::string(reinterpret_cast<const char*>(out.data()), size);
}

// A whole PNG of width x height black pixels, 8-bit grey unless told
// (colour type 2 is RGB, 4 grey with alpha, 6 RGBA), interlaced (Adam7) on
// request, deflated block by block so that no buffer of the picture's size
// is held.
inline std::string blackPng(std::uint32_t width, std::uint32_t height, int bitDepth = 8,
                            int colourType = 0, bool interlaced = false)
{
  std::string header;
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8)
      header += static_cast<char>((v >> shift) & 0xff);
  header += {static_cast<char>(bitDepth), static_cast<char>(colourType), '\0', '\0',
             static_cast<char>(interlaced ? 1 : 0)};
  const std::uint64_t samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  // The filtered rows of each pass (one pass when not interlaced): a filter
  // byte and the row's samples, all zero.
  struct Pass {
    std::uint32_t x0, y0, dx, dy;
  };
  const std::vector<Pass> passes =
      interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                     {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                 : std::vector<Pass>{{0, 0, 1, 1}};
  std::uint64_t total = 0;
  for (const Pass& p : passes) {
    const std::uint64_t columns = width > p.x0 ? (width - p.x0 + p.dx - 1) / p.dx : 0;
    const std::uint64_t rows = height > p.y0 ? (height - p.y0 + p.dy - 1) / p.dy : 0;
    if (columns > 0)
      total += rows * (1 + (columns * samples * static_cast<std::uint64_t>(bitDepth) + 7) / 8);
  }
  z_stream stream{};
  deflateInit(&stream, Z_BEST_SPEED);
  const std::vector<Bytef> zeros(64 * 1024, 0);
  std::vector<Bytef> out(64 * 1024);
  std::string data;
  for (std::uint64_t left = total;;) {
    const auto block = static_cast<uInt>(std::min<std::uint64_t>(left, zeros.size()));
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = block;
    left -= block;
    const int flush = left > 0 ? Z_NO_FLUSH : Z_FINISH;
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      deflate(&stream, flush);
      data.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (stream.avail_out == 0);
    if (left == 0)
      break;
  }
  deflateEnd(&stream);
  return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", data)
         + pngChunk("IEND", "");
}

// A 1 x 1 grey PNG carrying `count` zTXt chunks, each of which unpacks to
// `unpacked` bytes: small on disk, far larger once its text is read.
inline std::string pngWithTexts(int count, std::size_t unpacked)
{
  const std::string one = blackPng(1, 1);
  const std::string text =
      pngChunk("zTXt", std::string("Comment\0\0", 9) + deflated(std::string(unpacked, 'a')));
  std::string texts;
  for (int i = 0; i < count; ++i)
    texts += text;
  // After the signature and the header chunk.
  return one.substr(0, 33) + texts + one.substr(33);
}

} // namespace tarvek::test
