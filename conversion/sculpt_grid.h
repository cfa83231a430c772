#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "imagefiles/color.h"
#include "imagefiles/raster.h"

namespace zorel {

struct SculptVertex {
  std::int32_t green = 0;
  std::int32_t red = 0;
  std::int32_t blue = 0;
  bool operator==(const SculptVertex&) const = default;
};

struct SculptGrid {
  static constexpr int kCapacity = 258;
  std::int32_t columns = 0;
  std::int32_t rows = 0;
  // vertices[c][j]: column c from the left, row j from the top; column-major.
  SculptVertex vertices[kCapacity][kCapacity] = {};
};

// A zeroed grid on the heap. A grid is large and mostly unused by a small
// map: memory that arrives zeroed and is never touched costs nothing, where
// clearing 800 KB costs hundreds of page faults.
struct SculptGridDeleter {
  void operator()(SculptGrid* grid) const noexcept;
};
using SculptGridPtr = std::unique_ptr<SculptGrid, SculptGridDeleter>;
SculptGridPtr NewSculptGrid();

// The one grid of the process, refilled for each file.
extern SculptGrid TheSculptGrid;

void ColorToVertex(Color colour, SculptVertex& vertex);
Color VertexColor(const SculptVertex& vertex);

// Sampling step (2, 4, 8 or 16) for an accepted sculpt-map size, else 0.
int SculptStep(int width, int height);

// Vertex columns for an accepted sculpt-map size (5 ... 257), else 0.
int SculptColumns(int width, int height);

// Where vertex (c, j) sits in a picture `width` pixels wide drawn with `step`:
// x = c * step, the last column at the right edge; y = j * step - 1, row 0 at
// the top edge. The reader samples there and the renderers draw there.
int VertexPixelX(int c, int columns, int step, int width);
int VertexPixelY(int j, int step);

// Fills `grid` from an already loaded picture; 0 or -1 (not an accepted size).
int ReadSculptGrid(const Raster& picture, SculptGrid& grid);

// Loads the picture at `path` and fills `grid`; 0 or -1.
int ReadSculptMap(SculptGrid& grid, const std::string& path);

// True when both grids have the same size and vertices.
bool SameGrid(const SculptGrid& a, const SculptGrid& b);

}  // namespace zorel
