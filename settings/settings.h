#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/options.h"

namespace zorel {

class KeyStore;

// The stored settings as one value. The names are the stored values' names;
// the conversion options are stored under their rows' keys (TgaSize,
// ProtectMethod and the others).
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

// Reads the stored settings into `settings`, then clamps. Throws zorel::Error
// on a bad value or an unreadable settings file; the values read before it
// are kept, the others keep their current values, and nothing is clamped.
void LoadSettings(Settings& settings);
// Reads as LoadSettings does but writes nothing: a missing store stays
// missing.
void PeekSettings(Settings& settings);
// Clamps, then stores. Throws zorel::Error when a value cannot be stored; the
// values before it are stored, the later ones are not.
void SaveSettings(Settings& settings);

// Settings that a program keeps while it runs (the desktop program's), with
// what the store held when they were last read or written: what differs from
// that is what this program changed.
class HeldSettings {
 public:
  // The settings in force.
  Settings value;

  // LoadSettings into `value`; even when it throws, what was read counts as
  // the store's.
  void Load();
  // SaveSettings of `value`.
  void Save();
  // Stores only the values this program changed since it last loaded or
  // saved them; the others take what is stored now, so that settings another
  // program saved meanwhile (zorel-cli --save-settings) are kept. A store
  // that cannot be read now gets every value, as Save gives. `value` ends as
  // stored.
  void SaveChanged();

 private:
  // As last read or written, before any clamping.
  Settings loaded_;
};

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
void LoadSettingsFrom(KeyStore& store, Settings& settings);
// Brings values just read into range, with a note for each one changed.
void ClampLoadedSettings(Settings& settings);
void SaveSettingsTo(KeyStore& store, Settings& settings);

// The settings file in use. By default the per-user
// "$XDG_CONFIG_HOME/MERODIN WORKS/ZOREL/settings.reg" ("~/.config" without the
// variable); on Windows the default is empty and means the registry.
std::string SettingsFilePath();
// Chooses another settings file; an empty path goes back to the default.
void SetSettingsFilePath(const std::string& path);

}  // namespace zorel
