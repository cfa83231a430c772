/*
 * Encodes a raster as a complete TGA, BMP, PNG or JPEG file in a byte vector. The four encoders
 * share no state and can be called in any order. The BMP is laid out by hand through PutLe, the
 * PNG arrives piece by piece through PngWrite, and the TGA and JPEG are collected from their
 * writers' memory buffers.
 */
#include "bench/bench_pictures.h"

#include <jpeglib.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/tga_writing.h"

namespace zorel::bench {

namespace {

// Appends the low `bytes` bytes of v, lowest first: 54 in 4 bytes gives 36 00 00 00 in hex.
// `bytes` must not exceed 4, as shifting v by 32 is undefined.
void PutLe(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PngWrite(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

}  // namespace

std::vector<std::uint8_t> EncodeTga(const Raster& picture) {
  TgaParams params;
  params.compressed = false;
  VectorSink sink;
  WriteTga24(sink, picture, params);
  // A member of a local is not moved from implicitly, so without std::move the bytes would be
  // copied.
  return std::move(sink.bytes);
}

std::vector<std::uint8_t> EncodeBmp(const Raster& picture) {
  const std::uint32_t w = static_cast<std::uint32_t>(picture.Width());
  const std::uint32_t h = static_cast<std::uint32_t>(picture.Height());
  // BMP rows end on a 4-byte boundary: 5 pixels take 15 bytes and a stride of 16, while 4 pixels
  // take 12 and need no padding.
  const std::uint32_t stride = (w * 3 + 3) & ~3u;
  std::vector<std::uint8_t> out;
  out.reserve(54 + stride * h);
  out.push_back('B');
  out.push_back('M');
  PutLe(out, 54 + stride * h, 4);
  PutLe(out, 0, 4);
  PutLe(out, 54, 4);
  PutLe(out, 40, 4);  // BITMAPINFOHEADER
  PutLe(out, w, 4);
  PutLe(out, h, 4);  // positive: bottom row first
  PutLe(out, 1, 2);
  PutLe(out, 24, 2);
  PutLe(out, 0, 4);
  PutLe(out, stride * h, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 2835, 4);
  PutLe(out, 0, 4);
  PutLe(out, 0, 4);
  for (std::uint32_t y = h; y-- > 0;) {
    const std::uint8_t* row = picture.Row(static_cast<int>(y));
    for (std::uint32_t x = 0; x < w; ++x) {
      // The raster holds red, green, blue; BMP wants blue first.
      out.push_back(row[3 * x + 2]);
      out.push_back(row[3 * x + 1]);
      out.push_back(row[3 * x + 0]);
    }
    for (std::uint32_t p = w * 3; p < stride; ++p) out.push_back(0);
  }
  return out;
}

std::vector<std::uint8_t> EncodePng(const Raster& picture) {
  std::vector<std::uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back here, so a failure while writing frees both structs
  // and leaves as an exception.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png encoding failed");
  }
  png_set_write_fn(png, &out, PngWrite, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width()),
               static_cast<png_uint_32>(picture.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.Height(); ++y)
    png_write_row(png, const_cast<png_bytep>(picture.Row(y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::vector<std::uint8_t> EncodeJpeg(const Raster& picture) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(picture.Row(static_cast<int>(cinfo.next_scanline)));
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // libjpeg allocated the buffer with malloc and destroying the compressor does not release it,
  // hence the copy and the free.
  std::vector<std::uint8_t> out(buffer, buffer + size);
  std::free(buffer);
  return out;
}

}  // namespace zorel::bench
