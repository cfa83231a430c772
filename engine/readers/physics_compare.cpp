#include "engine/readers/physics_compare.h"

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "engine/product/sculpt_grid.h"
#include "engine/samples/physics_samples.h"

namespace zorel {

PhysicsPointsOff ComparePhysics(const Raster& product, const Raster& source) {
  if (product.Empty() || source.Empty()) throw Error("An empty picture has no mesh to compare");
  const PhysicsMesh productMesh = PhysicsMeshFor(product.Width(), product.Height());
  const PhysicsMesh sourceMesh = PhysicsMeshFor(source.Width(), source.Height());
  if (productMesh.Columns() != sourceMesh.Columns() || productMesh.Rows() != sourceMesh.Rows())
    throw Error("The product and its map have different physics shapes");
  const auto grid = std::make_unique<SculptGrid>();
  const bool hasGrid = ReadSculptGrid(source, *grid) == 0;
  if (hasGrid && (grid->columns != sourceMesh.Columns() || grid->rows != sourceMesh.Rows()))
    throw Error("The map's vertex grid is not the physics grid");

  PhysicsPointsOff off;
  for (int j = 0; j < productMesh.Rows(); ++j) {
    for (int c = 0; c < productMesh.Columns(); ++c) {
      const std::size_t cj = static_cast<std::size_t>(c);
      const std::size_t jj = static_cast<std::size_t>(j);
      const Color read = product.Pixel(productMesh.xs[cj], productMesh.ys[jj]);
      const Color fromMap = source.Pixel(sourceMesh.xs[cj], sourceMesh.ys[jj]);
      const Color vertex = hasGrid ? VertexColor(grid->Vertex(c, j)) : fromMap;
      ++off.points;
      const int difference = ChannelDifference(read, vertex);
      if (difference == 0) continue;
      ++off.differing;
      off.largest = std::max(off.largest, difference);
      if (read != fromMap) ++off.productOff;
    }
  }
  return off;
}

std::string PhysicsReportLine(const PhysicsPointsOff& physics) {
  std::string line = "Physics (OpenSim): " + std::to_string(physics.differing) + " of " +
                     std::to_string(physics.points) + " points differ from the map's vertices";
  if (physics.differing == 0) return line;
  line += ", largest difference " + std::to_string(physics.largest);
  if (physics.productOff == 0) line += ", as the map itself reads";
  return line;
}

}  // namespace zorel
