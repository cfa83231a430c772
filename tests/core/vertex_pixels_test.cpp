#include <gtest/gtest.h>

#include <cstddef>

#include "engine/product/sculpt_grid.h"
#include "engine/vertex_marks.h"
#include "support/plain_tga.h"

namespace zorel {
namespace {

// The pixels a close-up marks are those the reader takes its grid from, in
// the grid's order, for maps and for products of each shape.
TEST(VertexPixels, AreWhereTheReaderSamplesTheGrid) {
  const struct {
    int width, height;
  } sizes[] = {{64, 64}, {128, 128}, {512, 512}, {128, 32}, {32, 128}, {512, 8}, {64, 4096}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Raster map = testing::NoisePicture(size.width, size.height, 3);
    SculptGrid grid;
    ASSERT_EQ(ReadSculptGrid(map, grid), 0);
    const std::vector<PixelPos> pixels = VertexPixels(size.width, size.height);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(grid.columns * grid.rows));
    std::size_t at = 0;
    for (int j = 0; j < grid.rows; ++j) {
      for (int c = 0; c < grid.columns; ++c, ++at) {
        EXPECT_EQ(map.Pixel(pixels[at].x, pixels[at].y), VertexColor(grid.Vertex(c, j)));
      }
    }
  }
}

TEST(VertexPixels, NoneForASizeNoReaderTakes) {
  EXPECT_TRUE(VertexPixels(30, 30).empty());
  EXPECT_TRUE(VertexPixels(0, 0).empty());
  EXPECT_TRUE(VertexPixels(64, 32).empty());
}

}  // namespace
}  // namespace zorel
