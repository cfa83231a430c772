// fuzz_make_seeds DIR: writes the seed corpus of every fuzz target to
// DIR/<target>/, built by the same fixture builders the tests use and by our
// own TGA writer, so the fuzzers start from files that reach deep into each reader.
// clang-format off
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/bmp_fixture.h"
#include "core/tga_fixture.h"
#include "engine/formats/byte_sink.h"
#include "engine/pixels/color.h"
#include "engine/pixels/raster.h"
#include "settings/reg_file.h"
#include "support/tga_writing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// Creates the target's folder when needed and replaces a seed of the same name, so a second run
// into the same DIR refreshes the files it names.
void Save(const fs::path& dir, const std::string& name, const Bytes& bytes) {
  fs::create_directories(dir);
  std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A picture with some structure in every channel, so that run-length packers
// and the sculpt grid see both runs and changes.
zorel::Raster Gradient(int width, int height) {
  zorel::Raster picture(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Runs from 0 to 255 across the width: in a picture 7 wide, x = 3 gives 765 / 6 = 127. A
      // width of 1 would divide by zero, hence the 1; green does the same down the height.
      const auto r = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      const auto g = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
      // Blue is a checkerboard of 4 by 4 squares, giving short runs with sharp edges: x = 0..3 in
      // the top row gives 40, x = 4..7 gives 200.
      const auto b = static_cast<std::uint8_t>((x / 4 + y / 4) % 2 ? 200 : 40);
      picture.SetPixel(x, y, zorel::MakeColor(r, g, b));
    }
  }
  return picture;
}

Bytes Tga24(const zorel::Raster& picture, bool compressed) {
  zorel::VectorSink sink;
  zorel::TgaParams params;
  params.compressed = compressed;
  zorel::WriteTga24(sink, picture, params);
  return sink.bytes;
}

Bytes Tga32(const zorel::Raster& picture) {
  zorel::VectorSink sink;
  zorel::TgaParams params;
  params.author = "seed";
  params.imageName = "seed";
  zorel::GrayRaster alpha(picture.Width(), picture.Height(), 128);
  zorel::WriteTga(sink, picture, alpha, params);
  return sink.bytes;
}

void TgaSeeds(const fs::path& dir) {
  using zorel::testing::TgaBytes;
  Save(dir, "writer24.tga", Tga24(Gradient(7, 5), false));
  Save(dir, "writer24rle.tga", Tga24(Gradient(9, 4), true));
  Save(dir, "writer32.tga", Tga32(Gradient(5, 3)));
  // Forms our writer never makes: colour-mapped, grey, 16-bit, run-length
  // variants of each, every row order.
  Save(dir, "gray8.tga", TgaBytes{}.Size(2, 2).Type(3).Depth(8).Data({0, 80, 160, 255}).Bytes());
  // A packet's top bit marks a run and its low seven bits hold the count less one: 0x82 repeats 7
  // three times, 0x00 brings one literal pixel, 9. Together they fill the row of 4.
  Save(dir, "gray8rle.tga",
       TgaBytes{}.Size(4, 1).Type(11).Depth(8).Data({0x82, 7, 0x00, 9}).Bytes());
  Save(dir, "mapped.tga",
       TgaBytes{}
           .Size(2, 2)
           .Type(1)
           .Depth(8)
           .Map(1, 0, 2, 24, {0, 0, 255, 0, 255, 0})
           .Data({0, 1, 1, 0})
           .Bytes());
  // The map starts at index 1, so index 1 names its first entry, 0x001F (blue), not its second.
  // The packet 0x82 repeats that index for all three pixels.
  Save(dir, "mapped16rle.tga",
       TgaBytes{}
           .Size(3, 1)
           .Type(9)
           .Depth(8)
           .Map(1, 1, 2, 16, {0x1F, 0x00, 0xE0, 0x03})
           .Data({0x82, 1})
           .Bytes());
  Save(dir, "mapped32.tga",
       TgaBytes{}.Size(1, 2).Type(1).Depth(8).Map(1, 0, 1, 32, {1, 2, 3, 4}).Data({0, 0}).Bytes());
  // Little-endian 5-5-5 pixels: 0x7C1F has red and blue full, 0x03E0 green alone.
  Save(dir, "rgb16.tga",
       TgaBytes{}.Size(2, 1).Type(2).Depth(16).Data({0x1F, 0x7C, 0xE0, 0x03}).Bytes());
  // In the descriptor 0x28, bit 0x20 puts the top row first and the low four bits declare 8 alpha
  // bits.
  Save(dir, "rgb32top.tga",
       TgaBytes{}
           .Size(1, 2)
           .Type(2)
           .Depth(32)
           .Descriptor(0x28)
           .Data({1, 2, 3, 4, 5, 6, 7, 8})
           .Bytes());
  // Bit 0x10 of the descriptor stores each row from right to left.
  Save(dir, "rgb24right.tga",
       TgaBytes{}.Size(2, 1).Type(2).Depth(24).Descriptor(0x10).Data({1, 2, 3, 4, 5, 6}).Bytes());
  // A run of three pixels, then a literal packet of two (0x01), makes the 5 pixels of the row. The
  // id text lies between header and pixels, so a reader must skip it to find the first packet.
  Save(dir, "rle24mixed.tga",
       TgaBytes{}
           .Size(5, 1)
           .Type(10)
           .Depth(24)
           .Id("id")
           .Data({0x82, 1, 2, 3, 0x01, 4, 5, 6, 7, 8, 9})
           .Bytes());
}

