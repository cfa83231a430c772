#pragma once

// The map and the product at their own size, for the page's large view.
#include <emscripten/val.h>

#include "engine/convert.h"

namespace zorel::web {

// {map, product}: each {width, height, rgba: Uint8ClampedArray, vertices:
// Int32Array of x, y per vertex pixel, empty for a size no reader takes};
// the product's with `hasAlpha`. From a conversion made with its pictures.
emscripten::val CloseUpOf(const Result& converted);

}  // namespace zorel::web
