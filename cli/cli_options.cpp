/*
 * Turns the argument list into a CliOptions or a usage error, and builds the --help text.
 * ParseCommandLine walks the arguments once, left to right, and looks each name up in two tables:
 * the engine's option table, whose choices land in `chosen`, and kOptions, whose callbacks write
 * into CliOptions. An error travels as a string, with "" for success, and the first one ends the
 * parse. Checks that depend on several options run after the loop, because options may come in any
 * order. UsageText takes the conversion options' lines from the same engine table the parser
 * searches.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/options.h"
#include "engine/readers/surface_check.h"
#include "files/batch.h"
#include "files/desktop_folder.h"
#include "files/stamp_file.h"

namespace zorel::cli {

namespace {

namespace fs = std::filesystem;

// An absolute path, so that a stored setting still works from another folder.
std::string Absolute(const std::string& path) {
  // The error_code overload reports failure without throwing, and the path as typed is then kept.
  // lexically_normal folds "." and ".." by text alone, so "../maps/./a.png" loses its dots without
  // a symbolic link being followed.
  std::error_code ec;
  const fs::path p = fs::absolute(path, ec);
  return ec ? path : p.lexically_normal().string();
}

// "original, 64 or 128"
std::string ChoiceWords(const OptionRow& option) {
  std::string words;
  for (std::size_t i = 0; i < option.choices.size(); ++i) {
    // With three choices, i = 1 puts ", " before its word and i = 2, the last, puts " or ".
    if (i > 0) words += i + 1 == option.choices.size() ? " or " : ", ";
    words += option.choices[i].word;
  }
  return words;
}

// "original|64|128"
std::string ChoiceBars(const OptionRow& option) {
  std::string words;
  for (const Choice& choice : option.choices) words += (words.empty() ? "" : "|") + choice.word;
  return words;
}

// JobsValue's limit of three digits fits this bound; a bound above 999 needs a longer limit there
// too.
constexpr int kMaxJobs = 256;

// 1..kMaxJobs, or 0 for anything else.
int JobsValue(const std::string& v) {
  // Digits only and at most three of them, so stoi sees no sign and no number above 999 and cannot
  // throw. "256" gives 256, "257" gives 0, and "0" gives the same 0 as a refused value.
  if (v.empty() || v.size() > 3 || v.find_first_not_of("0123456789") != std::string::npos) return 0;
  const int n = std::stoi(v);
  return n <= kMaxJobs ? n : 0;
}

// One option: its name, whether it takes a value, and what it does. The
// conversion options come from the engine's option table; the others are
// rows here with their lines in UsageText.
struct FlagRow {
  const char* name;
  // When false, a value joined with "=" is a usage error and `apply` gets an empty string.
  bool takesValue;
  // Applies the option; returns a usage error or "".
  std::string (*apply)(CliOptions& o, const std::string& value);
};

// Returns the "" that means success, so that a row's lambda can hand it straight back as its own
// result.
std::string Flag(bool CliOptions::*member, bool value, CliOptions& o) {
  o.*member = value;
  return {};
}

// --check and --no-check: the last one given wins.
std::string Check(CliOptions& o, bool full) {
  // Both members are set together, so no trace of an earlier --check or --no-check remains. The
  // defaults, `check` on and `checkLod` off, are a third state that holds only when neither is
  // given: the readers are asked, but their verdicts do not fail the run.
  o.checkLod = full;
  o.check = full;
  return {};
}

// Where the products go: one of --out, --desktop and --same-folder; the same
// one again replaces its value, as any option does.
std::string SetDestination(CliOptions& o, const char* option, Destination destination) {
  // Compared by option name, not by destination value: "--out a --out b" passes and b wins, while
  // "--out a --desktop" is refused with both names in the order they were given.
  if (!o.destinationOption.empty() && o.destinationOption != option) {
    return o.destinationOption + " and " + option + " cannot be given together";
  }
  // Recorded only after the clash test, so that the error can still name the earlier option.
  // CheckOnlyClash reads the name later as well.
  o.destinationOption = option;
  o.saveType = static_cast<int>(destination);
  return {};
}

// The lambdas capture nothing, which lets them convert to the plain function pointer in FlagRow. A
// name here must not also be a flag in the engine's table: ParseCommandLine would ask this row
// whether a value follows but let the engine's row apply it.
const FlagRow kOptions[] = {
    {"--stamp", true,
     [](CliOptions& o, const std::string& v) -> std::string {
       // Only the bool result counts: a missing path, a folder and a path that cannot be examined
       // all get the same message.
       std::error_code ec;
       if (!fs::is_regular_file(v, ec)) return "--stamp: no such picture file: " + v;
       // Read now, so that a stamp that cannot work stops the batch before any
       // file; the picture is kept for the conversion.
       const std::string stamp = Absolute(v);
       // Messages quote the path as typed, while the absolute one is stored, and only once the
       // picture has passed.
       const std::string problem = StampPictureProblem(stamp);
       if (!problem.empty()) return "--stamp: cannot read " + v + ": " + problem;
       o.stamp = stamp;
       return {};
     }},
    {"--out", true,
     [](CliOptions& o, const std::string& v) -> std::string {
       // The destination is claimed before the folder is looked at, so a clash with another option
       // is reported ahead of a missing folder.
       if (std::string clash = SetDestination(o, "--out", Destination::kChosenFolder);
           !clash.empty()) {
         return clash;
       }
       std::error_code ec;
       if (!fs::is_directory(v, ec)) return "--out: no such folder: " + v;
       std::string folder = Absolute(v);
       // back() needs a non-empty string; an empty value has already failed is_directory above.
       // "/tmp/out" becomes "/tmp/out/", and a path that ends in "/" stays as it is.
       if (folder.back() != '/') folder += '/';
       o.saveFolder = folder;
       return {};
     }},
    {"--desktop", false,
     [](CliOptions& o, const std::string&) -> std::string {
       if (std::string clash = SetDestination(o, "--desktop", Destination::kDesktop);
           !clash.empty()) {
         return clash;
       }
       // Looked up as the batch will look it up.
       std::string desktop = DesktopFolder();
       std::error_code ec;
       if (fs::is_directory(desktop, ec)) return {};
       // Shortened for the message only. The size test keeps a bare "/" whole and keeps pop_back
       // away from an empty string.
       if (desktop.size() > 1) desktop.pop_back();  // its trailing "/"
       return "--desktop: no desktop folder: " + desktop;
     }},
    {"--same-folder", false,
     [](CliOptions& o, const std::string&) {
       return SetDestination(o, "--same-folder", Destination::kBesideInput);
     }},
    {"--settings-file", true,
     [](CliOptions& o, const std::string& v) -> std::string {
       // Whether the file exists is not asked here, since a --save-settings that allows a new file
       // may still follow; CheckSettingsFile decides after the loop.
       if (v.empty()) return "--settings-file needs a path";
       o.settingsFile = v;
       return {};
     }},
    {"--jobs", true,
     [](CliOptions& o, const std::string& v) -> std::string {
       // In CliOptions, 0 jobs means one per core, and JobsValue also answers 0 for a refused
       // value. The test below keeps the two apart: "--jobs 0" is a usage error, and the default
       // is had only by leaving the option out.
       o.jobs = JobsValue(v);
       if (o.jobs != 0) return {};
       return "--jobs must be a number from 1 to " + std::to_string(kMaxJobs) + ", not \"" + v +
              "\"";
     }},
    {"--no-verify", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::verify, false, o); }},
    {"--no-sync", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::sync, false, o); }},
    {"--check", false, [](CliOptions& o, const std::string&) { return Check(o, true); }},
    // The first name of --check.
    {"--check-lod", false, [](CliOptions& o, const std::string&) { return Check(o, true); }},
    {"--no-check", false, [](CliOptions& o, const std::string&) { return Check(o, false); }},
    {"--reprotect", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::reprotect, true, o); }},
    {"--replace", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::replace, true, o); }},
    {"--check-only", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::checkOnly, true, o); }},
    {"--json", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::json, true, o); }},
    {"--save-settings", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::saveSettings, true, o); }},
    {"--show-settings", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::showSettings, true, o); }},
    {"--help", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::help, true, o); }},
    {"-h", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::help, true, o); }},
    {"--version", false,
     [](CliOptions& o, const std::string&) { return Flag(&CliOptions::version, true, o); }},
};

// Matches the whole name only, so a shortened option is unknown. The pointer refers to the static
// table and stays valid; null means no such row.
const FlagRow* FindFlag(const std::string& name) {
  for (const FlagRow& row : kOptions) {
    if (name == row.name) return &row;
  }
  return nullptr;
}

// A conversion option's flag: the row it sets and, for a switch, the value
// the flag gives it (none: the flag takes a word).
struct OptionFlag {
  // Null when the engine's table does not know the name; `value` then means nothing.
  const OptionRow* row = nullptr;
  std::optional<std::int32_t> value;
};

// A switch answers to two lists: a name in `flags` turns it on with 1, one in `offFlags` turns it
// off with 0. An option that takes a word is returned without a value, which tells
// ParseCommandLine to fetch one. The row pointer refers into OptionTable(), so that table must
// outlive the parse.
OptionFlag FindOptionFlag(const std::string& name) {
  for (const OptionRow& row : OptionTable()) {
    for (const std::string& flag : row.flags) {
      if (flag == name)
        return {&row, row.IsSwitch() ? std::optional<std::int32_t>(1) : std::nullopt};
    }
    for (const std::string& flag : row.offFlags) {
      if (flag == name) return {&row, 0};
    }
  }
  return {};
}

// Sets `flag.row` from `word`; returns a usage error or "".
std::string ChooseByWord(CliOptions& o, const std::string& name, const OptionRow& row,
                         const std::string& word) {
  // What is stored is the position of the word, not the word: with the choices original, 64 and
  // 128, "64" stores 1. The order of a row's choices therefore carries meaning. The match is
  // exact, including case.
  for (std::size_t i = 0; i < row.choices.size(); ++i) {
    if (row.choices[i].word != word) continue;
    o.chosen[row.name] = static_cast<std::int32_t>(i);
    return {};
  }
  return name + " must be " + ChoiceWords(row) + ", not \"" + word + "\"";
}

// "  --size original|64|128  output size: ..." with the help's further lines
// under its first.
std::string HelpLines(const std::string& flag, const std::vector<std::string>& help) {
  // Two spaces, 22 characters of flag and two more spaces start the help text after 26 characters,
  // where the handwritten lines in UsageText start theirs. "--size original|64|128" is exactly 22
  // long.
  constexpr std::size_t kFlagColumn = 22;
  std::string text;
  for (std::size_t i = 0; i < help.size(); ++i) {
    std::string left = i == 0 ? flag : "";
    // Only ever widens: a flag longer than the column is printed whole and pushes its own help
    // text to the right.
    if (left.size() < kFlagColumn) left.resize(kFlagColumn, ' ');
    text += "  " + left + "  " + help[i] + "\n";
  }
  return text;
}

// `row`'s caution as --help lines of at most 52 characters: "mesh without
// --keep-shape: ...", named as the command line names them.
std::vector<std::string> CautionHelp(const OptionRow& row) {
  constexpr std::size_t kWidth = 52;
  const std::string text = CautionText(row, NamedAs::kCommandLine);
  if (text.empty()) return {};
  // Starts with one empty line so that back() is valid for the first word.
  std::vector<std::string> lines{""};
  for (std::size_t at = 0; at < text.size();) {
    // For the last word find returns npos, which min turns into the text's length; `at` then moves
    // past the end and the loop stops.
    const std::size_t end = std::min(text.find(' ', at), text.size());
    const std::string word = text.substr(at, end - at);
    // The 1 is the joining space: a line of 46 characters takes a word of 5 to reach 52, but a
    // word of 6 would make 53 and starts a new line. A word longer than the width is not cut, as
    // an empty line accepts whatever comes.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > kWidth)
      lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : " ") + word;
    at = end + 1;
  }
  return lines;
}

// The --help lines of the options that take a word, or of the switches.
std::string OptionHelp(bool switches) {
  std::string text;
  for (const OptionRow& row : OptionTable()) {
    // A row with no `flags` gets no help, and front() below needs at least one. Other spellings of
    // a flag are accepted by the parser but not listed here.
    if (row.IsSwitch() != switches || row.flags.empty()) continue;
    if (switches) {
      text += HelpLines(row.flags.front(), row.help);
      if (!row.offFlags.empty()) text += HelpLines(row.offFlags.front(), row.offHelp);
    } else {
      // Copied, because the caution's lines are added after the row's own and the engine's table
      // must stay unchanged.
      std::vector<std::string> help = row.help;
      for (std::string& line : CautionHelp(row)) help.push_back(std::move(line));
      text += HelpLines(row.flags.front() + " " + ChoiceBars(row), help);
    }
  }
  return text;
}

// A settings file named on the command line must be a regular file; only
// --save-settings may create it.
std::string CheckSettingsFile(const CliOptions& o) {
  if (!o.settingsFile) return {};
  std::error_code ec;
  const fs::file_status status = fs::status(*o.settingsFile, ec);
  // A path whose status cannot be read counts as missing, just as one that is not there. With
  // --save-settings both pass.
  if (status.type() == fs::file_type::not_found || ec) {
    if (o.saveSettings) return {};
    return "--settings-file: no such settings file: " + *o.settingsFile +
           " (--save-settings creates one)";
  }
  // Applies with --save-settings too: a folder, for example, is refused whether or not the
  // settings are to be stored.
  if (status.type() != fs::file_type::regular) {
    return "--settings-file: not a regular file: " + *o.settingsFile;
  }
  return {};
}

// --check-only writes nothing: an option that shapes or places a product
// would be ignored, so it is refused.
std::string CheckOnlyClash(const CliOptions& o) {
  if (!o.checkOnly) return {};
  // Each test below overwrites the last, so the message names a single option, the one tested
  // latest: "--out DIR --replace" reports --replace. --json, --jobs, --settings-file, --no-verify
  // and --no-sync are not tested and may be given.
  std::string given;
  for (const OptionRow& row : OptionTable()) {
    if (o.chosen.count(row.name) != 0 && !row.flags.empty()) given = row.flags.front();
  }
  if (!o.destinationOption.empty()) given = o.destinationOption;
  if (o.stamp) given = "--stamp";
  if (o.saveSettings) given = "--save-settings";
  if (o.reprotect) given = "--reprotect";
  if (o.replace) given = "--replace";
  // Looks at the final state, so "--no-check --check" passes: the later --check has set `check`
  // again.
  if (!o.check) given = "--no-check";
  if (given.empty()) return {};
  return "--check-only writes nothing: " + given + " cannot be given with it";
}

}  // namespace

// On an error, `options` holds only what was read up to that point, so a caller must test `error`
// first, as main does.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  ParsedCommandLine result;
  CliOptions& o = result.options;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // An empty argument and a lone "-" count as file names. After "--" everything does, which is
    // how a file whose name begins with "-" can be given.
    if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
      o.files.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::size_t eq = arg.find('=');
    // Without "=", eq is npos and the whole argument is the name. Only the first "=" splits, so
    // "--out=a=b" has the value "a=b".
    const std::string name = arg.substr(0, eq);
    const OptionFlag option = FindOptionFlag(name);
    const FlagRow* row = FindFlag(name);
    if (row == nullptr && option.row == nullptr) {
      result.error = "unknown option " + arg;
      return result;
    }
    std::string value;
    // Asks the table that knows the name: a kOptions row says so itself, and an engine option
    // takes no value exactly when it is a switch, whose value FindOptionFlag has already supplied.
    if (row != nullptr ? !row->takesValue : option.value.has_value()) {
      if (eq != std::string::npos) {
        result.error = name + " takes no value";
        return result;
      }
    } else if (eq != std::string::npos) {
      // "--stamp=" passes an empty value on, and it is left to the option to refuse it.
      value = arg.substr(eq + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: "--out --json" looks for a folder named
      // "--json". The increment keeps the loop from reading it again as an argument of its own.
      value = args[++i];
    } else {
      result.error = name + " needs a value";
      return result;
    }
    if (option.row != nullptr && option.value) {
      // Overwrites an earlier choice for the same row, so of a switch's on and off flags the later
      // one holds.
      o.chosen[option.row->name] = *option.value;
    } else if (option.row != nullptr) {
      result.error = ChooseByWord(o, name, *option.row, value);
    } else {
      result.error = row->apply(o, value);
    }
    if (!result.error.empty()) return result;
  }
  // Help and version need no files and skip the checks below, but a bad argument anywhere on the
  // line has already ended the parse with its error.
  if (o.help || o.version) return result;
  result.error = CheckOnlyClash(o);
  if (!result.error.empty()) return result;
  result.error = CheckSettingsFile(o);
  if (!result.error.empty()) return result;
  // --check-only needs files even next to --show-settings. Without it, --save-settings or
  // --show-settings alone is a complete request.
  if (o.files.empty() && o.checkOnly) {
    result.error = "no files to check";
  } else if (o.files.empty() && !o.saveSettings && !o.showSettings) {
    result.error = "no files to convert";
  }
  return result;
}

// Joins fixed text with the option table's lines: first the options that take a word, then the
// switches. The rows of kOptions are described by hand, so a new one needs its line here, with the
// text starting after 26 characters. The number of levels comes from kOffSurfaceLevels and follows
// the check when that changes.
std::string UsageText() {
  return "Usage: zorel-cli [options] FILE...\n"
         "       zorel-cli --check-only [--json] FILE...\n"
         "Protects each sculpt map FILE (TGA, PNG, JPEG or BMP) and writes it as a new\n"
         "32-bit TGA named after it with \"_Protected\"; an existing file is never replaced\n"
         "(a numbered name is used), and when a name of the product's already holds the\n"
         "very product (the day it was written aside) nothing is written: \"up to date\".\n"
         "A FILE that is itself a ZOREL product is left alone. Every product is checked\n"
         "as the desktop program checks it: one warning for each that is not fine for\n"
         "every reader, and the summary counts them.\n"
         "\n"
         "Options (those not given come from the stored settings):\n" +
         OptionHelp(false) +
         "  --stamp FILE            the stamp picture (default: the built-in one)\n"
         "  --out DIR               write the products into DIR\n"
         "  --desktop               write them on the desktop (XDG_DESKTOP_DIR or\n"
         "                          ~/Desktop)\n"
         "  --same-folder           write each next to its input (only one of\n"
         "                          --out, --desktop and --same-folder may be given)\n" +
         OptionHelp(true) +
         "  --check                 say what every reader makes of each product: the\n"
         "                          viewer at every LOD and stitch type, OpenSim's\n"
         "                          physics mesher, the upload; a broken product\n"
         "                          fails the run (--check-lod is the same)\n"
         "  --no-check              do not check the products' readers (no warnings)\n"
         "  --reprotect             protect a FILE that is itself a ZOREL product too\n"
         "  --replace               replace an earlier ZOREL product of the product's\n"
         "                          name (never another file: that gets a numbered name)\n"
         "  --check-only            convert nothing and write nothing: say what every\n"
         "                          reader makes of each picture as it is, its map not\n"
         "                          at hand (a product, ours or another tool's, or any\n"
         "                          map): a point it reads more than " +
         std::to_string(kOffSurfaceLevels) +
         " levels off\n"
         "                          the surface of the picture's own up-close vertex\n"
         "                          reads builds another shape\n"
         "  --json                  write one JSON document for the run on standard\n"
         "                          output instead of the product lines (see below)\n"
         "  --no-verify             do not read rebuilt products back to check them\n"
         "  --no-sync               do not wait for the products to reach the disk\n"
         "                          before naming them (faster for many files; a\n"
         "                          crash soon after may leave empty products)\n"
         "  --save-settings         store the resulting settings (files are optional)\n"
         "  --show-settings         print the settings in force\n"
         "  --settings-file PATH    use another settings file; it must exist unless\n"
         "                          --save-settings is to create it, and a file that\n"
         "                          is no settings file is never written over\n"
         "  --jobs N                convert N files at once (default: one per core);\n"
         "                          products, names and messages are those of --jobs 1,\n"
         "                          except when the disk or memory runs out: which\n"
         "                          files fail then depends on which were being\n"
         "                          converted at the same moment\n"
         "  --help, --version\n"
         "\n"
         "Each product's line goes to standard output as soon as it is written; files\n"
         "not converted, warnings and, after more than one file, a summary go to\n"
         "standard error (with a progress line when that is a terminal).\n"
         "\n"
         "With --json, standard output holds only one JSON object, written when the\n"
         "batch ends: \"products\", one object per product with \"input\", \"product\"\n"
         "(the file written), \"verdict\" ({\"kind\": fine, drifts, upload-moves,\n"
         "shape-lost or not-checked, \"words\", \"remedy\"}), \"readers\" (one object\n"
         "per reader: \"id\", \"name\", \"line\", \"tellsWhy\", \"figures\"), \"notices\",\n"
         "\"damage\" and \"saved\" (written, up-to-date or replaced); \"notConverted\",\n"
         "one object per file with \"file\" and \"reason\"; and \"skipped\", the same for\n"
         "the ZOREL products left alone. Bytes of a name that are not UTF-8 are written\n"
         "as U+FFFD.\n"
         "With --check-only a product object has no \"product\".\n"
         "Standard error and the exit status stay as without it.\n"
         "\n"
         "Exit status: 0 when every file was converted cleanly, was up to date or was\n"
         "left alone (without --check, also when a product is not fine for every\n"
         "reader); 1 when any was not\n"
         "converted, or was converted from a file that ends early (its product is\n"
         "written and the missing part of its shape is invented), or, with --check,\n"
         "when the viewer reads a stamp pixel of any product at any LOD or the\n"
         "physics mesher reads a colour the product put off its vertex, or, with\n"
         "--check-only, when a picture cannot be read or any reader reads a point\n"
         "off the picture's own surface; 2 for a usage error, before any file is\n"
         "touched: among them an option that cannot work (a --stamp that is no\n"
         "picture, --out or --desktop without its folder, two of --out, --desktop\n"
         "and --same-folder given together, with --check-only an option that\n"
         "shapes or places a product).\n";
}

}  // namespace zorel::cli
