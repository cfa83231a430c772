/*
 * Builds the preview picture of a stamp and lists the pixels read as a map's vertices. The preview
 * copies the mask, draws the marks for the mesh-transparent method and only then scales, because
 * the marks are placed in mask pixels. The vertex list shares no state with the drawing and takes
 * its spacing from the sculpt grid's helpers.
 */
#include "engine/vertex_marks.h"

#include "engine/product/mask.h"
#include "engine/product/sculpt_grid.h"
#include "engine/resample/lanczos.h"

namespace zorel {

namespace {

constexpr int kSteps = 32;
constexpr Color kMarkColor = MakeColor(127, 127, 127);

void Mark(Raster& picture, int x, int y) {
  if (x < 0 || y < 0 || x >= picture.Width() || y >= picture.Height()) return;
  picture.SetPixel(x, y, kMarkColor);
}

void MarkRow(Raster& picture, int y, int step) {
  for (int j = 0; j < kSteps; ++j) Mark(picture, j * step, y);
  Mark(picture, picture.Width() - 1, y);
}

}  // namespace

void DrawVertexMarks(Raster& picture, int tgaSize) {
  const int step = MaskSide(tgaSize) / kSteps;
  // Rows count up from the bottom edge: with a step of 2 in a picture 64 high they are 63, 61,
  // down to 1, and row 0 is added below.
  for (int i = 0; i < kSteps; ++i) MarkRow(picture, picture.Height() - 1 - i * step, step);
  MarkRow(picture, 0, step);
}

std::vector<PixelPos> VertexPixels(int width, int height) {
  const int step = SculptStep(width, height);
  if (step == 0) return {};
  const int columns = SculptColumns(width, height);
  const int rows = height / step + 1;
  std::vector<PixelPos> pixels;
  pixels.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (int j = 0; j < rows; ++j) {
    for (int c = 0; c < columns; ++c) {
      pixels.push_back({VertexPixelX(c, columns, step, width), VertexPixelY(j, step)});
    }
  }
  return pixels;
}

Raster StampPreview(const ProtectionMask& mask, const Options& options, int side) {
  Raster copy = mask.AsPicture();
  if (options.method == Protection::kMeshTransparent) {
    DrawVertexMarks(copy, TgaSizeOf(options.size));
  }
  if (copy.Width() != side || copy.Height() != side) copy = ResampleLanczos3(copy, side, side);
  return copy;
}

}  // namespace zorel
