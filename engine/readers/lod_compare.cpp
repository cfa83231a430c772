/*
 * Compares what the viewer samples from a product with what it samples from the source map, at
 * each LOD. CompareLods works in two passes: it walks the mesh points and collects the reads that
 * differ, then looks their colours up in the map. VertexPixels settles the easy ones near the
 * point, and FoundIn scans the map once for the rest of all LODs together. A colour found nowhere
 * in the map counts as a stamp read. The report lines and findings are built from those counts.
 */
#include "engine/readers/lod_compare.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/levels.h"

namespace zorel {

namespace {

// Which of `wanted` (sorted, no repeats) appear anywhere in `picture`, one
// flag each. A small filter of the wanted colours spares most pixels the
// search; the scan ends once every one is found.
std::vector<char> FoundIn(const Raster& picture, const std::vector<Color>& wanted) {
  std::vector<char> found(wanted.size(), 0);
  std::size_t left = wanted.size();
  if (left == 0) return found;
  constexpr int kFilterBits = 16;
  // 65536 bits, held as 1024 words of 64.
  std::vector<std::uint64_t> filter(std::size_t{1} << (kFilterBits - 6));
  // A multiplicative hash whose top 16 bits pick the bit: slot 130 is word 2, bit 2.
  const auto slot = [](Color c) { return (c * 0x9E3779B1u) >> (32 - kFilterBits); };
  for (const Color c : wanted) filter[slot(c) >> 6] |= std::uint64_t{1} << (slot(c) & 63);
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x, p += Raster::kBytesPerPixel) {
      const Color c = MakeColor(p[0], p[1], p[2]);
      const Color s = slot(c);
      // A clear bit proves the colour is not wanted. A set bit may come from another colour in the
      // same slot, so the binary search below has to confirm it.
      if (((filter[s >> 6] >> (s & 63)) & 1) == 0) continue;
      const auto at = std::lower_bound(wanted.begin(), wanted.end(), c);
      if (at == wanted.end() || *at != c) continue;
      char& flag = found[static_cast<std::size_t>(at - wanted.begin())];
      // A colour seen before must not lower `left` again, or the scan would stop with others still
      // unfound.
      if (flag != 0) continue;
      flag = 1;
      if (--left == 0) return found;
    }
  }
  return found;
}

// The map's vertex pixels around a product pixel, when both are sculpt
// maps of one grid: a rebuilt product draws its map's vertex colours, so
// most of its reads that differ are found there without a scan of the map.
class VertexPixels {
 public:
  VertexPixels(const Raster& product, const Raster& map)
      : map_(map),
        productStep_(SculptStep(product.Width(), product.Height())),
        mapStep_(SculptStep(map.Width(), map.Height())),
        columns_(SculptColumns(map.Width(), map.Height())) {
    // Different column counts mean different shapes, whose vertices do not correspond. A zero step
    // makes NearHas answer false, and the reads go to the full scan instead.
    if (columns_ != SculptColumns(product.Width(), product.Height())) productStep_ = 0;
    if (mapStep_ != 0) rows_ = map.Height() / mapStep_ + 1;
  }

  // Looks at the vertex nearest the product pixel and its neighbours, up to nine in all. True is
  // certain, as the colour was seen in the map; false only means it was not found close by.
  bool NearHas(PixelPos p, Color colour) const {
    if (productStep_ == 0 || mapStep_ == 0) return false;
    const int c0 = p.x / productStep_;
    // Row j is drawn at j * step - 1, hence the + 1: with step 2, y = 5 gives row 3. The last
    // column sits at the right edge, so x = 63 of 64 gives column 31, and the search one to each
    // side still reaches column 32.
    const int j0 = (p.y + 1) / productStep_;
    for (int j = std::max(0, j0 - 1); j <= std::min(rows_ - 1, j0 + 1); ++j) {
      for (int c = std::max(0, c0 - 1); c <= std::min(columns_ - 1, c0 + 1); ++c) {
        const int x = VertexPixelX(c, columns_, mapStep_, map_.Width());
        const int y = VertexPixelY(j, mapStep_);
        if (x < map_.Width() && y >= 0 && y < map_.Height() && map_.Pixel(x, y) == colour) {
          return true;
        }
      }
    }
    return false;
  }

 private:
  // A reference, so the map must outlive this object.
  const Raster& map_;
  int productStep_;
  int mapStep_;
  int columns_;
  int rows_ = 0;
};

