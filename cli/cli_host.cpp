#include "cli/cli_host.h"

namespace zorel::cli {

void CliHost::RenameWarning(const std::string& text) {
  std::printf("%s\n", text.c_str());
}

void CliHost::Converted(const std::string& input, const std::string& product) {
  std::printf("%s -> %s\n", input.c_str(), product.c_str());
}

void CliHost::Skipped(const std::string& input, const std::string& reason) {
  ++failures_;
  std::fflush(stdout);
  std::fprintf(stderr, "zorel-cli: %s: %s\n", input.c_str(), reason.c_str());
}

}  // namespace zorel::cli
