/*
 * Checks pictures one by one and reports on two streams: the reader lines or one JSON document on
 * standard output, failures on standard error in either mode. A picture that cannot be read is
 * counted and does not stop the batch.
 */
#include "cli/check_only.h"

#include <cstdio>

#include "engine/options.h"
#include "engine/result_json.h"
#include "files/file_convert.h"

namespace zorel::cli {

namespace {

void Out(bool json, const std::string& text) {
  if (!json) std::printf("%s\n", text.c_str());
}

void Err(const std::string& text) {
  // Standard output may be buffered; flushing first keeps a picture's lines ahead of its errors
  // when both go to one place.
  std::fflush(stdout);
  std::fprintf(stderr, "zorel-cli: %s\n", text.c_str());
}

// Says what failed of one picture's check on standard error; true when
// something did.
bool Failed(const std::string& file, const Result& result) {
  bool failed = false;
  if (!result.damage.empty()) {
    Err(file + ": " + result.damage);
    failed = true;
  }
  // Without a check there is no verdict to go on, so this fails even an undamaged picture.
  if (result.verdict.kind == VerdictKind::kNotChecked) {
    Err(file + ": the readers were not checked: " + result.lodError);
    return true;
  }
  // Any other verdict passes by itself; only damage noted above still fails the picture.
  if (result.verdict.kind != VerdictKind::kShapeLost) return failed;
  for (const ReaderFinding& finding : result.readers) {
    if (!finding.tellsWhy || !finding.reader->keepHolds) continue;
    Err(file + ": " + std::string(finding.reader->name) + " reads points off its own surface");
  }
  if (result.isOwnProduct) {
    Err(file + ": convert its map again with " + TheRemedy().flag + " (" + TheRemedy().caption +
        ")");
  }
  return true;
}

}  // namespace

int CheckOnly(const std::vector<std::string>& files, bool json) {
  RunJson run;
  int failures = 0;
  for (const std::string& file : files) {
    const Result result = CheckFile(file);
    if (!result.Converted()) {
      ++failures;
      if (json) run.NotConverted(file, result.reason);
      Err(file + ": " + result.reason);
      continue;
    }
    if (json) run.Converted(file, {}, result);
    Out(json, file);
    for (const std::string& line : ReaderReportLines(result.readers)) Out(json, "  " + line);
    Out(json, "  Verdict: " + result.verdict.words);
    // Counts once per picture however many errors it printed: a damaged file whose shape is lost
    // too adds 1.
    if (Failed(file, result)) ++failures;
  }
  if (json) std::printf("%s\n", run.Document().c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace zorel::cli
