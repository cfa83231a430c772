#pragma once

#include <cstdint>

#include "engine/pixels/raster.h"

namespace zorel {

// g = (21 R + 71 G + 8 B) div 100; a grey pixel keeps its value.
constexpr std::uint8_t GreyOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return static_cast<std::uint8_t>((21u * r + 71u * g + 8u * b) / 100u);
}

GrayRaster ConvertToGray(const Raster& picture);

}  // namespace zorel
