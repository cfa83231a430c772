/*
 * Holds the table that describes each conversion option and the functions that read, set, check
 * and explain options through it. MakeTable fills the rows once, and the other functions reach an
 * Options field through its row's get and set, as a number that indexes the row's choices. Rows
 * refer to each other by name, in rules and cautions. SetOption stores a single choice without
 * applying rules, so InRange has to run after the last one.
 */
#include "engine/options.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace zorel {

namespace {

// A row's accessors from its field: what ties the row to the field.
template <auto Field>
std::int32_t Get(const Options& options) {
  return static_cast<std::int32_t>(options.*Field);
}
template <auto Field>
void Set(Options& options, std::int32_t value) {
  using T = std::remove_reference_t<decltype(options.*Field)>;
  // A bool takes any nonzero number as true, so setting 7 reads back as 1. An enum keeps the
  // number as given until InRange clamps it.
  if constexpr (std::is_same_v<T, bool>) {
    options.*Field = value != 0;
  } else {
    options.*Field = static_cast<T>(value);
  }
}

// Without fixedTo the row keeps its value under the original size but is no longer choosable; with
// it, InRange also overwrites the value.
OptionRule OriginalSizeRule(std::optional<std::int32_t> fixedTo, std::string note) {
  return {"size", static_cast<std::int32_t>(OutputSize::kOriginal), fixedTo, "the original size",
          std::move(note)};
}

// Must not call OptionTable or FindOption: the table is still being initialized while this runs.
std::vector<OptionRow> MakeTable() {
  std::vector<OptionRow> table;
  // The captions are the setup dialog's; the words are zorel-cli's.
  OptionRow size;
  size.name = "size";
  size.settingsKey = "TgaSize";
  // The order follows OutputSize, because a choice's position is its stored number: "128" is 2,
  // kFourPerStep.
  size.choices = {{"original", "TGA:Original size"}, {"64", "TGA:64x64"}, {"128", "TGA:128x128"}};
  size.get = Get<&Options::size>;
  size.set = Set<&Options::size>;
  size.flags = {"--size"};
  size.help = {"output size: the picture's own, or rebuilt at 2 or 4",
               "pixels per grid step (64x64 or 128x128 for square maps)"};
  size.label = "Basic format of saved File:";
  table.push_back(std::move(size));

  OptionRow method;
  method.name = "method";
  method.settingsKey = "ProtectMethod";
  method.choices = {{"alpha", "Alpha blend"}, {"mesh", "Mesh transparent"}};
  method.get = Get<&Options::method>;
  method.set = Set<&Options::method>;
  method.flags = {"--method"};
  method.help = {"\"Alpha blend\" or \"Mesh transparent\" (original size", "always uses alpha)"};
  method.label = "Protect method:";
  method.rule = OriginalSizeRule(static_cast<std::int32_t>(Protection::kAlphaBlend),
                                 "the original size is always protected by \"Alpha blend\"");
  // Its transparent vertex pixels leave the stamp where the viewer's lower
  // LODs and OpenSim's physics mesher read.
  method.caution =
      ChoiceCaution{static_cast<std::int32_t>(Protection::kMeshTransparent), "keepLod",
                    "its products break up from far away, and in OpenSim they collide as a blob"};
  table.push_back(std::move(method));

  OptionRow keep;
  keep.name = "keepLod";
  keep.settingsKey = "KeepLod";
  keep.storedAs = StoredAs::kFlagText;
  // The words "0" and "1" are what make IsSwitch true for this row; storedAs plays no part in
  // that.
  keep.choices = {{"0", "As designed"}, {"1", "Keep the shape for every reader"}};
  keep.get = Get<&Options::keepLod>;
  keep.set = Set<&Options::keepLod>;
  // --keep-lod and --no-keep-lod are their first names.
  keep.flags = {"--keep-shape", "--keep-lod"};
  keep.offFlags = {"--no-keep-shape", "--no-keep-lod"};
  keep.help = {"rebuilt maps also keep the pixels OpenSim's physics",
               "mesher reads and those the viewer reads at its",
               "lower levels of detail (LOD); with \"Mesh",
               "transparent\" they become transparent too", "(--keep-lod is the same)"};
  keep.offHelp = {"rebuilt maps as designed (the default;", "--no-keep-lod is the same)"};
  keep.toolTip =
      "Rebuilt maps also keep the pixels every reader reads besides the vertex pixels: the "
      "viewer at every level of detail and OpenSim's physics";
  // The original size is never rebuilt, so there is nothing to keep.
  keep.rule = OriginalSizeRule(std::nullopt, "");
  // RemedyRow finds this row by its remedy text being non-empty.
  keep.remedy = "Convert again keeping the shape";
  table.push_back(std::move(keep));
  return table;
}

// The index of `word` among the choices, or -1.
int IndexOf(const OptionRow& row, std::string_view word) {
  for (std::size_t i = 0; i < row.choices.size(); ++i) {
    if (row.choices[i].word == word) return static_cast<int>(i);
  }
  return -1;
}

// Gives "original, 64, 128" for the size row, as SetOption's error message lists them.
std::string Words(const OptionRow& row) {
  std::string words;
  for (const Choice& choice : row.choices) {
    words += (words.empty() ? "" : ", ") + choice.word;
  }
  return words;
}

// The deciding option is looked up by name, so a name that matches no row means the rule never
// holds.
bool RuleHolds(const OptionRule& rule, const Options& options) {
  const OptionRow* by = FindOption(rule.by);
  return by != nullptr && by->get(options) == rule.value;
}

}  // namespace

