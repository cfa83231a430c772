#pragma once

#include "engine/pixels/raster.h"

namespace zorel::bench {

// A smooth gradient with a little noise, the same on every run: compresses
// like a photograph rather than like a flat colour. Apart from the file
// encoders, so that a WebAssembly build can make them too.
Raster GradientPicture(int width, int height, int seed);
GrayRaster GreyPicture(int width, int height);

}  // namespace zorel::bench
