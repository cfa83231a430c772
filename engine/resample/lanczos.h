#pragma once

#include "engine/pixels/raster.h"

namespace zorel {

// The Lanczos-3 resample: rows first into an 8-bit clamped intermediate, then
// columns. Its rounding and edge rules are part of the product's bytes. A
// picture that already has the target size comes back unchanged; an empty
// source gives a black picture of the target size. The kernel and the weight
// tables are in lanczos_weights.h, the plain version in lanczos_reference.h.
// A large resample spreads over up to `threads` threads (0, and the versions
// without: one per core), all joined before it returns.
Raster ResampleLanczos3(const Raster& src, int width, int height);
GrayRaster ResampleLanczos3(const GrayRaster& src, int width, int height);
Raster ResampleLanczos3(const Raster& src, int width, int height, int threads);
GrayRaster ResampleLanczos3(const GrayRaster& src, int width, int height, int threads);

}  // namespace zorel
