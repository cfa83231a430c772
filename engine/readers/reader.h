#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/samples/read_walk.h"

namespace zorel {

// A program that builds a shape from a product: the viewer at one LOD,
// OpenSim's physics mesher, Second Life's upload. Each is declared once, in
// its own file here, and listed in reader_list.cpp.
struct Reader {
  std::string_view id;    // for scripts: "lod1" ... "lod4", "physics-opensim", "upload"
  std::string_view name;  // for a person: "LOD 1", "Physics (OpenSim)", "Upload"
  ReadMesh mesh;          // the pixels it reads (WalkReads)
  // Keeping the shape holds what it reads, so a product it finds off is
  // mended by converting again keeping the shape.
  bool keepHolds = false;
  // What goes wrong when it finds the product off, in the verdict's words.
  std::string_view fault;
  // What mends it when keeping the shape cannot. A reader with a remedy of
  // its own fails the product it finds off; one with none only warns.
  std::string_view remedy = {};
};

// What one reader makes of a product against its map.
struct ReaderFinding {
  const Reader* reader = nullptr;
  // Its line of the report; empty when it has nothing to say of this product.
  std::string line;
  // It finds the product off: one of the reasons the verdict is not "fine".
  bool tellsWhy = false;
  // Its figures by name ("points", "differing" ...), for scripts.
  std::vector<std::pair<std::string_view, int>> figures;
  // It reads the product off the map's vertices, but just as it reads the
  // map itself: the map is the cause, and the verdict warns of it.
  bool asTheMap = false;
};

// What every reader makes of a checked product, in the words every front
// end shows: the lines of `findings` that say something, in their order.
std::vector<std::string> ReaderReportLines(const std::vector<ReaderFinding>& findings);

}  // namespace zorel
