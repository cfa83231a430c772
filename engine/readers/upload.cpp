#include "engine/readers/upload.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/readers/levels.h"
#include "engine/samples/read_walk.h"

namespace zorel {

namespace {

// The viewer's quality layers by area, the last at 8:1 and each coarser one
// four times the ratio of the next.
int UploadLayers(std::int64_t area) {
  if (area <= 32 * 32) return 2;
  if (area <= 128 * 128) return 3;
  if (area <= 512 * 512) return 4;
  if (area <= 1024 * 1024) return 5;
  return 6;
}

constexpr float kFinalRate = 8.0f;

// The viewer counts 64-pixel tiles on each side, and a side of 4 to 63
// pixels as one tile; with a single tile on either side it lowers the number
// of resolutions to what the shorter side allows.
bool OneTileSide(int side) {
  return side >= 4 && side < 128;
}

// Every pixel the viewer reads up close, once, in row order: marked on a
// plane rather than sorted, as every stitch type reads most of them again.
std::vector<PixelPos> UpCloseVertices(int width, int height) {
  std::vector<std::uint8_t> read(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height));
  std::size_t count = 0;
  WalkReads(ViewerLodMesh(kLodCount), width, height, [&](const ReadPoint& point) {
    std::uint8_t& mark =
        read[static_cast<std::size_t>(point.product.y) * static_cast<std::size_t>(width) +
             static_cast<std::size_t>(point.product.x)];
    count += mark == 0 ? 1 : 0;
    mark = 1;
  });
  std::vector<PixelPos> positions;
  positions.reserve(count);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row =
        read.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      if (row[x] != 0) positions.push_back(PixelPos{x, y});
    }
  }
  return positions;
}

}  // namespace

J2kCoding UploadCoding(int width, int height, int components, bool lossless) {
  J2kCoding coding;
  coding.reversible = lossless;
  if (lossless) {
    coding.rates = {0.0f};
  } else {
    const int layers = UploadLayers(static_cast<std::int64_t>(width) * height);
    for (int k = layers - 1; k >= 0; --k) {
      coding.rates.push_back(kFinalRate * static_cast<float>(1 << (2 * k)));
    }
  }
  if (OneTileSide(width) || OneTileSide(height)) {
    coding.resolutions = 1 + static_cast<int>(std::floor(std::log2(std::min(width, height))));
  }
  coding.colourTransform = components >= 3;
  // The viewer's own comment: the rate allocation of a small product shifts
  // with the header's length.
  coding.comment = "no comment";
  return coding;
}

J2kPicture UploadPicture(const Raster& picture, const GrayRaster& alpha) {
  if (picture.Empty()) throw Error("An empty picture cannot be uploaded");
  // No alpha plane: a picture read as it is, whose alpha the loader drops.
  if (!alpha.Empty() && (alpha.Width() != picture.Width() || alpha.Height() != picture.Height())) {
    throw Error("The product's alpha plane is not its size");
  }
  const bool opaque = std::all_of(alpha.Data().begin(), alpha.Data().end(),
                                  [](std::uint8_t a) { return a == 255; });
  J2kPicture coded;
  coded.width = picture.Width();
  coded.height = picture.Height();
  coded.components = opaque ? 3 : 4;
  coded.samples.reserve(static_cast<std::size_t>(coded.width) *
                        static_cast<std::size_t>(coded.height) *
                        static_cast<std::size_t>(coded.components));
  for (int y = 0; y < coded.height; ++y) {
    const std::uint8_t* rgb = picture.Row(y);
    const std::uint8_t* a = alpha.Row(y);
    for (int x = 0; x < coded.width; ++x, rgb += Raster::kBytesPerPixel) {
      coded.samples.insert(coded.samples.end(), rgb, rgb + 3);
      if (!opaque) coded.samples.push_back(a[x]);
    }
  }
  return coded;
}

UploadMoves MeasureUpload(const Raster& picture, const GrayRaster& alpha, bool lossless) {
  const J2kPicture coded = UploadPicture(picture, alpha);
  const J2kCoding coding = UploadCoding(coded.width, coded.height, coded.components, lossless);
  const J2kPicture back = DecodeJ2k(EncodeJ2k(coded, coding));
  if (back.width != coded.width || back.height != coded.height ||
      back.components != coded.components) {
    throw Error("The upload decodes to another size");
  }
  UploadMoves moves;
  const auto stride = static_cast<std::size_t>(back.components);
  for (const PixelPos p : UpCloseVertices(coded.width, coded.height)) {
    const std::size_t at = (static_cast<std::size_t>(p.y) * static_cast<std::size_t>(back.width) +
                            static_cast<std::size_t>(p.x)) *
                           stride;
    const std::uint8_t* s = back.samples.data() + at;
    const int difference = ChannelDifference(picture.Pixel(p.x, p.y), MakeColor(s[0], s[1], s[2]));
    ++moves.vertices;
    moves.largest = std::max(moves.largest, difference);
    if (difference > kUploadMoveLevels) ++moves.moved;
  }
  return moves;
}

std::string UploadReportLine(const UploadMoves& lossy, bool losslessPossible) {
  const std::string figures =
      "vertices move up to " + Levels(lossy.largest) + ", " + std::to_string(lossy.moved) + " of " +
      std::to_string(lossy.vertices) + " by more than " + std::to_string(kUploadMoveLevels);
  // Official viewers use another codec with other settings.
  const std::string estimate = " (estimated: official viewers code it otherwise)";
  if (losslessPossible) {
    return "Upload: exact with \"Use lossless compression\" ticked; without it, lossy: " + figures +
           estimate;
  }
  return "Upload, lossy (OpenJPEG at the viewer's 8:1): " + figures + estimate;
}

std::string UploadUnmeasuredLine() {
  return "Upload: exact with \"Use lossless compression\" ticked; without it, lossy (how far its "
         "vertices move was not measured in this check)";
}

ReaderFinding UploadFinding(const Raster& picture, const GrayRaster& alpha, UploadDepth depth) {
  const bool losslessPossible = LosslessUploadPossible(picture.Width(), picture.Height());
  ReaderFinding finding;
  finding.reader = &kUploadReader;
  if (losslessPossible && depth == UploadDepth::kVerdictOnly) {
    if (picture.Empty()) throw Error("An empty picture cannot be uploaded");
    finding.line = UploadUnmeasuredLine();
    finding.figures = {{"lossless", 1}};
    return finding;
  }
  const UploadMoves lossy = MeasureUpload(picture, alpha, false);
  finding.line = UploadReportLine(lossy, losslessPossible);
  // Within 128 x 128 the box is the remedy, and the other readers decide.
  finding.tellsWhy = !losslessPossible && lossy.moved > 0;
  finding.figures = {{"largest", lossy.largest},
                     {"moved", lossy.moved},
                     {"vertices", lossy.vertices},
                     {"lossless", losslessPossible ? 1 : 0}};
  return finding;
}

}  // namespace zorel
