/*
 * Checks which product pixels the LOD meshes and the two physics meshers read, and that keeping
 * the shape gives those pixels the right colours. The claim lists are first compared with a direct
 * walk of the meshes, then used to predict pixel by pixel what KeepShapePixels writes, and the
 * setting is then followed through a whole conversion. The last tests pin the counts and report
 * lines of CompareLods and ComparePhysics, whose verdicts the earlier tests rely on. The maps have
 * no pixel in the stamp colour, so a reader that lands on the stamp can be told from one that
 * reads the shape.
 */
#include "engine/product/keep_lod.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/convert.h"
#include "engine/formats/image_loader.h"
#include "engine/product/renderers.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/lod_compare.h"
#include "engine/readers/physics_compare.h"
#include "engine/samples/read_walk.h"
#include "support/masks.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

using testing::ColourMask;
using testing::SmoothMap;

// Vertex columns of the shapes under test. Each value is a power of two plus one, which keeps the
// division in RowsOf exact.
constexpr int kShapeColumns[] = {33, 65, 129, 257, 17, 9, 5};

// Gives the rows that make up 1024 grid cells: 33 columns go with 33 rows (32 x 32), 65 with 17
// (64 x 16) and 5 with 257 (4 x 256).
int RowsOf(int columns) {
  return 1024 / (columns - 1) + 1;
}

// In our sizes only the LOD 1 mesh falls between the vertex pixels, and no
// two mesh points read one product pixel from different map pixels.
TEST(LodPixelClaims, EveryPixelHasOneMapPixel) {
  for (const int columns : kShapeColumns) {
    const int rows = RowsOf(columns);
    for (const int productStep : {2, 4}) {
      const int pw = (columns - 1) * productStep;
      const int ph = (rows - 1) * productStep;
      // Step 2 under a product step of 4 covers a map smaller than its product.
      for (const int sourceStep : {2, 4, 8, 16}) {
        const int sw = (columns - 1) * sourceStep;
        const int sh = (rows - 1) * sourceStep;
        SCOPED_TRACE(std::to_string(pw) + "x" + std::to_string(ph) + " from " + std::to_string(sw) +
                     "x" + std::to_string(sh));
        // Shared by all LODs and stitch types of one size pair, so a clash between two different
        // meshes shows up as well as one inside a single mesh.
        std::map<std::pair<int, int>, PixelPos> first;
        for (int lod = 1; lod <= kLodCount; ++lod) {
          const LodMesh pm = LodMeshFor(pw, ph, lod);
          const LodMesh sm = LodMeshFor(sw, sh, lod);
          for (const StitchType type : kStitchTypes) {
            for (int i = 0; i < pm.Rows(); ++i) {
              for (int k = 0; k < pm.Columns(); ++k) {
                const PixelPos p = LodSamplePixel(pm, type, i, k);
                // The last vertex column is pulled in to pw - 1, and the rows sit one pixel above
                // each multiple of the step. At 64 x 64 and step 2 the columns are 0, 2, ..., 62,
                // 63 and the rows 0, 1, 3, ..., 63: 33 of each.
                const bool vertex = (p.x % productStep == 0 || p.x == pw - 1) &&
                                    (p.y == 0 || (p.y + 1) % productStep == 0);
                if (vertex) continue;
                EXPECT_EQ(lod, 1);
                const PixelPos s = LodSamplePixel(sm, type, i, k);
                // emplace keeps an existing entry, so the iterator points at the map pixel of the
                // first mesh point that read this product pixel, and each later one must agree
                // with it.
                const auto [it, added] = first.emplace(std::make_pair(p.x, p.y), s);
                EXPECT_EQ(it->second, s) << p.x << "," << p.y;
              }
            }
          }
        }
        const std::vector<LodClaim> claims = LodPixelClaims(pw, ph, sw, sh);
        // Equal sizes catch a claim that was left out; at() below throws for a claimed pixel the
        // walk did not meet.
        ASSERT_EQ(claims.size(), first.size());
        for (const LodClaim& claim : claims) {
          EXPECT_EQ(first.at({claim.product.x, claim.product.y}), claim.source);
        }
      }
    }
  }
}

