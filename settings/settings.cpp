/*
 * Moves a Settings object between memory and a KeyStore, under one section. Loading reads each
 * value with the current one as fallback, then brings everything into range and leaves a note for
 * each value that had to change; the notes wait in a shared list until TakeSettingsNotes collects
 * them. Saving clamps first and writes the values in the order in which they are read.
 * HeldSettings also remembers what was loaded, so that SaveChanged can tell this program's edits
 * from those made in the store meanwhile.
 */
#include "settings/settings.h"

#include "base/error.h"
#include "files/batch.h"
#include "settings/integer_text.h"
#include "settings/key_store.h"
#include "settings/utf16.h"

namespace zorel {

void Settings::Clamp() {
  SaveType = static_cast<std::int32_t>(DestinationInRange(SaveType));
  // The conversion's own range rule.
  options = options.InRange();
}

// Gives a clamped copy and leaves the settings as they are, so callers need not call Clamp first.
Options Settings::ToOptions() const {
  return options.InRange();
}

namespace {

constexpr std::string_view kSection = "Setup";

Error ValueError(const char* what, std::string_view name) {
  return Error(std::string(what) + " '" + std::string(name) + "'");
}

// The text of a REG_SZ or REG_EXPAND_SZ up to its first NUL, unexpanded.
std::string TextOf(const RegValue& value) {
  // Stored data need not be well formed: a missing NUL ends the text at the last whole character,
  // and an odd last byte is dropped.
  std::u16string text;
  for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
    const auto c = static_cast<char16_t>(value.data[i] | (value.data[i + 1] << 8));
    if (c == 0) break;
    text += c;
  }
  return Utf16ToUtf8(text);
}

RegValue TextValue(std::string_view text) {
  RegValue value{kRegSz, {}};
  for (char16_t c : Utf8ToUtf16(text)) {
    value.data.push_back(static_cast<std::uint8_t>(c & 0xFF));
    value.data.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  value.data.insert(value.data.end(), {0, 0});
  return value;
}

// Found, or the fallback's cue (false); a refused read is an error.
bool ReadRaw(KeyStore& store, std::string_view name, RegValue& value) {
  switch (store.ReadValue(kSection, name, value)) {
    case KeyStore::Read::kFound:
      return true;
    case KeyStore::Read::kMissing:
      return false;
    case KeyStore::Read::kRefused:
      break;
  }
  throw ValueError("Failed to get data for", name);
}

// Text that is no number quietly gives the fallback, while a wrong type or oversized data throws.
// The size is tested before the type, so long data of a wrong type is reported as unreadable, not
// as mistyped.
std::int32_t ReadInteger(KeyStore& store, std::string_view name, std::int32_t fallback) {
  RegValue value;
  if (!ReadRaw(store, name, value)) return fallback;
  if (value.type == kRegSz) return ParseIntegerText(TextOf(value)).value_or(fallback);
  // Other types are read into a 4-byte number: longer data does not fit.
  if (value.data.size() > 4) throw ValueError("Failed to get data for", name);
  if (value.type != kRegDword) throw ValueError("Invalid data type for", name);
  std::uint32_t number = 0;
  // Data shorter than four bytes counts as having zeros on top: 2c 01 gives 300.
  for (std::size_t i = 0; i < value.data.size(); ++i) {
    number |= static_cast<std::uint32_t>(value.data[i]) << (8 * i);
  }
  return static_cast<std::int32_t>(number);
}

std::string ReadString(KeyStore& store, std::string_view name, const std::string& fallback) {
  RegValue value;
  if (!ReadRaw(store, name, value)) return fallback;
  if (value.type != kRegSz && value.type != kRegExpandSz) {
    throw ValueError("Invalid data type for", name);
  }
  return TextOf(value);
}

// Creates the section first because a store may refuse to write into one that does not exist.
void WriteValue(KeyStore& store, std::string_view name, const RegValue& value) {
  if (!store.CreateSection(kSection)) throw Error("Failed to create key " + std::string(kSection));
  if (!store.WriteValue(kSection, name, value)) throw ValueError("Failed to set data for", name);
}

// A number stays text when it is text already; otherwise it becomes a DWORD.
void WriteInteger(KeyStore& store, std::string_view name, std::int32_t number) {
  if (!store.CreateSection(kSection)) throw Error("Failed to create key " + std::string(kSection));
  RegValue old;
  // The old value is read for its type alone. One that is missing, refused or of another type is
  // replaced by a DWORD.
  if (store.ReadValue(kSection, name, old) == KeyStore::Read::kFound && old.type == kRegSz) {
    WriteValue(store, name, TextValue(std::to_string(number)));
    return;
  }
  const auto bits = static_cast<std::uint32_t>(number);
  WriteValue(store, name,
             {kRegDword,
              {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
               static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)}});
}

// Built on first use, so a note can be added however early in the program's start.
std::vector<SettingsNote>& Notes() {
  static std::vector<SettingsNote> notes;
  return notes;
}

void NoteClamped(const std::string& name, std::int32_t stored, std::int32_t used,
                 std::int32_t last) {
  if (stored == used) return;
  AddSettingsNote({name, "the stored " + name + " " + std::to_string(stored) +
                             " is out of range (0.." + std::to_string(last) + "); " +
                             std::to_string(used) + " is used"});
}

// "1 (\"Mesh transparent\")"
std::string CodeAndCaption(const OptionRow& row, std::int32_t code) {
  // `code` indexes the choices directly and must be in range; NoteOption sends stored codes
  // outside 0..Last() to NoteClamped before it gets here.
  return std::to_string(code) + " (\"" + row.choices[static_cast<std::size_t>(code)].caption +
         "\")";
}

// An option in range that a rule took over: the stored choice does not go
// with another option's.
void NoteOption(const OptionRow& row, std::int32_t stored, std::int32_t used) {
  if (stored == used) return;
  if (stored < 0 || stored > row.Last() || !row.rule) {
    NoteClamped(row.settingsKey, stored, used, row.Last());
    return;
  }
  AddSettingsNote({row.settingsKey, "the stored " + row.settingsKey + " " +
                                        CodeAndCaption(row, stored) + " does not go with " +
                                        row.rule->what + "; " + CodeAndCaption(row, used) +
                                        " is used"});
}

}  // namespace

