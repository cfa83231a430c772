#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/pixels/raster.h"
#include "engine/readers/lod_compare.h"
#include "engine/readers/physics_compare.h"
#include "engine/readers/reader.h"
#include "engine/readers/upload.h"

namespace zorel {

// Every reader, in the report's order: the viewer's LODs, OpenSim's physics
// meshers, the upload, viewers before 7.1.10, PrimMesher.
std::vector<const Reader*> AllReaders();

// What every reader makes of a product against its map.
struct ReaderCheck {
  std::optional<LodComparison> lod;
  std::optional<PhysicsPointsOff> physics;
  // In the order of AllReaders; only those that could read the product.
  std::vector<ReaderFinding> findings;
  // Why some reader could not be compared; the others' findings stand.
  std::string error;
  bool Complete() const { return error.empty(); }
};

// Never throws: a comparison that cannot be made is said in `error`.
// `alpha` is the product's alpha plane, which the upload codes with it.
ReaderCheck CheckReaders(const Raster& product, const GrayRaster& alpha, const Raster& source,
                         UploadDepth upload = UploadDepth::kLossyFigures);

// What every reader makes of a picture as it is, its map not at hand: each
// reader's reads against the picture's own up-close surface (see
// surface_check.h); `lod` and `physics` stay empty. Never throws.
ReaderCheck CheckReadersAsIs(const Raster& picture);

}  // namespace zorel
