#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/formats/load_status.h"

namespace zorel {

enum BmpCompression : std::uint32_t {
  kBmpRgb = 0,
  kBmpRle8 = 1,
  kBmpRle4 = 2,
  kBmpBitFields = 3,
};

// What the file header and the info header say about the pixels, with every
// position resolved to an offset from the file's first byte.
struct BmpHeader {
  std::uint32_t fileSize = 0;    // as the file header states it, 0 when unknown
  std::uint32_t headerSize = 0;  // of the info header
  std::int64_t width = 0;
  std::int64_t height = 0;  // always its absolute value
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = kBmpRgb;
  std::uint32_t imageSize = 0;
  std::array<std::uint32_t, 3> masks{};  // red, green, blue; only with bit fields
  std::uint64_t tableStart = 0;
  std::uint64_t tableEntries = 0;
  int entrySize = 4;  // 3 in the old 12-byte header
  std::uint64_t pixelStart = 0;
};

// Reads the file and info headers and checks everything the reader does not
// accept; Picture() means `header` describes a picture this reader decodes
// (its width or height may still be 0).
LoadStatus ReadBmpHeader(std::span<const std::uint8_t> data, BmpHeader& header);

// Colour-table entries as R, G, B. Entries the table lacks, or the file does
// not hold, are black, so any index past the table reads as black.
using BmpPalette = std::array<std::array<std::uint8_t, 3>, 256>;

BmpPalette ReadBmpPalette(std::span<const std::uint8_t> data, const BmpHeader& header);

}  // namespace zorel
