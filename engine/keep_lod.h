#pragma once

#include <vector>

#include "engine/lod_samples.h"
#include "engine/raster.h"

namespace zorel {

// A product pixel the viewer reads at some LOD and stitch type, and the map
// pixel it reads at the same mesh point.
struct LodClaim {
  PixelPos product;
  PixelPos source;
};

// The pixels of a rebuilt product (an accepted size, drawn with its own
// step) that the viewer reads at some LOD and stitch type and that are no
// vertex pixels, each once with the first mesh point that reads it (LOD 1
// first, then sphere, torus, plane, cylinder, row by row).
std::vector<LodClaim> LodPixelClaims(int productWidth, int productHeight, int sourceWidth,
                                     int sourceHeight);

// Gives every claimed pixel of the drawn `product` the colour of its map
// pixel in `source`; with an `alpha` plane ("Mesh transparent") it also
// becomes fully transparent, as the vertex pixels are. Vertex pixels and all
// other pixels stay as drawn.
void KeepLodPixels(Raster& product, GrayRaster* alpha, const Raster& source);

}  // namespace zorel
