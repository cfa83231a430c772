/*
 * Checks the two ways of painting a SculptGrid into a picture: RenderAlphaBlend fills a block per
 * vertex, RenderMeshTransparent puts single vertex pixels with alpha 0 into a stamp. A grid and
 * its picture must fit together: a side of n vertices needs (n - 1) * 2 * tgaSize pixels, so 33
 * vertices go with 64 or 128. RandomGrid and NumberedGrid supply input, and the last test closes
 * the loop by reading the painted pictures back through ReadSculptGrid.
 */
#include "engine/product/renderers.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>

#include "engine/resample/lanczos.h"
#include "support/masks.h"

namespace zorel {
namespace {

using testing::ColourMask;

std::unique_ptr<SculptGrid> RandomGrid(int columns, int rows, unsigned seed) {
  auto grid = std::make_unique<SculptGrid>();
  grid->columns = columns;
  grid->rows = rows;
  std::mt19937 rng(seed);
  for (int c = 0; c < columns; ++c)
    for (int j = 0; j < rows; ++j) ColorToVertex(static_cast<Color>(rng()), grid->Vertex(c, j));
  return grid;
}

// Every vertex a different colour, so its block can be found again.
std::unique_ptr<SculptGrid> NumberedGrid(int columns, int rows) {
  // Column goes to red and row to green, which keeps colours distinct up to 256 each way; blue 99
  // keeps vertex (0, 0) apart from the black of an unpainted pixel.
  auto grid = std::make_unique<SculptGrid>();
  grid->columns = columns;
  grid->rows = rows;
  for (int c = 0; c < columns; ++c)
    for (int j = 0; j < rows; ++j)
      ColorToVertex(MakeColor(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(j), 99),
                    grid->Vertex(c, j));
  return grid;
}

TEST(RenderAlphaBlend, BlockExtents) {
  struct Case {
    int tgaSize, c, j, x0, x1, y0, y1;  // the block is x0 <= x < x1, y0 <= y < y1
  };
  // Vertex c covers (2c - 1) * tgaSize up to (2c + 1) * tgaSize, clipped to the picture. At size 1
  // the first and last blocks are 1 pixel wide and the 31 between them 2, and 1 + 62 + 1 = 64.
  const Case cases[] = {
      {1, 0, 0, 0, 1, 0, 1},           {1, 1, 0, 1, 3, 0, 1}, {1, 1, 1, 1, 3, 1, 3},
      {1, 32, 32, 63, 64, 63, 64},     {2, 0, 0, 0, 2, 0, 2}, {2, 1, 0, 2, 6, 0, 2},
      {2, 32, 32, 126, 128, 126, 128},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("TgaSize " + std::to_string(k.tgaSize) + " vertex (" + std::to_string(k.c) + ", " +
                 std::to_string(k.j) + ")");
    const auto grid = NumberedGrid(33, 33);
    const int side = 64 * k.tgaSize;
    Raster raster(side, side);
    RenderAlphaBlend(raster, *grid, k.tgaSize);
    const Color colour = VertexColor(grid->Vertex(k.c, k.j));
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const bool inside = x >= k.x0 && x < k.x1 && y >= k.y0 && y < k.y1;
        ASSERT_EQ(raster.Pixel(x, y) == colour, inside) << x << "," << y;
      }
    }
  }
}

