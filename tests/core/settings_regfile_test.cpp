/*
 * Checks the text form of registry files in both directions. FormatRegFile output is compared byte
 * for byte with UTF-16 text and then parsed back, while hand-written and shortened files go
 * straight to ParseRegFile. Together the tests fix which written form each value takes, how keys
 * are ordered, how deletions apply, and that bad input ends in an Error.
 */
#include "settings/reg_file.h"

#include <gtest/gtest.h>

#include "base/error.h"
#include "settings/utf16.h"
#include "settings_test_support.h"

namespace zorel {
namespace {

using testing::Utf16File;

// The span only views the string, so the string must outlive it; callers pass a named string, not
// a temporary.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

std::string Formatted(const RegFile& file) {
  const std::vector<std::uint8_t> bytes = FormatRegFile(file);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> Sequence(int count) {
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
  return bytes;
}

// Values that the quoted and dword forms cannot carry exactly go out as hex,
// and every form reads back as the same type and bytes.
TEST(RegFile, FormsOfValuesAndTheirRoundTrip) {
  struct Case {
    const char* name;
    RegValue value;
    std::u16string line;
  };
  // Text is quoted only if it is UTF-16 with its closing NUL and no line break; otherwise its
  // bytes go out as hex(1). A dword needs exactly four bytes, lowest first: 0a bc 00 80 becomes
  // 8000bc0a, while two bytes become hex(4). The value with the empty name is written as @.
  const Case cases[] = {
      {"", {kRegSz, {'x', 0, 0, 0}}, u"@=\"x\""},
      {"sz", {kRegSz, {0, 0}}, u"\"sz\"=\"\""},
      {"sz no NUL", {kRegSz, {'a', 0}}, u"\"sz no NUL\"=hex(1):61,00"},
      {"sz line break",
       {kRegSz, {'a', 0, '\n', 0, 0, 0}},
       u"\"sz line break\"=hex(1):61,00,0a,00,00,00"},
      {"sz empty", {kRegSz, {}}, u"\"sz empty\"=hex(1):"},
      {"bin empty", {kRegBinary, {}}, u"\"bin empty\"=hex:"},
      {"short dword", {kRegDword, {1, 0}}, u"\"short dword\"=hex(4):01,00"},
      {"dword", {kRegDword, {0x0a, 0xbc, 0, 0x80}}, u"\"dword\"=dword:8000bc0a"},
      {"none", {kRegNone, {0xff}}, u"\"none\"=hex(0):ff"},
      {"odd type", {0x100000, {1}}, u"\"odd type\"=hex(100000):01"},
      {"q\"b\\", {kRegBinary, {1}}, u"\"q\\\"b\\\\\"=hex:01"},
      // 13 characters before the bytes: the line reaches 76 after 21 bytes, 79 after 22.
      {"Others",
       {kRegBinary, Sequence(23)},
       u"\"Others\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\r\n  "
       u"16"},
  };
  RegFile file;
  RegKey& key = file.AddKey(kProductKeyPath);
  std::u16string text = u"Windows Registry Editor Version 5.00\r\n\r\n[";
  text += kProductKeyPath;
  text += u"]\r\n";
  for (const Case& c : cases) {
    // Values are written in the order they were set, so the expected text can grow in the same
    // loop.
    SetRegValue(key, Utf8ToUtf16(c.name), c.value);
    text += c.line + u"\r\n";
  }
  text += u"\r\n";
  EXPECT_EQ(Formatted(file), Utf16File(text));

  const std::string bytes = Formatted(file);
  RegFile back = ParseRegFile(Bytes(bytes), "f");
  ASSERT_EQ(back.keys.size(), 1u);
  ASSERT_EQ(back.keys[0].values.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegValue* value = FindRegValue(back.keys[0], Utf8ToUtf16(c.name));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, c.value);
  }
}

TEST(RegFile, KeysComeBeforeTheirSubkeysAndEditsApply) {
  const std::string text =
      "Windows Registry Editor Version 5.00\n"
      "; a comment\n"
      "[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL 2]\n"
      "  \"a\" = dword:1 ; trailing comment\n"
      "[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\n"
      "\"gone\"=\"x\"\n"
      "\"gone\"=-\n"
      "[hkey_current_user\\software\\merodin works\\zorel]\n"
      "[HKEY_CURRENT_USER\\Software\\Old]\n"
      "[-HKEY_CURRENT_USER\\Software\\Old]\n";
  // Keys sort without regard to case, and a backslash sorts before other characters. A plain
  // comparison would put "ZOREL 2" before "ZOREL\Setup", because a space is lower than a
  // backslash, and would put the lower-case key last. The deleted key "Old" leaves no entry.
  RegFile file = ParseRegFile(Bytes(text), "f");
  std::vector<std::u16string> paths;
  for (const RegKey& key : file.keys) paths.push_back(key.path);
  EXPECT_EQ(paths, (std::vector<std::u16string>{
                       u"hkey_current_user\\software\\merodin works\\zorel",
                       u"HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup",
                       u"HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL 2"}));
  // The "=-" line removes the value set just before it, but the key stays.
  EXPECT_TRUE(file.keys[1].values.empty());
  // A dword may be written with fewer than eight digits; dword:1 still gives four bytes, and the
  // spaces and comment around it are ignored.
  EXPECT_EQ(file.keys[2].values.at(0).value, (RegValue{kRegDword, {1, 0, 0, 0}}));
}

// Every cut of a valid file reads or fails with our error, never worse.
TEST(RegFile, EveryTruncatedFileGivesACleanResult) {
  const std::string whole = Utf16File(
      u"Windows Registry Editor Version 5.00\r\n\r\n"
      u"[HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL\\Setup]\r\n"
      u"\"SaveType\"=dword:00000002\r\n"
      u"\"SaveFolder\"=\"C:\\\\x\\\\\"\r\n"
      u"\"Path\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,49,00,4c,\\\r\n"
      u"  00,45,00,25,00,00,00\r\n\r\n");
  // Cuts fall at each byte, not each character, so half of them split a UTF-16 unit; others end
  // inside an escape or in a continued hex line.
  for (std::size_t size = 0; size <= whole.size(); ++size) {
    const std::string part = whole.substr(0, size);
    try {
      // The result does not matter here; an exception of another type would escape the handler and
      // fail the test.
      ParseRegFile(Bytes(part), "f");
    } catch (const Error&) {
    }
  }
  // Proves that the sample itself is valid, since otherwise the loop would exercise little beyond
  // early errors.
  EXPECT_EQ(ParseRegFile(Bytes(whole), "f").keys.at(0).values.size(), 3u);
}

}  // namespace
}  // namespace zorel
