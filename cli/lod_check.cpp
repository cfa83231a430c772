/*
 * Loads both pictures, runs the engine's comparison and turns it into report lines and a list of
 * LODs with stamp reads. A picture that cannot be loaded, or a standard exception, comes back in
 * `error` instead of leaving CheckLod.
 */
#include "cli/lod_check.h"

#include <exception>

#include "conversion/lod_compare.h"
#include "imagefiles/image_loader.h"

namespace zorel::cli {

namespace {

// Empty when `path` gave a picture, else why not.
std::string Load(const std::string& path, Raster& picture) {
  const LoadStatus status = LoadPicture(path, picture);
  if (status.raised || picture.Empty()) {
    return "cannot read " + (status.detail.empty() ? path : DescribeLoad(path, status));
  }
  return {};
}

}  // namespace

LodCheck CheckLod(const std::string& input, const std::string& product) {
  LodCheck check;
  try {
    Raster source, made;
    check.error = Load(input, source);
    if (check.error.empty()) check.error = Load(product, made);
    if (!check.error.empty()) return check;
    const LodComparison comparison = CompareLods(made, source);
    check.lines = LodReportLines(comparison);
    for (std::size_t n = 0; n < comparison.lods.size(); ++n) {
      // LODs are numbered from 1: stamp reads at positions 0 and 2 give 1 and 3.
      if (comparison.lods[n].stampReads > 0) check.stampLods.push_back(static_cast<int>(n) + 1);
    }
  } catch (const std::exception& e) {
    check.error = e.what();
  }
  return check;
}

}  // namespace zorel::cli
