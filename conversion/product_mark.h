#pragma once

#include <string>

namespace zorel {

// The author every product names in its TGA extension area.
inline constexpr char kProductAuthor[] = "MERODIN WORKS Ver.4.0";

// True when the file at `path` is a TGA whose extension area names our
// author: a product of ours, which protecting again would only nest.
bool IsProtectedProduct(const std::string& path);

}  // namespace zorel
