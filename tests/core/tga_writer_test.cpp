/*
 * Checks the TGA writer by collecting its output in a sink and comparing it with bytes laid out by
 * hand. The files share one layout: an 18-byte header, the image ID, the pixels, a 495-byte
 * extension area and a 26-byte footer that points back to that area. Offsets in the tests are sums
 * of these parts, so a longer ID or packed pixel data shifts everything after it. Further tests
 * read the output back with ReadTga, pin the run-length packets and check the conversion of text
 * to Windows-1252.
 */
#include "engine/formats/tga_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/readers.h"
#include "support/tga_writing.h"

namespace zorel {
namespace {

// Reads four bytes, lowest first. Each is widened before its shift, so a top byte of 0x80 or more
// cannot run into the sign bit of an int. Indexing is unchecked, so callers assert the file size
// first.
std::uint32_t U32At(const std::vector<std::uint8_t>& f, std::size_t at) {
  return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16 |
         std::uint32_t{f[at + 3]} << 24;
}

// Copies n bytes from the given offset; the range must lie wholly inside the file.
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& f, std::size_t at, std::size_t n) {
  return {f.begin() + static_cast<std::ptrdiff_t>(at),
          f.begin() + static_cast<std::ptrdiff_t>(at + n)};
}

// Overwrites bytes in place and adds no terminator; the zeros already in the buffer serve as
// padding. The text must fit behind the offset.
void PutText(std::vector<std::uint8_t>& v, std::size_t at, const std::string& s) {
  std::copy(s.begin(), s.end(), v.begin() + static_cast<std::ptrdiff_t>(at));
}

// Stores the low byte first, so 2010, or 0x07DA, becomes DA 07. Bits above the sixteenth are lost.
void Put16(std::vector<std::uint8_t>& v, std::size_t at, unsigned n) {
  v[at] = static_cast<std::uint8_t>(n & 0xFF);
  v[at + 1] = static_cast<std::uint8_t>(n >> 8);
}

// Up to 64 x 64 no channel wraps, since 63 * 4 + 1 = 253, and red and green together identify the
// position. Any swapped or shifted pixel therefore shows up.
Raster Pattern(int width, int height) {
  Raster r(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      r.SetPixel(x, y,
                 MakeColor(static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4 + 1),
                           static_cast<std::uint8_t>(x + y)));
    }
  }
  return r;
}

TEST(TgaWriter, ProductOf64By64IsLaidOutByteForByte) {
  const Raster picture = Pattern(64, 64);
  GrayRaster alpha(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) alpha.SetPixel(x, y, static_cast<std::uint8_t>(x * y + 3));
  }
  TgaParams params;
  params.author = "MERODIN WORKS Ver.4.0";
  params.imageName = std::string(25, 'a') + std::string(25, 'b');  // 50 characters
  params.date = TgaDate{2010, 12, 31, 0, 0, 0};
  // The flag is on by default, and WriteTga turns it off in the caller's params because the 32-bit
  // product is stored plain. Asserting it beforehand gives the later check its meaning.
  ASSERT_TRUE(params.compressed);
  VectorSink sink;
  WriteTga(sink, picture, alpha, params);
  const std::vector<std::uint8_t>& f = sink.bytes;

  // 18 header bytes, 1 for the ID, 64 * 64 * 4 = 16384 for the pixels, 495 and 26. The extension
  // area thus starts at 16403 and the footer at 16898.
  ASSERT_EQ(f.size(), 16924u);
  EXPECT_FALSE(params.compressed);
  // The leading 1 is the ID length, type 2 is uncompressed true colour, and 0x28 combines top row
  // first (0x20) with eight alpha bits.
  const std::vector<std::uint8_t> header = {1, 0, 2, 0,  0, 0,  0, 0,  0,
                                            0, 0, 0, 64, 0, 64, 0, 32, 0x28};
  EXPECT_EQ(Slice(f, 0, 18), header);
  EXPECT_EQ(f[18], 0);  // the image ID is a lone zero byte
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::size_t at = 19 + 4 * static_cast<std::size_t>(y * 64 + x);
      const Color c = picture.Pixel(x, y);
      const std::vector<std::uint8_t> bgra = {BlueOf(c), GreenOf(c), RedOf(c), alpha.Pixel(x, y)};
      ASSERT_EQ(Slice(f, at, 4), bgra) << x << "," << y;
    }
  }

  // Starts as all zeros, so the comparison also proves that the fields not set below are written
  // as zero.
  std::vector<std::uint8_t> ext(495, 0);
  Put16(ext, 0, 495);
  PutText(ext, 2, "MERODIN WORKS Ver.4.0");
  Put16(ext, 367, 12);
  Put16(ext, 369, 31);
  Put16(ext, 371, 2010);
  PutText(ext, 379, std::string(25, 'a') + std::string(15, 'b'));  // cut to 40, then zeros
  // Ratios are stored as numerator and denominator: the aspect ratio is 10000 / 10000 = 1.0, the
  // gamma 22000 / 10000 = 2.2.
  Put16(ext, 474, 10000);
  Put16(ext, 476, 10000);
  Put16(ext, 478, 22000);
  Put16(ext, 480, 10000);
  EXPECT_EQ(Slice(f, 16403, 495), ext);

  EXPECT_EQ(U32At(f, 16898), 16403u);
  EXPECT_EQ(U32At(f, 16902), 0u);
  // Takes the 17 characters before the closing zero, which is checked separately.
  const std::string signature(f.end() - 18, f.end() - 1);
  EXPECT_EQ(signature, "TRUEVISION-XFILE.");
  EXPECT_EQ(f.back(), 0);
}

