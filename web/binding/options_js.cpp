/*
 * Carries options between JavaScript objects and the engine's Options, with the option table as
 * the one list of names, words and captions. Values coming in become words for SetOption; going
 * out, WordOf gives the word and ValueOf turns a switch's into a boolean. The other functions
 * build on these two directions to describe the choices, bring options into range and list what
 * each combination leads to.
 */
#include "web/binding/options_js.h"

#include <cstddef>
#include <vector>

#include "engine/options.h"

namespace zorel::web {

using emscripten::val;

namespace {

// An option's word as JavaScript gives it: a switch's as true or false.
val ValueOf(const OptionRow& row, std::string_view word) {
  if (row.IsSwitch()) return val(word == "1");
  return val(std::string(word));
}

// The options `after` sets otherwise than `before`, by name.
val ChangesOf(const Options& before, const Options& after) {
  // Holds only the options that differ, so equal arguments give an empty object.
  val changes = val::object();
  for (const OptionRow& row : OptionTable()) {
    const std::string_view word = WordOf(after, row.name);
    if (word != WordOf(before, row.name)) changes.set(row.name, ValueOf(row, word));
  }
  return changes;
}

}  // namespace

// Options that are null or undefined keep the value they came with, and keys the table does not
// name are not looked at. On failure, the options set before the refused one stay changed.
bool OptionsOf(const val& js, Options& options, std::string& error) {
  if (js.isNull() || js.isUndefined()) return true;
  for (const OptionInfo& info : OptionTable()) {
    const val value = js[info.name];
    if (value.isNull() || value.isUndefined()) continue;
    // A switch accepts true or "1" alike, and a number such as 64 becomes the word "64".
    const std::string word = value.isTrue()    ? "1"
                             : value.isFalse() ? "0"
                                               : val::global("String")(value).as<std::string>();
    if (!SetOption(options, info.name, word, error)) return false;
  }
  return true;
}

val JsOf(const Options& options) {
  val js = val::object();
  for (const OptionRow& row : OptionTable())
    js.set(row.name, ValueOf(row, WordOf(options, row.name)));
  return js;
}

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
    option.set("isSwitch", info.IsSwitch());
    option.set("label", info.label);
    option.set("toolTip", info.toolTip);
    options.call<void>("push", option);
  }
  return options;
}

// The result has either `options`, already in range, or `error`, never both.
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

val InRangeTable() {
  const std::vector<OptionInfo>& table = OptionTable();
  // The index of the current choice for each option. Every option needs at least one choice, since
  // the first pass reads index 0 of each.
  std::vector<std::size_t> at(table.size(), 0);
  val entries = val::array();
  for (;;) {
    Options options;
    std::string error;
    for (std::size_t k = 0; k < table.size(); ++k) {
      SetOption(options, table[k].name, table[k].choices[at[k]].word, error);
    }
    const Options inRange = options.InRange();
    val choosable = val::object();
    for (const OptionRow& row : table) choosable.set(row.name, IsChoosable(row, inRange));
    val entry = val::object();
    entry.set("given", JsOf(options));
    entry.set("options", JsOf(inRange));
    entry.set("choosable", choosable);
    const OptionRow* cautioned = CautionedRow(inRange);
    entry.set("caution", cautioned ? CautionText(*cautioned, NamedAs::kCaption) : std::string());
    entries.call<void>("push", entry);
    // Counts up like an odometer, the first option turning fastest. With 2 and 3 choices, {1, 0}
    // becomes {0, 1}; after {1, 2} both wrap to 0 and k reaches 2, which ends the loop with 6
    // entries.
    std::size_t k = 0;
    while (k < table.size() && ++at[k] == table[k].choices.size()) at[k++] = 0;
    if (k == table.size()) return entries;
  }
}

// Measured from default options, so `options` names only what Mended changes in those.
val Remedies() {
  const Options options;
  val remedy = val::object();
  remedy.set("words", TheRemedy().action);
  remedy.set("options", ChangesOf(options, Mended(options)));
  val remedies = val::array();
  remedies.call<void>("push", remedy);
  return remedies;
}

}  // namespace zorel::web
