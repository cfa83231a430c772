#pragma once

#include "engine/pixels/raster.h"
#include "engine/readers/reader.h"
#include "engine/readers/vertex_surface.h"

namespace zorel {

// A picture checked as it is, its map not at hand (a product of ours or of
// another tool): each reader's reads against the surface of the picture's
// own up-close vertex reads. A read farther off it than this builds another
// shape. Keep's reads between the vertices hold the map's own colours, which
// lie within a few levels of that surface; a stamp pixel lies anywhere.
inline constexpr int kOffSurfaceLevels = 12;

// What `reader` makes of `picture` as it is, e.g. "LOD 1: 136 of 196 points
// lie more than 12 levels off the picture's own surface, farthest 255 levels
// (100 %)". A
// reader that takes the picture as a whole reads no points: no line.
ReaderFinding SurfaceFinding(const Reader& reader, const Raster& picture,
                             const VertexSurface& surface);

}  // namespace zorel
