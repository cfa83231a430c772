/*
 * Runs the shared physics comparison on the legacy mesher's mesh and reports under its name.
 */
#include "engine/readers/legacy_physics.h"

namespace zorel {

ReaderFinding LegacyPhysicsFinding(const Raster& product, const Raster& source) {
  return PhysicsFinding(ComparePhysics(product, source, kLegacyPhysicsReader.mesh),
                        kLegacyPhysicsReader);
}

}  // namespace zorel
