#pragma once

#include <cstdint>

#include "engine/readers/reader.h"

namespace zorel {

// Second Life stores an uploaded picture losslessly only up to this many
// pixels (128 x 128); a larger one is stored lossy and its colours drift.
inline constexpr std::int64_t kLosslessUploadPixels = 128 * 128;

constexpr bool UploadedLossy(int width, int height) {
  return static_cast<std::int64_t>(width) * height > kLosslessUploadPixels;
}

// The upload takes the picture as a whole; keeping the shape cannot hold
// colours that a lossy store moves.
inline constexpr Reader kUploadReader = {"upload", "Upload", ReadMesh{}, false,
                                         "after upload its shape drifts a little"};

// Its finding of a width x height product: a line only when it is stored lossy.
ReaderFinding UploadFinding(int width, int height);

}  // namespace zorel
