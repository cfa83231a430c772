#pragma once

#include <string>

#include "app/batch_outcome.h"

namespace zorel {

// What a batch did, on standard error in command-line mode, in zorel-cli's
// words and order: the warnings, the damaged files, the renames, the
// products not fine for every reader with the readers' lines that tell why,
// the remedy when `remedy`, then every file not converted.
void WriteCommandLineReport(const BatchOutcome& outcome, bool remedy);

// "zorel: warning: <text>".
void WriteCommandLineWarning(const std::string& text);
// Why the batch converted nothing: "zorel: <why>: nothing converted".
void WriteNothingConverted(const std::string& why);

}  // namespace zorel
