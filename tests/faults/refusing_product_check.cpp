// A fault seam: linked into a test program, this definition takes the place
// of the core's product check, which then refuses every product it is shown.
// The program itself carries no switch for it.

#include "base/error.h"
#include "engine/readers/product_check.h"

namespace zorel {

void CheckProductBytes(std::span<const std::uint8_t> tga, const SculptGrid& source,
                       const std::string& product) {
  (void)tga;
  (void)source;
  throw Error("the product " + product + " does not give back the map's vertex grid");
}

}  // namespace zorel
