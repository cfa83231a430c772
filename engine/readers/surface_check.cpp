/*
 * Measures how far the pixels one reader takes from a picture lie from a surface the caller
 * supplies, and sums the distances up as a finding.
 */
#include "engine/readers/surface_check.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/readers/levels.h"
#include "engine/samples/read_walk.h"

namespace zorel {

ReaderFinding SurfaceFinding(const Reader& reader, const Raster& picture,
                             const VertexSurface& surface) {
  int points = 0;
  int off = 0;
  double farthest = 0;
  WalkReads(reader.mesh, picture.Width(), picture.Height(), [&](const ReadPoint& point) {
    const double distance =
        surface.Distance(point.product, picture.Pixel(point.product.x, point.product.y));
    ++points;
    if (distance > kOffSurfaceLevels) ++off;
    farthest = std::max(farthest, distance);
  });
  ReaderFinding finding;
  finding.reader = &reader;
  // A mesh without reads yields a finding with an empty line, which ReaderReportLines skips.
  if (points == 0) return finding;
  // Rounded for display only: a farthest distance of 12.3 counts as off, yet is printed as 12
  // levels.
  const int farthestLevels = static_cast<int>(std::lround(farthest));
  finding.line = std::string(reader.name) + ": " + std::to_string(off) + " of " +
                 std::to_string(points) + " points lie more than " +
                 std::to_string(kOffSurfaceLevels) +
                 " levels off the picture's own surface, farthest " + Levels(farthestLevels);
  finding.tellsWhy = off > 0;
  finding.figures = {{"points", points}, {"off", off}, {"farthest", farthestLevels}};
  return finding;
}

}  // namespace zorel
