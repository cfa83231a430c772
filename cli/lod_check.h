#pragma once

#include <string>
#include <vector>

namespace zorel::cli {

// What --check-lod found for one product.
struct LodCheck {
  std::vector<std::string> lines;  // one per LOD
  std::vector<int> stampLods;      // the LODs at which a stamp pixel is read
  std::string error;               // why the check could not be made
};

// Reads the product and the map it was made from and compares what the
// viewer reads from them at every LOD and stitch type.
LodCheck CheckLod(const std::string& input, const std::string& product);

}  // namespace zorel::cli
