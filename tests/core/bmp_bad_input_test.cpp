// Files the reader refuses, pictures over the size limit, and every prefix
// and flipped byte of a few valid files (run under the sanitizers).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/bmp_fixture.h"
#include "engine/formats/limits.h"
#include "engine/formats/readers.h"

namespace zorel {
namespace {

using testing::BmpBytes;
using Bytes = std::vector<std::uint8_t>;

// A refused file must leave the caller's raster as it was.
Raster Sentinel() {
  // One pixel that is not black, so a raster that was emptied, resized or blackened by a refused
  // read no longer compares equal to it.
  Raster r(1, 1);
  r.SetPixel(0, 0, MakeColor(1, 2, 3));
  return r;
}

// Works on its own copy, so one valid file can serve several cases. pos must lie inside the file,
// since the index is not checked.
Bytes WithByte(Bytes file, std::size_t pos, std::uint8_t value) {
  file[pos] = value;
  return file;
}
// n may be at most file.size(); a larger n would run the end iterator past the data.
Bytes Prefix(const Bytes& file, std::size_t n) {
  return Bytes(file.begin(), file.begin() + n);
}

// One file the reader must turn down, with the kind of refusal expected.
struct RefusedCase {
  std::string name;
  Bytes file;
  bool raised;  // -1 from the loader rather than 0 and 0 x 0
};

TEST(BmpBadInput, RefusedHeaders) {
  // Empty rows add no bytes, so this file is just its 14 + 40 = 54 header bytes. Prefix 17 stops
  // one byte before the end of the header's size field, and 14 + 39 = 53 stops one byte before the
  // end of the header itself.
  const Bytes plain = BmpBytes{}.Size(2, 2).Row({}).Row({}).Build();
  // Apart from the cuts of plain, a case starts from the builder's 1 x 1, 24-bit, uncompressed
  // picture and changes the fields it is about. The size cases sit just over a limit: 65536 is one
  // more than the longest side, and 8193 x 8193 = 67,125,249 pixels is over 2^26 = 67,108,864
  // although both sides are short enough. The two huge pictures with a bad bit count or a height
  // of 0 must be refused quietly, which pins the order of the checks.
  const RefusedCase cases[] = {
      {"no BM signature", WithByte(plain, 0, 'X'), false},
      {"shorter than 18 bytes", Prefix(plain, 17), false},
      {"file ends inside the info header", Prefix(plain, 14 + 39), false},
      {"header size 11", BmpBytes{}.HeaderSize(11).Build(), false},
      {"header size 13", BmpBytes{}.HeaderSize(13).Build(), false},
      {"header size 15", BmpBytes{}.HeaderSize(15).Build(), false},
      {"bit count 0", BmpBytes{}.Bits(0).Build(), false},
      {"bit count 3", BmpBytes{}.Bits(3).Build(), false},
      {"bit count 64", BmpBytes{}.Bits(64).Build(), false},
      {"compression 4", BmpBytes{}.Compression(4).Build(), false},
      {"compression 5", BmpBytes{}.Compression(5).Build(), false},
      {"compression 6", BmpBytes{}.Bits(32).Compression(6).Build(), false},
      {"compression 7", BmpBytes{}.Compression(7).Build(), false},
      {"bit fields at 8 bits", BmpBytes{}.Bits(8).BitFields(0xE0, 0x1C, 0x03).Build(), false},
      {"bit fields at 24 bits", BmpBytes{}.Bits(24).BitFields(0xFF0000, 0xFF00, 0xFF).Build(),
       false},
      {"RLE8 at 4 bits", BmpBytes{}.Bits(4).Compression(1).Build(), false},
      {"RLE4 at 8 bits", BmpBytes{}.Bits(8).Compression(2).Build(), false},
      {"RLE with negative height", BmpBytes{}.Size(1, -1).Bits(8).Compression(1).Build(), false},
      {"negative width", BmpBytes{}.Size(-1, 1).Build(), false},
      {"width 0", BmpBytes{}.Size(0, 1).Build(), false},
      {"height 0", BmpBytes{}.Size(1, 0).Build(), false},
      // The size limit only counts once the header is accepted.
      {"huge but refused anyway", BmpBytes{}.Size(3000000, 2000000).Bits(3).Build(), false},
      {"huge width, height 0", BmpBytes{}.Size(3000000, 0).Build(), false},
      {"over the pixel count", BmpBytes{}.Size(3000000, 2000000).Build(), true},
      {"wider than 65535", BmpBytes{}.Size(65536, 1).Build(), true},
      {"higher than 65535, top-down", BmpBytes{}.Size(1, -65536).Build(), true},
      {"more than 2^26 pixels", BmpBytes{}.Size(8193, 8193).Build(), true},
      {"more than 2^26 pixels in the old header",
       BmpBytes{}.HeaderSize(12).Size(65535, 65535).Build(), true},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new sentinel for each case, so damage done by one file cannot show up under the name of
    // another.
    Raster r = Sentinel();
    const LoadStatus status = ReadBmp(c.file, r);
    EXPECT_FALSE(status.Ok());
    // Both kinds of refusal fail Ok(), so this flag is what tells a raised problem from a file
    // that is merely not accepted.
    EXPECT_EQ(status.raised, c.raised) << status.detail;
    if (c.raised) {
      EXPECT_EQ(status.problem, LoadProblem::kTooLarge);
      // rfind with position 0 can match only at the start, so it returns 0 when the text begins
      // with the words and npos otherwise.
      EXPECT_EQ(status.detail.rfind("picture too large: ", 0), 0u) << status.detail;
    }
    // Holds for raised and quiet refusals alike.
    EXPECT_TRUE(r.SamePixels(Sentinel()));
  }
}

// Pairs with the 65536 x 1 case above: one column fewer and the file must load.
TEST(BmpBadInput, LimitsAreInclusive) {
  // 65535 x 1 is allowed; it holds no pixel data, so it is all black.
  Raster r;
  ASSERT_TRUE(ReadBmp(BmpBytes{}.Size(65535, 1).Build(), r).Ok());
  EXPECT_EQ(r.Width(), 65535);
  // The last column; x runs from 0 to 65534.
  EXPECT_EQ(r.Pixel(65534, 0), 0u);
}

// Valid files in every form the reader decodes differently.
std::vector<Bytes> SweepFiles() {
  // Three entries are fewer than the 4, 16 or 256 that the indexed files using this table could
  // address, so a changed index byte can point past the table.
  const std::vector<Color> table = {MakeColor(10, 20, 30), MakeColor(200, 0, 0),
                                    MakeColor(0, 200, 0)};
  // The pixel data is picked to reach the awkward spots. The 1-bit picture is 9 wide, so its last
  // pixel is the top bit of a second byte. In the 2-bit row 0x24 is 00 10 01 00, giving indices 0,
  // 2, 1. The 8-bit run-length data writes 3 + 3 pixels into a row of 5 and later uses index 9,
  // past the table.
  return {
      BmpBytes{}
          .Size(3, 2)
          .Row({1, 2, 3, 4, 5, 6, 7, 8, 9})
          .Row({9, 8, 7, 6, 5, 4, 3, 2, 1})
          .Build(),
      BmpBytes{}.Size(3, -2).Bits(8).Table(table).Row({0, 1, 2}).Row({2, 1, 0}).Build(),
      BmpBytes{}
          .HeaderSize(12)
          .Size(9, 2)
          .Bits(1)
          .Table({0, 0xFFFFFF})
          .Row({0xA5, 0x80})
          .Row({0x5A, 0})
          .Build(),
      BmpBytes{}.Size(3, 1).Bits(2).Table(table).Row({0x24}).Build(),
      BmpBytes{}
          .Size(2, 2)
          .Bits(16)
          .BitFields(0xF800, 0x07E0, 0x001F)
          .Table(table)
          .Row({0x12, 0x34, 0x56, 0x78})
          .Row({0x9A, 0xBC, 0xDE, 0xF0})
          .Build(),
      BmpBytes{}
          .HeaderSize(124)
          .Size(2, 1)
          .Bits(32)
          .BitFields(0xFF000000, 0xFF0000, 0xFF00)
          .Row({1, 2, 3, 4, 5, 6, 7, 8})
          .Build(),
      BmpBytes{}
          .Size(5, 3)
          .Bits(8)
          .Compression(1)
          .Table(table)
          .Data({3, 1, 0, 3, 2, 1, 2, 0, 0, 0, 2, 1, 1, 9, 1, 0, 0, 1})
          .Build(),
      BmpBytes{}
          .Size(5, 3)
          .Bits(4)
          .Compression(2)
          .Table(table)
          .Data({4, 0x12, 0, 5, 0x21, 0x02, 0x10, 0, 0, 2, 0, 1, 2, 0x11, 0, 1})
          .Build(),
  };
}

// A clean result: a whole picture, or the raster left as it was.
void ExpectClean(const Bytes& file, const LoadStatus& status, const Raster& r) {
  // Either outcome is accepted here, because a changed byte may or may not spoil the file; what is
  // checked is that the outcome is consistent.
  if (!status.Ok()) {
    EXPECT_TRUE(r.SamePixels(Sentinel())) << status.detail;
    return;
  }
  EXPECT_GT(r.Width(), 0);
  EXPECT_GT(r.Height(), 0);
  EXPECT_FALSE(PictureTooLarge(r.Width(), r.Height()));
  // Three bytes per pixel. The cast comes first so that the whole product is worked out in size_t,
  // and the file's size in the message helps tell which sweep file failed.
  EXPECT_EQ(r.Data().size(), static_cast<std::size_t>(r.Width()) * r.Height() * 3) << file.size();
}

TEST(BmpBadInput, EveryPrefixGivesTheFullSizeOrNothing) {
  for (const Bytes& full : SweepFiles()) {
    Raster whole;
    ASSERT_TRUE(ReadBmp(full, whole).Ok());
    // Byte 14 is the low byte of the header's size field, and the sizes used here (12, 40 and 124)
    // fit in it. The sum is 26, 54 or 138.
    const std::size_t fixedHeader = 14 + std::size_t{full[14]};
    // Stops before full.size(), as the whole file has been read above.
    for (std::size_t n = 0; n < full.size(); ++n) {
      SCOPED_TRACE(n);
      const Bytes prefix = Prefix(full, n);  // its own allocation, so overreads show
      Raster r = Sentinel();
      const LoadStatus status = ReadBmp(prefix, r);
      // Up to here the fixed header is incomplete and the file must be refused without raising.
      if (n < 18 || n < fixedHeader) {
        EXPECT_FALSE(status.Ok());
        EXPECT_FALSE(status.raised);
        EXPECT_TRUE(r.SamePixels(Sentinel()));
      } else {
        // From here on only masks, table or pixels can be missing. The picture must still load at
        // its full size, whatever its pixels have become.
        ASSERT_TRUE(status.Ok()) << status.detail;
        EXPECT_EQ(r.Width(), whole.Width());
        EXPECT_EQ(r.Height(), whole.Height());
      }
    }
  }
}

TEST(BmpBadInput, FlippedBytesGiveCleanResults) {
  for (const Bytes& full : SweepFiles()) {
    for (std::size_t i = 0; i < full.size(); ++i) {
      // The lowest bit, the highest bit and the whole byte: 0x42 becomes 0x43, 0xC2 and 0xBD. That
      // gives small steps, sign changes and large jumps in the header fields.
      for (const int flip : {0x01, 0x80, 0xFF}) {
        SCOPED_TRACE(std::to_string(i) + " ^ " + std::to_string(flip));
        Bytes file = full;
        file[i] = static_cast<std::uint8_t>(file[i] ^ flip);
        Raster r = Sentinel();
        // r is passed by reference and ReadBmp has returned before the body of ExpectClean runs,
        // so the checks see the raster as the read left it.
        ExpectClean(file, ReadBmp(file, r), r);
      }
    }
  }
}

}  // namespace
}  // namespace zorel
