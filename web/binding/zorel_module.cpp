#include <emscripten/bind.h>

#include <string>

namespace {
std::string Version() {
  return ZOREL_VERSION;
}
}  // namespace

EMSCRIPTEN_BINDINGS(zorel) {
  emscripten::function("version", &Version);
}
