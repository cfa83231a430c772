#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/readers.h"
#include "support/alloc_probe.h"
#include "support/encode_fixtures.h"

namespace zorel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::EncodeJpeg;
using testing::JpegOptions;

// An 8 x 8 block of one colour at quality 100 survives JPEG exactly, so the
// colour rules can be checked on exact values.
TEST(ReadJpeg, ComponentTable) {
  struct Case {
    const char* name;
    Bytes sample;  // one pixel, repeated over the block
    bool picture;
    Bytes rgb;
  };
  const Case cases[] = {
      {"grey", {77}, true, {77, 77, 77}},
      // Stored CMYK (Adobe, inverted): colour x black / 255, cut, not rounded
      // (201 x 128 / 255 = 100.9, 77 x 128 / 255 = 38.7, 3 x 128 / 255 = 1.5).
      {"CMYK", {201, 77, 3, 128}, true, {100, 38, 1}},
      {"CMYK, full black sample", {10, 20, 30, 255}, true, {10, 20, 30}},
      {"2 components", {1, 2}, false, {}},
      {"5 components", {1, 2, 3, 4, 5}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int components = static_cast<int>(c.sample.size());
    Bytes samples;
    for (int i = 0; i < 64; ++i) samples.insert(samples.end(), c.sample.begin(), c.sample.end());
    const Bytes jpeg =
        EncodeJpeg(JpegOptions().Size(8, 8).Components(components).Quality(100), samples);
    Raster raster(2, 2);
    const LoadStatus status = ReadJpeg(jpeg, raster);
    EXPECT_FALSE(status.raised);
    if (!c.picture) {
      EXPECT_EQ(raster.Width(), 2) << "a rejection leaves the raster untouched";
      continue;
    }
    ASSERT_TRUE(status.Ok()) << status.detail;
    ASSERT_EQ(raster.Width(), 8);
    EXPECT_EQ(raster.Bits(), 24);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        ASSERT_EQ(Bytes(raster.Row(y) + x * 3, raster.Row(y) + x * 3 + 3), c.rgb) << x << ", " << y;
      }
    }
  }
}

// Up to 100 scans are read; a file with more is refused before any row is
// decoded, because each scan is another pass over the whole picture.
TEST(ReadJpeg, ScanLimit) {
  const Bytes grey(16 * 16, 90);
  for (const int scans : {1, 64, 100, 101, 127}) {
    SCOPED_TRACE(scans);
    const Bytes jpeg =
        EncodeJpeg(JpegOptions().Size(16, 16).Components(1).Progressive(scans), grey);
    Raster raster;
    const LoadStatus status = ReadJpeg(jpeg, raster);
    EXPECT_FALSE(status.raised);
    EXPECT_EQ(status.Ok(), scans <= 100) << status.detail;
    EXPECT_EQ(raster.Width(), scans <= 100 ? 16 : 0);
  }
}

Bytes WithSize(Bytes jpeg, int width, int height) {
  for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // baseline frame header
      jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(height);
      jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no frame header";
  return jpeg;
}

// A tiny file whose header declares a huge picture is refused before a pixel
// is allocated; sizes libjpeg itself refuses are rejected like any header it
// cannot read.
TEST(ReadJpeg, HostileHeader) {
  const Bytes tiny = EncodeJpeg(JpegOptions().Size(8, 8), testing::GradientRgb(8, 8));
  struct Case {
    int width;
    int height;
    bool tooLarge;
  };
  const Case cases[] = {
      {65000, 65000, true}, {8193, 8193, true},
      {65500, 1025, true},  {65535, 16, false},  // over libjpeg's 65500
      {0, 16, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Raster raster;
    const testing::LargestAllocation probe;
    const LoadStatus status = ReadJpeg(WithSize(tiny, c.width, c.height), raster);
    EXPECT_LT(probe.Bytes(), std::size_t{1} << 20);
    EXPECT_EQ(status.raised, c.tooLarge);
    EXPECT_EQ(status.detail.rfind("picture too large: ", 0) == 0, c.tooLarge) << status.detail;
    EXPECT_TRUE(raster.Empty());
  }
}

// Every prefix and every damaged byte of a valid file must give a clean
// result under the sanitizers. A prefix gives nothing or the whole size (an
// end-of-image marker is inserted); the file without its own end-of-image
// marker is exactly the file.
TEST(ReadJpeg, TruncationAndByteFlipSweep) {
  const Bytes jpeg =
      EncodeJpeg(JpegOptions().Size(24, 17).Progressive(), testing::GradientRgb(24, 17));
  Raster whole;
  ASSERT_TRUE(ReadJpeg(jpeg, whole).Ok());
  for (std::size_t size = 0; size < jpeg.size(); ++size) {
    SCOPED_TRACE("prefix of " + std::to_string(size) + " bytes");
    Raster raster;
    const LoadStatus status = ReadJpeg(std::span(jpeg).first(size), raster);
    EXPECT_FALSE(status.raised);
    EXPECT_TRUE(raster.Empty() || (raster.Width() == 24 && raster.Height() == 17));
    if (size == jpeg.size() - 2) {
      EXPECT_TRUE(raster.SamePixels(whole));
    }
  }
  for (std::size_t at = 0; at < jpeg.size(); ++at) {
    for (const int mask : {0x01, 0x80, 0xFF}) {
      Bytes damaged = jpeg;
      damaged[at] ^= static_cast<std::uint8_t>(mask);
      Raster raster;
      const LoadStatus status = ReadJpeg(damaged, raster);
      if (status.raised) {
        EXPECT_EQ(status.detail.rfind("picture too large: ", 0), 0u) << "byte " << at;
      }
    }
  }
}

}  // namespace
}  // namespace zorel
