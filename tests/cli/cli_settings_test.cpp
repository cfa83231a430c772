// The settings file in a user's hands: never written over when it is not
// one, read without being written, and stored values that no longer work
// said once.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_process.h"
#include "support/plain_tga.h"
#include "support/scratch_dir.h"

namespace zorel {
namespace {

using testing::CliResult;
using testing::ScratchDir;

CliResult Cli(const ScratchDir& dir, const std::vector<std::string>& args) {
  return testing::RunCli(dir.Path(), args);
}

// The file's bytes unchanged, so that comparisons see line ends and stray bytes too.
std::string Text(const std::string& path) {
  const std::vector<std::uint8_t> bytes = testing::ReadWholeFile(path);
  return {bytes.begin(), bytes.end()};
}

const std::string kSphere = std::string(ZOREL_SOURCE_DIR) + "/examples/sphere_64x64.tga";
const std::string kHeader =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\n";

// Where zorel-cli keeps its settings without --settings-file, given that its home is the "home"
// folder in the scratch folder.
std::string DefaultStore(const ScratchDir& dir) {
  return dir / "home/.config/MERODIN WORKS/ZOREL/settings.reg";
}

TEST(CliSettings, NeverWritesOverAFileThatIsNoSettingsFile) {
  ScratchDir dir;
  const std::string png = "\x89PNG\r\n\x1a\n precious pixels";
  dir.Touch("precious.png", png);
  const CliResult o =
      Cli(dir, {"--settings-file", dir / "precious.png", "--size", "128", "--save-settings"});
  // Status 1, not 2: the command line was in order, the saving failed.
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(
      o.err.find("zorel-cli: cannot store the settings: Cannot save the settings to " +
                 dir / "precious.png" + ": it is not a settings file, so it is left as it is\n"),
      std::string::npos)
      << o.err;
  EXPECT_EQ(Text(dir / "precious.png"), png);
  // No copy and no temporary file either; "home" is there because the program runs with it as its
  // home folder.
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"home", "precious.png"}));
}

// The design's recovery replaces a settings file it cannot read; the old one
// is kept beside it first, under a name that replaces nothing.
TEST(CliSettings, AnUnreadableSettingsFileIsKeptBeforeItIsReplaced) {
  struct Case {
    const char* name;
    bool named;           // --settings-file, or the default store
    std::string content;  // unreadable as settings
    const char* keptAs;   // the copy's suffix
  };
  const Case cases[] = {
      {"named, broken line", true, kHeader + "\"TgaSize\"=dword:zz\n", ".unreadable"},
      {"default, broken line", false, kHeader + "\"SaveFolder\"=\"no end\n", ".unreadable"},
      // The default store's copy from the row above stays.
      {"default, no settings at all", false, "scribbles", ".unreadable-2"},
      {"default, two copies kept already", false, "scribbles again", ".unreadable-3"},
  };
  // One folder serves all rows, and their order matters: the second row leaves ".unreadable"
  // beside the default store, so the third gets "-2" and the fourth "-3". The first row's copy
  // belongs to mine.reg and does not count.
  ScratchDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string store = c.named ? dir / "mine.reg" : DefaultStore(dir);
    // The default store's folders do not exist until something is saved, and the unreadable file
    // has to be there before the first run.
    std::filesystem::create_directories(std::filesystem::path(store).parent_path());
    testing::WriteWholeFile(store, {c.content.begin(), c.content.end()});
    std::vector<std::string> args = {"--size", "128", "--save-settings"};
    if (c.named) args.insert(args.begin(), {"--settings-file", store});
    const CliResult o = Cli(dir, args);
    EXPECT_EQ(o.status, 0) << o.err;
    const std::string kept = store + c.keptAs;
    EXPECT_NE(o.err.find("zorel-cli: warning: the settings file " + store +
                         " could not be read; it is kept as " + kept + "\n"),
              std::string::npos)
        << o.err;
    // The copy holds the old content byte for byte, though the store itself has been replaced.
    EXPECT_EQ(Text(kept), c.content);
    args = {"--show-settings"};
    if (c.named) args.insert(args.begin(), {"--settings-file", store});
    // The replacement must be readable again and hold what was saved: --size 128 is stored as
    // TgaSize 2.
    EXPECT_NE(Cli(dir, args).out.find("TgaSize=2 (128x128)\n"), std::string::npos);
  }
}

