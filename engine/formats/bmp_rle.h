#pragma once

#include <cstdint>
#include <span>

#include "engine/formats/bmp_header.h"
#include "engine/pixels/raster.h"

namespace zorel {

// Decodes RLE8 (`bits` 8) or RLE4 (`bits` 4) data, rows stored bottom-up,
// into `out`, which already has the picture's size. Runs are clipped at the
// row end, a move that leaves the picture ends the decoding, and every pixel
// the data does not write takes colour-table entry 0. Gives the picture's
// height, or the rows decoded when the data ends before its end marker.
int DecodeBmpRle(std::span<const std::uint8_t> rle, int bits, const BmpPalette& palette,
                 Raster& out);

}  // namespace zorel
