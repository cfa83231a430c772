#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/tga_fixture.h"
#include "engine/formats/readers.h"

namespace zorel {
namespace {

using testing::TgaBytes;

// Small valid files covering every decode path; under the sanitizer build
// the sweeps below also prove that no damaged form reads out of bounds.
std::vector<std::vector<std::uint8_t>> SweepFiles() {
  return {
      TgaBytes{}
          .Id("id")
          .Size(5, 3)
          .Type(10)
          .Descriptor(0x20)
          .Data({0x86, 1, 2, 3, 0x03, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x83, 16, 17, 18})
          .Bytes(),
      TgaBytes{}
          .Size(4, 3)
          .Type(9)
          .Depth(8)
          .Descriptor(0x10)
          .Map(1, 1, 3, 15, {0x1F, 0x00, 0xE0, 0x03, 0x00, 0x7C})
          .Data({0x85, 1, 0x02, 2, 3, 0, 0x83, 3})
          .Bytes(),
      TgaBytes{}
          .Size(3, 2)
          .Type(1)
          .Depth(8)
          .Map(1, 0, 2, 24, {1, 2, 3, 4, 5, 6})
          .Data({0, 1, 1, 0, 1, 0})
          .Bytes(),
      TgaBytes{}.Size(3, 2).Depth(16).Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}).Bytes(),
      TgaBytes{}.Size(9, 3).Type(3).Depth(1).Data({0xA5, 0x80, 0x5A, 0x00, 0xFF, 0x80}).Bytes(),
      TgaBytes{}.Size(3, 2).Type(11).Depth(16).Data({0x82, 7, 8, 0x02, 1, 2, 3, 4, 5, 6}).Bytes(),
      TgaBytes{}
          .Id("x")
          .Size(2, 2)
          .Depth(32)
          .Descriptor(0x28)
          .Map(1, 0, 1, 32, {1, 2, 3, 4})
          .Data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
          .Bytes(),
  };
}

// Every prefix: a file ending inside its header is refused; past it, each
// pixel is either what the whole file gives or black.
TEST(TgaSweep, EveryPrefixGivesTheWholeFilesPixelsOrBlack) {
  for (const auto& file : SweepFiles()) {
    Raster whole;
    ASSERT_TRUE(ReadTga(file, whole).Ok());
    for (std::size_t size = 0; size < file.size(); ++size) {
      SCOPED_TRACE(::testing::Message() << "file of " << file.size() << " bytes cut to " << size);
      const std::vector<std::uint8_t> prefix(file.begin(),
                                             file.begin() + static_cast<std::ptrdiff_t>(size));
      Raster out;
      const LoadStatus status = ReadTga(prefix, out);
      if (size < 18) {
        EXPECT_FALSE(status.Ok());
        EXPECT_FALSE(status.raised);
        continue;
      }
      ASSERT_TRUE(status.Ok()) << status.detail;
      ASSERT_EQ(out.Width(), whole.Width());
      ASSERT_EQ(out.Height(), whole.Height());
      for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
          const Color c = out.Pixel(x, y);
          EXPECT_TRUE(c == whole.Pixel(x, y) || c == 0) << "pixel " << x << "," << y;
        }
      }
    }
  }
}

// Every byte set to a few other values: a picture of the size its header
// gives, a quiet refusal, or "too large"; nothing else.
TEST(TgaSweep, EveryFlippedByteGivesACleanResult) {
  for (const auto& file : SweepFiles()) {
    for (std::size_t at = 0; at < file.size(); ++at) {
      for (const int value : {file[at] ^ 0x01, file[at] ^ 0x80, 0x00, 0xFF}) {
        std::vector<std::uint8_t> bad = file;
        bad[at] = static_cast<std::uint8_t>(value);
        SCOPED_TRACE(::testing::Message() << "byte " << at << " set to " << value);
        Raster out;
        const LoadStatus status = ReadTga(bad, out);
        if (status.raised) {
          EXPECT_EQ(status.problem, LoadProblem::kTooLarge);
        } else if (status.Ok()) {
          EXPECT_EQ(out.Width(), bad[12] | (bad[13] << 8));
          EXPECT_EQ(out.Height(), bad[14] | (bad[15] << 8));
        } else {
          EXPECT_TRUE(out.Empty());
        }
      }
    }
  }
}

}  // namespace
}  // namespace zorel
