/*
 * Checks how a picture becomes a sculpt grid: which sizes are taken, which pixel each vertex comes
 * from and how a colour splits into channels. The position tests feed ReadSculptGrid pictures
 * whose pixels encode their own coordinates, then decode the vertices back into x and y, so a
 * wrong sample shows up as a wrong position. One shape table drives both the acceptance test and
 * the edge test. The last test ties the readable size list to what SculptStep accepts.
 */
#include "engine/product/sculpt_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "files/file_loader.h"
#include "support/plain_tga.h"

namespace zorel {
namespace {

// The accepted sizes: each shape's vertex columns and its width at steps 2, 4, 8, 16.
struct ShapeRow {
  int columns;
  int rows;
  // Indexed together with kStepOfColumn; the matching height is not stored but computed as (rows -
  // 1) * step.
  int widths[4];
};
// Each row keeps (columns - 1) * (rows - 1) = 1024, for example 64 * 16, and each width is
// (columns - 1) * step, so 65 columns at step 4 need 256 pixels.
constexpr ShapeRow kShapeTable[] = {
    {33, 33, {64, 128, 256, 512}},    {65, 17, {128, 256, 512, 1024}},
    {129, 9, {256, 512, 1024, 2048}}, {257, 5, {512, 1024, 2048, 4096}},
    {17, 65, {32, 64, 128, 256}},     {9, 129, {16, 32, 64, 128}},
    {5, 257, {8, 16, 32, 64}},
};
constexpr int kStepOfColumn[] = {2, 4, 8, 16};

// A picture whose every pixel names its own position.
Raster PositionPicture(int w, int h) {
  // Red and green hold the low eight bits of x and y, and blue holds the next four bits of each, x
  // in the low half. At x = 300, y = 513 this gives red 44, green 1 and blue 0x21. Twelve bits
  // reach 4095, just enough for the widest map of 4096.
  Raster r(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      r.SetPixel(x, y,
                 MakeColor(static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
                           static_cast<std::uint8_t>((x >> 8) | ((y >> 8) << 4))));
  return r;
}
// Undoes the packing of PositionPicture: red 44 with blue 0x21 gives 44 + 256 = 300.
int XOf(const SculptVertex& v) {
  return v.red | ((v.blue & 0x0F) << 8);
}
int YOf(const SculptVertex& v) {
  return v.green | ((v.blue >> 4) << 8);
}

TEST(SculptGrid, AcceptsTheTwentyEightSizesWithTheirSteps) {
  int accepted = 0;
  for (const ShapeRow& shape : kShapeTable) {
    for (int k = 0; k < 4; ++k) {
      const int step = kStepOfColumn[k];
      const int w = shape.widths[k];
      // For example, 17 rows at step 4 span 16 intervals, so the height is 64.
      const int h = (shape.rows - 1) * step;
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      EXPECT_EQ(SculptStep(w, h), step);
      EXPECT_EQ(SculptColumns(w, h), shape.columns);
      auto grid = std::make_unique<SculptGrid>();
      ASSERT_EQ(ReadSculptGrid(Raster(w, h), *grid), 0);
      EXPECT_EQ(grid->columns, shape.columns);
      EXPECT_EQ(grid->rows, shape.rows);
      EXPECT_EQ((grid->columns - 1) * (grid->rows - 1), 1024);
      ++accepted;
    }
  }
  EXPECT_EQ(accepted, 28);
}

TEST(SculptGrid, RejectsEveryOtherSize) {
  // Some of these come close: 32 x 32 and 4 x 256 would need step 1, 96 x 96 step 3, and 1024 x
  // 1024 or 2048 x 512 step 32.
  const std::pair<int, int> rejected[] = {
      {32, 32}, {1024, 1024}, {64, 32},    {63, 64}, {0, 0},    {64, 0},  {0, 64},
      {4, 4},   {2048, 512},  {8192, 128}, {4, 256}, {128, 33}, {8, 511}, {96, 96},
  };
  for (const auto& [w, h] : rejected) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    EXPECT_EQ(SculptStep(w, h), 0);
    auto grid = std::make_unique<SculptGrid>();
    EXPECT_EQ(ReadSculptGrid(Raster(w, h), *grid), -1);
  }
}

// 64 x 64: columns at x = 0, 2, ..., 62 and 63; rows at y = 0, 1, 3, ..., 61, 63.
TEST(SculptGrid, SamplePositionsOfASquareMap) {
  auto grid = std::make_unique<SculptGrid>();
  ASSERT_EQ(ReadSculptGrid(PositionPicture(64, 64), *grid), 0);
  // Column 32 would fall at x = 64, one past the edge, so it takes 63 instead.
  for (int c = 0; c < 33; ++c) {
    EXPECT_EQ(XOf(grid->Vertex(c, 5)), c == 32 ? 63 : 2 * c) << "column " << c;
  }
  // Row 0 would fall at y = -1, so it takes 0; rows 0 and 1 therefore lie one pixel apart and the
  // others two.
  for (int j = 0; j < 33; ++j) {
    EXPECT_EQ(YOf(grid->Vertex(7, j)), j == 0 ? 0 : 2 * j - 1) << "row " << j;
  }
}

// Rows are read upwards from the bottom edge, the top row from y = 0, and the
// last column from the right edge, at every accepted size.
TEST(SculptGrid, EdgesAtEverySize) {
  for (const ShapeRow& shape : kShapeTable) {
    for (int k = 0; k < 4; ++k) {
      const int step = kStepOfColumn[k];
      const int w = shape.widths[k];
      const int h = (shape.rows - 1) * step;
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      auto grid = std::make_unique<SculptGrid>();
      ASSERT_EQ(ReadSculptGrid(PositionPicture(w, h), *grid), 0);
      for (int j = 0; j < shape.rows; ++j) {
        const int fromBottom = shape.rows - 1 - j;
        // With 17 rows at step 4 the height is 64: row 16 reads y = 63, row 1 reads 63 - 15 * 4 =
        // 3, and row 0 would give -1, hence its own case.
        const int y = j == 0 ? 0 : h - 1 - fromBottom * step;
        ASSERT_EQ(YOf(grid->Vertex(0, j)), y) << "row " << j;
        ASSERT_EQ(XOf(grid->Vertex(shape.columns - 1, j)), w - 1) << "row " << j;
      }
      // The last column is left out because it sits at w - 1, not at a multiple of the step.
      for (int c = 0; c + 1 < shape.columns; ++c) {
        ASSERT_EQ(XOf(grid->Vertex(c, 0)), c * step) << "column " << c;
        ASSERT_EQ(YOf(grid->Vertex(c, 0)), 0) << "column " << c;
      }
    }
  }
}

TEST(SculptGrid, ColorToVertexSplitsTheChannels) {
  SculptVertex v;
  // The top byte 0xAB has no place in a vertex, so it is missing when VertexColor puts the colour
  // back together.
  ColorToVertex(0xAB123456u, v);
  EXPECT_EQ(v.red, 0x56);
  EXPECT_EQ(v.green, 0x34);
  EXPECT_EQ(v.blue, 0x12);
  EXPECT_EQ(VertexColor(v), 0x123456u);
}

// One grid read again and again, from the shape with the most vertices to
// the one with the fewest and back, gives what a fresh grid gives each time.
TEST(SculptGrid, ReusedGridHoldsOnlyTheLastMap) {
  // The vertex counts are 1285, 1089, 1285, 1285 and 1105, so the grid both shrinks and grows
  // between readings.
  const std::pair<int, int> sizes[] = {{512, 8}, {64, 64}, {8, 512}, {1024, 16}, {128, 32}};
  SculptGrid reused;
  unsigned seed = 1;
  for (const auto& [w, h] : sizes) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // A new seed for each map keeps vertices left from the previous one from matching by chance.
    const Raster map = testing::NoisePicture(w, h, seed++);
    ASSERT_EQ(ReadSculptGrid(map, reused), 0);
    SculptGrid fresh;
    ASSERT_EQ(ReadSculptGrid(map, fresh), 0);
    EXPECT_LE(reused.columns * reused.rows, SculptGrid::kMaxVertices);
    EXPECT_TRUE(SameGrid(reused, fresh));
    const int last = reused.columns - 1;
    EXPECT_EQ(VertexColor(reused.Vertex(last, reused.rows - 1)), map.Pixel(w - 1, h - 1));
  }
}

TEST(SculptGrid, MapThatCannotBeLoadedIsRefused) {
  auto grid = std::make_unique<SculptGrid>();
  EXPECT_EQ(ReadSculptMap(*grid, "/nonexistent/dome.png"), -1);
  EXPECT_EQ(ReadSculptMap(*grid, "/nonexistent/dome.gif"), -1);
}

// The list a person reads names exactly the sizes the grid reader takes.
TEST(SculptGrid, SupportedSizesAreTheAcceptedOnes) {
  std::set<std::pair<int, int>> listed;
  std::istringstream words(SupportedSculptSizes());
  std::string size;
  while (std::getline(words >> std::ws, size, ',')) {
    // The width stands before the 'x' and the height after it. A size listed twice would collapse
    // in the set and bring the count below 28.
    const std::size_t x = size.find('x');
    listed.insert({std::stoi(size.substr(0, x)), std::stoi(size.substr(x + 1))});
  }
  EXPECT_EQ(listed.size(), 28u);
  // The sides of the accepted sizes are powers of two from 8 to 4096, so steps of 8 meet all 28
  // while also trying many sizes that must be refused.
  for (int w = 8; w <= 4096; w += 8) {
    for (int h = 8; h <= 4096; h += 8) {
      ASSERT_EQ(SculptStep(w, h) != 0, listed.count({w, h}) == 1) << w << "x" << h;
    }
  }
}

}  // namespace
}  // namespace zorel
