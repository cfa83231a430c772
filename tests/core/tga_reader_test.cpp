/*
 * Feeds ReadTga small TGA files assembled in memory by TgaBytes, so that every expected pixel can
 * be worked out by hand from the bytes in the table. One test compares whole decoded pictures, the
 * next stores the same two rows in both orders, and the last checks refusals together with the
 * promise that a refused file leaves the caller's raster as it was. The colour constants and their
 * BGR_ macros tie the stored bytes to the expected pixels. Each case runs under its own trace, so
 * a failure names the table row it came from.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/tga_fixture.h"
#include "engine/formats/readers.h"

namespace zorel {
namespace {

using testing::TgaBytes;

// Also the colour expected wherever a file ends before supplying a pixel.
constexpr Color kBlack = MakeColor(0, 0, 0);
constexpr Color kWhite = MakeColor(255, 255, 255);
// Stored as B, G, R in the fixtures below.
constexpr Color kA = MakeColor(10, 20, 30);
constexpr Color kB = MakeColor(40, 50, 60);
constexpr Color kC = MakeColor(70, 80, 90);
constexpr Color kD = MakeColor(1, 2, 3);
constexpr Color kE = MakeColor(4, 5, 6);
constexpr Color kF = MakeColor(7, 8, 9);
// Each macro expands to three comma-separated bytes, so it can sit inside a braced byte list. It
// must mirror the constant of the same letter with the channels reversed: kA is (10, 20, 30), so
// BGR_A is 30, 20, 10. Change the two together, or the expected pixels no longer match the stored
// ones.
#define BGR_A 30, 20, 10
#define BGR_B 60, 50, 40
#define BGR_C 90, 80, 70
#define BGR_D 3, 2, 1
#define BGR_E 6, 5, 4
#define BGR_F 9, 8, 7

// Flattens the picture row by row from y = 0, so pixel (x, y) lands at index y * Width() + x. In a
// picture three pixels wide, index 3 is therefore the first pixel of the second row.
std::vector<Color> PixelsOf(const Raster& r) {
  std::vector<Color> out;
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) out.push_back(r.Pixel(x, y));
  }
  return out;
}

// One file that must load and the exact picture it must give. The size is stated apart from the
// pixels because a 2 x 3 and a 3 x 2 picture can flatten to the same list.
struct DecodeCase {
  const char* name;
  std::vector<std::uint8_t> file;
  int width;
  int height;
  std::vector<Color> pixels;  // top row first
};

// In run-length data the low seven bits of a packet head hold the count less one, and the top bit
// marks a run. In the first run case 0x00 gives one pixel, 0x87 a run of eight and 0x02 three raw
// pixels: twelve in all, which fills 4 x 3 although the run crosses two row ends. A 1-bit row
// starts on a fresh byte and is read from the high bit down, so ten pixels take two bytes and the
// last six bits are ignored.
TEST(TgaReader, DecodesEachStoredForm) {
  // Sixteen-bit values are stored low byte first: 0x00, 0x7C is 0x7C00, whose top five colour bits
  // are 31, and 31 * 8 gives red 248. Where the map starts at 254 with four entries, only 254 and
  // 255 are replaced; indexes 253 and 0 still give their built-in colours, which shows that the
  // surplus entries do not wrap round to 0. Cases that set no descriptor store the bottom row
  // first, so their expected rows are in the reverse of the stored order.
  const DecodeCase cases[] = {
      {"1-bit: black and white, the colour map is stepped over and recolours nothing",
       TgaBytes{}
           .Size(10, 2)
           .Type(1)
           .Depth(1)
           .Map(1, 0, 2, 24, {0, 0, 255, 255, 0, 0})
           .Data({0b10100000, 0b01000000, 0xFF, 0xC0})
           .Bytes(),
       10,
       2,
       {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,  //
        kWhite, kBlack, kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite}},
      {"a run packet runs on into the next row",
       TgaBytes{}
           .Size(4, 3)
           .Type(10)
           .Descriptor(0x20)
           .Data({0x00, BGR_A, 0x87, BGR_B, 0x02, BGR_C, BGR_D, BGR_E})
           .Bytes(),
       4,
       3,
       {kA, kB, kB, kB, kB, kB, kB, kB, kB, kC, kD, kE}},
      {"a raw packet runs on into the next row",
       TgaBytes{}
           .Size(2, 2)
           .Type(10)
           .Descriptor(0x20)
           .Data({0x02, BGR_A, BGR_B, BGR_C, 0x80, BGR_D})
           .Bytes(),
       2,
       2,
       {kA, kB, kC, kD}},
      {"packets past the last pixel are cut",
       TgaBytes{}.Size(3, 1).Type(10).Data({0x01, BGR_A, BGR_B, 0x84, BGR_C}).Bytes(),
       3,
       1,
       {kA, kB, kC}},
      {"right to left, first row at the top",
       TgaBytes{}
           .Size(3, 2)
           .Descriptor(0x30)
           .Data({BGR_A, BGR_B, BGR_C, BGR_D, BGR_E, BGR_F})
           .Bytes(),
       3,
       2,
       {kC, kB, kA, kF, kE, kD}},
      {"right to left, first row at the bottom",
       TgaBytes{}
           .Size(3, 2)
           .Descriptor(0x10)
           .Data({BGR_A, BGR_B, BGR_C, BGR_D, BGR_E, BGR_F})
           .Bytes(),
       3,
       2,
       {kF, kE, kD, kC, kB, kA}},
      {"16-bit grey: low byte grey, high byte alpha",
       TgaBytes{}.Size(2, 1).Type(3).Depth(16).Data({0x40, 0x00, 0xC8, 0xFF}).Bytes(),
       2,
       1,
       {MakeColor(64, 64, 64), MakeColor(200, 200, 200)}},
      {"16-bit grey, run-length",
       TgaBytes{}.Size(2, 1).Type(11).Depth(16).Data({0x81, 0x40, 0x12}).Bytes(),
       2,
       1,
       {MakeColor(64, 64, 64), MakeColor(64, 64, 64)}},
      {"16-bit 5-5-5: each value times 8, bit 15 ignored",
       TgaBytes{}
           .Size(4, 1)
           .Depth(16)
           .Data({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0xFF})
           .Bytes(),
       4,
       1,
       {MakeColor(248, 0, 0), MakeColor(0, 248, 0), MakeColor(0, 0, 248),
        MakeColor(248, 248, 248)}},
      {"16-bit pixels of a colour-mapped type look nothing up",
       TgaBytes{}.Type(1).Depth(16).Map(1, 0, 1, 24, {1, 2, 3}).Data({0x00, 0x7C}).Bytes(),
       1,
       1,
       {MakeColor(248, 0, 0)}},
      {"map entries go from the first index; those past 255 are read and dropped",
       TgaBytes{}
           .Size(4, 1)
           .Type(1)
           .Depth(8)
           .Map(1, 254, 4, 24, {BGR_A, BGR_B, BGR_C, BGR_D})
           .Data({253, 254, 255, 0})
           .Bytes(),
       4,
       1,
       {MakeColor(252, 252, 124), kA, kB, MakeColor(28, 28, 60)}},
      {"15-bit map entries are 5-5-5",
       TgaBytes{}
           .Size(2, 1)
           .Type(1)
           .Depth(8)
           .Map(1, 0, 2, 15, {0x1F, 0x00, 0x00, 0xFC})
           .Data({0, 1})
           .Bytes(),
       2,
       1,
       {MakeColor(0, 0, 248), MakeColor(248, 0, 0)}},
      {"32-bit map entries: B, G, R and an unused alpha",
       TgaBytes{}.Type(9).Depth(8).Map(1, 0, 1, 32, {BGR_D, 0}).Data({0x80, 0}).Bytes(),
       1,
       1,
       {kD}},
      {"8-bit pixels of a true-colour type without a map are grey",
       TgaBytes{}.Size(2, 1).Type(2).Depth(8).Data({7, 200}).Bytes(),
       2,
       1,
       {MakeColor(7, 7, 7), MakeColor(200, 200, 200)}},
      {"an empty type-1 map keeps the colour cube",
       TgaBytes{}.Size(2, 1).Type(1).Depth(8).Map(1, 0, 0, 24).Data({0, 255}).Bytes(),
       2,
       1,
       {MakeColor(28, 28, 60), MakeColor(252, 252, 252)}},
      {"map type 2 has no map bytes and no palette",
       TgaBytes{}.Type(3).Depth(8).Map(2, 0, 3, 24).Data({9}).Bytes(),
       1,
       1,
       {MakeColor(9, 9, 9)}},
      {"a true-colour picture steps over a type-1 map",
       TgaBytes{}.Map(1, 0, 2, 16, {9, 9, 9, 9}).Data({BGR_D}).Bytes(),
       1,
       1,
       {kD}},
      {"the image ID is stepped over",
       TgaBytes{}.Id("hello").Depth(32).Data({BGR_D, 0}).Bytes(),
       1,
       1,
       {kD}},
      {"pixels the file lacks are black, also when palette entry 0 is not",
       TgaBytes{}.Size(3, 1).Type(1).Depth(8).Map(1, 0, 1, 24, {BGR_A}).Data({0}).Bytes(),
       3,
       1,
       {kA, kBlack, kBlack}},
      {"a run packet without its value gives nothing",
       TgaBytes{}.Size(2, 1).Type(10).Data({0x00, BGR_A, 0x80, 1, 2}).Bytes(),
       2,
       1,
       {kA, kBlack}},
      {"a raw packet cut short keeps its whole pixels",
       TgaBytes{}.Size(3, 1).Type(10).Data({0x02, BGR_A, BGR_B, 7}).Bytes(),
       3,
       1,
       {kA, kB, kBlack}},
      {"a 1-bit row cut short keeps the bits it has",
       TgaBytes{}.Size(9, 2).Type(3).Depth(1).Descriptor(0x20).Data({0xFF, 0x80, 0x81}).Bytes(),
       9,
       2,
       {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,  //
        kWhite, kBlack, kBlack, kBlack, kBlack, kBlack, kBlack, kWhite, kBlack}},
      {"a file ending inside its colour map is all black",
       TgaBytes{}.Size(2, 1).Type(1).Depth(8).Map(1, 0, 3, 24, {255, 255}).Bytes(),
       2,
       1,
       {kBlack, kBlack}},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    Raster out;
    const LoadStatus status = ReadTga(c.file, out);
    // A failed assertion leaves the whole test, so the cases after it do not run.
    ASSERT_TRUE(status.Ok()) << status.detail;
    // Holds even for files with 32-bit pixels or grey with a high alpha byte: the reader drops
    // those alpha values.
    EXPECT_FALSE(out.HasAlpha());
    ASSERT_EQ(out.Width(), c.width);
    ASSERT_EQ(out.Height(), c.height);
    EXPECT_EQ(PixelsOf(out), c.pixels);
  }
}

// The same two rows stored top-down and bottom-up, at every depth and
// encoding, give the same picture.
TEST(TgaReader, RowOrderDoesNotChangeThePicture) {
  // The stored bytes of the two rows of a 3 x 2 picture. Because the rows get swapped, the packets
  // of a run-length form must end exactly at the row end: 0x82 covers three pixels, and 0x00
  // followed by 0x81 covers one plus two.
  struct Form {
    int type;
    int depth;
    std::vector<int> top;
    std::vector<int> bottom;
  };
  const Form forms[] = {
      {2, 24, {BGR_A, BGR_B, BGR_C}, {BGR_D, BGR_E, BGR_F}},
      {2, 32, {BGR_A, 1, BGR_B, 2, BGR_C, 3}, {BGR_D, 4, BGR_E, 5, BGR_F, 6}},
      {2, 16, {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}},
      {3, 8, {1, 2, 3}, {4, 5, 6}},
      {3, 1, {0xA0}, {0x40}},
      {10, 24, {0x82, BGR_A}, {0x00, BGR_B, 0x81, BGR_C}},
      {11, 16, {0x02, 1, 2, 3, 4, 5, 6}, {0x82, 9, 9}},
  };
  for (const Form& f : forms) {
    SCOPED_TRACE(::testing::Message() << "type " << f.type << " depth " << f.depth);
    // Builds the file with the row named first stored first. The bytes are handed over one at a
    // time, so this depends on each Data call adding to the ones before it.
    const auto file = [&](int descriptor, const std::vector<int>& first,
                          const std::vector<int>& second) {
      TgaBytes b = TgaBytes{}.Size(3, 2).Type(f.type).Depth(f.depth).Descriptor(descriptor);
      for (int v : first) b.Data({v});
      for (int v : second) b.Data({v});
      return b.Bytes();
    };
    Raster topDown;
    Raster bottomUp;
    ASSERT_TRUE(ReadTga(file(0x20, f.top, f.bottom), topDown).Ok());
    // With descriptor 0x00 the first stored row is the bottom one, so the bottom row is passed
    // first here.
    ASSERT_TRUE(ReadTga(file(0x00, f.bottom, f.top), bottomUp).Ok());
    EXPECT_TRUE(topDown.SamePixels(bottomUp));
    // Without this, a form whose two rows looked alike would pass even if the reader ignored the
    // row order.
    EXPECT_NE(PixelsOf(topDown)[0], PixelsOf(topDown)[3]);  // the rows differ
  }
}

// A file that must be refused, with the status expected. In the table, raised is true just for the
// kTooLarge cases; unsupported and malformed files are refused quietly.
struct RefusedCase {
  const char* name;
  std::vector<std::uint8_t> file;
  bool raised;
  LoadProblem problem;
};

// Takes its own copy and shortens it. A size beyond the current length would pad with zeros
// instead, so pass a smaller one; 17 is one byte short of the header.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Some cases fix the order of the checks: an unread type wins over an excessive size, and a zero
// width wins over a huge height. The limit is 2^26 = 67108864 pixels, and 65535 * 1025 = 67173375
// is just over it, while 1024 rows would still be under.
TEST(TgaReader, RefusesWhatItDoesNotRead) {
  const auto np = LoadProblem::kNotSupported;
  const RefusedCase cases[] = {
      {"image type 0", TgaBytes{}.Type(0).Data({1, 2, 3}).Bytes(), false, np},
      {"image type 32", TgaBytes{}.Type(32).Data({1, 2, 3}).Bytes(), false, np},
      {"pixel depth 0", TgaBytes{}.Depth(0).Data({1, 2, 3}).Bytes(), false, np},
      {"pixel depth 4", TgaBytes{}.Type(3).Depth(4).Data({1, 2, 3}).Bytes(), false, np},
      {"pixel depth 15", TgaBytes{}.Depth(15).Data({1, 2, 3}).Bytes(), false, np},
      {"run-length 1-bit, type 9", TgaBytes{}.Type(9).Depth(1).Data({0, 0}).Bytes(), false, np},
      {"run-length 1-bit, type 11", TgaBytes{}.Type(11).Depth(1).Data({0, 0}).Bytes(), false, np},
      {"map entry size 8", TgaBytes{}.Type(1).Depth(8).Map(1, 0, 1, 8, {0}).Data({0}).Bytes(),
       false, np},
      {"width 0", TgaBytes{}.Size(0, 5).Data({1, 2, 3}).Bytes(), false, LoadProblem::kMalformed},
      {"height 0", TgaBytes{}.Size(5, 0).Data({1, 2, 3}).Bytes(), false, LoadProblem::kMalformed},
      {"width 0 beside a huge height", TgaBytes{}.Size(0, 65535).Bytes(), false,
       LoadProblem::kMalformed},
      {"file ends inside the header", Cut(TgaBytes{}.Bytes(), 17), false, LoadProblem::kMalformed},
      {"empty file", {}, false, LoadProblem::kMalformed},
      {"unread type beats the size limit", TgaBytes{}.Type(0).Size(65535, 65535).Bytes(), false,
       np},
      {"65535 x 65535 in 18 bytes", TgaBytes{}.Size(65535, 65535).Bytes(), true,
       LoadProblem::kTooLarge},
      {"more than 2^26 pixels", TgaBytes{}.Size(65535, 1025).Depth(8).Bytes(), true,
       LoadProblem::kTooLarge},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The raster starts with a size and a coloured pixel of its own, so a reader that cleared,
    // resized or partly filled it before refusing would be caught by the comparison at the end.
    Raster out(2, 2);
    out.SetPixel(1, 1, kA);
    const Raster before = out;
    const LoadStatus status = ReadTga(c.file, out);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.raised, c.raised) << status.detail;
    EXPECT_EQ(status.problem, c.problem) << status.detail;
    if (c.raised) {
      // Searching backwards from position 0 can match only at 0, so this tests that the text
      // starts with the phrase.
      EXPECT_EQ(status.detail.rfind("picture too large: ", 0), 0u) << status.detail;
    }
    EXPECT_TRUE(out.SamePixels(before));
  }
}

}  // namespace
}  // namespace zorel
