#include "cli/cli_host.h"

#include <cerrno>
#include <csignal>

#include "engine/convert.h"
#include "engine/readers/upload.h"
#include "files/interruption.h"

namespace zorel::cli {

namespace {

// Redrawing more often only makes the terminal busy.
constexpr std::chrono::milliseconds kRedrawEvery(100);

}  // namespace

void CliHost::ClearProgress() {
  if (!progressShown_) return;
  std::fputs("\r\033[K", stderr);
  progressShown_ = false;
}

void CliHost::Line(std::FILE* stream, const std::string& text) {
  // With --json the document says on standard output what these lines say.
  if (json_ && stream == stdout) return;
  ClearProgress();
  // The other stream's lines are out already: the two keep the batch's order.
  std::fflush(stream == stdout ? stderr : stdout);
  errno = 0;
  std::fprintf(stream, "%s\n", text.c_str());
  std::fflush(stream);
  // A reader that went away (`| head -1`) ends the batch as SIGPIPE would,
  // without leaving temporary files.
  if (std::ferror(stream) && errno == EPIPE) EndByInterruption(SIGPIPE);
}

void CliHost::Advance() {
  ++done_;
  if (!progress_ || done_ >= total_) return;
  const auto now = std::chrono::steady_clock::now();
  if (progressShown_ && now - lastDrawn_ < kRedrawEvery) return;
  lastDrawn_ = now;
  std::fflush(stdout);
  std::fprintf(stderr, "\r\033[K%zu of %zu files done", done_, total_);
  std::fflush(stderr);
  progressShown_ = true;
}

// Standard output holds only the products' lines, which scripts read.
void CliHost::RenameWarning(const std::string& text) {
  Line(stderr, "zorel-cli: " + text);
}

void CliHost::Converted(const std::string& input, const std::string& product,
                        const Result& result) {
  for (const std::string& notice : result.notices) {
    Line(stderr, "zorel-cli: warning: " + input + " " + notice);
  }
  // Converted, but not cleanly: the exit status says so too.
  if (!result.damage.empty()) {
    ++damaged_;
    Line(stderr, "zorel-cli: " + input + ": " + result.damage);
  }
  if (json_) run_.Converted(input, product, result);
  if (result.LosslessUploadPossible()) ++losslessPossible_;
  Line(stdout, input + " -> " + product);
  if (checkLod_) ReportLod(input, product, result);
  Advance();
}

void CliHost::ReportLod(const std::string& input, const std::string& product,
                        const Result& result) {
  for (const std::string& line : ReaderReportLines(result.readers)) Line(stdout, "  " + line);
  Line(stdout, "  Verdict: " + result.verdict.words);
  if (result.verdict.kind == VerdictKind::kNotChecked) {
    ++lodFailures_;
    Line(stderr, "zorel-cli: " + input + ": the readers of " + product +
                     " were not checked: " + result.lodError);
    return;
  }
  if (result.verdict.kind == VerdictKind::kUploadMoves) {
    ++lodFailures_;
    Line(stderr,
         "zorel-cli: " + input + ": " + result.verdict.words + ": " + result.verdict.remedy);
    return;
  }
  if (result.verdict.kind != VerdictKind::kShapeLost) return;
  ++lodFailures_;
  const std::vector<int> stampLods = result.StampLods();
  if (!stampLods.empty()) {
    std::string lods;
    for (const int lod : stampLods) lods += (lods.empty() ? "" : ", ") + std::to_string(lod);
    Line(stderr, "zorel-cli: " + input + ": the viewer reads stamp pixels of " + product +
                     " at LOD " + lods);
  }
  // A product of ours as input is checked as it is: its readers are held
  // against its own surface, not against a map.
  if (!result.physics) {
    for (const ReaderFinding& finding : result.readers) {
      if (!finding.tellsWhy || !finding.reader->keepHolds) continue;
      Line(stderr, "zorel-cli: " + input + ": " + std::string(finding.reader->name) +
                       " reads points of " + product + " off its own surface");
    }
  } else if (result.physics->productOff > 0) {
    Line(stderr, "zorel-cli: " + input + ": OpenSim's physics mesher reads " +
                     std::to_string(result.physics->productOff) + " points of " + product +
                     " off their vertices");
  }
  if (!result.verdict.remedy.empty()) {
    Line(stderr,
         "zorel-cli: " + input + ": " + result.verdict.remedy + ": add " + TheRemedy().flag);
  }
}

void CliHost::Skipped(const std::string& input, const std::string& reason) {
  ++failures_;
  if (json_) run_.NotConverted(input, reason);
  Line(stderr, "zorel-cli: " + input + ": " + reason);
  Advance();
}

void CliHost::Finish() {
  ClearProgress();
  if (json_) {
    json_ = false;
    Line(stdout, run_.Document());
    json_ = true;
  }
  if (losslessPossible_ > 0) Line(stderr, std::string("zorel-cli: ") + kLosslessUploadAdvice);
  if (total_ <= 1) return;
  const std::size_t failed = static_cast<std::size_t>(failures_);
  std::string damaged;
  if (damaged_ > 0) {
    damaged = " (" + std::to_string(damaged_) + " from " +
              (damaged_ == 1 ? "a damaged file" : "damaged files") + ")";
  }
  Line(stderr, "zorel-cli: " + std::to_string(done_ - failed) + " converted" + damaged + ", " +
                   std::to_string(failed) + " not converted");
}

}  // namespace zorel::cli
