/*
 * Checks how settings travel between memory, a registry file and a key store. Most tests make a
 * SettingsDir, write a file or set values, then load or save through the held settings and look at
 * both the memory and the file's bytes. They also cover range repair, writing back only changed
 * values, copies of unreadable files, failed writes and several processes saving at once. The held
 * settings are shared by the whole program, so a test must create its SettingsDir before it
 * touches them. A store kept in memory stands in where a single refused write is needed.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <optional>

#include "base/error.h"
#include "settings/integer_text.h"
#include "settings/key_store.h"
#include "settings_test_support.h"

// Expected settings are written with designated initializers that name only
// what differs from the defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace zorel {
namespace {

using testing::Held;
using testing::SettingsDir;
using testing::Utf16File;

// The settings under test and what the desktop program does with them.
Settings& Now() {
  // Returns a reference, so assigning through it changes what the next SaveSettings writes.
  return Held().value;
}
void LoadSettings() {
  Held().Load();
}
void SaveSettings() {
  Held().Save();
}
void SaveChangedSettings() {
  Held().SaveChanged();
}
// Replaces the whole held object and not just its value, so whatever it keeps beside the value
// starts afresh too. Tests call this before a load to prove that the values come from the file.
void ResetSettings() {
  Held() = HeldSettings{};
}

// A flat copy of the settings that the tests compare. Its initializers are the expected defaults,
// so {} means that nothing was changed by loading.
struct Six {
  std::int32_t saveType = 0;
  std::string saveFolder;
  std::string alphaImage;
  std::int32_t tgaSize = 1;
  std::int32_t protectMethod = 0;
  bool dispSetupDlg = true;
  bool keepLod = false;
};

// The stored number of option `name` in `s`, read and set through its row.
std::int32_t Stored(const char* name, const Settings& s = Now()) {
  // The result of FindOption is used unchecked, so `name` must be that of an existing option.
  return FindOption(name)->get(s.options);
}
void Store(const char* name, std::int32_t value, Settings& s = Now()) {
  FindOption(name)->set(s.options, value);
}

Six Current() {
  // The values are matched to the members of Six by position, so both orders must change together.
  return {Now().SaveType,   Now().SaveFolder,     Now().AlphaImage,      Stored("size"),
          Stored("method"), Now().isDispSetupDlg, Stored("keepLod") != 0};
}

// Uses EXPECT, not ASSERT, so one run reports all the settings that differ.
void ExpectSettings(const Six& want) {
  EXPECT_EQ(Now().SaveType, want.saveType);
  EXPECT_EQ(Now().SaveFolder, want.saveFolder);
  EXPECT_EQ(Now().AlphaImage, want.alphaImage);
  EXPECT_EQ(Stored("size"), want.tgaSize);
  EXPECT_EQ(Stored("method"), want.protectMethod);
  EXPECT_EQ(Now().isDispSetupDlg, want.dispSetupDlg);
  EXPECT_EQ(Stored("keepLod") != 0, want.keepLod);
}

// A file with the given lines in the "Setup" key, written the way a person
// would type it: UTF-8 and plain line feeds.
std::string SetupFile(std::string_view lines) {
  return "Windows Registry Editor Version 5.00\n\n"
         "[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\n" +
         std::string(lines);
}

// The saved file as UTF-8 text, to look for lines in it.
std::string SavedText(const SettingsDir& dir) {
  const std::string bytes = dir.Read();
  std::string text;
  // Starts at 2 to skip the byte order mark, then takes two bytes at a time, low byte first; 54 00
  // gives "T".
  for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
    if (bytes[i + 1] == 0) text += bytes[i];  // every line we look for is ASCII
  }
  return text;
}

// Turns the outcome into text that a table can hold: empty when the load succeeds, otherwise the
// error's words. Exceptions of other types pass through and fail the test.
std::string LoadError() {
  try {
    LoadSettings();
  } catch (const Error& e) {
    return e.what();
  }
  return {};
}

TEST(SettingsStore, ReadingRules) {
  struct Case {
    const char* name;
    const char* lines;  // nullptr: no file at all
    Six want;
    // Left empty, it demands that the load succeeds.
    const char* error = "";
    // When not empty, the settings are saved after loading and each of these lines must appear in
    // the file.
    std::vector<const char*> savedLines = {};
  };
  // After a clean read, numbers are brought into range: save type and size to 0..2, method to
  // 0..1. So dword fffffffd, which is -3, becomes size 0. Size 0 then forces method 0, and because
  // clamping comes first, size -1 does the same. A wrong type stops the reading before any
  // clamping: size 5 stays 5 and the "0" for the dialog flag after the bad method is not applied.
  // Binary data of four bytes or fewer is a wrong type, but five bytes fail as data that cannot be
  // fetched.
  const Case cases[] = {
      {"no file", nullptr, {}},
      {"size 5", "\"TgaSize\"=dword:00000005\n", {.tgaSize = 2}},
      {"size -3", "\"TgaSize\"=dword:fffffffd\n", {.tgaSize = 0}},
      {"save type 7", "\"SaveType\"=dword:00000007\n", {.saveType = 2}},
      {"method 4", "\"ProtectMethod\"=dword:00000004\n", {.protectMethod = 1}},
      {"size 0 drops method",
       "\"TgaSize\"=dword:00000000\n\"ProtectMethod\"=dword:00000001\n",
       {.tgaSize = 0, .protectMethod = 0}},
      {"size -1 is clamped before the zero test",
       "\"TgaSize\"=dword:ffffffff\n\"ProtectMethod\"=dword:00000001\n",
       {.tgaSize = 0, .protectMethod = 0}},
      {"dialog flag as dword 1",
       "\"isDispSetupDlg\"=dword:00000001\n",
       {},
       "",
       {"\"isDispSetupDlg\"=\"1\"\r\n"}},
      {"dialog flag as text 0", "\"isDispSetupDlg\"=\"0\"\n", {.dispSetupDlg = false}},
      {"dialog flag as dword 0", "\"isDispSetupDlg\"=dword:00000000\n", {.dispSetupDlg = false}},
      {"dialog flag not a number", "\"isDispSetupDlg\"=\"no\"\n", {}},
      {"keep-lod as text 1", "\"KeepLod\"=\"1\"\n", {.keepLod = true}},
      {"keep-lod as dword 1",
       "\"KeepLod\"=dword:00000001\n",
       {.keepLod = true},
       "",
       {"\"KeepLod\"=\"1\"\r\n"}},
      {"keep-lod as text 0", "\"KeepLod\"=\"0\"\n", {}},
      {"size as text stays text",
       "\"TgaSize\"=\"2\"\n",
       {.tgaSize = 2},
       "",
       {"\"TgaSize\"=\"2\"\r\n", "\"SaveType\"=dword:00000000\r\n"}},
      // REG_EXPAND_SZ "%USERPROFILE%\Sculpts\" in UTF-16LE with its NUL.
      {"expandable folder stays unexpanded",
       "\"SaveFolder\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,\\\n"
       "  00,45,00,25,00,5c,00,53,00,63,00,75,00,6c,00,70,00,74,00,73,00,5c,00,00,00\n",
       {.saveFolder = "%USERPROFILE%\\Sculpts\\"},
       "",
       {"\"SaveFolder\"=\"%USERPROFILE%\\\\Sculpts\\\\\"\r\n"}},
      {"text up to the first NUL",
       "\"AlphaImage\"=hex(1):61,00,00,00,62,00,00,00\n",
       {.alphaImage = "a"}},
      {"UTF-8 text",
       "\"AlphaImage\"=\"/home/jörg/Stempel \\\"neu\\\".png\"\n",
       {.alphaImage = "/home/jörg/Stempel \"neu\".png"}},
      {"value names ignore case", "\"tgasize\"=dword:00000002\n", {.tgaSize = 2}},
      {"hexadecimal texts",
       "\"SaveType\"=\"$1\"\n\"TgaSize\"=\"  0x2\"\n\"ProtectMethod\"=\"X1\"\n",
       {.saveType = 1, .tgaSize = 2, .protectMethod = 1}},
      {"text past 32 bits keeps the default", "\"SaveType\"=\"2147483648\"\n", {.saveType = 0}},
      {"largest text is clamped", "\"SaveType\"=\"2147483647\"\n", {.saveType = 2}},
      {"4-byte binary integer: no value read, nothing clamped",
       "\"SaveType\"=hex:02,00,00,00\n\"TgaSize\"=dword:00000002\n",
       {},
       "Invalid data type for 'SaveType'"},
      {"error keeps earlier values unclamped",
       "\"TgaSize\"=dword:00000005\n\"ProtectMethod\"=hex:01\n\"isDispSetupDlg\"=\"0\"\n",
       {.tgaSize = 5},
       "Invalid data type for 'ProtectMethod'"},
      {"expandable integer",
       "\"SaveType\"=hex(2):31,00,00,00\n",
       {},
       "Invalid data type for 'SaveType'"},
      {"long binary integer",
       "\"SaveType\"=hex:01,00,00,00,00\n",
       {},
       "Failed to get data for 'SaveType'"},
      {"number for a string",
       "\"AlphaImage\"=dword:00000001\n",
       {},
       "Invalid data type for 'AlphaImage'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, with the defaults restored, so no value leaks from one case into
    // the next.
    SettingsDir dir;
    if (c.lines) dir.Write(SetupFile(c.lines));
    // Loading happens inside this check, so it must come before ExpectSettings, which also judges
    // what a failed load leaves behind.
    EXPECT_EQ(LoadError(), c.error);
    ExpectSettings(c.want);
    if (c.savedLines.empty()) continue;
    // The saved lines show which form survives: a size found as text is written as text again,
    // while the flags go out as text even if they were read as dwords.
    ASSERT_NO_THROW(SaveSettings());
    const std::string saved = SavedText(dir);
    for (const char* line : c.savedLines) EXPECT_NE(saved.find(line), std::string::npos) << line;
  }
}

TEST(SettingsStore, FirstLoadLeavesTheEmptyProductKey) {
  SettingsDir dir;
  LoadSettings();
  // Only the product key is created; the "Setup" key appears with the first save.
  EXPECT_EQ(dir.Read(), Utf16File(u"Windows Registry Editor Version 5.00\r\n"
                                  u"\r\n"
                                  u"[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL]\r\n"
                                  u"\r\n"));
}

TEST(SettingsStore, ReadsUtf16AndOlderFiles) {
  {
    // Each format has its own block, so the first folder is gone before the second is made.
    SettingsDir dir;
    dir.Write(
        Utf16File(u"Windows Registry Editor Version 5.00\r\n\r\n"
                  u"[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
                  u"\"SaveType\"=dword:00000002\r\n"
                  u"\"SaveFolder\"=\"C:\\\\Users\\\\Zoë\\\\Sculpts\\\\\"\r\n\r\n"));
    LoadSettings();
    ExpectSettings({.saveType = 2, .saveFolder = "C:\\Users\\Zoë\\Sculpts\\"});
  }
  {
    // The older format is 8-bit text, here Latin-1 as Windows wrote it.
    SettingsDir dir;
    // The literal is split after \xDF because a hex escape takes in as many hex digits as follow,
    // and the "e" of the name would become part of it.
    dir.Write(
        "REGEDIT4\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
        "\"AlphaImage\"=\"C:\\\\Bilder\\\\Gr\xF6\xDF"
        "e.png\"\r\n"
        "\"SaveFolder\"=hex(2):25,54,4d,50,25,5c,00\r\n\r\n");
    LoadSettings();
    ExpectSettings({.saveFolder = "%TMP%\\", .alphaImage = "C:\\Bilder\\Größe.png"});
  }
}

TEST(SettingsStore, SaveThenLoadGivesTheSameSettings) {
  SettingsDir dir;
  Now().SaveType = 2;
  // The quotes, the backslash and the non-ASCII letter must survive both escaping and the change
  // of encoding.
  Now().SaveFolder = "/home/ann/Sculpts \"new\"/ü\\/";
  Now().AlphaImage = "/home/ann/stamp.png";
  Store("size", 2);
  Store("method", 1);
  Now().isDispSetupDlg = false;
  Store("keepLod", true);
  // Taken before the save, so a value altered by saving would show as a difference after the load.
  const Six saved = Current();
  SaveSettings();
  ResetSettings();
  LoadSettings();
  ExpectSettings(saved);
  // The save must leave no temporary file beside the settings.
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.reg"});
}

// The desktop program writes back only what it changed itself, so settings
// another program stored while it ran survive its exit.
TEST(SettingsStore, SaveChangedKeepsWhatAnotherProgramStored) {
  SettingsDir dir;
  // Saved as an object of its own, so the held settings stay at their defaults until the load
  // below.
  Settings first;
  first.SaveType = 2;
  first.SaveFolder = "/home/ann/out/";
  Store("size", 5, first);  // out of range: repaired by the next save
  SaveSettings(first);

  // The desktop program starts; then zorel-cli --save-settings runs.
  ResetSettings();
  LoadSettings();
  Settings cli;
  // Reads into a separate object, so the held settings still contain what was loaded at the start,
  // just as in a second process.
  PeekSettings(cli);
  cli.AlphaImage = "/home/ann/stamp.png";
  Store("method", 1, cli);
  SaveSettings(cli);
  // The desktop program changes one thing and exits.
  Store("keepLod", true);
  // Just the keep-lod flag differs from what was loaded, so it alone is written over the file. A
  // full save would put the old stamp path and method 0 back.
  SaveChangedSettings();

  Settings now;
  PeekSettings(now);
  EXPECT_EQ(now.AlphaImage, "/home/ann/stamp.png");
  EXPECT_EQ(Stored("method", now), 1);
  EXPECT_TRUE(Stored("keepLod", now) != 0);
  EXPECT_EQ(now.SaveType, 2);
  EXPECT_EQ(now.SaveFolder, "/home/ann/out/");
  // The running program now holds what is stored.
  EXPECT_EQ(Now().AlphaImage, "/home/ann/stamp.png");

  // A value changed here and there: the one who saves last wins.
  Now().SaveType = 0;
  // The file holds save type 2, this program has 0 in memory, and another one now stores 1.
  Settings other;
  PeekSettings(other);
  other.SaveType = 1;
  SaveSettings(other);
  SaveChangedSettings();
  PeekSettings(now);
  // The 0 is a change against the 2 last held, so it is written over the other program's 1.
  EXPECT_EQ(now.SaveType, 0);
}

TEST(SettingsStore, SaveChangedRepairsWhatLoadBroughtIntoRange) {
  SettingsDir dir;
  dir.Write(SetupFile("\"TgaSize\"=dword:00000007\n"));
  LoadSettings();
  // Empties the list, so the later check sees only notes from the second reading.
  TakeSettingsNotes();
  EXPECT_EQ(Stored("size"), 2);
  // Nothing was changed by hand since the load, yet the stored 7 must still be replaced by the 2
  // in memory.
  SaveChangedSettings();
  Settings now;
  PeekSettings(now);
  // The value alone would not prove the repair, because a reading that brings 7 into range shows 2
  // as well; the absence of a note does.
  EXPECT_TRUE(TakeSettingsNotes().empty());
  EXPECT_EQ(Stored("size", now), 2);
}

TEST(SettingsStore, SaveWritesWhatTheRegistryEditorExports) {
  SettingsDir dir;
  // A value this program does not own, and "TgaSize" as text.
  dir.Write(SetupFile(
      "\"Other\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,17,"
      "18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,30,31\n"
      "\"TgaSize\"=\"0\"\n"));
  // The file is not loaded first: saving itself has to find the existing values, keep "Other" and
  // keep "TgaSize" as text. Those two also stay in front, because the remaining values are created
  // after them.
  Now().SaveType = 2;
  Now().SaveFolder = "/home/ann/Sculpts/";
  Now().AlphaImage = "/home/ann/\"stamp\" \\ 1.png";
  Store("size", 1);
  Store("method", 1);
  Now().isDispSetupDlg = false;
  SaveSettings();
  // By the editor's rules: the product key before its subkey, each key after a
  // blank line; names and text quoted with \\ and \" escapes; numbers as eight
  // hex digits; a hex line broken with ",\" once it reaches 77 characters
  // ("Other"=hex: is 12, so 22 bytes; 25 on a continued line), continued
  // after two spaces; values in the order they were created; a blank line at the end.
  EXPECT_EQ(
      dir.Read(),
      Utf16File(
          u"Windows Registry Editor Version 5.00\r\n"
          u"\r\n"
          u"[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL]\r\n"
          u"\r\n"
          u"[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
          u"\"Other\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,"
          u"15,\\\r\n"
          u"  16,17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,\\\r\n"
          u"  2f,30,31\r\n"
          u"\"TgaSize\"=\"1\"\r\n"
          u"\"SaveType\"=dword:00000002\r\n"
          u"\"SaveFolder\"=\"/home/ann/Sculpts/\"\r\n"
          u"\"AlphaImage\"=\"/home/ann/\\\"stamp\\\" \\\\ 1.png\"\r\n"
          u"\"ProtectMethod\"=dword:00000001\r\n"
          u"\"isDispSetupDlg\"=\"0\"\r\n"
          u"\"KeepLod\"=\"0\"\r\n"
          u"\r\n"));
}

TEST(SettingsStore, SaveClampsInMemoryToo) {
  SettingsDir dir;
  // Size 0 allows no method, so saving this pair has to reset the method.
  Store("size", 0);
  Store("method", 1);
  SaveSettings();
  // Memory and file must agree after a save, or the program would go on showing a method that it
  // did not store.
  EXPECT_EQ(Stored("method"), 0);
  EXPECT_NE(SavedText(dir).find("\"ProtectMethod\"=dword:00000000\r\n"), std::string::npos);
}

// A save replaces a file it could not read only after keeping a copy of it;
// a named file that is no registry file at all is refused (these files are
// named: the test chose their path); an empty one holds nothing to keep.
TEST(SettingsStore, UnreadableFilesFailClearlyAndAreReplacedBySave) {
  // What the save after a failed load does with the old file: kReplaced overwrites it without a
  // copy, kKept first copies it to a name ending in ".unreadable", and kRefused throws and leaves
  // it alone.
  enum Save { kReplaced, kKept, kRefused };
  const std::string header = "Windows Registry Editor Version 5.00\n\n";
  const std::string key = "[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\n";
  // Exactly the largest file that is read: a valid one padded with a comment.
  std::string largest = header + key + "\"TgaSize\"=dword:00000002\n;";
  // Pads to 1048576 bytes. The last line starts with ";", so the padding is a comment and the file
  // stays valid; one more byte makes it too large.
  largest.resize(std::size_t{1} << 20, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;  // after the file's path; empty when the file loads
    Save save = kKept;
  };
  const Case cases[] = {
      {"garbage", "\x01\x02garbage\xff", ": line 1: not a registry file", kRefused},
      {"empty", "", ": line 1: not a registry file", kReplaced},
      {"wrong header", "Windows Registry Editor Version 6.00\n", ": line 1: not a registry file"},
      {"broken escape", header + key + "\"SaveFolder\"=\"C:\\Temp\"\n",
       ": line 4: unknown escape \"\\T\""},
      {"no closing quote", header + key + "\"SaveFolder\"=\"abc\n",
       ": line 4: text has no closing"},
      {"long dword", header + key + "\"SaveType\"=dword:000000001\n", ": line 4: dword: needs"},
      {"bad hex", header + key + "\"SaveType\"=hex:0g\n", ": line 4: hex data must be"},
      {"hex past the end", header + key + "\"SaveType\"=hex:01,\\", ": line 4: hex data continues"},
      {"value before a key", header + "\"SaveType\"=dword:1\n", ": line 3: value outside a key"},
      {"unknown root", header + "[HKEY_NOWHERE\\Software]\n", ": line 3: key does not start"},
      {"odd UTF-16", "\xFF\xFEW", ": UTF-16 text ends inside a character", kRefused},
      {"over 1 MiB", largest + "x", ": larger than 1 MiB"},
      {"1 MiB", largest, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsDir dir;
    dir.Write(c.bytes);
    const std::string error = LoadError();
    // An empty error marks the file that must load; there is nothing to recover, so the rest is
    // skipped.
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
      EXPECT_EQ(Stored("size"), 2);
      continue;
    }
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message and leaves its end open.
    EXPECT_EQ(error.rfind(dir.File() + c.error, 0), 0u) << error;
    // A file that cannot be parsed changes no setting, unlike a value of the wrong type, which
    // leaves the earlier values applied.
    ExpectSettings({});
    EXPECT_EQ(dir.Read(), c.bytes);  // a failed load changes nothing

    Store("size", 2);
    // Drops notes left by the load, so those checked below come from the save.
    TakeSettingsNotes();
    if (c.save == kRefused) {
      EXPECT_THROW(SaveSettings(), Error);
      // A refused save must leave the file byte for byte as it was and add no copy.
      EXPECT_EQ(dir.Read(), c.bytes);
      EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.reg"});
      continue;
    }
    ASSERT_NO_THROW(SaveSettings());
    // Without the reset, the size 2 set above would still be in memory and the check would prove
    // nothing about the file.
    ResetSettings();
    EXPECT_EQ(LoadError(), "");
    EXPECT_EQ(Stored("size"), 2);
    if (c.save == kReplaced) {
      EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.reg"});
      EXPECT_TRUE(TakeSettingsNotes().empty());
      continue;
    }
    std::vector<std::string> names = dir.Names();
    // A directory lists its entries in no fixed order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.reg", "settings.reg.unreadable"}));
    // Opened as binary because the copy has to match the unreadable bytes exactly.
    std::ifstream kept(dir.File() + ".unreadable", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.bytes);
    const std::vector<SettingsNote> notes = TakeSettingsNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].text, "the settings file " + dir.File() +
                                 " could not be read; it is kept as " + dir.File() + ".unreadable");
  }
}

TEST(SettingsStore, SaveWhereNothingCanBeWrittenFailsAndLeavesNoTrace) {
  SettingsDir dir;
  // A folder path that runs through a plain file: even root cannot write there.
  std::ofstream(dir.Path() + "/file") << "keep";
  const std::string path = dir.Path() + "/file/settings.reg";
  SetSettingsFilePath(path);
  // A path that cannot exist counts as a missing file, not as an error, so the program can start
  // with it.
  EXPECT_EQ(LoadError(), "");  // nothing to read: the defaults
  Store("size", 2);
  try {
    SaveSettings();
    // Reached only if the save returned without throwing.
    ADD_FAILURE() << "saved";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot save the settings to " + path + ": ", 0), 0u)
        << e.what();
  }
  // A failed save must not lose what is in memory, so the user can try another place.
  EXPECT_EQ(Stored("size"), 2);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"file"});

  // Permission bits do not stop root, so the second half would fail for the wrong reason.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  SetSettingsFilePath(dir.File());
  // Puts a good file in place while the folder is still writable; the failed save below must not
  // harm it.
  SaveSettings();
  const std::string before = dir.Read();
  // Reading and entering stay allowed, but no file can be created or renamed in the folder.
  std::filesystem::permissions(
      dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  Store("size", 0);
  EXPECT_THROW(SaveSettings(), Error);
  // Given back before the checks so that the folder can be cleaned up afterwards.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(dir.Read(), before);
  EXPECT_EQ(dir.Names().size(), 2u);  // "file" and the settings, no temporary file
}

TEST(SettingsStore, ConcurrentSavesNeverLeaveATornFile) {
  SettingsDir dir;
  // The file exists before the children start, so no load in the loop can pass merely because it
  // is missing.
  SaveSettings();
  std::vector<pid_t> children;
  for (int child = 0; child < 3; ++child) {
    // Each child works on its own copy of the held settings; only the file is shared.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // The count leaves through the exit status. At most 30 failures fit into its eight bits, and
      // _exit skips the destructors of objects copied from the parent, such as `dir`.
      int failures = 0;
      for (int i = 0; i < 30; ++i) {
        // Lengths of 100, 200 and 300 with one letter per child make a mixture of two saves
        // visible, as a second letter or an odd length.
        Now().AlphaImage = std::string(100 * (1 + i % 3), static_cast<char>('a' + child));
        try {
          SaveSettings();
        } catch (const Error&) {
          ++failures;
        }
      }
      ::_exit(failures);
    }
    children.push_back(pid);
  }
  int loads = 0;
  std::map<pid_t, int> exitStatus;
  // Loads over and over while any child is still running, so readings fall between and during the
  // saves.
  while (exitStatus.size() < children.size()) {
    ResetSettings();
    // A half-written file would not parse, so every load in between must succeed.
    ASSERT_EQ(LoadError(), "");
    ++loads;
    for (pid_t pid : children) {
      int status = 0;
      // WNOHANG makes waitpid return 0 for a child that is still running. A child already
      // collected is skipped, as waiting for it again would be an error.
      if (!exitStatus.contains(pid) && ::waitpid(pid, &status, WNOHANG) == pid) {
        exitStatus[pid] = status;
      }
    }
  }
  for (const auto& [pid, status] : exitStatus) {
    // The signal case is checked as well, because a crashed child has no exit code to read.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "saves failed in " << pid;
  }
  EXPECT_GT(loads, 0);
  ResetSettings();
  LoadSettings();
  // Whichever save came last, the text must be whole: one repeated letter in a length that is a
  // multiple of 100.
  EXPECT_TRUE(Now().AlphaImage.size() % 100 == 0 && !Now().AlphaImage.empty() &&
              Now().AlphaImage.find_first_not_of(Now().AlphaImage[0]) == std::string::npos);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"settings.reg"});
}

// An in-memory registry that can refuse.
class FakeStore : public KeyStore {
 public:
  // The section is ignored, so one store models a single key. A missing name leaves `value`
  // untouched.
  Read ReadValue(std::string_view, std::string_view name, RegValue& value) override {
    auto it = values.find(std::string(name));
    if (it == values.end()) return Read::kMissing;
    value = it->second;
    return Read::kFound;
  }
  bool CreateSection(std::string_view) override { return !refuseSection; }
  bool WriteValue(std::string_view, std::string_view name, const RegValue& value) override {
    // Refuses before storing, so the map shows exactly the writes that succeeded.
    if (name == refuseValue) return false;
    values[std::string(name)] = value;
    return true;
  }

  // Sorted by name, so it does not record the order of writing.
  std::map<std::string, RegValue> values;
  bool refuseSection = false;
  std::string refuseValue;
};

TEST(SettingsStore, SaveStopsAtTheValueThatFails) {
  SettingsDir dir;  // for the defaults it restores
  FakeStore store;
  store.refuseValue = "TgaSize";
  try {
    // Writes straight to the store; no settings file takes part.
    SaveSettingsTo(store, Now());
    ADD_FAILURE() << "saved";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'TgaSize'");
  }
  std::vector<std::string> names;
  for (const auto& [name, value] : store.values) names.push_back(name);
  // These are the values written before "TgaSize", listed alphabetically because they come from a
  // map. The ones that follow it in saving order, such as "ProtectMethod", must be missing.
  EXPECT_EQ(names, (std::vector<std::string>{"AlphaImage", "SaveFolder", "SaveType"}));
  EXPECT_EQ(store.values["SaveType"], (RegValue{kRegDword, {0, 0, 0, 0}}));
  // Empty text is still stored with its two-byte NUL, not as zero bytes.
  EXPECT_EQ(store.values["SaveFolder"], (RegValue{kRegSz, {0, 0}}));

  FakeStore noSection;
  noSection.refuseSection = true;
  try {
    SaveSettingsTo(noSection, Now());
    ADD_FAILURE() << "saved";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Failed to create key Setup");
  }
  // The section has to be created before the first value, so a refusal leaves the store empty.
  EXPECT_TRUE(noSection.values.empty());
}

TEST(SettingsStore, WrongTypesAreReplacedByTheNextSave) {
  SettingsDir dir;
  FakeStore store;
  store.values["SaveType"] = {kRegBinary, {2, 0, 0, 0}};
  store.values["AlphaImage"] = {kRegMultiSz, {0x61, 0, 0, 0, 0, 0}};
  // The load stops at the binary "SaveType" and would also have refused the text list in
  // "AlphaImage".
  EXPECT_THROW(LoadSettingsFrom(store, Now()), Error);
  // A type that can be read is kept on saving, as with a size stored as text, but these cannot, so
  // saving puts the program's own types in their place. The load after it then succeeds.
  SaveSettingsTo(store, Now());
  EXPECT_EQ(store.values["SaveType"].type, kRegDword);
  EXPECT_EQ(store.values["AlphaImage"].type, kRegSz);
  EXPECT_NO_THROW(LoadSettingsFrom(store, Now()));
}

TEST(SettingsStore, IntegerText) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> want;
  };
  // The form is spaces, an optional sign, an optional prefix ($, x or 0x in either case) and
  // digits up to the end, so a tab, a trailing space or a second prefix fails. " -$10" reads as
  // minus 16. Hex digits may fill 32 bits and then wrap, making $FFFFFFFF -1, while decimal must
  // fit the signed range. The last case is a full-width digit, which does not count as one.
  const Case cases[] = {
      {"0", 0},
      {"  12", 12},
      {"+7", 7},
      {"-7", -7},
      {"00012", 12},
      {"$1F", 31},
      {"$1f", 31},
      {"x10", 16},
      {"X10", 16},
      {"0x1a", 26},
      {"0X1A", 26},
      {" -$10", -16},
      {"$FFFFFFFF", -1},
      {"$7fffffff", 0x7FFFFFFF},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"12 ", std::nullopt},
      {"\t1", std::nullopt},
      {"1.5", std::nullopt},
      {"1e3", std::nullopt},
      {"0x", std::nullopt},
      {"$", std::nullopt},
      {"- 1", std::nullopt},
      {"$-1", std::nullopt},
      {"0x$1", std::nullopt},
      {"$100000000", std::nullopt},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"１", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseIntegerText(c.text), c.want);
  }
}

TEST(SettingsStore, DefaultFileFollowsXdgConfigHome) {
  // Copies the value, because the pointer from getenv may not survive a later setenv. An unset
  // variable gives nullopt, which differs from one set to an empty text.
  const auto saved = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const std::optional<std::string> xdg = saved("XDG_CONFIG_HOME");
  const std::optional<std::string> home = saved("HOME");
  // An empty path drops the named file, so the location is worked out from the environment again.
  SetSettingsFilePath("");

  ::setenv("HOME", "/home/ann", 1);
  ::setenv("XDG_CONFIG_HOME", "/cfg/", 1);
  // The slash at the end of /cfg/ must not be doubled.
  EXPECT_EQ(SettingsFilePath(), "/cfg/MERODIN WORKS/ZOREL/settings.reg");
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  // A relative folder is ignored, as if the variable were not set.
  EXPECT_EQ(SettingsFilePath(), "/home/ann/.config/MERODIN WORKS/ZOREL/settings.reg");
  ::unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(SettingsFilePath(), "/home/ann/.config/MERODIN WORKS/ZOREL/settings.reg");
  SetSettingsFilePath("/elsewhere/s.reg");
  // A named file wins over whatever the environment says.
  EXPECT_EQ(SettingsFilePath(), "/elsewhere/s.reg");
  SetSettingsFilePath("");

  // Sets back or removes each variable, so later tests in the same process see the environment
  // they started with.
  xdg ? ::setenv("XDG_CONFIG_HOME", xdg->c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
  home ? ::setenv("HOME", home->c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace zorel
