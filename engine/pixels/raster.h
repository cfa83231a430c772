#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/pixels/color.h"
#include "engine/pixels/pixel_memory.h"

namespace zorel {

// A picture of 8-bit values: 0 black / transparent, 255 white / opaque.
// Rows are stored top-down, each row left to right, with no padding.
class GrayRaster {
 public:
  GrayRaster() = default;
  GrayRaster(int width, int height, std::uint8_t fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // New size; every pixel becomes `fill`.
  void Reset(int width, int height, std::uint8_t fill = 0);
  void Clear() { Reset(0, 0); }

  std::uint8_t Pixel(int x, int y) const { return data_[Index(x, y)]; }
  void SetPixel(int x, int y, std::uint8_t v) { data_[Index(x, y)] = v; }
  void Fill(std::uint8_t v);

  std::uint8_t* Row(int y) { return data_.data() + Index(0, y); }
  const std::uint8_t* Row(int y) const { return data_.data() + Index(0, y); }
  PixelBytes& Data() { return data_; }
  const PixelBytes& Data() const { return data_; }

  bool operator==(const GrayRaster&) const = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  PixelBytes data_;
};

// A picture of 8-bit red, green and blue. Pixel (x, y) counts x from the left
// and y from the top. A 32-bit raster's fourth byte carries nothing, so only
// the bit depth is remembered and every pixel is kept as three bytes R, G, B.
class Raster {
 public:
  static constexpr int kBytesPerPixel = 3;

  Raster() = default;
  Raster(int width, int height, int bits = 24);
  Raster(const Raster& other);
  Raster& operator=(const Raster& other);
  Raster(Raster&&) noexcept = default;
  Raster& operator=(Raster&&) noexcept = default;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Bits() const { return bits_; }
  void SetBits(int bits) { bits_ = bits; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  // New size; every pixel becomes black and any alpha plane is dropped.
  void Reset(int width, int height, int bits = 24);
  void Clear() { Reset(0, 0, bits_); }

  Color Pixel(int x, int y) const {
    const std::uint8_t* p = data_.data() + Index(x, y);
    return MakeColor(p[0], p[1], p[2]);
  }
  void SetPixel(int x, int y, Color c) {
    std::uint8_t* p = data_.data() + Index(x, y);
    p[0] = RedOf(c);
    p[1] = GreenOf(c);
    p[2] = BlueOf(c);
  }
  // Fills x0 <= x < x1, y0 <= y < y1, clipped to the raster; no outline.
  void FillRect(int x0, int y0, int x1, int y1, Color c);
  // Draws `src` onto this raster at (0, 0) at its own size, clipped.
  void Draw(const Raster& src);

  std::uint8_t* Row(int y) { return data_.data() + Index(0, y); }
  const std::uint8_t* Row(int y) const { return data_.data() + Index(0, y); }
  PixelBytes& Data() { return data_; }
  const PixelBytes& Data() const { return data_; }

  bool HasAlpha() const { return alpha_ != nullptr; }
  GrayRaster* Alpha() { return alpha_.get(); }
  const GrayRaster* Alpha() const { return alpha_.get(); }
  void AttachAlpha(GrayRaster alpha) { alpha_ = std::make_unique<GrayRaster>(std::move(alpha)); }
  void DropAlpha() { alpha_.reset(); }

  // Pixels and size only; bit depth and alpha are not compared.
  bool SamePixels(const Raster& other) const {
    return width_ == other.width_ && height_ == other.height_ && data_ == other.data_;
  }

 private:
  std::size_t Index(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           kBytesPerPixel;
  }

  int width_ = 0;
  int height_ = 0;
  int bits_ = 24;
  PixelBytes data_;
  std::unique_ptr<GrayRaster> alpha_;
};

}  // namespace zorel
