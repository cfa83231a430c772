#pragma once

#include <cstdio>
#include <string>

#include "conversion/job.h"

namespace zorel::cli {

// Prints what the batch does: products and rename warnings on standard
// output, every file that was not converted on standard error.
class CliHost final : public JobHost {
 public:
  void RenameWarning(const std::string& text) override;
  void Converted(const std::string& input, const std::string& product) override;
  void Skipped(const std::string& input, const std::string& reason) override;

  int Failures() const { return failures_; }

 private:
  int failures_ = 0;
};

}  // namespace zorel::cli
