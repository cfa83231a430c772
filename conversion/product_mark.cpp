/*
 * Tells from a file's last 26 bytes, and the area they point to, whether the file carries this
 * program's author name; a failed read or a missing piece gives false.
 */
#include "conversion/product_mark.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace zorel {

namespace {

constexpr std::size_t kFooterSize = 26;
constexpr std::size_t kAuthorField = 41;  // after the area's 2-byte size
constexpr char kSignature[] = "TRUEVISION-XFILE.";

}  // namespace

bool IsProtectedProduct(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kFooterSize)) return false;
  std::array<std::uint8_t, kFooterSize> footer{};
  in.seekg(size - static_cast<std::streamoff>(kFooterSize));
  in.read(reinterpret_cast<char*>(footer.data()), footer.size());
  // The signature is compared with its closing zero: 18 bytes from index 8 end exactly at the
  // footer's 26.
  if (!in || std::memcmp(&footer[8], kSignature, sizeof kSignature) != 0) return false;
  std::uint32_t offset = 0;
  for (int i = 3; i >= 0; --i) offset = (offset << 8) | footer[static_cast<std::size_t>(i)];
  // Zero means no area. At offset 100 the file must hold at least 143 bytes.
  if (offset == 0 ||
      static_cast<std::streamoff>(offset) + 2 + static_cast<std::streamoff>(kAuthorField) > size) {
    return false;
  }
  std::array<char, 2 + kAuthorField> area{};
  in.seekg(offset);
  in.read(area.data(), area.size());
  if (!in) return false;
  const std::size_t length = std::strlen(kProductAuthor);
  // The zero after the name rejects a longer author that merely starts the same.
  return std::memcmp(&area[2], kProductAuthor, length) == 0 && area[2 + length] == '\0';
}

}  // namespace zorel
