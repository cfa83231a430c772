/*
 * Answers the page's questions about a file's bytes over embind. IsProductJs and
 * ProductDateBytesJs first bring the JavaScript bytes into C++ with BytesOf, then ask the engine;
 * DateBytesJs takes bytes already in C++, so Setup::AddProduct can call it directly on a fresh
 * product.
 */
#include "web/binding/product_js.h"

#include <emscripten/bind.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/convert.h"
#include "engine/product/product_mark.h"
#include "web/binding/js_bytes.h"

namespace zorel::web {

using emscripten::val;

val DateBytesJs(std::span<const std::uint8_t> product) {
  const std::optional<ByteRange> date = ProductDateField(product);
  if (!date) return val::null();
  val range = val::object();
  // A double is JavaScript's own number type and holds whole numbers exactly up to 2^53.
  range.set("offset", static_cast<double>(date->offset));
  range.set("size", static_cast<double>(date->size));
  return range;
}

namespace {

bool IsProductJs(const val& bytes) {
  return IsProtectedProduct(BytesOf(bytes));
}

val ProductDateBytesJs(const val& bytes) {
  // The temporary from BytesOf lives until this whole expression ends, so the span stays valid
  // throughout the call.
  return DateBytesJs(BytesOf(bytes));
}

std::string AlreadyProduct() {
  return kAlreadyProduct;
}

}  // namespace

}  // namespace zorel::web

EMSCRIPTEN_BINDINGS(zorel_product) {
  emscripten::function("isProduct", &zorel::web::IsProductJs);
  emscripten::function("productDateBytes", &zorel::web::ProductDateBytesJs);
  emscripten::function("alreadyProduct", &zorel::web::AlreadyProduct);
}
