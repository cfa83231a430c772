#include "engine/readers/prim_mesher.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace zorel {

namespace {

// One channel of `picture` at (x, y) in pixels, blended from its four
// neighbours in 32-bit float and rounded half to even.
std::uint8_t Blend(const Raster& picture, int channel, float x, float y) {
  const int x0 = static_cast<int>(x);
  const int y0 = static_cast<int>(y);
  const int x1 = std::min(x0 + 1, picture.Width() - 1);
  const int y1 = std::min(y0 + 1, picture.Height() - 1);
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  const auto at = [&](int px, int py) {
    return static_cast<float>(
        picture.Row(py)[static_cast<std::ptrdiff_t>(px) * Raster::kBytesPerPixel + channel]);
  };
  const float top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
  const float bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
  const float value = std::clamp(top * (1 - fy) + bottom * fy, 0.0f, 255.0f);
  return static_cast<std::uint8_t>(std::nearbyint(value));
}

// `picture` shrunk to width x height, corner pixels on corner pixels.
Raster ShrinkBilinear(const Raster& picture, int width, int height) {
  const float xScale =
      static_cast<float>(picture.Width() - 1) / static_cast<float>(std::max(1, width - 1));
  const float yScale =
      static_cast<float>(picture.Height() - 1) / static_cast<float>(std::max(1, height - 1));
  Raster copy(width, height);
  for (int y = 0; y < height; ++y) {
    const float sourceY = height > 1 ? static_cast<float>(y) * yScale : 0.0f;
    std::uint8_t* out = copy.Row(y);
    for (int x = 0; x < width; ++x) {
      const float sourceX = width > 1 ? static_cast<float>(x) * xScale : 0.0f;
      for (int channel = 0; channel < Raster::kBytesPerPixel; ++channel)
        *out++ = Blend(picture, channel, sourceX, sourceY);
    }
  }
  return copy;
}

// The n-th of `cells` + 1 reads along an axis of the halved grid.
int GridRead(int n, int cells) {
  return n < cells ? 2 * n : 2 * n - 1;
}

}  // namespace

bool ReadPrimMesher(const Raster& picture, PrimMesherReads& reads) {
  constexpr std::int64_t kLodPixels = std::int64_t{kPrimMesherLod} * kPrimMesherLod;
  const std::int64_t area = std::int64_t{picture.Width()} * picture.Height();
  // A picture this small is read pixel by pixel, not as a grid of cells.
  if (picture.Empty() || area <= kLodPixels) return false;
  int width = picture.Width();
  int height = picture.Height();
  while (std::int64_t{width} * height > 4 * kLodPixels) {
    width >>= 1;
    height >>= 1;
  }
  // Too thin to halve: it would read past the picture.
  if (width < 2 || height < 2) return false;
  reads.blended = width != picture.Width() || height != picture.Height();
  const Raster shrunk = reads.blended ? ShrinkBilinear(picture, width, height) : Raster{};
  const Raster& read = reads.blended ? shrunk : picture;
  // Always true of what the loop leaves of a picture over kLodPixels; the
  // reads below need it.
  if (std::int64_t{width} * height <= kLodPixels) return false;
  width >>= 1;
  height >>= 1;
  if (std::int64_t{width + 1} * (height + 1) > SculptGrid::kMaxVertices) return false;
  reads.grid.columns = width + 1;
  reads.grid.rows = height + 1;
  for (int c = 0; c <= width; ++c) {
    for (int j = 0; j <= height; ++j) {
      ColorToVertex(read.Pixel(GridRead(c, width), GridRead(j, height)), reads.grid.Vertex(c, j));
    }
  }
  return true;
}

ReaderFinding PrimMesherFinding(const Raster& product, const Raster& source) {
  ReaderFinding finding;
  finding.reader = &kPrimMesherReader;
  const auto upClose = std::make_unique<SculptGrid>();
  if (ReadSculptGrid(product, *upClose) != 0) return finding;
  const auto reads = std::make_unique<PrimMesherReads>();
  if (!ReadPrimMesher(product, *reads)) return finding;
  const VertexMoves moves = CompareVertices(reads->grid, *upClose);
  // An original-size product has its map's colours: what PrimMesher does to
  // the map is no doing of the product's.
  const auto fromMap = std::make_unique<PrimMesherReads>();
  const bool asTheMap = source.Width() == product.Width() && source.Height() == product.Height() &&
                        ReadPrimMesher(source, *fromMap) && SameGrid(fromMap->grid, reads->grid);
  finding.tellsWhy = reads->blended && moves.moved > 0 && !asTheMap;
  finding.line = "PrimMesher (LibreMetaverse): " + VertexMovesWords(moves);
  if (reads->blended) finding.line += " (an estimate; it reads a blended smaller copy)";
  finding.asTheMap = asTheMap && moves.largest > 0;
  if (finding.asTheMap) finding.line += ", as the map itself reads";
  if (finding.tellsWhy) finding.line += std::string("; ") + kEveryReaderAlike;
  finding.figures = {{"points", moves.points},
                     {"largest", moves.largest},
                     {"moved", moves.moved},
                     {"blended", reads->blended ? 1 : 0}};
  return finding;
}

}  // namespace zorel
