#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/formats/image_loader.h"
#include "engine/formats/readers.h"
#include "files/file_loader.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 24-bit BMP, bottom row first, rows padded to 4 bytes.
std::vector<std::uint8_t> PlainBmp(const Raster& picture) {
  const auto w = static_cast<std::uint32_t>(picture.Width());
  const auto h = static_cast<std::uint32_t>(picture.Height());
  const std::uint32_t stride = (w * 3 + 3) & ~3u;
  std::vector<std::uint8_t> out = {'B', 'M'};
  PutLe(out, 54 + stride * h, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  for (const std::uint32_t field : {40u, w, h}) PutLe(out, field, 4);
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(out, 0, 4);
  for (std::uint32_t y = h; y-- > 0;) {
    const std::uint8_t* row = picture.Row(static_cast<int>(y));
    for (std::uint32_t x = 0; x < w; ++x) {
      out.insert(out.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
    }
    out.resize(out.size() + (stride - w * 3), 0);
  }
  return out;
}

// Files large enough that the loader maps them and lets the system drop the
// part already decoded: the picture is the one decoded from the same bytes
// held in memory.
TEST(LargeInput, DroppingDecodedBytesChangesNoPixel) {
  testing::ScratchDir dir;
  const Raster picture = testing::NoisePicture(2100, 1700, 11);  // about 10.7 MB a file
  std::vector<std::uint8_t> bottomUp = testing::PlainTga(picture);
  bottomUp[17] = 0;  // first row at the bottom
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    LoadStatus (*read)(std::span<const std::uint8_t>, Raster&);
  };
  const Case cases[] = {
      {"top.tga", testing::PlainTga(picture), ReadTga},
      {"bottom.tga", bottomUp, ReadTga},
      {"plain.bmp", PlainBmp(picture), ReadBmp},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteWholeFile(dir / c.name, c.bytes);
    Raster fromFile;
    ASSERT_TRUE(LoadPicture(dir / c.name, fromFile).Ok());
    Raster fromMemory;
    ASSERT_TRUE(c.read(c.bytes, fromMemory).Ok());
    EXPECT_TRUE(fromFile.SamePixels(fromMemory));
    if (std::string(c.name) != "bottom.tga") {
      EXPECT_TRUE(fromFile.SamePixels(picture));
    }
  }
}

}  // namespace
}  // namespace zorel
