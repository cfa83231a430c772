#pragma once

// The small pictures of a result's line, from the conversion that made it.
#include <emscripten/val.h>

#include "engine/convert.h"

namespace zorel::web {

// {map, product}: each {width, height, rgba: Uint8ClampedArray}, at most 128
// pixels on its longer side; the product's with `hasAlpha`.
emscripten::val PicturesOf(const Result& converted);

}  // namespace zorel::web
