/*
 * Turns down a JPEG read with kNotSupported, using neither argument.
 */
#include "imagefiles/readers.h"

namespace zorel {

LoadStatus ReadJpeg(std::span<const std::uint8_t>, Raster&) {
  return LoadStatus::Rejected(LoadProblem::kNotSupported, "jpeg reader not built yet");
}

}  // namespace zorel
