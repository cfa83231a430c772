#include "settings/settings.h"

#include "base/error.h"
#include "settings/integer_text.h"
#include "settings/key_store.h"
#include "settings/utf16.h"

namespace zorel {

namespace {

// The built-in defaults: the input's own folder, two pixels per grid step,
// "Alpha blend", the built-in stamp, the setup dialog before each batch.
constexpr std::int32_t kDefaultSaveType = 0;
constexpr std::int32_t kDefaultTgaSize = 1;
constexpr std::int32_t kDefaultProtectMethod = 0;
constexpr bool kDefaultDispSetupDlg = true;
// Rebuilt maps as designed; keeping the levels of detail is asked for.
constexpr bool kDefaultKeepLod = false;

}  // namespace

std::int32_t SaveType = kDefaultSaveType;
std::string SaveFolder;
std::string AlphaImage;
std::int32_t TgaSize = kDefaultTgaSize;
std::int32_t ProtectMethod = kDefaultProtectMethod;
bool isDispSetupDlg = kDefaultDispSetupDlg;
bool KeepLod = kDefaultKeepLod;

void ResetSettings() {
  SaveType = kDefaultSaveType;
  SaveFolder.clear();
  AlphaImage.clear();
  TgaSize = kDefaultTgaSize;
  ProtectMethod = kDefaultProtectMethod;
  isDispSetupDlg = kDefaultDispSetupDlg;
  KeepLod = kDefaultKeepLod;
}

void ClampSettings() {
  if (SaveType < 0) SaveType = 0;
  if (SaveType > 2) SaveType = 2;
  if (TgaSize < 0) TgaSize = 0;
  if (TgaSize > 2) TgaSize = 2;
  if (TgaSize == 0) ProtectMethod = 0;
  if (ProtectMethod < 0) ProtectMethod = 0;
  if (ProtectMethod > 1) ProtectMethod = 1;
}

namespace {

constexpr std::string_view kSection = "Setup";

Error ValueError(const char* what, std::string_view name) {
  return Error(std::string(what) + " '" + std::string(name) + "'");
}

// The text of a REG_SZ or REG_EXPAND_SZ up to its first NUL, unexpanded.
std::string TextOf(const RegValue& value) {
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

std::int32_t ReadInteger(KeyStore& store, std::string_view name, std::int32_t fallback) {
  RegValue value;
  if (!ReadRaw(store, name, value)) return fallback;
  if (value.type == kRegSz) return ParseIntegerText(TextOf(value)).value_or(fallback);
  // Other types are read into a 4-byte number: longer data does not fit.
  if (value.data.size() > 4) throw ValueError("Failed to get data for", name);
  if (value.type != kRegDword) throw ValueError("Invalid data type for", name);
  std::uint32_t number = 0;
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

void WriteValue(KeyStore& store, std::string_view name, const RegValue& value) {
  if (!store.CreateSection(kSection)) throw Error("Failed to create key " + std::string(kSection));
  if (!store.WriteValue(kSection, name, value)) throw ValueError("Failed to set data for", name);
}

// A number stays text when it is text already; otherwise it becomes a DWORD.
void WriteInteger(KeyStore& store, std::string_view name, std::int32_t number) {
  if (!store.CreateSection(kSection)) throw Error("Failed to create key " + std::string(kSection));
  RegValue old;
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

std::vector<SettingsNote>& Notes() {
  static std::vector<SettingsNote> notes;
  return notes;
}

void NoteClamped(const char* name, std::int32_t stored, std::int32_t used, const char* range) {
  if (stored == used) return;
  AddSettingsNote({name, "the stored " + std::string(name) + " " + std::to_string(stored) +
                             " is out of range (" + range + "); " + std::to_string(used) +
                             " is used"});
}

}  // namespace

std::vector<SettingsNote> TakeSettingsNotes() {
  std::vector<SettingsNote> notes;
  notes.swap(Notes());
  return notes;
}

void AddSettingsNote(SettingsNote note) {
  Notes().push_back(std::move(note));
}

void LoadSettingsFrom(KeyStore& store) {
  // Each value lands at once, so an error keeps what was read before it.
  SaveType = ReadInteger(store, "SaveType", SaveType);
  SaveFolder = ReadString(store, "SaveFolder", SaveFolder);
  AlphaImage = ReadString(store, "AlphaImage", AlphaImage);
  TgaSize = ReadInteger(store, "TgaSize", TgaSize);
  ProtectMethod = ReadInteger(store, "ProtectMethod", ProtectMethod);
  isDispSetupDlg = ReadInteger(store, "isDispSetupDlg", isDispSetupDlg ? 1 : 0) != 0;
  KeepLod = ReadInteger(store, "KeepLod", KeepLod ? 1 : 0) != 0;
  const std::int32_t saveType = SaveType, tgaSize = TgaSize, protectMethod = ProtectMethod;
  ClampSettings();
  NoteClamped("SaveType", saveType, SaveType, "0..2");
  NoteClamped("TgaSize", tgaSize, TgaSize, "0..2");
  if (protectMethod == 1 && TgaSize == 0) {
    AddSettingsNote({"ProtectMethod",
                     "the stored ProtectMethod 1 (\"Mesh transparent\") does not go with the "
                     "original size; 0 (\"Alpha blend\") is used"});
  } else {
    NoteClamped("ProtectMethod", protectMethod, ProtectMethod, "0..1");
  }
}

void SaveSettingsTo(KeyStore& store) {
  ClampSettings();
  WriteInteger(store, "SaveType", SaveType);
  WriteValue(store, "SaveFolder", TextValue(SaveFolder));
  WriteValue(store, "AlphaImage", TextValue(AlphaImage));
  WriteInteger(store, "TgaSize", TgaSize);
  WriteInteger(store, "ProtectMethod", ProtectMethod);
  WriteValue(store, "isDispSetupDlg", TextValue(isDispSetupDlg ? "1" : "0"));
  WriteValue(store, "KeepLod", TextValue(KeepLod ? "1" : "0"));
}

void LoadSettings() {
  const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kLoad);
  LoadSettingsFrom(*store);
}

void PeekSettings() {
  const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kPeek);
  LoadSettingsFrom(*store);
}

void SaveSettings() {
  ClampSettings();
  const std::unique_ptr<KeyStore> store = OpenKeyStore(KeyStoreUse::kSave);
  SaveSettingsTo(*store);
}

}  // namespace zorel
