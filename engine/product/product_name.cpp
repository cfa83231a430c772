/*
 * Builds the names products are stored under, from an input path to a free file name. ProductStem
 * strips folder and extension and adds the suffix. UniqueProductName then walks the candidates of
 * NumberedProductName until the caller's test accepts one. Nothing here touches the disk or keeps
 * state.
 */
#include "engine/product/product_name.h"

#include <cstdint>

namespace zorel {

namespace {

// The counter a name already ends in ("scan_007" -> 7), or 0 when it carries
// none: "_" and three ASCII digits, worth at least 1.
std::uint64_t TrailingNumber(const std::string& name) {
  const std::size_t n = name.size();
  // Five characters at least, so that something is left in front of the counter: "_007" alone
  // counts as a plain name.
  if (n < 5 || name[n - 4] != '_') return 0;
  std::uint64_t k = 0;
  for (std::size_t i = n - 3; i < n; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    k = k * 10 + static_cast<std::uint64_t>(name[i] - '0');
  }
  return k;
}

std::string Counter(std::uint64_t k) {
  std::string digits = std::to_string(k);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path) {
  return path.substr(FolderOf(path).size());
}

std::string ProductStem(const std::string& input) {
  const std::string name = FileNameOf(input);
  // Without a dot find_last_of gives npos, and substr then keeps the whole name.
  return name.substr(0, name.find_last_of('.')) + "_Protected";
}

std::string ProductName(const std::string& input) {
  return ProductStem(input) + kProductExtension;
}

std::string NumberedProductName(const std::string& stem, const std::string& ext, std::uint64_t n) {
  if (n == 0) return stem + ext;
  const std::uint64_t carried = TrailingNumber(stem);
  // The old counter is cut off before the new one goes on: "scan_007" with n = 2 gives "scan_009",
  // not "scan_007_002".
  const std::string base = carried != 0 ? stem.substr(0, stem.size() - 4) : stem;
  return base + "_" + Counter(carried + n) + ext;
}

std::string UniqueProductName(const std::string& stem, const std::string& ext,
                              const std::function<bool(const std::string&)>& taken) {
  // The loop ends only when `taken` returns false.
  std::uint64_t n = 0;
  std::string candidate = NumberedProductName(stem, ext, n);
  while (taken(candidate)) candidate = NumberedProductName(stem, ext, ++n);
  return candidate;
}

}  // namespace zorel
