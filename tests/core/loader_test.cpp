/*
 * Writes small PNG and JPEG files, whole, cut short or behind junk bytes, into a temporary folder
 * and checks what loading them by path gives. Three outcomes are told apart: 0 with a picture, 0
 * with an empty 0 x 0 raster, and -1 with the raster left as it was. A PNG that is cut or empty
 * ends in -1, while a JPEG in the same state gives 0, with or without a picture.
 */
#include "engine/formats/image_loader.h"
#include "files/file_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/encode_fixtures.h"

namespace zorel {
namespace {

using testing::EncodeJpeg;
using testing::EncodePng;
using testing::GradientRgb;
using testing::TempDir;

std::vector<std::uint8_t> SmallPng() {
  const std::vector<std::uint8_t> rgb = GradientRgb(6, 4);
  return EncodePng(testing::PngOptions().Size(6, 4), rgb);
}

std::vector<std::uint8_t> SmallJpeg() {
  const std::vector<std::uint8_t> rgb = GradientRgb(40, 24);
  return EncodeJpeg(testing::JpegOptions().Size(40, 24), rgb);
}

// `size` must not exceed the length of `bytes`: resize would then pad with zeros instead of
// cutting.
std::vector<std::uint8_t> Prefix(std::vector<std::uint8_t> bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// Cut halfway through the picture's entropy-coded data.
std::vector<std::uint8_t> CutInsideScan(const std::vector<std::uint8_t>& jpeg) {
  // Stops at the first FF DA, the marker that opens the scan. With it at byte 600 of 1000, (600 +
  // 1000) / 2 keeps 800 bytes, so the headers stay whole and only picture data is lost.
  for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return Prefix(jpeg, (i + jpeg.size()) / 2);
  }
  ADD_FAILURE() << "no scan";
  return jpeg;
}

// Other data before the picture, without FF D8 FF in it.
std::vector<std::uint8_t> AfterJunk(std::size_t junk, const std::vector<std::uint8_t>& jpeg) {
  std::vector<std::uint8_t> bytes(junk, 'J');
  bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
  return bytes;
}

TEST(LoadImageFile, OutcomeTable) {
  const TempDir dir;
  const std::vector<std::uint8_t> png = SmallPng();
  const std::vector<std::uint8_t> jpeg = SmallJpeg();
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    int result;
    int width;
    int height;
  };
  const Case cases[] = {
      {"map.png", png, 0, 6, 4},
      {"map.PNG", png, 0, 6, 4},
      {"map.jpe", jpeg, 0, 40, 24},
      {"map.JPEG", jpeg, 0, 40, 24},
      {"map.gif", png, 0, 0, 0},
      {"map", png, 0, 0, 0},
      {"maps.png/dome", png, 0, 0, 0},
      // The extension picks the reader, not the content.
      {"map.tga", png, 0, 0, 0},
      {"map.jpg", png, 0, 0, 0},
      {"cut.png", Prefix(png, png.size() - 1), -1, 0, 0},
      {"half.png", Prefix(png, png.size() / 2), -1, 0, 0},
      {"cut.jpg", CutInsideScan(jpeg), 0, 40, 24},
      {"cut in header.jpg", Prefix(jpeg, 100), 0, 0, 0},
      {"junk100.jpg", AfterJunk(100, jpeg), 0, 40, 24},
      {"junk149.jpg", AfterJunk(149, jpeg), 0, 40, 24},
      {"junk150.jpg", AfterJunk(150, jpeg), 0, 0, 0},
      {"empty.png", {}, -1, 0, 0},
      {"empty.jpg", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write(c.name, c.bytes);
    // Starts at 3 x 3, a size no case expects, so a raster left alone (3) can't be mistaken for
    // one that was emptied (0).
    Raster raster(3, 3);
    const int result = LoadImageFile(path, raster);
    ASSERT_EQ(result, c.result);
    if (result == -1) {
      EXPECT_EQ(raster.Width(), 3) << "an error leaves the raster untouched";
      continue;
    }
    EXPECT_EQ(raster.Width(), c.width);
    EXPECT_EQ(raster.Height(), c.height);
    EXPECT_EQ(raster.Bits(), 32);
    EXPECT_FALSE(raster.HasAlpha());
  }
}

TEST(LoadImageFile, CannotOpen) {
  const TempDir dir;
  // LoadPicture gives the kind of problem and its text; LoadImageFile reduces the same failure to
  // -1.
  const std::string missing = (dir.Path() / "nothing.png").string();
  Raster raster;
  const LoadStatus status = LoadPicture(missing, raster);
  EXPECT_TRUE(status.raised);
  EXPECT_EQ(status.problem, LoadProblem::kCannotOpen);
  EXPECT_EQ(status.detail, "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_EQ(LoadImageFile(missing, raster), -1);

  // The .png ending matters: the table above shows that an extension without a reader gives 0,
  // which would hide the failure to open.
  const std::string folder = (dir.Path() / "folder.png").string();
  std::filesystem::create_directory(folder);
  EXPECT_EQ(LoadImageFile(folder, raster), -1);
}

}  // namespace
}  // namespace zorel
