// Run-length BMP data: escapes, clipping, and what unwritten pixels become.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/bmp_fixture.h"
#include "engine/formats/readers.h"

namespace zorel {
namespace {

using testing::BmpBytes;
using Bytes = std::vector<std::uint8_t>;

// Entry 0 is not black, so unwritten pixels show it; index 9 lies past the table.
const std::vector<Color> kTable = {MakeColor(10, 20, 30), MakeColor(255, 0, 0),
                                   MakeColor(0, 255, 0), MakeColor(0, 0, 255)};
// The table has entries 0 to 3. The same 9 stands in the run-length data as an index and in the
// expected lists as a mark for black.
constexpr int kPastTable = 9;

// Run-length data and the picture it must give.
struct RleCase {
  std::string name;
  int bits;
  Bytes data;
  std::vector<int> indices;  // 4 x 2 picture, top row first
  // Left empty, these two let the builder state the true sizes. The defaults allow the cases to
  // leave them out.
  std::optional<std::uint32_t> fileSize = std::nullopt;
  std::optional<std::uint32_t> imageSize = std::nullopt;
};

// Indices other than kPastTable must be 0 to 3, as the table is not checked here.
std::vector<Color> ColorsOf(const std::vector<int>& indices) {
  std::vector<Color> out;
  for (int i : indices) out.push_back(i == kPastTable ? 0 : kTable[static_cast<std::size_t>(i)]);
  return out;
}

// The file below: 14 + 40 header bytes, 4 table entries, then the data.
constexpr std::uint32_t kDataStart = 14 + 40 + 16;

// Rows fill from the bottom, so the second half of an expected list is written first.
TEST(BmpRle, Escapes) {
  // In the move case one pixel brings x to 1; moving 2 right and 1 up leads to x = 3 in the top
  // row. From x = 1 a move of 3 stops at 4, the width, and decoding goes on, while a move of 4
  // leads to 5 and ends it. The odd RLE4 run of 5 takes three bytes and one of padding, and its
  // fifth pixel is clipped. The two size cases end the data after 4 bytes, so the run {2, 2} is
  // never drawn.
  const RleCase cases[] = {
      {"runs and end of row", 8, {2, 1, 0, 0, 1, 2, 0, 1}, {2, 0, 0, 0, 1, 1, 0, 0}},
      {"a run is clipped at the row end and never wraps",
       8,
       {6, 1, 1, 2, 0, 0, 1, 3},
       {3, 0, 0, 0, 1, 1, 1, 1}},
      {"an absolute run is clipped at the row end",
       8,
       {0, 6, 1, 2, 3, 1, 2, 3, 0, 0, 1, 3},
       {3, 0, 0, 0, 1, 2, 3, 1}},
      {"an absolute run is padded to 16 bits",
       8,
       {0, 3, 1, 2, 3, 0, 1, 2},
       {0, 0, 0, 0, 1, 2, 3, 2}},
      {"a move goes right and up", 8, {1, 1, 0, 2, 2, 1, 1, 2}, {0, 0, 0, 2, 1, 0, 0, 0}},
      {"a move to x = width stays; the row's rest is clipped",
       8,
       {1, 1, 0, 2, 3, 0, 1, 2, 0, 0, 1, 3},
       {3, 0, 0, 0, 1, 0, 0, 0}},
      {"a move out of the picture ends the decoding",
       8,
       {1, 1, 0, 2, 4, 0, 1, 2, 0, 0, 1, 3},
       {0, 0, 0, 0, 1, 0, 0, 0}},
      {"end of picture", 8, {1, 1, 0, 1, 1, 2}, {0, 0, 0, 0, 1, 0, 0, 0}},
      {"data ending inside an absolute run", 8, {2, 1, 0, 3, 2}, {0, 0, 0, 0, 1, 1, 2, 0}},
      {"an index past the table is black", 8, {2, kPastTable}, {0, 0, 0, 0, 9, 9, 0, 0}},
      {"RLE4 runs alternate the two nibbles",
       4,
       {5, 0x12, 0, 0, 3, 0x31},
       {3, 1, 3, 0, 1, 2, 1, 2}},
      {"RLE4 absolute run of odd length, clipped and padded",
       4,
       {0, 5, 0x12, 0x31, 0x20, 0, 0, 0, 1, 0x20},
       {2, 0, 0, 0, 1, 2, 3, 1}},
      {"the data ends at the file size the header states",
       8,
       {2, 1, 0, 0, 2, 2},
       {0, 0, 0, 0, 1, 1, 0, 0},
       kDataStart + 4},
      {"with a file size of 0 the data runs for the image size",
       8,
       {2, 1, 0, 0, 2, 2},
       {0, 0, 0, 0, 1, 1, 0, 0},
       0,
       4},
  };
  for (const RleCase& c : cases) {
    SCOPED_TRACE(c.name);
    BmpBytes file = BmpBytes{}
                        .Size(4, 2)
                        .Bits(static_cast<std::uint16_t>(c.bits))
                        .Compression(c.bits == 8 ? 1 : 2)
                        .Table(kTable)
                        .Data(c.data);
    // Tests whether a value was given, not whether it is nonzero, so a file size of 0 is really
    // written.
    if (c.fileSize) file.FileSize(*c.fileSize);
    if (c.imageSize) file.ImageSize(*c.imageSize);
    const Bytes bytes = file.Build();
    Raster r;
    const LoadStatus status = ReadBmp(bytes, r);
    ASSERT_TRUE(status.Ok()) << status.detail;
    // Asserted before the loops below, which read a fixed 4 x 2 pixels.
    ASSERT_EQ(r.Width(), 4);
    ASSERT_EQ(r.Height(), 2);
    std::vector<Color> got;
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) got.push_back(r.Pixel(x, y));
    }
    EXPECT_EQ(got, ColorsOf(c.indices));
  }
}

}  // namespace
}  // namespace zorel