// A read that differs from the map's own pixel at its point.
struct OffRead {
  // Counted from 0, as an index into LodComparison::lods.
  int lod;
  int type;
  Color colour;
};

}  // namespace

bool LodComparison::ReadsStamp() const {
  return std::any_of(lods.begin(), lods.end(),
                     [](const LodPointsOff& lod) { return lod.stampReads > 0; });
}

LodComparison CompareLods(const Raster& product, const Raster& source) {
  // An empty picture has no pixels for the walk to read.
  if (product.Empty() || source.Empty()) throw Error("An empty picture has no mesh to compare");
  LodComparison result;
  std::vector<OffRead> offReads;
  const VertexPixels vertexPixels(product, source);
  for (int lod = 1; lod <= kLodCount; ++lod) {
    LodPointsOff& off = result.lods[static_cast<std::size_t>(lod - 1)];
    WalkReads(ViewerLodMesh(lod), product.Width(), product.Height(), source.Width(),
              source.Height(), [&](const ReadPoint& point) {
                const Color read = product.Pixel(point.product.x, point.product.y);
                const Color sample = source.Pixel(point.source.x, point.source.y);
                ++off.points;
                // A read of the map's own pixel there is a map colour; only the
                // others are looked up among all the map's colours.
                if (read == sample) return;
                ++off.differing;
                ++off.differingByType[static_cast<std::size_t>(point.type)];
                off.largest = std::max(off.largest, ChannelDifference(read, sample));
                // The colour belongs to the map, so the point stays counted as differing but not
                // as a stamp read.
                if (vertexPixels.NearHas(point.product, read)) return;
                offReads.push_back({lod - 1, point.type, read});
              });
  }
  if (offReads.empty()) return result;
  std::vector<Color> colours;
  colours.reserve(offReads.size());
  for (const OffRead& r : offReads) colours.push_back(r.colour);
  // Sorted and without repeats, as FoundIn's binary search and its count of colours left require.
  std::sort(colours.begin(), colours.end());
  colours.erase(std::unique(colours.begin(), colours.end()), colours.end());
  const std::vector<char> inMap = FoundIn(source, colours);
  for (const OffRead& r : offReads) {
    // Every colour looked up here went into the list, so the search always lands on it.
    const auto at = std::lower_bound(colours.begin(), colours.end(), r.colour);
    // The place does not matter: a stamp colour that also occurs somewhere in the map is not
    // counted.
    if (inMap[static_cast<std::size_t>(at - colours.begin())] != 0) continue;
    LodPointsOff& off = result.lods[static_cast<std::size_t>(r.lod)];
    ++off.stampReads;
    ++off.stampReadsByType[static_cast<std::size_t>(r.type)];
  }
  return result;
}

std::vector<std::string> LodReportLines(const LodComparison& comparison) {
  std::vector<std::string> lines;
  for (std::size_t n = 0; n < comparison.lods.size(); ++n) {
    const LodPointsOff& off = comparison.lods[n];
    std::string line = "LOD " + std::to_string(n + 1) + ": " + std::to_string(off.differing) +
                       " of " + std::to_string(off.points) + " points differ";
    // With no point off, the split by stitch type and the largest difference would be all zeros,
    // so the line stays short.
    if (off.differing > 0) {
      line += " (";
      for (std::size_t t = 0; t < kStitchTypes.size(); ++t) {
        if (t > 0) line += ", ";
        line += std::string(StitchTypeName(kStitchTypes[t])) + " " +
                std::to_string(off.differingByType[t]);
      }
      line += "), largest difference " + Levels(off.largest);
    }
    if (off.stampReads > 0) line += "; " + std::to_string(off.stampReads) + " read stamp pixels";
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<ReaderFinding> LodFindings(const LodComparison& comparison) {
  std::vector<std::string> lines = LodReportLines(comparison);
  std::vector<ReaderFinding> findings;
  for (std::size_t n = 0; n < comparison.lods.size(); ++n) {
    const LodPointsOff& off = comparison.lods[n];
    ReaderFinding& finding = findings.emplace_back();
    finding.reader = &kLodReaders[n];
    // Line n belongs to LOD n + 1, the same order as `lods` and kLodReaders, so one index serves
    // all three.
    finding.line = std::move(lines[n]);
    // Differing points alone do not set this; stamp pixels must have been read.
    finding.tellsWhy = off.stampReads > 0;
    finding.figures = {{"points", off.points},
                       {"differing", off.differing},
                       {"largest", off.largest},
                       {"stampReads", off.stampReads}};
  }
  return findings;
}

}  // namespace zorel
