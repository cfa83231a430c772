#pragma once

#include <vector>

#include "engine/options.h"
#include "engine/pixels/raster.h"
#include "engine/product/mask.h"
#include "engine/samples/lod_samples.h"

namespace zorel {

// The preview's marks where a sculpt-map reader samples the 33 x 33 vertices:
// grey (127, 127, 127) pixels every MaskSide(tgaSize) / 32 pixels, counted from
// the bottom-left, plus the last column and the top row. Marks that fall
// outside the picture are skipped.
void DrawVertexMarks(Raster& picture, int tgaSize);

// The pixels a sculpt-map reader takes as vertices in a `width` x `height`
// map (a product is one too), row by row from the top; none for a size it
// does not read.
std::vector<PixelPos> VertexPixels(int width, int height);

// The setup dialog's preview of a stamp: the mask as a picture, with the
// vertex marks for "Mesh transparent", stretched to `side` x `side`.
Raster StampPreview(const ProtectionMask& mask, const Options& options, int side);

}  // namespace zorel
