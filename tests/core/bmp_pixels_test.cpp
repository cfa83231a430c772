// How each stored pixel becomes 8-bit R, G, B: bit fields, colour tables,
// header forms and rows the file does not hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bmp_fixture.h"
#include "engine/formats/readers.h"

namespace zorel {
namespace {

using testing::BmpBytes;
using Bytes = std::vector<std::uint8_t>;

// Black is also the colour expected for indices past a table and for pixels the file does not
// hold.
constexpr Color kBlack = MakeColor(0, 0, 0);
constexpr Color kWhite = MakeColor(255, 255, 255);
constexpr Color kRed = MakeColor(255, 0, 0);
constexpr Color kBlue = MakeColor(0, 0, 255);
// Twelve different channel values, none of them 0, so swapped channels, a wrong entry or a missing
// pixel all show in a comparison.
constexpr Color kC0 = MakeColor(10, 20, 30);
constexpr Color kC1 = MakeColor(40, 50, 60);
constexpr Color kC2 = MakeColor(70, 80, 90);
constexpr Color kC3 = MakeColor(100, 110, 120);

// Entry i is the grey of value i, so a decoded pixel shows directly which index was read. The
// counter is an int because an 8-bit one would wrap at 255 and never reach 256.
std::vector<Color> Grays() {
  std::vector<Color> table;
  for (int i = 0; i < 256; ++i) {
    const auto g = static_cast<std::uint8_t>(i);
    table.push_back(MakeColor(g, g, g));
  }
  return table;
}
constexpr Color Gray(std::uint8_t g) {
  return MakeColor(g, g, g);
}

// Top-down, each row left to right.
std::vector<Color> PixelsOf(const Raster& r) {
  // Pixel (x, y) ends up at y * width + x, the order in which the expected lists are written.
  std::vector<Color> out;
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) out.push_back(r.Pixel(x, y));
  }
  return out;
}

// A file and the picture it must decode to. No height is kept: with the width checked, the length
// of the pixel list settles it.
struct PixelCase {
  std::string name;
  Bytes file;
  int width;
  std::vector<Color> pixels;  // top-down
};

// The ASSERT leaves this function at the first file that does not load, so the cases after it in
// the same table are not run. A wrong width or pixel is reported and the loop goes on.
void CheckPixels(const std::vector<PixelCase>& cases) {
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    Raster r;
    const LoadStatus status = ReadBmp(c.file, r);
    ASSERT_TRUE(status.Ok()) << status.detail;
    EXPECT_EQ(r.Width(), c.width);
    EXPECT_EQ(PixelsOf(r), c.pixels);
  }
}

// Cuts a file already built, so its header goes on stating the full sizes. n must not exceed the
// file's size, or the subtraction wraps.
Bytes CutLast(Bytes file, std::size_t n) {
  file.resize(file.size() - n);
  return file;
}

