// CRC-32 of files and byte arrays, from a table built once, with its hexadecimal and decimal texts.
#include "formats/crc32.h"

#include "runtime/file_util.h"

namespace tarvek {

namespace {

// Pads the text on the left with zeros and keeps its last eight characters: "123" gives
// "00000123", while a longer text such as "-1234567890" keeps only "34567890".
std::string lastEight(const std::string& text)
{
  const std::string padded = "00000000" + text;
  return padded.substr(padded.size() - 8);
}

// Reads the value as its unsigned bits and fills the eight digits from the right, one nibble each,
// so -1 gives "ffffffff" and 255 gives "000000ff".
std::string hexText(std::int32_t value)
{
  static constexpr char digits[] = "0123456789abcdef";
  auto v = static_cast<std::uint32_t>(value);
  std::string text(8, '0');
  for (int i = 7; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = digits[v & 15u];
    v >>= 4;
  }
  return text;
}

} // namespace

Crc32::Crc32()
{
  // Each entry is its byte after eight shift-and-xor steps, which lets checksum take a whole byte
  // per table lookup.
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    crcTable[n] = c;
  }
}

std::optional<std::int32_t> Crc32::checksum(const std::vector<std::uint8_t>& bytes) const
{
  // Only a missing or unreadable file reaches this with no bytes, because getFileBytes turns an
  // empty file into {0}.
  if (bytes.empty())
    return std::nullopt;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes)
    crc = (crc >> 8) ^ crcTable[(crc ^ b) & 0xFFu];
  return static_cast<std::int32_t>(~crc);
}

std::optional<std::int32_t> Crc32::fileCrc32(const std::string& fileName) const
{
  return checksum(getFileBytes(fileName));
}

std::optional<std::string> Crc32::fileCrc32Hex(const std::string& fileName) const
{
  const auto crc = fileCrc32(fileName);
  if (!crc)
    return std::nullopt;
  return hexText(*crc);
}

std::optional<std::string>
Crc32::crc32Hex(const std::vector<std::uint8_t>& bytes) const
{
  const auto crc = checksum(bytes);
  if (!crc)
    return std::nullopt;
  return hexText(*crc);
}

std::optional<std::string>
Crc32::crc32DecimalTail(const std::vector<std::uint8_t>& bytes) const
{
  const auto crc = checksum(bytes);
  if (!crc)
    return std::nullopt;
  return lastEight(std::to_string(*crc));
}

std::vector<std::uint8_t> Crc32::getFileBytes(const std::string& fileName) const
{
  std::string bytes;
  if (!readFileBytes(fileName, bytes))
    return {};
  // The one zero byte matches how the part library's stored checksums count an empty file; {}
  // above is kept for failure.
  if (bytes.empty())
    return {0};
  return {bytes.begin(), bytes.end()};
}

} // namespace tarvek
