// Placeholders for the resample, sculpt grid, renderers and mask until their
// branch is merged; this file is deleted then.
#include <stdexcept>

#include "conversion/lanczos.h"
#include "conversion/mask.h"
#include "conversion/renderers.h"
#include "conversion/sculpt_grid.h"
#include "settings/settings.h"

namespace zorel {

namespace {
[[noreturn]] void Pending(const char* what) {
  throw std::logic_error(std::string(what) + " not built yet");
}
}  // namespace

ProtectionMask MaskImage;

Raster ProtectionMask::AsPicture() const {
  Pending("AsPicture");
}
GrayRaster ProtectionMask::AsGrey() const {
  Pending("AsGrey");
}
int MaskSide(int tgaSize) {
  return tgaSize == 2 ? 128 : 64;
}
ProtectionMask MakeMask(int, int, const std::string&) {
  Pending("MakeMask");
}
void BuildMask() {
  Pending("BuildMask");
}
GrayRaster ResampleLanczos3(const GrayRaster&, int, int) {
  Pending("ResampleLanczos3");
}
int SculptStep(int, int) {
  Pending("SculptStep");
}
int ReadSculptGrid(const Raster&, SculptGrid&) {
  Pending("ReadSculptGrid");
}
int ReadSculptMap(SculptGrid&, const std::string&) {
  Pending("ReadSculptMap");
}
bool SameGrid(const SculptGrid&, const SculptGrid&) {
  Pending("SameGrid");
}
void RenderAlphaBlend(Raster&, const SculptGrid&, int) {
  Pending("RenderAlphaBlend");
}
void RenderMeshTransparent(Raster&, GrayRaster&, const SculptGrid&, int, const ProtectionMask&) {
  Pending("RenderMeshTransparent");
}

}  // namespace zorel

// The settings store comes with its own branch.
namespace zorel {
void LoadSettings() {}
void SaveSettings() {
  throw std::logic_error("SaveSettings not built yet");
}
void SetSettingsFilePath(const std::string&) {}
}  // namespace zorel
