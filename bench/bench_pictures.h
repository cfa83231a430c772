#pragma once

#include <cstdint>
#include <vector>

#include "engine/pixels/raster.h"

namespace zorel::bench {

// A smooth gradient with a little noise, the same on every run: compresses
// like a photograph rather than like a flat colour.
Raster GradientPicture(int width, int height, int seed);
GrayRaster GreyPicture(int width, int height);

// In-memory files of `picture` in each input format.
std::vector<std::uint8_t> EncodeTga(const Raster& picture);   // 24-bit, uncompressed
std::vector<std::uint8_t> EncodeBmp(const Raster& picture);   // 24-bit, bottom-up
std::vector<std::uint8_t> EncodePng(const Raster& picture);   // 8-bit RGB, zlib default
std::vector<std::uint8_t> EncodeJpeg(const Raster& picture);  // quality 90, 4:2:0

}  // namespace zorel::bench
