// What the fuzzers found, each kept as the smallest input that showed it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "engine/formats/readers.h"
#include "reliability/child_process.h"
#include "settings/reg_file.h"

namespace zorel {
namespace {

std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A run of hex digits in hex data overflowed the byte being read (undefined
// behaviour that the sanitizer build stops on) before it was refused.
TEST(FuzzFindings, LongHexDigitRunsAreRefusedWithoutOverflow) {
  for (const std::string& digits : {std::string("0009ffffffff"), std::string(40, 'f')}) {
    SCOPED_TRACE(digits);
    const std::string text =
        "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
        "\"Long\"=hex:00," +
        digits + "\r\n";
    EXPECT_THROW(ParseRegFile(Bytes(text), "settings.reg"), Error);
  }
}

// 78 bytes: a 32 x 32 PNG whose second chunk, sPLT, declares 0x7C000001
// bytes. libpng allocated and cleared the declared length before reading it:
// 2 GB and 8 s for a file that can only end in "data ends early".
TEST(FuzzFindings, PngChunkPastTheEndCostsNothing) {
  const std::vector<std::uint8_t> file = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49,
      0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x20, 0x08, 0x02,
      0x00, 0x00, 0x00, 0xfc, 0x18, 0xed, 0xa3, 0x7c, 0x00, 0x00, 0x01, 0x73, 0x50,
      0x4c, 0x54, 0x45, 0x48, 0x89, 0x63, 0x60, 0x50, 0xf5, 0xca, 0x9f, 0xb2, 0xf3,
      0x1e, 0xb3, 0x86, 0x0a, 0x49, 0x44, 0x41, 0x54, 0x60, 0x00, 0x00, 0x3d, 0x0f,
      0xd9, 0xb4, 0x03, 0x4a, 0x67, 0x05, 0x47, 0x5f, 0xf1, 0x9b, 0x44, 0x16, 0x8c};
  testing::ChildLimits limits;
  limits.addressSpaceBytes = std::size_t{8} << 30;  // room for the old behaviour to show
  const testing::ChildOutcome outcome = testing::RunInChild(
      [&] {
        Raster picture;
        const LoadStatus status = ReadPng(file, picture);
        return status.raised && picture.Empty() ? 0 : 1;
      },
      limits);
  EXPECT_TRUE(outcome.Clean()) << outcome.Describe();
  EXPECT_LT(outcome.maxRssKib, std::size_t{256} << 10) << outcome.Describe();
}

}  // namespace
}  // namespace zorel
