/*
 * Builds image fixtures in memory through libpng and libjpeg, and offers helpers for PNG chunks, a
 * test picture and a temporary folder. EncodePng() and EncodeJpeg() own the buffers and library
 * structures, while WritePng() and WriteJpeg() make the library calls that may fail. A library
 * error jumps back into the writer, which returns false; the encoder then releases everything,
 * records a test failure and returns an empty result. Keep objects with destructors out of the
 * writers, because the jump would skip their cleanup.
 */
#include "support/encode_fixtures.h"

// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>  // needs size_t and FILE declared first
// clang-format on
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace zorel::testing {

namespace {

struct PngOutput {
  std::vector<std::uint8_t>* bytes;
};

void PngWrite(png_structp png, png_bytep data, std::size_t length) {
  auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
  // Test fixtures are tiny; the growth cannot fail in practice, but no
  // exception may cross libpng either way.
  try {
    out->bytes->insert(out->bytes->end(), data, data + length);
  } catch (...) {
    png_error(png, "out of memory");
  }
}

// There is nothing to flush in a vector, but a null callback would make libpng fall back to its
// stdio flush, which takes the io pointer for a FILE*.
void PngFlush(png_structp) {}

bool WritePng(png_structp png, png_infop info, const PngOptions& options, png_bytepp rows,
              PngOutput* out) {
  // setjmp() returns 0 at first; a later libpng error comes back here with a nonzero value, so it
  // has to precede the calls that can fail.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, PngWrite, PngFlush);
  // The fixtures may hold palette indices past the palette on purpose.
  png_set_check_for_invalid_index(png, 0);
  png_set_IHDR(png, info, static_cast<png_uint_32>(options.width),
               static_cast<png_uint_32>(options.height), options.bitDepth, options.colorType,
               options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!options.palette.empty()) {
    // Three bytes make one entry: a palette of 6 bytes has 2 colours.
    png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(options.palette.data()),
                 static_cast<int>(options.palette.size() / 3));
  }
  if (!options.trns.empty()) {
    if (options.colorType == PNG_COLOR_TYPE_PALETTE) {
      // For palette images the data is one alpha byte per palette entry, starting at entry 0.
      png_set_tRNS(png, info, options.trns.data(), static_cast<int>(options.trns.size()), nullptr);
    } else {
      png_color_16 colour{};
      // A grey image's transparent value is stored high byte first: bytes 1 and 2 give 258. At
      // least two bytes are needed.
      colour.gray = static_cast<png_uint_16>((options.trns[0] << 8) | options.trns[1]);
      png_set_tRNS(png, info, nullptr, 0, &colour);
    }
  }
  png_write_info(png, info);
  // png_write_image() runs the Adam7 passes itself, so interlaced fixtures take the same full rows
  // as plain ones.
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

struct JpegErrors {
  // Must stay the first member: JpegFail() casts the pointer to `pub` back to the whole struct.
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

// libjpeg's default handler ends the process, and a replacement must not return, hence the jump to
// WriteJpeg().
void JpegFail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// DC first, then every AC coefficient on its own at half precision, then as
// many refinements as make up `count`.
void GreyScanScript(int count, jpeg_scan_info* scans) {
  for (int i = 0; i < count; ++i) {
    jpeg_scan_info& s = scans[i];
    s.comps_in_scan = 1;
    s.component_index[0] = 0;
    if (i == 0) {
      s.Ss = s.Se = s.Ah = s.Al = 0;
    } else if (i <= 63) {
      // Scans 1 to 63 each send one coefficient without its lowest bit (Al = 1).
      s.Ss = s.Se = i;
      s.Ah = 0;
      s.Al = 1;
    } else {
      // Scans 64 to 126 add that lowest bit: scan 64 refines coefficient 1 and scan 126
      // coefficient 63. That makes 1 + 63 + 63 = 127 scans at most, the size of the array in
      // EncodeJpeg().
      s.Ss = s.Se = i - 63;
      s.Ah = 1;
      s.Al = 0;
    }
  }
}

bool WriteJpeg(jpeg_compress_struct* cinfo, JpegErrors* errors, const JpegOptions& options,
               const std::uint8_t* samples, jpeg_scan_info* script, unsigned char** buffer,
               unsigned long* size) {
  // The error manager has to be in place before jpeg_create_compress(), which can itself report an
  // error.
  cinfo->err = jpeg_std_error(&errors->pub);
  errors->pub.error_exit = JpegFail;
  if (setjmp(errors->jump)) return false;
  jpeg_create_compress(cinfo);
  // With a null buffer and size 0, libjpeg allocates the output with malloc, so EncodeJpeg()
  // releases it with free.
  jpeg_mem_dest(cinfo, buffer, size);
  cinfo->image_width = static_cast<JDIMENSION>(options.width);
  cinfo->image_height = static_cast<JDIMENSION>(options.height);
  cinfo->input_components = options.components;
  cinfo->in_color_space = options.components == 1   ? JCS_GRAYSCALE
                          : options.components == 3 ? JCS_RGB
                                                    : JCS_UNKNOWN;
  // Derives its settings from in_color_space, which must be set by now, and resets the scan
  // script, so the script comes later.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, options.quality, TRUE);
  // A scan holds at most 4 components, so more need libjpeg's progressive script.
  if (options.progressive || options.components > 4) jpeg_simple_progression(cinfo);
  if (options.scans > 0) {
    // Replaces the script that jpeg_simple_progression() has just set. libjpeg keeps only the
    // pointer, so the array belongs to the caller and outlives the compression.
    GreyScanScript(options.scans, script);
    cinfo->scan_info = script;
    cinfo->num_scans = options.scans;
  }
  jpeg_start_compress(cinfo, TRUE);
  const std::size_t stride = static_cast<std::size_t>(options.width * options.components);
  // jpeg_write_scanlines() advances next_scanline, which ends the loop.
  while (cinfo->next_scanline < cinfo->image_height) {
    auto row = const_cast<JSAMPROW>(samples + cinfo->next_scanline * stride);
    jpeg_write_scanlines(cinfo, &row, 1);
  }
  jpeg_finish_compress(cinfo);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const PngOptions& options, std::span<const std::uint8_t> rows) {
  std::vector<std::uint8_t> bytes;
  // The row length follows from the data, so `height` must not be 0 and all rows must be equally
  // long: 6 bytes at height 2 give rows of 3.
  const std::size_t stride = rows.size() / static_cast<std::size_t>(options.height);
  std::vector<png_bytep> rowPointers;
  for (int y = 0; y < options.height; ++y) {
    rowPointers.push_back(const_cast<png_bytep>(rows.data()) +
                          static_cast<std::size_t>(y) * stride);
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngOutput out{&bytes};
  const bool ok = WritePng(png, info, options, rowPointers.data(), &out);
  // Reached after success and failure alike, since WritePng() turns a libpng error into a return
  // value.
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    ADD_FAILURE() << "libpng refused the fixture";
    bytes.clear();
  }
  return bytes;
}

std::vector<std::uint8_t> PngChunk(const char type[4], std::span<const std::uint8_t> data) {
  // Length, type, data, CRC of type and data; sized once and filled in place.
  std::vector<std::uint8_t> chunk(12 + data.size());
  // Writes big-endian, as PNG stores its integers: 13 becomes 0, 0, 0, 13.
  const auto put32 = [&chunk](std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i)
      chunk[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put32(0, static_cast<std::uint32_t>(data.size()));
  for (std::size_t i = 0; i < 4; ++i) chunk[4 + i] = static_cast<std::uint8_t>(type[i]);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  // With 13 data bytes the CRC goes to offset 21 and the chunk ends at 25.
  put32(8 + data.size(),
        static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(data.size() + 4))));
  return chunk;
}

std::size_t FindPngChunk(std::span<const std::uint8_t> png, const char type[4]) {
  // The first chunk follows the 8-byte signature.
  std::size_t pos = 8;
  while (pos + 8 <= png.size()) {
    const std::uint32_t length = (std::uint32_t{png[pos]} << 24) |
                                 (std::uint32_t{png[pos + 1]} << 16) |
                                 (std::uint32_t{png[pos + 2]} << 8) | png[pos + 3];
    if (std::memcmp(png.data() + pos + 4, type, 4) == 0) return pos;
    // Length, type and CRC add 12 bytes to the data: an IHDR at 8 with 13 data bytes puts the next
    // chunk at 33.
    pos += std::size_t{length} + 12;
  }
  return std::string::npos;
}

std::vector<std::uint8_t> EncodeJpeg(const JpegOptions& options,
                                     std::span<const std::uint8_t> samples) {
  // Zeroed so that jpeg_destroy_compress() finds no memory manager, and does nothing, if creation
  // failed early.
  jpeg_compress_struct cinfo{};
  JpegErrors errors{};
  jpeg_scan_info script[127]{};
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = WriteJpeg(&cinfo, &errors, options, samples.data(), script, &buffer, &size);
  std::vector<std::uint8_t> bytes;
  if (ok) bytes.assign(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  if (!ok) ADD_FAILURE() << "libjpeg refused the fixture";
  return bytes;
}

std::vector<std::uint8_t> GradientRgb(int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Red grows with x from 0 to 255, as 0, 127, 255 for width 3; the max() avoids dividing by
      // zero when the width is 1.
      rgb.push_back(static_cast<std::uint8_t>(x * 255 / std::max(width - 1, 1)));
      rgb.push_back(static_cast<std::uint8_t>(y * 255 / std::max(height - 1, 1)));
      rgb.push_back(static_cast<std::uint8_t>((x + y) * 255 / std::max(width + height - 2, 1)));
    }
  }
  return rgb;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device random;
  // The random number separates test processes running at once, the counter the folders within one
  // process.
  path_ = std::filesystem::temp_directory_path() /
          ("zorel-test-" + std::to_string(random()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The overload with an error code is used because a destructor must not throw; a failed removal
  // is ignored.
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
  const std::filesystem::path file = path_ / name;
  std::filesystem::create_directories(file.parent_path());
  // The stream closes on return, so the bytes are handed over before the caller opens the path.
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return file.string();
}

}  // namespace zorel::testing
