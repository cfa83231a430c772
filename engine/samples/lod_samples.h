#pragma once

#include <array>

namespace zorel {

// How the Second Life viewer samples a sculpt map at each level of detail
// (LOD): the pixel it reads for every point of the mesh it builds. LODs are
// numbered 1 (farthest) to 4 (nearest).
constexpr int kLodCount = 4;

// The stitch type decides what the viewer reads at the map's edges.
enum class StitchType { kSphere, kTorus, kPlane, kCylinder };
constexpr int kStitchTypeCount = 4;
constexpr std::array<StitchType, kStitchTypeCount> kStitchTypes = {
    StitchType::kSphere, StitchType::kTorus, StitchType::kPlane, StitchType::kCylinder};

// "sphere", "torus", "plane", "cylinder".
const char* StitchTypeName(StitchType type);

// Sides of the viewer's mesh at `lod` (1..4): 6, 8, 16, 32.
int LodSides(int lod);

// The mesh the viewer builds from a width x height map at one LOD: s + 1
// rows of t + 1 points, the same for every stitch type.
struct LodMesh {
  int width = 0;
  int height = 0;
  int s = 0;
  int t = 0;
  int Rows() const { return s + 1; }
  int Columns() const { return t + 1; }
  int Points() const { return Rows() * Columns(); }
};
LodMesh LodMeshFor(int width, int height, int lod);

// A pixel position, x from the left and y from the top.
struct PixelPos {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPos&) const = default;
};

// The pixel read for mesh point (row, column); row 0 is the viewer's first
// row, the map's bottom edge.
PixelPos LodSamplePixel(const LodMesh& mesh, StitchType type, int row, int column);

}  // namespace zorel
