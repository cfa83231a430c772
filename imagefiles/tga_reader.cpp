/*
 * Turns down a TGA read with kNotSupported, using neither argument.
 */
#include "imagefiles/readers.h"

namespace zorel {

LoadStatus ReadTga(std::span<const std::uint8_t>, Raster&) {
  return LoadStatus::Rejected(LoadProblem::kNotSupported, "tga reader not built yet");
}

}  // namespace zorel
