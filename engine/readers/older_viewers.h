#pragma once

#include <cstdint>

#include "engine/pixels/raster.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/reader.h"
#include "engine/readers/vertex_moves.h"

namespace zorel {

// Second Life viewers before 7.1.10 keep a sculpt map for meshing only after
// halving it until it is at most this many pixels (128 x 128) in area.
inline constexpr std::int64_t kOlderViewerPixels = 128 * 128;

// The size of the copy those viewers mesh: width x height halved together
// until it fits, or the picture's own size when it already does.
struct CopySize {
  int width = 0;
  int height = 0;
  bool operator==(const CopySize&) const = default;
};
CopySize OlderViewerCopySize(int width, int height);

// That copy, scaled as those viewers scale it: each pixel a box average of
// the pixels it covers in 14-bit fixed point, truncated, with rows counted
// from the bottom as the viewer keeps them. The picture itself when it
// already fits.
Raster OlderViewerCopy(const Raster& picture);

// Keeping the shape cannot hold a blend of neighbouring pixels.
inline constexpr Reader kOlderViewersReader = {"viewers-before-7.1.10", "Viewers before 7.1.10",
                                               ReadMesh{}, false, kBlendedCopyFault};

// The vertices those viewers read of a sculpt map over 128 x 128 in area:
// the vertex grid of its copy. False for any other picture.
bool ReadOlderViewers(const Raster& picture, SculptGrid& grid);

// Its finding of a product made from `source`: the copy's vertices against
// the product's own up-close vertex reads, which for every product made
// here are the map's vertices, and which a picture checked without its map
// has too. A line only for a sculpt map over 128 x 128 in area. It tells
// when a vertex moves by more than kMovedLevels, unless they read the
// product as they read `source` itself (an original-size product).
ReaderFinding OlderViewersFinding(const Raster& product, const Raster& source);

}  // namespace zorel
