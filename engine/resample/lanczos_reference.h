#pragma once

#include "engine/pixels/raster.h"

namespace zorel {

// The plain two-pass Lanczos-3 resample, written for clarity. Faster versions
// must give the same bytes as these.
Raster ResampleLanczos3Reference(const Raster& src, int width, int height);
GrayRaster ResampleLanczos3Reference(const GrayRaster& src, int width, int height);

}  // namespace zorel
