/*
 * Converts between the bytes of a registry file and a sorted list of keys with their values.
 * Reading decodes the bytes to UTF-16, splits them into lines and lets Parser apply each line in
 * order, so a later line can replace or delete what an earlier one set. Writing walks the keys as
 * they stand and picks the quoted, dword or hex form for each value, using hex whenever the
 * readable form would lose something. Both directions share the name comparison, which ignores the
 * case of ASCII letters, and the rule that value data is held as raw little-endian bytes.
 */
#include "settings/reg_file.h"

#include <algorithm>
#include <array>

#include "base/error.h"
#include "settings/utf16.h"

namespace zorel {
namespace {

constexpr std::u16string_view kHeader5 = u"Windows Registry Editor Version 5.00";
constexpr std::u16string_view kHeader4 = u"REGEDIT4";
constexpr std::array<std::u16string_view, 6> kRoots = {u"HKEY_CLASSES_ROOT",   u"HKEY_CURRENT_USER",
                                                       u"HKEY_LOCAL_MACHINE",  u"HKEY_USERS",
                                                       u"HKEY_CURRENT_CONFIG", u"HKEY_DYN_DATA"};
// The registry editor breaks a hex line once it reaches this many characters.
constexpr std::size_t kHexLineLimit = 77;

// Folds ASCII letters and nothing else, so names that differ in the case of an accented letter
// count as different.
char16_t Fold(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// The match may end in the middle of a name. Callers that compare key paths must also check that
// the next character is a backslash or the end.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  return text.size() >= prefix.size() && SameRegName(text.substr(0, prefix.size()), prefix);
}

// A key sorts right before its subkeys: the separator ranks below every letter.
bool KeyBefore(std::u16string_view a, std::u16string_view b) {
  // In plain character order a space (0x20) comes before a backslash (0x5C), so "ZOREL 2" would
  // land between "ZOREL" and "ZOREL\Setup". Ranking the backslash as 0 keeps the subkeys next to
  // their key.
  auto rank = [](char16_t c) { return c == u'\\' ? char16_t{0} : Fold(c); };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return rank(x) < rank(y); });
}

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

