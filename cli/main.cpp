#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/error.h"
#include "cli/check_only.h"
#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "files/interruption.h"
#include "files/job.h"
#include "files/stamp_file.h"
#include "settings/settings.h"
#include "settings/settings_plan.h"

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
zorel::Settings LoadStoredSettings(bool saving) {
  zorel::Settings settings;
  try {
    if (saving) {
      zorel::LoadSettings(settings);
    } else {
      zorel::PeekSettings(settings);
    }
  } catch (const std::exception& e) {
    Warn(std::string("warning: cannot read the settings (") + e.what() + "); using the defaults");
    settings = zorel::Settings{};
  }
  return settings;
}

// Whether the command line gives the option stored under `key`.
bool Replaced(const std::string& key, const CliOptions& o) {
  for (const zorel::OptionRow& row : zorel::OptionTable()) {
    if (row.settingsKey == key && o.chosen.count(row.name) != 0) return true;
  }
  return false;
}

// What the store had to say, except about values the command line replaces.
void WarnSettingsNotes(const CliOptions& o) {
  for (const zorel::SettingsNote& note : zorel::TakeSettingsNotes()) {
    if (note.setting == "SaveType" && o.saveType) continue;
    if (Replaced(note.setting, o)) continue;
    Warn("warning: " + note.text);
  }
}

// Stored settings that no longer work fall back as they always have; the
// user hears once what is used instead.
void WarnStaleSettings(const CliOptions& o, const zorel::Settings& s) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!o.stamp && !s.AlphaImage.empty() && !fs::is_regular_file(s.AlphaImage, ec)) {
    Warn("warning: the stored stamp picture " + s.AlphaImage +
         " does not exist; the built-in stamp is used");
  }
  if (!o.saveType && s.SaveType == static_cast<int>(zorel::Destination::kChosenFolder) &&
      !fs::is_directory(s.SaveFolder, ec)) {
    Warn("warning: the stored output folder " +
         (s.SaveFolder.empty() ? std::string("(none)") : s.SaveFolder) +
         " does not exist; each product is written next to its input");
  }
}

void ApplyOptions(const CliOptions& o, zorel::Settings& s) {
  for (const zorel::OptionRow& row : zorel::OptionTable()) {
    if (const auto given = o.chosen.find(row.name); given != o.chosen.end()) {
      row.set(s.options, given->second);
    }
  }
  if (o.saveType) s.SaveType = *o.saveType;
  if (o.saveFolder) s.SaveFolder = *o.saveFolder;
  if (o.stamp) s.AlphaImage = *o.stamp;
  s.Clamp();
  // A choice given that another one takes over: "the original size is always
  // protected by "Alpha blend"".
  for (const zorel::OptionRow& row : zorel::OptionTable()) {
    const auto given = o.chosen.find(row.name);
    if (given == o.chosen.end() || !row.rule || !row.rule->fixedTo ||
        row.get(s.options) == given->second) {
      continue;
    }
    Warn("warning: " + row.rule->note);
  }
}

int DefaultJobs() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores == 0 ? 1 : static_cast<int>(cores);
}

// A stored code with what it means: "1 (64x64)".
std::string CodeInWords(std::int32_t code, const std::string& words) {
  return std::to_string(code) + " (" + words + ")";
}

// The caption of an option's choice, without the setup dialog's "TGA:".
std::string CaptionOf(const zorel::OptionRow& row, std::int32_t code) {
  if (code < 0 || code > row.Last()) return "?";
  const std::string& caption = row.choices[static_cast<std::size_t>(code)].caption;
  return caption.rfind("TGA:", 0) == 0 ? caption.substr(4) : caption;
}

