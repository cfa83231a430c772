// The readers that build a shape from a smaller, blended copy of a product:
// viewers before 7.1.10 and LibreMetaverse's PrimMesher.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/convert.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/older_viewers.h"
#include "engine/readers/prim_mesher.h"
#include "engine/samples/physics_samples.h"
#include "support/masks.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

using testing::SmoothMap;

int Figure(const ReaderFinding& finding, std::string_view name) {
  for (const auto& [key, value] : finding.figures)
    if (key == name) return value;
  ADD_FAILURE() << "no figure " << name;
  return -1;
}

// Every accepted sculpt-map size: 7 shapes at steps 2, 4, 8 and 16.
struct SculptSize {
  int width, height, step;
};
std::vector<SculptSize> AcceptedSizes() {
  std::vector<SculptSize> sizes;
  for (const int columns : {33, 65, 129, 257, 17, 9, 5}) {
    const int rows = 1024 / (columns - 1) + 1;
    for (const int step : {2, 4, 8, 16})
      sizes.push_back({(columns - 1) * step, (rows - 1) * step, step});
  }
  return sizes;
}

Raster Uniform(int width, int height, Color colour) {
  Raster picture(width, height);
  picture.FillRect(0, 0, width, height, colour);
  return picture;
}

Color Grey(int v) {
  const auto b = static_cast<std::uint8_t>(v);
  return MakeColor(b, b, b);
}

