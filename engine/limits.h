#pragma once

#include <cstdint>

#include "engine/load_status.h"

namespace zorel {

// A hostile header must not make us allocate gigabytes: every reader checks
// these before it allocates a pixel.
inline constexpr std::int64_t kMaxSide = 65535;
inline constexpr std::int64_t kMaxPixels = std::int64_t{1} << 26;
// No picture within those limits needs an input file larger than this: a
// larger one is refused before it is read, with kInputTooLarge.
inline constexpr std::int64_t kMaxInputBytes = std::int64_t{1} << 30;
inline constexpr char kInputTooLarge[] = "file too large for a picture";

inline bool PictureTooLarge(std::int64_t width, std::int64_t height) {
  return width > kMaxSide || height > kMaxSide || width * height > kMaxPixels;
}

inline LoadStatus TooLargeStatus() {
  return LoadStatus::Error(LoadProblem::kTooLarge, "picture too large");
}

}  // namespace zorel
