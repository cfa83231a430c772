#pragma once

#include <cstdint>
#include <vector>

#include "engine/pixels/raster.h"

namespace zorel::testing {

// An uncompressed 24-bit TGA, top row first, built without the writer under
// test.
std::vector<std::uint8_t> PlainTga(const Raster& picture);

// A picture of seeded random colours.
Raster NoisePicture(int width, int height, unsigned seed);

// A smooth map, as a baked sculpt map is: red across, green down, blue 7
// throughout.
Raster SmoothMap(int width, int height);

}  // namespace zorel::testing
