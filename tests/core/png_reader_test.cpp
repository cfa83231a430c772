/*
 * Builds small PNG files in memory, runs them through ReadPng and checks the RGB bytes or the
 * LoadStatus that comes back. EncodePng makes the well-formed files; the chunk tests cut such a
 * file at offsets from FindPngChunk and join the pieces around new or damaged chunks, so that a
 * case differs from a good file in one place. Each read gets a Raster of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/formats/readers.h"
#include "support/alloc_probe.h"
#include "support/encode_fixtures.h"

namespace zorel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::EncodePng;
using testing::FindPngChunk;
using testing::PngChunk;
using testing::PngOptions;

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Raw storage is compared, so it must be packed R, G, B with no padding after a row: a picture of
// 3 x 1 gives 9 bytes, not 12.
Bytes RgbOf(const Raster& r) {
  return {r.Data().begin(), r.Data().end()};
}

// Every layout a PNG can have comes out as 8-bit R, G, B: the expected bytes
// follow the rules (grey scaled by 255 / (2^depth - 1), high byte of 16-bit
// samples, palette colour whatever tRNS says, black past the palette).
TEST(ReadPng, LayoutTable) {
  struct Case {
    const char* name;
    PngOptions options;
    Bytes rows;
    Bytes rgb;
  };
  const Bytes palette = {1, 2, 3, 4, 5, 6};
  // Worked values: 0b00011011 holds the 2-bit samples 0, 1, 2, 3, which scale by 255 / 3 = 85;
  // 0x3F holds 3 and 15, which scale by 17 to 51 and 255. Cases that set no Size count on the
  // default of one pixel. The palette has two entries, so index 7 falls past it.
  const Case cases[] = {
      {"grey 1-bit",
       PngOptions().Size(3, 1).Layout(0, 1),
       {0b10100000},
       {255, 255, 255, 0, 0, 0, 255, 255, 255}},
      {"grey 2-bit",
       PngOptions().Size(4, 1).Layout(0, 2),
       {0b00011011},
       {0, 0, 0, 85, 85, 85, 170, 170, 170, 255, 255, 255}},
      {"grey 4-bit, tRNS",
       PngOptions().Size(2, 1).Layout(0, 4).Trns({0, 15}),
       {0x3F},
       {51, 51, 51, 255, 255, 255}},
      {"grey 16-bit",
       PngOptions().Size(2, 1).Layout(0, 16),
       {0x12, 0x34, 0xFF, 0x01},
       {0x12, 0x12, 0x12, 0xFF, 0xFF, 0xFF}},
      {"grey + alpha", PngOptions().Layout(4, 8), {200, 0}, {200, 200, 200}},
      {"RGB 16-bit", PngOptions().Layout(2, 16), {1, 2, 3, 4, 5, 6}, {1, 3, 5}},
      {"RGBA", PngOptions().Layout(6, 8), {10, 20, 30, 0}, {10, 20, 30}},
      {"palette 1-bit",
       PngOptions().Size(2, 1).Layout(3, 1).Palette(palette),
       {0b01000000},
       {1, 2, 3, 4, 5, 6}},
      {"palette 8-bit, tRNS, index past the palette",
       PngOptions().Size(3, 1).Layout(3, 8).Palette(palette).Trns({0, 0}),
       {0, 1, 7},
       {1, 2, 3, 4, 5, 6, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes png = EncodePng(c.options, c.rows);
    Raster raster;
    const LoadStatus status = ReadPng(png, raster);
    ASSERT_TRUE(status.Ok()) << status.detail;
    EXPECT_EQ(raster.Bits(), 24);
    EXPECT_EQ(raster.Height(), 1);
    EXPECT_EQ(RgbOf(raster), c.rgb);
  }
}

TEST(ReadPng, InterlacedGivesTheSamePicture) {
  // 13 x 9 is no multiple of Adam7's 8 x 8 block, so the interlace passes end in partial blocks,
  // where a wrong pass width would show.
  const Bytes rgb = testing::GradientRgb(13, 9);
  for (const bool interlaced : {false, true}) {
    SCOPED_TRACE(interlaced);
    Raster raster;
    ASSERT_TRUE(
        ReadPng(EncodePng(PngOptions().Size(13, 9).Interlaced(interlaced), rgb), raster).Ok());
    EXPECT_EQ(raster.Width(), 13);
    EXPECT_EQ(RgbOf(raster), rgb);
  }
}

// libpng's chunk rules as the loader applies them: damaged ancillary chunks
// are dropped, anything else that is wrong is an error, and the file must
// reach its IEND.
TEST(ReadPng, ChunkTable) {
  const Bytes rgb = testing::GradientRgb(5, 3);
  const Bytes png = EncodePng(PngOptions().Size(5, 3), rgb);
  // Each offset has to be the start of a whole chunk, its length field included, because complete
  // chunks are spliced in at that point.
  const std::size_t idat = FindPngChunk(png, "IDAT");
  const std::size_t iend = FindPngChunk(png, "IEND");
  ASSERT_NE(iend, std::string::npos);
  const Bytes head(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(idat));
  const Bytes data(png.begin() + static_cast<std::ptrdiff_t>(idat),
                   png.begin() + static_cast<std::ptrdiff_t>(iend));
  const Bytes end(png.begin() + static_cast<std::ptrdiff_t>(iend), png.end());
  const Bytes text = {'k', 'e', 'y', 0, 'v'};
  Bytes badText = PngChunk("tEXt", text);
  // A chunk ends with its CRC, so flipping a bit of the last byte leaves length, type and data
  // intact and breaks the checksum alone.
  badText.back() ^= 1;
  Bytes badEnd = end;
  badEnd.back() ^= 1;
  struct Case {
    const char* name;
    Bytes file;
    bool picture;
  };
  // The case of a chunk type's first letter decides: lower case as in zzZz means ancillary and may
  // be skipped, upper case as in ZZZZ means critical and may not.
  const Case cases[] = {
      {"as written", png, true},
      {"ancillary chunk", Concat({head, PngChunk("tEXt", text), data, end}), true},
      {"ancillary chunk with a bad CRC", Concat({head, badText, data, end}), true},
      {"unknown ancillary chunk", Concat({head, PngChunk("zzZz", text), data, end}), true},
      {"bytes after IEND", Concat({png, {1, 2, 3}}), true},
      {"unknown critical chunk", Concat({head, PngChunk("ZZZZ", text), data, end}), false},
      {"no IEND", Concat({head, data}), false},
      {"IEND with a bad CRC", Concat({head, data, badEnd}), false},
      {"no IDAT", Concat({head, end}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A start size of 2 x 2 differs from the files' 5 x 3, so the width tells whether a failed
    // read replaced the raster.
    Raster raster(2, 2);
    const LoadStatus status = ReadPng(c.file, raster);
    if (!c.picture) {
      EXPECT_TRUE(status.raised);
      EXPECT_EQ(raster.Width(), 2) << "an error leaves the raster untouched";
      continue;
    }
    ASSERT_TRUE(status.Ok()) << status.detail;
    EXPECT_EQ(RgbOf(raster), rgb);
  }
}

Bytes Ihdr(std::uint32_t width, std::uint32_t height) {
  Bytes data;
  for (const std::uint32_t v : {width, height}) {
    // PNG integers are big-endian: 65536 goes out as 0, 1, 0, 0.
    for (int shift = 24; shift >= 0; shift -= 8)
      data.push_back(static_cast<std::uint8_t>(v >> shift));
  }
  data.insert(data.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, not interlaced
  return PngChunk("IHDR", data);
}

// A header declaring a huge picture in a file of a few dozen bytes is refused
// before a pixel is allocated.
TEST(ReadPng, HostileHeader) {
  const Bytes signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  struct Case {
    std::uint32_t width;
    std::uint32_t height;
    bool tooLarge;
  };
  // The pixel limit 67108864 is 8192 x 8192, so 8193 x 8193 = 67125249 breaks it though each side
  // is allowed. The last two cases sit exactly on the side limit and must get past the size check;
  // they still fail, because their IDAT is empty.
  const Case cases[] = {
      {65536, 1, true},   {1, 65536, true},  {0x7FFFFFFF, 0x7FFFFFFF, true},
      {8193, 8193, true}, {65535, 1, false}, {1, 65535, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    const Bytes png =
        Concat({signature, Ihdr(c.width, c.height), PngChunk("IDAT", {}), PngChunk("IEND", {})});
    Raster raster;
    const testing::LargestAllocation probe;
    const LoadStatus status = ReadPng(png, raster);
    EXPECT_TRUE(status.raised);
    if (c.tooLarge) {
      EXPECT_EQ(status.detail, "picture too large: " + std::to_string(c.width) + "x" +
                                   std::to_string(c.height) +
                                   " pixels (at most 65535 a side and 67108864 in all)");
      // At 3 bytes a pixel 8193 x 8193 would take about 201 MB, so staying under 1 MiB shows the
      // refusal came first.
      EXPECT_LT(probe.Bytes(), std::size_t{1} << 20);
    } else {
      EXPECT_NE(status.detail.rfind("picture too large", 0), 0u) << status.detail;
    }
  }
}

// Every prefix of a valid file and every damaged byte must give a clean
// result under the sanitizers: a prefix is always an error (the end is read
// too), and a damaged byte either is caught or changes nothing.
TEST(ReadPng, TruncationAndByteFlipSweep) {
  const Bytes rgb = testing::GradientRgb(9, 7);
  const Bytes plain = EncodePng(PngOptions().Size(9, 7).Interlaced(), rgb);
  const std::size_t idat = FindPngChunk(plain, "IDAT");
  // The text chunk is added so that the sweep also hits bytes whose damage may be dropped without
  // an error; there the picture must come out unchanged.
  const Bytes png = Concat({Bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(idat)),
                            PngChunk("tEXt", Bytes{'k', 0, 'v'}),
                            Bytes(plain.begin() + static_cast<std::ptrdiff_t>(idat), plain.end())});
  for (std::size_t size = 0; size < png.size(); ++size) {
    Raster raster;
    const LoadStatus status = ReadPng(std::span(png).first(size), raster);
    EXPECT_TRUE(status.raised) << "prefix of " << size << " bytes";
  }
  for (std::size_t at = 0; at < png.size(); ++at) {
    for (const int mask : {0x01, 0x80, 0xFF}) {
      Bytes damaged = png;
      damaged[at] ^= static_cast<std::uint8_t>(mask);
      Raster raster;
      const LoadStatus status = ReadPng(damaged, raster);
      if (!status.raised) {
        EXPECT_EQ(RgbOf(raster), rgb) << "byte " << at << " ^ " << mask;
      }
    }
  }
}

}  // namespace
}  // namespace zorel
