#pragma once

// The map and the product of the last conversions as the engine decoded and
// drew them, kept in the module so that a product's 3-D preview does not
// decode its map again. Bounded by bytes: the oldest go first, and a picture
// too large for the bound is not kept (its preview decodes).
#include <cstddef>
#include <deque>
#include <utility>

#include "engine/pixels/raster.h"

namespace zorel::web {

struct KeptPictures {
  int id = 0;
  Raster map;
  Raster product;
};

class PictureKeeper {
 public:
  static constexpr std::size_t kMostBytes = 64u << 20;

  // The id to find them by, or 0 when they are too large to keep.
  int Keep(Raster map, Raster product) {
    const std::size_t bytes = SizeOf(map) + SizeOf(product);
    if (bytes > kMostBytes) return 0;
    while (!kept_.empty() && bytes_ + bytes > kMostBytes) {
      bytes_ -= SizeOf(kept_.front().map) + SizeOf(kept_.front().product);
      kept_.pop_front();
    }
    kept_.push_back(KeptPictures{++lastId_, std::move(map), std::move(product)});
    bytes_ += bytes;
    return lastId_;
  }

  // Those kept under `id`, or null once they were let go.
  const KeptPictures* Find(int id) const {
    for (const KeptPictures& kept : kept_) {
      if (kept.id == id) return &kept;
    }
    return nullptr;
  }

  // The module's one keeper: conversions and previews run on the worker's
  // one thread.
  static PictureKeeper& Instance() {
    static PictureKeeper keeper;
    return keeper;
  }

 private:
  static std::size_t SizeOf(const Raster& picture) {
    return static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()) *
           Raster::kBytesPerPixel;
  }

  std::deque<KeptPictures> kept_;
  std::size_t bytes_ = 0;
  int lastId_ = 0;
};

}  // namespace zorel::web
