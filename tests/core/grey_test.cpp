/*
 * Checks the conversion of colours to grey on single pixels, and that a ProtectionMask kept in one
 * form, grey or colour, can be read in the other.
 */
#include "engine/product/grey.h"

#include <gtest/gtest.h>

#include "engine/product/mask.h"

namespace zorel {
namespace {

TEST(Grey, PureColours) {
  struct Case {
    const char* name;
    Color colour;
    std::uint8_t grey;
  };
  // The three primaries give 53 + 181 + 20 = 254 while white must give 255, so a sum of channels
  // each rounded down first would fail here.
  const Case cases[] = {
      {"white", MakeColor(255, 255, 255), 255}, {"red", MakeColor(255, 0, 0), 53},
      {"green", MakeColor(0, 255, 0), 181},     {"blue", MakeColor(0, 0, 255), 20},
      {"black", MakeColor(0, 0, 0), 0},
  };
  Raster picture(5, 1);
  for (int i = 0; i < 5; ++i) picture.SetPixel(i, 0, cases[i].colour);
  const GrayRaster grey = ConvertToGray(picture);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(grey.Pixel(i, 0), cases[i].grey);
  }
}

TEST(Grey, GreyPixelsKeepTheirValue) {
  for (int v = 0; v < 256; ++v) {
    const auto b = static_cast<std::uint8_t>(v);
    EXPECT_EQ(GreyOf(b, b, b), b);
  }
}

TEST(ProtectionMask, ViewsAsPictureAndAsGrey) {
  ProtectionMask grey;
  grey.grey = GrayRaster(2, 1, 77);
  const Raster picture = grey.AsPicture();
  EXPECT_EQ(picture.Pixel(1, 0), MakeColor(77, 77, 77));
  EXPECT_EQ(grey.AsGrey(), grey.grey);

  // With the colour flag set the picture is the source, and its green must turn into the same 181
  // as above.
  ProtectionMask colour;
  colour.colour = true;
  colour.picture.Reset(1, 1);
  colour.picture.SetPixel(0, 0, MakeColor(0, 255, 0));
  EXPECT_EQ(colour.AsGrey().Pixel(0, 0), 181);
  EXPECT_TRUE(colour.AsPicture().SamePixels(colour.picture));
}

}  // namespace
}  // namespace zorel
