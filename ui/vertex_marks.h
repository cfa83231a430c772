#pragma once

#include "imagefiles/raster.h"

namespace zorel::ui {

// The preview's marks where a sculpt-map reader samples the 33 x 33 vertices:
// grey (127, 127, 127) pixels every MaskSide(tgaSize) / 32 pixels, counted from
// the bottom-left, plus the last column and the top row. Marks that fall
// outside the picture are skipped.
void DrawVertexMarks(Raster& picture, int tgaSize);

}  // namespace zorel::ui
