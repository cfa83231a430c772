#pragma once

#include "engine/options.h"
#include "engine/pixels/raster.h"
#include "engine/product/mask.h"

namespace zorel {

// The preview's marks where a sculpt-map reader samples the 33 x 33 vertices:
// grey (127, 127, 127) pixels every MaskSide(tgaSize) / 32 pixels, counted from
// the bottom-left, plus the last column and the top row. Marks that fall
// outside the picture are skipped.
void DrawVertexMarks(Raster& picture, int tgaSize);

// The setup dialog's preview of a stamp: the mask as a picture, with the
// vertex marks for "Mesh transparent", stretched to `side` x `side`.
Raster StampPreview(const ProtectionMask& mask, const Options& options, int side);

}  // namespace zorel