// ubOde's pixels take their vertex's colour first, then the LOD pixels
// still free take their map pixel's, then the legacy mesher's still free
// their vertex's; nothing else changes, and afterwards no reader builds
// anything the map does not give.
TEST(KeepShape, OnlyTheClaimedPixelsChange) {
  const Color stamp = MakeColor(10, 200, 30);  // no colour of the map
  for (const int columns : {33, 65, 9}) {
    for (const int tgaSize : {1, 2}) {
      for (const int method : {0, 1}) {
        const int rows = RowsOf(columns);
        const int d = 2 * tgaSize;
        const int pw = (columns - 1) * d;
        const int ph = (rows - 1) * d;
        SCOPED_TRACE(std::to_string(pw) + "x" + std::to_string(ph) + " method " +
                     std::to_string(method));
        // Eight map pixels per grid step, against two or four in the product: for 33 columns a 256
        // x 256 map and a product of 64 x 64 or 128 x 128.
        const Raster map = SmoothMap((columns - 1) * 8, (rows - 1) * 8);
        auto grid = std::make_unique<SculptGrid>();
        ASSERT_EQ(ReadSculptGrid(map, *grid), 0);

        Raster drawn(pw, ph);
        GrayRaster drawnAlpha(pw, ph, 255);
        if (method == 0) {
          RenderAlphaBlend(drawn, *grid, tgaSize);
        } else {
          RenderMeshTransparent(drawn, drawnAlpha, *grid, tgaSize, ColourMask(64 * tgaSize, stamp));
        }
        // Even without a stamp LOD 1 differs, because it reads between the vertex pixels. The
        // other LODs read vertex pixels only, which both methods leave in the map's colours.
        const LodComparison before = CompareLods(drawn, map);
        EXPECT_EQ(before.ReadsStamp(), method == 1);
        EXPECT_GT(before.lods[0].differing, 0);
        for (int lod = 2; lod <= kLodCount; ++lod) {
          EXPECT_EQ(before.lods[static_cast<std::size_t>(lod - 1)].differing, 0) << lod;
        }
        const PhysicsPointsOff physicsBefore = ComparePhysics(drawn, map);
        // Alpha blend's blocks cover the row below each vertex.
        EXPECT_EQ(physicsBefore.productOff > 0, method == 1);

        // Works on copies, since the expected colours below are taken from the picture as drawn.
        // Alpha blend has no alpha plane to update, hence the null pointer.
        Raster kept = drawn;
        GrayRaster keptAlpha = drawnAlpha;
        KeepShapePixels(kept, method == 1 ? &keptAlpha : nullptr, map);

        // Rebuilds the expected result in order of precedence. The first loop assigns, the next
        // two use emplace, which does nothing when the pixel is already claimed, so swapping the
        // loops would change who wins. Physics claims take the drawn colour of their vertex, LOD
        // claims the colour of their map pixel.
        std::map<std::pair<int, int>, Color> claimed;
        for (const PhysicsClaim& c : PhysicsPixelClaims(pw, ph))
          claimed[{c.product.x, c.product.y}] = drawn.Pixel(c.vertex.x, c.vertex.y);
        ASSERT_FALSE(claimed.empty());
        for (const LodClaim& c : LodPixelClaims(pw, ph, map.Width(), map.Height()))
          claimed.emplace(std::make_pair(c.product.x, c.product.y),
                          map.Pixel(c.source.x, c.source.y));
        for (const PhysicsClaim& c : PhysicsPixelClaims(pw, ph, LegacyPhysicsReadMesh()))
          claimed.emplace(std::make_pair(c.product.x, c.product.y),
                          drawn.Pixel(c.vertex.x, c.vertex.y));
        const PhysicsPointsOff legacyBefore = ComparePhysics(drawn, map, LegacyPhysicsReadMesh());
        EXPECT_EQ(legacyBefore.productOff > 0, method == 1);
        for (int y = 0; y < ph; ++y) {
          for (int x = 0; x < pw; ++x) {
            const auto it = claimed.find({x, y});
            if (it == claimed.end()) {
              ASSERT_EQ(kept.Pixel(x, y), drawn.Pixel(x, y)) << x << "," << y;
              ASSERT_EQ(keptAlpha.Pixel(x, y), drawnAlpha.Pixel(x, y)) << x << "," << y;
            } else {
              ASSERT_EQ(kept.Pixel(x, y), it->second) << x << "," << y;
              // With an alpha plane a claimed pixel becomes fully transparent, so the colour put
              // there does not show as a speck in the stamp. Without one the plane keeps its
              // initial 255.
              ASSERT_EQ(keptAlpha.Pixel(x, y), method == 1 ? 0 : 255) << x << "," << y;
            }
          }
        }

        const LodComparison after = CompareLods(kept, map);
        // Not zero: a pixel claimed by both readers holds its vertex's colour, which can still
        // differ from what LOD 1 reads in the map.
        EXPECT_FALSE(after.ReadsStamp());
        // Where a LOD pixel is also a physics pixel, the physics mesher has it.
        EXPECT_LE(after.lods[0].differing, before.lods[0].differing);
        for (int lod = 2; lod <= kLodCount; ++lod) {
          EXPECT_EQ(after.lods[static_cast<std::size_t>(lod - 1)].differing, 0) << lod;
        }
        const PhysicsPointsOff physicsAfter = ComparePhysics(kept, map);
        EXPECT_EQ(physicsAfter.differing, 0);
        EXPECT_EQ(physicsAfter.points, columns * rows);
        const PhysicsPointsOff legacyAfter = ComparePhysics(kept, map, LegacyPhysicsReadMesh());
        EXPECT_EQ(legacyAfter.differing, 0);
        EXPECT_EQ(legacyAfter.points, columns * rows);
        // Reading the kept product back must give the same grid, so none of the claimed pixels may
        // be one that ReadSculptGrid depends on with another value.
        auto back = std::make_unique<SculptGrid>();
        ASSERT_EQ(ReadSculptGrid(kept, *back), 0);
        EXPECT_TRUE(SameGrid(*back, *grid));
      }
    }
  }
}

