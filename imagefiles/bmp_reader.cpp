/*
 * Turns down a BMP read with kNotSupported, using neither argument.
 */
#include "imagefiles/readers.h"

namespace zorel {

LoadStatus ReadBmp(std::span<const std::uint8_t>, Raster&) {
  return LoadStatus::Rejected(LoadProblem::kNotSupported, "bmp reader not built yet");
}

}  // namespace zorel
