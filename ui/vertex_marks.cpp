/*
 * Draws a grid of single pixels whose spacing comes from the mask's side, not the picture's, so
 * each pixel is clipped on its own.
 */
#include "ui/vertex_marks.h"

#include "conversion/mask.h"

namespace zorel::ui {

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
  // With a step of 2 and a height of 64, these rows are y = 63, 61 ... 1.
  for (int i = 0; i < kSteps; ++i) MarkRow(picture, picture.Height() - 1 - i * step, step);
  MarkRow(picture, 0, step);
}

}  // namespace zorel::ui
