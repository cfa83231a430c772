/*
 * Turns a map into the mesh points of one LOD and stitch type, stored row by row as three floats
 * each; an empty map gives a surface with no points.
 */
#include "engine/lod_surface.h"

namespace zorel {

LodSurface LodSurfaceOf(const Raster& map, int lod, StitchType type) {
  LodSurface surface;
  if (map.Empty()) return surface;
  surface.mesh = LodMeshFor(map.Width(), map.Height(), lod);
  surface.xyz.reserve(3 * static_cast<std::size_t>(surface.mesh.Points()));
  // 0 becomes -0.5, 255 becomes 0.5 and 128 about 0.002.
  auto scaled = [](std::uint8_t v) { return static_cast<float>(v) / 255.0f - 0.5f; };
  for (int i = 0; i < surface.Rows(); ++i) {
    for (int k = 0; k < surface.Columns(); ++k) {
      const PixelPos p = LodSamplePixel(surface.mesh, type, i, k);
      const Color c = map.Pixel(p.x, p.y);
      surface.xyz.push_back(scaled(RedOf(c)));
      surface.xyz.push_back(scaled(GreenOf(c)));
      surface.xyz.push_back(scaled(BlueOf(c)));
    }
  }
  return surface;
}

}  // namespace zorel
