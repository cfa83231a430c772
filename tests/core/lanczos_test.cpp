/*
 * Pins the exact output of ResampleLanczos3. Generated pictures are resampled and their MD5
 * compared with a table, which catches any changed byte but not its cause; the smaller tests then
 * check one line worked by hand, the division and rounding rules, and two properties that hold at
 * any size: a constant picture stays constant, and a picture already at its target size comes back
 * unchanged.
 */
#include "engine/resample/lanczos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/resample/lanczos_weights.h"
#include "support/corpus.h"
#include "support/md5.h"

namespace zorel {
namespace {

// The generated pictures of resample.tsv, all arithmetic on non-negative integers.
std::uint8_t GreyPattern(unsigned x, unsigned y) {
  // Unsigned arithmetic gives the same value on each platform. At (3, 2): 111 + 182 + 6 * 13 =
  // 371, and 371 mod 256 = 115. Changing the formula invalidates the hashes in the table.
  return static_cast<std::uint8_t>((x * 37 + y * 91 + ((x * y) % 7) * 13) % 256);
}

GrayRaster GreyPicture(int w, int h) {
  GrayRaster g(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      g.SetPixel(x, y, GreyPattern(static_cast<unsigned>(x), static_cast<unsigned>(y)));
  return g;
}

// Each channel follows its own formula, so swapped or mixed channels change the hash. At (3, 2)
// the colour is (115, 53, 3).
Raster RgbPicture(int w, int h) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned ux = static_cast<unsigned>(x);
      const unsigned uy = static_cast<unsigned>(y);
      r.SetPixel(x, y,
                 MakeColor(GreyPattern(ux, uy),
                           static_cast<std::uint8_t>((ux * 11 + uy * 5 * ((ux + uy) % 3)) % 256),
                           static_cast<std::uint8_t>(((ux ^ uy) * 3) % 256)));
    }
  }
  return r;
}

TEST(Lanczos3, MatchesTheResampleTable) {
  const std::string dir = testing::TestdataDir();
  std::ifstream in(dir + "/resample.tsv");
  // An empty directory is tested as well, since the path would then be "/resample.tsv" at the file
  // system root.
  if (dir.empty() || !in) return testing::MissingTestdata("resample.tsv not available");
  std::string line;
  std::getline(in, line);  // header
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream fields(line);
    std::string kind, md5;
    int sw = 0, sh = 0, dw = 0, dh = 0;
    fields >> kind >> sw >> sh >> dw >> dh >> md5;
    SCOPED_TRACE(line);
    std::vector<std::uint8_t> bytes;
    if (kind == "grey") {
      const GrayRaster out = ResampleLanczos3(GreyPicture(sw, sh), dw, dh);
      ASSERT_EQ(out.Width(), dw);
      ASSERT_EQ(out.Height(), dh);
      bytes.assign(out.Data().begin(), out.Data().end());
    } else {
      // A kind other than grey or rgb stops the test instead of being hashed as a colour picture.
      ASSERT_EQ(kind, "rgb");
      const Raster out = ResampleLanczos3(RgbPicture(sw, sh), dw, dh);
      ASSERT_EQ(out.Width(), dw);
      ASSERT_EQ(out.Height(), dh);
      bytes.assign(out.Data().begin(), out.Data().end());
    }
    EXPECT_EQ(testing::Md5Hex(bytes), md5);
    ++rows;
  }
  // A table with nothing after its header would otherwise pass without a single comparison.
  EXPECT_GT(rows, 0);
}

// Worked by hand for 2 -> 3: s = (3 - 1) / (2 - 1) = 2, so target 1 sits at
// c = 0.5 and j runs from -3 to 4. L(±0.5) = 6/π² = 0.6079 -> 156,
// L(±1.5) = -4/(3π²) = -0.1351 -> -35, L(±2.5) = 0.0243 -> 6, L(±3.5) = 0.
// Reflected: j = -2 -> 2 -> clamped 1, j = -1 -> 1, j = 2 -> 1, j = 3 -> 0.
// Σw = 254; Σw·p = (6 - 35 + 156 - 35) * 255 = 23460; 23460 div 254 = 92.
// Targets 0 and 2 land on source pixels: L(0) = 1 and L(k) rounds to 0.
TEST(Lanczos3, TwoPixelLineToThreeByHand) {
  GrayRaster line(2, 1);
  line.SetPixel(1, 0, 255);
  const GrayRaster out = ResampleLanczos3(line, 3, 1);
  EXPECT_EQ(std::vector<std::uint8_t>(out.Data().begin(), out.Data().end()),
            (std::vector<std::uint8_t>{0, 92, 255}));

  const ResampleAxis axis = BuildResampleAxis(2, 3);
  EXPECT_EQ(axis.taps[1].weightSum, 254);
  // Weights that round to 0 are dropped at the ends of the range, so a target lying on a source
  // pixel keeps a single tap.
  EXPECT_EQ(axis.taps[0].count, 1);
  EXPECT_EQ(axis.taps[2].count, 1);
}