bool OptionRow::IsSwitch() const {
  return choices.size() == 2 && choices[0].word == "0" && choices[1].word == "1";
}

// Built on the first call and kept until the program ends, so the row pointers that FindOption and
// CautionedRow return stay valid.
const std::vector<OptionRow>& OptionTable() {
  static const std::vector<OptionRow> table = MakeTable();
  return table;
}

const OptionRow* FindOption(std::string_view name) {
  for (const OptionRow& row : OptionTable()) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

bool IsChoosable(const OptionRow& row, const Options& options) {
  return !row.rule || !RuleHolds(*row.rule, options);
}

// The casts may produce values with no enumerator; the enums' fixed 32-bit type can hold them, and
// InRange clamps them before they are returned.
Options Options::Make(std::int32_t size, std::int32_t method, bool keepLod) {
  Options options;
  options.size = static_cast<OutputSize>(size);
  options.method = static_cast<Protection>(method);
  options.keepLod = keepLod;
  return options.InRange();
}

// Make(-3, 1, true) clamps size to 0, the original size. The method's rule then sets method back
// to 0, while keepLod stays true because its rule has no fixedTo.
Options Options::InRange() const {
  Options options = *this;
  for (const OptionRow& row : OptionTable()) {
    row.set(options, std::clamp(row.get(options), std::int32_t{0}, row.Last()));
  }
  // Rules read options already in range.
  for (const OptionRow& row : OptionTable()) {
    if (row.rule && row.rule->fixedTo && RuleHolds(*row.rule, options)) {
      row.set(options, *row.rule->fixedTo);
    }
  }
  return options;
}

const OptionRow* CautionedRow(const Options& options) {
  for (const OptionRow& row : OptionTable()) {
    // Mesh transparent at the original size draws no caution, since the method is not choosable
    // there.
    if (!row.caution || !IsChoosable(row, options) || row.get(options) != row.caution->value) {
      continue;
    }
    const OptionRow* unless = FindOption(row.caution->unless);
    if (unless != nullptr && unless->get(options) == 0) return &row;
  }
  return nullptr;
}

// On the command line this begins "mesh without --keep-shape: ". The options are not consulted, so
// whether the caution applies is for CautionedRow to say.
std::string CautionText(const OptionRow& row, NamedAs named) {
  if (!row.caution) return {};
  const OptionRow* unless = FindOption(row.caution->unless);
  if (unless == nullptr) return {};
  const Choice& choice = row.choices[static_cast<std::size_t>(row.caution->value)];
  // A switch mends by being on: its caption is that of its choice "1".
  const std::string by = named == NamedAs::kCaption ? "\"" + unless->choices.back().caption + "\""
                                                    : unless->flags.front();
  const std::string what = named == NamedAs::kCaption ? "\"" + choice.caption + "\"" : choice.word;
  return what + " without " + by + ": " + row.caution->words;
}

bool SetOption(Options& options, std::string_view name, std::string_view word, std::string& error) {
  const OptionRow* row = FindOption(name);
  if (row == nullptr) {
    error = "unknown option '" + std::string(name) + "'";
    return false;
  }
  // A failed lookup leaves the options untouched; "32" for size gives "unknown size '32'
  // (original, 64, 128)".
  const int index = IndexOf(*row, word);
  if (index < 0) {
    error = "unknown " + std::string(name) + " '" + std::string(word) + "' (" + Words(*row) + ")";
    return false;
  }
  row->set(options, index);
  return true;
}

std::string_view WordOf(const Options& options, std::string_view name) {
  const OptionRow* row = FindOption(name);
  if (row == nullptr) return {};
  const std::int32_t index = row->get(options);
  // A number outside the choices, possible before InRange has run, gives an empty view. Otherwise
  // the view points into the table's own string and needs no copy.
  return index >= 0 && index <= row->Last()
             ? std::string_view(row->choices[static_cast<std::size_t>(index)].word)
             : std::string_view();
}

namespace {

// The search result is dereferenced directly, so the table must keep a row with remedy text.
const OptionRow& RemedyRow() {
  const std::vector<OptionRow>& table = OptionTable();
  return *std::find_if(table.begin(), table.end(),
                       [](const OptionRow& row) { return !row.remedy.empty(); });
}

}  // namespace

const Remedy& TheRemedy() {
  static const Remedy remedy = [] {
    const OptionRow& row = RemedyRow();
    // Choice 1 is the switch's on state, and the first flag is the one that help names: here
    // "--keep-shape".
    return Remedy{row.remedy, row.choices[1].caption, row.flags.front()};
  }();
  return remedy;
}

// Works on its own copy and turns the switch on even where a rule makes it idle; RemedyHelps tells
// beforehand whether that has an effect.
Options Mended(Options options) {
  RemedyRow().set(options, 1);
  return options;
}

bool RemedyHelps(const Options& options) {
  const OptionRow& row = RemedyRow();
  return row.get(options) == 0 && IsChoosable(row, options);
}

}  // namespace zorel
