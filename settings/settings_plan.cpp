/*
 * Turns the stored settings into what the batch and mask code take: a destination, a folder where
 * one is needed, the conversion options and the stamp.
 */
#include "settings/settings_plan.h"

#include <utility>

#include "files/desktop_folder.h"
#include "files/stamp_file.h"

namespace zorel {

BatchPlan PlanFromSettings(const Settings& settings, std::shared_ptr<const ProtectionMask> stamp) {
  const Destination destination = DestinationInRange(settings.SaveType);
  std::string folder;
  // For products beside their inputs the folder stays empty; the desktop is looked up only when it
  // is the destination.
  if (destination == Destination::kDesktop) folder = DesktopFolder();
  // Stored with its trailing "/" and used as it stands.
  if (destination == Destination::kChosenFolder) folder = settings.SaveFolder;
  Conversion conversion;
  conversion.options = settings.ToOptions();
  conversion.stamp = std::move(stamp);
  return MakeBatchPlan(std::move(conversion), destination, folder);
}

ProtectionMask MaskOf(const Settings& settings) {
  return MakeMask(settings.ToOptions(), settings.AlphaImage);
}

}  // namespace zorel
