#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/formats/load_status.h"
#include "engine/formats/picture_kind.h"
#include "engine/formats/readers.h"
#include "engine/pixels/raster.h"

namespace zorel {

// Decodes a file's bytes held in memory with the reader that `name`'s
// extension (a file name or a path) selects. `raster` becomes a 32-bit raster
// of the picture, or 0 x 0 when the file gives none; on an error
// (status.raised) it is left untouched. Touches no file.
LoadStatus DecodePicture(const std::string& name, std::span<const std::uint8_t> bytes,
                         Raster& raster);
// The same, saying what the content looks like by `ends` (the file's first
// and last bytes, taken before `progress` lets any go) when it is not what
// the name says.
LoadStatus DecodePicture(const std::string& name, std::span<const std::uint8_t> bytes,
                         Raster& raster, const FileEnds& ends, const ReadProgress& progress);

}  // namespace zorel
