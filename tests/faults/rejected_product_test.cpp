// With the product check refusing every product (refusing_product_check.cpp),
// the batch reports each rebuilt map as not converted and writes nothing for
// it; a picture kept at its size is not checked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "conversion/convert_bytes.h"
#include "conversion/job.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ScratchDir;

struct RecordingHost : JobHost {
  void RenameWarning(const std::string& text) override { warnings.push_back(text); }
  void Converted(const std::string& input, const std::string& product) override {
    converted.push_back(input + " -> " + product);
  }
  void Skipped(const std::string& input, const std::string& reason) override {
    skipped.push_back(input + ": " + reason);
  }
  std::vector<std::string> warnings, converted, skipped;
};

ConversionSnapshot SnapshotFor(OutputSize size, Protection method, const ScratchDir& out) {
  return MakeSnapshot(
      size, method, std::make_shared<const ProtectionMask>(MakeMaskFromBytes(size, method, "", {})),
      Destination::kChosenFolder, out.Path());
}

TEST(RejectedProduct, IsReportedNotConvertedAndNotWritten) {
  ScratchDir in, out;
  const std::string map = in / "dome.tga";
  testing::WriteWholeFile(map, testing::PlainTga(testing::NoisePicture(64, 64, 7)));
  for (OutputSize size : {OutputSize::kTwoPerStep, OutputSize::kFourPerStep}) {
    for (Protection method : {Protection::kAlphaBlend, Protection::kMeshTransparent}) {
      RecordingHost host;
      ExecuteInParallel({map, map}, SnapshotFor(size, method, out), host, 2);
      EXPECT_TRUE(host.converted.empty());
      const std::string why = map + ": the product " + out / "dome_Protected.tga" +
                              " does not give back the map's vertex grid";
      EXPECT_EQ(host.skipped, (std::vector<std::string>{why, why}));
      EXPECT_TRUE(host.warnings.empty());
      EXPECT_TRUE(out.List().empty());
    }
  }
}

TEST(RejectedProduct, KeptSizeIsNotChecked) {
  ScratchDir in, out;
  const std::string picture = in / "odd.tga";
  testing::WriteWholeFile(picture, testing::PlainTga(testing::NoisePicture(100, 37, 3)));
  RecordingHost host;
  ExecuteOne(picture, SnapshotFor(OutputSize::kOriginal, Protection::kAlphaBlend, out), host);
  EXPECT_EQ(host.converted, std::vector<std::string>{picture + " -> " + out / "odd_Protected.tga"});
  EXPECT_TRUE(host.skipped.empty());
}

TEST(RejectedProduct, InMemoryToo) {
  ScratchDir out;
  const ConvertedBytes converted =
      ConvertBytes("dome.tga", testing::PlainTga(testing::NoisePicture(64, 64, 7)),
                   SnapshotFor(OutputSize::kTwoPerStep, Protection::kAlphaBlend, out));
  EXPECT_EQ(converted.reason,
            "the product dome_Protected.tga does not give back the map's vertex grid");
  EXPECT_EQ(converted.product, "");
  EXPECT_TRUE(converted.bytes.empty());
}

}  // namespace
}  // namespace zorel
