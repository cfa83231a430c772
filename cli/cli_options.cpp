#include "cli/cli_options.h"

#include <filesystem>
#include <string>

#include "conversion/conversion_snapshot.h"

namespace zorel::cli {

namespace {

namespace fs = std::filesystem;

// An absolute path, so that a stored setting still works from another folder.
std::string Absolute(const std::string& path) {
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

std::optional<int> SizeValue(const std::string& v) {
  if (v == "original") return static_cast<int>(OutputSize::kOriginal);
  if (v == "64") return static_cast<int>(OutputSize::kTwoPerStep);
  if (v == "128") return static_cast<int>(OutputSize::kFourPerStep);
  return std::nullopt;
}

constexpr int kMaxJobs = 256;

// 1..kMaxJobs, or 0 for anything else.
int JobsValue(const std::string& v) {
  if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(v);
  return n <= kMaxJobs ? n : 0;
}

std::optional<int> MethodValue(const std::string& v) {
  if (v == "alpha") return static_cast<int>(Protection::kAlphaBlend);
  if (v == "mesh") return static_cast<int>(Protection::kMeshTransparent);
  return std::nullopt;
}

// Applies an option that takes a value; returns a usage error or "".
std::string TakeValue(const std::string& name, const std::string& value, CliOptions& o) {
  std::error_code ec;
  if (name == "--size") {
    o.tgaSize = SizeValue(value);
    if (!o.tgaSize) return "--size must be original, 64 or 128, not \"" + value + "\"";
  } else if (name == "--method") {
    o.protectMethod = MethodValue(value);
    if (!o.protectMethod) return "--method must be alpha or mesh, not \"" + value + "\"";
  } else if (name == "--stamp") {
    if (!fs::is_regular_file(value, ec)) return "--stamp: no such picture file: " + value;
    o.stamp = Absolute(value);
  } else if (name == "--out") {
    if (!fs::is_directory(value, ec)) return "--out: no such folder: " + value;
    std::string folder = Absolute(value);
    if (folder.back() != '/') folder += '/';
    o.saveType = static_cast<int>(Destination::kChosenFolder);
    o.saveFolder = folder;
  } else if (name == "--settings-file") {
    if (value.empty()) return "--settings-file needs a path";
    o.settingsFile = value;
  } else if (name == "--jobs") {
    o.jobs = JobsValue(value);
    if (o.jobs == 0)
      return "--jobs must be a number from 1 to " + std::to_string(kMaxJobs) + ", not \"" + value +
             "\"";
  }
  return {};
}

bool TakesValue(const std::string& name) {
  return name == "--size" || name == "--method" || name == "--stamp" || name == "--out" ||
         name == "--settings-file" || name == "--jobs";
}

// Applies a flag; false when `name` is no flag.
bool TakeFlag(const std::string& name, CliOptions& o) {
  if (name == "--desktop") {
    o.saveType = static_cast<int>(Destination::kDesktop);
  } else if (name == "--same-folder") {
    o.saveType = static_cast<int>(Destination::kBesideInput);
  } else if (name == "--no-verify") {
    o.verify = false;
  } else if (name == "--no-sync") {
    o.sync = false;
  } else if (name == "--keep-lod") {
    o.keepLod = true;
  } else if (name == "--no-keep-lod") {
    o.keepLod = false;
  } else if (name == "--check-lod") {
    o.checkLod = true;
  } else if (name == "--save-settings") {
    o.saveSettings = true;
  } else if (name == "--show-settings") {
    o.showSettings = true;
  } else if (name == "--help" || name == "-h") {
    o.help = true;
  } else if (name == "--version") {
    o.version = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  CliOptions& o = result.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      o.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t eq = arg.find('=');
    const std::string name = arg.substr(0, eq);
    if (TakesValue(name)) {
      std::string value;
      if (eq != std::string::npos) {
        value = arg.substr(eq + 1);
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        result.error = name + " needs a value";
        return result;
      }
      result.error = TakeValue(name, value, o);
      if (!result.error.empty()) return result;
    } else if (eq != std::string::npos || !TakeFlag(name, o)) {
      CliOptions unused;
      result.error = TakeFlag(name, unused) ? name + " takes no value" : "unknown option " + arg;
      return result;
    }
  }
  if (!o.help && !o.version && o.files.empty() && !o.saveSettings && !o.showSettings) {
    result.error = "no files to convert";
  }
  return result;
}

std::string UsageText() {
  return "Usage: zorel-cli [options] FILE...\n"
         "Protects each sculpt map FILE (TGA, PNG, JPEG or BMP) and writes it as a new\n"
         "32-bit TGA named after it with \"_Protected\"; an existing file is never replaced.\n"
         "\n"
         "Options (those not given come from the stored settings):\n"
         "  --size original|64|128  output size: the picture's own, or rebuilt at 2 or 4\n"
         "                          pixels per grid step (64x64 or 128x128 for square maps)\n"
         "  --method alpha|mesh     \"Alpha blend\" or \"Mesh transparent\" (original size\n"
         "                          always uses alpha)\n"
         "  --stamp FILE            the stamp picture (default: the built-in one)\n"
         "  --out DIR               write the products into DIR\n"
         "  --desktop               write them on the desktop\n"
         "  --same-folder           write each next to its input\n"
         "  --keep-lod              rebuilt maps also keep the pixels the viewer reads\n"
         "                          at its lower levels of detail (LOD); with \"Mesh\n"
         "                          transparent\" they become transparent too\n"
         "  --no-keep-lod           rebuilt maps as designed (the default)\n"
         "  --check-lod             compare what the viewer reads from each product and\n"
         "                          from its map at every LOD and stitch type\n"
         "  --no-verify             do not read rebuilt products back to check them\n"
         "  --no-sync               do not wait for the products to reach the disk\n"
         "                          before naming them (faster for many files; a\n"
         "                          crash soon after may leave empty products)\n"
         "  --save-settings         store the resulting settings (files are optional)\n"
         "  --show-settings         print the settings in force\n"
         "  --settings-file PATH    use another settings file\n"
         "  --jobs N                convert N files at once (default: one per core);\n"
         "                          products, names and messages are those of --jobs 1\n"
         "  --help, --version\n"
         "\n"
         "Exit status: 0 when every file was converted, 1 when any was not (or, with\n"
         "--check-lod, when the viewer reads a stamp pixel of any product at any LOD),\n"
         "2 for a usage error.\n";
}

}  // namespace zorel::cli
