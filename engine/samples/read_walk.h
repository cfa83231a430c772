#pragma once

#include <cstddef>

#include "base/error.h"
#include "engine/samples/lod_samples.h"
#include "engine/samples/physics_samples.h"

namespace zorel {

// The pixels a reader reads of a map: the viewer's mesh at one LOD over the
// four stitch types, OpenSim's physics mesh (ubOde's or the legacy mesher's),
// or none (a reader that takes the picture as a whole, as the upload does).
struct ReadMesh {
  enum class Kind { kNone, kViewerLod, kPhysics, kLegacyPhysics };
  Kind kind = Kind::kNone;
  int lod = 0;  // kViewerLod: 1 to 4
};

constexpr ReadMesh ViewerLodMesh(int lod) {
  return {ReadMesh::Kind::kViewerLod, lod};
}
constexpr ReadMesh PhysicsReadMesh() {
  return {ReadMesh::Kind::kPhysics, kPhysicsLod};
}
constexpr ReadMesh LegacyPhysicsReadMesh() {
  return {ReadMesh::Kind::kLegacyPhysics, kPhysicsLod};
}

// The grid a physics mesh reads of a width x height picture; empty for the
// other kinds.
inline PhysicsMesh PhysicsMeshOf(ReadMesh mesh, int width, int height) {
  if (mesh.kind == ReadMesh::Kind::kPhysics) return PhysicsMeshFor(width, height, mesh.lod);
  if (mesh.kind == ReadMesh::Kind::kLegacyPhysics)
    return LegacyPhysicsMeshFor(width, height, mesh.lod);
  return {};
}

// One mesh point a reader builds, and the pixel it reads for it in a product
// and in the map the product was made from.
struct ReadPoint {
  int type = 0;  // the stitch type's index in kStitchTypes; 0 for the physics mesh
  int row = 0;   // the viewer's row 0 is the map's bottom edge, the physics mesh's its top
  int column = 0;
  PixelPos product;
  PixelPos source;
};

// Calls visit(const ReadPoint&) for every point of `mesh` as read from a
// product and from its map, stitch type by stitch type, row by row. Both
// must give the reader the same mesh, which the accepted sizes of one shape
// do; throws zorel::Error when they do not. The one walk over a reader's
// reads: the comparison, keep and the surfaces all go through it.
template <class Visit>
void WalkReads(ReadMesh mesh, int productWidth, int productHeight, int sourceWidth,
               int sourceHeight, Visit&& visit) {
  const bool sameSize = productWidth == sourceWidth && productHeight == sourceHeight;
  if (mesh.kind == ReadMesh::Kind::kViewerLod) {
    const LodMesh productMesh = LodMeshFor(productWidth, productHeight, mesh.lod);
    const LodMesh sourceMesh = LodMeshFor(sourceWidth, sourceHeight, mesh.lod);
    if (productMesh.s != sourceMesh.s || productMesh.t != sourceMesh.t)
      throw Error("The product and its map have different shapes");
    ReadPoint point;
    for (point.type = 0; point.type < kStitchTypeCount; ++point.type) {
      const StitchType type = kStitchTypes[static_cast<std::size_t>(point.type)];
      for (point.row = 0; point.row < productMesh.Rows(); ++point.row) {
        for (point.column = 0; point.column < productMesh.Columns(); ++point.column) {
          point.product = LodSamplePixel(productMesh, type, point.row, point.column);
          point.source =
              sameSize ? point.product : LodSamplePixel(sourceMesh, type, point.row, point.column);
          visit(static_cast<const ReadPoint&>(point));
        }
      }
    }
  } else if (mesh.kind == ReadMesh::Kind::kPhysics || mesh.kind == ReadMesh::Kind::kLegacyPhysics) {
    const PhysicsMesh productMesh = PhysicsMeshOf(mesh, productWidth, productHeight);
    const PhysicsMesh sourceMesh =
        sameSize ? PhysicsMesh{} : PhysicsMeshOf(mesh, sourceWidth, sourceHeight);
    const PhysicsMesh& sourceReads = sameSize ? productMesh : sourceMesh;
    if (productMesh.Columns() != sourceReads.Columns() || productMesh.Rows() != sourceReads.Rows())
      throw Error("The product and its map have different physics shapes");
    ReadPoint point;
    for (point.row = 0; point.row < productMesh.Rows(); ++point.row) {
      const std::size_t j = static_cast<std::size_t>(point.row);
      for (point.column = 0; point.column < productMesh.Columns(); ++point.column) {
        const std::size_t c = static_cast<std::size_t>(point.column);
        point.product = {productMesh.xs[c], productMesh.ys[j]};
        point.source = {sourceReads.xs[c], sourceReads.ys[j]};
        visit(static_cast<const ReadPoint&>(point));
      }
    }
  }
}

// The walk over one picture's own reads (ReadPoint::source is ::product).
template <class Visit>
void WalkReads(ReadMesh mesh, int width, int height, Visit&& visit) {
  WalkReads(mesh, width, height, width, height, static_cast<Visit&&>(visit));
}

}  // namespace zorel
