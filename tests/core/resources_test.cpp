/*
 * Checks the pictures built into the program by reading their raw bytes from EmbeddedResource.
 * LoadStamp compares a stamp's length and BMP header with what its side calls for before it hands
 * out a Bitmap, and Bitmap::Rgb then indexes the pixels without checks of its own. A Bitmap with
 * side 0 means the length was wrong, and the tests skip it after the failure has been recorded.
 */
#include "embedded.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

namespace zorel {
namespace {

// Little-endian read from the top byte down: a 64-pixel stamp has 54 + 64 * 192 = 12342 bytes,
// stored as 0x36, 0x30, 0, 0. The caller has to make sure the bytes exist.
std::uint32_t Le(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

// The built-in stamps, read here by hand so that the test does not lean on the
// program's own BMP reader.
struct Bitmap {
  std::span<const std::uint8_t> bytes;
  int side = 0;

  std::array<int, 3> Rgb(int x, int y) const {
    // Rows are padded to a multiple of 4 bytes; for sides 64 and 128 the sums 192 and 384 are
    // multiples already.
    const std::size_t stride = (static_cast<std::size_t>(side) * 3 + 3) & ~std::size_t{3};
    const std::size_t at = 54 + static_cast<std::size_t>(side - 1 - y) * stride +
                           static_cast<std::size_t>(x) * 3;  // rows stored bottom-up
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

Bitmap LoadStamp(const std::string& name, int side) {
  SCOPED_TRACE(name);
  const std::span<const std::uint8_t> b = EmbeddedResource(name);
  const std::size_t stride = (static_cast<std::size_t>(side) * 3 + 3) & ~std::size_t{3};
  EXPECT_EQ(b.size(), 54 + stride * static_cast<std::size_t>(side));
  // A fatal gtest assertion cannot be used in a function that returns a value, so the length is
  // tested again to leave before any byte is read.
  if (b.size() != 54 + stride * static_cast<std::size_t>(side)) return {};
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(Le(b, 2, 4), b.size());                           // file length
  EXPECT_EQ(Le(b, 10, 4), 54u);                               // pixel data offset
  EXPECT_EQ(Le(b, 14, 4), 40u);                               // BITMAPINFOHEADER
  EXPECT_EQ(Le(b, 18, 4), static_cast<std::uint32_t>(side));  // width
  EXPECT_EQ(Le(b, 22, 4), static_cast<std::uint32_t>(side));  // height, bottom-up
  EXPECT_EQ(Le(b, 26, 2), 1u);                                // planes
  EXPECT_EQ(Le(b, 28, 2), 24u);                               // bits per pixel
  EXPECT_EQ(Le(b, 30, 4), 0u);                                // no compression
  return {b, side};
}

TEST(Resources, GreyStampsAreGreyWhiteOnBlackAndMatchTheColourOnes) {
  for (const int side : {64, 128}) {
    const std::string tag = side == 64 ? "064" : "128";
    SCOPED_TRACE(tag);
    const Bitmap grey = LoadStamp("ZOREL" + tag + "M", side);
    const Bitmap colour = LoadStamp("ZOREL" + tag + "C", side);
    if (grey.side == 0 || colour.side == 0) continue;
    int white = 0;
    int black = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const auto [r, g, b] = grey.Rgb(x, y);
        ASSERT_TRUE(r == g && g == b) << x << "," << y;
        white += r == 255;
        black += r == 0;
        // Both stamps show one design: fully white in one is white in the other.
        if (r == 255) {
          ASSERT_EQ(colour.Rgb(x, y), (std::array<int, 3>{255, 255, 255}));
        }
      }
    }
    EXPECT_EQ(grey.Rgb(0, 0)[0], 0);
    // For side 64 this asks for more than 819 white and 1365 black pixels; grey levels in between
    // count as neither.
    EXPECT_GT(white, side * side / 5);
    EXPECT_GT(black, side * side / 3);
  }
}

TEST(Resources, ColourStampsRunThroughTheHueCircleAlongTheDiagonal) {
  // Along the top row the hue goes red, magenta, blue, cyan; along the bottom
  // row cyan, green, yellow, red.
  struct Case {
    int third;
    bool bottom;
    std::array<int, 3> rgb;
  };
  // Each third of a row is 60 degrees of hue. The bottom row starts at the cyan where the top row
  // ended, so the two together make the full 360.
  const Case cases[] = {
      {0, false, {255, 0, 0}},   {1, false, {255, 0, 255}}, {2, false, {0, 0, 255}},
      {3, false, {0, 255, 255}}, {0, true, {0, 255, 255}},  {1, true, {0, 255, 0}},
      {2, true, {255, 255, 0}},  {3, true, {255, 0, 0}},
  };
  for (const int side : {64, 128}) {
    const Bitmap colour = LoadStamp(side == 64 ? "ZOREL064C" : "ZOREL128C", side);
    if (colour.side == 0) continue;
    for (const Case& c : cases) {
      // Adding 1 before dividing by 3 rounds to the nearest pixel: side 128 gives x = 0, 42, 85,
      // 127.
      const int x = (c.third * (side - 1) + 1) / 3;
      const int y = c.bottom ? side - 1 : 0;
      SCOPED_TRACE(std::to_string(side) + " at " + std::to_string(x) + "," + std::to_string(y));
      const std::array<int, 3> got = colour.Rgb(x, y);
      for (int i = 0; i < 3; ++i) EXPECT_LE(std::abs(got[i] - c.rgb[i]), 24) << "channel " << i;
    }
  }
}

TEST(Resources, EmblemIsA64PixelPng) {
  const std::span<const std::uint8_t> b = EmbeddedResource("emblem64");
  // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, CRC 4. Hence
  // the type at 12, width at 16 and height at 20.
  ASSERT_GE(b.size(), 33u);
  const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(b[i], kSignature[i]);
  EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "IHDR");
  const auto be32 = [&](std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
           std::uint32_t{b[at + 2]} << 8 | b[at + 3];
  };
  EXPECT_EQ(be32(16), 64u);
  EXPECT_EQ(be32(20), 64u);
  EXPECT_TRUE(EmbeddedResource("nonexistent").empty());
}

}  // namespace
}  // namespace zorel