std::u16string_view TrimLeft(std::u16string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

std::u16string_view Trim(std::u16string_view s) {
  s = TrimLeft(s);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The -1 for any other character is what ends the digit runs in the parser's loops.
int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Low byte first whatever the machine's byte order, with no NUL added: callers that need a
// terminator put it in the text.
std::vector<std::uint8_t> Utf16Bytes(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

// The byte-order mark decides first. Without the UTF-16 mark the bytes are taken as UTF-8 when
// they are valid UTF-8 and as Latin-1 otherwise, so 8-bit text is never refused at this stage.
std::u16string DecodeText(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    if (bytes.size() % 2 != 0) throw Error(fileName + ": UTF-16 text ends inside a character");
    std::u16string text;
    for (std::size_t i = 2; i < bytes.size(); i += 2) {
      text += static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    return text;
  }
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    bytes = bytes.subspan(3);
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return IsValidUtf8(text) ? Utf8ToUtf16(text) : Latin1ToUtf16(text);
}

class Parser {
 public:
  // The lines are views into the caller's text and the file name is held by reference, so both
  // must outlive the parser. Even empty text gives one empty line, which is why Run can read
  // lines_[0] unchecked. On the last line `end` is npos and substr cuts the length to what is
  // left.
  Parser(std::u16string_view text, const std::string& fileName) : fileName_(fileName) {
    for (std::size_t start = 0;;) {
      const std::size_t end = text.find(u'\n', start);
      std::u16string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
      lines_.push_back(line);
      if (end == std::u16string_view::npos) break;
      start = end + 1;
    }
  }

  // Call it once, since it moves the result out. The loop shares current_ with ParseHex, which
  // advances it over continuation lines so that they are not read again as lines of their own.
  RegFile Run() {
    const std::u16string_view header = Trim(lines_[0]);
    if (header == kHeader4) {
      oldFormat_ = true;
    } else if (header != kHeader5) {
      Fail("not a registry file: the first line must be \"Windows Registry Editor Version 5.00\"");
    }
    for (current_ = 1; current_ < lines_.size(); ++current_) {
      const std::u16string_view line = TrimLeft(lines_[current_]);
      if (line.empty() || line.front() == u';') continue;
      if (line.front() == u'[') {
        ParseKeyLine(Trim(line));
      } else if (line.front() == u'"' || line.front() == u'@') {
        ParseValueLine(line);
      } else {
        Fail("expected a key in brackets or a quoted value name");
      }
    }
    return std::move(file_);
  }

 private:
  [[noreturn]] void Fail(const std::string& reason) const {
    throw Error(fileName_ + ": line " + std::to_string(current_ + 1) + ": " + reason);
  }

  // "[path]" selects a key and adds it if needed; "[-path]" deletes the key with everything below
  // it.
  void ParseKeyLine(std::u16string_view line) {
    if (line.back() != u']') Fail("key line does not end with \"]\"");
    std::u16string_view path = line.substr(1, line.size() - 2);
    const bool remove = !path.empty() && path.front() == u'-';
    if (remove) path.remove_prefix(1);
    // The root must be a whole path part: "HKEY_USERS\x" passes, "HKEY_USERSX" does not. An empty
    // path matches no root, so the path.back() after this check has a character to read.
    const bool knownRoot = std::any_of(kRoots.begin(), kRoots.end(), [&](std::u16string_view root) {
      return StartsWithNoCase(path, root) &&
             (path.size() == root.size() || path[root.size()] == u'\\');
    });
    if (!knownRoot) Fail("key does not start with a root such as HKEY_CURRENT_USER");
    if (path.back() == u'\\' || path.find(u"\\\\") != std::u16string_view::npos) {
      Fail("key name has an empty part");
    }
    if (remove) {
      // The character after the prefix tells a subkey from a sibling: deleting "...\ZOREL" takes
      // "...\ZOREL\Setup" along but leaves "...\ZOREL2".
      std::erase_if(file_.keys, [&](const RegKey& key) {
        return StartsWithNoCase(key.path, path) &&
               (key.path.size() == path.size() || key.path[path.size()] == u'\\');
      });
      key_.clear();
    } else {
      key_ = path;
      file_.AddKey(key_);
    }
  }

  // For "@" the name stays empty, which stands for the key's default value.
  void ParseValueLine(std::u16string_view rest) {
    if (key_.empty()) Fail("value outside a key");
    std::u16string name;
    const bool quoted = rest.front() == u'"';
    rest.remove_prefix(1);
    if (quoted) name = ParseQuoted(rest);
    rest = TrimLeft(rest);
    if (rest.empty() || rest.front() != u'=') Fail("expected \"=\" after the value name");
    rest = TrimLeft(rest.substr(1));

    // Never null here: ParseKeyLine adds the key whenever it sets key_ to a path. The path is kept
    // rather than a pointer, because adding another key can move the vector's elements.
    RegKey& key = *file_.FindKey(key_);
    RegValue value;
    // "name"=- removes the value; a name the key does not hold is no error.
    if (!rest.empty() && rest.front() == u'-') {
      ExpectEnd(rest.substr(1));
      std::erase_if(key.values, [&](const RegEntry& e) { return SameRegName(e.name, name); });
      return;
    }
    if (!rest.empty() && rest.front() == u'"') {
      rest.remove_prefix(1);
      std::u16string text = ParseQuoted(rest);
      ExpectEnd(rest);
      // The quoted form leaves out the terminator, but stored text includes it: "A" becomes the
      // bytes 41 00 00 00.
      text += u'\0';
      value = {kRegSz, Utf16Bytes(text)};
    } else if (StartsWithNoCase(rest, u"dword:")) {
      value = {kRegDword, ParseDword(rest.substr(6))};
    } else if (StartsWithNoCase(rest, u"hex:")) {
      value = {kRegBinary, ParseHex(rest.substr(4))};
    } else if (StartsWithNoCase(rest, u"hex(")) {
      rest.remove_prefix(4);
      std::uint32_t type = 0;
      std::size_t digits = 0;
      // The type is hexadecimal, so hex(b): is type 11. A run of more than eight digits may wrap
      // the unsigned number, but it is refused right after.
      for (; digits < rest.size() && HexDigit(rest[digits]) >= 0; ++digits) {
        type = type * 16 + static_cast<std::uint32_t>(HexDigit(rest[digits]));
      }
      if (digits == 0 || digits > 8 || rest.substr(digits, 2) != u"):") {
        Fail("value type must read hex(N): with N in hexadecimal");
      }
      value = {type, ParseHex(rest.substr(digits + 2))};
      if (oldFormat_ && (type == kRegSz || type == kRegExpandSz || type == kRegMultiSz)) {
        value.data = WidenOldText(value.data);
      }
    } else {
      Fail("value must be \"text\", dword:, hex: or hex(N):");
    }
    // When a name appears twice under a key, the later value wins and keeps the earlier one's
    // place.
    SetRegValue(key, name, std::move(value));
  }

  // Reads up to the closing quote, undoing \\ and \", and leaves `rest` after it.
  std::u16string ParseQuoted(std::u16string_view& rest) {
    std::u16string out;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      const char16_t c = rest[i];
      if (c == u'"') {
        rest.remove_prefix(i + 1);
        return out;
      }
      if (c == u'\\') {
        // A backslash as the last character has nothing to escape, so it ends in the missing-quote
        // error below.
        if (++i == rest.size()) break;
        if (rest[i] != u'\\' && rest[i] != u'"') {
          Fail("unknown escape \"\\" + Utf16ToUtf8(rest.substr(i, 1)) +
               "\" (only \\\\ and \\\" are allowed)");
        }
      }
      out += rest[i];
    }
    Fail("text has no closing quote");
  }

  // The number is stored low byte first: "dword:0000012c" gives 2c 01 00 00. Fewer than eight
  // digits are accepted, as if padded with zeros on the left.
  std::vector<std::uint8_t> ParseDword(std::u16string_view rest) {
    std::uint32_t number = 0;
    std::size_t digits = 0;
    for (; digits < rest.size() && HexDigit(rest[digits]) >= 0; ++digits) {
      number = number * 16 + static_cast<std::uint32_t>(HexDigit(rest[digits]));
    }
    if (digits == 0 || digits > 8) Fail("dword: needs one to eight hexadecimal digits");
    ExpectEnd(rest.substr(digits));
    return {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
            static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
  }

  // Comma-separated bytes; a "\" at the end of a line continues on the next.
  std::vector<std::uint8_t> ParseHex(std::u16string_view rest) {
    std::vector<std::uint8_t> data;
    for (;;) {
      rest = TrimLeft(rest);
      // Reached at the start and after each byte or continuation, so "hex:" alone gives empty data
      // and a comma after the last byte does no harm.
      if (rest.empty() || rest.front() == u';') return data;
      if (rest.front() == u'\\') {
        if (!TrimLeft(rest.substr(1)).empty()) Fail("text after the \"\\\" that continues a line");
        if (++current_ == lines_.size()) {
          // Steps back so that the error names the last line that exists.
          --current_;
          Fail("hex data continues past the end of the file");
        }
        rest = lines_[current_];
        continue;
      }
      std::size_t digits = 0;
      int byte = 0;
      for (; digits < rest.size() && HexDigit(rest[digits]) >= 0; ++digits) {
        // A long run of digits is refused below; it must not overflow first.
        if (digits < 2) byte = byte * 16 + HexDigit(rest[digits]);
      }
      if (digits == 0 || digits > 2)
        Fail("hex data must be bytes of two hex digits separated by \",\"");
      data.push_back(static_cast<std::uint8_t>(byte));
      rest = TrimLeft(rest.substr(digits));
      if (!rest.empty() && rest.front() == u',') {
        rest.remove_prefix(1);
      } else if (!rest.empty() && rest.front() != u'\\' && rest.front() != u';') {
        Fail("hex data must be bytes of two hex digits separated by \",\"");
      }
    }
  }

  void ExpectEnd(std::u16string_view rest) {
    rest = TrimLeft(rest);
    if (!rest.empty() && rest.front() != u';') Fail("unexpected text after the value");
  }

  // In the older format, text held as hex is 8-bit; the registry holds UTF-16.
  static std::vector<std::uint8_t> WidenOldText(const std::vector<std::uint8_t>& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Utf16Bytes(IsValidUtf8(text) ? Utf8ToUtf16(text) : Latin1ToUtf16(text));
  }

  const std::string& fileName_;
  std::vector<std::u16string_view> lines_;
  std::size_t current_ = 0;
  bool oldFormat_ = false;
  std::u16string key_;  // the key that values go into; empty after a deletion
  RegFile file_;
};

std::u16string Escape(std::u16string_view text) {
  std::u16string out;
  for (char16_t c : text) {
    if (c == u'\\' || c == u'"') out += u'\\';
    out += c;
  }
  return out;
}

// Text that the quoted form carries exactly: one NUL, at the end, and no line breaks.
bool AsQuotedText(const std::vector<std::uint8_t>& data, std::u16string& text) {
  // The loop stops before the last character, which the final return checks for NUL. Data without
  // a terminator, with an odd size or with a second NUL is refused and goes out as hex. `text` is
  // meaningful only when the result is true.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  text.clear();
  for (std::size_t i = 0; i + 2 < data.size(); i += 2) {
    const auto c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (c == 0 || c == u'\r' || c == u'\n') return false;
    text += c;
  }
  return data[data.size() - 2] == 0 && data.back() == 0;
}

// `width` is a minimum: 5 with width 2 gives "05", and 300 with width 2 gives "12c". The do loop
// runs once even for zero, so the result is never empty.
std::u16string HexText(std::uint32_t number, int width) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  std::u16string out;
  do {
    out.insert(out.begin(), kDigits[number & 0xF]);
    number >>= 4;
  } while (number != 0);
  while (out.size() < static_cast<std::size_t>(width)) out.insert(out.begin(), u'0');
  return out;
}

// A value whose data does not suit its type falls to the hex form, so nothing is lost: a REG_SZ
// with a line break becomes hex(1): and a two-byte DWORD becomes hex(4):.
void AppendValue(std::u16string& out, const RegEntry& entry) {
  const std::size_t lineStart = out.size();
  out += entry.name.empty() ? u"@=" : u"\"" + Escape(entry.name) + u"\"=";
  const RegValue& value = entry.value;
  std::u16string text;
  if (value.type == kRegSz && AsQuotedText(value.data, text)) {
    out += u"\"" + Escape(text) + u"\"";
  } else if (value.type == kRegDword && value.data.size() == 4) {
    const auto& d = value.data;
    // The top byte is made unsigned before its shift, since as an int a value of 0x80 or more
    // would reach the sign bit.
    out += u"dword:" + HexText(static_cast<std::uint32_t>(d[0] | d[1] << 8 | d[2] << 16) |
                                   static_cast<std::uint32_t>(d[3]) << 24,
                               8);
  } else {
    out += value.type == kRegBinary ? u"hex:" : u"hex(" + HexText(value.type, 1) + u"):";
    // The name and the prefix count towards the limit. After a break the line starts at 2 for its
    // indent and grows by 3 a byte, so a full continuation line holds 25 bytes (2 + 25 * 3 = 77).
    // The last byte leaves the loop before the comma, so no continuation is left dangling.
    std::size_t lineLength = out.size() - lineStart;
    for (std::size_t i = 0; i < value.data.size(); ++i) {
      out += HexText(value.data[i], 2);
      if (i + 1 == value.data.size()) break;
      out += u',';
      lineLength += 3;
      if (lineLength >= kHexLineLimit) {
        out += u"\\\r\n  ";
        lineLength = 2;
      }
    }
  }
  out += u"\r\n";
}

}  // namespace

// Passing both ends makes names of different length unequal instead of reading past the shorter
// one.
bool SameRegName(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return Fold(x) == Fold(y); });
}

