// The core as the page's converter worker sees it (embind): a Setup holds the
// choices and their mask, converts bytes in memory and draws the setup
// dialog's preview. Errors never cross into JavaScript as exceptions; they
// come back as {reason} or {error} objects.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "conversion/conversion_snapshot.h"
#include "conversion/convert_bytes.h"
#include "conversion/lanczos.h"
#include "conversion/mask.h"
#include "conversion/product_name.h"
#include "imagefiles/file_bytes.h"
#include "ui/vertex_marks.h"

namespace zorel::web {

namespace {

using emscripten::val;

constexpr int kPreviewSide = 128;
constexpr char kOutOfMemory[] = "out of memory";
// What the loader says of a file over FileBytes::kMaxFileBytes; the worker
// says it without reading such a file at all.
constexpr char kTooLarge[] = "file too large for a picture";

// A copy of a JavaScript Uint8Array in wasm memory.
std::vector<std::uint8_t> BytesOf(const val& array) {
  const auto size = array["length"].as<std::size_t>();
  std::vector<std::uint8_t> bytes(size);
  val(emscripten::typed_memory_view(size, bytes.data())).call<void>("set", array);
  return bytes;
}

// A new Uint8Array owned by JavaScript with a copy of `bytes`.
val ToJs(std::span<const std::uint8_t> bytes) {
  val array = val::global("Uint8Array").new_(bytes.size());
  array.call<void>("set", val(emscripten::typed_memory_view(bytes.size(), bytes.data())));
  return array;
}

// [year, month, day, hour, minute, second], or today when null.
TgaDate DateOf(const val& date) {
  if (date.isNull() || date.isUndefined()) return TgaDate::Today();
  TgaDate d;
  d.year = date[0].as<int>();
  d.month = date[1].as<int>();
  d.day = date[2].as<int>();
  d.hour = date[3].as<int>();
  d.minute = date[4].as<int>();
  d.second = date[5].as<int>();
  return d;
}

OutputSize SizeOf(int index) {
  switch (index) {
    case 0:
      return OutputSize::kOriginal;
    case 2:
      return OutputSize::kFourPerStep;
    default:
      return OutputSize::kTwoPerStep;
  }
}

Protection MethodOf(int index) {
  return index == 1 ? Protection::kMeshTransparent : Protection::kAlphaBlend;
}

class Setup {
 public:
  Setup(ConversionSnapshot snapshot, int tgaSize, bool mesh)
      : snapshot_(std::move(snapshot)), tgaSize_(tgaSize), mesh_(mesh) {}

  val Convert(const std::string& name, const val& bytes, const val& date) const {
    val result = val::object();
    if (bytes["length"].as<double>() > static_cast<double>(FileBytes::kMaxFileBytes)) {
      result.set("reason", kTooLarge);
      return result;
    }
    try {
      const std::vector<std::uint8_t> input = BytesOf(bytes);
      ConvertedBytes converted = ConvertBytes(name, input, snapshot_, DateOf(date));
      if (!converted.reason.empty()) {
        result.set("reason", converted.reason);
      } else {
        result.set("product", converted.product);
        result.set("bytes", ToJs(converted.bytes));
      }
    } catch (const std::bad_alloc&) {
      result.set("reason", kOutOfMemory);
    }
    return result;
  }

  // The mask as the setup dialog shows it: vertex marks on a colour mask,
  // then 128 x 128.
  val Preview() const {
    val result = val::object();
    try {
      Raster copy = snapshot_.mask->AsPicture();
      if (mesh_) ui::DrawVertexMarks(copy, tgaSize_);
      if (copy.Width() != kPreviewSide || copy.Height() != kPreviewSide) {
        copy = ResampleLanczos3(copy, kPreviewSide, kPreviewSide);
      }
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kPreviewSide) * kPreviewSide * 4);
      std::size_t at = 0;
      for (int y = 0; y < kPreviewSide; ++y) {
        const std::uint8_t* row = copy.Row(y);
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
  ConversionSnapshot snapshot_;
  int tgaSize_;
  bool mesh_;
};

// {setup} for these choices, or {error} when the stamp picture cannot be read.
val MakeSetup(int size, int method, const std::string& stampName, const val& stampBytes) {
  val result = val::object();
  try {
    std::vector<std::uint8_t> stamp;
    if (!stampBytes.isNull() && !stampBytes.isUndefined()) stamp = BytesOf(stampBytes);
    const int tgaSize = size < 0 || size > 2 ? 1 : size;
    const bool mesh = tgaSize != 0 && method == 1;
    const OutputSize outputSize = SizeOf(tgaSize);
    const Protection protection = MethodOf(mesh ? 1 : 0);
    auto mask = std::make_shared<const ProtectionMask>(
        MakeMaskFromBytes(outputSize, protection, stampName, stamp));
    ConversionSnapshot snapshot = MakeSnapshot(outputSize, protection, std::move(mask));
    // Without wasm threads the resample runs on the worker's own thread.
    snapshot.threadsPerFile = 1;
    result.set("setup", Setup(std::move(snapshot), tgaSize, mesh));
  } catch (const Error& e) {
    result.set("error", std::string(e.what()));
  } catch (const std::bad_alloc&) {
    result.set("error", kOutOfMemory);
  }
  return result;
}

std::string UniqueName(const std::string& stem, const std::string& ext, const val& taken) {
  return UniqueProductName(stem, ext,
                           [&taken](const std::string& name) { return taken(name).as<bool>(); });
}

std::string Version() {
  return ZOREL_VERSION;
}

double MaxInputBytes() {
  return static_cast<double>(FileBytes::kMaxFileBytes);
}

std::string TooLargeReason() {
  return kTooLarge;
}

}  // namespace

}  // namespace zorel::web

EMSCRIPTEN_BINDINGS(zorel) {
  using namespace zorel::web;
  emscripten::class_<Setup>("Setup")
      .function("convert", &Setup::Convert)
      .function("preview", &Setup::Preview);
  emscripten::function("makeSetup", &MakeSetup);
  emscripten::function("uniqueName", &UniqueName);
  emscripten::function("version", &Version);
  emscripten::function("maxInputBytes", &MaxInputBytes);
  emscripten::function("tooLargeReason", &TooLargeReason);
}
