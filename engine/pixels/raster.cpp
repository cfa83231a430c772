/*
 * Allocates, copies and fills the grey and colour pixel planes. Both Reset methods store the new
 * size only after the new buffer exists, so if allocation throws, the old pixels and old size
 * still agree. FillRect and Draw clip first and then write through Row, which checks nothing
 * itself.
 */
#include "engine/pixels/raster.h"

#include <algorithm>
#include <cstring>

#include "engine/pixels/pixel_memory.h"

namespace zorel {

namespace {
std::size_t PixelCount(int width, int height) {
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000, too large for a 32-bit int.
  return static_cast<std::size_t>(std::max(width, 0)) *
         static_cast<std::size_t>(std::max(height, 0));
}
}  // namespace

GrayRaster::GrayRaster(int width, int height, std::uint8_t fill) {
  Reset(width, height, fill);
}

void GrayRaster::Reset(int width, int height, std::uint8_t fill) {
  if (width <= 0 || height <= 0) width = height = 0;
  // A fresh buffer rather than a resize, because PixelAllocator leaves elements made without a
  // value untouched and old pixels would show through.
  data_ = NewPixelBuffer(PixelCount(width, height), fill);
  width_ = width;
  height_ = height;
}

void GrayRaster::Fill(std::uint8_t v) {
  std::fill(data_.begin(), data_.end(), v);
}

Raster::Raster(int width, int height, int bits) {
  Reset(width, height, bits);
}

Raster::Raster(const Raster& other)
    : width_(other.width_), height_(other.height_), bits_(other.bits_), data_(other.data_) {
  if (other.alpha_) alpha_ = std::make_unique<GrayRaster>(*other.alpha_);
}

Raster& Raster::operator=(const Raster& other) {
  if (this != &other) {
    // The copy is made first, so a failed allocation leaves this raster and its alpha plane
    // unchanged.
    Raster copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void Raster::Reset(int width, int height, int bits) {
  if (width <= 0 || height <= 0) width = height = 0;
  alpha_.reset();
  data_ = NewPixelBuffer(PixelCount(width, height) * kBytesPerPixel, 0);
  width_ = width;
  height_ = height;
  bits_ = bits;
}

void Raster::FillRect(int x0, int y0, int x1, int y1, Color c) {
  // With width 10, x0 = -5 and x1 = 3 fill columns 0 to 2.
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const std::uint8_t rgb[3] = {RedOf(c), GreenOf(c), BlueOf(c)};
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* p = Row(y) + static_cast<std::size_t>(x0) * kBytesPerPixel;
    for (int x = x0; x < x1; ++x, p += kBytesPerPixel) std::memcpy(p, rgb, kBytesPerPixel);
  }
}

void Raster::Draw(const Raster& src) {
  const int w = std::min(width_, src.width_);
  const int h = std::min(height_, src.height_);
  if (w <= 0 || h <= 0) return;
  const std::size_t bytes = static_cast<std::size_t>(w) * kBytesPerPixel;
  for (int y = 0; y < h; ++y) std::memcpy(Row(y), src.Row(y), bytes);
}

}  // namespace zorel
