#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorel {

class KeyStore;

// The six process-wide settings of the original design, read and written
// directly, and KeepLod beside them.
extern std::int32_t SaveType;
extern std::string SaveFolder;  // with a trailing "/"
extern std::string AlphaImage;
extern std::int32_t TgaSize;
extern std::int32_t ProtectMethod;
extern bool isDispSetupDlg;
// Rebuilt maps also keep the pixels the viewer reads between the vertex
// pixels at its lower levels of detail; off by default.
extern bool KeepLod;

// Back to the built-in defaults.
void ResetSettings();

// Brings the settings into range, in place.
void ClampSettings();

// Reads the stored settings, then clamps. Throws zorel::Error on a bad value
// or an unreadable settings file; the values read before it are kept, the
// others keep their current values, and nothing is clamped.
void LoadSettings();
// Reads as LoadSettings does but writes nothing: a missing store stays
// missing.
void PeekSettings();
// Clamps, then stores. Throws zorel::Error when a value cannot be stored; the
// values before it are stored, the later ones are not.
void SaveSettings();

// What a load or a save did that a person should hear of: a stored value
// brought into range, an unreadable settings file kept under another name.
struct SettingsNote {
  std::string setting;  // the value's name ("TgaSize"), or empty
  std::string text;     // "the stored TgaSize 5 is out of range (0..2); 2 is used"
};
// The notes gathered since the last call, oldest first; they are cleared.
std::vector<SettingsNote> TakeSettingsNotes();
// For the stores.
void AddSettingsNote(SettingsNote note);

// The same on a store that is already open.
void LoadSettingsFrom(KeyStore& store);
void SaveSettingsTo(KeyStore& store);

// The settings file in use. By default the per-user
// "$XDG_CONFIG_HOME/MERODIN WORKS/ZOREL/settings.reg" ("~/.config" without the
// variable); on Windows the default is empty and means the registry.
std::string SettingsFilePath();
// Chooses another settings file; an empty path goes back to the default.
void SetSettingsFilePath(const std::string& path);

}  // namespace zorel
