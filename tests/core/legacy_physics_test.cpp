#include "engine/readers/legacy_physics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/product/renderers.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/reader_list.h"
#include "engine/readers/verdict.h"
#include "engine/samples/physics_samples.h"
#include "engine/samples/read_walk.h"
#include "support/plain_tga.h"

namespace zorel {
namespace {

using testing::SmoothMap;

// Indices 0, step, 2 step, ... below `last`, then `last`.
std::vector<int> Steps(int count, int step, int last) {
  std::vector<int> reads;
  for (int i = 0; i < count - 1; ++i) reads.push_back(i * step);
  reads.push_back(last);
  return reads;
}

int Figure(const ReaderFinding& finding, std::string_view name) {
  for (const auto& [key, value] : finding.figures) {
    if (key == name) return value;
  }
  ADD_FAILURE() << "no figure " << name;
  return -1;
}

// Worked by hand from the mesher's shrink: pixel int(0.5 + k * (width div
// scaled width)) for scaled pixel k, nothing forced to the last pixel.
TEST(LegacyPhysicsMesh, WorkedExamples) {
  struct Case {
    int width, height;
    std::vector<int> xs, ys;
  };
  const Case cases[] = {
      // Not scaled: as ubOde reads it.
      {64, 64, Steps(33, 2, 63), Steps(33, 2, 63)},
      {128, 32, Steps(65, 2, 127), Steps(17, 2, 31)},
      {100, 37, Steps(51, 2, 99), Steps(19, 2, 35)},
      {20, 10, Steps(21, 1, 19), Steps(11, 1, 9)},
      // Scaled to 64 x 64 by 2: scaled pixel 63 is picture pixel 126.
      {128, 128, Steps(33, 4, 126), Steps(33, 4, 126)},
      {256, 64, Steps(65, 4, 254), Steps(17, 4, 62)},
      // By 8: 0.5 + 8 * 63.
      {512, 512, Steps(33, 16, 504), Steps(33, 16, 504)},
      {4096, 64, Steps(257, 16, 4088), Steps(5, 16, 56)},
      // 300 div 37 is 8 where ubOde steps by 8.1; scaled pixel 35 is the last read.
      {300, 300, Steps(19, 16, 280), Steps(19, 16, 280)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PhysicsMesh mesh = LegacyPhysicsMeshFor(c.width, c.height);
    EXPECT_EQ(mesh.xs, c.xs);
    EXPECT_EQ(mesh.ys, c.ys);
  }
}

// At every accepted size it reads ubOde's pixels, except that a picture
// larger than 64 x 64 in area has its last column and row read half a step
// in from the edge.
TEST(LegacyPhysicsMesh, AcceptedSizesDifferFromUbOdeOnlyInTheLastColumnAndRow) {
  for (const int columns : {33, 65, 129, 257, 17, 9, 5}) {
    const int rows = 1024 / (columns - 1) + 1;
    for (const int step : {2, 4, 8, 16}) {
      const int w = (columns - 1) * step;
      const int h = (rows - 1) * step;
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
      const PhysicsMesh ubOde = PhysicsMeshFor(w, h);
      PhysicsMesh expected = ubOde;
      const bool scaled = w * h > 64 * 64;
      if (scaled) {
        expected.xs.back() = w - step / 2;
        expected.ys.back() = h - step / 2;
      }
      const PhysicsMesh legacy = LegacyPhysicsMeshFor(w, h);
      EXPECT_EQ(legacy.xs, expected.xs);
      EXPECT_EQ(legacy.ys, expected.ys);

      int elsewhere = 0;
      for (int j = 0; j < rows; ++j) {
        for (int c = 0; c < columns; ++c) {
          const std::size_t ci = static_cast<std::size_t>(c);
          const std::size_t ji = static_cast<std::size_t>(j);
          if (legacy.xs[ci] != ubOde.xs[ci] || legacy.ys[ji] != ubOde.ys[ji]) ++elsewhere;
        }
      }
      EXPECT_EQ(elsewhere, scaled ? columns + rows - 1 : 0);
    }
  }
}

TEST(LegacyPhysicsMesh, PicturesItCannotRead) {
  // Shrunk below 32 x 32 in area it would still read every second pixel,
  // outside the picture; ubOde reads these pixel by pixel.
  EXPECT_GT(PhysicsMeshFor(3, 1366).Points(), 0);
  EXPECT_EQ(LegacyPhysicsMeshFor(3, 1366).Points(), 0);
  EXPECT_EQ(LegacyPhysicsMeshFor(1, 65535).Points(), 0);
  EXPECT_EQ(LegacyPhysicsMeshFor(0, 64).Points(), 0);
}

TEST(LegacyPhysicsMesh, TheWalkReadsA128ProductsLastColumnAtX126) {
  int points = 0;
  int lastColumn = 0;
  WalkReads(LegacyPhysicsReadMesh(), 128, 128, 512, 512, [&](const ReadPoint& point) {
    ++points;
    if (point.column != 32) return;
    ++lastColumn;
    EXPECT_EQ(point.product.x, 126);
    EXPECT_EQ(point.source.x, 504);
  });
  EXPECT_EQ(points, 33 * 33);
  EXPECT_EQ(lastColumn, 33);
}

// One pixel of an Alpha blend product at 128 changed: what each mesher makes
// of it, and the verdict.
TEST(LegacyPhysicsFinding, OnlyThePixelsItReadsCount) {
  const Raster map = SmoothMap(512, 512);
  auto grid = std::make_unique<SculptGrid>();
  ASSERT_EQ(ReadSculptGrid(map, *grid), 0);
  Raster drawn(128, 128);
  RenderAlphaBlend(drawn, *grid, 2);
  const Color stamp = MakeColor(10, 200, 30);

  struct Case {
    const char* name;
    int x, y;  // -1: nothing changed
    int legacyOff, ubOdeOff;
  };
  const Case cases[] = {
      {"as drawn", -1, -1, 0, 0},
      {"the legacy mesher's last column", 126, 0, 1, 0},
      {"ubOde's last column", 127, 4, 0, 1},
      {"a pixel both read", 124, 8, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster product = drawn;
    if (c.x >= 0) product.SetPixel(c.x, c.y, stamp);
    const ReaderFinding ubOde = PhysicsFinding(ComparePhysics(product, map));
    const ReaderFinding legacy = LegacyPhysicsFinding(product, map);
    EXPECT_EQ(Figure(ubOde, "productOff"), c.ubOdeOff);
    EXPECT_EQ(Figure(legacy, "points"), 33 * 33);
    EXPECT_EQ(Figure(legacy, "differing"), c.legacyOff);
    EXPECT_EQ(Figure(legacy, "productOff"), c.legacyOff);
    EXPECT_EQ(legacy.tellsWhy, c.legacyOff > 0);
    EXPECT_EQ(legacy.line.rfind("Physics (OpenSim, legacy mesher): ", 0), 0u) << legacy.line;

    if (c.legacyOff + c.ubOdeOff == 0) continue;
    const Verdict verdict = VerdictOf({ubOde, legacy}, "", "Mend it");
    EXPECT_EQ(verdict.kind, VerdictKind::kShapeLost);
    EXPECT_EQ(verdict.remedy, "Mend it");
    // Both meshers collide alike, and say so once.
    EXPECT_EQ(verdict.words, "in OpenSim it collides as a blob");
  }
}

// Listed after ubOde, and found for every product the others are.
TEST(LegacyPhysicsFinding, EveryCheckHasItAfterUbOde) {
  std::vector<std::string_view> listed;
  for (const Reader* reader : AllReaders()) listed.push_back(reader->id);
  const std::vector<std::string_view> ids = {"lod1",
                                             "lod2",
                                             "lod3",
                                             "lod4",
                                             "physics-opensim",
                                             "physics-opensim-legacy",
                                             "upload",
                                             "viewers-before-7.1.10",
                                             "primmesher"};
  EXPECT_EQ(listed, ids);
  const Raster map = SmoothMap(128, 128);
  const ReaderCheck check = CheckReaders(map, GrayRaster(), map);
  ASSERT_TRUE(check.Complete()) << check.error;
  std::vector<std::string_view> found;
  for (const ReaderFinding& finding : check.findings) found.push_back(finding.reader->id);
  EXPECT_EQ(found, ids);
  EXPECT_EQ(check.findings[5].line.rfind("Physics (OpenSim, legacy mesher): ", 0), 0u);
}

TEST(LegacyPhysicsFinding, AMapReadAsItselfIsNotTheProductsDoing) {
  // At its own size the map is read half a step short of its right and
  // bottom edges, where the smooth map's colours are not the vertices'.
  const Raster map = SmoothMap(512, 512);
  const ReaderFinding same = LegacyPhysicsFinding(map, map);
  EXPECT_EQ(Figure(same, "points"), 33 * 33);
  EXPECT_GT(Figure(same, "differing"), 0);
  EXPECT_EQ(Figure(same, "productOff"), 0);
  EXPECT_FALSE(same.tellsWhy);
  EXPECT_TRUE(std::string_view(same.line).ends_with(", as the map itself reads")) << same.line;

  EXPECT_EQ(PhysicsReportLine(PhysicsPointsOff{1089, 65, 255, 65}, kLegacyPhysicsReader.name),
            "Physics (OpenSim, legacy mesher): 65 of 1089 points differ from the map's "
            "vertices, largest difference 255 levels (100 %)");
  EXPECT_THROW(LegacyPhysicsFinding(SmoothMap(128, 32), map), std::exception);
}

}  // namespace
}  // namespace zorel
