#pragma once

#include <string>

#include "conversion/conversion_snapshot.h"
#include "conversion/sculpt_grid.h"
#include "imagefiles/load_status.h"
#include "imagefiles/raster.h"

namespace zorel {

// One input's picture drawn as its product, before any byte of it is
// written: the in-memory conversion and the file batch both start here, so
// they give the same bytes.
struct DrawnProduct {
  std::string skipped;  // why the input gives no product; then the rest is empty
  Raster picture;       // the product's colours, at the product's size
  GrayRaster alpha;     // its transparency source, of any size
  SculptGridPtr grid;   // a rebuilt map's vertex grid, to check the product by
};

// Why the snapshot's stamp cannot protect anything, or empty when it can:
// without a stamp a product would carry no protection at all.
std::string MissingStamp(const ConversionSnapshot& snapshot);

// Why a load gave no picture to convert, or empty when `picture` is one.
std::string WhyNoPicture(const LoadStatus& status, const Raster& picture);

// Draws the product of a decoded input picture as `snapshot` says: kept at
// its size with the stamp as alpha, or rebuilt from its vertex grid. Never
// throws; `picture` is released as soon as it is no longer needed.
DrawnProduct DrawProduct(Raster picture, const ConversionSnapshot& snapshot);

}  // namespace zorel
