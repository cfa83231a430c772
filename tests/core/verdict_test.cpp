// Every verdict tells the truth: what is wrong with the map itself first, a
// severity for front ends to colour it by, and figures with their scale.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/readers/viewer_size.h"
#include "engine/result_json.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

// "11 levels (4 %)": a level is 1/255 of the object's size, worked out here
// by hand rather than by the words under test.
std::string WithScale(int levels) {
  const long percent = std::lround(levels * 100.0 / 255.0);
  return std::to_string(levels) + " level" + (levels == 1 ? "" : "s") + " (" +
         (levels > 0 && percent == 0 ? std::string("under 1") : std::to_string(percent)) + " %)";
}

TEST(Verdict, SaysTheMapFirstWithASeverityAndFiguresWithTheirScale) {
  const std::vector<std::uint8_t> map = testing::PlainTga(testing::SmoothMap(64, 64));
  // The header and 48 of the 64 rows, top row first.
  const std::vector<std::uint8_t> truncated(map.begin(), map.begin() + 18 + 48 * 64 * 3);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> tga;
    OutputSize size;
    Protection method;
    bool keep;
    VerdictKind kind;
    Severity severity;
    const char* severityId;
    std::string wordsBegin;
  };
  const Case cases[] = {
      {"a map that ends early", truncated, OutputSize::kTwoPerStep, Protection::kAlphaBlend, false,
       VerdictKind::kInvented, Severity::kBroken, "broken", "the shape below row 48 is invented"},
      {"a 4 x 4 picture at its own size", testing::PlainTga(testing::SmoothMap(4, 4)),
       OutputSize::kOriginal, Protection::kAlphaBlend, false, VerdictKind::kNotSculptSize,
       Severity::kWarning, "warning",
       "4x4 is not a sculpt-map size: the viewer reads it at its own size, its shape built from "
       "a grid of 2 x 5 of its pixels up close"},
      // 100 is less than 1.75 times 64, and so is 75: the upload rounds both down.
      {"a photo at its own size", testing::PlainTga(testing::NoisePicture(100, 75, 7)),
       OutputSize::kOriginal, Protection::kAlphaBlend, false, VerdictKind::kNotSculptSize,
       Severity::kWarning, "warning",
       "100x75 is not a sculpt-map size: the upload scales it to 64x64, blending its pixels"},
      {"a map rebuilt", map, OutputSize::kTwoPerStep, Protection::kAlphaBlend, false,
       VerdictKind::kFine, Severity::kFine, "fine", "fine"},
      // PrimMesher reads a 128 product from a blended copy.
      {"a drift", map, OutputSize::kFourPerStep, Protection::kMeshTransparent, true,
       VerdictKind::kDrifts, Severity::kWarning, "warning", "where it is read from a blended"},
      {"a shape lost", map, OutputSize::kTwoPerStep, Protection::kMeshTransparent, false,
       VerdictKind::kShapeLost, Severity::kBroken, "broken", "from far away it breaks up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Conversion conversion = testing::ConversionFor(
        c.size, c.method,
        std::make_shared<const ProtectionMask>(testing::BuiltInMask(c.size, c.method)));
    conversion.options.keepLod = c.keep;
    conversion.checks.lod = true;
    const Result result = Convert(Input("map.tga", c.tga), conversion);
    ASSERT_TRUE(result.Converted()) << result.reason;
    EXPECT_EQ(result.verdict.kind, c.kind) << result.verdict.words;
    EXPECT_EQ(result.verdict.severity, c.severity) << result.verdict.words;
    EXPECT_EQ(result.verdict.words.rfind(c.wordsBegin, 0), 0u) << result.verdict.words;
    const std::string json = ResultJson(result, "map.tga");
    EXPECT_NE(json.find(std::string("\"severity\":\"") + c.severityId + "\""), std::string::npos)
        << json;
    // Every figure of levels a line says comes with its scale.
    for (const ReaderFinding& finding : result.readers) {
      for (const auto& [figure, value] : finding.figures) {
        if (figure != "largest" || value == 0 || finding.line.empty()) continue;
        SCOPED_TRACE(finding.line);
        EXPECT_NE(finding.line.find(WithScale(value)), std::string::npos);
      }
    }
  }
}

TEST(Verdict, NamesTheMapItselfWhereItIsTheCause) {
  ReaderFinding physics{&kPhysicsReader, "p", false, {{"largest", 3}}, true};
  ReaderFinding quiet{&kPhysicsReader, "q", false, {{"largest", 0}}, false};
  ReaderFinding lost{&kLodReaders[0], "l", true, {}, false};
  struct Case {
    const char* name;
    std::vector<ReaderFinding> findings;
    MapFacts map;
    std::string error;
    VerdictKind kind;
    Severity severity;
    std::string words;
  } cases[] = {
      {"as the map itself reads",
       {physics},
       {},
       "",
       VerdictKind::kAsTheMap,
       Severity::kWarning,
       "as the map itself reads, its vertices are read up to 3 levels (1 %) off"},
      {"invented and lost",
       {quiet, lost},
       {"the shape below row 48 is invented", 64, 64},
       "",
       VerdictKind::kShapeLost,
       Severity::kBroken,
       "the shape below row 48 is invented; from far away it breaks up"},
      {"invented, not checked",
       {},
       {"the shape above row 3 is invented", 64, 64},
       "out of memory",
       VerdictKind::kNotChecked,
       Severity::kBroken,
       "the shape above row 3 is invented; not checked: out of memory"},
      {"not checked",
       {},
       {},
       "out of memory",
       VerdictKind::kNotChecked,
       Severity::kWarning,
       "not checked: out of memory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Verdict verdict = VerdictOf(c.findings, c.error, "Mend it", c.map);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.severity, c.severity);
    EXPECT_EQ(verdict.words, c.words);
  }
}

// The viewer's upload window, worked by hand from its rules: refuse more
// than 8096 x 8096 pixels, fit a side over 1024 (the power of two below),
// then round each side to a power of two, down unless it is more than 1.75
// times the power below.
TEST(ViewerUploadSize, AsTheUploadWindowSizesAPicture) {
  struct Case {
    int width, height;
    bool refused;
    int uploadedWidth, uploadedHeight;
  } cases[] = {
      {8192, 8192, true, 0, 0},
      {8096, 8096, false, 1024, 1024},
      {4, 4, false, 4, 4},
      {3, 2, false, 4, 4},
      {100, 75, false, 64, 64},
      {1000, 750, false, 1024, 512},
      {2000, 1500, false, 1024, 512},
      {64, 64, false, 64, 64},
      {120, 16, false, 128, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const UploadedSize size = ViewerUploadSize(c.width, c.height);
    EXPECT_EQ(size.refused, c.refused);
    if (c.refused) continue;
    EXPECT_EQ(size.width, c.uploadedWidth);
    EXPECT_EQ(size.height, c.uploadedHeight);
  }
  EXPECT_EQ(NotSculptSizeWords(8192, 8192),
            "8192x8192 is not a sculpt-map size: the viewer's upload window refuses more than "
            "8096x8096 pixels");
  EXPECT_EQ(NotSculptSizeWords(64, 64), "");
}

}  // namespace
}  // namespace zorel
