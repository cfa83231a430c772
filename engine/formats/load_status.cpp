/*
 * Words the messages for a picture whose file ran out of rows; PartialPicture puts both into a
 * status that still counts as a picture, so Ok() stays true.
 */
#include "engine/formats/load_status.h"

namespace zorel {

std::string PictureEndsEarly(int rowsDecoded, int height, bool fromTop) {
  return "the picture ends early (rows " + std::to_string(rowsDecoded) + " of " +
         std::to_string(height) + " decoded); its shape " + (fromTop ? "below" : "above") +
         " is invented";
}

std::string InventedShape(int rowsDecoded, int height, bool fromTop, bool blurred) {
  // Bottom-up files fill the lowest rows first: with 40 of 64 decoded, rows 25 to 64 are real, and
  // 64 - 40 + 1 gives 25.
  const std::string where = fromTop ? "below row " + std::to_string(rowsDecoded)
                                    : "above row " + std::to_string(height - rowsDecoded + 1);
  return "the shape " + where + " is " + (blurred ? "blurred or invented" : "invented");
}

LoadStatus PartialPicture(int rowsDecoded, int height, bool fromTop) {
  LoadStatus status = LoadStatus::Picture();
  status.invented = PictureEndsEarly(rowsDecoded, height, fromTop);
  status.inventedShape = InventedShape(rowsDecoded, height, fromTop);
  return status;
}

}  // namespace zorel
