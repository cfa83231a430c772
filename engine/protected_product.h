#pragma once

#include <optional>
#include <string>

#include "base/error.h"
#include "engine/convert.h"
#include "engine/formats/byte_sink.h"
#include "engine/formats/load_status.h"
#include "engine/formats/tga_writer.h"
#include "engine/pixels/raster.h"
#include "engine/product/sculpt_grid.h"

namespace zorel {

// One input's picture drawn as its product, before any byte of it is
// written: the in-memory conversion and the file batch both start here, so
// they give the same bytes.
struct DrawnProduct {
  Raster picture;                  // the product's colours, at the product's size
  GrayRaster alpha;                // its alpha plane, at the product's size
  std::optional<SculptGrid> grid;  // a rebuilt map's vertex grid, to check the product by
  // A rebuilt product's input picture, when DrawProduct was asked to hand it back.
  Raster map;

  // The input picture as decoded: an original-size product's colours are
  // that picture itself.
  const Raster& Map() const { return grid ? map : picture; }
};

// Each of these throws zorel::Error with the reason a person reads when the
// input gives no product; the batch reports it as the file's reason.

// A map whose size no sculpt-map reader takes cannot be rebuilt; kept at
// its own size it can be protected.
class SizeNotRebuilt : public Error {
 public:
  using Error::Error;
};

// Without a stamp a product would carry no protection at all.
void RequireStamp(const Conversion& conversion);

// A load that gave no picture to convert.
void RequirePicture(const LoadStatus& status, const Raster& picture);

// Draws the product of a decoded input picture as `conversion` says: kept at
// its size with the stamp as alpha, or rebuilt from its vertex grid (throws
// SizeNotRebuilt for a size no reader takes).
// `picture` is released as soon as it is no longer needed, unless `keepMap`
// asks for it back (see DrawnProduct::Map).
DrawnProduct DrawProduct(Raster picture, const Conversion& conversion, bool keepMap = false);

// Writes the product's bytes: `picture` with `alphaPlane` (the same size) as
// the 32-bit TGA every product is, its image name the file name of `stem`
// (the product's path or name without extension, before any numbering).
void WriteProductTga(ByteSink& sink, const Raster& picture, const GrayRaster& alphaPlane,
                     const std::string& stem, const TgaDate& date);

}  // namespace zorel
