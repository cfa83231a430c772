#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

#include "engine/result_json.h"
#include "files/job.h"
#include "files/taken_name.h"

namespace zorel::cli {

// Prints what the batch does, a whole line at a time as it happens: products
// on standard output; rename warnings, every file that was not converted and
// every other notice on standard error. With `progress` (standard error is a terminal) a
// progress line stands at the bottom of standard error meanwhile.
class CliHost final : public JobHost {
 public:
  // `json`: standard output holds only the run's JSON document, written by
  // Finish, in place of the products' lines. `warnNotFine` (the readers are
  // checked, without --check): one warning line for each product that is not
  // fine for every reader.
  CliHost(std::size_t total, bool progress, bool checkLod = false, bool json = false,
          bool warnNotFine = false)
      : total_(total),
        progress_(progress),
        checkLod_(checkLod),
        json_(json),
        warnNotFine_(warnNotFine) {}

  void RenameWarning(const std::string& text) override;
  // With --check, followed by what every reader makes of the product.
  void Converted(const std::string& input, const std::string& product,
                 const Result& result) override;
  void UpToDate(const std::string& input, const std::string& product,
                const Result& result) override;
  void Replaced(const std::string& input, const std::string& product,
                const Result& result) override;
  void Skipped(const std::string& input, const std::string& reason) override;
  void NotProtectedAgain(const std::string& input, const std::string& reason) override;

  // Takes the progress line away, writes the JSON document with --json,
  // says how to upload products within 128 x 128 and, after more than one
  // file, ends with a one-line summary.
  void Finish();

  int Failures() const { return failures_; }
  // Products made from files that hold less than their whole picture.
  int Damaged() const { return damaged_; }
  // With --check: products some reader builds wrongly (a stamp pixel at some
  // LOD, a physics point off, vertices a lossy upload moves), or that could
  // not be checked.
  int LodFailures() const { return lodFailures_; }

 private:
  void Line(std::FILE* stream, const std::string& text);
  void Product(const std::string& input, const std::string& product, const Result& result,
               Saved saved);
  void CountVerdict(const std::string& input, const std::string& product, const Result& result);
  std::string Summary() const;
  void Advance();
  void ReportLod(const std::string& input, const std::string& product, const Result& result);
  void ClearProgress();

  std::size_t total_;
  bool progress_;
  bool checkLod_;
  bool json_;
  bool warnNotFine_;
  RunJson run_;
  std::size_t done_ = 0;
  int failures_ = 0;
  int upToDate_ = 0;
  int alreadyProducts_ = 0;
  // Products some reader builds otherwise than the map, and of them those
  // that keeping the shape mends.
  int notFine_ = 0;
  int mendedByKeeping_ = 0;
  int lodFailures_ = 0;
  int damaged_ = 0;
  // Products the upload keeps exact with its box ticked.
  int losslessPossible_ = 0;
  bool progressShown_ = false;
  std::chrono::steady_clock::time_point lastDrawn_{};
};

}  // namespace zorel::cli