void SculptSeeds(const fs::path& dir) {
  // Every accepted side length and a few that are not; the TGA writer makes them.
  const int sizes[][2] = {{64, 64}, {32, 32}, {128, 128}, {16, 64}, {64, 16},
                          {8, 8},   {33, 32}, {256, 64},  {2, 2}};
  for (const auto& s : sizes) {
    const std::string name = std::to_string(s[0]) + "x" + std::to_string(s[1]);
    Save(dir, name + ".tga", Tga24(Gradient(s[0], s[1]), true));
  }
  // The same kind of map with an alpha channel, so the grid reader also gets pictures that came
  // from 32-bit files.
  Save(dir, "32x32-32bit.tga", Tga32(Gradient(32, 32)));
}

Bytes Png(int width, int height, std::uint32_t format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // The product wraps at 256 (i = 7 gives 259, stored as 3); since 37 is odd, 256 bytes pass
  // before the pattern repeats.
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37);
  png_alloc_size_t size = 0;
  // With no buffer, libpng only reports the size needed. On failure size stays 0, which the test
  // below catches together with a failure of the real write.
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  Bytes out(size);
  if (size == 0 ||
      !png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "libpng: %s\n", image.message);
    return {};
  }
  out.resize(size);
  return out;
}

void PngSeeds(const fs::path& dir) {
  Save(dir, "rgb.png", Png(5, 4, PNG_FORMAT_RGB));
  Save(dir, "rgba.png", Png(3, 3, PNG_FORMAT_RGBA));
  Save(dir, "gray.png", Png(4, 2, PNG_FORMAT_GRAY));
  Save(dir, "graya.png", Png(2, 2, PNG_FORMAT_GA));
  Save(dir, "rgb16.png", Png(2, 2, PNG_FORMAT_LINEAR_RGB));
  Save(dir, "rgb32x32.png", Png(32, 32, PNG_FORMAT_RGB));
}

// Compresses a made-up picture in memory with libjpeg. Its standard error handler ends the program
// on a fatal error, which is why the calls below have no checks of their own.
Bytes Jpeg(int width, int height, int components, bool progressive) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  // The handler has to be in place before jpeg_create_compress, which may already report an error.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // A null buffer and zero size tell libjpeg to allocate the output itself and enlarge it as
  // needed; buffer and size are final only after jpeg_finish_compress.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults depend on in_color_space, so that comes first; quality and progression come
  // after, or the defaults would overwrite them.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 75, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width * components));
  while (cinfo.next_scanline < cinfo.image_height) {
    // next_scanline is advanced by jpeg_write_scanlines, so it both ends the loop and shifts each
    // row's values by 7 from the row before.
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<std::uint8_t>(i * 11 + cinfo.next_scanline * 7);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  // jpeg_destroy_compress leaves the output buffer to the caller; the bytes were copied into out
  // before this.
  std::free(buffer);
  return out;
}