TEST(TgaWriter, ParametersReachTheirFields) {
  TgaParams params;
  params.descriptor = "abc";
  params.xPos = 5;
  params.yPos = 0x1234;
  params.background = MakeColor(1, 2, 3);
  params.aspectRatio = 1.23456;
  params.gamma = 1.0;
  params.date = TgaDate{1999, 2, 3, 4, 5, 6};
  params.author = std::string(41, 'x');
  VectorSink sink;
  WriteTga(sink, Raster(1, 1), GrayRaster(1, 1, 255), params);
  const std::vector<std::uint8_t>& f = sink.bytes;

  // The ID is the three letters plus a zero, and the single pixel takes four bytes, which puts the
  // extension area at 18 + 4 + 4 = 26.
  ASSERT_EQ(f.size(), 18u + 4 + 4 + 495 + 26);
  EXPECT_EQ(f[0], 4);
  EXPECT_EQ(Slice(f, 8, 4), (std::vector<std::uint8_t>{5, 0, 0x34, 0x12}));
  EXPECT_EQ(Slice(f, 18, 4), (std::vector<std::uint8_t>{'a', 'b', 'c', 0}));
  EXPECT_EQ(Slice(f, 22, 4), (std::vector<std::uint8_t>{0, 0, 0, 255}));
  const std::size_t e = 26;
  // Of the 41 characters given, 40 are kept, so the field still ends in a zero.
  EXPECT_EQ(f[e + 2 + 39], 'x');
  EXPECT_EQ(f[e + 2 + 40], 0);
  EXPECT_EQ(Slice(f, e + 367, 12),
            (std::vector<std::uint8_t>{2, 0, 3, 0, 0xCF, 0x07, 4, 0, 5, 0, 6, 0}));
  // The background is stored as a zero followed by red, green and blue. The ratio 1.23456 becomes
  // 12345 (0x3039) over 10000 (0x2710): the remaining digits are cut off, not rounded.
  EXPECT_EQ(Slice(f, e + 470, 8), (std::vector<std::uint8_t>{0, 1, 2, 3, 0x39, 0x30, 0x10, 0x27}));
  EXPECT_EQ(Slice(f, e + 478, 2), (std::vector<std::uint8_t>{0x10, 0x27}));
  EXPECT_EQ(U32At(f, e + 495), e);
}

