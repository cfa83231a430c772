#include "cli/cli_host.h"

#include "cli/lod_check.h"
#include "conversion/product_mark.h"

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
  ClearProgress();
  // The other stream's lines are out already: the two keep the batch's order.
  std::fflush(stream == stdout ? stderr : stdout);
  std::fprintf(stream, "%s\n", text.c_str());
  std::fflush(stream);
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

void CliHost::RenameWarning(const std::string& text) {
  Line(stdout, text);
}

void CliHost::Converted(const std::string& input, const std::string& product) {
  if (IsProtectedProduct(input)) {
    Line(stderr, "zorel-cli: warning: " + input +
                     " is itself a product of zorel (its TGA names our author); it was "
                     "protected again");
  }
  Line(stdout, input + " -> " + product);
  if (checkLod_) ReportLod(input, product);
  Advance();
}

void CliHost::ReportLod(const std::string& input, const std::string& product) {
  const LodCheck check = CheckLod(input, product);
  for (const std::string& line : check.lines) Line(stdout, "  " + line);
  if (!check.error.empty()) {
    ++lodFailures_;
    Line(stderr, "zorel-cli: " + input + ": the levels of detail of " + product +
                     " were not checked: " + check.error);
    return;
  }
  if (check.stampLods.empty()) return;
  ++lodFailures_;
  std::string lods;
  for (const int lod : check.stampLods) lods += (lods.empty() ? "" : ", ") + std::to_string(lod);
  Line(stderr,
       "zorel-cli: " + input + ": the viewer reads stamp pixels of " + product + " at LOD " + lods);
}

void CliHost::Skipped(const std::string& input, const std::string& reason) {
  ++failures_;
  Line(stderr, "zorel-cli: " + input + ": " + reason);
  Advance();
}

void CliHost::Finish() {
  ClearProgress();
  if (total_ <= 1) return;
  const std::size_t failed = static_cast<std::size_t>(failures_);
  Line(stderr, "zorel-cli: " + std::to_string(done_ - failed) + " converted, " +
                   std::to_string(failed) + " not converted");
}

}  // namespace zorel::cli
