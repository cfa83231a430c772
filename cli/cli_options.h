#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorel::cli {

// What the command line asks for; settings it does not name stay as loaded.
struct CliOptions {
  // Each conversion option given, by its name in the engine's option table
  // ("size"), with its choice (the last one given wins).
  std::map<std::string, std::int32_t> chosen;
  std::optional<int> saveType;    // --out, --desktop or --same-folder
  std::string destinationOption;  // which of them gave saveType
  std::optional<std::string> saveFolder;
  std::optional<std::string> stamp;
  std::optional<std::string> settingsFile;
  bool checkLod = false;   // --check-lod
  bool check = true;       // --no-check clears it: the readers are not asked
  bool reprotect = false;  // --reprotect: convert products of ours too
  bool replace = false;    // --replace: a product replaces one of ours at its name
  bool checkOnly = false;  // --check-only: nothing converted, nothing written
  bool json = false;       // --json
  int jobs = 0;            // --jobs; 0: one per core
  bool verify = true;
  bool sync = true;  // --no-sync clears it
  bool saveSettings = false;
  bool showSettings = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;
};

struct ParsedCommandLine {
  CliOptions options;
  std::string error;  // a usage error when not empty
};

// Parses the arguments after the program name. Folders and files named by
// options are checked here too, since a wrong one is a usage error.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();

}  // namespace zorel::cli
