#include "cli/cli_host.h"

#include "cli/lod_check.h"

namespace zorel::cli {

void CliHost::RenameWarning(const std::string& text) {
  std::printf("%s\n", text.c_str());
}

void CliHost::Converted(const std::string& input, const std::string& product) {
  std::printf("%s -> %s\n", input.c_str(), product.c_str());
  if (checkLod_) ReportLod(input, product);
}

void CliHost::ReportLod(const std::string& input, const std::string& product) {
  const LodCheck check = CheckLod(input, product);
  for (const std::string& line : check.lines) std::printf("  %s\n", line.c_str());
  if (!check.error.empty()) {
    Skipped(input, "the levels of detail of " + product + " were not checked: " + check.error);
    return;
  }
  if (check.stampLods.empty()) return;
  ++stampReads_;
  std::string lods;
  for (const int lod : check.stampLods) lods += (lods.empty() ? "" : ", ") + std::to_string(lod);
  std::fflush(stdout);
  std::fprintf(stderr, "zorel-cli: %s: the viewer reads stamp pixels of %s at LOD %s\n",
               input.c_str(), product.c_str(), lods.c_str());
}

void CliHost::Skipped(const std::string& input, const std::string& reason) {
  ++failures_;
  std::fflush(stdout);
  std::fprintf(stderr, "zorel-cli: %s: %s\n", input.c_str(), reason.c_str());
}

}  // namespace zorel::cli
