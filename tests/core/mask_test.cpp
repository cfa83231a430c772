#include "engine/product/mask.h"
#include "settings/settings_plan.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/formats/image_loader.h"
#include "engine/formats/readers.h"
#include "engine/product/grey.h"
#include "engine/resample/lanczos.h"
#include "files/file_loader.h"
#include "files/stamp_file.h"
#include "resources/embedded.h"
#include "settings/settings.h"

namespace zorel {
namespace {

namespace fs = std::filesystem;

bool HaveBuiltInPictures() {
  return !EmbeddedResource("ZOREL064M").empty();
}

Raster BuiltIn(const char* name) {
  Raster picture;
  EXPECT_TRUE(ReadBmp(EmbeddedResource(name), picture).Ok()) << name;
  return picture;
}

// Uncompressed 24-bit TGA, rows top-down.
std::vector<std::uint8_t> TgaBytes(const Raster& picture) {
  const auto w = static_cast<std::uint16_t>(picture.Width());
  const auto h = static_cast<std::uint16_t>(picture.Height());
  std::vector<std::uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (const std::uint16_t v : {w, h}) {
    bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  bytes.push_back(24);
  bytes.push_back(0x20);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const Color c = picture.Pixel(x, y);
      bytes.insert(bytes.end(), {BlueOf(c), GreenOf(c), RedOf(c)});
    }
  }
  return bytes;
}

Raster Pattern(int w, int h) {
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      r.SetPixel(x, y,
                 MakeColor(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 3),
                           static_cast<std::uint8_t>(x ^ y)));
  return r;
}

// What a MakeMask call gives, comparable across calls: the error text or the pixels.
std::string Outcome(int tgaSize, int method, const std::string& path) {
  try {
    const ProtectionMask mask = MakeMask(tgaSize, method, path);
    const PixelBytes& data = mask.colour ? mask.picture.Data() : mask.grey.Data();
    return std::to_string(mask.Width()) + "x" + std::to_string(mask.Height()) +
           (mask.colour ? " colour " : " grey ") + std::string(data.begin(), data.end());
  } catch (const Error& e) {
    return std::string("error: ") + e.what();
  }
}

class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("zorel-mask-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path.string();
  }

  fs::path dir_;
};

TEST(MaskSide, FollowsTgaSize) {
  EXPECT_EQ(MaskSide(0), 64);
  EXPECT_EQ(MaskSide(1), 64);
  EXPECT_EQ(MaskSide(2), 128);
}

