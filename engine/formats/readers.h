#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "engine/formats/load_status.h"
#include "engine/pixels/raster.h"

namespace zorel {

// Each reader decodes a whole file held in memory into `out` as 8-bit RGB,
// rows top-down. On a picture `out` takes its size and pixels (bit depth 24 or
// 32 as stored, no alpha plane: nothing downstream uses the file's alpha).
// On a rejection or an error `out` is left as it was. No reader reads past
// `data`, and none allocates before the size limits have been checked.
//
// As they go, the TGA and BMP readers tell `progress` (when set) how far into
// `data` they have come: they read nothing before that offset again, so
// whoever owns the bytes may let go of them. They tell it row by row for
// uncompressed rows, and not at all for run-length data.
using ReadProgress = std::function<void(std::size_t offset)>;

LoadStatus ReadTga(std::span<const std::uint8_t> data, Raster& out);
LoadStatus ReadTga(std::span<const std::uint8_t> data, Raster& out, const ReadProgress& progress);
LoadStatus ReadBmp(std::span<const std::uint8_t> data, Raster& out);
LoadStatus ReadBmp(std::span<const std::uint8_t> data, Raster& out, const ReadProgress& progress);
LoadStatus ReadPng(std::span<const std::uint8_t> data, Raster& out);
LoadStatus ReadJpeg(std::span<const std::uint8_t> data, Raster& out);

}  // namespace zorel
