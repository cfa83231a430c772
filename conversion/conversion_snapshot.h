#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "conversion/mask.h"

namespace zorel {

// What the settings' numbers mean. The values are those stored in the
// settings (TgaSize, ProtectMethod, SaveType), so a setting converts to its
// enum with a cast once it is in range.

// TgaSize: the picture's own size, or rebuilt from its vertex grid at two or
// four pixels per grid step.
enum class OutputSize : std::int32_t { kOriginal = 0, kTwoPerStep = 1, kFourPerStep = 2 };
// ProtectMethod: "Alpha blend" or "Mesh transparent".
enum class Protection : std::int32_t { kAlphaBlend = 0, kMeshTransparent = 1 };
// SaveType: next to the input, on the desktop, or in the chosen folder (next
// to the input while that folder does not exist).
enum class Destination : std::int32_t { kBesideInput = 0, kDesktop = 1, kChosenFolder = 2 };

// Pixels per grid step of a rebuilt map (2 or 4); 0 for the original size.
constexpr int PixelsPerStep(OutputSize size) {
  return 2 * static_cast<int>(size);
}
// The renderers' factor: 1 or 2 (the setting's own value).
constexpr int TgaSizeOf(OutputSize size) {
  return static_cast<int>(size);
}

// Everything a conversion depends on besides its input, fixed when a batch
// starts: the settings and MaskImage may change meanwhile (the setup dialog
// edits them), a snapshot never does, so any number of threads may share one.
struct ConversionSnapshot {
  OutputSize size = OutputSize::kTwoPerStep;
  Protection method = Protection::kAlphaBlend;
  Destination destination = Destination::kBesideInput;
  // The desktop folder or the chosen one, with its trailing "/"; empty for
  // kBesideInput.
  std::string folder;
  // The stamp; a missing or empty mask makes every conversion fail with a reason.
  std::shared_ptr<const ProtectionMask> mask;
  // Read every rebuilt product back as a sculpt map and refuse one that does
  // not give back its source's vertex grid.
  bool checkProducts = true;
  // Wait for each product to reach the disk before it is named (file batches
  // only), so that a crash soon after cannot leave an empty product behind.
  bool flushProducts = true;
  // Threads one conversion may use for its resample; 0: one per core. A batch
  // that converts several files at once gives each one.
  int threadsPerFile = 0;
};

// The snapshot of the six settings and MaskImage as they stand now. The
// desktop folder is looked up here, once per batch.
ConversionSnapshot TakeSnapshot();

// A snapshot from explicit values, for front ends without settings; a size or
// method out of range is brought into range as the settings would be.
ConversionSnapshot MakeSnapshot(OutputSize size, Protection method,
                                std::shared_ptr<const ProtectionMask> mask,
                                Destination destination = Destination::kBesideInput,
                                const std::string& folder = {});

// isDispSetupDlg: whether a batch shows the setup dialog before it starts.
bool SetupDialogBeforeBatch();

}  // namespace zorel
