/*
 * Turns a colour picture into a grey plane of the same size, three source bytes to one grey byte,
 * ignoring any alpha plane.
 */
#include "engine/product/grey.h"

namespace zorel {

GrayRaster ConvertToGray(const Raster& picture) {
  GrayRaster grey(picture.Width(), picture.Height());
  for (int y = 0; y < picture.Height(); ++y) {
    const std::uint8_t* src = picture.Row(y);
    std::uint8_t* dst = grey.Row(y);
    for (int x = 0; x < picture.Width(); ++x, src += Raster::kBytesPerPixel)
      dst[x] = GreyOf(src[0], src[1], src[2]);
  }
  return grey;
}

}  // namespace zorel
