// A picture checked as it is, nothing converted: the page's "Check".
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/formats/limits.h"
#include "engine/result_json.h"
#include "web/binding/js_bytes.h"

namespace zorel::web {

namespace {

using emscripten::val;

// {reason} when the picture cannot be read; else {json}: the engine's
// ResultJson of it, as zorel-cli --check-only --json gives it.
val CheckAsIsJs(const std::string& name, const val& bytes) {
  val result = val::object();
  if (bytes["length"].as<double>() > static_cast<double>(kMaxInputBytes)) {
    result.set("reason", kInputTooLarge);
    return result;
  }
  try {
    const std::vector<std::uint8_t> input = BytesOf(bytes);
    const Result checked = CheckAsIs(Input(name, input));
    if (!checked.Converted()) {
      result.set("reason", checked.reason);
      return result;
    }
    result.set("json", ResultJson(checked, name));
  } catch (const std::bad_alloc&) {
    result = val::object();
    result.set("reason", "out of memory");
  }
  return result;
}

}  // namespace

}  // namespace zorel::web

EMSCRIPTEN_BINDINGS(zorel_check) {
  emscripten::function("checkAsIs", &zorel::web::CheckAsIsJs);
}
