#pragma once

#include <QImage>

#include "engine/pixels/raster.h"

namespace zorel::ui {

// A copy of the raster's pixels for painting (RGB888); a null image for an
// empty raster.
QImage ToQImage(const Raster& raster);

}  // namespace zorel::ui
