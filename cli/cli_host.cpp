#include "cli/cli_host.h"

#include <cerrno>
#include <csignal>

#include "engine/convert.h"
#include "engine/options.h"
#include "engine/product/product_name.h"
#include "engine/readers/upload.h"
#include "files/interruption.h"

namespace zorel::cli {

namespace {

// Redrawing more often only makes the terminal busy.
constexpr std::chrono::milliseconds kRedrawEvery(100);

// How a product reached its name, as --json says it.
const char* SavedId(Saved saved) {
  switch (saved) {
    case Saved::kUpToDate:
      return "up-to-date";
    case Saved::kReplaced:
      return "replaced";
    case Saved::kWritten:
      break;
  }
  return "written";
}

// "LOD 1, Physics (OpenSim)": the readers that find the product off.
std::string ReadersOff(const Result& result) {
  std::string names;
  for (const ReaderFinding& finding : result.readers) {
    if (finding.tellsWhy) names += (names.empty() ? "" : ", ") + std::string(finding.reader->name);
  }
  return names;
}

// The verdict's remedy, with the flag that applies it when it is keeping the
// shape.
std::string RemedyWords(const Verdict& verdict) {
  if (verdict.remedy != TheRemedy().action) return verdict.remedy;
  return verdict.remedy + ": add " + TheRemedy().flag;
}

// "1 already a ZOREL product", "2 already ZOREL products"
std::string Count(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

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
  Product(input, product, result, Saved::kWritten);
}

void CliHost::UpToDate(const std::string& input, const std::string& product, const Result& result) {
  ++upToDate_;
  Product(input, product, result, Saved::kUpToDate);
}

void CliHost::Replaced(const std::string& input, const std::string& product, const Result& result) {
  Product(input, product, result, Saved::kReplaced);
}

void CliHost::Product(const std::string& input, const std::string& product, const Result& result,
                      Saved saved) {
  for (const std::string& notice : result.notices) {
    Line(stderr, "zorel-cli: warning: " + input + " " + notice);
  }
  // Converted, but not cleanly: the exit status says so too.
  if (!result.damage.empty()) {
    ++damaged_;
    Line(stderr, "zorel-cli: " + input + ": " + result.damage);
  }
  if (json_) run_.Converted(input, product, result, SavedId(saved));
  if (result.LosslessUploadPossible()) ++losslessPossible_;
  std::string line = input + " -> " + product;
  if (saved == Saved::kUpToDate) line += ": up to date";
  if (saved == Saved::kReplaced) line += ": replaced " + FileNameOf(product);
  Line(stdout, line);
  CountVerdict(input, product, result);
  if (checkLod_) ReportLod(input, product, result);
  Advance();
}

void CliHost::CountVerdict(const std::string& input, const std::string& product,
                           const Result& result) {
  const Verdict& verdict = result.verdict;
  if (verdict.kind == VerdictKind::kFine) return;
  // Not the product's doing: a map read as it reads itself, or one whose
  // invented rows its damage line has said already.
  if (verdict.kind == VerdictKind::kAsTheMap || verdict.kind == VerdictKind::kInvented) return;
  if (verdict.kind != VerdictKind::kNotChecked) {
    ++notFine_;
    if (verdict.remedy == TheRemedy().action) ++mendedByKeeping_;
  }
  // --check says all of it; --no-check asked nothing.
  if (!warnNotFine_) return;
  if (verdict.kind == VerdictKind::kNotChecked) {
    Line(stderr, "zorel-cli: warning: " + input + ": the readers of " + product +
                     " were not checked: " + result.lodError);
    return;
  }
  const std::string readersOff = ReadersOff(result);
  std::string text = "zorel-cli: warning: " + input + ": " + product +
                     (readersOff.empty() ? std::string() : " is not fine for " + readersOff) +
                     ": " + verdict.words;
  if (!verdict.remedy.empty()) text += ". " + RemedyWords(verdict);
  Line(stderr, text);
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

void CliHost::NotProtectedAgain(const std::string& input, const std::string& reason) {
  ++alreadyProducts_;
  if (json_) run_.Skipped(input, reason);
  Line(stderr, "zorel-cli: " + input + ": " + reason);
  Advance();
}

// "3 converted, 2 up to date, 1 already a ZOREL product, 0 not converted; 3
// not fine for every reader: add --keep-shape"
std::string CliHost::Summary() const {
  const int failed = failures_;
  const int converted = static_cast<int>(done_) - failed - alreadyProducts_ - upToDate_;
  std::string text = std::to_string(converted) + " converted";
  if (damaged_ > 0) {
    text += " (" + std::to_string(damaged_) + " from " +
            (damaged_ == 1 ? "a damaged file" : "damaged files") + ")";
  }
  if (upToDate_ > 0) text += ", " + std::to_string(upToDate_) + " up to date";
  if (alreadyProducts_ > 0) {
    text += ", " + Count(alreadyProducts_, "already a ZOREL product", "already ZOREL products");
  }
  text += ", " + std::to_string(failed) + " not converted";
  if (notFine_ > 0) {
    text += "; " + std::to_string(notFine_) + " not fine for every reader";
    if (mendedByKeeping_ > 0) text += ": add " + TheRemedy().flag;
  }
  return text;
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
  Line(stderr, "zorel-cli: " + Summary());
}

}  // namespace zorel::cli
