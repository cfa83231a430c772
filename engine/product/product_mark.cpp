/*
 * Recognises a product by the author text in its TGA extension area and compares two products with
 * their dates left out. The footer at the end of the file leads to the area, and the author check
 * must pass before the date's position is worked out, since an offset of 0 means there is no area.
 */
#include "engine/product/product_mark.h"

#include <algorithm>
#include <cstring>

namespace zorel {

namespace {

constexpr std::size_t kFooterSize = 26;
constexpr std::size_t kAuthorField = 41;  // after the area's 2-byte size
// The closing zero counts: 18 bytes from footer byte 8 end exactly at byte 26.
constexpr char kSignature[] = "TRUEVISION-XFILE.";
// The date and time: six 16-bit fields, 367 bytes into the extension area.
constexpr std::size_t kDateField = 367;
constexpr std::size_t kDateSize = 12;

// The extension area's offset in a TGA 2.0 file, or 0 when it has none.
std::size_t ExtensionOffset(std::span<const std::uint8_t> file) {
  const std::size_t size = file.size();
  if (size < kFooterSize) return 0;
  const std::uint8_t* footer = file.data() + (size - kFooterSize);
  if (std::memcmp(&footer[8], kSignature, sizeof kSignature) != 0) return 0;
  std::size_t offset = 0;
  // Lowest byte first: 2C 01 00 00 gives 300.
  for (std::size_t i = 4; i-- > 0;) offset = (offset << 8) | footer[i];
  // Refusing an offset past the end keeps the callers' size - offset from wrapping around.
  return offset > size ? 0 : offset;
}

}  // namespace

bool IsProtectedProduct(std::span<const std::uint8_t> file) {
  const std::size_t offset = ExtensionOffset(file);
  if (offset == 0 || file.size() - offset < 2 + kAuthorField) return false;
  const std::uint8_t* author = file.data() + offset + 2;
  const std::size_t length = std::strlen(kProductAuthor);
  // The zero after the name rejects a longer author that merely begins with it.
  return std::memcmp(author, kProductAuthor, length) == 0 && author[length] == '\0';
}

std::optional<ByteRange> ProductDateField(std::span<const std::uint8_t> file) {
  if (!IsProtectedProduct(file)) return std::nullopt;
  const std::size_t at = ExtensionOffset(file) + kDateField;
  // The date has to end before the footer begins.
  if (file.size() - kFooterSize < at + kDateSize) return std::nullopt;
  return ByteRange{at, kDateSize};
}

bool SameProduct(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  // The std::equal calls below take no end for b, so the sizes must match first.
  if (a.size() != b.size()) return false;
  const std::optional<ByteRange> dateA = ProductDateField(a);
  const std::optional<ByteRange> dateB = ProductDateField(b);
  if (!dateA || !dateB || dateA->offset != dateB->offset) {
    return std::equal(a.begin(), a.end(), b.begin());
  }
  // With the area at 1000, bytes 1367 to 1378 are skipped and comparing resumes at 1379.
  const std::size_t end = dateA->offset + dateA->size;
  return std::equal(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(dateA->offset), b.begin()) &&
         std::equal(a.begin() + static_cast<std::ptrdiff_t>(end), a.end(),
                    b.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace zorel
