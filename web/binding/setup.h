#pragma once

// A Setup holds a Conversion for the page's choices: it converts bytes in
// memory and draws the setup dialog's preview. Errors never cross into
// JavaScript as exceptions; they come back as {reason} or {error}.
#include <emscripten/val.h>

#include <string>

#include "engine/convert.h"

namespace zorel::web {

class Setup {
 public:
  explicit Setup(Conversion conversion);

  // {product, bytes, damage?, notices?} and, with the readers' check, {lod}
  // from the same conversion; or {reason}, also for a date it cannot write.
  emscripten::val Convert(const std::string& name, const emscripten::val& bytes,
                          const emscripten::val& date) const;

  // The setup dialog's preview of the stamp, as RGBA.
  emscripten::val Preview() const;

 private:
  Conversion conversion_;
};

// {setup, options} for the page's options object ({size, method, keepLod,
// lodCheck, pictures ...}; `options` as the engine brought them into range),
// or {error} for an option word it does not know or a stamp picture it cannot
// read.
emscripten::val MakeSetup(const emscripten::val& options, const std::string& stampName,
                          const emscripten::val& stampBytes);

}  // namespace zorel::web
