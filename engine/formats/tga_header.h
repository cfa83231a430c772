#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zorel {

inline constexpr std::size_t kTgaHeaderSize = 18;

// The fixed 18-byte TGA header, fields in file order.
struct TgaHeader {
  std::uint8_t idLength = 0;
  std::uint8_t mapType = 0;
  std::uint8_t imageType = 0;
  std::uint16_t mapFirst = 0;
  std::uint16_t mapLength = 0;
  std::uint8_t mapEntryBits = 0;
  std::uint16_t xOrigin = 0;
  std::uint16_t yOrigin = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::uint8_t depth = 0;
  std::uint8_t descriptor = 0;

  bool RunLength() const { return imageType >= 9; }
  bool Grey() const { return imageType == 3 || imageType == 11; }
  // Map bytes follow the image ID only for map type 1, whatever the length says otherwise.
  bool HasMap() const { return mapType == 1; }
  std::size_t MapEntryBytes() const { return (mapEntryBits + 7u) / 8u; }
  bool TopDown() const { return (descriptor & 0x20) != 0; }
  bool RightToLeft() const { return (descriptor & 0x10) != 0; }
};

// nullopt when the data ends inside the header.
std::optional<TgaHeader> ParseTgaHeader(std::span<const std::uint8_t> data);

// Why the reader does not decode this header ("pixel depth 15 not read"), or
// empty when it does. Size is not judged here.
std::string TgaHeaderRefusal(const TgaHeader& header);

}  // namespace zorel
