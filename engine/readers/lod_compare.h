#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/pixels/raster.h"
#include "engine/readers/reader.h"
#include "engine/samples/lod_samples.h"

namespace zorel {

// What the viewer reads from a product against what it reads from the map
// it was made from, at one LOD, over the four stitch types.
struct LodPointsOff {
  int points = 0;     // mesh points, over the four stitch types
  int differing = 0;  // points whose colour differs from the map's
  int largest = 0;    // the largest difference of one channel, 0..255
  // Points that read a stamp pixel: a colour found nowhere in the map.
  int stampReads = 0;
  std::array<int, kStitchTypeCount> differingByType{};
  std::array<int, kStitchTypeCount> stampReadsByType{};
};

struct LodComparison {
  std::array<LodPointsOff, kLodCount> lods;  // LOD 1 first
  bool ReadsStamp() const;
};

// Compares the mesh points of `product` and `source` at the same LOD, stitch
// type, row and column, each read at its own size. Both need the same mesh,
// which the accepted sizes of one shape have.
LodComparison CompareLods(const Raster& product, const Raster& source);

// One line per LOD for a person, e.g. "LOD 1: 136 of 196 points differ
// (sphere 32, torus 34, plane 36, cylinder 34), largest difference 255
// levels (100 %); 136 read stamp pixels".
std::vector<std::string> LodReportLines(const LodComparison& comparison);

// The viewer at each LOD, LOD 1 (farthest) first. A product it finds off
// reads stamp pixels: its shape breaks up where that LOD is shown.
inline constexpr std::array<Reader, kLodCount> kLodReaders = {{
    {"lod1", "LOD 1", ViewerLodMesh(1), true, "from far away it breaks up"},
    {"lod2", "LOD 2", ViewerLodMesh(2), true, "from far away it breaks up"},
    {"lod3", "LOD 3", ViewerLodMesh(3), true, "from far away it breaks up"},
    {"lod4", "LOD 4", ViewerLodMesh(4), true, "from far away it breaks up"},
}};

// One finding per LOD, LOD 1 first, each with its LodReportLines line.
std::vector<ReaderFinding> LodFindings(const LodComparison& comparison);

}  // namespace zorel
