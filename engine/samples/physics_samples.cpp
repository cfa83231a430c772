#include "engine/samples/physics_samples.h"

#include <cstdint>

namespace zorel {

namespace {

// The mesher's nearest-pixel scale along one axis, in 32-bit float as it
// computes it: for each destination index, the source index it picks.
std::vector<int> NearestPick(int source, int destination) {
  std::vector<int> picks(static_cast<std::size_t>(destination));
  const float step = static_cast<float>(source) / static_cast<float>(destination);
  float s = 0.5f;
  for (int i = 0; i < destination; ++i) {
    picks[static_cast<std::size_t>(i)] = i == destination - 1 ? source - 1 : static_cast<int>(s);
    s += step;
  }
  return picks;
}

// The legacy mesher's: a whole-pixel step, and the last pick wherever the
// steps end.
std::vector<int> WholeStepPick(int source, int destination) {
  std::vector<int> picks(static_cast<std::size_t>(destination));
  const float step = static_cast<float>(source / destination);
  float s = 0.5f;
  for (int i = 0; i < destination; ++i) {
    picks[static_cast<std::size_t>(i)] = static_cast<int>(s);
    s += step;
  }
  return picks;
}

// Grid positions 0..cells along one axis, as indices of the scaled picture.
std::vector<int> GridReads(int cells, bool halved) {
  std::vector<int> reads(static_cast<std::size_t>(cells) + 1);
  for (int i = 0; i <= cells; ++i) {
    if (halved) {
      reads[static_cast<std::size_t>(i)] = i < cells ? 2 * i : 2 * i - 1;
    } else {
      reads[static_cast<std::size_t>(i)] = i < cells ? i : i - 1;
    }
  }
  return reads;
}

PhysicsMesh MeshFor(int width, int height, int lod, bool legacy) {
  PhysicsMesh mesh;
  if (width <= 0 || height <= 0 || lod <= 0) return mesh;
  const std::int64_t points = static_cast<std::int64_t>(lod) * lod;
  const bool smallPicture = static_cast<std::int64_t>(width) * height <= points;
  int w = width;
  int h = height;
  while (static_cast<std::int64_t>(w) * h > 4 * points) {
    w >>= 1;
    h >>= 1;
  }
  if (w == 0 || h == 0) return mesh;
  const bool scaled = w != width || h != height;
  const auto pick = legacy ? WholeStepPick : NearestPick;
  const std::vector<int> pickX = scaled ? pick(width, w) : std::vector<int>{};
  const std::vector<int> pickY = scaled ? pick(height, h) : std::vector<int>{};
  const bool halved = static_cast<std::int64_t>(w) * h > points;
  // The legacy mesher doubles its step by the picture's own area; where the
  // shrunk picture is too small for that, it reads outside it.
  if (legacy && !smallPicture && !halved) return mesh;
  if (halved) {
    w >>= 1;
    h >>= 1;
  }
  // The mesher would read outside a picture this thin; it builds nothing.
  if (w == 0 || h == 0) return mesh;
  mesh.xs = GridReads(w, halved);
  mesh.ys = GridReads(h, halved);
  if (scaled) {
    for (int& x : mesh.xs) x = pickX[static_cast<std::size_t>(x)];
    for (int& y : mesh.ys) y = pickY[static_cast<std::size_t>(y)];
  }
  return mesh;
}

}  // namespace

PhysicsMesh PhysicsMeshFor(int width, int height, int lod) {
  return MeshFor(width, height, lod, false);
}

PhysicsMesh LegacyPhysicsMeshFor(int width, int height, int lod) {
  return MeshFor(width, height, lod, true);
}

}  // namespace zorel
