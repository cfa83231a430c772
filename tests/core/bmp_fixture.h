#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/pixels/color.h"

namespace zorel::testing {

// A small BMP file built in a test, every byte in view:
//   BmpBytes{}.Size(2, 2).Bits(24).Row({...}).Row({...}).Build()
// Rows and run-length data are given as stored (bottom row first unless the
// height is negative). Offsets and sizes follow from the parts unless set.
class BmpBytes {
 public:
  BmpBytes& Size(std::int32_t width, std::int32_t height) {
    width_ = width;
    height_ = height;
    return *this;
  }
  BmpBytes& Bits(std::uint16_t bits) {
    bits_ = bits;
    return *this;
  }
  BmpBytes& Compression(std::uint32_t compression) {
    compression_ = compression;
    return *this;
  }
  // 12 writes the old header (16-bit sizes, 3-byte table entries); any other
  // size writes the usual layout cut or padded with zeros to that length.
  BmpBytes& HeaderSize(std::uint32_t size) {
    headerSize_ = size;
    return *this;
  }
  // Compression 3 and its masks: inside a header of 52 bytes or more,
  // otherwise right after the header.
  BmpBytes& BitFields(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    compression_ = 3;
    masks_ = {red, green, blue};
    return *this;
  }
  BmpBytes& Table(std::vector<Color> colors) {
    table_ = std::move(colors);
    return *this;
  }
  // Otherwise the table's own length (0 when it is a full 2^bits).
  BmpBytes& ColorsUsed(std::uint32_t n) {
    colorsUsed_ = n;
    return *this;
  }
  // One stored row, padded to 4 bytes.
  BmpBytes& Row(std::vector<std::uint8_t> bytes) {
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    pixels_.insert(pixels_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // Pixel bytes as they stand, such as run-length data.
  BmpBytes& Data(std::vector<std::uint8_t> bytes) {
    pixels_.insert(pixels_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  BmpBytes& PixelOffset(std::uint32_t offset) {
    pixelOffset_ = offset;
    return *this;
  }
  BmpBytes& FileSize(std::uint32_t size) {
    fileSize_ = size;
    return *this;
  }
  BmpBytes& ImageSize(std::uint32_t size) {
    imageSize_ = size;
    return *this;
  }

  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> info;
    if (headerSize_ == 12) {
      Put16(info, static_cast<std::uint16_t>(width_));
      Put16(info, static_cast<std::uint16_t>(height_));
      Put16(info, 1);
      Put16(info, bits_);
    } else {
      Put32(info, static_cast<std::uint32_t>(width_));
      Put32(info, static_cast<std::uint32_t>(height_));
      Put16(info, 1);
      Put16(info, bits_);
      Put32(info, compression_);
      Put32(info, imageSize_.value_or(static_cast<std::uint32_t>(pixels_.size())));
      Put32(info, 2835);
      Put32(info, 2835);
      Put32(info, colorsUsed_.value_or(FullTable() ? 0 : Count(table_)));
      Put32(info, 0);
      if (masks_ && headerSize_ >= 52) {
        for (std::uint32_t m : *masks_) Put32(info, m);
      }
    }
    info.insert(info.begin(), 4, 0);  // the size field, set next
    Put32At(info, 0, headerSize_);
    info.resize(headerSize_ + 0u, 0);  // cut or pad to the stated length

    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, 0);  // file size, set below
    Put32(out, 0);
    Put32(out, 0);  // pixel offset, set below
    out.insert(out.end(), info.begin(), info.end());
    if (masks_ && headerSize_ < 52) {
      for (std::uint32_t m : *masks_) Put32(out, m);
    }
    for (Color c : table_) {
      out.push_back(BlueOf(c));
      out.push_back(GreenOf(c));
      out.push_back(RedOf(c));
      if (headerSize_ != 12) out.push_back(0);
    }
    Put32At(out, 10, pixelOffset_.value_or(Count(out)));
    out.insert(out.end(), pixels_.begin(), pixels_.end());
    Put32At(out, 2, fileSize_.value_or(Count(out)));
    return out;
  }

 private:
  template <typename T>
  static std::uint32_t Count(const std::vector<T>& v) {
    return static_cast<std::uint32_t>(v.size());
  }
  bool FullTable() const { return bits_ <= 8 && table_.size() == (std::size_t{1} << bits_); }
  static void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
    v.push_back(static_cast<std::uint8_t>(x));
    v.push_back(static_cast<std::uint8_t>(x >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
  }
  static void Put32At(std::vector<std::uint8_t>& v, std::size_t pos, std::uint32_t x) {
    for (std::size_t i = 0; i < 4; ++i) v[pos + i] = static_cast<std::uint8_t>(x >> (8 * i));
  }

  std::int32_t width_ = 1;
  std::int32_t height_ = 1;
  std::uint16_t bits_ = 24;
  std::uint32_t compression_ = 0;
  std::uint32_t headerSize_ = 40;
  std::optional<std::array<std::uint32_t, 3>> masks_;
  std::vector<Color> table_;
  std::optional<std::uint32_t> colorsUsed_;
  std::optional<std::uint32_t> pixelOffset_;
  std::optional<std::uint32_t> fileSize_;
  std::optional<std::uint32_t> imageSize_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace zorel::testing
