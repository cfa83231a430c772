#pragma once

#include <cstdint>
#include <string>

namespace zorel {

// The six process-wide settings, read and written directly.
extern std::int32_t SaveType;
extern std::string SaveFolder;  // with a trailing "/"
extern std::string AlphaImage;
extern std::int32_t TgaSize;
extern std::int32_t ProtectMethod;
extern bool isDispSetupDlg;

// Back to the built-in defaults.
void ResetSettings();

// Brings the six into range, in place.
void ClampSettings();

// Reads the stored settings, then clamps. Throws zorel::Error on a bad value.
void LoadSettings();
// Clamps, then stores. Throws zorel::Error when a value cannot be stored.
void SaveSettings();

// The settings file in use; by default the per-user one.
std::string SettingsFilePath();
void SetSettingsFilePath(const std::string& path);

}  // namespace zorel