// The swap empties the shared list, so each note is handed out once.
std::vector<SettingsNote> TakeSettingsNotes() {
  std::vector<SettingsNote> notes;
  notes.swap(Notes());
  return notes;
}

void AddSettingsNote(SettingsNote note) {
  Notes().push_back(std::move(note));
}

namespace {

// The options stored as `as`. The stored order is the design's numbers, then
// isDispSetupDlg, then the switches added since.
void ReadOptions(KeyStore& store, Settings& s, StoredAs as) {
  for (const OptionRow& row : OptionTable()) {
    if (row.storedAs != as) continue;
    // The option's present value is the fallback, so a missing entry changes nothing. Flags are
    // reduced to 0 or 1: a stored "5" is read as 1.
    const std::int32_t number = ReadInteger(store, row.settingsKey, row.get(s.options));
    row.set(s.options, as == StoredAs::kFlagText ? (number != 0 ? 1 : 0) : number);
  }
}

void WriteOptions(KeyStore& store, const Settings& s, StoredAs as) {
  for (const OptionRow& row : OptionTable()) {
    if (row.storedAs != as) continue;
    const std::int32_t number = row.get(s.options);
    if (as == StoredAs::kFlagText) {
      WriteValue(store, row.settingsKey, TextValue(number != 0 ? "1" : "0"));
    } else {
      WriteInteger(store, row.settingsKey, number);
    }
  }
}

// Each value lands at once, so an error keeps what was read before it.
void ReadSettingsFrom(KeyStore& store, Settings& s) {
  s.SaveType = ReadInteger(store, "SaveType", s.SaveType);
  s.SaveFolder = ReadString(store, "SaveFolder", s.SaveFolder);
  s.AlphaImage = ReadString(store, "AlphaImage", s.AlphaImage);
  ReadOptions(store, s, StoredAs::kNumber);
  s.isDispSetupDlg = ReadInteger(store, "isDispSetupDlg", s.isDispSetupDlg ? 1 : 0) != 0;
  ReadOptions(store, s, StoredAs::kFlagText);
}

}  // namespace

