/*
 * Runs whole conversion batches on pictures written to one scratch folder and checks the products
 * that land in another. The fixture holds the size, method and mask that a test changes; Plan()
 * turns them into a BatchPlan, and a recording host keeps what the batch reports. Tests then
 * compare those reports with the files in the output folder, reading products back where their
 * content matters. Settings must be changed before Plan() is called, because a plan carries its
 * own copy of the mask.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/product/mask.h"
#include "engine/product/sculpt_grid.h"
#include "files/file_loader.h"
#include "files/job.h"
#include "support/plain_tga.h"
#include "support/plans.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ScratchDir;

using testing::PlainTga;

Raster Noise(int w, int h, unsigned seed) {
  return testing::NoisePicture(w, h, seed);
}

// Keeps the reports in the order they arrive, as one line of text each, so that a test can compare
// whole vectors. The product path is also kept alone, for tests that open the file.
struct RecordingHost : JobHost {
  void RenameWarning(const std::string& text) override { warnings.push_back(text); }
  void Converted(const std::string& input, const std::string& product, const Result&) override {
    converted.push_back(input + " -> " + product);
    products.push_back(product);
  }
  void Skipped(const std::string& input, const std::string& reason) override {
    skipped.push_back(input + ": " + reason);
  }
  std::vector<std::string> warnings, converted, skipped, products;
};

class Batch : public ::testing::Test {
 protected:
  void SetUp() override { UseGreyMask(64); }

  // Into `out`, with the mask in use.
  BatchPlan Plan() const {
    // The mask is copied into the shared pointer, so a later UseGreyMask or UseColourMask does not
    // reach a plan that already exists.
    return testing::PlanFor(static_cast<OutputSize>(tgaSize), static_cast<Protection>(method),
                            std::make_shared<const ProtectionMask>(mask),
                            Destination::kChosenFolder, out.Path());
  }

  std::string Input(const std::string& name, const Raster& picture) {
    testing::WriteWholeFile(in / name, PlainTga(picture));
    return in / name;
  }
  // Starts from a fresh ProtectionMask so that no colour picture or flag is left from an earlier
  // call.
  void UseGreyMask(int side) {
    mask = ProtectionMask{};
    mask.grey = GrayRaster(side, side);
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        // The value wraps at 256 to stay in a byte: at (63, 63) it is 441 + 189 = 630, which
        // becomes 118.
        mask.grey.SetPixel(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF));
      }
    }
  }
  void UseColourMask(int side) {
    mask = ProtectionMask{};
    mask.colour = true;
    mask.picture = Noise(side, side, 99);
  }

  ScratchDir in, out;
  RecordingHost host;
  int tgaSize = 1;
  int method = 0;
  ProtectionMask mask;
};

// Converts each shape with both sizes and both methods, then reads the product as a sculpt map.
// The stamp and the enlargement may change pixels, but the grid must equal the one read from the
// source map.
TEST_F(Batch, EveryShapeSizeAndMethodReadsBackAsTheSameGrid) {
  // Each shape has 4096 pixels, from square to 64 times as long as it is wide or high.
  const std::pair<int, int> shapes[] = {{64, 64},  {128, 32}, {256, 16}, {512, 8},
                                        {32, 128}, {16, 256}, {8, 512}};
  for (const auto& [w, h] : shapes) {
    const Raster map = Noise(w, h, static_cast<unsigned>(w * 1000 + h));
    auto source = std::make_unique<SculptGrid>();
    ASSERT_EQ(ReadSculptGrid(map, *source), 0);
    const std::string input =
        Input("map" + std::to_string(w) + "x" + std::to_string(h) + ".tga", map);
    for (int size : {1, 2}) {
      for (int m : {0, 1}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " size " + std::to_string(size) +
                     " method " + std::to_string(m));
        tgaSize = size;
        method = m;
        // The mask's side follows the output size, so it is rebuilt on each round; method 0 is
        // tried with a grey mask and method 1 with a colour one.
        m == 0 ? UseGreyMask(MaskSide(size)) : UseColourMask(MaskSide(size));
        // Only this list is cleared, so that its size counts the current round. The products pile
        // up, which is why the newest is taken from the back, and the skipped list must still be
        // empty after the last round.
        host.converted.clear();
        ExecuteOne(input, Plan(), host);
        ASSERT_EQ(host.converted.size(), 1u) << (host.skipped.empty() ? "" : host.skipped.back());
        const std::string product = host.products.back();
        EXPECT_EQ(host.converted[0], input + " -> " + product);

        Raster back;
        ASSERT_EQ(LoadImageFile(product, back), 0);
        // Sides are counted in steps between grid points, one fewer than the points. A side of 33
        // points has 32 steps, which makes 64 pixels at size 1 and 128 at size 2.
        EXPECT_EQ(back.Width(), (source->columns - 1) * 2 * size);
        EXPECT_EQ(back.Height(), (source->rows - 1) * 2 * size);
        auto grid = std::make_unique<SculptGrid>();
        ASSERT_EQ(ReadSculptMap(*grid, product), 0);
        EXPECT_TRUE(SameGrid(*grid, *source));
      }
    }
  }
  EXPECT_TRUE(host.skipped.empty());
}

TEST_F(Batch, SkipsWhatItCannotConvertAndGoesOn) {
  tgaSize = 1;
  const std::string good = Input("good.tga", Noise(64, 64, 1));
  const std::string small = Input("small.tga", Noise(32, 32, 2));
  testing::WriteWholeFile(in / "odd.gif", {1, 2, 3});
  // The good picture comes last, so its product shows that four refusals in a row did not end the
  // batch. Refusals must be reported in input order.
  Execute({in / "missing.tga", in.Path(), small, in / "odd.gif", good}, Plan(), host);
  EXPECT_EQ(host.converted, std::vector<std::string>{good + " -> " + out / "good_Protected.tga"});
  ASSERT_EQ(host.skipped.size(), 4u);
  EXPECT_EQ(host.skipped[0], in / "missing.tga: no such file");
  EXPECT_EQ(host.skipped[1], in.Path() + ": is a folder, not a picture");
  EXPECT_EQ(host.skipped[2],
            small + ": 32x32 is not a supported sculpt-map size (" + SupportedSculptSizes() + ")");
  // Only the start of the message is compared; the full text is printed if it differs.
  EXPECT_EQ(host.skipped[3].rfind(in / "odd.gif: not a supported picture type", 0), 0u)
      << host.skipped[3];
  EXPECT_EQ(out.List(), std::vector<std::string>{"good_Protected.tga"});
}

// Size 0 keeps the picture's own sides, so 100 x 37 is accepted although it is no sculpt-map size.
TEST_F(Batch, KeptSizeTakesAnyPictureButNoEmptyOne) {
  tgaSize = 0;
  const std::string odd = Input("odd.tga", Noise(100, 37, 3));
  // A TGA header is 18 bytes long, and with zeros throughout it declares a width and height of 0.
  testing::WriteWholeFile(in / "empty.tga", std::vector<std::uint8_t>(18, 0));
  Execute({odd, in / "empty.tga"}, Plan(), host);
  ASSERT_EQ(host.converted.size(), 1u);
  ASSERT_EQ(host.skipped.size(), 1u);
  EXPECT_EQ(host.skipped[0].rfind(in / "empty.tga: ", 0), 0u);
  Raster back;
  ASSERT_EQ(LoadImageFile(out / "odd_Protected.tga", back), 0);
  EXPECT_EQ(back.Width(), 100);
  EXPECT_EQ(back.Height(), 37);
  EXPECT_EQ(out.List(), std::vector<std::string>{"odd_Protected.tga"});
}

// The second product must not overwrite the first: it gets _001 before the extension, and the host
// is warned once, with the new path.
TEST_F(Batch, SamePathTwiceGivesANumberedSecondProduct) {
  const std::string map = Input("dome.tga", Noise(64, 64, 4));
  Execute({map, map}, Plan(), host);
  EXPECT_EQ(host.converted,
            (std::vector<std::string>{map + " -> " + out / "dome_Protected.tga",
                                      map + " -> " + out / "dome_Protected_001.tga"}));
  EXPECT_EQ(host.warnings, std::vector<std::string>{"FileName is Renamed to \"" +
                                                    out / "dome_Protected_001.tga" + "\"."});
}

// An empty mask refuses the conversion both when the size is kept and when it is changed, giving
// one skip for each round and no file.
TEST_F(Batch, NoStampNoProduct) {
  mask = ProtectionMask{};
  const std::string map = Input("dome.tga", Noise(64, 64, 5));
  for (int size : {0, 1}) {
    tgaSize = size;
    Execute({map}, Plan(), host);
  }
  EXPECT_TRUE(host.converted.empty());
  EXPECT_EQ(host.skipped.size(), 2u);
  EXPECT_TRUE(out.List().empty());
}

// A batch stopped after some file publishes nothing after it, whatever was
// converted ahead, and leaves no temporary file; one job or two, flushed
// together or not.
TEST_F(Batch, StoppedBatchEndsAfterThePublishedFile) {
  std::vector<std::string> files;
  for (int i = 0; i < 12; ++i) {
    files.push_back(Input("map" + std::to_string(i) + ".tga", Noise(64, 64, 1u + i)));
  }
  for (const int jobs : {1, 2}) {
    for (const bool flush : {true, false}) {
      SCOPED_TRACE("jobs " + std::to_string(jobs) + (flush ? " flushed" : " unflushed"));
      // A new folder for each round; products left from the last one would turn the expected names
      // into numbered ones.
      ScratchDir folder;
      BatchPlan plan = testing::PlanFor(OutputSize::kTwoPerStep, Protection::kAlphaBlend,
                                        std::make_shared<const ProtectionMask>(mask),
                                        Destination::kChosenFolder, folder.Path());
      plan.flushProducts = flush;
      RecordingHost seen;
      // The stop condition holds only at exactly five products, so it has to be asked between the
      // fifth and the sixth. Asked later it would be false again and the batch would run on
      // through the 12 files.
      const std::size_t published =
          ExecuteInParallel(files, plan, seen, jobs, [&seen] { return seen.products.size() == 5; });
      EXPECT_EQ(published, 5u);
      EXPECT_EQ(seen.products.size(), 5u);
      // The folder itself is listed because a leftover temporary file would not show in the host's
      // reports.
      EXPECT_EQ(ScratchDir::ListOf(folder.Path()),
                (std::vector<std::string>{"map0_Protected.tga", "map1_Protected.tga",
                                          "map2_Protected.tga", "map3_Protected.tga",
                                          "map4_Protected.tga"}));
    }
  }
}

}  // namespace
}  // namespace zorel
