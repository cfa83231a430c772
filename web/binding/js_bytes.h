#pragma once

// Bytes between JavaScript's typed arrays and wasm memory, for the bindings.
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zorel::web {

// A copy of a JavaScript Uint8Array in wasm memory.
inline std::vector<std::uint8_t> BytesOf(const emscripten::val& array) {
  const auto size = array["length"].as<std::size_t>();
  std::vector<std::uint8_t> bytes(size);
  emscripten::val(emscripten::typed_memory_view(size, bytes.data())).call<void>("set", array);
  return bytes;
}

// A new JavaScript typed array (Uint8Array, Float32Array ...) with a copy of `items`.
template <typename T>
emscripten::val ToJs(std::span<const T> items, const char* arrayType) {
  emscripten::val array = emscripten::val::global(arrayType).new_(items.size());
  array.call<void>("set",
                   emscripten::val(emscripten::typed_memory_view(items.size(), items.data())));
  return array;
}

inline emscripten::val ToJs(std::span<const std::uint8_t> bytes) {
  return ToJs(bytes, "Uint8Array");
}

}  // namespace zorel::web