// The pointer holds until a key is added or removed.
RegKey* RegFile::FindKey(std::u16string_view path) {
  auto it = std::find_if(keys.begin(), keys.end(),
                         [&](const RegKey& key) { return SameRegName(key.path, path); });
  return it == keys.end() ? nullptr : &*it;
}

// The binary search needs `keys` in KeyBefore order, so new keys should go in through here.
// Looking for the path first prevents duplicates, and a key that exists keeps the spelling it was
// first given. A later insertion can invalidate the returned reference.
RegKey& RegFile::AddKey(std::u16string_view path) {
  if (RegKey* key = FindKey(path)) return *key;
  auto at =
      std::upper_bound(keys.begin(), keys.end(), path,
                       [](std::u16string_view p, const RegKey& k) { return KeyBefore(p, k.path); });
  return *keys.insert(at, RegKey{std::u16string(path), {}});
}

const RegValue* FindRegValue(const RegKey& key, std::u16string_view name) {
  for (const RegEntry& entry : key.values) {
    if (SameRegName(entry.name, name)) return &entry.value;
  }
  return nullptr;
}

// Type and bytes must both match for the value to count as unchanged. A replaced value keeps its
// place and the old spelling of its name; a new one goes to the end.
bool SetRegValue(RegKey& key, std::u16string_view name, RegValue value) {
  for (RegEntry& entry : key.values) {
    if (SameRegName(entry.name, name)) {
      if (entry.value == value) return false;
      entry.value = std::move(value);
      return true;
    }
  }
  key.values.push_back({std::u16string(name), std::move(value)});
  return true;
}

