#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/options.h"

namespace zorel {

class KeyStore;

// The stored settings as one value. The names are the stored values' names;
// the conversion options are stored under their rows' keys (TgaSize,
// ProtectMethod, KeepLod).
struct Settings {
  std::int32_t SaveType = 0;  // Destination: 0 beside the input, 1 desktop, 2 SaveFolder
  std::string SaveFolder;     // with a trailing "/"
  std::string AlphaImage;     // the stamp picture; the built-in one when it names no file
  // As stored: out of range until Clamp.
  Options options;
  bool isDispSetupDlg = true;

  // Brings the values into range, in place.
  void Clamp();
  // The conversion options these settings choose.
  Options ToOptions() const;
};

// The desktop program's settings, under the design's names: a thin facade
// over one process-wide Settings value that only the desktop program (and the
// functions below without a Settings argument) use.
Settings& GlobalSettings();
extern std::int32_t& SaveType;
extern std::string& SaveFolder;
extern std::string& AlphaImage;
extern bool& isDispSetupDlg;

// The global settings back to the built-in defaults.
void ResetSettings();

// Brings the global settings into range, in place.
void ClampSettings();

// Reads the stored settings, then clamps. Throws zorel::Error on a bad value
// or an unreadable settings file; the values read before it are kept, the
// others keep their current values, and nothing is clamped.
void LoadSettings();
void LoadSettings(Settings& settings);
// Reads as LoadSettings does but writes nothing: a missing store stays
// missing.
void PeekSettings();
void PeekSettings(Settings& settings);
// Clamps, then stores. Throws zorel::Error when a value cannot be stored; the
// values before it are stored, the later ones are not.
void SaveSettings();
void SaveSettings(Settings& settings);
// Stores only the global values this program changed since it last loaded
// or saved them; the others take what is stored now, so that settings
// another program saved meanwhile (zorel-cli --save-settings) are kept. A
// store that cannot be read now gets every value, as SaveSettings gives.
void SaveChangedSettings();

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
void LoadSettingsFrom(KeyStore& store, Settings& settings = GlobalSettings());
// Brings values just read into range, with a note for each one changed.
void ClampLoadedSettings(Settings& settings);
void SaveSettingsTo(KeyStore& store, Settings& settings = GlobalSettings());

// The settings file in use. By default the per-user
// "$XDG_CONFIG_HOME/MERODIN WORKS/ZOREL/settings.reg" ("~/.config" without the
// variable); on Windows the default is empty and means the registry.
std::string SettingsFilePath();
// Chooses another settings file; an empty path goes back to the default.
void SetSettingsFilePath(const std::string& path);

}  // namespace zorel
