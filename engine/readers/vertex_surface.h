#pragma once

#include <vector>

#include "engine/pixels/raster.h"
#include "engine/samples/lod_samples.h"

namespace zorel {

// The surface a picture's own up-close vertex reads describe: the points the
// viewer reads at its nearest LOD, as a plane, each cell of four joined by
// both of its diagonals. A product whose map is not at hand is checked
// against it: a reader's read that lies far off it builds another shape.
class VertexSurface {
 public:
  // An empty picture has no surface; Distance is then 0.
  explicit VertexSurface(const Raster& picture);

  // How far the colour `read`, read at pixel `at`, lies from the surface in
  // the cells around that pixel, in levels (1/255 of the object's size,
  // straight-line in red, green and blue).
  double Distance(PixelPos at, Color read) const;

 private:
  // Pixel columns and rows of the up-close reads, from the left and the top.
  std::vector<int> xs_;
  std::vector<int> ys_;
  std::vector<Color> points_;  // row by row, ys_.size() x xs_.size()
};

}  // namespace zorel
