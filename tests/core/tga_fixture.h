#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zorel::testing {

// A TGA file built field by field, so that a test shows every byte it feeds
// the reader: TgaBytes{}.Size(3, 2).Type(10).Depth(24).Data({...}).Bytes().
// Fields are plain ints so that a test can also write values no valid file has.
class TgaBytes {
 public:
  TgaBytes& Size(int width, int height) {
    width_ = width;
    height_ = height;
    return *this;
  }
  TgaBytes& Type(int imageType) {
    type_ = imageType;
    return *this;
  }
  TgaBytes& Depth(int bits) {
    depth_ = bits;
    return *this;
  }
  TgaBytes& Descriptor(int descriptor) {
    descriptor_ = descriptor;
    return *this;
  }
  TgaBytes& Id(std::string id) {
    id_ = std::move(id);
    return *this;
  }
  // Colour map fields and the entries' bytes as stored.
  TgaBytes& Map(int mapType, int first, int length, int entryBits,
                std::vector<std::uint8_t> entries = {}) {
    mapType_ = mapType;
    mapFirst_ = first;
    mapLength_ = length;
    mapEntryBits_ = entryBits;
    map_ = std::move(entries);
    return *this;
  }
  // Pixel data as stored (packets included); appends.
  TgaBytes& Data(std::initializer_list<int> bytes) {
    for (int b : bytes) data_.push_back(static_cast<std::uint8_t>(b));
    return *this;
  }

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> f;
    const auto u8 = [&](int v) { f.push_back(static_cast<std::uint8_t>(v)); };
    const auto u16 = [&](int v) {
      u8(v & 0xFF);
      u8((v >> 8) & 0xFF);
    };
    u8(static_cast<int>(id_.size()));
    u8(mapType_);
    u8(type_);
    u16(mapFirst_);
    u16(mapLength_);
    u8(mapEntryBits_);
    u16(0);
    u16(0);
    u16(width_);
    u16(height_);
    u8(depth_);
    u8(descriptor_);
    f.insert(f.end(), id_.begin(), id_.end());
    f.insert(f.end(), map_.begin(), map_.end());
    f.insert(f.end(), data_.begin(), data_.end());
    return f;
  }

 private:
  int width_ = 1;
  int height_ = 1;
  int type_ = 2;
  int depth_ = 24;
  int descriptor_ = 0;
  int mapType_ = 0;
  int mapFirst_ = 0;
  int mapLength_ = 0;
  int mapEntryBits_ = 0;
  std::string id_;
  std::vector<std::uint8_t> map_;
  std::vector<std::uint8_t> data_;
};

}  // namespace zorel::testing
