// A picture checked as it is: reads held against the surface of its own
// up-close vertex reads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/readers/reader_list.h"
#include "engine/readers/surface_check.h"
#include "engine/readers/vertex_surface.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

std::uint8_t Level(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

// A plane whose colour grows by 4 levels a pixel: every pixel, vertex or
// not, lies on the surface its vertices describe.
Raster LinearMap() {
  Raster map(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) map.SetPixel(x, y, MakeColor(Level(4 * x), Level(4 * y), 100));
  return map;
}

// A sphere, curved everywhere, so that pixels between the vertices lie a
// little off the vertices' flat cells, as a real map's do.
Raster SphereMap(int side) {
  Raster map(side, side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double u = 2 * std::numbers::pi * x / (side - 1);
      const double v = std::numbers::pi * y / (side - 1);
      map.SetPixel(x, y,
                   MakeColor(Level(127.5 + 127.5 * std::cos(u) * std::sin(v)),
                             Level(127.5 + 127.5 * std::sin(u) * std::sin(v)),
                             Level(127.5 + 127.5 * std::cos(v))));
    }
  }
  return map;
}

TEST(VertexSurface, DistanceOfAReadFromThePicturesOwnSurface) {
  const Raster linear = LinearMap();
  Raster flat(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) flat.SetPixel(x, y, MakeColor(50, 60, 70));
  Raster tiny(2, 2);  // one row of up-close reads: the surface is a line
  tiny.SetPixel(0, 1, MakeColor(0, 0, 0));
  tiny.SetPixel(1, 1, MakeColor(100, 0, 0));
  tiny.SetPixel(0, 0, MakeColor(40, 30, 0));
  tiny.SetPixel(1, 0, MakeColor(40, 30, 0));
  struct Case {
    const char* name;
    const Raster* picture;
    PixelPos at;
    Color read;
    double low, high;
  };
  const Case cases[] = {
      {"a vertex pixel's own colour", &linear, {20, 21}, linear.Pixel(20, 21), 0, 1e-9},
      {"a pixel between vertices on a plane", &linear, {21, 22}, linear.Pixel(21, 22), 0, 1e-9},
      {"straight off the plane by 50",
       &linear,
       {21, 22},
       MakeColor(84, 88, 150),
       50 - 1e-9,
       50 + 1e-9},
      {"a colour the surface holds only far away", &linear, {62, 1}, linear.Pixel(0, 63), 200, 442},
      {"off a surface that is one point",
       &flat,
       {33, 30},
       MakeColor(80, 60, 70),
       30 - 1e-9,
       30 + 1e-9},
      {"on a surface that is a line", &tiny, {0, 1}, MakeColor(60, 0, 0), 0, 1e-9},
      {"off a surface that is a line", &tiny, {1, 0}, tiny.Pixel(1, 0), 30 - 1e-9, 30 + 1e-9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double d = VertexSurface(*c.picture).Distance(c.at, c.read);
    EXPECT_GE(d, c.low);
    EXPECT_LE(d, c.high);
  }
  EXPECT_EQ(VertexSurface(Raster{}).Distance({0, 0}, 0), 0);
}

// Every reader AllReaders lists says what it makes of the picture, once and
// in its order, without a line of code for it here or in the check.
TEST(CheckReadersAsIs, EveryReaderIsAsked) {
  const ReaderCheck check = CheckReadersAsIs(SphereMap(64));
  ASSERT_TRUE(check.Complete()) << check.error;
  std::vector<const Reader*> meshReaders, wholeReaders;
  for (const Reader* reader : AllReaders()) {
    (reader->mesh.kind == ReadMesh::Kind::kNone ? wholeReaders : meshReaders).push_back(reader);
  }
  ASSERT_EQ(check.findings.size(), meshReaders.size() + wholeReaders.size());
  for (std::size_t n = 0; n < meshReaders.size(); ++n) {
    const ReaderFinding& finding = check.findings[n];
    SCOPED_TRACE(std::string(meshReaders[n]->id));
    EXPECT_EQ(finding.reader, meshReaders[n]);
    EXPECT_FALSE(finding.tellsWhy) << finding.line;
    ASSERT_EQ(finding.figures.size(), 3u);
    EXPECT_GT(finding.figures[0].second, 0);  // points
    EXPECT_EQ(finding.figures[1].second, 0);  // off
    EXPECT_EQ(finding.line.rfind(std::string(meshReaders[n]->name) + ": 0 of ", 0), 0u)
        << finding.line;
  }
}

// Products of a curved map: only the "Mesh transparent" ones made without
// keeping the shape read stamp pixels, far off their own surface.
TEST(CheckReadersAsIs, TellsAStampReadFromAKeptRead) {
  struct Case {
    OutputSize size;
    Protection method;
    bool keep;
    VerdictKind verdict;
  };
  const Case cases[] = {
      {OutputSize::kTwoPerStep, Protection::kMeshTransparent, false, VerdictKind::kShapeLost},
      {OutputSize::kFourPerStep, Protection::kMeshTransparent, false, VerdictKind::kShapeLost},
      {OutputSize::kTwoPerStep, Protection::kMeshTransparent, true, VerdictKind::kFine},
      // PrimMesher reads a 128 product from a blended copy: stamp and vertex mixed.
      {OutputSize::kFourPerStep, Protection::kMeshTransparent, true, VerdictKind::kDrifts},
      {OutputSize::kTwoPerStep, Protection::kAlphaBlend, false, VerdictKind::kFine},
      {OutputSize::kFourPerStep, Protection::kAlphaBlend, true, VerdictKind::kFine},
      // Over 128 x 128, with no map to say how it reads: the blended copies.
      {OutputSize::kOriginal, Protection::kAlphaBlend, false, VerdictKind::kDrifts},
  };
  const Raster sphere = SphereMap(256);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.size)) + " " +
                 std::to_string(static_cast<int>(c.method)) + (c.keep ? " keep" : ""));
    Conversion conversion = testing::ConversionFor(
        c.size, c.method,
        std::make_shared<const ProtectionMask>(testing::BuiltInMask(c.size, c.method)));
    conversion.options.keepLod = c.keep;
    conversion.checks.pictures = true;
    const std::vector<std::uint8_t> tga = testing::PlainTga(sphere);
    const Result made = Convert(Input("sphere.tga", tga), conversion);
    ASSERT_TRUE(made.Converted()) << made.reason;
    Result checked;
    CheckPictureAsIs(*made.productPicture, checked);
    EXPECT_EQ(checked.verdict.kind, c.verdict) << checked.verdict.words;
    EXPECT_TRUE(checked.verdict.remedy.empty());
    // As a file, read back: the same verdict, and no product.
    const Result again = CheckAsIs(Input("sphere_Protected.tga", made.tga));
    ASSERT_TRUE(again.Converted()) << again.reason;
    EXPECT_TRUE(again.isOwnProduct);
    EXPECT_TRUE(again.product.empty());
    EXPECT_EQ(again.verdict.kind, c.verdict);
  }
}