TEST(TgaWriter, RowsAreAskedForTopFirstAndWrittenOneAtATime) {
  // Keeps only the sizes of the writes, which is enough to show how much is handed over at once.
  class RecordingSink final : public ByteSink {
   public:
    void Write(const void*, std::size_t size) override {
      largest = std::max(largest, size);
      total += size;
    }
    std::size_t largest = 0;
    std::size_t total = 0;
  };
  RecordingSink sink;
  std::vector<int> asked;
  TgaParams params;
  WriteTga32(
      sink, 200, 7,
      [&](int y, std::uint8_t* bgra) {
        asked.push_back(y);
        std::fill(bgra, bgra + 800, std::uint8_t{9});
      },
      params);
  EXPECT_EQ(asked, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // 540 is everything but the pixels: 18 + 1 + 495 + 26.
  EXPECT_EQ(sink.total, 540u + 4 * 200 * 7);
  // One row is 200 * 4 = 800 bytes and the whole picture 5600, so gathering even two rows into one
  // write would fail here.
  EXPECT_LE(sink.largest, 800u);
}

TEST(TgaWriter, OurReaderReadsBackTheSamePixels) {
  const Raster picture = Pattern(37, 23);
  for (const bool compressed : {true, false}) {
    SCOPED_TRACE(compressed ? "24-bit, run-length" : "24-bit, plain");
    TgaParams params;
    params.compressed = compressed;
    VectorSink sink;
    WriteTga24(sink, picture, params);
    EXPECT_EQ(sink.bytes[2], compressed ? 10 : 2);
    EXPECT_EQ(sink.bytes[16], 24);
    EXPECT_EQ(sink.bytes[17], 0x20);
    Raster back;
    ASSERT_TRUE(ReadTga(sink.bytes, back).Ok());
    EXPECT_TRUE(back.SamePixels(picture));
  }
  SCOPED_TRACE("32-bit");
  TgaParams params;
  VectorSink sink;
  // Alpha is zero everywhere, yet the colours must come back unchanged.
  WriteTga(sink, picture, GrayRaster(37, 23, 0), params);
  Raster back;
  ASSERT_TRUE(ReadTga(sink.bytes, back).Ok());
  EXPECT_TRUE(back.SamePixels(picture));
  EXPECT_EQ(back.Bits(), 32);
}

// Packets are made per row: runs of 2 to 128, raw stretches of up to 127,
// and a raw stretch that reaches the row end takes the last pixel too.
TEST(TgaWriter, RunLengthPacketsPerRow) {
  // One full packet of 128 pixels plus 8, so a row can show both the longest packet and what is
  // left over.
  constexpr int kWidth = 136;
  const Color a = MakeColor(200, 1, 1), b = MakeColor(200, 2, 2), c = MakeColor(200, 3, 3),
              d = MakeColor(200, 4, 4), e = MakeColor(200, 5, 5);
  const auto distinct = [](int i) { return MakeColor(static_cast<std::uint8_t>(i), 9, 9); };
  std::vector<std::vector<Color>> rows(4);
  // run 3, raw 3, run 2, raw 128 to the row end
  rows[0] = {a, a, a, b, c, d, e, e};
  for (int i = 0; i < 128; ++i) rows[0].push_back(distinct(i));
  // raw 127, raw 9
  for (int i = 0; i < kWidth; ++i) rows[1].push_back(distinct(i));
  // run 128, run 8
  rows[2].assign(kWidth, b);
  // run 128, run 7, raw 1
  rows[3].assign(kWidth - 1, c);
  rows[3].push_back(d);

  Raster picture(kWidth, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < kWidth; ++x) picture.SetPixel(x, y, rows[y][std::size_t(x)]);
  }
  std::vector<std::uint8_t> want;
  // Appends an expected packet. Here n counts the stored pixels, not the covered ones, so a run
  // passes 1 whatever its length. The head is the length less one, plus 0x80 for a run: 0x82 is a
  // run of three, 0x02 three raw pixels.
  const auto packet = [&](int head, const std::vector<Color>& row, int from, int n) {
    want.push_back(static_cast<std::uint8_t>(head));
    for (int x = from; x < from + n; ++x) {
      const Color p = row[std::size_t(x)];
      want.insert(want.end(), {BlueOf(p), GreenOf(p), RedOf(p)});
    }
  };
  packet(0x82, rows[0], 0, 1);
  packet(0x02, rows[0], 3, 3);
  packet(0x81, rows[0], 6, 1);
  packet(0x7F, rows[0], 8, 128);
  packet(0x7E, rows[1], 0, 127);
  packet(0x08, rows[1], 127, 9);
  packet(0xFF, rows[2], 0, 1);
  packet(0x87, rows[2], 128, 1);
  packet(0xFF, rows[3], 0, 1);
  packet(0x86, rows[3], 128, 1);
  packet(0x00, rows[3], 135, 1);

  TgaParams params;
  VectorSink sink;
  WriteTga24(sink, picture, params);
  const std::vector<std::uint8_t>& f = sink.bytes;
  ASSERT_EQ(f.size(), 19 + want.size() + 495 + 26);
  EXPECT_EQ(Slice(f, 19, want.size()), want);
  // The footer's first field must follow the packed size, which is known only once the rows have
  // been coded.
  EXPECT_EQ(U32At(f, f.size() - 26), 19 + want.size());
  Raster back;
  ASSERT_TRUE(ReadTga(f, back).Ok());
  EXPECT_TRUE(back.SamePixels(picture));
}

// A valid character without a Windows-1252 byte gives one question mark however many bytes it
// takes, while in the overlong case each of the two bytes gives its own.
TEST(TgaWriter, ToWindows1252) {
  struct Case {
    const char* utf8;
    std::string want;
  };
  const Case cases[] = {
      {"Dome_Protected", "Dome_Protected"},
      {"café", "caf\xE9"},
      {"€ and ™, Ÿ", "\x80 and \x99, \x9F"},
      {"中a", "?a"},       // a CJK character Windows-1252 lacks
      {"😀", "?"},          // outside the BMP: one character, one "?"
      {"\xC2\x81", "?"},   // a C1 control Windows-1252 lacks
      {"a\xFFz", "a?z"},   // not UTF-8
      {"\xC3", "?"},       // cut short
      {"\xC0\xAF", "??"},  // overlong
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(ToWindows1252(c.utf8), c.want);
  }
}

}  // namespace
}  // namespace zorel
