/*
 * Checks which pixel each vertex of a level-of-detail mesh reads from a sculpt map, and the
 * surface built from those reads. LodMeshFor turns a picture size and a LOD into rows and columns;
 * LodSamplePixel then maps a row, a column and a stitch type to a pixel. Fixed examples pin the
 * numbers, and sweeps over the accepted sizes tie the reads to the sculpt grid's own vertex
 * pixels. Mesh rows count up from the bottom of the picture while pixel y counts down from the
 * top, so row 0 reads the largest y.
 */
#include "engine/samples/lod_samples.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/product/sculpt_grid.h"
#include "engine/readers/lod_surface.h"

namespace zorel {
namespace {

struct Size {
  int width;
  int height;
};

// The 28 accepted sculpt-map sizes: each shape's vertex columns at steps 2, 4, 8 and 16.
std::vector<Size> AcceptedSizes() {
  // Columns less one times rows less one is 1024, so 33 columns go with 33 rows and 5 columns with
  // 257. At step 2 these make 64 x 64 and 8 x 512.
  std::vector<Size> sizes;
  for (const int columns : {33, 65, 129, 257, 17, 9, 5}) {
    const int rows = 1024 / (columns - 1) + 1;
    for (const int step : {2, 4, 8, 16}) sizes.push_back({(columns - 1) * step, (rows - 1) * step});
  }
  return sizes;
}

std::string SizeName(int w, int h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

// The set drops repeats and order: it shows which x are read, not which column reads them.
std::set<int> ColumnXs(const LodMesh& mesh, StitchType type, int row) {
  std::set<int> xs;
  for (int k = 0; k < mesh.Columns(); ++k) xs.insert(LodSamplePixel(mesh, type, row, k).x);
  return xs;
}

std::set<int> RowYs(const LodMesh& mesh, StitchType type, int column) {
  std::set<int> ys;
  for (int i = 0; i < mesh.Rows(); ++i) ys.insert(LodSamplePixel(mesh, type, i, column).y);
  return ys;
}

// Middle reads differ between the axes because rows run upwards: at 64 x 64 the middle column
// reads x 32, but the middle row reads y 63 - 32 = 31.
TEST(LodSamples, WorkedExamples) {
  struct Case {
    int width, height, lod, rows, columns;
    std::set<int> xs, ys;  // read by the plane type in an inner row and column
  };
  const Case cases[] = {
      {64, 64, 1, 7, 7, {0, 10, 21, 32, 42, 53, 63}, {0, 10, 21, 31, 42, 53, 63}},
      {128, 128, 1, 7, 7, {0, 21, 42, 64, 85, 106, 127}, {0, 21, 42, 63, 85, 106, 127}},
      {128, 32, 1, 5, 10, {0, 14, 28, 42, 56, 71, 85, 99, 113, 127}, {0, 7, 15, 23, 31}},
      {64, 64, 4, 33, 33, {}, {}},
      {8, 512, 4, 257, 5, {0, 2, 4, 6, 7}, {}},
      {512, 8, 1, 5, 10, {}, {0, 1, 3, 5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SizeName(c.width, c.height) + " LOD " + std::to_string(c.lod));
    const LodMesh mesh = LodMeshFor(c.width, c.height, c.lod);
    EXPECT_EQ(mesh.Rows(), c.rows);
    EXPECT_EQ(mesh.Columns(), c.columns);
    // An empty set in the table means the reads are not checked for that case, not that nothing is
    // read.
    if (!c.xs.empty()) {
      EXPECT_EQ(ColumnXs(mesh, StitchType::kPlane, 1), c.xs);
    }
    if (!c.ys.empty()) {
      EXPECT_EQ(RowYs(mesh, StitchType::kPlane, 1), c.ys);
    }
  }
}

// The sphere gathers its bottom and top rows into poles at the middle x, 32. Sphere, torus and
// cylinder close sideways, so column 6 reads x 0 again; the torus also closes upwards, so row 6
// reads y 63 like row 0. The plane closes nowhere. At the sphere's corner (6, 6) the pole wins
// over the sideways closing and x is 32, not 0.
TEST(LodSamples, EdgesFollowTheStitchType) {
  // 64 x 64 at LOD 1: 7 x 7 points; row 0 is the bottom edge, row 6 the top.
  const LodMesh mesh = LodMeshFor(64, 64, 1);
  struct Case {
    StitchType type;
    int row, column;
    PixelPos read;
  };
  const Case cases[] = {
      {StitchType::kSphere, 0, 1, {32, 63}},  {StitchType::kSphere, 6, 1, {32, 0}},
      {StitchType::kSphere, 3, 6, {0, 31}},   {StitchType::kTorus, 0, 1, {10, 63}},
      {StitchType::kTorus, 6, 1, {10, 63}},   {StitchType::kTorus, 3, 6, {0, 31}},
      {StitchType::kPlane, 6, 1, {10, 0}},    {StitchType::kPlane, 3, 6, {63, 31}},
      {StitchType::kPlane, 6, 6, {63, 0}},    {StitchType::kCylinder, 6, 1, {10, 0}},
      {StitchType::kCylinder, 3, 6, {0, 31}}, {StitchType::kCylinder, 0, 0, {0, 63}},
      {StitchType::kSphere, 6, 6, {32, 0}},   {StitchType::kTorus, 6, 6, {0, 63}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(StitchTypeName(c.type)) + " row " + std::to_string(c.row) +
                 " column " + std::to_string(c.column));
    EXPECT_EQ(LodSamplePixel(mesh, c.type, c.row, c.column), c.read);
  }
}

// At LOD 4 the plane type reads every vertex pixel of every accepted size,
// point (row i, column k) the vertex of column k, row rows - 1 - i; the lower
// LODs read only vertex pixels, whatever the stitch type.
TEST(LodSamples, ReadVertexPixelsOfEveryAcceptedSize) {
  for (const Size& size : AcceptedSizes()) {
    SCOPED_TRACE(SizeName(size.width, size.height));
    // A step above 0 is needed before the vertex pixels below can be worked out from it.
    const int step = SculptStep(size.width, size.height);
    const int columns = SculptColumns(size.width, size.height);
    ASSERT_GT(step, 0);
    const int rows = 1024 / (columns - 1) + 1;

    const LodMesh top = LodMeshFor(size.width, size.height, 4);
    ASSERT_EQ(top.Columns(), columns);
    ASSERT_EQ(top.Rows(), rows);
    for (int i = 0; i < top.Rows(); ++i) {
      for (int k = 0; k < top.Columns(); ++k) {
        const PixelPos vertex{VertexPixelX(k, columns, step, size.width),
                              VertexPixelY(rows - 1 - i, step)};
        ASSERT_EQ(LodSamplePixel(top, StitchType::kPlane, i, k), vertex) << i << "," << k;
      }
    }

    // Vertex pixels form a full grid, every vertex x with every vertex y, so looking up the two
    // coordinates separately is enough to prove that a read falls on a vertex.
    std::set<int> vertexXs, vertexYs;
    for (int c = 0; c < columns; ++c) vertexXs.insert(VertexPixelX(c, columns, step, size.width));
    for (int j = 0; j < rows; ++j) vertexYs.insert(VertexPixelY(j, step));
    // LOD 1 is not in this list: at 64 x 64 it reads x 21, while the vertices there stand on even
    // x and on 63.
    for (const int lod : {2, 3, 4}) {
      const LodMesh mesh = LodMeshFor(size.width, size.height, lod);
      for (const StitchType type : kStitchTypes) {
        for (int i = 0; i < mesh.Rows(); ++i) {
          for (int k = 0; k < mesh.Columns(); ++k) {
            const PixelPos p = LodSamplePixel(mesh, type, i, k);
            ASSERT_TRUE(vertexXs.count(p.x) && vertexYs.count(p.y))
                << "LOD " << lod << " " << StitchTypeName(type) << " " << i << "," << k;
          }
        }
      }
    }
  }
}

TEST(LodSamples, MeshOfOtherSizes) {
  struct Case {
    int width, height, lod, rows, columns;
  };
  const Case cases[] = {
      {1, 1, 1, 7, 7},      // under 4 pixels: the LOD's own count
      {2, 2, 1, 1, 5},      // one point: a single row
      {16, 16, 4, 9, 9},    // one point per 2 x 2 pixels: 64
      {100, 37, 1, 5, 10},  // ratio 2.7027: s = int(sqrt(13.32)) = 3 -> 4, t = 9
      {32, 32, 3, 17, 17},  // 256 points
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SizeName(c.width, c.height) + " LOD " + std::to_string(c.lod));
    const LodMesh mesh = LodMeshFor(c.width, c.height, c.lod);
    EXPECT_EQ(mesh.Rows(), c.rows);
    EXPECT_EQ(mesh.Columns(), c.columns);
    // Tiny pictures have more mesh points than pixels, 49 for the single pixel of 1 x 1, and 2 x 2
    // gets only one row, so each stitch type's edge handling must still stay inside the picture.
    for (const StitchType type : kStitchTypes) {
      for (int i = 0; i < mesh.Rows(); ++i) {
        for (int k = 0; k < mesh.Columns(); ++k) {
          const PixelPos p = LodSamplePixel(mesh, type, i, k);
          ASSERT_TRUE(p.x >= 0 && p.x < c.width && p.y >= 0 && p.y < c.height);
        }
      }
    }
  }
}

TEST(LodSurface, PointsAreTheColoursRead) {
  Raster map(64, 64);
  // Red is 4x, green 4y and blue x + y, so a point's colour tells which pixel it came from. The
  // largest values, 252 and 126, fit a byte without wrapping.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      map.SetPixel(x, y,
                   MakeColor(static_cast<std::uint8_t>(4 * x), static_cast<std::uint8_t>(4 * y),
                             static_cast<std::uint8_t>(x + y)));
  const LodSurface sphere = LodSurfaceOf(map, 1, StitchType::kSphere);
  ASSERT_EQ(sphere.Rows(), 7);
  ASSERT_EQ(sphere.Columns(), 7);
  // Three floats for each of the 7 x 7 points.
  ASSERT_EQ(sphere.xyz.size(), 3u * 49u);
  // Row 3, column 1 reads (10, 31); the bottom row is one pole, (32, 63).
  const float* p = sphere.Point(3, 1);
  // A channel value c becomes c / 255 - 0.5. Pixel (10, 31) holds red 40, green 124 and blue 41.
  EXPECT_FLOAT_EQ(p[0], 40.0f / 255.0f - 0.5f);
  EXPECT_FLOAT_EQ(p[1], 124.0f / 255.0f - 0.5f);
  EXPECT_FLOAT_EQ(p[2], 41.0f / 255.0f - 0.5f);
  // All seven points of the bottom row share the pole's pixel (32, 63), hence red 4 * 32 = 128 and
  // green 4 * 63 = 252.
  for (int k = 0; k < 7; ++k) {
    EXPECT_FLOAT_EQ(sphere.Point(0, k)[0], 128.0f / 255.0f - 0.5f);
    EXPECT_FLOAT_EQ(sphere.Point(0, k)[1], 252.0f / 255.0f - 0.5f);
  }
  // A picture without pixels gives a surface without points.
  EXPECT_TRUE(LodSurfaceOf(Raster(), 1, StitchType::kPlane).xyz.empty());
}

}  // namespace
}  // namespace zorel
