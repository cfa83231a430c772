/*
 * Tallies, in one walk over a physics mesh, how far the pixels read from a product stray from the
 * map's vertices, then turns the tally into a report line and a finding. Each read is also held
 * against the map's own read at the same mesh point. That second comparison separates what the
 * product causes from what the map does anyway.
 */
#include "engine/readers/physics_compare.h"

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/levels.h"
#include "engine/samples/physics_samples.h"

namespace zorel {

PhysicsPointsOff ComparePhysics(const Raster& product, const Raster& source, ReadMesh mesh) {
  if (product.Empty() || source.Empty()) throw Error("An empty picture has no mesh to compare");
  const PhysicsMesh sourceMesh = PhysicsMeshOf(mesh, source.Width(), source.Height());
  const auto grid = std::make_unique<SculptGrid>();
  // Without a grid each point is held against the map's own read, so every differing point also
  // counts in productOff.
  const bool hasGrid = ReadSculptGrid(source, *grid) == 0;
  // The walk indexes the grid by the mesh's column and row, so both must have the same size.
  if (hasGrid && (grid->columns != sourceMesh.Columns() || grid->rows != sourceMesh.Rows()))
    throw Error("The map's vertex grid is not the physics grid");

  PhysicsPointsOff off;
  WalkReads(mesh, product.Width(), product.Height(), source.Width(), source.Height(),
            [&](const ReadPoint& point) {
              const Color read = product.Pixel(point.product.x, point.product.y);
              const Color fromMap = source.Pixel(point.source.x, point.source.y);
              const Color vertex =
                  hasGrid ? VertexColor(grid->Vertex(point.column, point.row)) : fromMap;
              ++off.points;
              const int difference = ChannelDifference(read, vertex);
              if (difference == 0) return;
              ++off.differing;
              off.largest = std::max(off.largest, difference);
              // Reached only for differing points, so productOff never exceeds differing. With a
              // vertex red of 100 and 90 read from both map and product, the point differs by 10
              // but is not the product's doing.
              if (read != fromMap) ++off.productOff;
            });
  return off;
}

std::string PhysicsReportLine(const PhysicsPointsOff& physics, std::string_view name) {
  std::string line = std::string(name) + ": " + std::to_string(physics.differing) + " of " +
                     std::to_string(physics.points) + " points differ from the map's vertices";
  if (physics.differing == 0) return line;
  line += ", largest difference " + Levels(physics.largest);
  if (physics.productOff == 0) line += ", as the map itself reads";
  return line;
}

ReaderFinding PhysicsFinding(const PhysicsPointsOff& physics, const Reader& reader) {
  ReaderFinding finding;
  finding.reader = &reader;
  finding.line = PhysicsReportLine(physics, reader.name);
  // Never set together with asTheMap: one needs productOff above zero, the other exactly zero.
  finding.tellsWhy = physics.productOff > 0;
  finding.asTheMap = physics.differing > 0 && physics.productOff == 0;
  finding.figures = {{"points", physics.points},
                     {"differing", physics.differing},
                     {"largest", physics.largest},
                     {"productOff", physics.productOff}};
  return finding;
}

}  // namespace zorel
