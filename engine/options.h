#pragma once

#include <cstdint>
#include <optional>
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

// What a person chooses for a conversion. Every option is a row of
// OptionTable(); its default is the field's initializer here.
struct Options {
  OutputSize size = OutputSize::kTwoPerStep;
  Protection method = Protection::kAlphaBlend;
  // Rebuilt maps also keep the pixels the viewer reads between the vertex
  // pixels at its lower levels of detail.
  bool keepLod = false;

  // From the stored numbers, brought into range as InRange does.
  static Options Make(std::int32_t size, std::int32_t method, bool keepLod = false);
  // Each option brought into its choices' range, then each rule of the
  // table applied: the original size always protected by "Alpha blend".
  Options InRange() const;

  bool operator==(const Options&) const = default;
};

// One choice of an option as front ends name and show it: the word a command
// line or a script gives ("64"), and the caption a window shows ("TGA:64x64").
struct Choice {
  std::string word;
  std::string caption;
};

// How a settings store keeps an option's number.
enum class StoredAs {
  kNumber,    // a DWORD, or text where the store has text already
  kFlagText,  // the text "0" or "1"
};

// An option that another one's choice takes over: while option `by` has
// `value`, this one is `fixedTo`, or, without it, does nothing (its control
// is disabled but keeps its value).
struct OptionRule {
  std::string by;  // the option's name: "size"
  std::int32_t value = 0;
  std::optional<std::int32_t> fixedTo;
  std::string what;  // the deciding choice in words: "the original size"
  // What a person hears when a choice they gave is taken over.
  std::string note;  // "the original size is always protected by \"Alpha blend\""
};

// A choice that some reader gets wrong unless another option is on, said at
// the choice with that option beside it.
struct ChoiceCaution {
  std::int32_t value = 0;  // the choice it is said of
  std::string unless;      // the option that mends it, by name: "keepLod"
  std::string words;       // what the readers make of its products
};

// One option, declared once: what settings, the command line, the setup
// dialog and the page need to show it, store it and set it.
struct OptionRow {
  std::string name;         // how a script names it: "size"
  std::string settingsKey;  // the stored value's name: "TgaSize"
  StoredAs storedAs = StoredAs::kNumber;
  std::vector<Choice> choices;  // choice i is the stored number i
  // Its field of Options as the stored number.
  std::int32_t (*get)(const Options&) = nullptr;
  void (*set)(Options&, std::int32_t) = nullptr;
  // The command line. An option of words takes one after its flag
  // ("--size 64"); a switch (words "0" and "1") has flags that turn it on and
  // flags that turn it off. The first flag of each is the one --help names.
  std::vector<std::string> flags;
  std::vector<std::string> offFlags;
  std::vector<std::string> help;  // --help's lines, without their indent
  std::vector<std::string> offHelp;
  // The setup dialog: the list's label, or a switch's tool tip (its check
  // box shows choice 1's caption).
  std::string label;
  std::string toolTip;
  std::optional<OptionRule> rule;
  std::optional<ChoiceCaution> caution;
  // A switch that mends a product some reader gets wrong: the words of the
  // action that turns it on ("Convert again keeping the shape"). One row has
  // them; empty for the others.
  std::string remedy;

  bool IsSwitch() const;
  std::int32_t Default() const { return get(Options{}); }
  std::int32_t Last() const { return static_cast<std::int32_t>(choices.size()) - 1; }
};
// The binding's name for it.
using OptionInfo = OptionRow;

// Every option with its choices, in the order front ends show them.
const std::vector<OptionRow>& OptionTable();

// The row of option `name`, or nullptr.
const OptionRow* FindOption(std::string_view name);

// Whether `row` has a choice to make with the others as in `options`: false
// while another option's choice takes it over, and a front end then disables
// its control.
bool IsChoosable(const OptionRow& row, const Options& options);

// The row whose caution a front end shows at the choices in `options`: its
// choice is made while the option that mends it is off; nullptr when none.
const OptionRow* CautionedRow(const Options& options);

// How a front end names a choice and an option: as a window shows them
// ("\"Mesh transparent\"", "\"Keep the shape for every reader\""), or as
// zorel-cli takes them ("mesh", "--keep-shape").
enum class NamedAs { kCaption, kCommandLine };

// "<choice> without <option that mends it>: <words>" of `row`'s caution.
std::string CautionText(const OptionRow& row, NamedAs named);

// Sets option `name` from its word ("size" "original", "method" "mesh",
// "keepLod" "1"); false with `error` set when the name or the word is not
// known. The result is not brought into range: call InRange when all are set.
bool SetOption(Options& options, std::string_view name, std::string_view word, std::string& error);

// The word of option `name`'s choice in `options` ("size" -> "64"); empty
// for a name that is no option.
std::string_view WordOf(const Options& options, std::string_view name);

// The remedy a verdict offers, as its row declares it. Front ends show these
// words and apply it with Mended; none of them names the option.
struct Remedy {
  std::string action;   // the button: "Convert again keeping the shape"
  std::string caption;  // the switch as the setup shows it when on
  std::string flag;     // zorel-cli's flag that turns it on
};
const Remedy& TheRemedy();
// `options` with the remedy applied, and whether that changes anything: not
// when it is on already, nor while another option's choice takes it over.
Options Mended(Options options);
bool RemedyHelps(const Options& options);

}  // namespace zorel