void JpegSeeds(const fs::path& dir) {
  Save(dir, "rgb.jpg", Jpeg(16, 16, 3, false));
  // 9 by 7 is no multiple of the 8 by 8 block, so the edge blocks are only partly picture.
  Save(dir, "gray.jpg", Jpeg(9, 7, 1, false));
  Save(dir, "progressive.jpg", Jpeg(24, 16, 3, true));
  Save(dir, "tiny.jpg", Jpeg(1, 1, 3, false));
}

void BmpSeeds(const fs::path& dir) {
  using zorel::testing::BmpBytes;
  const std::vector<zorel::Color> table4 = {zorel::MakeColor(0, 0, 0), zorel::MakeColor(255, 0, 0),
                                            zorel::MakeColor(0, 255, 0),
                                            zorel::MakeColor(0, 0, 255)};
  Save(dir, "rgb24.bmp",
       BmpBytes{}
           .Size(3, 2)
           .Bits(24)
           .Row({1, 2, 3, 4, 5, 6, 7, 8, 9})
           .Row({9, 8, 7, 6, 5, 4, 3, 2, 1})
           .Build());
  // A negative height means the rows are stored top first.
  Save(dir, "rgb24topdown.bmp",
       BmpBytes{}.Size(2, -2).Bits(24).Row({1, 2, 3, 4, 5, 6}).Row({6, 5, 4, 3, 2, 1}).Build());
  Save(dir, "rgb32.bmp", BmpBytes{}.Size(2, 1).Bits(32).Row({1, 2, 3, 0, 4, 5, 6, 0}).Build());
  Save(dir, "rgb555.bmp", BmpBytes{}.Size(2, 1).Bits(16).Row({0x1F, 0x7C, 0xE0, 0x03}).Build());
  // The masks give green six bits: 0xF81F is full red and blue, 0x07E0 full green. The 16-bit seed
  // above has no masks and so is read as 5-5-5.
  Save(dir, "rgb565.bmp",
       BmpBytes{}
           .Size(2, 1)
           .Bits(16)
           .BitFields(0xF800, 0x07E0, 0x001F)
           .Row({0x1F, 0xF8, 0xE0, 0x07})
           .Build());
  // These masks put red in the lowest byte, the reverse of the usual BMP order: the pixel 1, 2, 3,
  // 4 has red 1, green 2, blue 3.
  Save(dir, "xbgr32-v5.bmp",
       BmpBytes{}
           .Size(1, 2)
           .Bits(32)
           .HeaderSize(124)
           .BitFields(0x000000FF, 0x0000FF00, 0x00FF0000)
           .Row({1, 2, 3, 4})
           .Row({5, 6, 7, 8})
           .Build());
  // Nine one-bit pixels spill into a second byte, where only the top bit counts.
  Save(dir, "pal1.bmp",
       BmpBytes{}
           .Size(9, 2)
           .Bits(1)
           .Table({zorel::MakeColor(255, 255, 255), zorel::MakeColor(0, 0, 0)})
           .Row({0xA5, 0x80})
           .Row({0x5A, 0x00})
           .Build());
  // 0x1B holds the indices 0, 1, 2, 3 and the top two bits of 0xC0 the fifth pixel, 3.
  Save(dir, "pal2.bmp", BmpBytes{}.Size(5, 1).Bits(2).Table(table4).Row({0x1B, 0xC0}).Build());
  Save(dir, "pal4.bmp",
       BmpBytes{}.Size(3, 2).Bits(4).Table(table4).Row({0x12, 0x30}).Row({0x32, 0x10}).Build());
  Save(dir, "pal8.bmp", BmpBytes{}.Size(4, 1).Bits(8).Table(table4).Row({0, 1, 2, 3}).Build());
  // The 12-byte header stores width and height in 16 bits, the case BmpTooCostly tells apart by
  // its size byte.
  Save(dir, "os2-pal8.bmp",
       BmpBytes{}.Size(2, 2).Bits(8).HeaderSize(12).Table(table4).Row({0, 1}).Row({2, 3}).Build());
  Save(dir, "os2v2-short.bmp",
       BmpBytes{}.Size(2, 1).Bits(24).HeaderSize(16).Row({1, 2, 3, 4, 5, 6}).Build());
  // A run of three, then three literal indices and a pad byte: six pixels for a row of 5. After
  // the end of line, 0, 2, 1, 1 moves one right and one row on, leaving pixels no packet sets; two
  // more pixels and the end mark 0, 1 follow.
  Save(dir, "rle8.bmp",
       BmpBytes{}
           .Size(5, 3)
           .Bits(8)
           .Compression(1)
           .Table(table4)
           .Data({3, 1, 0, 3, 2, 3, 1, 0, 0, 0, 0, 2, 1, 1, 2, 2, 0, 1})
           .Build());
  // Two indices to a byte: 4, 0x12 gives 1, 2, 1, 2, and the literal packet adds 3, 1, 2, leaving
  // its last half byte unused. That is seven pixels for a row of 6; the second row is one run of
  // six.
  Save(dir, "rle4.bmp",
       BmpBytes{}
           .Size(6, 2)
           .Bits(4)
           .Compression(2)
           .Table(table4)
           .Data({4, 0x12, 0, 3, 0x31, 0x20, 0, 0, 6, 0x33, 0, 1})
           .Build());
}

