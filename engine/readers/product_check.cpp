#include "engine/readers/product_check.h"

#include "base/error.h"
#include "engine/formats/image_loader.h"

namespace zorel {

// Alone in its file: a test that has to see a product refused links its own
// definition in place of this one.

void CheckProductBytes(std::span<const std::uint8_t> tga, const SculptGrid& source,
                       const std::string& product) {
  Raster back;
  SculptGrid grid;
  if (DecodePicture(product, tga, back).raised || ReadSculptGrid(back, grid) != 0) {
    throw Error("the product " + product + " does not read back as a sculpt map");
  }
  if (!SameGrid(grid, source)) {
    throw Error("the product " + product + " does not give back the map's vertex grid");
  }
}

}  // namespace zorel
