/*
 * Turns down a PNG read with kNotSupported, using neither argument.
 */
#include "imagefiles/readers.h"

namespace zorel {

LoadStatus ReadPng(std::span<const std::uint8_t>, Raster&) {
  return LoadStatus::Rejected(LoadProblem::kNotSupported, "png reader not built yet");
}

}  // namespace zorel