// "SaveType=0 (beside each input)", "SaveFolder=", ... in the stored order.
std::vector<std::string> SettingsLines(const zorel::Settings& s) {
  const auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
  static const char* const kDestinations[] = {"beside each input", "on the desktop",
                                              "into SaveFolder"};
  const std::string destination =
      s.SaveType >= 0 && s.SaveType <= 2 ? kDestinations[s.SaveType] : "?";
  std::vector<std::string> lines = {"SaveType=" + CodeInWords(s.SaveType, destination),
                                    "SaveFolder=" + s.SaveFolder, "AlphaImage=" + s.AlphaImage};
  std::vector<std::string> switches;
  for (const zorel::OptionRow& row : zorel::OptionTable()) {
    const std::int32_t code = row.get(s.options);
    if (row.IsSwitch()) {
      switches.push_back(row.settingsKey + "=" + yes(code != 0));
    } else {
      lines.push_back(row.settingsKey + "=" + CodeInWords(code, CaptionOf(row, code)));
    }
  }
  lines.push_back("isDispSetupDlg=" + yes(s.isDispSetupDlg));
  lines.insert(lines.end(), switches.begin(), switches.end());
  return lines;
}

void ShowSettings(const zorel::Settings& s) {
  for (const std::string& line : SettingsLines(s)) std::printf("%s\n", line.c_str());
}

// What was stored and where, on standard error with the other notices.
void SaidSaved(const zorel::Settings& s) {
  std::string values;
  for (const std::string& line : SettingsLines(s)) values += (values.empty() ? "" : ", ") + line;
  Warn("settings saved to " + zorel::SettingsFilePath() + ": " + values);
}

int Run(const CliOptions& o) {
  // Settings shape and place products; a check of pictures as they are
  // needs none.
  if (o.checkOnly && !o.showSettings) return zorel::cli::CheckOnly(o.files, o.json);
  if (o.settingsFile) zorel::SetSettingsFilePath(*o.settingsFile);
  zorel::Settings settings = LoadStoredSettings(o.saveSettings);
  WarnSettingsNotes(o);
  ApplyOptions(o, settings);
  if (!o.files.empty() || o.showSettings) WarnStaleSettings(o, settings);
  if (o.saveSettings) {
    try {
      zorel::SaveSettings(settings);
      WarnSettingsNotes(o);
      SaidSaved(settings);
    } catch (const std::exception& e) {
      Warn(std::string("cannot store the settings: ") + e.what());
      return kSomeNotConverted;
    }
  }
  if (o.showSettings) ShowSettings(settings);
  if (o.checkOnly) return zorel::cli::CheckOnly(o.files, o.json);
  if (o.files.empty()) return kAllConverted;

  std::shared_ptr<const zorel::ProtectionMask> stamp;
  try {
    stamp = std::make_shared<const zorel::ProtectionMask>(
        zorel::MakeMask(settings.ToOptions(), settings.AlphaImage));
  } catch (const std::exception& e) {
    // Every file then reports that it has no stamp.
    Warn(e.what());
  }
  zorel::BatchPlan plan = zorel::PlanFromSettings(settings, stamp);
  plan.conversion.checks.readBack = o.verify;
  // Every product is checked as the desktop program checks it; only --check
  // lets the verdicts decide the exit status.
  plan.conversion.checks.lod = o.check;
  // Without --check only the verdicts are wanted: the lossy upload within
  // 128 x 128, which the box keeps exact, decides none.
  plan.conversion.checks.lossyUploadWithinBox = o.checkLod;
  plan.conversion.skipOwnProducts = !o.reprotect;
  plan.whenTaken = o.replace ? zorel::WhenTaken::kReplaceProduct : zorel::WhenTaken::kKeepSame;
  plan.flushProducts = o.sync;
  zorel::cli::CliHost host(o.files.size(), ::isatty(STDERR_FILENO) == 1, o.checkLod, o.json,
                           o.check && !o.checkLod);
  zorel::ExecuteInParallel(o.files, plan, host, o.jobs > 0 ? o.jobs : DefaultJobs());
  host.Finish();
  const bool clean = host.Failures() == 0 && host.Damaged() == 0 && host.LodFailures() == 0;
  return clean ? kAllConverted : kSomeNotConverted;
}

}  // namespace

int main(int argc, char** argv) {
  // Before any thread starts: an interrupted batch leaves no temporary file.
  zorel::RemoveTemporaryFilesOnSignals([](int signal) {
    std::fflush(stdout);
    // The progress line, on a terminal, gives way to it.
    std::fprintf(stderr,
                 "%szorel-cli: stopped by %s: the files after the last product line were not "
                 "converted; no unfinished product is left\n",
                 ::isatty(STDERR_FILENO) == 1 ? "\r\033[K" : "", strsignal(signal));
  });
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
