// The upload reader: the viewer's coding parameters by size, the lossless
// coding that must give every byte back, and the figures it reports.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/convert.h"
#include "engine/formats/j2k_codec.h"
#include "engine/readers/upload.h"
#include "engine/readers/verdict.h"
#include "support/masks.h"
#include "support/plain_tga.h"
#include "support/plans.h"

namespace zorel {
namespace {

// Uses the red channel of a noise picture as alpha. Give it another seed than the colour picture,
// or alpha would simply repeat that picture's red.
GrayRaster NoiseAlpha(int width, int height, unsigned seed) {
  const Raster noise = testing::NoisePicture(width, height, seed);
  GrayRaster alpha(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) alpha.SetPixel(x, y, RedOf(noise.Pixel(x, y)));
  }
  return alpha;
}

// The number of layers follows the area: 256 x 64 has as many pixels as 128 x 128 and gets the
// same three rates. The resolutions follow the shorter side: 32 gives 6, 64 gives 7, and from 128
// up the value stays 0. The lossy lists in the table end at 8, while lossless coding has the
// single rate 0.
TEST(UploadCoding, TheViewersParametersBySize) {
  struct Case {
    int width, height;
    bool lossless;
    std::vector<float> rates;
    int resolutions;  // 0: the library's default
  } cases[] = {
      {32, 32, false, {32, 8}, 6},
      {64, 64, false, {128, 32, 8}, 7},
      {128, 128, false, {128, 32, 8}, 0},
      {256, 64, false, {128, 32, 8}, 7},  // the area decides the layers
      {128, 32, false, {128, 32, 8}, 6},
      {256, 256, false, {512, 128, 32, 8}, 0},
      {512, 512, false, {512, 128, 32, 8}, 0},
      {1024, 1024, false, {2048, 512, 128, 32, 8}, 0},
      {2048, 1024, false, {8192, 2048, 512, 128, 32, 8}, 0},
      {64, 64, true, {0}, 7},
      {128, 128, true, {0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                 (c.lossless ? " lossless" : " lossy"));
    const J2kCoding coding = UploadCoding(c.width, c.height, 4, c.lossless);
    EXPECT_EQ(coding.reversible, c.lossless);
    EXPECT_EQ(coding.rates, c.rates);
    EXPECT_EQ(coding.resolutions, c.resolutions);
    EXPECT_TRUE(coding.colourTransform);
    EXPECT_EQ(coding.comment, "no comment");
  }
  // With a single component there are no colour channels to transform.
  EXPECT_FALSE(UploadCoding(64, 64, 1, false).colourTransform);
}

// Samples are interleaved pixel by pixel, and the component count is decided for the picture as a
// whole. Pixels never set here come out as zeros.
TEST(UploadPicture, RgbaTopRowFirstAndRgbWhenOpaque) {
  Raster picture(2, 2);
  picture.SetPixel(0, 0, MakeColor(1, 2, 3));
  picture.SetPixel(1, 1, MakeColor(7, 8, 9));
  GrayRaster alpha(2, 2, 255);
  const J2kPicture opaque = UploadPicture(picture, alpha);
  EXPECT_EQ(opaque.components, 3);
  EXPECT_EQ(opaque.samples, (std::vector<std::uint8_t>{1, 2, 3, 0, 0, 0, 0, 0, 0, 7, 8, 9}));
  // One pixel just below 255 is enough to give all four pixels an alpha sample.
  alpha.SetPixel(1, 0, 254);
  const J2kPicture seeThrough = UploadPicture(picture, alpha);
  EXPECT_EQ(seeThrough.components, 4);
  EXPECT_EQ(seeThrough.samples,
            (std::vector<std::uint8_t>{1, 2, 3, 255, 0, 0, 0, 254, 0, 0, 0, 255, 7, 8, 9, 255}));
  // The alpha must have the same size as the picture; here it is one row short.
  EXPECT_THROW(UploadPicture(picture, GrayRaster(2, 1)), Error);
}

// Ticked, within 128 x 128 pixels in any shape: every byte comes back, noise
// and alpha included.
TEST(UploadCoding, LosslessGivesEveryByteBack) {
  // None of these exceeds 128 * 128 = 16384 pixels. 256 x 64 reaches exactly that number, which
  // shows that the area counts and not the longer side.
  const int sizes[][2] = {{64, 64}, {128, 128}, {256, 64}, {32, 128}, {8, 8}};
  unsigned seed = 1;
  for (const auto& size : sizes) {
    const int w = size[0], h = size[1];
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_TRUE(LosslessUploadPossible(w, h));
    const Raster picture = testing::NoisePicture(w, h, seed++);
    // The seed moves on between picture and alpha, so the two are unrelated noise.
    const GrayRaster alpha = NoiseAlpha(w, h, seed++);
    const J2kPicture coded = UploadPicture(picture, alpha);
    const J2kPicture back = DecodeJ2k(EncodeJ2k(coded, UploadCoding(w, h, coded.components, true)));
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.components, 4);
    // Compared inside EXPECT_TRUE, so a mismatch does not print both sample lists, which reach
    // 65536 bytes at 128 x 128.
    EXPECT_TRUE(back.samples == coded.samples);
    const UploadMoves moves = MeasureUpload(picture, alpha, true);
    EXPECT_EQ(moves.largest, 0);
    EXPECT_EQ(moves.moved, 0);
  }
  EXPECT_FALSE(LosslessUploadPossible(256, 128));
  // 129 * 128 = 16512 is the nearest miss: one extra column is already too much.
  EXPECT_FALSE(LosslessUploadPossible(129, 128));
}

// What the reader says of a product: a flat one survives the lossy coding, a
// noisy one does not; only over 128 x 128 does that fail the product.
TEST(UploadFinding, FiguresLineAndWhetherItTellsWhy) {
  // The square pictures have 33 * 33 = 1089 vertices whatever their size, while 128 x 32 has a
  // grid of 17 * 65 = 1105.
  struct Case {
    const char* name;
    Raster picture;
    bool movesFar;  // some vertex moves more than 4 levels
    bool lossless;  // the box can keep it exact
    int vertices;
  };
  Raster flat(256, 256);
  flat.FillRect(0, 0, 256, 256, MakeColor(90, 140, 200));
  Case cases[] = {
      {"smooth 64", testing::SmoothMap(64, 64), false, true, 1089},
      {"noise 64", testing::NoisePicture(64, 64, 3), true, true, 1089},
      {"noise 128x32", testing::NoisePicture(128, 32, 4), true, true, 17 * 65},
      {"flat 256", flat, false, false, 1089},
      {"noise 256", testing::NoisePicture(256, 256, 5), true, false, 1089},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const GrayRaster alpha(c.picture.Width(), c.picture.Height(), 255);
    const ReaderFinding finding = UploadFinding(c.picture, alpha);
    ASSERT_EQ(finding.reader, &kUploadReader);
    // The figures are read by position below: largest move, vertices moved too far, vertices in
    // all, and 1 or 0 for whether lossless coding is possible. Adding or reordering figures in the
    // reader means changing these indexes too.
    ASSERT_EQ(finding.figures.size(), 4u);
    const int largest = finding.figures[0].second;
    const int moved = finding.figures[1].second;
    EXPECT_EQ(finding.figures[2].second, c.vertices);
    EXPECT_EQ(finding.figures[3].second, c.lossless ? 1 : 0);
    EXPECT_EQ(moved > 0, c.movesFar) << finding.line;
    // The count and the largest move must agree: some vertex is counted as moved exactly when the
    // largest move is over the threshold.
    EXPECT_EQ(largest > kUploadMoveLevels, c.movesFar) << finding.line;
    EXPECT_LE(moved, c.vertices);
    EXPECT_EQ(finding.tellsWhy, c.movesFar && !c.lossless);
    // The line is rebuilt from the reported figures, so text and numbers cannot drift apart
    // unnoticed.
    const UploadMoves moves{largest, moved, c.vertices};
    EXPECT_EQ(finding.line, UploadReportLine(moves, c.lossless));
    const Verdict verdict = VerdictOf({finding}, {}, "Mend it");
    // The noisy 64 x 64 picture moves far but still gets kFine, because lossless coding can keep
    // it exact; the noisy 256 x 256 one has no such way out.
    EXPECT_EQ(verdict.kind, finding.tellsWhy ? VerdictKind::kUploadMoves : VerdictKind::kFine);
    EXPECT_EQ(verdict.remedy, finding.tellsWhy ? kUploadReader.remedy : "");
  }
}

// Both wordings are pinned in full, so any change of text has to be made here too. The percentage
// is cut to a whole number: 14 of 255 levels is 5.49 %, shown as 5 %.
TEST(UploadReportLine, TheWordsForEachSide) {
  const UploadMoves moves{14, 211, 1089};
  EXPECT_EQ(UploadReportLine(moves, true),
            "Upload: exact with \"Use lossless compression\" ticked; without it, lossy: vertices "
            "move up to 14 levels (5 %), 211 of 1089 by more than 4 (estimated: official viewers "
            "code it otherwise)");
  EXPECT_EQ(UploadReportLine(moves, false),
            "Upload, lossy (OpenJPEG at the viewer's 8:1): vertices move up to 14 levels (5 %), "
            "211 of 1089 by more than 4 (estimated: official viewers code it otherwise)");
}

// A check that wants only verdicts leaves out the lossy upload where the box
// keeps it exact, and nothing else: every verdict and every other line stay.
TEST(UploadDepth, VerdictOnlySkipsTheLossyUploadWithinTheBoxAlone) {
  // One mask is shared by all the conversions, so differences between results cannot come from it.
  auto mask =
      std::make_shared<const ProtectionMask>(testing::ColourMask(64, MakeColor(10, 200, 30)));
  const std::vector<std::uint8_t> input = testing::PlainTga(testing::NoisePicture(256, 256, 7));
  // withinBox states whether the product of that size can be uploaded losslessly, and so whether
  // its lossy measurement may be left out.
  struct Case {
    OutputSize size;
    Protection method;
    bool withinBox;
  };
  const Case cases[] = {
      {OutputSize::kTwoPerStep, Protection::kAlphaBlend, true},
      {OutputSize::kFourPerStep, Protection::kMeshTransparent, true},
      {OutputSize::kOriginal, Protection::kAlphaBlend, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.size));
    Conversion full = testing::ConversionFor(c.size, c.method, mask);
    full.checks.lod = true;
    // Copied after the other settings are made, so the two conversions differ in the one flag
    // below and in nothing else.
    Conversion verdictOnly = full;
    verdictOnly.checks.lossyUploadWithinBox = false;
    const Result measured = Convert(Input("map.tga", input), full);
    const Result skipped = Convert(Input("map.tga", input), verdictOnly);
    // An empty reason means that the conversion went through. If it had failed, comparing the
    // readers would prove nothing.
    ASSERT_EQ(measured.reason, "");
    // The loop below indexes both lists with the same n, so equal lengths have to be certain
    // first.
    ASSERT_EQ(skipped.readers.size(), measured.readers.size());
    EXPECT_EQ(skipped.verdict.kind, measured.verdict.kind);
    EXPECT_EQ(skipped.verdict.words, measured.verdict.words);
    EXPECT_EQ(skipped.verdict.remedy, measured.verdict.remedy);
    for (std::size_t n = 0; n < measured.readers.size(); ++n) {
      const ReaderFinding& a = measured.readers[n];
      const ReaderFinding& b = skipped.readers[n];
      ASSERT_EQ(a.reader, b.reader);
      // Must hold for the skipped upload as well: within the box the finding never tells why,
      // measured or not.
      EXPECT_EQ(a.tellsWhy, b.tellsWhy);
      if (a.reader == &kUploadReader && c.withinBox) {
        EXPECT_EQ(b.line, UploadUnmeasuredLine());
        // The unmeasured finding carries a single figure instead of the usual four, so code that
        // reads figures by position must check the count first.
        EXPECT_EQ(b.figures.size(), 1u);
      } else {
        EXPECT_EQ(a.line, b.line);
        EXPECT_EQ(a.figures, b.figures);
      }
    }
  }
}

