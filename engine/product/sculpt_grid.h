#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/pixels/color.h"
#include "engine/pixels/raster.h"

namespace zorel {

struct SculptVertex {
  std::int32_t green = 0;
  std::int32_t red = 0;
  std::int32_t blue = 0;
  bool operator==(const SculptVertex&) const = default;
};

// (columns - 1) x (rows - 1) is 1024 for every accepted shape, so a grid holds
// at most 257 x 5 vertices: small enough to live anywhere, copied or not.
struct SculptGrid {
  static constexpr int kMaxVertices = 257 * 5;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  // Column-major: vertex (c, j), column c from the left, row j from the top,
  // at c * rows + j.
  SculptVertex vertices[kMaxVertices] = {};

  SculptVertex& Vertex(int c, int j) { return vertices[Index(c, j)]; }
  const SculptVertex& Vertex(int c, int j) const { return vertices[Index(c, j)]; }

 private:
  std::size_t Index(int c, int j) const {
    return static_cast<std::size_t>(c) * static_cast<std::size_t>(rows) +
           static_cast<std::size_t>(j);
  }
};

void ColorToVertex(Color colour, SculptVertex& vertex);
Color VertexColor(const SculptVertex& vertex);

// Sampling step (2, 4, 8 or 16) for an accepted sculpt-map size, else 0.
int SculptStep(int width, int height);

// Every size a sculpt map may have, for a person: "64x64, 128x128, ...",
// square ones first.
std::string SupportedSculptSizes();

// Vertex columns for an accepted sculpt-map size (5 ... 257), else 0.
int SculptColumns(int width, int height);

// Where vertex (c, j) sits in a picture `width` pixels wide drawn with `step`:
// x = c * step, the last column at the right edge; y = j * step - 1, row 0 at
// the top edge. The reader samples there and the renderers draw there.
int VertexPixelX(int c, int columns, int step, int width);
int VertexPixelY(int j, int step);

// Fills `grid` from an already loaded picture; 0 or -1 (not an accepted size).
int ReadSculptGrid(const Raster& picture, SculptGrid& grid);

// True when both grids have the same size and vertices.
bool SameGrid(const SculptGrid& a, const SculptGrid& b);

}  // namespace zorel
