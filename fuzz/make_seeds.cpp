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

#include "core/tga_fixture.h"
#include "imagefiles/byte_sink.h"
#include "imagefiles/raster.h"
#include "imagefiles/tga_writer.h"
#if __has_include("core/bmp_fixture.h")
#include "core/bmp_fixture.h"
#define ZOREL_HAVE_BMP_FIXTURE 1
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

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
      const auto r = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
      const auto g = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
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
  Save(dir, "rgb16.tga",
       TgaBytes{}.Size(2, 1).Type(2).Depth(16).Data({0x1F, 0x7C, 0xE0, 0x03}).Bytes());
  Save(dir, "rgb32top.tga",
       TgaBytes{}
           .Size(1, 2)
           .Type(2)
           .Depth(32)
           .Descriptor(0x28)
           .Data({1, 2, 3, 4, 5, 6, 7, 8})
           .Bytes());
  Save(dir, "rgb24right.tga",
       TgaBytes{}.Size(2, 1).Type(2).Depth(24).Descriptor(0x10).Data({1, 2, 3, 4, 5, 6}).Bytes());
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
  Save(dir, "32x32-32bit.tga", Tga32(Gradient(32, 32)));
}

Bytes Png(int width, int height, std::uint32_t format) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37);
  png_alloc_size_t size = 0;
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

Bytes Jpeg(int width, int height, int components, bool progressive) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr jerr{};
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 75, TRUE);
  if (progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width * components));
  while (cinfo.next_scanline < cinfo.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<std::uint8_t>(i * 11 + cinfo.next_scanline * 7);
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

void JpegSeeds(const fs::path& dir) {
  Save(dir, "rgb.jpg", Jpeg(16, 16, 3, false));
  Save(dir, "gray.jpg", Jpeg(9, 7, 1, false));
  Save(dir, "progressive.jpg", Jpeg(24, 16, 3, true));
  Save(dir, "tiny.jpg", Jpeg(1, 1, 3, false));
}

void BmpSeeds(const fs::path& dir) {
#ifdef ZOREL_HAVE_BMP_FIXTURE
  BmpFixtureSeeds(dir);
#else
  // Until the fixture builder is here: one plain 24-bit file.
  Bytes f = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0,  0,
             2,   0,   0,  0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0,  0, 16, 0,
             0,   0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0,  0, 0,  0};
  for (int i = 0; i < 16; ++i) f.push_back(static_cast<std::uint8_t>(i * 16));
  Save(dir, "rgb24.bmp", f);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
    return 2;
  }
  const fs::path root = argv[1];
  TgaSeeds(root / "tga");
  SculptSeeds(root / "sculpt");
  PngSeeds(root / "png");
  JpegSeeds(root / "jpeg");
  BmpSeeds(root / "bmp");
  return 0;
}
