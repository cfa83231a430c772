#pragma once

// The engine's options as JavaScript names them: {size: "64", method:
// "mesh" ...}, each option by a word of it, a switch as true or false. The
// page builds its controls from Choices(), brings its choices into range with
// InRangeTable() and acts on a verdict's remedy through Remedies().
#include <emscripten/val.h>

#include <string>
#include <string_view>

#include "engine/options.h"

namespace zorel::web {

// `js`'s value of each option the engine knows, set over `options`. Options
// it leaves out keep their values; what is not an option (stamp, batch ...)
// is ignored. False and why for a word the engine does not know.
bool OptionsOf(const emscripten::val& js, Options& options, std::string& error);

// Each option by its word.
emscripten::val JsOf(const Options& options);

// [{name, choices: [{word, caption}], isSwitch, label, toolTip}]: every
// option the engine knows, as the setup shows it (a switch as a check box
// captioned by its choice "1").
emscripten::val Choices();

// {options}: these options over the defaults, brought into range by the
// engine; or {error} for a word it does not know.
emscripten::val Normalize(const emscripten::val& js);

// [{given, options, choosable, caution}]: every combination of the options'
// choices with what the engine brings it to, whether each option has a
// choice to make then (its control is disabled when not), and what a choice
// made then does to some reader ("" for nothing), so that the page can bring
// its choices into range as they change without waiting for its worker.
emscripten::val InRangeTable();

// [{words, options}]: each action a verdict's `remedy` may name, by its
// words, with the options it sets (by name, as JsOf gives them).
emscripten::val Remedies();

}  // namespace zorel::web