TEST(J2kCodec, RefusesWhatItCannotCode) {
  // Ten samples where 4 * 4 * 3 = 48 are needed.
  J2kPicture wrong{4, 4, 3, std::vector<std::uint8_t>(10)};
  EXPECT_THROW(EncodeJ2k(wrong, UploadCoding(4, 4, 3, false)), Error);
  // Here the sample count is right, 4 * 4 * 5 = 80, so the refusal has to come from the five
  // components.
  J2kPicture five{4, 4, 5, std::vector<std::uint8_t>(80)};
  EXPECT_THROW(EncodeJ2k(five, UploadCoding(4, 4, 5, false)), Error);
  // Begins with the two markers that open a JPEG 2000 codestream but breaks off after eight bytes,
  // so recognising the start is not enough to accept it.
  const std::vector<std::uint8_t> notJ2k = {0xFF, 0x4F, 0xFF, 0x51, 0, 1, 2, 3};
  EXPECT_THROW(DecodeJ2k(notJ2k), Error);
  EXPECT_THROW(DecodeJ2k({}), Error);
  // A codestream cut short decodes to an error, not to made-up pixels.
  const J2kPicture picture =
      UploadPicture(testing::NoisePicture(64, 64, 9), GrayRaster(64, 64, 255));
  // The alpha is 255 throughout, so the picture has three components, and the coding is requested
  // for three to match.
  std::vector<std::uint8_t> bytes = EncodeJ2k(picture, UploadCoding(64, 64, 3, true));
  bytes.resize(bytes.size() / 3);
  EXPECT_THROW(DecodeJ2k(bytes), Error);
}

}  // namespace
}  // namespace zorel
