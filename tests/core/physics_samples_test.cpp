#include "engine/samples/physics_samples.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/product/sculpt_grid.h"
#include "engine/readers/lod_surface.h"

namespace zorel {
namespace {

// Indices 0, step, 2 step, ... below `last`, then `last`.
std::vector<int> Steps(int count, int step, int last) {
  std::vector<int> reads;
  for (int i = 0; i < count - 1; ++i) reads.push_back(i * step);
  reads.push_back(last);
  return reads;
}

TEST(PhysicsMesh, WorkedExamples) {
  struct Case {
    int width, height;
    std::vector<int> xs, ys;
  };
  const Case cases[] = {
      // No scaling; one halving reads every second pixel from the top.
      {64, 64, Steps(33, 2, 63), Steps(33, 2, 63)},
      // Scaled to 64 x 64 first: every fourth pixel.
      {128, 128, Steps(33, 4, 127), Steps(33, 4, 127)},
      {128, 32, Steps(65, 2, 127), Steps(17, 2, 31)},
      // Three halvings before the pick.
      {512, 512, Steps(33, 16, 511), Steps(33, 16, 511)},
      // No sculpt-map size: 3700 pixels, halved once without scaling.
      {100, 37, Steps(51, 2, 99), Steps(19, 2, 35)},
      // Small enough to be read pixel by pixel, the last read twice.
      {20, 10, Steps(21, 1, 19), Steps(11, 1, 9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PhysicsMesh mesh = PhysicsMeshFor(c.width, c.height);
    EXPECT_EQ(mesh.xs, c.xs);
    EXPECT_EQ(mesh.ys, c.ys);
  }
}

// For every accepted size the mesher's grid is the vertex grid, read in the
// vertex columns but one pixel below the vertex rows (from the top).
TEST(PhysicsMesh, AcceptedSizesReadTheVertexColumnsAndTheRowBelow) {
  for (const int columns : {33, 65, 129, 257, 17, 9, 5}) {
    const int rows = 1024 / (columns - 1) + 1;
    for (const int step : {2, 4, 8, 16}) {
      const int w = (columns - 1) * step;
      const int h = (rows - 1) * step;
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      const PhysicsMesh mesh = PhysicsMeshFor(w, h);
      ASSERT_EQ(mesh.Columns(), SculptColumns(w, h));
      ASSERT_EQ(mesh.Rows(), rows);
      for (int c = 0; c < columns; ++c) {
        EXPECT_EQ(mesh.xs[static_cast<std::size_t>(c)], VertexPixelX(c, columns, step, w));
      }
      for (int j = 0; j < rows; ++j) {
        const int expected = j == rows - 1 ? VertexPixelY(j, step) : j * step;
        EXPECT_EQ(mesh.ys[static_cast<std::size_t>(j)], expected) << j;
      }
    }
  }
}

TEST(PhysicsMesh, OddScalesPickInsideThePictureAndThinOnesHaveNoMesh) {
  for (const auto& [w, h] : {std::pair{300, 300}, {1000, 7}, {65535, 64}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const PhysicsMesh mesh = PhysicsMeshFor(w, h);
    ASSERT_GT(mesh.Points(), 0);
    for (std::size_t i = 0; i < mesh.xs.size(); ++i) {
      EXPECT_GE(mesh.xs[i], 0);
      EXPECT_LT(mesh.xs[i], w);
      if (i > 0) {
        EXPECT_GE(mesh.xs[i], mesh.xs[i - 1]);
      }
    }
    for (const int y : mesh.ys) {
      EXPECT_GE(y, 0);
      EXPECT_LT(y, h);
    }
  }
  // The mesher would read outside these; it builds nothing from them.
  EXPECT_EQ(PhysicsMeshFor(1, 65535).Points(), 0);
  EXPECT_EQ(PhysicsMeshFor(4095, 3).Points(), 0);
  EXPECT_EQ(PhysicsMeshFor(0, 64).Points(), 0);
}

TEST(PhysicsSurface, ReadsTheMeshBottomRowFirst) {
  Raster map(64, 64);
  map.SetPixel(0, 63, MakeColor(255, 0, 0));  // bottom left
  map.SetPixel(2, 0, MakeColor(0, 255, 0));   // top, second column
  const LodSurface surface = PhysicsSurfaceOf(map);
  ASSERT_EQ(surface.Rows(), 33);
  ASSERT_EQ(surface.Columns(), 33);
  EXPECT_EQ(surface.Point(0, 0)[0], 0.5f);
  EXPECT_EQ(surface.Point(32, 1)[1], 0.5f);
  EXPECT_EQ(surface.Point(32, 0)[1], -0.5f);
  EXPECT_EQ(PhysicsSurfaceOf(Raster(4095, 3)).xyz.size(), 0u);
}

}  // namespace
}  // namespace zorel
