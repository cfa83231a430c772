// The engine as the page's converter worker sees it (embind): the options'
// vocabulary and their range, and a Setup that holds a Conversion, converts
// bytes in memory and draws the setup dialog's preview. Errors never cross
// into JavaScript as exceptions; they come back as {reason} or {error}.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/convert.h"
#include "engine/formats/limits.h"
#include "engine/options.h"
#include "engine/pixels/raster.h"
#include "engine/product/product_name.h"
#include "engine/readers/lod_compare.h"
#include "engine/vertex_marks.h"
#include "web/binding/js_bytes.h"
#include "web/binding/kept_pictures.h"

namespace zorel::web {

namespace {

using emscripten::val;

constexpr int kPreviewSide = 128;
constexpr char kOutOfMemory[] = "out of memory";

constexpr std::array<const char*, 6> kDateParts = {"year", "month",  "day",
                                                   "hour", "minute", "second"};

int DaysOf(int year, int month) {
  static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return kDays[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
}

// `date` as [year, month, day, hour, minute, second] of whole numbers and a
// day that exists, or today when null; else false and why, in the words
// zorel.convert's own check gives (web/page/js/api.js).
bool DateOf(const val& date, TgaDate& out, std::string& error) {
  if (date.isNull() || date.isUndefined()) {
    out = TgaDate::Today();
    return true;
  }
  const std::string form = "date must be [year, month, day, hour, minute, second] of whole numbers";
  if (!val::global("Array").call<bool>("isArray", date)) {
    error = form;
    return false;
  }
  const int given = date["length"].as<int>();
  if (given != static_cast<int>(kDateParts.size())) {
    error = form + ": " + std::to_string(given) + " given";
    return false;
  }
  std::array<double, 6> parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const val part = date[i];
    if (!part.isNumber() || !val::global("Number").call<bool>("isInteger", part)) {
      error = form + ": the " + kDateParts[i] + " is not a whole number";
      return false;
    }
    parts[i] = part.as<double>();
  }
  std::array<std::array<int, 2>, 6> ranges = {
      {{1, 9999}, {1, 12}, {1, 31}, {0, 23}, {0, 59}, {0, 59}}};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // The year and the month are in range by the day's turn.
    if (i == 2) ranges[i][1] = DaysOf(static_cast<int>(parts[0]), static_cast<int>(parts[1]));
    if (parts[i] < ranges[i][0] || parts[i] > ranges[i][1]) {
      error = form + ": the " + kDateParts[i] + " " +
              val::global("String")(date[i]).as<std::string>() + " is not " +
              std::to_string(ranges[i][0]) + " to " + std::to_string(ranges[i][1]);
      return false;
    }
  }
  out = TgaDate{static_cast<int>(parts[0]), static_cast<int>(parts[1]), static_cast<int>(parts[2]),
                static_cast<int>(parts[3]), static_cast<int>(parts[4]), static_cast<int>(parts[5])};
  return true;
}

// An option whose words are "0" and "1" is a switch: true or false in JavaScript.
bool IsSwitch(const OptionInfo& info) {
  return info.choices.size() == 2 && info.choices[0].word == "0" && info.choices[1].word == "1";
}

// `js`'s value of each option the engine knows, set over the defaults: a word
// ("64"), or true or false for a switch. Options it leaves out keep their
// defaults; what is not an option (stamp, batch ...) is ignored.
bool OptionsOf(const val& js, Options& options, std::string& error) {
  if (js.isNull() || js.isUndefined()) return true;
  for (const OptionInfo& info : OptionTable()) {
    const val value = js[info.name];
    if (value.isNull() || value.isUndefined()) continue;
    const std::string word = value.isTrue()    ? "1"
                             : value.isFalse() ? "0"
                                               : val::global("String")(value).as<std::string>();
    if (!SetOption(options, info.name, word, error)) return false;
  }
  return true;
}

// {size: "64", method: "mesh", keepLod: true ...}: each option by its word.
val JsOf(const Options& options) {
  val js = val::object();
  for (const OptionInfo& info : OptionTable()) {
    const std::string word(WordOf(options, info.name));
    if (IsSwitch(info)) {
      js.set(info.name, word == "1");
    } else {
      js.set(info.name, word);
    }
  }
  return js;
}

val ArrayOf(const std::array<int, kStitchTypeCount>& numbers) {
  val array = val::array();
  for (const int n : numbers) array.call<void>("push", n);
  return array;
}

// The viewer's reads at each LOD against the map's, as `lod` gives them.
void SetComparison(val& js, const LodComparison& comparison) {
  val lods = val::array();
  for (const LodPointsOff& off : comparison.lods) {
    val lod = val::object();
    lod.set("points", off.points);
    lod.set("differing", off.differing);
    lod.set("largest", off.largest);
    lod.set("stampReads", off.stampReads);
    lod.set("differingByType", ArrayOf(off.differingByType));
    lod.set("stampReadsByType", ArrayOf(off.stampReadsByType));
    lods.call<void>("push", lod);
  }
  val lines = val::array();
  for (const std::string& line : LodReportLines(comparison)) lines.call<void>("push", line);
  js.set("lods", lods);
  js.set("lines", lines);
  js.set("readsStamp", comparison.ReadsStamp());
}

val PhysicsOf(const PhysicsPointsOff& physics) {
  val js = val::object();
  js.set("points", physics.points);
  js.set("differing", physics.differing);
  js.set("largest", physics.largest);
  js.set("productOff", physics.productOff);
  return js;
}

// What every reader makes of the product, as zorel.convert's `lod` gives it:
// the engine's figures and its words (zorel-cli --check's), never worked out
// again in JavaScript. {error} too when a reader could not be checked.
val ReadersOf(const Result& converted) {
  val js = val::object();
  if (converted.lod) SetComparison(js, *converted.lod);
  if (converted.physics) js.set("physics", PhysicsOf(*converted.physics));
  if (!converted.lod || !converted.physics) js.set("error", converted.lodError);
  val lines = val::array();
  for (const std::string& line : ReaderReportLines(converted.readers))
    lines.call<void>("push", line);
  js.set("readerLines", lines);
  js.set("verdict", converted.verdict.words);
  js.set("readersFail", converted.verdict.kind == VerdictKind::kShapeLost);
  js.set("storedLossy", converted.StoredLossy());
  return js;
}

constexpr int kThumbSide = 128;

// The side of a thumbnail of `length` pixels when the longer side is `longer`.
int ThumbLength(int length, int longer) {
  if (longer <= kThumbSide) return length;
  return std::max(
      1, static_cast<int>((static_cast<long long>(length) * kThumbSide + longer / 2) / longer));
}

// The most pixels a thumbnail pixel averages along each side: every pixel of
// a picture up to 1024 on its longer side, evenly spread samples of a larger
// one, whose every pixel would cost far more than the thumbnail is worth.
constexpr int kMostSamplesPerSide = 8;

// The source columns (or rows) a thumbnail pixel averages of its block
// [first, end): all of them, or kMostSamplesPerSide spread over it.
std::vector<int> SamplesOf(int first, int end) {
  const int length = end - first;
  const int count = std::min(length, kMostSamplesPerSide);
  std::vector<int> at(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    at[static_cast<std::size_t>(i)] =
        count == length ? first + i
                        : first + static_cast<int>((2LL * i + 1) * length / (2 * count));
  }
  return at;
}

// {width, height, rgba: Uint8ClampedArray}.
val ThumbnailOf(int width, int height, const std::vector<std::uint8_t>& rgba) {
  val picture = val::object();
  picture.set("width", width);
  picture.set("height", height);
  picture.set("rgba", ToJs(std::span<const std::uint8_t>(rgba), "Uint8ClampedArray"));
  return picture;
}

// A box-filtered copy at most kThumbSide on its longer side of a picture of
// `width` x `height` whose pixel (x, y), counted from the top, `pixel` gives
// as RGBA: {width, height, rgba: Uint8ClampedArray}.
template <typename PixelAt>
val Thumbnail(int width, int height, const PixelAt& pixel) {
  const int longer = std::max(width, height);
  const int w = ThumbLength(width, longer);
  const int h = ThumbLength(height, longer);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::size_t at = 0;
  if (w == width && h == height) {
    // A small picture is its own thumbnail.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x, at += 4) {
        const std::array<std::uint8_t, 4> p = pixel(x, y);
        std::copy(p.begin(), p.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
    return ThumbnailOf(w, h, rgba);
  }
  std::vector<std::vector<int>> columns(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const int x0 = static_cast<int>(static_cast<long long>(x) * width / w);
    const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / w));
    columns[static_cast<std::size_t>(x)] = SamplesOf(x0, x1);
  }
  for (int y = 0; y < h; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * height / h);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / h));
    const std::vector<int> rows = SamplesOf(y0, y1);
    for (const std::vector<int>& xs : columns) {
      std::array<std::uint32_t, 4> sum{};
      for (const int sy : rows) {
        for (const int sx : xs) {
          const std::array<std::uint8_t, 4> p = pixel(sx, sy);
          for (std::size_t c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      const auto count = static_cast<std::uint32_t>(rows.size() * xs.size());
      for (std::size_t c = 0; c < 4; ++c) {
        rgba[at++] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
      }
    }
  }
  return ThumbnailOf(w, h, rgba);
}

val MapThumbnail(const Raster& map) {
  return Thumbnail(map.Width(), map.Height(), [&map](int x, int y) {
    const std::uint8_t* p = map.Row(y) + static_cast<std::size_t>(x) * Raster::kBytesPerPixel;
    return std::array<std::uint8_t, 4>{p[0], p[1], p[2], 255};
  });
}

std::uint32_t LittleEndian16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8));
}

