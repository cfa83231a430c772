/*
 * Copies a raster into a new QImage.
 */
#include "ui/raster_image.h"

#include <cstring>

namespace zorel::ui {

QImage ToQImage(const Raster& raster) {
  if (raster.Empty()) return {};
  QImage image(raster.Width(), raster.Height(), QImage::Format_RGB888);
  const auto rowBytes = static_cast<std::size_t>(raster.Width()) * Raster::kBytesPerPixel;
  for (int y = 0; y < raster.Height(); ++y) {
    // Row by row, since QImage pads scan lines to four bytes: 5 pixels take 15 bytes of 16.
    std::memcpy(image.scanLine(y), raster.Row(y), rowBytes);
  }
  return image;
}

}  // namespace zorel::ui
