#include "engine/product/product_date.h"

#include "engine/product/product_mark.h"

namespace zorel {

namespace {

constexpr std::size_t kFooterSize = 26;
// Month, day, year, hour, minute, second: 16 bits each, from byte 367 of the
// extension area as the TGA writer puts them.
constexpr std::size_t kDateField = 367;
constexpr std::size_t kDateSize = 12;

}  // namespace

std::optional<ByteRange> ProductDateBytes(std::span<const std::uint8_t> file) {
  if (!IsProtectedProduct(file)) return std::nullopt;
  const std::uint8_t* footer = file.data() + (file.size() - kFooterSize);
  std::size_t offset = 0;
  for (std::size_t i = 4; i-- > 0;) offset = (offset << 8) | footer[i];
  if (file.size() - offset < kDateField + kDateSize) return std::nullopt;
  return ByteRange{offset + kDateField, kDateSize};
}

}  // namespace zorel
