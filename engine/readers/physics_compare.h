#pragma once

#include <string>
#include <string_view>

#include "engine/pixels/raster.h"
#include "engine/readers/reader.h"

namespace zorel {

// What OpenSim's physics mesher reads from a product against the map's
// vertex colours, the colours the viewer builds its full mesh from.
struct PhysicsPointsOff {
  int points = 0;
  int differing = 0;  // points whose colour is not their vertex's
  int largest = 0;    // the largest difference of one channel, 0..255
  // Differing points that do not read what the mesher reads from the map
  // itself either: the product's doing, not the map's.
  int productOff = 0;
};

// OpenSim's default physics mesher, ubOde. A product it finds off by the product's doing
// collides as a blob there.
inline constexpr Reader kPhysicsReader = {"physics-opensim", "Physics (OpenSim)", PhysicsReadMesh(),
                                          true, "in OpenSim it collides as a blob"};

// Compares the reads of `product` by the physics mesh `mesh` (ubOde's unless
// told) with the vertex grid of its map `source`. A map of no accepted
// sculpt-map size has no vertex grid; the mesher's own reads of it stand in
// for one.
PhysicsPointsOff ComparePhysics(const Raster& product, const Raster& source,
                                ReadMesh mesh = PhysicsReadMesh());

// E.g. "Physics (OpenSim): 660 of 1089 points differ from the map's
// vertices, largest difference 255 levels (100 %)", under the name of the
// mesher's reader; ", as the map itself reads" when it reads the map so too.
std::string PhysicsReportLine(const PhysicsPointsOff& physics,
                              std::string_view name = kPhysicsReader.name);

// The finding of `reader`, a physics mesher, with its PhysicsReportLine.
ReaderFinding PhysicsFinding(const PhysicsPointsOff& physics,
                             const Reader& reader = kPhysicsReader);

}  // namespace zorel
