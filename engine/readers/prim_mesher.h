#pragma once

#include "engine/pixels/raster.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/reader.h"
#include "engine/readers/vertex_moves.h"

namespace zorel {

// The level of detail LibreMetaverse's clients (Radegast among them) ask
// PrimMesher for at their highest detail.
inline constexpr int kPrimMesherLod = 32;

// What PrimMesher reads of a picture: it halves a picture over (2 x lod)^2
// pixels until it fits, shrinking it with bilinear blending (corners on
// corners, 32-bit float, rounded half to even), then reads every second
// pixel from the top-left, the last row and column one pixel in. The grid
// has the map's vertex grid layout (column c from the left, row j from the
// top); `blended` says whether it read a shrunk copy. False when its reads
// are no grid of a sculpt map (a picture of 1024 pixels or fewer).
struct PrimMesherReads {
  SculptGrid grid;
  bool blended = false;
};
bool ReadPrimMesher(const Raster& picture, PrimMesherReads& reads);

// Keeping the shape cannot hold a blend of neighbouring pixels.
inline constexpr Reader kPrimMesherReader = {"primmesher", "PrimMesher (LibreMetaverse)",
                                             ReadMesh{}, false, kBlendedCopyFault};

// Its finding of a product made from `source`: its reads against the
// product's own up-close vertex reads (see OlderViewersFinding). It tells
// only when it blends, and reads the product otherwise than `source`: the
// pixels it reads of a picture it does not shrink are the physics mesher's,
// which that reader judges and keeping the shape holds. Its figures for a
// blended copy are an estimate, and the line says so.
ReaderFinding PrimMesherFinding(const Raster& product, const Raster& source);

}  // namespace zorel