TEST(CliSettings, ReadingCommandsWriteNothing) {
  ScratchDir dir;
  const std::string out = dir / "out/";
  std::filesystem::create_directories(out);
  // A named settings file must exist, unless --save-settings is to make it.
  CliResult o = Cli(dir, {"--settings-file", dir / "typo.reg", "--out", out, kSphere});
  // A missing named file is a usage error, so nothing is converted; the defaults are not quietly
  // used in its place.
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "zorel-cli: --settings-file: no such settings file: " + dir / "typo.reg" +
                       " (--save-settings creates one)\nTry 'zorel-cli --help'.\n");
  EXPECT_TRUE(testing::ScratchDir::ListOf(out).empty());

  // Only regular files are read: a pipe would block the reader for good.
  ASSERT_EQ(::mkfifo((dir / "pipe.reg").c_str(), 0600), 0);
  // The second row shows that --save-settings makes a missing file but does not take over a pipe;
  // the third names a folder.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--settings-file", dir / "pipe.reg", "--show-settings"},
        std::vector<std::string>{"--settings-file", dir / "pipe.reg", "--save-settings"},
        std::vector<std::string>{"--settings-file", out, "--show-settings"}}) {
    o = Cli(dir, args);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err.rfind("zorel-cli: --settings-file: not a regular file: ", 0), 0u) << o.err;
  }

  // Showing the settings and converting leave no store behind.
  EXPECT_EQ(Cli(dir, {"--show-settings"}).status, 0);
  EXPECT_EQ(Cli(dir, {"--out", out, kSphere}).status, 0);
  // The default store would be below this folder, so its absence shows that neither run made even
  // the folders for it.
  EXPECT_FALSE(std::filesystem::exists(dir / "home/.config"));
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"home", "out", "pipe.reg"}));

  // --save-settings makes the named file.
  o = Cli(dir, {"--settings-file", dir / "new.reg", "--save-settings", "--size", "128"});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(dir / "new.reg"));
}

TEST(CliSettings, StoredSettingsThatNoLongerWorkAreSaidOnce) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "in");
  std::filesystem::create_directories(dir / "gone-out");
  testing::WriteWholeFile(dir / "gone-stamp.tga",
                          testing::PlainTga(testing::NoisePicture(64, 64, 3)));
  const std::string a = dir / "in/a.tga", b = dir / "in/b.tga";
  std::filesystem::copy_file(kSphere, a);
  std::filesystem::copy_file(kSphere, b);
  // Both must exist while they are saved, since options naming a missing file or folder are
  // refused. They are taken away afterwards.
  ASSERT_EQ(
      Cli(dir, {"--save-settings", "--stamp", dir / "gone-stamp.tga", "--out", dir / "gone-out"})
          .status,
      0);
  std::filesystem::remove(dir / "gone-stamp.tga");
  // This removes a folder only when it is empty, which it is: saving the settings wrote no product
  // into it.
  std::filesystem::remove(dir / "gone-out");

  // Two inputs, yet each warning is expected once: the stored values are checked for the batch,
  // not for each file.
  CliResult o = Cli(dir, {a, b});
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(o.err, "zorel-cli: warning: the stored stamp picture " + dir / "gone-stamp.tga" +
                       " does not exist; the built-in stamp is used\n"
                       "zorel-cli: warning: the stored output folder " +
                       dir / "gone-out/" +
                       " does not exist; each product is written next to its input\n" +
                       testing::UploadAdviceLine() + "zorel-cli: 2 converted, 0 not converted\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "in/a_Protected.tga"));

  // Options that replace them silence their warnings.
  const std::string stamp = dir / "stamp.tga";
  testing::WriteWholeFile(stamp, testing::PlainTga(testing::NoisePicture(64, 64, 4)));
  // The earlier run left a_Protected.tga, made with the built-in stamp. Another stamp gives
  // another product, so this one is numbered instead of being reported as up to date.
  o = Cli(dir, {"--stamp", stamp, "--same-folder", a});
  EXPECT_EQ(o.err, "zorel-cli: FileName is Renamed to \"" + dir / "in/a_Protected_001.tga\".\n" +
                       testing::UploadAdviceLine());

  // Values out of range, as a hand-edited file may hold.
  const std::string store = DefaultStore(dir);
  // SaveFolder is left out on purpose: SaveType 9 is brought down to 2, which means the stored
  // folder, and that is empty. Hence the fourth warning, with "(none)".
  const std::string edited = kHeader +
                             "\"TgaSize\"=dword:00000005\n\"SaveType\"=dword:00000009\n"
                             "\"ProtectMethod\"=dword:00000007\n";
  testing::WriteWholeFile(store, {edited.begin(), edited.end()});
  o = Cli(dir, {"--show-settings"});
  // The warnings come in the settings' own order, not in the file's, where TgaSize stands first.
  EXPECT_EQ(o.err,
            "zorel-cli: warning: the stored SaveType 9 is out of range (0..2); 2 is used\n"
            "zorel-cli: warning: the stored TgaSize 5 is out of range (0..2); 2 is used\n"
            "zorel-cli: warning: the stored ProtectMethod 7 is out of range (0..1); 1 is used\n"
            "zorel-cli: warning: the stored output folder (none) does not exist; each product "
            "is written next to its input\n");
  // Each option replaces one of the bad values; --same-folder stands in for SaveType and so also
  // ends the warning about the folder.
  o = Cli(dir, {"--show-settings", "--size", "64", "--method", "alpha", "--same-folder"});
  EXPECT_EQ(o.err, "");
  // The values brought into range stay in memory, so the file still holds 5, 9 and 7.
  EXPECT_EQ(Text(store), edited);  // read, not written
}

}  // namespace
}  // namespace zorel
