#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "conversion/conversion_snapshot.h"
#include "conversion/job.h"
#include "conversion/mask.h"
#include "settings/settings.h"

namespace {

using zorel::cli::CliOptions;

constexpr int kAllConverted = 0;
constexpr int kSomeNotConverted = 1;
constexpr int kUsageError = 2;

void Warn(const std::string& text) {
  std::fprintf(stderr, "zorel-cli: %s\n", text.c_str());
}

// The stored settings, or the defaults when they cannot be read.
void LoadStoredSettings() {
  try {
    zorel::LoadSettings();
  } catch (const std::exception& e) {
    Warn(std::string("warning: cannot read the settings (") + e.what() + "); using the defaults");
    zorel::ResetSettings();
  }
}

void ApplyOptions(const CliOptions& o) {
  if (o.tgaSize) zorel::TgaSize = *o.tgaSize;
  if (o.protectMethod) zorel::ProtectMethod = *o.protectMethod;
  if (o.saveType) zorel::SaveType = *o.saveType;
  if (o.saveFolder) zorel::SaveFolder = *o.saveFolder;
  if (o.stamp) zorel::AlphaImage = *o.stamp;
  if (o.keepLod) zorel::KeepLod = *o.keepLod;
  zorel::ClampSettings();
  if (o.protectMethod == static_cast<int>(zorel::Protection::kMeshTransparent) &&
      zorel::ProtectMethod != *o.protectMethod) {
    Warn("warning: the original size is always protected by \"Alpha blend\"");
  }
}

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

void ShowSettings() {
  std::printf(
      "SaveType=%d\nSaveFolder=%s\nAlphaImage=%s\nTgaSize=%d\nProtectMethod=%d\n"
      "isDispSetupDlg=%s\nKeepLod=%s\n",
      zorel::SaveType, zorel::SaveFolder.c_str(), zorel::AlphaImage.c_str(), zorel::TgaSize,
      zorel::ProtectMethod, zorel::isDispSetupDlg ? "true" : "false",
      zorel::KeepLod ? "true" : "false");
}

int Run(const CliOptions& o) {
  if (o.settingsFile) zorel::SetSettingsFilePath(*o.settingsFile);
  LoadStoredSettings();
  ApplyOptions(o);
  if (o.saveSettings) {
    try {
      zorel::SaveSettings();
    } catch (const std::exception& e) {
      Warn(std::string("cannot store the settings: ") + e.what());
      return kSomeNotConverted;
    }
  }
  if (o.showSettings) ShowSettings();
  if (o.files.empty()) return kAllConverted;

  try {
    zorel::BuildMask();
  } catch (const std::exception& e) {
    // Every file then reports that it has no stamp.
    Warn(std::string("cannot read the stamp picture: ") + e.what());
  }
  zorel::ConversionSnapshot snapshot = zorel::TakeSnapshot();
  snapshot.checkProducts = o.verify;
  snapshot.flushProducts = o.sync;
  zorel::cli::CliHost host(o.checkLod);
  zorel::ExecuteInParallel(o.files, snapshot, host, o.jobs > 0 ? o.jobs : DefaultJobs());
  return host.Failures() == 0 && host.StampReads() == 0 ? kAllConverted : kSomeNotConverted;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const zorel::cli::ParsedCommandLine parsed = zorel::cli::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    Warn(parsed.error);
    std::fprintf(stderr, "Try 'zorel-cli --help'.\n");
    return kUsageError;
  }
  if (parsed.options.help) {
    std::printf("%s", zorel::cli::UsageText().c_str());
    return kAllConverted;
  }
  if (parsed.options.version) {
    std::printf("zorel-cli %s\n", ZOREL_VERSION);
    return kAllConverted;
  }
  try {
    return Run(parsed.options);
  } catch (const std::exception& e) {
    Warn(e.what());
    return kSomeNotConverted;
  }
}
