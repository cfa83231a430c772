#include "web/binding/setup.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/formats/limits.h"
#include "engine/pixels/raster.h"
#include "engine/vertex_marks.h"
#include "web/binding/date_js.h"
#include "web/binding/js_bytes.h"
#include "web/binding/kept_pictures.h"
#include "web/binding/options_js.h"
#include "web/binding/readers_js.h"
#include "web/binding/thumbnails.h"

namespace zorel::web {

using emscripten::val;

namespace {

constexpr int kPreviewSide = 128;
constexpr char kOutOfMemory[] = "out of memory";

}  // namespace

Setup::Setup(Conversion conversion) : conversion_(std::move(conversion)) {}

val Setup::Convert(const std::string& name, const val& bytes, const val& date) const {
  val result = val::object();
  TgaDate written;
  std::string dateError;
  if (!DateOf(date, written, dateError)) {
    result.set("reason", dateError);
    return result;
  }
  // Refused before a byte is copied in, as the file layer refuses such a file.
  if (bytes["length"].as<double>() > static_cast<double>(kMaxInputBytes)) {
    result.set("reason", kInputTooLarge);
    return result;
  }
  try {
    const std::vector<std::uint8_t> input = BytesOf(bytes);
    Input in;
    in.name = name;
    in.bytes = input;
    Result converted = zorel::Convert(in, conversion_, nullptr, written);
    if (!converted.Converted()) {
      result.set("reason", converted.reason);
      return result;
    }
    result.set("product", converted.product);
    result.set("bytes", ToJs(converted.tga));
    // Converted, but from a file that holds less than its header promises.
    if (!converted.damage.empty()) result.set("damage", converted.damage);
    if (!converted.notices.empty()) {
      val notices = val::array();
      for (const std::string& notice : converted.notices) notices.call<void>("push", notice);
      result.set("notices", notices);
    }
    if (conversion_.checks.lod) result.set("lod", ReadersOf(converted));
    if (conversion_.checks.pictures && converted.mapPicture && converted.productPicture) {
      result.set("pictures", PicturesOf(converted));
      // Kept for the product's 3-D preview, which then decodes nothing.
      const int kept = PictureKeeper::Instance().Keep(std::move(*converted.mapPicture),
                                                      std::move(*converted.productPicture));
      if (kept != 0) result.set("kept", kept);
    }
  } catch (const std::bad_alloc&) {
    result = val::object();
    result.set("reason", kOutOfMemory);
  }
  return result;
}

val Setup::Preview() const {
  val result = val::object();
  try {
    const Raster picture = StampPreview(*conversion_.stamp, conversion_.options, kPreviewSide);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPreviewSide) * kPreviewSide * 4);
    std::size_t at = 0;
    for (int y = 0; y < kPreviewSide; ++y) {
      const std::uint8_t* row = picture.Row(y);
      for (int x = 0; x < kPreviewSide; ++x, row += Raster::kBytesPerPixel) {
        rgba[at++] = row[0];
        rgba[at++] = row[1];
        rgba[at++] = row[2];
        rgba[at++] = 255;
      }
    }
    result.set("width", kPreviewSide);
    result.set("height", kPreviewSide);
    result.set("rgba", ToJs(rgba));
  } catch (const std::bad_alloc&) {
    result.set("error", kOutOfMemory);
  }
  return result;
}

val MakeSetup(const val& options, const std::string& stampName, const val& stampBytes) {
  val result = val::object();
  try {
    Options chosen;
    std::string error;
    if (!OptionsOf(options, chosen, error)) {
      result.set("error", error);
      return result;
    }
    std::vector<std::uint8_t> stamp;
    if (!stampBytes.isNull() && !stampBytes.isUndefined()) stamp = BytesOf(stampBytes);
    Conversion conversion = MakeConversion(chosen, stampName, stamp);
    // Without wasm threads the resample runs on the worker's own thread.
    conversion.threads = 1;
    const bool given = !options.isNull() && !options.isUndefined();
    conversion.checks.lod = given && options["lodCheck"].as<bool>();
    // The results' pictures come from the same pass as the product.
    conversion.checks.pictures = given && options["pictures"].as<bool>();
    result.set("options", JsOf(conversion.options));
    result.set("setup", Setup(std::move(conversion)));
  } catch (const Error& e) {
    result.set("error", std::string(e.what()));
  } catch (const std::bad_alloc&) {
    result.set("error", kOutOfMemory);
  }
  return result;
}

}  // namespace zorel::web
