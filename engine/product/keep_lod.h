#pragma once

#include <vector>

#include "engine/pixels/raster.h"
#include "engine/samples/lod_samples.h"
#include "engine/samples/read_walk.h"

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

// A pixel of a rebuilt product that one of OpenSim's physics meshers
// (`mesh`: ubOde unless told) reads and that is no vertex pixel, and the
// vertex pixel whose grid point it is read as.
struct PhysicsClaim {
  PixelPos product;
  PixelPos vertex;
};
std::vector<PhysicsClaim> PhysicsPixelClaims(int productWidth, int productHeight,
                                             ReadMesh mesh = PhysicsReadMesh());

// Keeps the shape every reader builds from the drawn `product`: each pixel
// ubOde reads takes the colour of its vertex; each pixel the viewer reads at
// a lower LOD that ubOde does not hold takes the colour of its map pixel in
// `source`; then each pixel the legacy mesher reads that neither holds takes
// the colour of its vertex. A legacy pixel another reader already holds keeps
// that reader's colour, and the legacy mesher's line says so where the two
// differ; at no accepted size does one of its own pixels fall on another
// reader's. With an `alpha` plane ("Mesh transparent") these pixels also become
// fully transparent, as the vertex pixels are. Vertex pixels and all other
// pixels stay as drawn.
void KeepShapePixels(Raster& product, GrayRaster* alpha, const Raster& source);

}  // namespace zorel
