#include "engine/product/product_mark.h"

#include <cstddef>
#include <cstring>

namespace zorel {

namespace {

constexpr std::size_t kFooterSize = 26;
constexpr std::size_t kAuthorField = 41;  // after the area's 2-byte size
constexpr char kSignature[] = "TRUEVISION-XFILE.";

}  // namespace

bool IsProtectedProduct(std::span<const std::uint8_t> file) {
  const std::size_t size = file.size();
  if (size < kFooterSize) return false;
  const std::uint8_t* footer = file.data() + (size - kFooterSize);
  if (std::memcmp(&footer[8], kSignature, sizeof kSignature) != 0) return false;
  std::size_t offset = 0;
  for (std::size_t i = 4; i-- > 0;) offset = (offset << 8) | footer[i];
  if (offset == 0 || offset > size || size - offset < 2 + kAuthorField) return false;
  const std::uint8_t* author = file.data() + offset + 2;
  const std::size_t length = std::strlen(kProductAuthor);
  return std::memcmp(author, kProductAuthor, length) == 0 && author[length] == '\0';
}

}  // namespace zorel
