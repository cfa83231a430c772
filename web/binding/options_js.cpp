#include "web/binding/options_js.h"

#include <cstddef>
#include <vector>

namespace zorel::web {

using emscripten::val;

namespace {

// An option whose words are "0" and "1" is a switch: true or false in JavaScript.
bool IsSwitch(const OptionInfo& info) {
  return info.choices.size() == 2 && info.choices[0].word == "0" && info.choices[1].word == "1";
}

}  // namespace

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

}  // namespace zorel::web
