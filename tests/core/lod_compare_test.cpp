#include "engine/readers/lod_compare.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/convert.h"
#include "support/masks.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

using testing::SmoothMap;

// Every read of the product looked up among all the map's colours, as
// plainly as it can be said.
LodComparison ReferenceComparison(const Raster& product, const Raster& source) {
  std::unordered_set<Color> mapColours;
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) mapColours.insert(source.Pixel(x, y));
  LodComparison result;
  for (int lod = 1; lod <= kLodCount; ++lod) {
    const LodMesh pm = LodMeshFor(product.Width(), product.Height(), lod);
    const LodMesh sm = LodMeshFor(source.Width(), source.Height(), lod);
    LodPointsOff& off = result.lods[static_cast<std::size_t>(lod - 1)];
    for (std::size_t n = 0; n < kStitchTypes.size(); ++n) {
      for (int i = 0; i < pm.Rows(); ++i) {
        for (int k = 0; k < pm.Columns(); ++k) {
          const PixelPos p = LodSamplePixel(pm, kStitchTypes[n], i, k);
          const PixelPos s = LodSamplePixel(sm, kStitchTypes[n], i, k);
          const Color read = product.Pixel(p.x, p.y);
          const int difference = ChannelDifference(read, source.Pixel(s.x, s.y));
          ++off.points;
          if (difference > 0) {
            ++off.differing;
            ++off.differingByType[n];
            off.largest = std::max(off.largest, difference);
          }
          if (mapColours.count(read) == 0) {
            ++off.stampReads;
            ++off.stampReadsByType[n];
          }
        }
      }
    }
  }
  return result;
}

void ExpectSame(const LodComparison& got, const LodComparison& want) {
  for (std::size_t n = 0; n < want.lods.size(); ++n) {
    SCOPED_TRACE("LOD " + std::to_string(n + 1));
    const LodPointsOff& g = got.lods[n];
    const LodPointsOff& w = want.lods[n];
    EXPECT_EQ(g.points, w.points);
    EXPECT_EQ(g.differing, w.differing);
    EXPECT_EQ(g.largest, w.largest);
    EXPECT_EQ(g.stampReads, w.stampReads);
    EXPECT_EQ(g.differingByType, w.differingByType);
    EXPECT_EQ(g.stampReadsByType, w.stampReadsByType);
  }
}

// `map` with every `step`th pixel taking the colour of a pixel elsewhere in
// it (a map colour read off its place) and every `step + 1`th one a colour
// of blue 250, which no map here has.
Raster Scrambled(const Raster& map, int step) {
  Raster out = map;
  const int count = map.Width() * map.Height();
  for (int i = 0; i < count; i += step) {
    const int from = (i * 7919 + 13) % count;
    out.SetPixel(i % map.Width(), i / map.Width(),
                 map.Pixel(from % map.Width(), from / map.Width()));
  }
  for (int i = 0; i < count; i += step + 1) {
    out.SetPixel(i % map.Width(), i / map.Width(),
                 MakeColor(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 250));
  }
  return out;
}

// The counts match a lookup of every read among all the map's colours, for
// products that read no stamp pixel, some, and many; on maps of few colours
// and of as many colours as pixels.
TEST(CompareLods, StampReadsAreReadsOfNoMapColour) {
  struct Case {
    std::string name;
    Raster product;
    Raster map;
  };
  std::vector<Case> cases;
  const Raster smooth = SmoothMap(64, 64);
  const Raster noise = testing::NoisePicture(128, 128, 5);
  cases.push_back({"smooth map itself", smooth, smooth});
  cases.push_back({"noise map itself", noise, noise});
  cases.push_back({"smooth map scrambled", Scrambled(smooth, 3), smooth});
  cases.push_back({"noise map scrambled", Scrambled(noise, 5), noise});
  const Raster wide = SmoothMap(128, 32);
  cases.push_back({"wide map scrambled", Scrambled(wide, 2), wide});

  // Products as the conversion draws them, with and without the stamp's reads.
  auto mask =
      std::make_shared<const ProtectionMask>(testing::ColourMask(64, MakeColor(10, 200, 30)));
  for (const Raster& map : {SmoothMap(256, 256), testing::NoisePicture(128, 128, 9)}) {
    const std::vector<std::uint8_t> input = testing::PlainTga(map);
    for (const OutputSize size : {OutputSize::kTwoPerStep, OutputSize::kFourPerStep}) {
      for (const Protection method : {Protection::kAlphaBlend, Protection::kMeshTransparent}) {
        for (const bool keep : {false, true}) {
          Conversion conversion = testing::ConversionFor(size, method, mask);
          conversion.options.keepLod = keep;
          conversion.checks.pictures = true;
          Result converted = Convert(Input("map.tga", input), conversion);
          ASSERT_EQ(converted.reason, "");
          ASSERT_TRUE(converted.productPicture);
          cases.push_back({"product " + std::to_string(map.Width()) + " size " +
                               std::to_string(static_cast<int>(size)) + " method " +
                               std::to_string(static_cast<int>(method)) + (keep ? " kept" : ""),
                           std::move(*converted.productPicture), map});
        }
      }
    }
  }

  bool someRead = false;
  bool someClean = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LodComparison got = CompareLods(c.product, c.map);
    ExpectSame(got, ReferenceComparison(c.product, c.map));
    (got.ReadsStamp() ? someRead : someClean) = true;
  }
  EXPECT_TRUE(someRead);
  EXPECT_TRUE(someClean);
}

}  // namespace
}  // namespace zorel
