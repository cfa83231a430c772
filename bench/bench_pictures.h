#pragma once

#include <cstdint>
#include <vector>

#include "bench/generated_pictures.h"
#include "engine/pixels/raster.h"

namespace zorel::bench {

// In-memory files of `picture` in each input format.
std::vector<std::uint8_t> EncodeTga(const Raster& picture);   // 24-bit, uncompressed
std::vector<std::uint8_t> EncodeBmp(const Raster& picture);   // 24-bit, bottom-up
std::vector<std::uint8_t> EncodePng(const Raster& picture);   // 8-bit RGB, zlib default
std::vector<std::uint8_t> EncodeJpeg(const Raster& picture);  // quality 90, 4:2:0

}  // namespace zorel::bench
