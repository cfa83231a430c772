/*
 * Turns the current settings and mask into the fixed value a batch converts by. TakeSnapshot reads
 * the settings and resolves the folder, then hands everything to MakeSnapshot, where the rules
 * between fields are applied, so explicit values obey them too.
 */
#include "conversion/conversion_snapshot.h"

#include <algorithm>
#include <utility>

#include "conversion/desktop_folder.h"
#include "settings/settings.h"

namespace zorel {

namespace {

// Relies on enumerators running from 0 to `last` without gaps. A stored TgaSize of 7 becomes 2 and
// -1 becomes 0.
template <class Enum>
Enum InRange(std::int32_t value, Enum last) {
  return static_cast<Enum>(std::clamp(value, std::int32_t{0}, static_cast<std::int32_t>(last)));
}

}  // namespace

ConversionSnapshot MakeSnapshot(OutputSize size, Protection method,
                                std::shared_ptr<const ProtectionMask> mask, Destination destination,
                                const std::string& folder) {
  ConversionSnapshot snapshot;
  snapshot.size = InRange(static_cast<std::int32_t>(size), OutputSize::kFourPerStep);
  snapshot.method = InRange(static_cast<std::int32_t>(method), Protection::kMeshTransparent);
  // The original size is always protected by "Alpha blend".
  if (snapshot.size == OutputSize::kOriginal) snapshot.method = Protection::kAlphaBlend;
  snapshot.destination =
      InRange(static_cast<std::int32_t>(destination), Destination::kChosenFolder);
  // A folder passed along with kBesideInput is dropped, which keeps `folder` empty for that
  // destination.
  if (snapshot.destination != Destination::kBesideInput) snapshot.folder = folder;
  snapshot.mask = std::move(mask);
  return snapshot;
}

ConversionSnapshot TakeSnapshot() {
  // Brought into range before the folder is picked: a SaveType of 9 becomes 2 and so selects
  // SaveFolder.
  const auto destination = InRange(SaveType, Destination::kChosenFolder);
  std::string folder;
  if (destination == Destination::kDesktop) folder = DesktopFolder();
  // Stored with its trailing "/" and used as it stands.
  if (destination == Destination::kChosenFolder) folder = SaveFolder;
  return MakeSnapshot(InRange(TgaSize, OutputSize::kFourPerStep),
                      InRange(ProtectMethod, Protection::kMeshTransparent),
                      std::make_shared<const ProtectionMask>(MaskImage), destination, folder);
}

bool SetupDialogBeforeBatch() {
  return isDispSetupDlg;
}

}  // namespace zorel