// The product's thumbnail from its own bytes, with its transparency: an
// uncompressed 24- or 32-bit TGA as the writer makes it. The colours alone
// when the bytes are not of that form.
val ProductThumbnail(const std::vector<std::uint8_t>& tga, const Raster& colours) {
  constexpr std::size_t kHeader = 18;
  if (tga.size() > kHeader && tga[1] == 0 && tga[2] == 2 && (tga[16] == 24 || tga[16] == 32)) {
    const int width = static_cast<int>(LittleEndian16(tga, 12));
    const int height = static_cast<int>(LittleEndian16(tga, 14));
    const std::size_t depth = tga[16] / 8u;
    const std::size_t start = kHeader + tga[0];
    const bool topDown = (tga[17] & 0x20) != 0;
    const bool hasAlpha = depth == 4 && (tga[17] & 0x0F) != 0;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * depth;
    if (width > 0 && height > 0 &&
        start + rowBytes * static_cast<std::size_t>(height) <= tga.size()) {
      val picture = Thumbnail(width, height, [&](int x, int y) {
        const std::size_t row = static_cast<std::size_t>(topDown ? y : height - 1 - y);
        const std::uint8_t* p =
            tga.data() + start + row * rowBytes + static_cast<std::size_t>(x) * depth;
        return std::array<std::uint8_t, 4>{p[2], p[1], p[0], hasAlpha ? p[3] : std::uint8_t{255}};
      });
      picture.set("hasAlpha", hasAlpha);
      return picture;
    }
  }
  val picture = MapThumbnail(colours);
  picture.set("hasAlpha", false);
  return picture;
}

