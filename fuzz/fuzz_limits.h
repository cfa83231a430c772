#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/formats/limits.h"

namespace zorel::fuzz {

// A few header bytes can ask for a 2^26-pixel picture that the readers then
// allocate and clear, by design (missing pixels are black). Each such input
// costs the fuzzer a hundred small ones, so the targets pass over pictures
// above this many pixels that are still within the readers' limit; the
// hostile-file tests decode those sizes instead. Sizes over the limit stay in:
// they are refused before any allocation and cost nothing.
inline constexpr std::int64_t kFuzzMaxPixels = std::int64_t{1} << 20;

inline bool TooCostly(std::int64_t width, std::int64_t height) {
  if (width < 0) width = -width;
  if (height < 0) height = -height;
  if (width > kMaxSide || height > kMaxSide) return false;
  const std::int64_t pixels = width * height;
  return pixels > kFuzzMaxPixels && pixels <= kMaxPixels;
}

inline std::int64_t Le16(const std::uint8_t* p) {
  return p[0] | (p[1] << 8);
}

inline std::int64_t Le32Signed(const std::uint8_t* p) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
      (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24));
}

inline std::int64_t Be32(const std::uint8_t* p) {
  return (std::int64_t{p[0]} << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Width and height of a TGA header.
inline bool TgaTooCostly(const std::uint8_t* data, std::size_t size) {
  return size >= 18 && TooCostly(Le16(data + 12), Le16(data + 14));
}

// Width and height of a BMP info header, old (12 bytes) or any later one.
inline bool BmpTooCostly(const std::uint8_t* data, std::size_t size) {
  if (size < 26) return false;
  if (data[14] == 12) return TooCostly(Le16(data + 18), Le16(data + 20));
  return TooCostly(Le32Signed(data + 18), Le32Signed(data + 22));
}

// Width and height of a PNG's IHDR, which libpng insists comes first.
inline bool PngTooCostly(const std::uint8_t* data, std::size_t size) {
  return size >= 24 && TooCostly(Be32(data + 16), Be32(data + 20));
}

// Width and height of the first frame header (SOF0 ... SOF15) of a JPEG.
inline bool JpegTooCostly(const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i + 9 <= size; ++i) {
    const std::uint8_t m = data[i + 1];
    if (data[i] == 0xFF && m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      const std::int64_t height = (data[i + 5] << 8) | data[i + 6];
      const std::int64_t width = (data[i + 7] << 8) | data[i + 8];
      return TooCostly(width, height);
    }
  }
  return false;
}

}  // namespace zorel::fuzz
