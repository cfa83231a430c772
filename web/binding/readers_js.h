#pragma once

// What every reader makes of a product, as zorel.convert's `lod` gives it.
#include <emscripten/val.h>

#include "engine/convert.h"

namespace zorel::web {

// The engine's figures and its words (zorel-cli --check's), never worked out
// again in JavaScript; {error} too when a reader could not be checked.
emscripten::val ReadersOf(const Result& converted);

}  // namespace zorel::web
