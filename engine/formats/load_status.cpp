#include "engine/formats/load_status.h"

#include <utility>

namespace zorel {

std::string PictureEndsEarly(int rowsDecoded, int height, bool fromTop) {
  return "the picture ends early (rows " + std::to_string(rowsDecoded) + " of " +
         std::to_string(height) + " decoded); its shape " + (fromTop ? "below" : "above") +
         " is invented";
}

LoadStatus PartialPicture(std::string invented) {
  LoadStatus status = LoadStatus::Picture();
  status.invented = std::move(invented);
  return status;
}

}  // namespace zorel
