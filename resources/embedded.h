#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zorel {

// Bytes of a bundled picture by its name without extension ("ZOREL064M",
// "emblem64"); empty when the build has no such picture.
std::span<const std::uint8_t> EmbeddedResource(std::string_view name);

}  // namespace zorel