// Negative sums are truncated toward zero, then clamped; a zero weight sum
// divides by 256.
TEST(Lanczos3, SampleDivision) {
  EXPECT_EQ(ResampledSample(23460, 254), 92);
  // -300 / 254 is cut to -1 and clamped to 0; 300 is clamped to 255; with a zero sum 1000 / 256 =
  // 3.9 is cut to 3.
  EXPECT_EQ(ResampledSample(-300, 254), 0);
  EXPECT_EQ(ResampledSample(254 * 300, 254), 255);
  EXPECT_EQ(ResampledSample(1000, 0), 3);
  EXPECT_EQ(ResampledSample(-1000, 0), 0);
}

// Rounding halves away from zero would give 3 and -3 for 2.5 and -2.5. The value -34.58 is 256 *
// L(±1.5) from the line worked by hand, giving its weight of -35.
TEST(Lanczos3, RoundsHalvesToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2.0);
  EXPECT_EQ(RoundHalfEven(3.5), 4.0);
  EXPECT_EQ(RoundHalfEven(-2.5), -2.0);
  EXPECT_EQ(RoundHalfEven(-34.58), -35.0);
  EXPECT_EQ(RoundHalfEven(155.4), 155.0);
}

// Holds because the sum is divided by the actual weight sum: with Σw = 254 the value 255 gives 254
// * 255 / 254 = 255, while a fixed 256 would give 253, and would turn the value 1 into 0.
TEST(Lanczos3, ConstantPictureStaysConstant) {
  const std::pair<int, int> sizes[][2] = {
      {{64, 64}, {128, 128}}, {{64, 64}, {512, 512}},   {{64, 64}, {4096, 64}},
      {{64, 64}, {100, 37}},  {{64, 64}, {128, 32}},    {{64, 64}, {32, 128}},
      {{64, 64}, {16, 1024}}, {{128, 128}, {256, 64}},  {{128, 128}, {64, 64}},
      {{300, 200}, {64, 64}}, {{300, 200}, {128, 128}}, {{200, 300}, {64, 64}},
      {{1000, 10}, {64, 64}}, {{1, 1}, {5, 3}},
  };
  for (const auto& [from, to] : sizes) {
    for (const std::uint8_t v : {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{255}}) {
      SCOPED_TRACE(std::to_string(from.first) + "x" + std::to_string(from.second) + " -> " +
                   std::to_string(to.first) + "x" + std::to_string(to.second) + " value " +
                   std::to_string(v));
      const GrayRaster grey =
          ResampleLanczos3(GrayRaster(from.first, from.second, v), to.first, to.second);
      EXPECT_EQ(grey, GrayRaster(to.first, to.second, v));
    }
    Raster colour(from.first, from.second);
    // Three different channel values, so a mix-up between channels cannot pass unnoticed.
    colour.FillRect(0, 0, from.first, from.second, MakeColor(200, 7, 255));
    Raster expected(to.first, to.second);
    expected.FillRect(0, 0, to.first, to.second, MakeColor(200, 7, 255));
    EXPECT_TRUE(ResampleLanczos3(colour, to.first, to.second).SamePixels(expected));
  }
}

TEST(Lanczos3, PictureAtTargetSizeIsUntouched) {
  const Raster colour = RgbPicture(300, 200);
  EXPECT_TRUE(ResampleLanczos3(colour, 300, 200).SamePixels(colour));
  // A single row covers the axis of length 1, where (1 - 1) / (1 - 1) gives no usable step.
  const GrayRaster grey = GreyPicture(7, 1);
  EXPECT_EQ(ResampleLanczos3(grey, 7, 1), grey);
}

}  // namespace
}  // namespace zorel
