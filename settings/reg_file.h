#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/key_store.h"

namespace zorel {

// A registry file as the Windows registry editor exports and imports it
// ("Windows Registry Editor Version 5.00", or the older "REGEDIT4").

inline constexpr std::u16string_view kProductKeyPath =
    u"HKEY_CURRENT_USER\\Software\\MERODIN WORKS\\ZOREL";

struct RegEntry {
  std::u16string name;  // empty for the key's default value "@"
  RegValue value;
};

struct RegKey {
  std::u16string path;           // from the root, e.g. "HKEY_CURRENT_USER\Software"
  std::vector<RegEntry> values;  // in the order they were set
};

// Key paths and value names compare as the registry compares them: ignoring case.
bool SameRegName(std::u16string_view a, std::u16string_view b);

struct RegFile {
  // Sorted as the registry editor walks the tree: a key, then its subkeys.
  std::vector<RegKey> keys;

  RegKey* FindKey(std::u16string_view path);
  // The key, added in its place when it is missing.
  RegKey& AddKey(std::u16string_view path);
};

const RegValue* FindRegValue(const RegKey& key, std::u16string_view name);
// False when the key held that value already.
bool SetRegValue(RegKey& key, std::u16string_view name, RegValue value);

// Reads UTF-16LE (with its byte-order mark) or UTF-8 text. Throws zorel::Error
// naming `fileName` and the line when the text is not a registry file.
RegFile ParseRegFile(std::span<const std::uint8_t> bytes, const std::string& fileName);

// Whether `start` (a file's first bytes) begins as a registry file does: its
// header line, in UTF-16LE or UTF-8. A file that does not is no settings file.
bool HasRegFileHeader(std::span<const std::uint8_t> start);

// The bytes the registry editor exports for these keys: version 5.00 text,
// UTF-16LE with a byte-order mark and CRLF line ends.
std::vector<std::uint8_t> FormatRegFile(const RegFile& file);

}  // namespace zorel
