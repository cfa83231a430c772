#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/resample/lanczos.h"
#include "engine/resample/lanczos_division.h"
#include "engine/resample/lanczos_reference.h"
#include "engine/resample/lanczos_weights.h"

namespace zorel {
namespace {

struct Size {
  int width = 0;
  int height = 0;
};

std::string Describe(Size from, Size to, const char* picture) {
  return std::to_string(from.width) + "x" + std::to_string(from.height) + " -> " +
         std::to_string(to.width) + "x" + std::to_string(to.height) + " " + picture;
}

// Sample (x, y, channel) of each test picture. The 0/255 patterns drive the
// sums below zero and above 255·Σw, where the clamps decide.
enum class Pattern { kNoise, kChecker, kStripes, kDots };
constexpr const char* kPatternNames[] = {"noise", "checker", "stripes", "dots"};

std::uint8_t PatternSample(Pattern pattern, int x, int y, int channel, std::mt19937& rng) {
  switch (pattern) {
    case Pattern::kNoise:
      return static_cast<std::uint8_t>(rng() & 0xFF);
    case Pattern::kChecker:
      return ((x + y + channel) & 1) != 0 ? 255 : 0;
    case Pattern::kStripes:
      return (x % 3 == 0) != (y % 2 == 0) ? 255 : 0;
    case Pattern::kDots:
      return (x % 5 == 2 && y % 4 == 1) ? 255 : (channel == 1 ? 255 : 0);
  }
  return 0;
}

GrayRaster GreyPicture(Size size, Pattern pattern, std::mt19937& rng) {
  GrayRaster g(size.width, size.height);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) g.SetPixel(x, y, PatternSample(pattern, x, y, 0, rng));
  return g;
}

Raster RgbPicture(Size size, Pattern pattern, std::mt19937& rng) {
  Raster r(size.width, size.height);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      for (int c = 0; c < 3; ++c) r.Row(y)[x * 3 + c] = PatternSample(pattern, x, y, c, rng);
  return r;
}

// Large targets take the noise and the checkerboard only: the plain version
// is slow under the sanitizers.
void ExpectSameAsReference(Size from, Size to, bool grey, std::mt19937& rng) {
  const int patterns = 1LL * to.width * to.height > 70000 ? 2 : 4;
  for (int p = 0; p < patterns; ++p) {
    const Pattern pattern = static_cast<Pattern>(p);
    SCOPED_TRACE(Describe(from, to, kPatternNames[p]) + (grey ? " grey" : " rgb"));
    if (grey) {
      const GrayRaster src = GreyPicture(from, pattern, rng);
      const GrayRaster fast = ResampleLanczos3(src, to.width, to.height);
      ASSERT_EQ(fast, ResampleLanczos3Reference(src, to.width, to.height));
    } else {
      const Raster src = RgbPicture(from, pattern, rng);
      const Raster fast = ResampleLanczos3(src, to.width, to.height);
      ASSERT_TRUE(fast.SamePixels(ResampleLanczos3Reference(src, to.width, to.height)));
      EXPECT_EQ(fast.Bits(), src.Bits());
    }
  }
}

// Every multiply-shift quotient against the plain division where it can go
// wrong: the estimate only ever overshoots, and most at n = k·d - 1, so these
// points cover each divisor's whole numerator range.
TEST(Lanczos3Fast, ExactDivisionMatchesTheQuotientForEveryDivisor) {
  for (int d = 1; d <= kMaxExactDivisor; ++d) {
    const ExactDivision division = MakeExactDivision(d);
    for (int k = 0; k <= 257; ++k) {
      for (const int n : {k * d - 1, k * d, k * d + 1}) {
        if (DivideExact(n, division) != ResampledSample(n, d)) {
          FAIL() << n << " div " << d << ": " << int{DivideExact(n, division)} << " instead of "
                 << ResampledSample(n, d);
        }
      }
    }
    for (const int n : {-1, -d, -255 * d, INT32_MIN, INT32_MAX})
      ASSERT_EQ(DivideExact(n, division), ResampledSample(n, d)) << n << " div " << d;
  }
}

// The sizes the program resamples to: stamps to every product shape, a user
// stamp to the mask side, the mask to pictures kept at their own size, and
// lines too short to mirror.
TEST(Lanczos3Fast, SameBytesAsThePlainVersionAtTheProgramsSizes) {
  const Size kPairs[][2] = {
      {{64, 64}, {64, 64}},     {{64, 64}, {128, 128}},   {{64, 64}, {128, 32}},
      {{64, 64}, {32, 128}},    {{64, 64}, {256, 16}},    {{64, 64}, {16, 256}},
      {{64, 64}, {512, 8}},     {{64, 64}, {8, 512}},     {{128, 128}, {256, 64}},
      {{128, 128}, {64, 256}},  {{128, 128}, {512, 32}},  {{128, 128}, {32, 512}},
      {{128, 128}, {1024, 16}}, {{128, 128}, {16, 1024}}, {{128, 128}, {64, 64}},
      {{64, 64}, {100, 37}},    {{64, 64}, {512, 512}},   {{64, 64}, {1, 1}},
      {{300, 200}, {64, 64}},   {{300, 200}, {128, 128}}, {{200, 300}, {64, 64}},
      {{1000, 10}, {64, 64}},   {{1, 1}, {64, 64}},       {{1, 1}, {5, 3}},
      {{2, 1}, {3, 1}},         {{513, 1}, {2, 1}},       {{3, 2}, {1, 1}},
  };
  std::mt19937 rng(1234);
  for (const auto& [from, to] : kPairs) {
    ExpectSameAsReference(from, to, true, rng);
    ExpectSameAsReference(from, to, false, rng);
  }
}

// Large enough that both passes are split over the cores; 4096 x 4096 is
// the mask stretched over the largest pictures of the comparison.
TEST(Lanczos3Fast, SameBytesWhenSplitOverThreads) {
  std::mt19937 rng(99);
  const GrayRaster noise = GreyPicture({64, 64}, Pattern::kNoise, rng);
  EXPECT_EQ(ResampleLanczos3(noise, 4096, 4096), ResampleLanczos3Reference(noise, 4096, 4096));
  ExpectSameAsReference({64, 64}, {700, 500}, false, rng);
  ExpectSameAsReference({300, 2000}, {64, 64}, true, rng);
}

TEST(Lanczos3Fast, SameBytesAtRandomSizes) {
  std::mt19937 rng(20240607);
  std::uniform_int_distribution<int> source(1, 90);
  std::uniform_int_distribution<int> target(1, 300);
  for (int i = 0; i < 60; ++i) {
    const Size from{source(rng), source(rng)};
    const Size to{target(rng), target(rng)};
    ExpectSameAsReference(from, to, i % 2 == 0, rng);
  }
}

TEST(Lanczos3Fast, EmptySourceGivesBlackAndAlphaFollows) {
  const Raster none;
  const Raster black = ResampleLanczos3(none, 4, 3);
  EXPECT_TRUE(black.SamePixels(Raster(4, 3)));
  EXPECT_TRUE(ResampleLanczos3(GrayRaster(), 2, 2) == GrayRaster(2, 2));
  EXPECT_TRUE(ResampleLanczos3(GrayRaster(5, 5, 9), 0, 7).Empty());

  std::mt19937 rng(5);
  Raster withAlpha = RgbPicture({20, 12}, Pattern::kNoise, rng);
  withAlpha.AttachAlpha(GreyPicture({20, 12}, Pattern::kChecker, rng));
  const Raster fast = ResampleLanczos3(withAlpha, 33, 7);
  const Raster plain = ResampleLanczos3Reference(withAlpha, 33, 7);
  ASSERT_TRUE(fast.HasAlpha());
  EXPECT_EQ(*fast.Alpha(), *plain.Alpha());
}

}  // namespace
}  // namespace zorel
