#pragma once

// What the page asks of a product's bytes: whether a file is one of ours,
// and which of its bytes are the date it was written.
#include <emscripten/val.h>

#include <cstdint>
#include <span>

namespace zorel::web {

// {offset, size} of the date and time `product` holds, which a comparison of
// two products sets aside; null when it is not a product of ours.
emscripten::val DateBytesJs(std::span<const std::uint8_t> product);

}  // namespace zorel::web
