#pragma once

#include <cstdio>
#include <string>

#include "conversion/job.h"

namespace zorel::cli {

// Prints what the batch does: products and rename warnings on standard
// output, every file that was not converted on standard error.
class CliHost final : public JobHost {
 public:
  explicit CliHost(bool checkLod = false) : checkLod_(checkLod) {}

  void RenameWarning(const std::string& text) override;
  // With --check-lod, followed by what the viewer reads at every LOD.
  void Converted(const std::string& input, const std::string& product) override;
  void Skipped(const std::string& input, const std::string& reason) override;

  int Failures() const { return failures_; }
  // Products at whose lower levels of detail the viewer reads stamp pixels.
  int StampReads() const { return stampReads_; }

 private:
  void ReportLod(const std::string& input, const std::string& product);

  bool checkLod_;
  int failures_ = 0;
  int stampReads_ = 0;
};

}  // namespace zorel::cli
