// With the product check refusing every product (refusing_product_check.cpp),
// the batch reports each rebuilt map as not converted and writes nothing for
// it; a picture kept at its size is not checked.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "files/job.h"
#include "support/plain_tga.h"
#include "support/plans.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ScratchDir;

// Turns each callback into one line of text, so a test can compare whole lists. The vectors have
// no lock, so the callbacks must come one at a time even when the batch runs on two workers.
struct RecordingHost : JobHost {
  void RenameWarning(const std::string& text) override { warnings.push_back(text); }
  void Converted(const std::string& input, const std::string& product, const Result&) override {
    converted.push_back(input + " -> " + product);
  }
  void Skipped(const std::string& input, const std::string& reason) override {
    skipped.push_back(input + ": " + reason);
  }
  std::vector<std::string> warnings, converted, skipped;
};

// Builds the mask for the same size and method as the plan, and sends products to a folder apart
// from the maps, so that listing it shows just what a batch wrote.
BatchPlan PlanFor(OutputSize size, Protection method, const ScratchDir& out) {
  return testing::PlanFor(
      size, method, std::make_shared<const ProtectionMask>(testing::BuiltInMask(size, method)),
      Destination::kChosenFolder, out.Path());
}

// The same map goes in twice on two workers, and both refusals must name dome_Protected.tga,
// without a number. Equal lines also make the result independent of which worker ends first. The
// four runs share the output folder, so a file left by one would fail the check after it.
TEST(RejectedProduct, IsReportedNotConvertedAndNotWritten) {
  ScratchDir in, out;
  const std::string map = in / "dome.tga";
  testing::WriteWholeFile(map, testing::PlainTga(testing::NoisePicture(64, 64, 7)));
  for (OutputSize size : {OutputSize::kTwoPerStep, OutputSize::kFourPerStep}) {
    for (Protection method : {Protection::kAlphaBlend, Protection::kMeshTransparent}) {
      RecordingHost host;
      ExecuteInParallel({map, map}, PlanFor(size, method, out), host, 2);
      EXPECT_TRUE(host.converted.empty());
      const std::string why = map + ": the product " + out / "dome_Protected.tga" +
                              " does not give back the map's vertex grid";
      EXPECT_EQ(host.skipped, (std::vector<std::string>{why, why}));
      EXPECT_TRUE(host.warnings.empty());
      EXPECT_TRUE(out.List().empty());
    }
  }
}

// The linked check throws whenever it is called, so a converted product here proves that the kept
// size never reached it.
TEST(RejectedProduct, KeptSizeIsNotChecked) {
  ScratchDir in, out;
  const std::string picture = in / "odd.tga";
  testing::WriteWholeFile(picture, testing::PlainTga(testing::NoisePicture(100, 37, 3)));
  RecordingHost host;
  ExecuteOne(picture, PlanFor(OutputSize::kOriginal, Protection::kAlphaBlend, out), host);
  EXPECT_EQ(host.converted, std::vector<std::string>{picture + " -> " + out / "odd_Protected.tga"});
  EXPECT_TRUE(host.skipped.empty());
}

// The in-memory conversion refuses it in the batch's words, naming the
// product as it knows it.
TEST(RejectedProduct, InMemoryToo) {
  ScratchDir in, out;
  const std::vector<std::uint8_t> bytes = testing::PlainTga(testing::NoisePicture(64, 64, 7));
  const BatchPlan plan = PlanFor(OutputSize::kTwoPerStep, Protection::kAlphaBlend, out);
  const Result converted = Convert(Input("dome.tga", bytes), plan.conversion);
  // Convert gives the refusal back as the result's reason instead of letting the error out. It has
  // no output folder, so the product goes by its bare name.
  EXPECT_EQ(converted.reason,
            "the product dome_Protected.tga does not give back the map's vertex grid");
  EXPECT_EQ(converted.product, "");
  EXPECT_TRUE(converted.tga.empty());

  // The same bytes and plan, now through the batch: the words match, but the product is named with
  // its full path.
  testing::WriteWholeFile(in / "dome.tga", bytes);
  RecordingHost host;
  ExecuteOne(in / "dome.tga", plan, host);
  // The slash binds tighter than the plus, so each folder is joined to its literal before the
  // pieces are added together.
  EXPECT_EQ(host.skipped,
            std::vector<std::string>{in / "dome.tga: the product " + out / "dome_Protected.tga" +
                                     " does not give back the map's vertex grid"});
}

}  // namespace
}  // namespace zorel
