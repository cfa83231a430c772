#pragma once

#include "engine/formats/byte_sink.h"
#include "engine/formats/tga_writer.h"
#include "engine/pixels/raster.h"

namespace zorel {

// Fixture writers for tests, benchmarks and fuzz seeds; the product writes
// through WriteTga32 alone.

// `picture` with `alpha` (same size, else std::invalid_argument) as a 32-bit TGA.
void WriteTga(ByteSink& sink, const Raster& picture, const GrayRaster& alpha, TgaParams& params);

// `picture` without alpha: 24-bit, type 10 run-length encoded when
// params.compressed, else type 2; header fields, extension area and footer
// as WriteTga32 writes them.
void WriteTga24(ByteSink& sink, const Raster& picture, TgaParams& params);

}  // namespace zorel
