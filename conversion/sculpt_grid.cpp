#include "conversion/sculpt_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "imagefiles/image_loader.h"

namespace zorel {

SculptGrid TheSculptGrid;

namespace {

struct SculptShape {
  double ratio;  // width / height
  int columns;
};

// Tried in this order; the ratio must match exactly.
constexpr SculptShape kShapes[] = {
    {1.0, 33}, {4.0, 65}, {16.0, 129}, {64.0, 257}, {0.25, 17}, {0.0625, 9}, {0.015625, 5},
};
constexpr int kSteps[] = {2, 4, 8, 16};
// (columns - 1) x (rows - 1) for every shape.
constexpr int kCells = 1024;

struct SculptLayout {
  int columns = 0;
  int rows = 0;
  int step = 0;
};

SculptLayout LayoutFor(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  const double ratio = static_cast<double>(width) / static_cast<double>(height);
  for (const SculptShape& shape : kShapes) {
    if (ratio != shape.ratio) continue;
    for (int step : kSteps) {
      if (width == (shape.columns - 1) * step) {
        return {shape.columns, kCells / (shape.columns - 1) + 1, step};
      }
    }
    return {};
  }
  return {};
}

}  // namespace

void ColorToVertex(Color colour, SculptVertex& vertex) {
  vertex.green = GreenOf(colour);
  vertex.red = RedOf(colour);
  vertex.blue = BlueOf(colour);
}

Color VertexColor(const SculptVertex& vertex) {
  return MakeColor(static_cast<std::uint8_t>(vertex.red & 0xFF),
                   static_cast<std::uint8_t>(vertex.green & 0xFF),
                   static_cast<std::uint8_t>(vertex.blue & 0xFF));
}

int SculptStep(int width, int height) {
  return LayoutFor(width, height).step;
}

int SculptColumns(int width, int height) {
  return LayoutFor(width, height).columns;
}

int VertexPixelX(int c, int columns, int step, int width) {
  // (columns - 1) * step would be one pixel past the right edge.
  return c == columns - 1 ? width - 1 : c * step;
}

int VertexPixelY(int j, int step) {
  // Rows are counted from the bottom edge; row 0 would fall one pixel above the top.
  return j == 0 ? 0 : j * step - 1;
}

int ReadSculptGrid(const Raster& picture, SculptGrid& grid) {
  const SculptLayout layout = LayoutFor(picture.Width(), picture.Height());
  if (layout.step == 0) return -1;
  grid.columns = layout.columns;
  grid.rows = layout.rows;
  for (int j = 0; j < layout.rows; ++j) {
    const int y = VertexPixelY(j, layout.step);
    for (int c = 0; c < layout.columns; ++c) {
      const int x = VertexPixelX(c, layout.columns, layout.step, picture.Width());
      ColorToVertex(picture.Pixel(x, y), grid.vertices[c][j]);
    }
  }
  return 0;
}

int ReadSculptMap(SculptGrid& grid, const std::string& path) {
  Raster picture;
  if (LoadImageFile(path, picture) != 0) return -1;
  return ReadSculptGrid(picture, grid);
}

#if defined(__EMSCRIPTEN__)
namespace {
// WebAssembly memory has no fresh zero pages to hand out: calloc clears the
// whole 800 KB grid, several times the work of a small map. Released grids
// are kept instead, and only the part a map used is cleared again.
constexpr int kSpareGrids = 2;  // a conversion holds two: the map's and its product's
thread_local SculptGrid* spareGrids[kSpareGrids] = {};

void ClearUsedPart(SculptGrid& grid) {
  const int columns = std::clamp(grid.columns, 0, SculptGrid::kCapacity);
  const int rows = std::clamp(grid.rows, 0, SculptGrid::kCapacity);
  for (int c = 0; c < columns; ++c) {
    std::memset(grid.vertices[c], 0, sizeof(SculptVertex) * static_cast<std::size_t>(rows));
  }
  grid.columns = 0;
  grid.rows = 0;
}
}  // namespace
#endif

void SculptGridDeleter::operator()(SculptGrid* grid) const noexcept {
#if defined(__EMSCRIPTEN__)
  for (SculptGrid*& spare : spareGrids) {
    if (spare == nullptr) {
      spare = grid;
      return;
    }
  }
#endif
  std::free(grid);
}

SculptGridPtr NewSculptGrid() {
  static_assert(std::is_trivially_copyable_v<SculptGrid> && std::is_aggregate_v<SculptGrid>,
                "calloc's zero bytes must be a valid, zeroed grid");
#if defined(__EMSCRIPTEN__)
  for (SculptGrid*& spare : spareGrids) {
    if (spare != nullptr) {
      ClearUsedPart(*spare);
      return SculptGridPtr(std::exchange(spare, nullptr));
    }
  }
#endif
  // calloc creates the grid (an implicit-lifetime type) with every member 0,
  // the value it would get from SculptGrid{}, without writing to fresh pages.
  void* memory = std::calloc(1, sizeof(SculptGrid));
  if (memory == nullptr) throw std::bad_alloc();
  return SculptGridPtr(static_cast<SculptGrid*>(memory));
}

bool SameGrid(const SculptGrid& a, const SculptGrid& b) {
  if (a.columns != b.columns || a.rows != b.rows) return false;
  if (a.columns < 0 || a.columns > SculptGrid::kCapacity || a.rows < 0 ||
      a.rows > SculptGrid::kCapacity)
    return false;
  for (int c = 0; c < a.columns; ++c) {
    for (int j = 0; j < a.rows; ++j) {
      if (!(a.vertices[c][j] == b.vertices[c][j])) return false;
    }
  }
  return true;
}

}  // namespace zorel
