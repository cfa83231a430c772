#include "settings/settings.h"

namespace zorel {

std::int32_t SaveType = 0;
std::string SaveFolder;
std::string AlphaImage;
std::int32_t TgaSize = 1;
std::int32_t ProtectMethod = 0;
bool isDispSetupDlg = true;

void ResetSettings() {
  SaveType = 0;
  SaveFolder.clear();
  AlphaImage.clear();
  TgaSize = 1;
  ProtectMethod = 0;
  isDispSetupDlg = true;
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

}  // namespace zorel
