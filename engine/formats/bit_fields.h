#pragma once

#include <bit>
#include <cstdint>

namespace zorel {

// One colour channel of a packed pixel, described by its mask. The channel
// is brought to 8 bits from the mask's width: narrow channels are shifted up
// (5 bits: times 8), wide ones keep their top 8 bits, cut and not rounded.
struct BitField {
  std::uint32_t mask = 0;
  int shift = 0;  // the mask's lowest set bit
  int width = 0;  // from the lowest to the highest set bit; clear bits inside read as 0

  std::uint8_t Extract(std::uint32_t pixel) const {
    const std::uint32_t v = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(width < 8 ? v << (8 - width) : v >> (width - 8));
  }
};

// A mask of 0 gives a channel that is always 0.
constexpr BitField MakeBitField(std::uint32_t mask) {
  if (mask == 0) return {};
  const int low = std::countr_zero(mask);
  const int high = 31 - std::countl_zero(mask);
  return {mask, low, high - low + 1};
}

}  // namespace zorel
