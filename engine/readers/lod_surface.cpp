/*
 * Turns a map's sampled colours into point lists, x y z per point, for the surface a reader would
 * build. LodSurfaceOf takes the viewer's mesh for one LOD and stitch type, PhysicsSurfaceOf the
 * physics mesh. Both sample through WalkReads, and an empty map gives an empty surface.
 */
#include "engine/readers/lod_surface.h"

#include "engine/samples/read_walk.h"

namespace zorel {

namespace {

// Maps 0..255 onto -0.5..0.5, which centres the object on the origin.
float Scaled(std::uint8_t v) {
  return static_cast<float>(v) / 255.0f - 0.5f;
}

void AddPoint(LodSurface& surface, Color c) {
  surface.xyz.push_back(Scaled(RedOf(c)));
  surface.xyz.push_back(Scaled(GreenOf(c)));
  surface.xyz.push_back(Scaled(BlueOf(c)));
}

}  // namespace

LodSurface LodSurfaceOf(const Raster& map, int lod, StitchType type) {
  LodSurface surface;
  if (map.Empty()) return surface;
  surface.mesh = LodMeshFor(map.Width(), map.Height(), lod);
  surface.xyz.reserve(3 * static_cast<std::size_t>(surface.mesh.Points()));
  const int typeIndex = static_cast<int>(type);
  WalkReads(ViewerLodMesh(lod), map.Width(), map.Height(), [&](const ReadPoint& point) {
    // The walk passes through all stitch types; the points of one are kept in the order it visits
    // them.
    if (point.type == typeIndex) AddPoint(surface, map.Pixel(point.product.x, point.product.y));
  });
  return surface;
}

LodSurface PhysicsSurfaceOf(const Raster& map) {
  LodSurface surface;
  if (map.Empty()) return surface;
  const PhysicsMesh physics = PhysicsMeshFor(map.Width(), map.Height());
  if (physics.Points() == 0) return surface;
  surface.mesh.width = map.Width();
  surface.mesh.height = map.Height();
  // Intervals, one fewer than the points along each side.
  surface.mesh.s = physics.Rows() - 1;
  surface.mesh.t = physics.Columns() - 1;
  // Sized in full rather than reserved, because the rows are written out of order.
  surface.xyz.resize(3 * static_cast<std::size_t>(physics.Points()));
  // Bottom row first, as the viewer's surfaces are.
  WalkReads(PhysicsReadMesh(), map.Width(), map.Height(), [&](const ReadPoint& point) {
    const Color c = map.Pixel(point.product.x, point.product.y);
    // Flips the rows: in a mesh of 3 by 3, row 0, column 1 becomes point 2 * 3 + 1 = 7, at floats
    // 21 to 23.
    float* xyz =
        surface.xyz.data() + 3 * (static_cast<std::size_t>(physics.Rows() - 1 - point.row) *
                                      static_cast<std::size_t>(physics.Columns()) +
                                  static_cast<std::size_t>(point.column));
    xyz[0] = Scaled(RedOf(c));
    xyz[1] = Scaled(GreenOf(c));
    xyz[2] = Scaled(BlueOf(c));
  });
  return surface;
}

}  // namespace zorel
