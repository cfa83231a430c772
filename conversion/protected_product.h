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
  Raster picture;      // the product's colours, at the product's size
  GrayRaster alpha;    // its transparency source, of any size
  SculptGridPtr grid;  // a rebuilt map's vertex grid, to check the product by
};

// Each of these throws zorel::Error with the reason a person reads when the
// input gives no product; the batch reports it as the file's reason.

// Without a stamp a product would carry no protection at all.
void RequireStamp(const ConversionSnapshot& snapshot);

// A load that gave no picture to convert.
void RequirePicture(const LoadStatus& status, const Raster& picture);

// Draws the product of a decoded input picture as `snapshot` says: kept at
// its size with the stamp as alpha, or rebuilt from its vertex grid.
// `picture` is released as soon as it is no longer needed.
DrawnProduct DrawProduct(Raster picture, const ConversionSnapshot& snapshot);

}  // namespace zorel
