#pragma once

#include <vector>

#include "engine/pixels/raster.h"
#include "engine/samples/lod_samples.h"

namespace zorel {

// The surface the viewer builds from a sculpt map at one LOD and stitch type:
// Rows() x Columns() points, row 0 first, each (x, y, z) from the red, green
// and blue of the pixel read, scaled to -0.5 ... 0.5.
struct LodSurface {
  LodMesh mesh;
  std::vector<float> xyz;  // 3 per point, row by row

  int Rows() const { return mesh.Rows(); }
  int Columns() const { return mesh.Columns(); }
  const float* Point(int row, int column) const {
    return xyz.data() + 3 * (static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns()) +
                             static_cast<std::size_t>(column));
  }
};

// An empty surface for an empty picture.
LodSurface LodSurfaceOf(const Raster& map, int lod, StitchType type);

// The surface OpenSim's physics mesher builds (see physics_samples.h), in the
// same form, row 0 at the map's bottom edge; the stitching changes which of
// its points are joined, not where they are. Empty when it builds none.
LodSurface PhysicsSurfaceOf(const Raster& map);

}  // namespace zorel