TEST(RenderMeshTransparent, VertexPixelsAreTransparentAndKeepTheirColour) {
  const Color stampColour = MakeColor(10, 200, 30);
  for (const int tgaSize : {1, 2}) {
    SCOPED_TRACE("TgaSize " + std::to_string(tgaSize));
    const int side = 64 * tgaSize;
    // Columns and rows follow different rules. At size 1 vertex pixels lie at x = 0, 2, ..., 62,
    // 63 and y = 0, 1, 3, ..., 63: a column takes the first pixel of its step, a row the last
    // pixel of the step before it.
    std::set<int> xs, ys;
    for (int k = 0; k < 32; ++k) xs.insert(k * 2 * tgaSize);
    xs.insert(side - 1);
    ys.insert(0);
    for (int k = 1; k <= 32; ++k) ys.insert(k * 2 * tgaSize - 1);

    auto grid = RandomGrid(33, 33, 7);
    // A vertex of the stamp's own colour is still a vertex pixel.
    ColorToVertex(stampColour, grid->Vertex(3, 4));
    Raster raster(side, side);
    GrayRaster alpha(side, side);
    RenderMeshTransparent(raster, alpha, *grid, tgaSize, ColourMask(side, stampColour));

    int vertexPixels = 0;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const bool vertex = xs.count(x) != 0 && ys.count(y) != 0;
        ASSERT_EQ(alpha.Pixel(x, y), vertex ? 0 : 255) << x << "," << y;
        if (!vertex) {
          ASSERT_EQ(raster.Pixel(x, y), stampColour) << x << "," << y;
        }
        vertexPixels += vertex;
      }
    }
    // Shows that the expected positions form 33 distinct columns and rows, so no two vertices
    // share a pixel.
    EXPECT_EQ(vertexPixels, 33 * 33);
  }
}

TEST(RenderMeshTransparent, StampIsStretchedToARectangularMap) {
  ProtectionMask mask;
  mask.colour = true;
  mask.picture.Reset(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      mask.picture.SetPixel(
          x, y, MakeColor(static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y), 50));
  const auto grid = RandomGrid(65, 17, 3);
  Raster raster(128, 32);
  GrayRaster alpha(128, 32);
  RenderMeshTransparent(raster, alpha, *grid, 1, mask);
  // The renderer is held to ResampleLanczos3 itself, not to stored pixels. Vertex pixels carry
  // grid colours, so only those with alpha 255 are compared.
  const Raster stretched = ResampleLanczos3(mask.picture, 128, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 128; ++x)
      if (alpha.Pixel(x, y) == 255) {
        ASSERT_EQ(raster.Pixel(x, y), stretched.Pixel(x, y)) << x << "," << y;
      }
}

TEST(RenderMeshTransparent, EmptyMaskIsAnError) {
  const auto grid = RandomGrid(33, 33, 1);
  Raster raster(64, 64);
  GrayRaster alpha(64, 64);
  EXPECT_THROW(RenderMeshTransparent(raster, alpha, *grid, 1, ProtectionMask{}), std::exception);
}

// A rebuilt map sampled at step 2 x TgaSize gives back its grid, for every
// shape, both sizes and both methods.
TEST(Renderers, RebuiltMapGivesBackItsGrid) {
  // Columns less one times rows less one is 1024 in each shape, e.g. 64 * 16 for 65 x 17.
  const int shapes[][2] = {{33, 33}, {65, 17}, {129, 9}, {257, 5}, {17, 65}, {9, 129}, {5, 257}};
  unsigned seed = 1;
  for (const auto& shape : shapes) {
    for (const int tgaSize : {1, 2}) {
      for (const int method : {0, 1}) {
        const int w = (shape[0] - 1) * 2 * tgaSize;
        const int h = (shape[1] - 1) * 2 * tgaSize;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " method " +
                     std::to_string(method));
        const auto grid = RandomGrid(shape[0], shape[1], seed++);
        Raster raster(w, h);
        if (method == 0) {
          RenderAlphaBlend(raster, *grid, tgaSize);
        } else {
          GrayRaster alpha(w, h);
          RenderMeshTransparent(raster, alpha, *grid, tgaSize,
                                ColourMask(64 * tgaSize, MakeColor(1, 2, 3)));
        }
        EXPECT_EQ(SculptStep(w, h), 2 * tgaSize);
        auto back = std::make_unique<SculptGrid>();
        // The reader is given no alpha, so vertex colours must survive in RGB even where the
        // picture is fully transparent.
        ASSERT_EQ(ReadSculptGrid(raster, *back), 0);
        EXPECT_TRUE(SameGrid(*back, *grid));
      }
    }
  }
}

}  // namespace
}  // namespace zorel