// The settings file as the program writes it, and as a person might edit it.
void SettingsSeeds(const fs::path& dir) {
  zorel::RegFile file;
  zorel::RegKey& setup = file.AddKey(std::u16string(zorel::kProductKeyPath) + u"\\Setup");
  zorel::SetRegValue(setup, u"SaveType", {zorel::kRegDword, {2, 0, 0, 0}});
  // Strings are UTF-16 bytes, low byte first, with the closing zero included: this is "/tmp/".
  zorel::SetRegValue(setup, u"SaveFolder",
                     {zorel::kRegSz, {'/', 0, 't', 0, 'm', 0, 'p', 0, '/', 0, 0, 0}});
  zorel::SetRegValue(setup, u"AlphaImage", {zorel::kRegExpandSz, {'%', 0, 'H', 0, '%', 0, 0, 0}});
  zorel::SetRegValue(setup, u"TgaSize", {zorel::kRegSz, {'2', 0, 0, 0}});
  // Five raw bytes, so whoever reads this setting meets a type and length that fit no 32-bit
  // number.
  zorel::SetRegValue(setup, u"ProtectMethod", {zorel::kRegBinary, {1, 2, 3, 4, 5}});
  zorel::SetRegValue(setup, u"isDispSetupDlg", {zorel::kRegSz, {'0', 0, 0, 0}});
  zorel::SetRegValue(setup, u"", {zorel::kRegMultiSz, {'a', 0, 0, 0, 0, 0}});
  Save(dir, "saved.reg", zorel::FormatRegFile(file));
  const std::string edited =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
      "\"SaveType\"=dword:00000001\r\n\"SaveFolder\"=\"C:\\\\maps\\\\\"\r\n"
      "\"TgaSize\"=hex(4):02,00,00,00\r\n\"AlphaImage\"=hex(2):41,00,00,00\r\n"
      "; a comment\r\n\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,\\\r\n"
      "  11,12\r\n[-HKEY_CURRENT_USER\\Software\\Old]\r\n";
  Save(dir, "edited.reg", Bytes(edited.begin(), edited.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
    return 2;
  }
  // Each target gets a folder of its own, because the same bytes are of little use to a reader of
  // another format.
  const fs::path root = argv[1];
  TgaSeeds(root / "tga");
  SculptSeeds(root / "sculpt");
  PngSeeds(root / "png");
  JpegSeeds(root / "jpeg");
  BmpSeeds(root / "bmp");
  SettingsSeeds(root / "settings");
  return 0;
}
