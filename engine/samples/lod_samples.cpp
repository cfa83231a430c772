#include "engine/samples/lod_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zorel {

const char* StitchTypeName(StitchType type) {
  switch (type) {
    case StitchType::kSphere:
      return "sphere";
    case StitchType::kTorus:
      return "torus";
    case StitchType::kPlane:
      return "plane";
    case StitchType::kCylinder:
      return "cylinder";
  }
  return "?";
}

int LodSides(int lod) {
  constexpr int kSides[kLodCount] = {6, 8, 16, 32};
  return kSides[std::clamp(lod, 1, kLodCount) - 1];
}

LodMesh LodMeshFor(int width, int height, int lod) {
  LodMesh mesh;
  mesh.width = width;
  mesh.height = height;
  if (width <= 0 || height <= 0) return mesh;
  const int sides = LodSides(lod);
  // No more points than the LOD allows, nor than one per 2 x 2 pixels.
  const std::int64_t perMap = static_cast<std::int64_t>(width) * height / 4;
  const int v =
      perMap > 0 ? static_cast<int>(std::min<std::int64_t>(sides * sides, perMap)) : sides * sides;
  // 32-bit float as the viewer computes it: the rounding decides the mesh.
  const float ratio = static_cast<float>(width) / static_cast<float>(height);
  const float rowsSquared = static_cast<float>(v) / ratio;
  int s = static_cast<int>(static_cast<float>(std::sqrt(static_cast<double>(rowsSquared))));
  s = std::max(s, 4);
  const int t = std::max(v / s, 4);
  mesh.s = v / t;
  mesh.t = t;
  return mesh;
}

PixelPos LodSamplePixel(const LodMesh& mesh, StitchType type, int row, int column) {
  const int w = mesh.width;
  const int h = mesh.height;
  if (w <= 0 || h <= 0) return {};
  // Each step rounded to float, as the viewer does, then truncated. A map
  // too small for a second row (2 x 2) has a single row, at its bottom.
  const float u = mesh.t > 0 ? static_cast<float>(column) / static_cast<float>(mesh.t) : 0.0f;
  const float v = mesh.s > 0 ? static_cast<float>(row) / static_cast<float>(mesh.s) : 0.0f;
  int x = static_cast<int>(u * static_cast<float>(w));
  int y = static_cast<int>(v * static_cast<float>(h));  // from the bottom
  if (y == 0 && type == StitchType::kSphere) x = w / 2;
  if (y == h) {
    y = type == StitchType::kTorus ? 0 : h - 1;
    if (type == StitchType::kSphere) x = w / 2;
  }
  if (x == w) x = type == StitchType::kPlane ? w - 1 : 0;
  return {x, h - 1 - y};
}

}  // namespace zorel
