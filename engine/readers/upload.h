#pragma once

#include <cstdint>

namespace zorel {

// Second Life stores an uploaded picture losslessly only up to this many
// pixels (128 x 128); a larger one is stored lossy and its colours drift.
inline constexpr std::int64_t kLosslessUploadPixels = 128 * 128;

constexpr bool UploadedLossy(int width, int height) {
  return static_cast<std::int64_t>(width) * height > kLosslessUploadPixels;
}

}  // namespace zorel
