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

  // {json, bytes?, dateBytes?, width?, height?, pictures?, kept?}: `json` the
  // result as zorel-cli --json writes a product (with the readers' findings
  // when they were checked), or {input, reason} when there is none, also for
  // a date it cannot write; the product's bytes, where its date lies in them
  // and its size; with the pictures asked for, their thumbnails and the id
  // the map and the product are kept by for the 3-D preview.
  emscripten::val Convert(const std::string& name, const emscripten::val& bytes,
                          const emscripten::val& date) const;

  // {map, product} at their own size with their vertex pixels (CloseUpOf),
  // the file converted again as it was; {reason} when it gives no product.
  emscripten::val CloseUp(const std::string& name, const emscripten::val& bytes) const;

  // The setup dialog's preview of the stamp, as RGBA.
  emscripten::val Preview() const;

 private:
  // The product's bytes, pictures and kept id of a converted `converted`.
  void AddProduct(Result& converted, emscripten::val& answer) const;

  Conversion conversion_;
};

// {setup, options} for the page's options object (each option of
// OptionTable() by name, lodCheck, pictures; `options` as the engine brought
// them into range),
// or {error} for an option word it does not know or a stamp picture it cannot
// read.
emscripten::val MakeSetup(const emscripten::val& options, const std::string& stampName,
                          const emscripten::val& stampBytes);

}  // namespace zorel::web
