#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zorel {

// Every product is a TGA.
inline constexpr char kProductExtension[] = ".tga";

// The folder part of `path` up to and including its last "/"; empty when it
// has none.
std::string FolderOf(const std::string& path);
// The part of `path` after its last "/".
std::string FileNameOf(const std::string& path);

// The product's name without folder and extension, before any numbering:
// the input's file name without its extension, then "_Protected"
// ("maps/dome.png" -> "dome_Protected", "map.old.png" -> "map.old_Protected").
std::string ProductStem(const std::string& input);
// ProductStem + ".tga".
std::string ProductName(const std::string& input);

// stem + ext when `taken` says that name is free, else the first free
// numbered name: stem + "_" + a counter of at least three digits + ext. A
// stem that already ends in such a counter ("scan_007") counts on from it.
// The name UniqueProductName tries `n`th: stem + ext for 0, then the
// numbered names in turn. Front ends that ask whether a name is free
// asynchronously walk these.
std::string NumberedProductName(const std::string& stem, const std::string& ext, std::uint64_t n);

std::string UniqueProductName(const std::string& stem, const std::string& ext,
                              const std::function<bool(const std::string&)>& taken);

}  // namespace zorel