// At every accepted size the legacy mesher reads ubOde's pixels as the same
// vertices, and beyond them (at four pixels per step) only pixels no other
// reader holds: keeping the shape holds them all, and no pixel is wanted in
// two colours.
TEST(LegacyPhysicsClaims, NoAcceptedSizeClashes) {
  for (const int columns : kShapeColumns) {
    const int rows = RowsOf(columns);
    for (const int productStep : {2, 4}) {
      const int pw = (columns - 1) * productStep;
      const int ph = (rows - 1) * productStep;
      std::map<std::pair<int, int>, PixelPos> ubOde;
      for (const PhysicsClaim& c : PhysicsPixelClaims(pw, ph))
        ubOde[{c.product.x, c.product.y}] = c.vertex;
      const std::vector<PhysicsClaim> legacy = PhysicsPixelClaims(pw, ph, LegacyPhysicsReadMesh());
      for (const int sourceStep : {2, 4, 8, 16}) {
        SCOPED_TRACE(std::to_string(pw) + "x" + std::to_string(ph) + " from step " +
                     std::to_string(sourceStep));
        // Used as a set; only the presence of a pixel counts.
        std::map<std::pair<int, int>, bool> lod;
        for (const LodClaim& c :
             LodPixelClaims(pw, ph, (columns - 1) * sourceStep, (rows - 1) * sourceStep))
          lod[{c.product.x, c.product.y}] = true;
        int own = 0;
        for (const PhysicsClaim& c : legacy) {
          const std::pair<int, int> at = {c.product.x, c.product.y};
          const auto it = ubOde.find(at);
          if (it == ubOde.end()) {
            ++own;
            EXPECT_EQ(lod.count(at), 0u) << at.first << "," << at.second;
          } else {
            EXPECT_EQ(it->second, c.vertex) << at.first << "," << at.second;
          }
        }
        // Its last column and row, one pixel short of the edge.
        EXPECT_EQ(own, productStep == 4 ? columns + rows - 1 : 0);
      }
    }
  }
}

// The options carry the setting to every front end's conversion, and the
// conversion's own LOD verdict is that of its product read back.
TEST(KeepLod, ConversionFollowsTheOptions) {
  const Raster map = SmoothMap(256, 256);
  const std::vector<std::uint8_t> input = testing::PlainTga(map);
  auto mask = std::make_shared<const ProtectionMask>(ColourMask(64, MakeColor(10, 200, 30)));
  for (const bool keep : {false, true}) {
    SCOPED_TRACE(keep ? "keep-lod" : "designed");
    Conversion conversion =
        testing::ConversionFor(OutputSize::kTwoPerStep, Protection::kMeshTransparent, mask);
    conversion.options.keepLod = keep;
    // Without this check the conversion need not fill converted.lod, which is compared below.
    conversion.checks.lod = true;
    const Result converted = Convert(Input("map.tga", input), conversion);
    ASSERT_EQ(converted.reason, "");
    Raster product;
    // Decodes the finished file instead of using a raster from inside the conversion, so a colour
    // lost on writing would be noticed too.
    ASSERT_FALSE(DecodePicture(converted.product, converted.tga, product).raised);
    const LodComparison readBack = CompareLods(product, map);
    EXPECT_EQ(readBack.ReadsStamp(), !keep);
    ASSERT_TRUE(converted.lod);
    EXPECT_EQ(LodReportLines(*converted.lod), LodReportLines(readBack));
    // Only LOD 1 reads stamp pixels in the designed product; with the shape kept the list is
    // empty.
    EXPECT_EQ(converted.StampLods(), keep ? std::vector<int>{} : std::vector<int>{1});
  }
}