// `text` must stay alive while the parser runs. The result owns its strings, so it can outlast
// both.
RegFile ParseRegFile(std::span<const std::uint8_t> bytes, const std::string& fileName) {
  const std::u16string text = DecodeText(bytes, fileName);
  return Parser(text, fileName).Run();
}

// `start` may be cut anywhere, so an odd last byte is ignored here, where DecodeText would throw.
// The test is looser than the parser's: the version number is not compared, so passing it does not
// mean that the file will parse.
bool HasRegFileHeader(std::span<const std::uint8_t> start) {
  std::u16string text;
  if (start.size() >= 2 && start[0] == 0xFF && start[1] == 0xFE) {
    for (std::size_t i = 2; i + 1 < start.size(); i += 2) {
      text += static_cast<char16_t>(start[i] | (start[i + 1] << 8));
    }
  } else {
    // The comparison gives 0 or 1, and times 3 that is the length of the UTF-8 mark to skip.
    std::size_t i = start.size() >= 3 && start[0] == 0xEF && start[1] == 0xBB && start[2] == 0xBF;
    for (i *= 3; i < start.size(); ++i) text += static_cast<char16_t>(start[i]);
  }
  const std::u16string_view line = TrimLeft(text);
  return line.starts_with(u"Windows Registry Editor") || line.starts_with(kHeader4);
}

// The output is version 5.00 even when the keys came from a REGEDIT4 file; ParseRegFile has
// already widened such text to UTF-16.
std::vector<std::uint8_t> FormatRegFile(const RegFile& file) {
  std::u16string text = u"\uFEFF";
  text += kHeader5;
  text += u"\r\n";
  for (const RegKey& key : file.keys) {
    text += u"\r\n[" + key.path + u"]\r\n";
    for (const RegEntry& entry : key.values) AppendValue(text, entry);
  }
  text += u"\r\n";
  return Utf16Bytes(text);
}

}  // namespace zorel
