#include "imagefiles/raster.h"

#include <gtest/gtest.h>

#include "imagefiles/image_format.h"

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

}  // namespace
}  // namespace zorel