// A channel is the span from the lowest to the highest set bit of its mask. Its value is moved so
// that the span's top bit becomes bit 7: short channels get zeros below, long ones lose their low
// bits. Nothing is stretched, so a full 5-bit channel gives 31 << 3 = 248 and not 255.
TEST(BmpPixels, BitFields) {
  // Masks cut off by the end of the file read as 0. The pixel bytes here
  // are the red mask itself, so only the masks decide the colour.
  Bytes cutMasks = BmpBytes{}.Bits(32).BitFields(0xFF, 0xFF, 0).PixelOffset(54).Build();
  // Keeps the red mask and two of the green mask's four bytes. Offset 54 points the pixel at the
  // red mask's bytes FF 00 00 00, which gives red 255. The two bytes left of the green mask would
  // read as 0xFF too, so taking them for a mask would turn the pixel yellow.
  cutMasks.resize(14 + 40 + 4 + 2);

  // Pixels are little-endian. In the 4-bit case 5C 0A is 0x0A5C, so red is 0xC, green 0xA and blue
  // 0x5. In the 10-bit case the pixel is 0x3FF805FF: green 513 >> 2 = 128 and blue 511 >> 2 = 127,
  // where rounding would give 128. With the gap mask 0x0F0F, 0xF3F5 leaves 0x0305 in a span of 12
  // bits, and 0x305 >> 4 = 0x30.
  CheckPixels({
      {"5-6-5",
       BmpBytes{}.Bits(16).BitFields(0xF800, 0x07E0, 0x001F).Row({0xFF, 0xFF}).Build(),
       1,
       {MakeColor(248, 252, 248)}},
      {"4-bit masks in unusual order",
       BmpBytes{}.Bits(16).BitFields(0x000F, 0x0F00, 0x00F0).Row({0x5C, 0x0A}).Build(),
       1,
       {MakeColor(0xC0, 0xA0, 0x50)}},
      {"10-bit channels keep their top 8 bits, not rounded",
       BmpBytes{}
           .Bits(32)
           .BitFields(0x3FF00000, 0x000FFC00, 0x000003FF)
           .Row({0xFF, 0x05, 0xF8, 0x3F})
           .Build(),
       1,
       {MakeColor(255, 128, 127)}},
      {"a mask of 0 gives 0",
       BmpBytes{}.Bits(16).BitFields(0, 0x03E0, 0x001F).Row({0xFF, 0xFF}).Build(),
       1,
       {MakeColor(0, 248, 248)}},
      {"clear bits inside a mask read as 0 and count in its width",
       BmpBytes{}.Bits(16).BitFields(0x0F0F, 0, 0xF000).Row({0xF5, 0xF3}).Build(),
       1,
       {MakeColor(0x30, 0, 0xF0)}},
      {"1-bit masks",
       BmpBytes{}.Bits(16).BitFields(0x8000, 0x0001, 0x0002).Row({0x01, 0x80}).Build(),
       1,
       {MakeColor(128, 128, 0)}},
      {"16 bits without bit fields: 5-5-5, bit 15 ignored",
       BmpBytes{}.Size(2, 1).Bits(16).Row({0xFF, 0x7F, 0x00, 0x80}).Build(),
       2,
       {MakeColor(248, 248, 248), kBlack}},
      {"32 bits without bit fields: B, G, R, fourth byte ignored",
       BmpBytes{}.Bits(32).Row({0x10, 0x20, 0x30, 0x00}).Build(),
       1,
       {MakeColor(0x30, 0x20, 0x10)}},
      {"masks inside a 56-byte header",
       BmpBytes{}
           .HeaderSize(56)
           .Bits(32)
           .BitFields(0xFF, 0xFF00, 0xFF0000)
           .Row({1, 2, 3, 4})
           .Build(),
       1,
       {MakeColor(1, 2, 3)}},
      {"masks after a short header, then the colour table",
       BmpBytes{}
           .Bits(16)
           .BitFields(0xF800, 0x07E0, 0x001F)
           .Table({kRed, kBlue})
           .PixelOffset(0)
           .Row({0x00, 0xF8})
           .Build(),
       1,
       {MakeColor(248, 0, 0)}},
      {"masks cut off by the end of the file", cutMasks, 1, {kRed}},
  });
}

// In the 1-bit rows 0x40 is 01 followed by zeros, so the two pixels use indices 0 and 1; in the
// 2-bit row 0x1B is 00 01 10 11.
TEST(BmpPixels, ColourTables) {
  // Cases with a pixel offset of 0 make the reader work out where the pixels start from the header
  // and table lengths, so a wrong entry size or count would shift the colours. In the 18-byte
  // header two bytes of the compression field remain and hold 1; a reader that used them would
  // take the plain row for run-length data.
  CheckPixels({
      {"1-bit takes its table's colours",
       BmpBytes{}.Size(2, 1).Bits(1).Table({kRed, kBlue}).Row({0x40}).Build(),
       2,
       {kRed, kBlue}},
      {"1-bit white, black keeps the table's order",
       BmpBytes{}.Size(2, 1).Bits(1).Table({kWhite, kBlack}).Row({0x40}).Build(),
       2,
       {kWhite, kBlack}},
      {"1-bit index past a one-entry table is black",
       BmpBytes{}.Size(2, 1).Bits(1).Table({kRed}).Row({0x40}).Build(),
       2,
       {kRed, kBlack}},
      {"2-bit indices, most significant first",
       BmpBytes{}.Size(4, 1).Bits(2).Table({kC0, kC1, kC2, kC3}).Row({0x1B}).Build(),
       4,
       {kC0, kC1, kC2, kC3}},
      {"4-bit indices, high nibble first",
       BmpBytes{}.Size(3, 1).Bits(4).Table({kC0, kC1, kC2}).Row({0x12, 0x00}).Build(),
       3,
       {kC1, kC2, kC0}},
      {"8-bit index past the table is black",
       BmpBytes{}.Size(2, 1).Bits(8).Table({kC0, kC1}).Row({1, 7}).Build(),
       2,
       {kC1, kBlack}},
      {"12-byte header: 3-byte entries, pixels right after the table",
       BmpBytes{}
           .HeaderSize(12)
           .Size(2, 1)
           .Bits(1)
           .Table({kRed, kBlue})
           .PixelOffset(0)
           .Row({0x40})
           .Build(),
       2,
       {kRed, kBlue}},
      {"16-byte header: colours used absent, so a full table",
       BmpBytes{}
           .HeaderSize(16)
           .Size(2, 1)
           .Bits(8)
           .Table(Grays())
           .PixelOffset(0)
           .Row({3, 200})
           .Build(),
       2,
       {Gray(3), Gray(200)}},
      {"18-byte header: a compression field cut in two is 0",
       BmpBytes{}
           .HeaderSize(18)
           .Size(2, 1)
           .Bits(8)
           .Compression(1)
           .Table(Grays())
           .PixelOffset(0)
           .Row({3, 200})
           .Build(),
       2,
       {Gray(3), Gray(200)}},
      {"64-byte header: the table follows it",
       BmpBytes{}
           .HeaderSize(64)
           .Size(2, 1)
           .Bits(8)
           .Table({kC0, kC1})
           .PixelOffset(0)
           .Row({1, 0})
           .Build(),
       2,
       {kC1, kC0}},
  });
}

