#pragma once

#include "engine/pixels/raster.h"
#include "engine/readers/physics_compare.h"
#include "engine/readers/reader.h"

namespace zorel {

// OpenSim's legacy physics mesher, Meshmerizer, which grids that run
// BulletSim often still use. It reads the physics grid through its own shrink
// (see LegacyPhysicsMeshFor), so a product at four pixels per step is read
// one pixel short of its last column and row, off the vertex pixels. It
// collides as ubOde does, so it shares ubOde's words in the verdict.
inline constexpr Reader kLegacyPhysicsReader = {
    "physics-opensim-legacy", "Physics (OpenSim, legacy mesher)", LegacyPhysicsReadMesh(), true,
    kPhysicsReader.fault};

// What it reads from `product` against the vertex grid of its map `source`,
// in PhysicsReportLine's words under its own name. Throws zorel::Error when
// the two give it different grids.
ReaderFinding LegacyPhysicsFinding(const Raster& product, const Raster& source);

}  // namespace zorel
