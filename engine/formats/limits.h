#pragma once

#include <cstdint>
#include <string>

#include "engine/formats/load_status.h"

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

// "picture too large: 70000x20 pixels (at most 65535 a side and 67108864 in all)"
inline LoadStatus TooLargeStatus(std::int64_t width, std::int64_t height) {
  return LoadStatus::Error(LoadProblem::kTooLarge, "picture too large: " + std::to_string(width) +
                                                       "x" + std::to_string(height) +
                                                       " pixels (at most " +
                                                       std::to_string(kMaxSide) + " a side and " +
                                                       std::to_string(kMaxPixels) + " in all)");
}

}  // namespace zorel