void LoadSettingsFrom(KeyStore& store, Settings& s) {
  ReadSettingsFrom(store, s);
  ClampLoadedSettings(s);
}

// Clamp can change one option because of another, so the whole object is copied first and compared
// afterwards, row by row.
void ClampLoadedSettings(Settings& s) {
  const Settings stored = s;
  s.Clamp();
  NoteClamped("SaveType", stored.SaveType, s.SaveType, 2);
  for (const OptionRow& row : OptionTable()) {
    NoteOption(row, row.get(stored.options), row.get(s.options));
  }
}

// Clamps the caller's object too, so memory and store agree afterwards. Each value is a separate
// write: an error midway leaves the earlier ones handed to the store.
void SaveSettingsTo(KeyStore& store, Settings& s) {
  s.Clamp();
  WriteInteger(store, "SaveType", s.SaveType);
  WriteValue(store, "SaveFolder", TextValue(s.SaveFolder));
  WriteValue(store, "AlphaImage", TextValue(s.AlphaImage));
  WriteOptions(store, s, StoredAs::kNumber);
  WriteValue(store, "isDispSetupDlg", TextValue(s.isDispSetupDlg ? "1" : "0"));
  WriteOptions(store, s, StoredAs::kFlagText);
}

void LoadSettings(Settings& settings) {
  const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kLoad);
  LoadSettingsFrom(*store, settings);
}

void PeekSettings(Settings& settings) {
  const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kPeek);
  LoadSettingsFrom(*store, settings);
}

void SaveSettings(Settings& settings) {
  // Done before the store is opened, so the settings are in range even when opening throws.
  settings.Clamp();
  const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kSave);
  SaveSettingsTo(*store, settings);
}

void HeldSettings::Load() {
  const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kLoad);
  try {
    ReadSettingsFrom(*store, value);
  } catch (...) {
    // Values read before the error become the baseline; otherwise SaveChanged would take them for
    // edits made by this program.
    loaded_ = value;
    throw;
  }
  // A value clamped now differs from the stored one, so it is written back.
  loaded_ = value;
  ClampLoadedSettings(value);
}

void HeldSettings::Save() {
  SaveSettings(value);
  // Reached only when the save succeeded; after a failure the edits still count as unsaved.
  loaded_ = value;
}

// Merges three states: what was loaded, what this program holds now and what the store holds now.
// With 1 loaded and 1 still held, a 2 in the store survives; with 1 loaded and 3 held, 3 is
// written whatever the store says.
void HeldSettings::SaveChanged() {
  Settings stored = loaded_;
  try {
    const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kPeek);
    ReadSettingsFrom(*store, stored);
  } catch (const Error&) {
    // Nothing readable to keep: this program's values are all there is.
    stored = value;
  }
  const auto keepChanged = [&](auto Settings::*member) {
    if (value.*member != loaded_.*member) stored.*member = value.*member;
  };
  keepChanged(&Settings::SaveType);
  keepChanged(&Settings::SaveFolder);
  keepChanged(&Settings::AlphaImage);
  keepChanged(&Settings::isDispSetupDlg);
  for (const OptionRow& row : OptionTable()) {
    const std::int32_t number = row.get(value.options);
    if (number != row.get(loaded_.options)) row.set(stored.options, number);
  }
  // This program takes over the merged values as well, so it also sees changes made elsewhere.
  // Save then clamps the mix, since two choices from different sources may not go together.
  value = stored;
  Save();
}

}  // namespace zorel
