/*
 * Converts files for the page under one set of choices and reports failures as values. MakeSetup
 * turns the page's options and stamp into a Conversion and wraps it in a Setup, whose methods are
 * const and leave that Conversion as it was, so one Setup serves many files. Convert runs the
 * engine and lets AddProduct attach the bytes and pictures; CloseUp converts again with its own
 * checks, and Preview draws the stamp alone.
 */
#include "web/binding/setup.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/formats/limits.h"
#include "engine/formats/tga_header.h"
#include "engine/pixels/raster.h"
#include "engine/result_json.h"
#include "engine/vertex_marks.h"
#include "web/binding/close_up.h"
#include "web/binding/date_js.h"
#include "web/binding/js_bytes.h"
#include "web/binding/kept_pictures.h"
#include "web/binding/options_js.h"
#include "web/binding/product_js.h"
#include "web/binding/thumbnails.h"

namespace zorel::web {

using emscripten::val;

namespace {

constexpr int kPreviewSide = 128;
constexpr char kOutOfMemory[] = "out of memory";

}  // namespace

Setup::Setup(Conversion conversion) : conversion_(std::move(conversion)) {}

val Setup::Convert(const std::string& name, const val& bytes, const val& date) const {
  val answer = val::object();
  Result converted;
  TgaDate written;
  std::string dateError;
  // The date is tested first, so a bad date is the reason given even when the file is too large as
  // well. The length is compared as a double, so a huge one is not cut to 32 bits before the test.
  if (!DateOf(date, written, dateError)) {
    converted.reason = dateError;
    converted.cause = FailureCause::kSettings;
  } else if (bytes["length"].as<double>() > static_cast<double>(kMaxInputBytes)) {
    // Refused before a byte is copied in, as the file layer refuses such a file.
    converted.reason = kInputTooLarge;
    converted.cause = FailureCause::kFile;
  } else {
    try {
      const std::vector<std::uint8_t> input = BytesOf(bytes);
      // Qualified, because the plain name would find Setup::Convert here.
      converted = zorel::Convert(Input(name, input), conversion_, nullptr, written);
      if (converted.Converted()) AddProduct(converted, answer);
    } catch (const std::bad_alloc&) {
      // Memory may run out inside AddProduct, with some keys already set. Both objects start
      // afresh, so the page gets a reason and no half-filled product.
      answer = val::object();
      converted = Result();
      converted.reason = kOutOfMemory;
    }
  }
  // Reached on every path above, so "json" is there for a failure too.
  answer.set("json", ResultJson(converted, name));
  return answer;
}

// Takes `converted` as non-const because it drops the alpha and moves both pictures out.
void Setup::AddProduct(Result& converted, val& answer) const {
  answer.set("bytes", ToJs(converted.tga));
  answer.set("dateBytes", DateBytesJs(converted.tga));
  // The size a person is shown, read from the product as any reader would.
  if (const auto header = ParseTgaHeader(converted.tga)) {
    answer.set("width", header->width);
    answer.set("height", header->height);
  }
  if (!conversion_.checks.pictures || !converted.mapPicture || !converted.productPicture) return;
  // Must come before DropAlpha and the moves below: the thumbnails read the pictures and the
  // product's transparency.
  answer.set("pictures", PicturesOf(converted));
  // Kept for the product's 3-D preview, which then decodes nothing; its
  // surfaces need the colours alone.
  converted.productPicture->DropAlpha();
  // Both pictures are given away here, so later code must not read them from `converted`.
  const int kept = PictureKeeper::Instance().Keep(std::move(*converted.mapPicture),
                                                  std::move(*converted.productPicture));
  // An id of 0 means nothing was kept, and the key is left out.
  if (kept != 0) answer.set("kept", kept);
}

val Setup::CloseUp(const std::string& name, const val& bytes) const {
  val answer = val::object();
  try {
    // A copy, so the changed checks do not reach later calls of Convert.
    Conversion conversion = conversion_;
    conversion.checks.lod = false;
    conversion.checks.pictures = true;
    const std::vector<std::uint8_t> input = BytesOf(bytes);
    const Result converted = zorel::Convert(Input(name, input), conversion);
    if (!converted.Converted()) {
      answer.set("reason", converted.reason);
      return answer;
    }
    return CloseUpOf(converted);
  } catch (const std::bad_alloc&) {
    answer = val::object();
    answer.set("reason", kOutOfMemory);
  }
  return answer;
}

val Setup::Preview() const {
  val result = val::object();
  try {
    const Raster picture = StampPreview(*conversion_.stamp, conversion_.options, kPreviewSide);
    // Four bytes a pixel: 128 * 128 * 4 = 65536.
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPreviewSide) * kPreviewSide * 4);
    std::size_t at = 0;
    for (int y = 0; y < kPreviewSide; ++y) {
      const std::uint8_t* row = picture.Row(y);
      // The source moves on by the raster's own pixel size while `at` moves by 4. Pixel (1, 2) is
      // written from byte (2 * 128 + 1) * 4 = 1028.
      for (int x = 0; x < kPreviewSide; ++x, row += Raster::kBytesPerPixel) {
        rgba[at++] = row[0];
        rgba[at++] = row[1];
        rgba[at++] = row[2];
        // The preview is opaque throughout.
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
    // With null or undefined the vector stays empty and goes to MakeConversion like that.
    if (!stampBytes.isNull() && !stampBytes.isUndefined()) stamp = BytesOf(stampBytes);
    Conversion conversion = MakeConversion(chosen, stampName, stamp);
    // Without wasm threads the resample runs on the worker's own thread.
    conversion.threads = 1;
    // Reading a property of null or undefined would throw in JavaScript, so each lookup below
    // tests `given` first. Without options, the lod and pictures checks are off and
    // lossyUploadWithinBox is on.
    const bool given = !options.isNull() && !options.isUndefined();
    conversion.checks.lod = given && options["lodCheck"].as<bool>();
    // A batch asks for verdicts: the lossy upload within 128 x 128 decides
    // none and would be most of each line's time.
    conversion.checks.lossyUploadWithinBox =
        !(given && !options["verdictsOnly"].isUndefined() && options["verdictsOnly"].as<bool>());
    // The results' pictures come from the same pass as the product.
    conversion.checks.pictures = given && options["pictures"].as<bool>();
    // Read before the next line moves `conversion` away. These are the options as MakeConversion
    // left them, which may differ from `chosen`.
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
