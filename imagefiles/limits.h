#pragma once

#include <cstdint>

#include "imagefiles/load_status.h"

namespace zorel {

// A hostile header must not make us allocate gigabytes: every reader checks
// these before it allocates a pixel.
inline constexpr std::int64_t kMaxSide = 65535;
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;

inline bool PictureTooLarge(std::int64_t width, std::int64_t height) {
  return width > kMaxSide || height > kMaxSide || width * height > kMaxPixels;
}

inline LoadStatus TooLargeStatus() {
  return LoadStatus::Error(LoadProblem::kTooLarge, "picture too large");
}

}  // namespace zorel
