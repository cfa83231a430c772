#pragma once

#include <cstdint>
#include <string>

namespace zorel {

// What Second Life's viewer does with a picture of no sculpt-map size (the
// upload window, viewer 7.2): it refuses one of more pixels than this ...
inline constexpr std::int64_t kUploadMostPixels = std::int64_t{8096} * 8096;
// ... scales one with a side over this to fit (a region may allow 2048) ...
inline constexpr int kUploadLongestSide = 1024;
// ... and then brings each side to a power of two, rounding down unless the
// side is more than 1.75 times the power below it.
struct UploadedSize {
  bool refused = false;
  int width = 0;
  int height = 0;
};
UploadedSize ViewerUploadSize(int width, int height);

// Said first in the verdict of a product of no sculpt-map size, e.g. "4x4 is
// not a sculpt-map size: the viewer reads it at its own size, its shape
// built from a grid of 2 x 5 of its pixels up close"; empty for a sculpt-map
// size.
std::string NotSculptSizeWords(int width, int height);

}  // namespace zorel
