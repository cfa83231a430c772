/*
 * Makes the square stamp mask and converts it between grey and colour. MaskFromPicture fills only
 * the plane that the colour flag selects, and AsPicture and AsGrey derive the other form on
 * request.
 */
#include "engine/product/mask.h"

#include <algorithm>
#include <string_view>

#include "base/error.h"
#include "engine/formats/image_loader.h"
#include "engine/formats/readers.h"
#include "engine/product/grey.h"
#include "engine/resample/lanczos.h"
#include "resources/embedded.h"

namespace zorel {

Raster BuiltInStamp(int side, bool colour) {
  // Any side other than 64 selects the 128 name, so a side such as 32 fails the size check below
  // and throws.
  const std::string name =
      std::string("ZOREL") + (side == 64 ? "064" : "128") + (colour ? "C" : "M");
  Raster picture;
  const LoadStatus status = ReadBmp(EmbeddedResource(name), picture);
  if (!status.Ok() || picture.Width() != side || picture.Height() != side)
    throw Error("The built-in stamp picture " + name + " is damaged.");
  return picture;
}

Raster ProtectionMask::AsPicture() const {
  if (colour) return picture;
  Raster out(grey.Width(), grey.Height());
  for (int y = 0; y < grey.Height(); ++y) {
    for (int x = 0; x < grey.Width(); ++x) {
      const std::uint8_t g = grey.Pixel(x, y);
      out.SetPixel(x, y, MakeColor(g, g, g));
    }
  }
  return out;
}

GrayRaster ProtectionMask::AsGrey() const {
  return colour ? ConvertToGray(picture) : grey;
}

int MaskSide(int tgaSize) {
  // Negative sizes also give 64.
  return std::max(tgaSize, 1) * 64;
}

ProtectionMask MaskFromPicture(Raster stamp, int side, bool colour) {
  // Stretched to the square, never cropped; a picture of the right size is used as it is.
  if (stamp.Width() != side || stamp.Height() != side) stamp = ResampleLanczos3(stamp, side, side);
  // A stamp that already had the right size still carries its own alpha plane and bit depth, so
  // both are set to one form here.
  stamp.DropAlpha();
  stamp.SetBits(24);

  ProtectionMask mask;
  mask.colour = colour;
  if (colour) {
    mask.picture = std::move(stamp);
  } else {
    mask.grey = ConvertToGray(stamp);
  }
  return mask;
}

}  // namespace zorel
