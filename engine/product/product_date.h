#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorel {

// A run of bytes in a file.
struct ByteRange {
  std::size_t offset = 0;
  std::size_t size = 0;
};

// Where a product of ours holds the date and time it was written (its TGA
// extension area's stamp): the only bytes in which two products of the same
// map and choices written on different days differ. nullopt when `file` is
// not a product of ours.
std::optional<ByteRange> ProductDateBytes(std::span<const std::uint8_t> file);

}  // namespace zorel