TEST(OlderViewers, HalveUntil128By128InArea) {
  struct Case {
    int width, height, copyWidth, copyHeight;
  } const cases[] = {
      {64, 64, 64, 64},     {128, 128, 128, 128},   {256, 64, 256, 64},   {256, 256, 128, 128},
      {512, 512, 128, 128}, {512, 128, 256, 64},    {2048, 32, 1024, 16}, {4096, 64, 1024, 16},
      {300, 200, 150, 100}, {100000, 1, 100000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    EXPECT_EQ(OlderViewerCopySize(c.width, c.height), (CopySize{c.copyWidth, c.copyHeight}));
  }
}

// Worked by hand from the viewer's fixed point: a 2 x 2 box whose four
// pixels average exactly n keeps n only when the heavier first weights (8193
// of 16384 along each axis) fall on the larger pixels; the first row is the
// picture's bottom row, the first column its left one.
TEST(OlderViewers, BoxWeightsFavourTheBottomLeftPixel) {
  constexpr int n = 100;
  struct Case {
    const char* name;
    int topLeft, topRight, bottomLeft, bottomRight;
    int want;
  } const cases[] = {
      {"larger at bottom left", n, n - 1, n + 1, n, n},
      {"larger at top left", n + 1, n, n, n - 1, n - 1},
      {"larger at bottom right", n - 1, n, n, n + 1, n - 1},
      {"larger at top right", n, n + 1, n - 1, n, n - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Raster picture = Uniform(256, 256, Grey(n));
    picture.SetPixel(0, 254, Grey(c.topLeft));
    picture.SetPixel(1, 254, Grey(c.topRight));
    picture.SetPixel(0, 255, Grey(c.bottomLeft));
    picture.SetPixel(1, 255, Grey(c.bottomRight));
    const Raster copy = OlderViewerCopy(picture);
    ASSERT_EQ(copy.Width(), 128);
    EXPECT_EQ(copy.Pixel(0, 127), Grey(c.want));
    EXPECT_EQ(copy.Pixel(1, 127), Grey(n));
    EXPECT_EQ(copy.Pixel(0, 126), Grey(n));
  }
}

// The weights of every box add up to one: a picture of one colour stays that
// colour, at every size the viewer shrinks.
TEST(OlderViewers, OneColourStaysOneColour) {
  const Color colour = MakeColor(255, 1, 128);
  for (const SculptSize& size : AcceptedSizes()) {
    if (size.step < 8) continue;
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Raster copy = OlderViewerCopy(Uniform(size.width, size.height, colour));
    EXPECT_TRUE(copy.SamePixels(
        Uniform(size.width / (size.step / 4), size.height / (size.step / 4), colour)));
  }
}

// Worked from PrimMesher's bilinear shrink, corners on corners: its grid
// column 1 of a 128-wide picture reads x = 2 x 127/63 = 4.0317, so a red 255
// in column 5 gives 255 x 0.0317 = 8.1, rounded to 8.
TEST(PrimMesher, ReadsABilinearShrink) {
  Raster picture = Uniform(128, 128, 0);
  picture.FillRect(5, 0, 6, 128, MakeColor(255, 0, 0));
  PrimMesherReads reads;
  ASSERT_TRUE(ReadPrimMesher(picture, reads));
  EXPECT_TRUE(reads.blended);
  ASSERT_EQ(reads.grid.columns, 33);
  for (const int j : {0, 7, 32}) {
    EXPECT_EQ(VertexColor(reads.grid.Vertex(0, j)), 0u);
    EXPECT_EQ(VertexColor(reads.grid.Vertex(1, j)), MakeColor(8, 0, 0));
    EXPECT_EQ(VertexColor(reads.grid.Vertex(2, j)), 0u);
  }
}

// Over the 28 sizes of a map read as it is: PrimMesher's grid is the map's,
// and it blends only what is over 64 x 64 in area; the older viewers speak
// only of what is over 128 x 128. Neither tells of a map read as it is: what
// they do to it is the map's own, not a product's.
TEST(ScaledReaders, EveryAcceptedSize) {
  bool someMoveAsTheMap = false;
  for (const SculptSize& size : AcceptedSizes()) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    const Raster map = SmoothMap(size.width, size.height);
    const ReaderFinding prim = PrimMesherFinding(map, map);
    EXPECT_EQ(Figure(prim, "points"), 1024 + size.width / size.step + size.height / size.step + 1);
    EXPECT_EQ(Figure(prim, "blended"), size.step > 2 ? 1 : 0);
    EXPECT_EQ(prim.line.find("PrimMesher (LibreMetaverse): vertices move up to "), 0u);
    EXPECT_EQ(prim.line.find("(an estimate") != std::string::npos, size.step > 2);
    EXPECT_FALSE(prim.tellsWhy);
    if (size.step == 2) {
      // Unblended, it reads the physics mesher's pixels, which that reader judges.
      PrimMesherReads reads;
      ASSERT_TRUE(ReadPrimMesher(map, reads));
      const PhysicsMesh physics = PhysicsMeshFor(size.width, size.height);
      ASSERT_EQ(reads.grid.columns, physics.Columns());
      ASSERT_EQ(reads.grid.rows, physics.Rows());
      for (int c = 0; c < physics.Columns(); ++c)
        for (int j = 0; j < physics.Rows(); ++j)
          ASSERT_EQ(VertexColor(reads.grid.Vertex(c, j)),
                    map.Pixel(physics.xs[static_cast<std::size_t>(c)],
                              physics.ys[static_cast<std::size_t>(j)]));
    }

    if (Figure(prim, "moved") > 0) {
      EXPECT_NE(prim.line.find(", as the map itself reads"), std::string::npos);
      someMoveAsTheMap = true;
    }

    const ReaderFinding older = OlderViewersFinding(map, map);
    EXPECT_FALSE(older.tellsWhy);
    EXPECT_EQ(older.line.empty(), size.step <= 4);
    if (size.step <= 4) continue;
    EXPECT_EQ(older.line.find("Viewers before 7.1.10: vertices move up to "), 0u);
    EXPECT_EQ(Figure(older, "copyWidth") * Figure(older, "copyHeight"), 128 * 128);
  }
  EXPECT_TRUE(someMoveAsTheMap);
}

// Products as the conversion makes them, from a smooth 256 x 256 map:
// what every known reader reads alike at 64 and what PrimMesher's blend
// breaks at 128, whether the shape is kept or not.
TEST(ScaledReaders, Products) {
  auto mask =
      std::make_shared<const ProtectionMask>(testing::ColourMask(64, MakeColor(10, 200, 30)));
  const std::vector<std::uint8_t> input = testing::PlainTga(SmoothMap(256, 256));
  struct Case {
    OutputSize size;
    Protection method;
    bool keep;
    bool primTells;     // PrimMesher tells of it
    int primMovedOver;  // ... and moves more than this many of 1089 vertices
    bool olderLine;     // the older viewers have a line
  } const cases[] = {
      {OutputSize::kTwoPerStep, Protection::kAlphaBlend, false, false, -1, false},
      {OutputSize::kTwoPerStep, Protection::kMeshTransparent, true, false, -1, false},
      {OutputSize::kFourPerStep, Protection::kMeshTransparent, false, true, 1000, false},
      {OutputSize::kFourPerStep, Protection::kMeshTransparent, true, true, 1000, false},
      {OutputSize::kOriginal, Protection::kAlphaBlend, false, false, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(static_cast<int>(c.size)) + " method " +
                 std::to_string(static_cast<int>(c.method)) + (c.keep ? " kept" : ""));
    Conversion conversion = testing::ConversionFor(c.size, c.method, mask);
    conversion.options.keepLod = c.keep;
    conversion.checks.lod = true;
    const Result converted = Convert(Input("map.tga", input), conversion);
    ASSERT_EQ(converted.reason, "");
    std::map<std::string_view, const ReaderFinding*> byId;
    for (const ReaderFinding& finding : converted.readers) byId[finding.reader->id] = &finding;
    ASSERT_EQ(byId.count("primmesher"), 1u);
    ASSERT_EQ(byId.count("viewers-before-7.1.10"), 1u);
    const ReaderFinding& prim = *byId["primmesher"];
    const ReaderFinding& older = *byId["viewers-before-7.1.10"];
    EXPECT_EQ(Figure(prim, "points"), 1089);
    EXPECT_EQ(prim.tellsWhy, c.primTells);
    if (c.primMovedOver < 0) {
      EXPECT_EQ(Figure(prim, "moved"), 0);
    } else {
      EXPECT_GT(Figure(prim, "moved"), c.primMovedOver);
    }
    EXPECT_EQ(!older.line.empty(), c.olderLine);
    EXPECT_FALSE(older.tellsWhy);
    // Neither can be held by keeping the shape: whatever they alone find
    // off, the verdict calls it a drift with 64 as the way out.
    if (prim.tellsWhy) {
      EXPECT_NE(converted.verdict.kind, VerdictKind::kFine);
      EXPECT_NE(converted.verdict.words.find(kEveryReaderAlike), std::string::npos);
    }
  }
}

// A picture over 128 x 128 that keeps only its vertex pixels, as another
// tool's product may: the older viewers blend the stamp into every vertex.
TEST(OlderViewers, VertexPixelsAloneBreak) {
  const Raster map = SmoothMap(256, 256);
  SculptGrid grid;
  ASSERT_EQ(ReadSculptGrid(map, grid), 0);
  Raster product = Uniform(256, 256, MakeColor(10, 200, 30));
  for (int c = 0; c < grid.columns; ++c)
    for (int j = 0; j < grid.rows; ++j)
      product.SetPixel(VertexPixelX(c, grid.columns, 8, 256), VertexPixelY(j, 8),
                       VertexColor(grid.Vertex(c, j)));
  const ReaderFinding older = OlderViewersFinding(product, map);
  EXPECT_TRUE(older.tellsWhy);
  EXPECT_GT(Figure(older, "moved"), 1000);
  EXPECT_GT(Figure(older, "largest"), 100);
  EXPECT_NE(older.line.find(kEveryReaderAlike), std::string::npos);
}

}  // namespace
}  // namespace zorel
