#pragma once

#include <string>

#include "engine/pixels/raster.h"

namespace zorel {

// The stamp every product carries: grey for "Alpha blend", colour for
// "Mesh transparent"; empty until one is made.
struct ProtectionMask {
  bool colour = false;
  GrayRaster grey;  // when !colour
  Raster picture;   // when colour

  int Width() const { return colour ? picture.Width() : grey.Width(); }
  int Height() const { return colour ? picture.Height() : grey.Height(); }
  bool Empty() const { return colour ? picture.Empty() : grey.Empty(); }
  // The mask as a colour picture (grey as R = G = B).
  Raster AsPicture() const;
  // The mask as grey values (a colour mask by the grey rule).
  GrayRaster AsGrey() const;
};

// Mask side for a TgaSize: 64 for 0 and 1, 128 for 2.
int MaskSide(int tgaSize);

// The mask of side `side` made from a stamp picture of any size: stretched
// to the square unless it has that size already, then taken as it is
// (`colour`) or by the grey rule.
ProtectionMask MaskFromPicture(Raster stamp, int side, bool colour);

// The built-in stamp picture for a mask side (64 or 128): "ZOREL064M",
// "ZOREL128C", ...
Raster BuiltInStamp(int side, bool colour);

}  // namespace zorel
