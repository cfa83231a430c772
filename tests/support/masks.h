#pragma once

#include "engine/product/mask.h"

namespace zorel::testing {

// A "Mesh transparent" stamp of one colour: every stamp pixel of a product
// then shows as that colour.
inline ProtectionMask ColourMask(int side, Color colour) {
  ProtectionMask mask;
  mask.colour = true;
  mask.picture.Reset(side, side);
  mask.picture.FillRect(0, 0, side, side, colour);
  return mask;
}

}  // namespace zorel::testing
