// Tests of the CRC-32 checksum: known values as hex and decimal text, files, empty and missing input.
#include "formats/crc32.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <zlib.h>

namespace tarvek::test {
namespace {

// One byte per char of the text, with no terminator added.
std::vector<std::uint8_t> bytesOf(const std::string& text)
{
  return {text.begin(), text.end()};
}

TEST(Crc32Test, knownValuesInEveryForm)
{
  const Crc32 crc;
  struct Case {
    std::string bytes;
    std::string hex;
    std::string decimal;
  };
  // Hex is eight lowercase digits, zero-padded. The decimal tail is the last eight digits of the
  // checksum taken as a signed 32-bit value, zero-padded. Example: "62" gives 0x0012d20a =
  // 1233418, so "01233418"; "123456789" gives 0xcbf43926, signed −873187034, so "73187034".
  const Case cases[] = {
      {"123456789", "cbf43926", "73187034"},
      {std::string(1, '\0'), "d202ef8d", "71559539"},
      {"a", "e8b7be43", "90611389"},
      {"62", "0012d20a", "01233418"},
      {"665", "00081566", "00529766"},
  };
  ScratchDir dir;
  for (const Case& c : cases) {
    EXPECT_EQ(crc.crc32Hex(bytesOf(c.bytes)), c.hex) << c.hex;
    EXPECT_EQ(crc.crc32DecimalTail(bytesOf(c.bytes)), c.decimal) << c.hex;
    const std::string file = dir.write("part", c.bytes).string();
    EXPECT_EQ(crc.fileCrc32Hex(file), c.hex);
  }
  const std::string file = dir.write("check", "123456789").string();
  // fileCrc32 returns the signed 32-bit value, not the hex text.
  EXPECT_EQ(crc.fileCrc32(file), -873187034);
}

TEST(Crc32Test, emptyAndMissingFilesAndEmptyArrays)
{
  const Crc32 crc;
  ScratchDir dir;
  const std::string empty = dir.write("empty", "").string();
  // An empty file reads as a single zero byte, so its checksum equals that of the "\0" case above.
  EXPECT_EQ(crc.getFileBytes(empty), std::vector<std::uint8_t>{0});
  EXPECT_EQ(crc.fileCrc32Hex(empty), "d202ef8d");
  const std::string missing = dir.file("missing").string();
  // A missing file reads as no bytes. Every checksum form then gives nullopt, as it does for a
  // folder or an empty array.
  EXPECT_TRUE(crc.getFileBytes(missing).empty());
  EXPECT_EQ(crc.fileCrc32(missing), std::nullopt);
  EXPECT_EQ(crc.fileCrc32Hex(missing), std::nullopt);
  EXPECT_EQ(crc.fileCrc32Hex(dir.path().string()), std::nullopt);
  EXPECT_EQ(crc.crc32Hex({}), std::nullopt);
  EXPECT_EQ(crc.crc32DecimalTail({}), std::nullopt);
}

TEST(Crc32Test, randomBuffersMatchZlib)
{
  const Crc32 crc;
  // The seed is fixed, so every run checks the same bytes; each draw keeps only its low eight
  // bits.
  std::mt19937 random(12);
  ScratchDir dir;
  for (const std::size_t size : {1u, 2u, 3u, 255u, 4096u, 100000u}) {
    std::vector<std::uint8_t> bytes(size);
    for (auto& b : bytes)
      b = static_cast<std::uint8_t>(random());
    // zlib's crc32, started from its own initial value, is the reference. The sizes run from
    // single bytes up to 100000.
    const auto expected = static_cast<std::uint32_t>(
        crc32(crc32(0L, Z_NULL, 0), bytes.data(), static_cast<uInt>(bytes.size())));
    const std::string file = dir.write("random", std::string(bytes.begin(), bytes.end())).string();
    EXPECT_EQ(crc.fileCrc32(file), static_cast<std::int32_t>(expected)) << size;
    EXPECT_EQ(crc.crc32Hex(bytes), crc.fileCrc32Hex(file)) << size;
  }
}

} // namespace
} // namespace tarvek::test
