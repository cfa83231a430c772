#include "engine/product/renderers.h"

#include "base/error.h"
#include "engine/resample/lanczos.h"

namespace zorel {

void RenderAlphaBlend(Raster& raster, const SculptGrid& grid, int tgaSize) {
  const int half = tgaSize;
  const int d = 2 * tgaSize;
  // Each block is centred on the seam where the reader samples, so the blocks
  // tile the raster and the edge blocks are cut to half their size.
  for (int j = 0; j < grid.rows; ++j) {
    for (int c = 0; c < grid.columns; ++c) {
      raster.FillRect(c * d - half, j * d - half, c * d + half, j * d + half,
                      VertexColor(grid.Vertex(c, j)));
    }
  }
}

void RenderMeshTransparent(Raster& raster, GrayRaster& alpha, const SculptGrid& grid, int tgaSize,
                           const ProtectionMask& mask, int threads) {
  if (mask.Empty()) throw Error("The protection mask has not been built");
  const int d = 2 * tgaSize;
  const int width = raster.Width();
  const int height = raster.Height();
  // The vertex pixels are written without clipping.
  if (width != (grid.columns - 1) * d || height != (grid.rows - 1) * d)
    throw Error("The picture does not match the vertex grid");

  Raster stamp = mask.AsPicture();
  if (stamp.Width() != width || stamp.Height() != height) {
    stamp = ResampleLanczos3(stamp, width, height, threads);
  }
  raster.Draw(stamp);

  alpha.Reset(width, height, 255);
  for (int j = 0; j < grid.rows; ++j) {
    const int y = VertexPixelY(j, d);
    for (int c = 0; c < grid.columns; ++c) {
      const int x = VertexPixelX(c, grid.columns, d, width);
      raster.SetPixel(x, y, VertexColor(grid.Vertex(c, j)));
      alpha.SetPixel(x, y, 0);
    }
  }
}

}  // namespace zorel
