#pragma once

#include "engine/convert.h"
#include "engine/pixels/raster.h"

namespace zorel {

// A picture checked as it is, without converting it: a product whose map is
// not at hand (ours or another tool's), or any map. Every reader's reads are
// held against the picture's own up-close surface (surface_check.h). No
// product is made: Result::product stays empty, and Result::reason says why
// the picture could not be read. With Checks::pictures the picture is both
// Result::mapPicture and Result::productPicture. Never throws.
Result CheckAsIs(const Input& input, const Checks& checks = {});

// The readers' findings and verdict of `picture` as it is, into `result`.
void CheckPictureAsIs(const Raster& picture, Result& result);

}  // namespace zorel