TEST_F(MaskTest, BuiltInPictures) {
  if (!HaveBuiltInPictures()) GTEST_SKIP() << "built-in pictures not in this build";
  struct Case {
    int tgaSize, method;
    const char* picture;
  };
  const Case cases[] = {
      {0, 0, "ZOREL064M"}, {1, 0, "ZOREL064M"}, {2, 0, "ZOREL128M"},
      {1, 1, "ZOREL064C"}, {2, 1, "ZOREL128C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tgaSize) + "/" + std::to_string(c.method));
    const ProtectionMask mask = MakeMask(c.tgaSize, c.method, "");
    const Raster picture = BuiltIn(c.picture);
    EXPECT_EQ(mask.colour, c.method == 1);
    EXPECT_EQ(mask.Width(), MaskSide(c.tgaSize));
    EXPECT_EQ(mask.Height(), MaskSide(c.tgaSize));
    if (c.method == 1) {
      EXPECT_TRUE(mask.picture.SamePixels(picture));
    } else {
      // The "M" pictures are pure grey, so they pass the grey rule unchanged.
      for (int y = 0; y < mask.Height(); ++y)
        for (int x = 0; x < mask.Width(); ++x)
          ASSERT_EQ(mask.grey.Pixel(x, y), RedOf(picture.Pixel(x, y))) << x << "," << y;
    }
  }
}

// An empty name, a missing file and a directory all mean the built-in picture.
TEST_F(MaskTest, NoStampPictureFallsBackToBuiltIn) {
  fs::create_directories(dir_ / "folder.png");
  for (const std::string& path :
       {(dir_ / "missing.png").string(), (dir_ / "folder.png").string(), dir_.string()}) {
    SCOPED_TRACE(path);
    for (const int method : {0, 1}) EXPECT_EQ(Outcome(1, method, path), Outcome(1, method, ""));
  }
}

// Files that exist but give no picture: no reader for the extension, a header
// the reader refuses, a file too short for any header.
TEST_F(MaskTest, UnreadableStampIsAnErrorAndKeepsTheMask) {
  const std::string paths[] = {
      Write("stamp.gif", {'G', 'I', 'F', '8', '9', 'a'}),
      Write("stamp.bmp", std::vector<std::uint8_t>(64, 'X')),
      Write("stamp.tga", {}),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    ProtectionMask mask;
    mask.grey = GrayRaster(3, 2, 42);
    const ProtectionMask before = mask;
    Settings settings;
    settings.AlphaImage = path;
    try {
      mask = MaskOf(settings);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      // Said as the stamp's fault, with the loader's reason.
      const std::string said = "Cannot read the stamp picture \"" + path + "\": ";
      EXPECT_EQ(std::string(e.what()).rfind(said, 0), 0u) << e.what();
      EXPECT_GT(std::string(e.what()).size(), said.size()) << e.what();
    }
    EXPECT_EQ(mask.grey, before.grey);
    EXPECT_FALSE(mask.colour);
  }
}

TEST_F(MaskTest, LoaderErrorPassesItsText) {
  const std::string path =
      Write("broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0, 'I', 'H'});
  Raster ignored;
  const LoadStatus status = LoadPicture(path, ignored);
  if (!status.raised) GTEST_SKIP() << "the PNG reader does not raise here";
  try {
    (void)MakeMask(1, 0, path);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "Cannot read the stamp picture \"" + path + "\": " + status.detail);
  }
}

TEST_F(MaskTest, StampPictureIsStretchedToTheMaskSide) {
  const Raster wide = Pattern(300, 200);
  const std::string widePath = Write("wide.tga", TgaBytes(wide));
  Raster loaded;
  if (!LoadPicture(widePath, loaded).Ok() || loaded.Empty())
    GTEST_SKIP() << "the TGA reader is not in this build";

  EXPECT_EQ(MakeMask(1, 0, widePath).grey, ConvertToGray(ResampleLanczos3(wide, 64, 64)));
  EXPECT_TRUE(MakeMask(2, 1, widePath).picture.SamePixels(ResampleLanczos3(wide, 128, 128)));

  // A picture of the mask's own size is used pixel for pixel.
  const Raster exact = Pattern(64, 64);
  const std::string exactPath = Write("exact.tga", TgaBytes(exact));
  EXPECT_TRUE(MakeMask(1, 1, exactPath).picture.SamePixels(exact));
}

// The last stamp read is kept, but a stamp saved again, whether rewritten in
// place or replaced by another file under its name, is read again.
TEST_F(MaskTest, StampSavedAgainIsReadAgain) {
  const Raster first = Pattern(64, 64);
  Raster second = Pattern(64, 64);
  second.FillRect(0, 0, 32, 64, MakeColor(9, 9, 9));
  const std::string path = Write("stamp.tga", TgaBytes(first));
  EXPECT_TRUE(MakeMask(1, 1, path).picture.SamePixels(first));
  EXPECT_TRUE(MakeMask(1, 1, path).picture.SamePixels(first));

  // Replaced: a new file renamed over the old one, as editors save.
  fs::rename(Write("new.tga", TgaBytes(second)), path);
  EXPECT_TRUE(MakeMask(1, 1, path).picture.SamePixels(second));

  // Rewritten in place at the same size; its time stamp moves on.
  Write("stamp.tga", TgaBytes(first));
  fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(2));
  EXPECT_TRUE(MakeMask(1, 1, path).picture.SamePixels(first));

  // Gone: the built-in stamp again.
  fs::remove(path);
  EXPECT_TRUE(MakeMask(1, 1, path).picture.SamePixels(BuiltIn("ZOREL064C")));
}

}  // namespace
}  // namespace zorel
