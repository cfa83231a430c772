/*
 * Checks that converting a picture in memory gives the product, the name and the refusal reasons
 * that the file batch gives on disk. ExpectSameAsFileBatch runs both ways on one input and
 * compares them with the date blanked out; generated pictures and a table of real maps go through
 * it. Further tests cover the optional reports and pictures of a conversion, masks made from stamp
 * bytes, and the numbering of product names that are already taken. Scratch folders keep the disk
 * side of one case apart from the next.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/convert.h"
#include "engine/formats/image_loader.h"
#include "engine/product/product_name.h"
#include "files/job.h"
#include "files/output_file.h"
#include "files/stamp_file.h"
#include "support/corpus.h"
#include "support/plain_tga.h"
#include "support/plans.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ConversionFor;
using testing::PlanFor;
using testing::ReadWholeFile;
using testing::ScratchDir;

// Records what the batch reports, so that a test can ask afterwards whether an input was converted
// or skipped. Rename warnings are dropped.
struct Host : JobHost {
  void RenameWarning(const std::string&) override {}
  void Converted(const std::string&, const std::string& product, const Result&) override {
    products.push_back(product);
  }
  void Skipped(const std::string& input, const std::string& reason) override {
    // Joined as "input: reason"; MisnamedPicturesGetTheFileBatchsReason builds the same form to
    // compare with.
    skipped.push_back(input + ": " + reason);
  }
  std::vector<std::string> products, skipped;
};

// The product's date (month, day, year) zeroed: the batch writes today's.
std::vector<std::uint8_t> WithoutDate(std::vector<std::uint8_t> bytes) {
  // A TGA ends in a 26-byte footer, and the extension area it points to is 495 bytes long.
  // Anything too short for both holds no date and comes back unchanged.
  if (bytes.size() < 26 + 495) return bytes;
  const std::size_t footer = bytes.size() - 26;
  // The footer's first four bytes are the offset of the extension area, low byte first: 10 02 00
  // 00 means 0x210 = 528. Each byte is widened before its shift, so the top one cannot run into an
  // int's sign bit.
  const std::size_t e = std::size_t{bytes[footer]} | std::size_t{bytes[footer + 1]} << 8 |
                        std::size_t{bytes[footer + 2]} << 16 | std::size_t{bytes[footer + 3]} << 24;
  // An offset that points too far is left alone, which keeps the loop below inside the file.
  if (e + 373 > bytes.size()) return bytes;
  // The date follows a 2-byte size, a 41-byte author name and 324 bytes of comments, 367 in all.
  // Month, day and year take two bytes each. The time after them is kept and still compared.
  for (std::size_t i = e + 367; i < e + 373; ++i) bytes[i] = 0;
  return bytes;
}

// Converts `input` with the file batch into `out` and in memory; both must
// give the same product under the same name.
void ExpectSameAsFileBatch(const std::string& input, const BatchPlan& filePlan,
                           const Conversion& memoryConversion, const ScratchDir& out) {
  // out must be the folder that filePlan writes to, because the product's path is compared with
  // out and the in-memory name joined.
  Host host;
  ExecuteOne(input, filePlan, host);
  // Stops here unless there is exactly one product, since products[0] is read next. The message
  // carries the batch's reason if the input was skipped.
  ASSERT_EQ(host.products.size(), 1u) << (host.skipped.empty() ? "" : host.skipped[0]);
  const std::vector<std::uint8_t> fromFile = ReadWholeFile(host.products[0]);

  const std::vector<std::uint8_t> bytes = ReadWholeFile(input);
  // A folder that does not exist: nothing is looked up on disk.
  const Result converted =
      Convert(Input("/no/such/folder/" + FileNameOf(input), bytes), memoryConversion);
  ASSERT_EQ(converted.reason, "");
  EXPECT_EQ(out / converted.product, host.products[0]);
  // Every byte but the six of the date has to agree.
  EXPECT_EQ(WithoutDate(converted.tga), WithoutDate(fromFile));
  EXPECT_EQ(converted.tga.size(), fromFile.size());
}

TEST(Convert, GivesTheFileBatchsBytesForEverySizeAndMethod) {
  ScratchDir in;
  // A square, a wide and a tall map, so that width and height mixed up would show.
  const std::pair<int, int> shapes[] = {{64, 64}, {256, 64}, {16, 256}};
  for (const auto& [w, h] : shapes) {
    const std::string input = in / ("map" + std::to_string(w) + "x" + std::to_string(h) + ".tga");
    // The seed depends on the shape (512, 1856 and 368), so the three maps hold different noise
    // and still come out the same on each run.
    testing::WriteWholeFile(
        input, testing::PlainTga(testing::NoisePicture(w, h, static_cast<unsigned>(w * 7 + h))));
    for (OutputSize size :
         {OutputSize::kOriginal, OutputSize::kTwoPerStep, OutputSize::kFourPerStep}) {
      for (Protection method : {Protection::kAlphaBlend, Protection::kMeshTransparent}) {
        // The original size goes with alpha blend alone, so this pair would add no new case. Five
        // of the six remain for each shape.
        if (size == OutputSize::kOriginal && method == Protection::kMeshTransparent) continue;
        SCOPED_TRACE(input + " size " + std::to_string(static_cast<int>(size)) + " method " +
                     std::to_string(static_cast<int>(method)));
        // A new folder each time. In a shared one the file batch would find its product's name
        // taken and number it, while the conversion in memory does not look at the disk and would
        // keep the plain name.
        ScratchDir out;
        // Both sides share one mask, so a difference found here comes from the conversion and not
        // from making the mask.
        auto mask = std::make_shared<const ProtectionMask>(testing::BuiltInMask(size, method));
        ExpectSameAsFileBatch(input,
                              PlanFor(size, method, mask, Destination::kChosenFolder, out.Path()),
                              ConversionFor(size, method, mask), out);
      }
    }
  }
}

// The shared real maps and stamps: the file batch reads the stamp from its
// file, the in-memory conversion from its bytes.
TEST(Convert, GivesTheFileBatchsBytesForTheRealMaps) {
  const std::string data = ZOREL_TESTDATA;
  const std::string table = data + "/sculpts/expected-products.tsv";
  // Asked first, because without the table the loop would read no rows and the test would fail at
  // its end with a less helpful message.
  if (!std::filesystem::is_regular_file(table)) return testing::MissingTestdata("no " + table);
  std::ifstream rows(table);
  std::string line;
  std::getline(rows, line);  // header
  int seen = 0;
  while (std::getline(rows, line)) {
    std::istringstream cells(line);
    std::string input, stamp;
    int size = 0, method = 0;
    // Four cells parted by white space, so paths in the table cannot contain spaces. Rows that do
    // not parse are passed over and not counted; further cells in a row are ignored.
    if (!(cells >> input >> size >> method >> stamp)) continue;
    SCOPED_TRACE(line);
    ++seen;
    ScratchDir out;
    // The table holds the plain numbers of the enums, so renumbering OutputSize or Protection
    // would change what its rows mean.
    const auto outputSize = static_cast<OutputSize>(size);
    const auto protection = static_cast<Protection>(method);
    const std::string stampPath = data + "/" + stamp;
    const BatchPlan filePlan =
        PlanFor(outputSize, protection,
                std::make_shared<const ProtectionMask>(MakeMask(size, method, stampPath)),
                Destination::kChosenFolder, out.Path());
    const std::vector<std::uint8_t> stampBytes = ReadWholeFile(stampPath);
    // The stamp's file name goes along with its bytes, since the picture type is judged by the
    // extension.
    const Conversion memoryConversion =
        MakeConversion(Options::Make(size, method), FileNameOf(stamp), stampBytes);
    // The two masks are made separately here, one from the path and one from the bytes, so this
    // also compares the two ways of reading a stamp.
    ExpectSameAsFileBatch(data + "/" + input, filePlan, memoryConversion, out);
  }
  // A table that is empty or in another format would otherwise pass without a single comparison.
  EXPECT_GT(seen, 0);
}

namespace {

// The alpha bytes of a product, an uncompressed 32-bit TGA with its rows
// from the top, in the order of its pixels.
PixelBytes AlphaOfProduct(const std::vector<std::uint8_t>& tga) {
  // The pixels follow the 18-byte header and an ID field whose length is in byte 0. Width and
  // height are 16-bit, low byte first, at bytes 12 and 14.
  const std::size_t start = 18 + tga[0];
  const std::size_t pixels = static_cast<std::size_t>(tga[12] | (tga[13] << 8)) *
                             static_cast<std::size_t>(tga[14] | (tga[15] << 8));
  PixelBytes alpha(pixels);
  // A pixel is stored as B, G, R, A. With no ID field the first alpha byte is 18 + 3 = 21.
  for (std::size_t i = 0; i < pixels; ++i) alpha[i] = tga[start + 4 * i + 3];
  return alpha;
}

}  // namespace

// The checks and the pictures come from the conversion's own pictures, not
// from copies of them: the same product bytes with and without them, the
// map as decoded, the product's colours as its bytes give them, and the
// readers' figures of the product read back, for every size and keeping.
TEST(Convert, ChecksAndPicturesAreThoseOfTheProduct) {
  // Kept as a raster besides its encoded bytes, so the picture handed back can be compared with
  // the source itself.
  const Raster map = testing::NoisePicture(128, 128, 11);
  const std::vector<std::uint8_t> input = testing::PlainTga(map);
  for (OutputSize size :
       {OutputSize::kOriginal, OutputSize::kTwoPerStep, OutputSize::kFourPerStep}) {
    for (const bool keep : {false, true}) {
      auto mask = std::make_shared<const ProtectionMask>(
          testing::BuiltInMask(size, Protection::kAlphaBlend));
      Conversion conversion = ConversionFor(size, Protection::kAlphaBlend, mask);
      conversion.options.keepLod = keep;
      // The reference product, made before checks are set. A fixed date on both sides allows whole
      // files to be compared, with no need to blank anything out.
      const Result plain = Convert(Input("map.tga", input), conversion, nullptr, TgaDate{});
      ASSERT_EQ(plain.reason, "");
      Raster product;
      // The product is read back from its bytes, which makes the expected figures independent of
      // the pictures the conversion held in memory.
      ASSERT_FALSE(DecodePicture("p.tga", plain.tga, product).raised);
      for (const Checks checks :
           {Checks{true, true, false}, Checks{true, false, true}, Checks{true, true, true}}) {
        SCOPED_TRACE("size " + std::to_string(static_cast<int>(size)) + (keep ? " kept" : "") +
                     (checks.lod ? " lod" : "") + (checks.pictures ? " pictures" : ""));
        // The same conversion is used again with other checks; its mask, size and keepLod stay as
        // they were for the reference.
        conversion.checks = checks;
        const Result got = Convert(Input("map.tga", input), conversion, nullptr, TgaDate{});
        ASSERT_EQ(got.reason, "");
        // Asking for reports or pictures must not change one byte of the product.
        EXPECT_EQ(got.tga, plain.tga);
        EXPECT_EQ(got.productWidth, product.Width());
        // Works both ways: a report that was asked for must be there, and one that was not must be
        // absent. The physics figures go with the same switch.
        ASSERT_EQ(got.lod.has_value(), checks.lod);
        ASSERT_EQ(got.physics.has_value(), checks.lod);
        if (checks.lod) {
          // Compared as the lines a report shows, so a difference that does not reach the text
          // would not count.
          EXPECT_EQ(LodReportLines(*got.lod), LodReportLines(CompareLods(product, map)));
          EXPECT_EQ(PhysicsReportLine(*got.physics),
                    PhysicsReportLine(ComparePhysics(product, map)));
        }
        ASSERT_EQ(got.mapPicture.has_value(), checks.pictures);
        ASSERT_EQ(got.productPicture.has_value(), checks.pictures);
        if (checks.pictures) {
          EXPECT_TRUE(got.mapPicture->SamePixels(map));
          EXPECT_TRUE(got.productPicture->SamePixels(product));
          ASSERT_TRUE(got.productPicture->HasAlpha());
          // SamePixels above is about the picture's pixels; this compares the alpha plane with the
          // bytes at their places in the file.
          EXPECT_EQ(got.productPicture->Alpha()->Data(), AlphaOfProduct(plain.tga));
        }
      }
    }
  }
}

TEST(Convert, ReasonsAreTheBatchsWords) {
  const Conversion conversion = MakeConversion(Options{});
  const std::vector<std::uint8_t> small = testing::PlainTga(testing::NoisePicture(32, 32, 1));
  const std::vector<std::uint8_t> good = testing::PlainTga(testing::NoisePicture(64, 64, 1));
  // An input that must be refused, with how its reason starts and which side is to blame.
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    Conversion conversion;
    std::string reason;  // its start
    // A size no reader takes is the rebuild's: kept at its size it converts.
    FailureCause cause;
  };
  // The GIF case carries the bytes of a good TGA, so the name alone decides it. A mask pointer
  // that is null and a mask without a picture must end in the same words, and both count as a
  // matter of settings, not of the file.
  const Case cases[] = {
      {"small.tga", small, conversion, "32x32 is not a supported sculpt-map size",
       FailureCause::kSettings},
      {"odd.gif", good, conversion, "not a supported picture type", FailureCause::kFile},
      {"empty.tga", std::vector<std::uint8_t>(18, 0), conversion, "", FailureCause::kFile},
      {"dome.tga", good, ConversionFor(OutputSize::kTwoPerStep, Protection::kAlphaBlend, nullptr),
       "no stamp picture: the stamp could not be read", FailureCause::kSettings},
      {"dome.tga", good,
       ConversionFor(OutputSize::kTwoPerStep, Protection::kAlphaBlend,
                     std::make_shared<const ProtectionMask>()),
       "no stamp picture: the stamp could not be read", FailureCause::kSettings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Result converted = Convert(Input(c.name, c.bytes), c.conversion);
    EXPECT_NE(converted.reason, "");
    EXPECT_EQ(converted.reason.rfind(c.reason, 0), 0u) << converted.reason;
    EXPECT_EQ(converted.cause, c.cause);
    // A refusal leaves neither a name nor bytes behind, so a caller cannot store half a result.
    EXPECT_EQ(converted.product, "");
    EXPECT_TRUE(converted.tga.empty());
  }
  // The map refused for its size converts at its own size.
  EXPECT_EQ(Convert(Input("small.tga", small), MakeConversion(Options::Make(0, 0))).reason, "");
  // The folder is dropped and only the last extension goes: dome.old.tga keeps "dome.old" as its
  // stem.
  const Result converted = Convert(Input("maps/dome.old.tga", good), conversion);
  EXPECT_EQ(converted.reason, "");
  EXPECT_EQ(converted.product, "dome.old_Protected.tga");
}

// What a misnamed file looks like is said alike from a file and from bytes.
TEST(Convert, MisnamedPicturesGetTheFileBatchsReason) {
  // Each case is written to disk for the batch and handed over as bytes for the conversion, under
  // the same name.
  ScratchDir dir;
  const Conversion conversion = MakeConversion(Options{});
  const std::vector<std::uint8_t> tga = testing::PlainTga(testing::NoisePicture(64, 64, 1));
  const std::string text = "BMP Suite Image List\nFor BMP Suite version 2.8\n";
  const struct {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // Just the end is given; the words before it are covered by comparing the two reasons in full.
    std::string reasonEnd;
  } cases[] = {
      {"tga.png", tga, "not a PNG picture: it starts like a TGA"},
      {"tga.gif", tga, "(TGA, BMP, PNG or JPEG by extension): it starts like a TGA"},
      {"readme.txt",
       {text.begin(), text.end()},
       "(TGA, BMP, PNG or JPEG by extension): it starts like text"},
      {"empty.png", {}, "the file is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteWholeFile(dir / c.name, c.bytes);
    Host host;
    ExecuteOne(dir / c.name, MakeBatchPlan(conversion), host);
    ASSERT_EQ(host.skipped.size(), 1u);
    const Result converted = Convert(Input(c.name, c.bytes), conversion);
    // The slash binds before the plus, so the path is joined first and the result has the form
    // that Host records.
    EXPECT_EQ(dir / c.name + ": " + converted.reason, host.skipped[0]);
    // Without this a reason shorter than the expected end would make the subtraction wrap, and
    // substr would throw.
    ASSERT_GE(converted.reason.size(), c.reasonEnd.size());
    EXPECT_EQ(converted.reason.substr(converted.reason.size() - c.reasonEnd.size()), c.reasonEnd);
  }
}

TEST(MakeStamp, SameMaskAsFromTheFileOrTheBuiltInPicture) {
  ScratchDir dir;
  // Neither square nor a power of two on either side, so the stamp does not happen to have the
  // shape of a map.
  const Raster stamp = testing::NoisePicture(30, 20, 5);
  testing::WriteWholeFile(dir / "stamp.tga", testing::PlainTga(stamp));
  const std::vector<std::uint8_t> bytes = ReadWholeFile(dir / "stamp.tga");
  for (int size : {0, 1, 2}) {
    for (int method : {0, 1}) {
      SCOPED_TRACE(std::to_string(size) + " " + std::to_string(method));
      // The original size always goes with "Alpha blend".
      const Options options = Options::Make(size, method);
      // Taken from the options and not from the loop: for size 0 and method 1 Make gives alpha
      // blend, and MakeMask has to be told the same to produce an equal mask.
      const int used = static_cast<int>(options.method);
      const ProtectionMask fromFile = MakeMask(size, used, dir / "stamp.tga");
      const ProtectionMask fromBytes = MakeStamp(options, "stamp.tga", bytes);
      EXPECT_EQ(fromBytes.colour, fromFile.colour);
      EXPECT_EQ(fromBytes.grey, fromFile.grey);
      EXPECT_TRUE(fromBytes.picture.SamePixels(fromFile.picture));
      const ProtectionMask builtIn = MakeMask(size, used, "");
      // No stamp bytes at all must lead to the built-in picture, as it does for MakeMask without a
      // path.
      const ProtectionMask builtInFromBytes = MakeStamp(options, "", {});
      EXPECT_EQ(builtInFromBytes.grey, builtIn.grey);
      EXPECT_TRUE(builtInFromBytes.picture.SamePixels(builtIn.picture));
    }
  }
}

TEST(MakeStamp, AnUnreadableStampIsAnError) {
  // Three bytes are too few for a picture of any supported type, so the PNG case fails in its
  // contents and the GIF case already at its name.
  const std::vector<std::uint8_t> junk = {1, 2, 3};
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"stamp.png", "Cannot read the stamp picture \"stamp.png\": "},
      {"stamp.gif", "Cannot read the stamp picture \"stamp.gif\": not a supported picture type"},
      {"", "Cannot read the stamp picture \"\": not a supported picture type"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Caught by hand because the message is checked too. An exception of another type leaves the
    // test body, which gtest reports as a failure.
    try {
      (void)MakeStamp(Options{}, c.name, junk);
      // Reached only when MakeStamp returns normally.
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      // The start is enough: for the PNG the rest is the reader's own reason, which is left open
      // here.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

// The browser numbers names within a batch as the CLI does in one folder.
TEST(UniqueProductName, NumbersAsMakeUniqueFileNameDoes) {
  struct Case {
    std::string stem;
    std::set<std::string> taken;
    std::string expected;
  };
  // A stem that already ends in a number is counted on, so scan_007 leads to scan_008. The number
  // 000 is not: scan_000 gets a new suffix and becomes scan_000_001. With the plain name, 001 and
  // 002 taken, the first free one is 003.
  const Case cases[] = {
      {"dome_Protected", {}, "dome_Protected.tga"},
      {"dome_Protected", {"dome_Protected.tga"}, "dome_Protected_001.tga"},
      {"dome_Protected",
       {"dome_Protected.tga", "dome_Protected_001.tga", "dome_Protected_002.tga"},
       "dome_Protected_003.tga"},
      {"scan_007", {"scan_007.tga"}, "scan_008.tga"},
      {"scan_000", {"scan_000.tga"}, "scan_000_001.tga"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem);
    const auto taken = [&](const std::string& name) { return c.taken.count(name) != 0; };
    EXPECT_EQ(UniqueProductName(c.stem, ".tga", taken), c.expected);
    // The same taken names are now put into an empty folder as files, so that the version working
    // on the disk faces the same choice as the one asking a function.
    ScratchDir dir;
    for (const std::string& name : c.taken) dir.Touch(name);
    // MakeUniqueFileName needs someone to tell about a renamed product; the warnings do not matter
    // here.
    struct : Notifier {
      void RenameWarning(const std::string&) override {}
    } quiet;
    EXPECT_EQ(MakeUniqueFileName(dir / c.stem, ".tga", quiet), dir / c.expected);
  }
}

// The names UniqueProductName tries, in turn, for front ends that walk them.
TEST(UniqueProductName, TriesTheNumberedNamesInTurn) {
  struct Case {
    std::string stem;
    // 0 stands for the name without an added number, and n from 1 on for the n-th numbered name.
    std::uint64_t n;
    std::string expected;
  };
  // Three digits are the least, not a limit: 1000 is written in full. For scan_007 the n is added
  // to the number in the stem, so n = 1 gives 008.
  const Case cases[] = {
      {"dome_Protected", 0, "dome_Protected.tga"},
      {"dome_Protected", 1, "dome_Protected_001.tga"},
      {"dome_Protected", 1000, "dome_Protected_1000.tga"},
      {"scan_007", 0, "scan_007.tga"},
      {"scan_007", 1, "scan_008.tga"},
      {"scan_000", 1, "scan_000_001.tga"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stem + " " + std::to_string(c.n));
    EXPECT_EQ(NumberedProductName(c.stem, ".tga", c.n), c.expected);
  }
}

}  // namespace
}  // namespace zorel
