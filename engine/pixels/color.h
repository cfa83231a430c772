#pragma once

#include <cstdint>

namespace zorel {

// A colour value: red in bits 0-7, green in bits 8-15, blue in bits 16-23.
using Color = std::uint32_t;

constexpr Color MakeColor(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Color{r} | (Color{g} << 8) | (Color{b} << 16);
}
constexpr std::uint8_t RedOf(Color c) {
  return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GreenOf(Color c) {
  return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(Color c) {
  return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

// The largest difference of one channel, 0..255.
constexpr int ChannelDifference(Color a, Color b) {
  const auto apart = [](int x, int y) { return x > y ? x - y : y - x; };
  const int r = apart(RedOf(a), RedOf(b));
  const int g = apart(GreenOf(a), GreenOf(b));
  const int bl = apart(BlueOf(a), BlueOf(b));
  return r > g ? (r > bl ? r : bl) : (g > bl ? g : bl);
}

}  // namespace zorel
