/*
 * Runs zorel-cli as a child process and checks what a caller can see: the exit status, both output
 * streams and the files left behind. Each test works in a scratch folder that also holds the
 * program's home, so tests share no settings or products. Through all of them, status 2 means a
 * command line that cannot be carried out, 1 that some input failed or was damaged, and 0 that all
 * went well. Products are reported on standard output and messages on standard error, mostly
 * compared word for word, so a changed message needs a change here too.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/product/sculpt_grid.h"
#include "support/cli_process.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::ScratchDir;

using Outcome = testing::CliResult;

// Runs zorel-cli with `args`, with a home folder of its own so that no real
// settings are read or written.
Outcome RunCli(const ScratchDir& dir, const std::vector<std::string>& args) {
  // The qualified name is needed: the bare one would find this function itself.
  return testing::RunCli(dir.Path(), args);
}

// A stamp of our own, so that the run does not depend on the built-in ones.
std::string Stamp(const ScratchDir& dir) {
  // Writes the file anew at each call, so a test that compares folder listings has to call this
  // before it takes the first one.
  testing::WriteWholeFile(dir / "stamp.tga", testing::PlainTga(testing::NoisePicture(64, 64, 7)));
  return dir / "stamp.tga";
}

const std::string kSphere = std::string(ZOREL_SOURCE_DIR) + "/examples/sphere_64x64.tga";

TEST(Cli, UsageErrors) {
  ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Values are given both as "--size 32" and as "--method=blend", since either spelling has to
  // reach the same checks.
  const Case cases[] = {
      {{}, "no files to convert"},
      {{"--bogus", "a.png"}, "unknown option --bogus"},
      {{"a.png", "--size"}, "--size needs a value"},
      {{"--size", "32", "a.png"}, "--size must be original, 64 or 128, not \"32\""},
      {{"--method=blend", "a.png"}, "--method must be alpha or mesh, not \"blend\""},
      {{"--out", dir / "missing", "a.png"}, "--out: no such folder: " + dir / "missing"},
      {{"--stamp", dir / "missing.png", "a.png"}, "--stamp: no such picture file: "},
      {{"--desktop=yes", "a.png"}, "--desktop takes no value"},
      {{"--jobs", "0", "a.png"}, "--jobs must be a number from 1 to 256, not \"0\""},
      {{"--jobs=many", "a.png"}, "--jobs must be a number from 1 to 256, not \"many\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Outcome o = RunCli(dir, c.args);
    EXPECT_EQ(o.status, 2);
    // rfind with position 0 asks whether the text begins so; the messages here are beginnings, and
    // the hint to --help may follow.
    EXPECT_EQ(o.err.rfind("zorel-cli: " + c.message, 0), 0u) << o.err;
    EXPECT_EQ(o.out, "");
  }
}

TEST(Cli, HelpAndVersion) {
  ScratchDir dir;
  const Outcome version = RunCli(dir, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "zorel-cli 1.1.5.135\n");
  const Outcome help = RunCli(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  // Only the first line is fixed, so that options can be added without a change here.
  EXPECT_EQ(help.out.rfind("Usage: zorel-cli [options] FILE...\n", 0), 0u);
  // The method's one note: what mesh does without keeping the shape.
  EXPECT_NE(help.out.find("mesh without --keep-shape: "), std::string::npos) << help.out;
}

// The manual page keeps up with --help: every option there is described.
TEST(Cli, ManualPageNamesEveryOption) {
  ScratchDir dir;
  const std::string help = RunCli(dir, {"--help"}).out;
  const std::vector<std::uint8_t> bytes =
      testing::ReadWholeFile(std::string(ZOREL_SOURCE_DIR) + "/cli/zorel-cli.1.in");
  const std::string page(bytes.begin(), bytes.end());
  int options = 0;
  // Walks through the help text from one option to the next. A name ends at a space, a comma or a
  // line end, so "--size" is taken without the value's name after it.
  for (std::size_t at = help.find("  --"); at != std::string::npos; at = help.find(" --", at + 1)) {
    const std::size_t start = help.find("--", at);
    const std::size_t end = help.find_first_of(" ,\n", start);
    std::string troff;  // "--no-sync" as the page writes it: \-\-no\-sync
    for (char c : help.substr(start, end - start))
      troff += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_NE(page.find(troff), std::string::npos) << help.substr(start, end - start);
    ++options;
  }
  // Guards the loop itself: if the help's layout changed so that no option was found, the test
  // would otherwise pass without checking a thing.
  EXPECT_GE(options, 15);
}

TEST(Cli, ConvertsAndNumbersTheSecondProduct) {
  ScratchDir dir;
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  const Outcome first = RunCli(dir, {"--size", "64", "--stamp", Stamp(dir), "--out", out, kSphere});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, kSphere + " -> " + out + "sphere_64x64_Protected.tga\n");
  EXPECT_EQ(first.err, testing::UploadAdviceLine());
  // 64 * 64 * 4 + 540 = 16924, and for the second product below 128 * 128 * 4 + 540 = 66076: four
  // bytes for each pixel and the same remainder at both sizes.
  EXPECT_EQ(std::filesystem::file_size(out + "sphere_64x64_Protected.tga"), 16924u);

  // Without the readers' verdict, which has a test of its own.
  const Outcome second = RunCli(dir, {"--size=128", "--method=mesh", "--no-check",
                                      "--stamp=" + Stamp(dir), "--out=" + out, kSphere});
  EXPECT_EQ(second.status, 0) << second.err;
  const std::string product = out + "sphere_64x64_Protected_001.tga";
  // Standard output holds the products' lines alone, for scripts.
  EXPECT_EQ(second.out, kSphere + " -> " + product + "\n");
  EXPECT_EQ(second.err, "zorel-cli: FileName is Renamed to \"" + product + "\".\n" +
                            testing::UploadAdviceLine());
  EXPECT_EQ(std::filesystem::file_size(product), 66076u);
}

TEST(Cli, SameFolderAndDesktop) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "in");
  // The program's home is the scratch folder's "home", so this is its ~/Desktop.
  std::filesystem::create_directories(dir / "home/Desktop");
  const std::string input = dir / "in/sphere.tga";
  std::filesystem::copy_file(kSphere, input);
  const std::string stamp = Stamp(dir);
  EXPECT_EQ(RunCli(dir, {"--stamp", stamp, "--same-folder", input}).out,
            input + " -> " + dir / "in/sphere_Protected.tga\n");
  EXPECT_EQ(RunCli(dir, {"--stamp", stamp, "--desktop", input}).out,
            input + " -> " + dir / "home/Desktop/sphere_Protected.tga\n");

  // The desktop the batch would use is the one that must exist, not ~/Desktop.
  std::filesystem::create_directories(dir / "home/.config");
  // The file names the desktop relative to $HOME, which the program has to expand. The folder is
  // not there yet, so the next run must fail although ~/Desktop exists.
  dir.Touch("home/.config/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  const Outcome missing = RunCli(dir, {"--stamp", stamp, "--desktop", input});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "zorel-cli: --desktop: no desktop folder: " + dir / "home/Schreibtisch" +
                             "\nTry 'zorel-cli --help'.\n");
  std::filesystem::create_directories(dir / "home/Schreibtisch");
  EXPECT_EQ(RunCli(dir, {"--stamp", stamp, "--desktop", input}).out,
            input + " -> " + dir / "home/Schreibtisch/sphere_Protected.tga\n");
  // Still the one product of the first --desktop run: the later runs did not fall back to
  // ~/Desktop.
  EXPECT_EQ(ScratchDir::ListOf(dir / "home/Desktop"),
            std::vector<std::string>{"sphere_Protected.tga"});
}

TEST(Cli, ReportsEveryFileItCouldNotConvert) {
  ScratchDir dir;
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  const std::string small = dir / "small.tga";
  testing::WriteWholeFile(small, testing::PlainTga(testing::NoisePicture(32, 32, 1)));
  // Two inputs that fail stand before the good one, so the test also shows that a failure does not
  // end the batch.
  const Outcome o =
      RunCli(dir, {"--stamp", Stamp(dir), "--out", out, dir / "missing.png", small, kSphere});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, kSphere + " -> " + out + "sphere_64x64_Protected.tga\n");
  // The errors come in the order of the inputs, then the advice, then the summary. One converted
  // file does not make up for the others: the status is 1.
  EXPECT_EQ(o.err, "zorel-cli: " + dir / "missing.png" + ": no such file\n" +
                       "zorel-cli: " + small + ": 32x32 is not a supported sculpt-map size (" +
                       SupportedSculptSizes() + ")\n" + testing::UploadAdviceLine() +
                       "zorel-cli: 1 converted, 2 not converted\n");
  EXPECT_EQ(testing::ScratchDir::ListOf(out),
            std::vector<std::string>{"sphere_64x64_Protected.tga"});
}

// A map cut short is converted as always, but said, counted and not clean.
TEST(Cli, AMapThatEndsEarlyIsConvertedAndSaid) {
  ScratchDir dir;
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  std::vector<std::uint8_t> bytes = testing::PlainTga(testing::NoisePicture(64, 64, 4));
  // Keeps the 18 header bytes and 48 of the 64 rows, at 64 pixels of 3 bytes: 18 + 9216 = 9234
  // bytes. The message below names the same 48 rows.
  bytes.resize(18 + 48 * 64 * 3);
  const std::string cut = dir / "cut.tga";
  testing::WriteWholeFile(cut, bytes);
  const Outcome o = RunCli(dir, {"--stamp", Stamp(dir), "--out", out, cut, kSphere});
  // Both files have products, but the damaged one keeps the status from being 0.
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, cut + " -> " + out + "cut_Protected.tga\n" + kSphere + " -> " + out +
                       "sphere_64x64_Protected.tga\n");
  EXPECT_EQ(o.err, "zorel-cli: " + cut +
                       ": the picture ends early (rows 48 of 64 decoded); its shape below is "
                       "invented\n" +
                       testing::UploadAdviceLine() +
                       "zorel-cli: 2 converted (1 from a damaged file), 0 not converted\n");
}

// The settings as --show-settings prints them, each code with its meaning.
// An input that an earlier file of the same batch writes is converted, also
// when files are read ahead of publishing.
// The product is read when it is there, and then is itself a product.
TEST(Cli, AProductOfTheSameBatchIsConverted) {
  // With one job the product is in place before the second input is read; with two, that input may
  // be looked at before it exists. The outcome has to be the same.
  for (const char* jobs : {"1", "2"}) {
    for (const bool reprotect : {false, true}) {
      SCOPED_TRACE(std::string("--jobs ") + jobs + (reprotect ? " --reprotect" : ""));
      ScratchDir dir;
      const std::string out = dir / "out/";
      std::filesystem::create_directories(out);
      std::vector<std::string> args = {"--stamp", Stamp(dir), "--out",    out,     "--jobs",
                                       jobs,      "--size",   "original", "--json"};
      if (reprotect) args.push_back("--reprotect");
      args.push_back(kSphere);
      // This file does not exist when the program starts: it is what the input before it produces.
      args.push_back(out + "sphere_64x64_Protected.tga");
      const Outcome o = RunCli(dir, args);
      EXPECT_EQ(o.status, 0) << o.err;
      std::vector<std::string> products = {"sphere_64x64_Protected.tga"};
      // The product's own product carries the suffix twice.
      if (reprotect) products.push_back("sphere_64x64_Protected_Protected.tga");
      EXPECT_EQ(ScratchDir::ListOf(out), products);
      const std::string skipped =
          ",\"skipped\":[{\"file\":\"" + out + "sphere_64x64_Protected.tga\",";
      // Compares two truths, so it checks both ways: the file is listed as skipped without
      // --reprotect and is not listed with it. The path is written here unescaped, which fits only
      // while the scratch folder's path needs no JSON escapes.
      EXPECT_EQ(o.out.find(skipped) != std::string::npos, !reprotect) << o.out;
    }
  }
}

// The codes index the tables of meanings, so they must be in range: 0 to 2 for the destination and
// the size, 0 or 1 for the method. Size 1 and method 1 give "TgaSize=1 (64x64)" and
// "ProtectMethod=1 (Mesh transparent)". AlphaImage is always shown empty and isDispSetupDlg always
// true, so this fits only stores where neither was changed.
std::string SettingsText(int saveType, const std::string& folder, int size, int method,
                         bool keepLod = false) {
  const char* destinations[] = {"beside each input", "on the desktop", "into SaveFolder"};
  const char* sizes[] = {"Original size", "64x64", "128x128"};
  const char* methods[] = {"Alpha blend", "Mesh transparent"};
  return "SaveType=" + std::to_string(saveType) + " (" + destinations[saveType] +
         ")\nSaveFolder=" + folder + "\nAlphaImage=\nTgaSize=" + std::to_string(size) + " (" +
         sizes[size] + ")\nProtectMethod=" + std::to_string(method) + " (" + methods[method] + ")" +
         "\nisDispSetupDlg=true\nKeepLod=" + (keepLod ? "true" : "false") + "\n";
}

TEST(Cli, StoresAndShowsSettings) {
  ScratchDir dir;
  // Stored after clamping: the original size forces "Alpha blend".
  const Outcome save = RunCli(
      dir, {"--save-settings", "--size", "original", "--method", "mesh", "--out", dir.Path()});
  EXPECT_EQ(save.status, 0) << save.err;
  EXPECT_EQ(save.out, "");
  // What was stored, and where, is said.
  EXPECT_EQ(save.err,
            "zorel-cli: warning: the original size is always protected by \"Alpha blend\"\n"
            "zorel-cli: settings saved to " +
                dir / "home/.config/MERODIN WORKS/ZOREL/settings.reg" +
                ": SaveType=2 (into SaveFolder), SaveFolder=" + dir.Path() +
                ", AlphaImage=, TgaSize=0 (Original size), ProtectMethod=0 (Alpha blend), "
                "isDispSetupDlg=true, KeepLod=false\n");
  const Outcome show = RunCli(dir, {"--show-settings"});
  EXPECT_EQ(show.status, 0) << show.err;
  EXPECT_EQ(show.out, SettingsText(2, dir.Path(), 0, 0));

  // Options apply on top of the stored values, in memory only.
  const Outcome onTop = RunCli(dir, {"--show-settings", "--size", "128", "--same-folder"});
  EXPECT_EQ(onTop.out, SettingsText(0, dir.Path(), 2, 0));
  EXPECT_EQ(RunCli(dir, {"--show-settings"}).out, show.out);

  // Another store file leaves the default one alone.
  const std::string other = dir / "other.reg";
  // A new store starts from the defaults, with size 1. Mesh is therefore kept here, while the
  // original size forced it to 0 above.
  EXPECT_EQ(RunCli(dir, {"--settings-file", other, "--save-settings", "--method=mesh"}).status, 0);
  EXPECT_EQ(RunCli(dir, {"--settings-file", other, "--show-settings"}).out,
            SettingsText(0, "", 1, 1));
  // Asked again after the saving, to show that the default store did not take the mesh method.
  EXPECT_EQ(RunCli(dir, {"--show-settings"}).out, show.out);

  // KeepLod is stored like the others, and the last of the two options wins.
  EXPECT_EQ(RunCli(dir, {"--settings-file", other, "--save-settings", "--keep-lod"}).status, 0);
  EXPECT_EQ(RunCli(dir, {"--settings-file", other, "--show-settings"}).out,
            SettingsText(0, "", 1, 1, true));
  // The store still says true; the option overrides it for this run only.
  EXPECT_EQ(RunCli(dir, {"--settings-file", other, "--show-settings", "--no-keep-lod"}).out,
            SettingsText(0, "", 1, 1, false));
  EXPECT_EQ(RunCli(dir, {"--show-settings", "--no-keep-lod", "--keep-lod"}).out,
            SettingsText(2, dir.Path(), 0, 0, true));
}

TEST(Cli, UnreadableSettingsGiveAWarningAndTheDefaults) {
  ScratchDir dir;
  dir.Touch("bad.reg", "this is no registry file\n");
  const Outcome o = RunCli(dir, {"--settings-file", dir / "bad.reg", "--show-settings"});
  EXPECT_EQ(o.status, 0);
  // The defaults: beside the input, no folder, 64x64 and "Alpha blend". The status stays 0 because
  // the settings could be shown all the same.
  EXPECT_EQ(o.out, SettingsText(0, "", 1, 0));
  EXPECT_EQ(o.err.rfind("zorel-cli: warning: cannot read the settings (", 0), 0u) << o.err;
}

// Every file and folder below `folder`, relative to it.
std::vector<std::string> AllFilesBelow(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().lexically_relative(folder).string());
  }
  // The iterator's order is unspecified, so without sorting two listings of an unchanged folder
  // could differ.
  std::sort(names.begin(), names.end());
  return names;
}

// An option given on the command line that cannot work is one usage error,
// said before any file is touched: no product, no settings stored.
TEST(Cli, OptionsThatCannotWorkTouchNoFile) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "in");
  std::filesystem::create_directories(dir / "out");
  // Made in advance, so that a home folder appearing during the first run does not count as a
  // change.
  std::filesystem::create_directories(dir / "home");
  const std::string input = dir / "in/sphere.tga";
  std::filesystem::copy_file(kSphere, input);
  // A header announcing a picture over the size limit: the loader refuses it.
  std::vector<std::uint8_t> huge = testing::PlainTga(Raster(1, 1));
  // In a TGA header bytes 12 and 13 hold the width, 14 and 15 the height. All ones make it 65535
  // by 65535, while the file has data for a single pixel.
  huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
  testing::WriteWholeFile(dir / "huge.tga", huge);
  dir.Touch("text.png", "no picture in here");
  dir.Touch("notes.txt", "no picture either");
  dir.Touch("empty.tga");
  // A folder with a picture's name: the ending alone must not get it accepted as a stamp.
  std::filesystem::create_directories(dir / "folder.png");
  const std::string stamp = Stamp(dir);
  const std::string out = dir / "out";

  struct Case {
    std::vector<std::string> args;  // given before the input
    std::string message;            // how the one message begins
  };
  const std::string unreadable = "--stamp: cannot read ";
  // A message that ends in a line break fixes the whole line; the others fix its beginning and
  // leave the reason after it open.
  std::vector<Case> cases = {
      {{"--stamp", dir / "huge.tga"}, unreadable + dir / "huge.tga: picture too large"},
      {{"--stamp", dir / "text.png"},
       unreadable + dir / "text.png: not a PNG picture: it starts like text"},
      {{"--stamp=" + dir / "notes.txt"},
       unreadable + dir / "notes.txt: not a supported picture type"},
      {{"--stamp", dir / "empty.tga"}, unreadable + dir / "empty.tga: "},
      {{"--stamp", dir / "folder.png"}, "--stamp: no such picture file: " + dir / "folder.png"},
      {{"--save-settings", "--size", "128", "--stamp", dir / "text.png"},
       unreadable + dir / "text.png: "},
      {{"--stamp", stamp, "--out", out, "--desktop"},
       "--out and --desktop cannot be given together\n"},
      {{"--desktop", "--out", out}, "--desktop: no desktop folder: " + dir / "home/Desktop\n"},
      {{"--same-folder", "--desktop"}, "--same-folder and --desktop cannot be given together\n"},
      {{"--same-folder", "--out=" + out}, "--same-folder and --out cannot be given together\n"},
      {{"--out", out, "--jobs", "2", "--same-folder"},
       "--out and --same-folder cannot be given together\n"},
      {{"--save-settings", "--out", out, "--same-folder"},
       "--out and --same-folder cannot be given together\n"},
      {{"--desktop"}, "--desktop: no desktop folder: " + dir / "home/Desktop\n"},
  };
  // Permissions do not stop root.
  if (::geteuid() != 0) {
    // Written first and locked afterwards, as the owner could not fill it once its mode is 0.
    testing::WriteWholeFile(dir / "locked.tga", testing::PlainTga(testing::NoisePicture(8, 8, 2)));
    ::chmod((dir / "locked.tga").c_str(), 0);
    cases.push_back(
        {{"--stamp", dir / "locked.tga"}, unreadable + dir / "locked.tga: Permission denied\n"});
  }
  // Taken once all the files above are made, the locked one included; every later file would show
  // up as a difference.
  const std::vector<std::string> before = AllFilesBelow(dir.Path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<std::string> args = c.args;
    // A good input in every case: a run that merely warned about the option would convert it, and
    // the new product would show in the listing.
    args.push_back(input);
    const Outcome o = RunCli(dir, args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    // One message, then the usual hint.
    EXPECT_EQ(o.err.rfind("zorel-cli: " + c.message, 0), 0u) << o.err;
    // Two line breaks are one message and the hint. A second complaint, about the input for
    // example, would make three.
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    EXPECT_NE(o.err.find("\nTry 'zorel-cli --help'.\n"), std::string::npos) << o.err;
    // This compares names, so it finds files that were added or removed, not contents that were
    // changed.
    EXPECT_EQ(AllFilesBelow(dir.Path()), before);
  }
}

TEST(Cli, UnwritableFolder) {
  ScratchDir dir;
  // Permissions do not stop root; /sys refuses new files to everyone.
  std::string out = dir / "locked/";
  if (::geteuid() == 0) {
    if (!std::filesystem::is_directory("/sys")) GTEST_SKIP() << "no read-only folder";
    out = "/sys/";
  } else {
    std::filesystem::create_directories(out);
    ::chmod(out.c_str(), 0555);
  }
  // The folder exists, so --out is accepted; the failure comes only when the product is written.
  // That makes it an error of the file, with status 1 and no hint to --help.
  const Outcome o = RunCli(dir, {"--stamp", Stamp(dir), "--out", out, kSphere});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err, "zorel-cli: " + kSphere + ": cannot write " + out +
                       "sphere_64x64_Protected.tga: Permission denied\n");
}

// `from` must not be empty: an empty text is found at every position, and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Steps over the inserted text, so a `to` that contains `from` is not replaced again.
    at += to.size();
  }
  return text;
}

// Four files at once, without waiting for the disk, give what one at a time
// gives: the same products under the same names and the same messages in the
// same order, through duplicates, taken names and files that cannot be
// converted.
TEST(Cli, JobsAndNoSyncChangeNothingButTheTime) {
  ScratchDir dir;
  // Makes "in" as well as a folder named like a picture, which is one of the inputs that must
  // fail.
  std::filesystem::create_directories(dir / "in/folder.tga");
  // Writes a map of the given size into "in" and returns its path. Different seeds keep the maps'
  // contents apart.
  const auto map = [&](const std::string& name, int w, int h, unsigned seed) {
    testing::WriteWholeFile(dir / ("in/" + name),
                            testing::PlainTga(testing::NoisePicture(w, h, seed)));
    return dir / ("in/" + name);
  };
  const std::string square = map("square.tga", 64, 64, 1);
  const std::string wide = map("wide.tga", 128, 32, 2);
  const std::string tall = map("scan_007.tga", 32, 128, 3);
  const std::string small = map("small.tga", 32, 32, 4);
  const std::string big = map("big.tga", 256, 256, 5);
  dir.Touch("in/junk.tga", "not a picture at all");
  dir.Touch("in/picture.gif", "GIF89a");
  // Fourteen inputs: square three times, wide, tall and big twice each, and five that cannot be
  // converted (missing, small, the folder, junk and the GIF).
  const std::vector<std::string> inputs = {square,
                                           wide,
                                           dir / "in/missing.png",
                                           square,
                                           tall,
                                           small,
                                           dir / "in/folder.tga",
                                           big,
                                           dir / "in/junk.tga",
                                           wide,
                                           dir / "in/picture.gif",
                                           square,
                                           tall,
                                           big};
  const std::string stamp = Stamp(dir);

  const std::pair<const char*, const char*> settings[] = {
      {"original", "alpha"}, {"64", "alpha"}, {"64", "mesh"}, {"128", "mesh"}};
  for (const auto& [size, method] : settings) {
    SCOPED_TRACE(std::string(size) + " " + method);
    Outcome runs[2];
    std::vector<std::string> listings[2];
    for (int r = 0; r < 2; ++r) {
      // A folder for each run, so that both find the same names taken; with a shared one the
      // second run would find the first one's products.
      const std::string out = dir / (std::string(size) + method + (r == 0 ? "-1/" : "-4/"));
      std::filesystem::create_directories(out);
      // A product already there: the first one of that name is numbered.
      testing::WriteWholeFile(out + "wide_Protected.tga", {1, 2, 3});
      std::vector<std::string> args = {"--jobs", r == 0 ? "1" : "4", "--size", size,    "--method",
                                       method,   "--stamp",          stamp,    "--out", out};
      args.insert(args.end(), inputs.begin(), inputs.end());
      runs[r] = RunCli(dir, args);
      // The two runs write to different folders, so the paths must be made equal before the texts
      // can be compared.
      runs[r].out = ReplaceAll(runs[r].out, out, "OUT/");
      runs[r].err = ReplaceAll(runs[r].err, out, "OUT/");
      listings[r] = ScratchDir::ListOf(out);
      for (std::string& name : listings[r]) {
        const std::vector<std::uint8_t> bytes = testing::ReadWholeFile(out + name);
        name += ' ';
        // The hash after the name lets the listings compare contents as well. std::hash need only
        // agree within one run of a program, and both listings are made in this one.
        name += std::to_string(std::hash<std::string>{}(std::string(bytes.begin(), bytes.end())));
      }
    }
    EXPECT_EQ(runs[0].status, 1);
    EXPECT_EQ(runs[1].status, runs[0].status);
    EXPECT_EQ(runs[1].out, runs[0].out);
    EXPECT_EQ(runs[1].err, runs[0].err);
    EXPECT_EQ(listings[1], listings[0]);
    // Every product written is there, and no temporary file is left; a
    // map given again makes nothing new (square twice, wide, tall and big once).
    const auto lines = [&](const std::string& text) {
      long n = 0;
      for (std::size_t at = runs[0].out.find(text); at != std::string::npos;
           at = runs[0].out.find(text, at + 1)) {
        ++n;
      }
      return n;
    };
    EXPECT_EQ(lines(": up to date\n"), 5);
    // The added one is the three-byte file put there beforehand. Nine inputs have a product, five
    // of them up to date, so 9 - 5 + 1 = 5 files: four new products and that one. A temporary file
    // left over would make the listing longer.
    EXPECT_EQ(lines(" -> ") - lines(": up to date\n") + 1, static_cast<long>(listings[0].size()));
  }
}

// The open-file limit of the processes started while it lives.
class ScopedOpenFileLimit {
 public:
  // Child processes inherit the limit, which is how it reaches zorel-cli; it holds for the test
  // process too.
  explicit ScopedOpenFileLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    // A soft limit above the hard one is refused, so the smaller of the two is set. The hard limit
    // stays as it was, so the destructor can raise the soft one again without privileges.
    lowered.rlim_cur = std::min(soft, saved_.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~ScopedOpenFileLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  // A copy would put the limit back when it went away, while the first object still counts on the
  // lowered one.
  ScopedOpenFileLimit(const ScopedOpenFileLimit&) = delete;
  ScopedOpenFileLimit& operator=(const ScopedOpenFileLimit&) = delete;

 private:
  rlimit saved_{};
};

// Many jobs hold many files between conversion and publishing; under a low
// open-file limit they hold fewer, and every file converts as with one job.
TEST(Cli, ManyJobsStayWithinTheOpenFileLimit) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "in");
  constexpr int kFiles = 120;
  std::vector<std::string> inputs;
  for (int i = 0; i < kFiles; ++i) {
    inputs.push_back(dir / ("in/map" + std::to_string(i) + ".tga"));
    // Links give 120 inputs with names of their own from one picture. As the product names differ
    // too, none is numbered or up to date.
    std::filesystem::create_symlink(kSphere, inputs.back());
  }
  const std::string stamp = Stamp(dir);
  // Lowered only after the inputs and the stamp are made. 48 is far below the 120 files, so a run
  // that kept all of them open until the end could not succeed.
  const ScopedOpenFileLimit limit(48);
  for (const char* jobs : {"1", "16"}) {
    SCOPED_TRACE(std::string("--jobs ") + jobs);
    const std::string out = dir / ("out" + std::string(jobs) + "/");
    std::filesystem::create_directories(out);
    std::vector<std::string> args = {"--jobs", jobs, "--stamp", stamp, "--out", out};
    args.insert(args.end(), inputs.begin(), inputs.end());
    const Outcome o = RunCli(dir, args);
    EXPECT_EQ(o.status, 0);
    // The whole of standard error is compared, so not even a warning about open files may appear.
    EXPECT_EQ(o.err, testing::UploadAdviceLine() + "zorel-cli: " + std::to_string(kFiles) +
                         " converted, 0 not converted\n");
    // One product for each input and nothing else, which also rules out temporary files left
    // behind.
    EXPECT_EQ(ScratchDir::ListOf(out).size(), static_cast<std::size_t>(kFiles));
  }
}

}  // namespace
}  // namespace zorel
