/*
 * Recognises sculpt maps by their size and turns their pixels into a vertex grid. LayoutFor is the
 * one place that decides which sizes are accepted; the step, the column count and ReadSculptGrid
 * all take its answer. VertexPixelX and VertexPixelY fix where a vertex sits, so reading and
 * drawing agree on the pixel.
 */
#include "engine/product/sculpt_grid.h"

#include <string>

#include "engine/formats/image_loader.h"

namespace zorel {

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
    // The listed ratios are powers of two, which a double holds exactly, so comparing with != is
    // reliable.
    if (ratio != shape.ratio) continue;
    for (int step : kSteps) {
      // 128x128 has ratio 1 and 33 columns; 32 * 4 = 128 gives step 4 and 1024 / 32 + 1 = 33 rows.
      if (width == (shape.columns - 1) * step) {
        return {shape.columns, kCells / (shape.columns - 1) + 1, step};
      }
    }
    // Each ratio is listed once, so no later shape could match.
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

std::string SupportedSculptSizes() {
  std::string sizes;
  for (const SculptShape& shape : kShapes) {
    // Counts intervals, not vertices: 1024 / 32 = 32, times step 2, makes "64x64".
    const int rows = kCells / (shape.columns - 1);
    for (int step : kSteps) {
      if (!sizes.empty()) sizes += ", ";
      sizes += std::to_string((shape.columns - 1) * step) + "x" + std::to_string(rows * step);
    }
  }
  return sizes;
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
  // The widest shape has 257 columns and 1024 / 256 + 1 = 5 rows, which fills the array exactly.
  static_assert(257 * (kCells / 256 + 1) <= SculptGrid::kMaxVertices);
  // The size goes in before any vertex, because Vertex() computes its index from `rows`. A refused
  // picture has returned by now and leaves `grid` untouched.
  grid.columns = layout.columns;
  grid.rows = layout.rows;
  for (int j = 0; j < layout.rows; ++j) {
    const int y = VertexPixelY(j, layout.step);
    for (int c = 0; c < layout.columns; ++c) {
      const int x = VertexPixelX(c, layout.columns, layout.step, picture.Width());
      ColorToVertex(picture.Pixel(x, y), grid.Vertex(c, j));
    }
  }
  return 0;
}

bool SameGrid(const SculptGrid& a, const SculptGrid& b) {
  if (a.columns != b.columns || a.rows != b.rows) return false;
  // Bounds the loop below to the array. The product is taken as long long so that large counts
  // cannot overflow int.
  if (a.columns < 0 || a.rows < 0 ||
      static_cast<long long>(a.columns) * a.rows > SculptGrid::kMaxVertices)
    return false;
  for (int k = 0; k < a.columns * a.rows; ++k) {
    if (!(a.vertices[k] == b.vertices[k])) return false;
  }
  return true;
}

}  // namespace zorel
