#include "engine/pixels/raster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formats/image_format.h"
#include "support/alloc_probe.h"

namespace zorel {
namespace {

TEST(Raster, FillRectIsClippedAndDrawCopiesAtOrigin) {
  Raster r(4, 3);
  r.FillRect(-2, 1, 2, 10, MakeColor(1, 2, 3));
  EXPECT_EQ(r.Pixel(0, 0), 0u);
  EXPECT_EQ(r.Pixel(1, 2), MakeColor(1, 2, 3));
  EXPECT_EQ(r.Pixel(2, 1), 0u);

  Raster small(2, 2);
  small.SetPixel(1, 1, MakeColor(9, 8, 7));
  r.Draw(small);
  EXPECT_EQ(r.Pixel(1, 1), MakeColor(9, 8, 7));
  EXPECT_EQ(r.Pixel(0, 2), MakeColor(1, 2, 3));
}

// Pixel memory is handed out without being written to: it must still read as
// black (or the fill asked for), also where a freed, dirtied block of the
// same size comes back. 1500 x 1500 takes the path for large buffers.
TEST(Raster, NewPixelsReadAsTheirFillInSmallAndLargeBuffers) {
  for (const int side : {3, 64, 1500}) {
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(std::to_string(side) + " round " + std::to_string(round));
      Raster picture(side, side);
      const auto& bytes = picture.Data();
      EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t v) { return v == 0; }));
      picture.FillRect(0, 0, side, side, MakeColor(255, 255, 255));

      GrayRaster grey(side, side, 7);
      const auto& levels = grey.Data();
      EXPECT_TRUE(std::all_of(levels.begin(), levels.end(), [](std::uint8_t v) { return v == 7; }));
      grey.Fill(0);
    }
  }
}

TEST(Raster, AllocationProbeSeesPixelMemory) {
  const testing::LargestAllocation probe;
  const Raster large(1024, 1024);
  EXPECT_GE(probe.Bytes(), std::size_t{3} << 20);
}

TEST(ImageFormat, ExtensionRule) {
  struct Case {
    const char* path;
    ImageFormat format;
  };
  const Case cases[] = {
      {"map.TGA", ImageFormat::kTga},        {"map.Targa", ImageFormat::kTga},
      {"a/b.pix", ImageFormat::kTga},        {"map.jpe", ImageFormat::kJpeg},
      {"x.JIF", ImageFormat::kJpeg},         {"map.dib", ImageFormat::kBmp},
      {"x.rle", ImageFormat::kBmp},          {"x.PNG", ImageFormat::kPng},
      {"maps.png/dome", ImageFormat::kNone}, {"dome", ImageFormat::kNone},
      {"dome.gif", ImageFormat::kNone},      {"dome.", ImageFormat::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FormatForPath(c.path), c.format);
  }
}

// The lists the front ends are given are the rule's own words.
TEST(ImageFormat, ExtensionListsFollowTheRule) {
  const std::vector<std::string_view> pictures = PictureExtensions();
  EXPECT_EQ(pictures.size(), 14u);
  for (const std::string_view ext : pictures) {
    SCOPED_TRACE(ext);
    EXPECT_NE(FormatForPath("map." + std::string(ext)), ImageFormat::kNone);
  }
  for (const std::string_view ext : StampExtensions()) {
    SCOPED_TRACE(ext);
    EXPECT_NE(std::find(pictures.begin(), pictures.end(), ext), pictures.end());
  }
}

}  // namespace
}  // namespace zorel
