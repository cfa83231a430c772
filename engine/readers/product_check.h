#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/product/sculpt_grid.h"

namespace zorel {

// Reads a rebuilt product's TGA bytes back as a sculpt map at its own step
// and compares the grids; throws zorel::Error, naming the product as
// `product`, unless it gives back `source`.
void CheckProductBytes(std::span<const std::uint8_t> tga, const SculptGrid& source,
                       const std::string& product);

}  // namespace zorel
