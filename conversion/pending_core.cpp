// Placeholders for the settings store until its branch is merged; this file
// is deleted then.
#include <stdexcept>

#include "settings/settings.h"

namespace zorel {
void LoadSettings() {}
void SaveSettings() {
  throw std::logic_error("SaveSettings not built yet");
}
void SetSettingsFilePath(const std::string&) {}
}  // namespace zorel