// {map, product}: small pictures of the map as decoded and of the product,
// from the conversion that made the product.
val PicturesOf(const Result& converted) {
  val pictures = val::object();
  if (converted.mapPicture) pictures.set("map", MapThumbnail(*converted.mapPicture));
  if (converted.productPicture) {
    pictures.set("product", ProductThumbnail(converted.tga, *converted.productPicture));
  }
  return pictures;
}

class Setup {
 public:
  explicit Setup(Conversion conversion) : conversion_(std::move(conversion)) {}

  // {product, bytes, damage?, notices?} and, with the readers' check, {lod}
  // from the same conversion; or {reason}, also for a date it cannot write.
  val Convert(const std::string& name, const val& bytes, const val& date) const {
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

  // The setup dialog's preview of the stamp, as RGBA.
  val Preview() const {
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

 private:
  Conversion conversion_;
};

// {setup, options} for the page's options object ({size, method, keepLod,
// lodCheck, pictures ...}; `options` as the engine brought them into range), or {error}
// for an option word it does not know or a stamp picture it cannot read.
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

// [{name, choices: [{word, caption}]}]: every option the engine knows.
val Choices() {
  val options = val::array();
  for (const OptionInfo& info : OptionTable()) {
    val choices = val::array();
    for (const Choice& choice : info.choices) {
      val entry = val::object();
      entry.set("word", choice.word);
      entry.set("caption", choice.caption);
      choices.call<void>("push", entry);
    }
    val option = val::object();
    option.set("name", info.name);
    option.set("choices", choices);
    options.call<void>("push", option);
  }
  return options;
}

// {options}: these options over the defaults, brought into range by the
// engine; or {error} for a word it does not know.
val Normalize(const val& js) {
  val result = val::object();
  Options options;
  std::string error;
  if (OptionsOf(js, options, error)) {
    result.set("options", JsOf(options.InRange()));
  } else {
    result.set("error", error);
  }
  return result;
}

// [{given, options}]: every combination of the options' choices with what
// the engine brings it to, so that the page can bring its choices into range
// as they change without waiting for its worker.
val InRangeTable() {
  const std::vector<OptionInfo>& table = OptionTable();
  std::vector<std::size_t> at(table.size(), 0);
  val entries = val::array();
  for (;;) {
    Options options;
    std::string error;
    for (std::size_t k = 0; k < table.size(); ++k) {
      SetOption(options, table[k].name, table[k].choices[at[k]].word, error);
    }
    val entry = val::object();
    entry.set("given", JsOf(options));
    entry.set("options", JsOf(options.InRange()));
    entries.call<void>("push", entry);
    std::size_t k = 0;
    while (k < table.size() && ++at[k] == table[k].choices.size()) at[k++] = 0;
    if (k == table.size()) return entries;
  }
}

std::string UniqueName(const std::string& stem, const std::string& ext, const val& taken) {
  return UniqueProductName(stem, ext,
                           [&taken](const std::string& name) { return taken(name).as<bool>(); });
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

std::string KeepShapeRemedy() {
  return kKeepShapeRemedy;
}

}  // namespace

}  // namespace zorel::web

EMSCRIPTEN_BINDINGS(zorel) {
  using namespace zorel::web;
  emscripten::class_<Setup>("Setup")
      .function("convert", &Setup::Convert)
      .function("preview", &Setup::Preview);
  emscripten::function("makeSetup", &MakeSetup);
  emscripten::function("choices", &Choices);
  emscripten::function("normalize", &Normalize);
  emscripten::function("inRangeTable", &InRangeTable);
  emscripten::function("uniqueName", &UniqueName);
  emscripten::function("version", &Version);
  emscripten::function("maxInputBytes", &MaxInputBytes);
  emscripten::function("tooLargeReason", &TooLargeReason);
  emscripten::function("keepShapeRemedy", &KeepShapeRemedy);
}
