#pragma once

#include <cstdint>
#include <string>

#include "engine/formats/j2k_codec.h"
#include "engine/pixels/raster.h"
#include "engine/readers/reader.h"

namespace zorel {

// Second Life's upload as the viewer's open-source build codes it (OpenJPEG,
// viewer 7.2.3). It is exact only when the upload window's box "Use lossless
// compression" is ticked and the picture has at most 128 x 128 pixels, in
// any shape; otherwise it is coded lossy at 8:1.
inline constexpr std::int64_t kLosslessUploadPixels = 128 * 128;

constexpr bool LosslessUploadPossible(int width, int height) {
  return static_cast<std::int64_t>(width) * height <= kLosslessUploadPixels;
}

// A vertex read more than this many levels (of 255) off has moved.
inline constexpr int kUploadMoveLevels = 4;

// The upload takes the picture as a whole; keeping the shape cannot hold
// what a lossy upload moves, and no box can help a picture over 128 x 128.
inline constexpr Reader kUploadReader = {
    "upload",
    "Upload",
    ReadMesh{},
    false,
    "uploaded, it is coded lossy and its vertices move by more than 4 levels",
    "Convert at 64 or 128 and upload with \"Use lossless compression\" ticked, or at 128 with "
    "Alpha blend"};

// How much of the upload a check measures: the lossy upload always, or only
// where it decides the verdict (over 128 x 128; within it the box keeps the
// upload exact).
enum class UploadDepth { kLossyFigures, kVerdictOnly };

// The viewer's coding of a width x height picture of `components`
// components, lossless (the box ticked, within 128 x 128) or lossy.
J2kCoding UploadCoding(int width, int height, int components, bool lossless);

// The product as the viewer loads its 32-bit TGA: RGBA, or RGB when every
// alpha is 255 or there is no alpha plane.
J2kPicture UploadPicture(const Raster& picture, const GrayRaster& alpha);

// How far the upload moves the vertices the viewer reads up close (LOD 4,
// every stitch type): the largest channel difference between the product and
// its decoded upload, and how many of them move more than kUploadMoveLevels.
struct UploadMoves {
  int largest = 0;
  int moved = 0;
  int vertices = 0;
};

// Codes the product as the viewer does, decodes every layer at full
// resolution and compares. Throws zorel::Error when the codec fails.
UploadMoves MeasureUpload(const Raster& picture, const GrayRaster& alpha, bool lossless);

// Its line: within 128 x 128 the box keeps it exact and the figures say what
// happens without it; over it they are what the upload does.
std::string UploadReportLine(const UploadMoves& lossy, bool losslessPossible);

// Its line within 128 x 128 when the lossy upload was not measured.
std::string UploadUnmeasuredLine();

// Its finding of a product; it tells why only over 128 x 128 with vertices
// that move. Throws zorel::Error when the codec fails.
ReaderFinding UploadFinding(const Raster& picture, const GrayRaster& alpha,
                            UploadDepth depth = UploadDepth::kLossyFigures);

// Said once after every batch that made a product within 128 x 128 pixels.
inline constexpr char kLosslessUploadAdvice[] =
    "Upload products of 128x128 pixels or less with \"Use lossless compression\" ticked: "
    "Second Life then keeps their vertices exact";

}  // namespace zorel