TEST(BmpPixels, RowsAndMissingData) {
  // Pixels the file does not hold are black, whatever entry 0 is.
  const Bytes cutIndexed =
      CutLast(BmpBytes{}.Size(3, 1).Bits(8).Table({kC0, kC1}).Row({1, 1, 1}).Build(), 3);
  // The six bytes are padded to 8 and then cut to 5: one whole pixel and two of the three bytes of
  // the next. The indexed row above keeps one of its four stored bytes.
  const Bytes cutTrueColour =
      CutLast(BmpBytes{}.Size(2, 1).Bits(24).Row({1, 2, 3, 4, 5, 6}).Build(), 3);
  // Stored bytes are B, G, R, so {1, 2, 3} becomes (3, 2, 1). It is the first row stored and
  // therefore the lower one, listed last.
  CheckPixels({
      {"24-bit rows padded to 4 bytes, bottom row first",
       BmpBytes{}.Size(1, 2).Row({1, 2, 3}).Row({4, 5, 6}).Build(),
       1,
       {MakeColor(6, 5, 4), MakeColor(3, 2, 1)}},
      {"12-byte header rows are bottom-up",
       BmpBytes{}.HeaderSize(12).Size(1, 2).Row({1, 2, 3}).Row({4, 5, 6}).Build(),
       1,
       {MakeColor(6, 5, 4), MakeColor(3, 2, 1)}},
      {"indexed row cut short", cutIndexed, 3, {kC1, kBlack, kBlack}},
      {"true-colour pixel cut in two", cutTrueColour, 2, {MakeColor(3, 2, 1), kBlack}},
      {"pixel offset past the end",
       BmpBytes{}.Size(2, 1).PixelOffset(5000).Row({1, 2, 3}).Build(),
       2,
       {kBlack, kBlack}},
  });
}

// Builds the same picture twice, once stored from the bottom and once from the top, and expects
// equal rasters.
TEST(BmpPixels, NegativeHeightIsTheBottomUpTwinTurned) {
  const std::vector<Bytes> rows = {
      {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 0, 0, 1}};
  // An indexed and a true-colour depth. The grey table is also written at 24 bits, where the
  // stated pixel offset leads past it.
  for (const int bits : {8, 24}) {
    SCOPED_TRACE(bits);
    BmpBytes bottomUp = BmpBytes{}.Size(2, 3).Bits(static_cast<std::uint16_t>(bits)).Table(Grays());
    BmpBytes topDown = BmpBytes{}.Size(2, -3).Bits(static_cast<std::uint16_t>(bits)).Table(Grays());
    const auto row = [&](std::size_t i) {  // two pixels
      // Two pixels take 2 bytes at 8 bits and 6 bytes at 24, so the 8-bit picture uses just the
      // first two values of each row.
      return Bytes(rows[i].begin(), rows[i].begin() + 2 * bits / 8);
    };
    // Row appends to the stored data, so the order of these calls is the order in the file: 0, 1,
    // 2 for one picture and 2, 1, 0 for the other.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      bottomUp.Row(row(i));
      topDown.Row(row(rows.size() - 1 - i));
    }
    Raster a;
    Raster b;
    ASSERT_TRUE(ReadBmp(bottomUp.Build(), a).Ok());
    ASSERT_TRUE(ReadBmp(topDown.Build(), b).Ok());
    // The sign of the height gives the row order and must not reach the raster.
    EXPECT_EQ(b.Height(), 3);
    EXPECT_TRUE(a.SamePixels(b));
  }
}

// Read as a signed 16-bit number, 40000 would be -25536 and the file would be refused for its
// negative width. No rows are stored, since the size alone matters here.
TEST(BmpPixels, OldHeaderSizesAreUnsigned) {
  Raster r;
  const Bytes file = BmpBytes{}.HeaderSize(12).Size(40000, 1).Bits(1).Table({kC0, kC1}).Build();
  ASSERT_TRUE(ReadBmp(file, r).Ok());
  EXPECT_EQ(r.Width(), 40000);
  EXPECT_EQ(r.Height(), 1);
}

}  // namespace
}  // namespace zorel
