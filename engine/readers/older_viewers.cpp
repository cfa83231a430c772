#include "engine/readers/older_viewers.h"

#include <memory>
#include <string>
#include <vector>

#include "base/error.h"
#include "engine/product/sculpt_grid.h"

namespace zorel {

namespace {

// One output pixel along an axis: the source pixels it covers from `first`
// on, and their weights, which add up to 1 << 14.
struct BoxTap {
  int first = 0;
  std::vector<int> weights;
};

// The viewer's shrinking weights along one axis. Positions are 16.16 fixed
// point; a source pixel's full weight is the output's 1 << 14 divided by the
// scale, plus one, so the last pixel of each box gets what remains.
std::vector<BoxTap> ShrinkTaps(int source, int target) {
  if (target <= 0 || target >= source) throw Error("The viewer's copy only shrinks");
  const std::int64_t step = (std::int64_t{source} << 16) / target;
  const int full = static_cast<int>((std::int64_t{target} << 14) / source) + 1;
  std::vector<BoxTap> taps(static_cast<std::size_t>(target));
  for (int o = 0; o < target; ++o) {
    const std::int64_t position = o * step;
    BoxTap& tap = taps[static_cast<std::size_t>(o)];
    tap.first = static_cast<int>(position >> 16);
    const int fraction = static_cast<int>((position >> 8) & 0xFF);
    const int firstWeight = ((0x100 - fraction) * full) >> 8;
    tap.weights.push_back(firstWeight);
    int rest = (1 << 14) - firstWeight;
    for (; rest > full; rest -= full) tap.weights.push_back(full);
    if (rest > 0) tap.weights.push_back(rest);
    if (tap.first + static_cast<int>(tap.weights.size()) > source)
      throw Error("The viewer's copy would read past the picture's edge");
  }
  return taps;
}

}  // namespace

CopySize OlderViewerCopySize(int width, int height) {
  int halvings = 0;
  while (static_cast<std::int64_t>(width >> halvings) * (height >> halvings) > kOlderViewerPixels)
    ++halvings;
  // The viewer stops one halving short of a side of zero.
  if (halvings > 0 && ((width >> halvings) == 0 || (height >> halvings) == 0)) --halvings;
  return {width >> halvings, height >> halvings};
}

Raster OlderViewerCopy(const Raster& picture) {
  const CopySize size = OlderViewerCopySize(picture.Width(), picture.Height());
  if (size.width == picture.Width() && size.height == picture.Height()) return picture;
  const std::vector<BoxTap> across = ShrinkTaps(picture.Width(), size.width);
  const std::vector<BoxTap> up = ShrinkTaps(picture.Height(), size.height);
  Raster copy(size.width, size.height);
  const int bottom = picture.Height() - 1;
  for (int y = 0; y < size.height; ++y) {
    // The viewer's rows count from the bottom, and so do its boxes.
    const BoxTap& rows = up[static_cast<std::size_t>(size.height - 1 - y)];
    std::uint8_t* out = copy.Row(y);
    for (int x = 0; x < size.width; ++x) {
      const BoxTap& columns = across[static_cast<std::size_t>(x)];
      for (int channel = 0; channel < Raster::kBytesPerPixel; ++channel) {
        std::int64_t sum = 0;
        for (std::size_t k = 0; k < rows.weights.size(); ++k) {
          const std::uint8_t* row =
              picture.Row(bottom - rows.first - static_cast<int>(k)) +
              static_cast<std::ptrdiff_t>(columns.first) * Raster::kBytesPerPixel + channel;
          std::int64_t rowSum = 0;
          for (std::size_t i = 0; i < columns.weights.size(); ++i)
            rowSum += std::int64_t{row[i * Raster::kBytesPerPixel]} * columns.weights[i];
          // The row's sum drops 5 bits before the vertical weights, and the
          // total its remaining 23: truncated, never rounded.
          sum += (rowSum >> 5) * rows.weights[k];
        }
        *out++ = static_cast<std::uint8_t>((sum >> 23) & 0xFF);
      }
    }
  }
  return copy;
}

bool ReadOlderViewers(const Raster& picture, SculptGrid& grid) {
  const CopySize size = OlderViewerCopySize(picture.Width(), picture.Height());
  if (size.width == picture.Width() && size.height == picture.Height()) return false;
  if (SculptStep(picture.Width(), picture.Height()) == 0) return false;
  if (ReadSculptGrid(OlderViewerCopy(picture), grid) != 0)
    throw Error("The older viewers' copy is not a sculpt map");
  return true;
}

ReaderFinding OlderViewersFinding(const Raster& product, const Raster& source) {
  ReaderFinding finding;
  finding.reader = &kOlderViewersReader;
  const auto read = std::make_unique<SculptGrid>();
  if (!ReadOlderViewers(product, *read)) return finding;
  const auto upClose = std::make_unique<SculptGrid>();
  if (ReadSculptGrid(product, *upClose) != 0) throw Error("The product is not a sculpt map");
  const VertexMoves moves = CompareVertices(*read, *upClose);
  // An original-size product has its map's colours: what they do to the map
  // is no doing of the product's.
  const auto fromMap = std::make_unique<SculptGrid>();
  const bool asTheMap = source.Width() == product.Width() && source.Height() == product.Height() &&
                        ReadOlderViewers(source, *fromMap) && SameGrid(*fromMap, *read);
  const CopySize size = OlderViewerCopySize(product.Width(), product.Height());
  finding.tellsWhy = moves.moved > 0 && !asTheMap;
  finding.line = "Viewers before 7.1.10: " + VertexMovesWords(moves) + " (they read a " +
                 std::to_string(size.width) + "x" + std::to_string(size.height) +
                 " copy blended from it)";
  finding.asTheMap = asTheMap && moves.largest > 0;
  if (finding.asTheMap) finding.line += ", as the map itself reads";
  if (finding.tellsWhy) finding.line += std::string("; ") + kEveryReaderAlike;
  finding.figures = {{"points", moves.points},
                     {"largest", moves.largest},
                     {"moved", moves.moved},
                     {"copyWidth", size.width},
                     {"copyHeight", size.height}};
  return finding;
}

}  // namespace zorel
