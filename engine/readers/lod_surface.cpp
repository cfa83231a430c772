#include "engine/readers/lod_surface.h"

#include "engine/samples/physics_samples.h"

namespace zorel {

namespace {

void AddPoint(LodSurface& surface, Color c) {
  auto scaled = [](std::uint8_t v) { return static_cast<float>(v) / 255.0f - 0.5f; };
  surface.xyz.push_back(scaled(RedOf(c)));
  surface.xyz.push_back(scaled(GreenOf(c)));
  surface.xyz.push_back(scaled(BlueOf(c)));
}

}  // namespace

LodSurface LodSurfaceOf(const Raster& map, int lod, StitchType type) {
  LodSurface surface;
  if (map.Empty()) return surface;
  surface.mesh = LodMeshFor(map.Width(), map.Height(), lod);
  surface.xyz.reserve(3 * static_cast<std::size_t>(surface.mesh.Points()));
  for (int i = 0; i < surface.Rows(); ++i) {
    for (int k = 0; k < surface.Columns(); ++k) {
      const PixelPos p = LodSamplePixel(surface.mesh, type, i, k);
      AddPoint(surface, map.Pixel(p.x, p.y));
    }
  }
  return surface;
}

LodSurface PhysicsSurfaceOf(const Raster& map) {
  LodSurface surface;
  if (map.Empty()) return surface;
  const PhysicsMesh physics = PhysicsMeshFor(map.Width(), map.Height());
  if (physics.Points() == 0) return surface;
  surface.mesh.width = map.Width();
  surface.mesh.height = map.Height();
  surface.mesh.s = physics.Rows() - 1;
  surface.mesh.t = physics.Columns() - 1;
  surface.xyz.reserve(3 * static_cast<std::size_t>(physics.Points()));
  // Bottom row first, as the viewer's surfaces are.
  for (int i = physics.Rows() - 1; i >= 0; --i) {
    for (int k = 0; k < physics.Columns(); ++k) {
      AddPoint(surface, map.Pixel(physics.xs[static_cast<std::size_t>(k)],
                                  physics.ys[static_cast<std::size_t>(i)]));
    }
  }
  return surface;
}

}  // namespace zorel
