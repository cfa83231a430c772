#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "imagefiles/load_status.h"
#include "imagefiles/raster.h"

namespace zorel {

// Reads the picture at `path` with the reader its extension selects.
// `raster` becomes a 32-bit raster of the picture, or 0 x 0 when the file
// gives no picture; on an error (status.raised) it is left untouched.
LoadStatus LoadPicture(const std::string& path, Raster& raster);

// The same for a file's bytes already in memory; `name` (a file name or a
// path) chooses the reader by its extension. Touches no file.
LoadStatus DecodePicture(const std::string& name, std::span<const std::uint8_t> bytes,
                         Raster& raster);

// The loader's plain contract: 0 with the picture (or a 0 x 0 raster when the
// file gives none), -1 when loading raised an error.
int LoadImageFile(const std::string& path, Raster& raster);

}  // namespace zorel
