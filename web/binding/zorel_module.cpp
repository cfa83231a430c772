// The engine as the page's converter worker sees it (embind): what the page
// asks of the engine's rules (options, names, dates, extensions) and the
// Setup that converts. Each job is a file of its own beside this one.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/convert.h"
#include "engine/formats/image_format.h"
#include "engine/formats/limits.h"
#include "engine/formats/side_files.h"
#include "engine/product/product_name.h"
#include "engine/product/sculpt_grid.h"
#include "engine/readers/upload.h"
#include "web/binding/date_js.h"
#include "web/binding/options_js.h"
#include "web/binding/setup.h"

namespace zorel::web {

namespace {

using emscripten::val;

// A product's name split as the engine numbers it: before and from its last ".".
void SplitName(const std::string& name, std::string& stem, std::string& ext) {
  const std::size_t dot = name.find_last_of('.');
  stem = dot == std::string::npos ? name : name.substr(0, dot);
  ext = dot == std::string::npos ? std::string() : name.substr(dot);
}

std::string UniqueName(const std::string& stem, const std::string& ext, const val& taken) {
  return UniqueProductName(stem, ext,
                           [&taken](const std::string& name) { return taken(name).as<bool>(); });
}

// The names the engine tries for product `name` in turn, `count` of them
// from the `from`th (0: the name itself), for a page that asks whether a
// name is free asynchronously or in a set of its own.
val ProductNames(const std::string& name, double from, int count) {
  std::string stem;
  std::string ext;
  SplitName(name, stem, ext);
  val names = val::array();
  for (int i = 0; i < count; ++i) {
    const auto n = static_cast<std::uint64_t>(from) + static_cast<std::uint64_t>(i);
    names.call<void>("push", NumberedProductName(stem, ext, n));
  }
  return names;
}

val ListOf(const std::vector<std::string_view>& words) {
  val list = val::array();
  for (const std::string_view word : words) list.call<void>("push", std::string(word));
  return list;
}

// Every extension a reader takes, lower case without the ".".
val PictureExtensionList() {
  return ListOf(PictureExtensions());
}

// The extensions the stamp picture is picked by.
val StampExtensionList() {
  return ListOf(StampExtensions());
}

// A file in a folder or a zip the system keeps beside the user's.
bool SystemSideFile(const std::string& path) {
  return IsSystemSideFile(path);
}

std::string SupportedSizes() {
  return SupportedSculptSizes();
}

std::string Version() {
  return ZOREL_VERSION;
}

double MaxInputBytes() {
  return static_cast<double>(kMaxInputBytes);
}

std::string TooLargeReason() {
  return kInputTooLarge;
}

std::string LosslessUploadAdvice() {
  return kLosslessUploadAdvice;
}

}  // namespace

}  // namespace zorel::web

EMSCRIPTEN_BINDINGS(zorel) {
  using namespace zorel::web;
  emscripten::class_<Setup>("Setup")
      .function("convert", &Setup::Convert)
      .function("preview", &Setup::Preview)
      .function("closeUp", &Setup::CloseUp);
  emscripten::function("makeSetup", &MakeSetup);
  emscripten::function("choices", &Choices);
  emscripten::function("normalize", &Normalize);
  emscripten::function("inRangeTable", &InRangeTable);
  emscripten::function("uniqueName", &UniqueName);
  emscripten::function("productNames", &ProductNames);
  emscripten::function("dateError", &DateError);
  emscripten::function("pictureExtensions", &PictureExtensionList);
  emscripten::function("stampExtensions", &StampExtensionList);
  emscripten::function("version", &Version);
  emscripten::function("isSystemSideFile", &SystemSideFile);
  emscripten::function("supportedSizes", &SupportedSizes);
  emscripten::function("maxInputBytes", &MaxInputBytes);
  emscripten::function("tooLargeReason", &TooLargeReason);
  emscripten::function("remedies", &Remedies);
  emscripten::function("losslessUploadAdvice", &LosslessUploadAdvice);
}
