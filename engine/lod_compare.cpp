/*
 * Measures how far a product's mesh points stray from those of its source map and words the
 * result. CompareLods reads both pictures at the same mesh points and keeps one tally per LOD,
 * split by stitch type. A set of the map's colours, built once up front, tells stamp reads from
 * other differences. LodReportLines turns each tally into one line of text.
 */
#include "engine/lod_compare.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"

namespace zorel {

namespace {

// Every 24-bit colour of a picture, one bit each (2 MB).
class ColourSet {
 public:
  // 2^18 words of 64 bits give the 2^24 bits that 24-bit colours need.
  explicit ColourSet(const Raster& picture) : bits_(std::size_t{1} << 18) {
    for (int y = 0; y < picture.Height(); ++y) {
      const std::uint8_t* p = picture.Row(y);
      for (int x = 0; x < picture.Width(); ++x, p += Raster::kBytesPerPixel) {
        const Color c = MakeColor(p[0], p[1], p[2]);
        // The upper bits pick the word and the low six the bit: colour 66051 is bit 3 of word
        // 1032.
        bits_[c >> 6] |= std::uint64_t{1} << (c & 63);
      }
    }
  }
  bool Contains(Color c) const { return (bits_[c >> 6] >> (c & 63)) & 1; }

 private:
  std::vector<std::uint64_t> bits_;
};

}  // namespace

bool LodComparison::ReadsStamp() const {
  return std::any_of(lods.begin(), lods.end(),
                     [](const LodPointsOff& lod) { return lod.stampReads > 0; });
}

LodComparison CompareLods(const Raster& product, const Raster& source) {
  if (product.Empty() || source.Empty()) throw Error("An empty picture has no mesh to compare");
  const ColourSet mapColours(source);
  LodComparison result;
  for (int lod = 1; lod <= kLodCount; ++lod) {
    const LodMesh productMesh = LodMeshFor(product.Width(), product.Height(), lod);
    const LodMesh sourceMesh = LodMeshFor(source.Width(), source.Height(), lod);
    if (productMesh.s != sourceMesh.s || productMesh.t != sourceMesh.t)
      throw Error("The product and its map have different shapes");
    LodPointsOff& off = result.lods[static_cast<std::size_t>(lod - 1)];
    // The index n also selects the slot in the per-type tallies, which LodReportLines pairs with
    // kStitchTypes again.
    for (std::size_t n = 0; n < kStitchTypes.size(); ++n) {
      const StitchType type = kStitchTypes[n];
      for (int i = 0; i < productMesh.Rows(); ++i) {
        for (int k = 0; k < productMesh.Columns(); ++k) {
          const PixelPos p = LodSamplePixel(productMesh, type, i, k);
          const PixelPos s = LodSamplePixel(sourceMesh, type, i, k);
          const Color read = product.Pixel(p.x, p.y);
          const int difference = ChannelDifference(read, source.Pixel(s.x, s.y));
          // Each stitch type counts anew: a mesh of 9 rows and 9 columns adds 81 points for each.
          ++off.points;
          if (difference > 0) {
            ++off.differing;
            ++off.differingByType[n];
            off.largest = std::max(off.largest, difference);
          }
          // A stamp read is told by colour alone: the product shows a colour found nowhere in the
          // map. A colour taken from elsewhere in the map counts only as a difference.
          if (!mapColours.Contains(read)) {
            ++off.stampReads;
            ++off.stampReadsByType[n];
          }
        }
      }
    }
  }
  return result;
}

std::vector<std::string> LodReportLines(const LodComparison& comparison) {
  std::vector<std::string> lines;
  for (std::size_t n = 0; n < comparison.lods.size(); ++n) {
    const LodPointsOff& off = comparison.lods[n];
    std::string line = "LOD " + std::to_string(n + 1) + ": " + std::to_string(off.differing) +
                       " of " + std::to_string(off.points) + " points differ";
    // With nothing differing the line ends early, as in "LOD 1: 0 of 324 points differ".
    if (off.differing > 0) {
      line += " (";
      for (std::size_t t = 0; t < kStitchTypes.size(); ++t) {
        if (t > 0) line += ", ";
        line += std::string(StitchTypeName(kStitchTypes[t])) + " " +
                std::to_string(off.differingByType[t]);
      }
      line += "), largest difference " + std::to_string(off.largest);
    }
    if (off.stampReads > 0) line += "; " + std::to_string(off.stampReads) + " read stamp pixels";
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace zorel
