#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorel {

// The author every product names in its TGA extension area.
inline constexpr char kProductAuthor[] = "MERODIN WORKS Ver.4.0";

// True when `file` is a TGA whose extension area names our author: a product
// of ours, which protecting again would only nest.
bool IsProtectedProduct(std::span<const std::uint8_t> file);

// Where a product's bytes hold the day it was written (the extension area's
// date and time): the only bytes in which two conversions of the same map
// with the same settings differ.
struct ByteRange {
  std::size_t offset = 0;
  std::size_t size = 0;
};
// Of a product of ours; nothing for any other file.
std::optional<ByteRange> ProductDateField(std::span<const std::uint8_t> file);

// True when `a` and `b` are the same product, the day each was written
// aside; other files only when every byte is the same.
bool SameProduct(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

}  // namespace zorel
