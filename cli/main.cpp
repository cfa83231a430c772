#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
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

// The stored settings, or the defaults when they cannot be read. Only a save
// writes to the store.
void LoadStoredSettings(bool saving) {
  try {
    if (saving) {
      zorel::LoadSettings();
    } else {
      zorel::PeekSettings();
    }
  } catch (const std::exception& e) {
    Warn(std::string("warning: cannot read the settings (") + e.what() + "); using the defaults");
    zorel::ResetSettings();
  }
}

// What the store had to say, except about values the command line replaces.
void WarnSettingsNotes(const CliOptions& o) {
  for (const zorel::SettingsNote& note : zorel::TakeSettingsNotes()) {
    if ((note.setting == "TgaSize" && o.tgaSize) ||
        (note.setting == "ProtectMethod" && o.protectMethod) ||
        (note.setting == "SaveType" && o.saveType)) {
      continue;
    }
    Warn("warning: " + note.text);
  }
}

// Stored settings that no longer work fall back as they always have; the
// user hears once what is used instead.
void WarnStaleSettings(const CliOptions& o) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!o.stamp && !zorel::AlphaImage.empty() && !fs::is_regular_file(zorel::AlphaImage, ec)) {
    Warn("warning: the stored stamp picture " + zorel::AlphaImage +
         " does not exist; the built-in stamp is used");
  }
  if (!o.saveType && zorel::SaveType == static_cast<int>(zorel::Destination::kChosenFolder) &&
      !fs::is_directory(zorel::SaveFolder, ec)) {
    Warn("warning: the stored output folder " +
         (zorel::SaveFolder.empty() ? std::string("(none)") : zorel::SaveFolder) +
         " does not exist; each product is written next to its input");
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
  LoadStoredSettings(o.saveSettings);
  WarnSettingsNotes(o);
  ApplyOptions(o);
  if (!o.files.empty() || o.showSettings) WarnStaleSettings(o);
  if (o.saveSettings) {
    try {
      zorel::SaveSettings();
      WarnSettingsNotes(o);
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
    Warn(e.what());
  }
  zorel::ConversionSnapshot snapshot = zorel::TakeSnapshot();
  snapshot.checkProducts = o.verify;
  snapshot.flushProducts = o.sync;
  zorel::cli::CliHost host(o.files.size(), ::isatty(STDERR_FILENO) == 1, o.checkLod);
  zorel::ExecuteInParallel(o.files, snapshot, host, o.jobs > 0 ? o.jobs : DefaultJobs());
  host.Finish();
  return host.Failures() == 0 && host.LodFailures() == 0 ? kAllConverted : kSomeNotConverted;
}

}  // namespace

int main(int argc, char** argv) {
  // Whole lines as they happen, also into a pipe or a file: a batch that is
  // killed leaves a log that ends with a whole line.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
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
