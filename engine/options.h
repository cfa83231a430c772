#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorel {

// What the settings' numbers mean. The values are those stored in the
// settings (TgaSize, ProtectMethod), so a stored number converts to its enum
// with a cast once it is in range.

// TgaSize: the picture's own size, or rebuilt from its vertex grid at two or
// four pixels per grid step.
enum class OutputSize : std::int32_t { kOriginal = 0, kTwoPerStep = 1, kFourPerStep = 2 };
// ProtectMethod: "Alpha blend" or "Mesh transparent".
enum class Protection : std::int32_t { kAlphaBlend = 0, kMeshTransparent = 1 };

// Pixels per grid step of a rebuilt map (2 or 4); 0 for the original size.
constexpr int PixelsPerStep(OutputSize size) {
  return 2 * static_cast<int>(size);
}
// The renderers' factor: 1 or 2 (the setting's own value).
constexpr int TgaSizeOf(OutputSize size) {
  return static_cast<int>(size);
}

// What a person chooses for a conversion. Every front end makes its options
// through Make or SetOption, so the range rule lives here alone.
struct Options {
  OutputSize size = OutputSize::kTwoPerStep;
  Protection method = Protection::kAlphaBlend;
  // Rebuilt maps also keep the pixels the viewer reads between the vertex
  // pixels at its lower levels of detail.
  bool keepLod = false;

  // From the stored numbers: each brought into range, and the original size
  // always protected by "Alpha blend".
  static Options Make(std::int32_t size, std::int32_t method, bool keepLod = false);
  // This, brought into range the same way.
  Options InRange() const;

  bool operator==(const Options&) const = default;
};

// One choice of an option as front ends name and show it: the word a command
// line or a script gives ("64"), and the caption a window shows ("TGA:64x64").
struct Choice {
  std::string word;
  std::string caption;
};

// An option a front end can set by name: "size", "method", "keepLod".
struct OptionInfo {
  std::string name;
  std::vector<Choice> choices;  // in the order of the enum's values
};

// Every option with its choices, for front ends that list them.
const std::vector<OptionInfo>& OptionTable();

// Sets option `name` from its word ("size" "original", "method" "mesh",
// "keepLod" "1"); false with `error` set when the name or the word is not
// known. The result is not brought into range: call InRange when all are set.
bool SetOption(Options& options, std::string_view name, std::string_view word, std::string& error);

// The word of option `name`'s choice in `options` ("size" -> "64"); empty
// for a name that is no option.
std::string_view WordOf(const Options& options, std::string_view name);

}  // namespace zorel
