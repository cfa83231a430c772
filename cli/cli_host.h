#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "conversion/job.h"

namespace zorel::cli {

// Prints what the batch does: products and rename warnings on standard
// output, every file that was not converted on standard error.
class CliHost final : public JobHost {
 public:
  explicit CliHost(bool verify) : verify_(verify) {}

  void RenameWarning(const std::string& text) override;
  void Converted(const std::string& input, const std::string& product) override;
  void Skipped(const std::string& input, const std::string& reason) override;
  // Reads a rebuilt product back as a sculpt map at its own step and compares
  // the grids.
  std::string CheckProduct(const std::string& product, const SculptGrid& grid) override;

  int Failures() const { return failures_; }

 private:
  bool verify_;
  int failures_ = 0;
  SculptGridPtr back_;  // the grid read back from a product
};

}  // namespace zorel::cli