// Each LOD counts its mesh once for each of the four stitch types, so LOD 1 has 4 x 49 = 196
// points and LOD 2 has 4 x 81 = 324. A map compared with itself must give zeros throughout.
TEST(CompareLods, CountsEveryPointOfEveryStitchType) {
  const Raster map = SmoothMap(64, 64);
  const LodComparison same = CompareLods(map, map);
  const int meshPoints[] = {7 * 7, 9 * 9, 17 * 17, 33 * 33};
  for (std::size_t n = 0; n < same.lods.size(); ++n) {
    EXPECT_EQ(same.lods[n].points, 4 * meshPoints[n]);
    EXPECT_EQ(same.lods[n].differing, 0);
    EXPECT_EQ(same.lods[n].largest, 0);
  }
  EXPECT_FALSE(same.ReadsStamp());

  // A pixel read at LOD 1 only, by all four types, in a colour of no map pixel.
  Raster changed = map;
  changed.SetPixel(10, 31, MakeColor(0, 0, 200));
  const LodComparison one = CompareLods(changed, map);
  // One changed pixel counts four times, once per stitch type. The largest difference is that of a
  // single channel, blue: 200 - 7 = 193.
  EXPECT_EQ(one.lods[0].differing, 4);
  EXPECT_EQ(one.lods[0].stampReads, 4);
  EXPECT_EQ(one.lods[0].largest, 200 - 7);
  EXPECT_EQ(one.lods[1].differing, 0);
}

// The two lists hold the counts per stitch type and add up to the totals: 32 + 34 + 36 + 34 = 136
// differing and 30 + 33 + 35 + 32 = 130 stamp reads. A LOD with no difference gets the short line
// without the breakdown.
TEST(CompareLods, ReportLines) {
  LodComparison c;
  c.lods[0] = {196, 136, 255, 130, {32, 34, 36, 34}, {30, 33, 35, 32}};
  c.lods[1].points = 324;
  const std::vector<std::string> lines = LodReportLines(c);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "LOD 1: 136 of 196 points differ (sphere 32, torus 34, plane 36, cylinder 34), "
            "largest difference 255 levels (100 %); 130 read stamp pixels");
  EXPECT_EQ(lines[1], "LOD 2: 0 of 324 points differ");
}

// Keeps apart differing, which is measured against the map's vertices, and productOff, which
// counts only points where the product reads otherwise than the map does.
TEST(ComparePhysics, TheMapsOwnDifferencesAreNotTheProducts) {
  // The mesher reads one row below each vertex row: green differs by 4 or 5.
  const Raster map = SmoothMap(64, 64);
  const PhysicsPointsOff same = ComparePhysics(map, map);
  EXPECT_EQ(same.points, 33 * 33);
  EXPECT_EQ(same.differing, 33 * 31);  // all but the top and bottom rows
  EXPECT_EQ(same.largest, 5);
  EXPECT_EQ(same.productOff, 0);
  // The closing words appear when points differ but productOff is 0. The percentage is of 255
  // levels, rounded: 5 / 255 is 2 %, and 193 / 255 = 75.7 becomes 76 %.
  EXPECT_EQ(PhysicsReportLine(same),
            "Physics (OpenSim): 1023 of 1089 points differ from the map's vertices, largest "
            "difference 5 levels (2 %), as the map itself reads");

  Raster changed = map;
  // Row 2 lies just below the vertex row at y = 1, so the mesher reads this pixel. That point
  // already differed, so the count stays at 1023 while productOff rises to 1.
  changed.SetPixel(2, 2, MakeColor(0, 0, 200));
  const PhysicsPointsOff one = ComparePhysics(changed, map);
  EXPECT_EQ(one.productOff, 1);
  EXPECT_EQ(one.largest, 200 - 7);
  EXPECT_EQ(PhysicsReportLine(one),
            "Physics (OpenSim): 1023 of 1089 points differ from the map's vertices, largest "
            "difference 193 levels (76 %)");
  EXPECT_EQ(PhysicsReportLine(PhysicsPointsOff{1089, 0, 0, 0}),
            "Physics (OpenSim): 0 of 1089 points differ from the map's vertices");
  EXPECT_THROW(ComparePhysics(SmoothMap(128, 32), SmoothMap(64, 64)), std::exception);
}

// 128 x 32 and 64 x 64 have the same number of pixels, so comparing areas would not be enough to
// tell them apart. An empty product is refused too.
TEST(CompareLods, DifferentShapesAreAnError) {
  EXPECT_THROW(CompareLods(SmoothMap(128, 32), SmoothMap(64, 64)), std::exception);
  EXPECT_THROW(CompareLods(Raster(), SmoothMap(64, 64)), std::exception);
}

}  // namespace
}  // namespace zorel
