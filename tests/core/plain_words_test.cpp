/*
 * Checks what a person is told about a file that can't be read, and which files are passed over as
 * the system's own. DecodePicture takes the expected kind from the name's extension and, when the
 * bytes are of another kind, says in its detail what they start like. The inputs are made in
 * memory: real pictures from the encoders, and for the other kinds just enough opening bytes.
 * IsSystemSideFile judges by the path alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/formats/image_loader.h"
#include "engine/formats/side_files.h"
#include "support/encode_fixtures.h"
#include "support/plain_tga.h"

namespace zorel {
namespace {

// A plain literal becomes a string that ends at its first zero byte. Inputs that need their zeros
// pass a std::string with an explicit length.
std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> SmallPng() {
  return testing::EncodePng(testing::PngOptions().Size(6, 4), testing::GradientRgb(6, 4));
}

// What macOS writes as "._map.png" beside map.png on another disk or in a zip.
std::vector<std::uint8_t> AppleDouble() {
  // 24 is 8 bytes of signature and version and the 16 characters of the padded system name. The
  // signature starts with a zero, so without the length nothing would be left.
  std::vector<std::uint8_t> bytes =
      Bytes(std::string("\0\x05\x16\x07\0\x02\0\0Mac OS X        ", 24));
  bytes.resize(4096, 0);
  return bytes;
}

// A refused file says what it is not, and what it starts like instead, in
// the words a person reads; a damaged picture of the right kind keeps the
// reader's own words.
TEST(PlainWords, ARefusedFileSaysWhatItLooksLike) {
  const std::vector<std::uint8_t> png = SmallPng();
  const std::vector<std::uint8_t> tga = testing::PlainTga(testing::NoisePicture(8, 8, 1));
  const std::vector<std::uint8_t> jpegStart = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10,
                                               'J',  'F',  'I',  'F',  0};
  // Half the file still has the PNG signature, so it counts as the right kind, only damaged.
  std::vector<std::uint8_t> cutPng = png;
  cutPng.resize(png.size() / 2);
  // 24 bytes, the length that the first four state (0x18). The literal is split after \x18 because
  // the f of "ftyp" is a hex digit and would be taken into the escape.
  std::vector<std::uint8_t> heic =
      Bytes(std::string("\0\0\0\x18"
                        "ftypheic\0\0\0\0mif1heic",
                        24));
  std::vector<std::uint8_t> junk(64, 0x01);
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string detail;  // empty: the reader's own words, whatever they are
  };
  // The notes.bmp row opens with the letters BM, as a real BMP does, and must still be called
  // text.
  const Case cases[] = {
      {"jpeg.png", jpegStart, "not a PNG picture: it starts like a JPEG"},
      {"png.jpg", png, "not a JPEG picture: it starts like a PNG"},
      {"png.tga", png, "not a TGA picture: it starts like a PNG"},
      {"tga.bmp", tga, "not a BMP picture: it starts like a TGA"},
      {"gif.png", Bytes("GIF89a\x01\0\x01\0\0\0\0"), "not a PNG picture: it starts like a GIF"},
      {"._map.tga", AppleDouble(), "not a TGA picture: it starts like a macOS resource file"},
      {"._map.png", AppleDouble(), "not a PNG picture: it starts like a macOS resource file"},
      {"zip.png", Bytes("PK\x03\x04\x14\0\0\0\x08\0"),
       "not a PNG picture: it starts like a ZIP archive"},
      {"page.jpg", Bytes("  <!DOCTYPE html><html><head>"),
       "not a JPEG picture: it starts like a web page"},
      {"notes.bmp", Bytes("BMP Suite Image List\nversion 2.8\n"),
       "not a BMP picture: it starts like text"},
      {"notes.tga", Bytes("hello, this is text and no picture"),
       "not a TGA picture: it starts like text"},
      {"phone.jpg", heic, "not a JPEG picture: it starts like an HEIC picture"},
      {"junk.png", junk, "not a PNG picture: it starts like no kind of picture"},
      {"doc.pdf", Bytes("%PDF-1.7\n"),
       "not a supported picture type (TGA, BMP, PNG or JPEG by extension): it starts like a "
       "PDF document"},
      {"anim.gif", Bytes("GIF89a\x01\0\x01\0\0\0\0"),
       "not a supported picture type (TGA, BMP, PNG or JPEG by extension): it starts like a GIF"},
      // Of the right kind: damaged, or of a form not read.
      {"cut.png", cutPng, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster raster;
    const LoadStatus status = DecodePicture(c.name, c.bytes, raster);
    ASSERT_FALSE(status.Ok());
    // The reader's wording is left open here; it just mustn't use either phrase of a refusal by
    // kind.
    if (c.detail.empty()) {
      EXPECT_EQ(status.detail.find("not a "), std::string::npos) << status.detail;
      EXPECT_EQ(status.detail.find("starts like"), std::string::npos) << status.detail;
    } else {
      EXPECT_EQ(status.detail, c.detail);
    }
  }
}

// A JPEG a little way into its file still reads: the words are for refusals.
TEST(PlainWords, APictureThatReadsGetsNoWords) {
  // Four stray bytes before the JPEG: its start isn't a JPEG's, yet the reader finds the picture,
  // so the look at the opening bytes mustn't come first and refuse it.
  std::vector<std::uint8_t> bytes = Bytes("JUNK");
  const std::vector<std::uint8_t> jpeg =
      testing::EncodeJpeg(testing::JpegOptions().Size(16, 8), testing::GradientRgb(16, 8));
  bytes.insert(bytes.end(), jpeg.begin(), jpeg.end());
  Raster raster;
  const LoadStatus status = DecodePicture("late.jpg", bytes, raster);
  EXPECT_TRUE(status.Ok()) << status.detail;
  EXPECT_EQ(raster.Width(), 16);
}

TEST(SideFiles, HiddenAndMacResourceFilesAreTheSystems) {
  // One hidden part anywhere in the path is enough, with either slash as separator: a part that
  // starts with a dot, or __MACOSX. The parts "." and ".." don't count, nor does a dot inside a
  // name, as in my.maps. An empty path is no side file.
  const struct {
    const char* path;
    bool side;
  } cases[] = {
      {"sphere.tga", false},
      {"maps/sphere.tga", false},
      {"maps\\sphere.tga", false},
      {"./maps/sphere.tga", false},
      {"../maps/sphere.tga", false},
      {"my.maps/sphere.v2.tga", false},
      {"._sphere.tga", true},
      {"maps/._sphere.tga", true},
      {"__MACOSX/maps/._sphere.tga", true},
      {"__MACOSX/maps/sphere.tga", true},
      {".hidden.png", true},
      {".thumbnails/sphere.png", true},
      {"maps\\.cache\\sphere.png", true},
      {"__MACOSX", true},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsSystemSideFile(c.path), c.side) << c.path;
  }
}

}  // namespace
}  // namespace zorel
