#pragma once

#include "engine/pixels/raster.h"
#include "engine/product/mask.h"
#include "engine/product/sculpt_grid.h"

namespace zorel {

// `tgaSize` is 1 or 2: the vertex blocks are 2 x tgaSize pixels apart.
void RenderAlphaBlend(Raster& raster, const SculptGrid& grid, int tgaSize);
// `threads` as for ResampleLanczos3, for the stamp's resample.
void RenderMeshTransparent(Raster& raster, GrayRaster& alpha, const SculptGrid& grid, int tgaSize,
                           const ProtectionMask& mask, int threads = 0);

}  // namespace zorel
