#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/convert.h"

namespace zorel {

// A result as JSON, the one form scripts, the CLI's --json and the browser
// edition read.

// `bytes` as a JSON string, quotes included. File names are bytes, not
// necessarily UTF-8: valid UTF-8 is kept as it is; each byte that is not
// part of a valid UTF-8 sequence becomes U+FFFD, so the document is always
// valid UTF-8. Quotes, backslashes and control characters are escaped.
std::string JsonString(std::string_view bytes);

// {"kind": VerdictKindId, "severity": "fine" | "warning" | "broken",
//  "words": ..., "remedy": ... or ""}
std::string VerdictJson(const Verdict& verdict);

// One converted input: {"input", "product", "verdict", "readers": [{"id",
// "name", "line", "tellsWhy", "figures": {...}}], "notices": [...],
// "damage"}. `product` is where it was written; empty for Result::product.
// A picture checked as it is (no product) has no "product". One not
// converted: {"input", "reason", "cause": "file" | "settings" | "run"}.
std::string ResultJson(const Result& result, std::string_view input = {},
                       std::string_view product = {});

// A run's document: {"products": [...], "notConverted": [{"file",
// "reason"}], "skipped": [{"file", "reason"}]}, every product and file in the
// order added.
class RunJson {
 public:
  // `saved`, when given, is how the product reached its name ("written",
  // "up-to-date", "replaced"): the product's object says it as "saved".
  void Converted(std::string_view input, std::string_view product, const Result& result,
                 std::string_view saved = {});
  void NotConverted(std::string_view file, std::string_view reason);
  // A file left alone on purpose: nothing wrong with it.
  void Skipped(std::string_view file, std::string_view reason);
  // The whole document, on one line without its end.
  std::string Document() const;

 private:
  std::vector<std::string> products_;
  std::vector<std::string> notConverted_;
  std::vector<std::string> skipped_;
};

}  // namespace zorel
