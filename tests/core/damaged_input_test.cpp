// A file that holds less of its picture than its header promises still
// converts, as it always has, but the result says what was made up.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/bmp_fixture.h"
#include "engine/convert.h"
#include "support/encode_fixtures.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// A 64 x 64 24-bit BMP, bottom row first, of one grey.
std::vector<std::uint8_t> GreyBmp() {
  testing::BmpBytes bmp;
  bmp.Size(64, 64).Bits(24);
  for (int y = 0; y < 64; ++y) bmp.Row(std::vector<std::uint8_t>(64 * 3, 90));
  return bmp.Build();
}

// An RLE8 BMP of 64 x 64: `rows` rows of one run each, then the end marker
// unless `cut`.
std::vector<std::uint8_t> RleBmp(int rows, bool cut) {
  std::vector<std::uint8_t> data;
  for (int y = 0; y < rows; ++y) data.insert(data.end(), {64, 1, 0, 0});
  if (!cut) data.insert(data.end(), {0, 1});
  testing::BmpBytes bmp;
  bmp.Size(64, 64).Bits(8).Compression(1).Table({MakeColor(0, 0, 0), MakeColor(80, 90, 100)});
  return bmp.Data(data).Build();
}

TEST(DamagedInput, IsConvertedAndSaysWhatWasInvented) {
  const std::vector<std::uint8_t> tga = testing::PlainTga(testing::NoisePicture(64, 64, 5));
  const std::vector<std::uint8_t> bmp = GreyBmp();
  const std::vector<std::uint8_t> jpeg = testing::EncodeJpeg(
      testing::JpegOptions().Size(64, 64).Quality(95), testing::GradientRgb(64, 64));
  const std::vector<std::uint8_t> progressive = testing::EncodeJpeg(
      testing::JpegOptions().Size(64, 64).Quality(95).Progressive(), testing::GradientRgb(64, 64));
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string damage;  // "" for a whole file; a prefix for JPEG
  };
  const Case cases[] = {
      {"whole.tga", tga, ""},
      {"whole.bmp", bmp, ""},
      {"whole.jpg", jpeg, ""},
      {"whole-progressive.jpg", progressive, ""},
      // 18-byte header, then 40 whole rows of 192 bytes and a part of one.
      {"cut.tga", Cut(tga, 18 + 40 * 192 + 100),
       "the picture ends early (rows 40 of 64 decoded); its shape below is invented"},
      // Stored bottom-up: the rows that are missing are the top ones.
      {"cut.bmp", Cut(bmp, 54 + 10 * 192 + 5),
       "the picture ends early (rows 10 of 64 decoded); its shape above is invented"},
      // Run-length data may leave rows to the background on purpose, not run out.
      {"whole-rle.bmp", RleBmp(20, false), ""},
      {"cut-rle.bmp", RleBmp(20, true),
       "the picture ends early (rows 20 of 64 decoded); its shape above is invented"},
      {"cut.jpg", Cut(jpeg, jpeg.size() / 2), "the picture ends early (rows "},
      {"cut-progressive.jpg", Cut(progressive, progressive.size() * 6 / 10),
       "the picture ends early (rows "},
  };
  const Conversion conversion =
      testing::ConversionFor(OutputSize::kTwoPerStep, Protection::kMeshTransparent,
                             std::make_shared<const ProtectionMask>(testing::BuiltInMask(
                                 OutputSize::kTwoPerStep, Protection::kMeshTransparent)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result result = Convert(Input(c.name, c.bytes), conversion);
    ASSERT_EQ(result.reason, "");
    EXPECT_FALSE(result.tga.empty());
    if (c.damage.empty()) {
      EXPECT_EQ(result.damage, "");
    } else {
      EXPECT_EQ(result.damage.rfind(c.damage, 0), 0u) << result.damage;
    }
  }
}

}  // namespace
}  // namespace zorel
