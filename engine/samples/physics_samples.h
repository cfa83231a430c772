#pragma once

#include <vector>

namespace zorel {

// How OpenSimulator's physics meshers (ubOde, Meshmerizer, and BulletSim
// through them) and LibreMetaverse's PrimMesher read a sculpt map: the top
// pixel of each grid cell, where the viewer reads the bottom one.
constexpr int kPhysicsLod = 32;

// The pixels read for a width x height picture: grid column c reads column
// xs[c] and grid row j (from the top) reads row ys[j] of the picture itself.
// For every accepted sculpt-map size the grid has the sculpt grid's columns
// and rows.
struct PhysicsMesh {
  std::vector<int> xs;
  std::vector<int> ys;
  int Columns() const { return static_cast<int>(xs.size()); }
  int Rows() const { return static_cast<int>(ys.size()); }
  int Points() const { return Columns() * Rows(); }
};
PhysicsMesh PhysicsMeshFor(int width, int height, int lod = kPhysicsLod);

// The same grid as OpenSim's legacy mesher (Meshmerizer) reads it. Its
// shrink steps by a whole number of pixels (width / scaled width) from the
// middle of the first pixel and leaves the last source pixel to where the
// steps end, so a scaled picture's last column and row are read short of the
// edge (x = 126 of a 128-wide product). It chooses the doubled step by the
// picture's own area, not the scaled one; where the two disagree it would
// read outside the picture and builds nothing.
PhysicsMesh LegacyPhysicsMeshFor(int width, int height, int lod = kPhysicsLod);

}  // namespace zorel
