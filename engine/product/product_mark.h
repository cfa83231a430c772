#pragma once

#include <cstdint>
#include <span>

namespace zorel {

// The author every product names in its TGA extension area.
inline constexpr char kProductAuthor[] = "MERODIN WORKS Ver.4.0";

// True when `file` is a TGA whose extension area names our author: a product
// of ours, which protecting again would only nest.
bool IsProtectedProduct(std::span<const std::uint8_t> file);

// Said of an input left alone for being a product of ours.
inline constexpr char kAlreadyProduct[] = "already a ZOREL product; not protected again";

}  // namespace zorel
