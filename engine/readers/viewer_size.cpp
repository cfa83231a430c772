/*
 * Works out the size the viewer's upload gives a picture and words it for one of no sculpt-map
 * size. Too many pixels are refused first; a side over the limit then shrinks both sides by one
 * scale, and last each side goes to a power of two. The words follow from that result: refused,
 * kept at its size, or scaled.
 */
#include "engine/readers/viewer_size.h"

#include <algorithm>
#include <cmath>

#include "engine/product/sculpt_grid.h"
#include "engine/samples/lod_samples.h"

namespace zorel {

namespace {

constexpr int kSmallestSide = 4;
constexpr int kLargestSide = 2048;

// The largest power of two at or below `side`, at least 4.
int PowerBelow(int side) {
  int power = 4096;
  while (power > side && power > kSmallestSide) power >>= 1;
  return power;
}

// The viewer's bias towards the power below: only a side more than 1.75
// times that power goes up to the next one.
int BiasedPower(int side) {
  // Both start at the top, so a side of 2048 or more stays at 2048.
  int larger = kLargestSide;
  int smaller = kLargestSide;
  while (smaller > side && smaller > kSmallestSide) {
    larger = smaller;
    smaller >>= 1;
  }
  // 112 / 64 is exactly 1.75 and gives 64; 113 gives 128.
  return static_cast<float>(side) / static_cast<float>(smaller) > 1.75f ? larger : smaller;
}

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// "a grid of 23 x 47": the points the viewer reads up close.
std::string UpCloseGrid(int width, int height) {
  const LodMesh mesh = LodMeshFor(width, height, kLodCount);
  return "a grid of " + std::to_string(mesh.Rows()) + " x " + std::to_string(mesh.Columns());
}

}  // namespace

UploadedSize ViewerUploadSize(int width, int height) {
  UploadedSize size;
  // Multiplied in 64 bits, since two large sides overflow an int. A refused size stays 0 x 0.
  if (std::int64_t{width} * height > kUploadMostPixels) {
    size.refused = true;
    return size;
  }
  size.width = width;
  size.height = height;
  if (width > kUploadLongestSide || height > kUploadLongestSide) {
    // 32-bit float, as the viewer computes it.
    const float scale =
        std::min(static_cast<float>(kUploadLongestSide) / static_cast<float>(width),
                 static_cast<float>(kUploadLongestSide) / static_cast<float>(height));
    // Fitted sides only round down: 2000x1900 scales by 0.512 to 1024x973 and ends as 1024x512,
    // where BiasedPower would have taken 973 up to 1024.
    const auto fit = [&](int side) {
      const int scaled = static_cast<int>(std::lround(static_cast<float>(side) * scale));
      return PowerBelow(std::clamp(scaled, kSmallestSide, kUploadLongestSide));
    };
    size.width = fit(width);
    size.height = fit(height);
  }
  // Sides fitted above are already powers of two and pass through unchanged.
  size.width = BiasedPower(size.width);
  size.height = BiasedPower(size.height);
  return size;
}

std::string NotSculptSizeWords(int width, int height) {
  if (SculptStep(width, height) != 0) return {};
  const std::string words = Size(width, height) + " is not a sculpt-map size: ";
  const UploadedSize uploaded = ViewerUploadSize(width, height);
  // Must come before the sizes are compared or worded, as a refused one has none.
  if (uploaded.refused) {
    return words + "the viewer's upload window refuses more than " + Size(8096, 8096) + " pixels";
  }
  if (uploaded.width == width && uploaded.height == height) {
    return words + "the viewer reads it at its own size, its shape built from " +
           UpCloseGrid(width, height) + " of its pixels up close";
  }
  const bool fitted = width > kUploadLongestSide || height > kUploadLongestSide;
  return words + "the upload scales it to " + Size(uploaded.width, uploaded.height) +
         (fitted ? " (larger where a region allows 2048)" : "") +
         ", blending its pixels, and the viewer builds its shape from " +
         UpCloseGrid(uploaded.width, uploaded.height) + " of that copy's pixels up close";
}

}  // namespace zorel
