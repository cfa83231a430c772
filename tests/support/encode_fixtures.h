#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zorel::testing {

// Small PNG and JPEG files written by libpng and libjpeg, so that reader tests
// build their fixtures in code. The encoders fail the running test (and give
// an empty result) if the library refuses.

struct PngOptions {
  PngOptions& Size(int w, int h) { return width = w, height = h, *this; }
  PngOptions& Layout(int type, int depth) { return colorType = type, bitDepth = depth, *this; }
  PngOptions& Interlaced(bool on = true) { return interlaced = on, *this; }
  PngOptions& Palette(std::vector<std::uint8_t> rgb) { return palette = std::move(rgb), *this; }
  PngOptions& Trns(std::vector<std::uint8_t> data) { return trns = std::move(data), *this; }

  int width = 1;
  int height = 1;
  int colorType = 2;  // PNG_COLOR_TYPE_*
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<std::uint8_t> palette;  // R, G, B triples for colour type 3
  std::vector<std::uint8_t> trns;     // tRNS chunk data as stored
};

// `rows` holds the samples as the file stores them: packed below 8 bits,
// 16-bit samples big-endian, each row starting on a byte.
std::vector<std::uint8_t> EncodePng(const PngOptions& options, std::span<const std::uint8_t> rows);

// A chunk with its length and CRC: "IHDR" + 13 bytes gives 25 bytes.
std::vector<std::uint8_t> PngChunk(const char type[4], std::span<const std::uint8_t> data);

// The byte offset of the first chunk of `type`, or npos.
std::size_t FindPngChunk(std::span<const std::uint8_t> png, const char type[4]);

struct JpegOptions {
  JpegOptions& Size(int w, int h) { return width = w, height = h, *this; }
  JpegOptions& Components(int n) { return components = n, *this; }
  JpegOptions& Quality(int q) { return quality = q, *this; }
  JpegOptions& Progressive(int scanCount = 0) {
    return progressive = true, scans = scanCount, *this;
  }

  int width = 1;
  int height = 1;
  // 1 grey, 3 RGB; any other count is written as is (4: CMYK to a reader).
  int components = 3;
  int quality = 90;
  bool progressive = false;
  // With `progressive`: a script of exactly this many scans (grey only, 1 to
  // 127), or 0 for libjpeg's own.
  int scans = 0;
};

// `samples`: rows top-down, `components` bytes a pixel.
std::vector<std::uint8_t> EncodeJpeg(const JpegOptions& options,
                                     std::span<const std::uint8_t> samples);

// A smooth colour picture of w x h, 3 bytes a pixel, that survives JPEG well.
std::vector<std::uint8_t> GradientRgb(int width, int height);

// A folder under the system's temporary folder, removed with its contents.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Writes `bytes` to Path() / name (creating folders on the way); the full path.
  std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const;

 private:
  std::filesystem::path path_;
};

}  // namespace zorel::testing