// A product of ours given to the conversion with the check is not held
// against itself, where it would always be fine.
TEST(CheckReadersAsIs, AnOwnProductIsCheckedAsItIs) {
  const auto mask = [](OutputSize size, Protection method) {
    return std::make_shared<const ProtectionMask>(testing::BuiltInMask(size, method));
  };
  Conversion first =
      testing::ConversionFor(OutputSize::kTwoPerStep, Protection::kMeshTransparent,
                             mask(OutputSize::kTwoPerStep, Protection::kMeshTransparent));
  const std::vector<std::uint8_t> tga = testing::PlainTga(SphereMap(64));
  const Result product = Convert(Input("sphere.tga", tga), first);
  ASSERT_TRUE(product.Converted()) << product.reason;

  Conversion again = testing::ConversionFor(OutputSize::kOriginal, Protection::kAlphaBlend,
                                            mask(OutputSize::kOriginal, Protection::kAlphaBlend));
  again.checks.lod = true;
  const Result result = Convert(Input("sphere_Protected.tga", product.tga), again);
  ASSERT_TRUE(result.Converted()) << result.reason;
  EXPECT_TRUE(result.isOwnProduct);
  EXPECT_EQ(result.verdict.kind, VerdictKind::kShapeLost) << result.verdict.words;
  EXPECT_FALSE(result.lod.has_value());
  EXPECT_FALSE(result.physics.has_value());
}

}  // namespace
}  // namespace zorel
