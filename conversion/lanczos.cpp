#include "conversion/lanczos.h"

#include "conversion/lanczos_reference.h"

namespace zorel {

Raster ResampleLanczos3(const Raster& src, int width, int height) {
  return ResampleLanczos3Reference(src, width, height);
}

GrayRaster ResampleLanczos3(const GrayRaster& src, int width, int height) {
  return ResampleLanczos3Reference(src, width, height);
}

}  // namespace zorel
