/*
 * Makes test pictures and their TGA bytes: an 18-byte header, then blue, green and red for each
 * pixel, row by row from the top.
 */
#include "support/plain_tga.h"

#include <random>

namespace zorel::testing {

std::vector<std::uint8_t> PlainTga(const Raster& r) {
  std::vector<std::uint8_t> b(18, 0);
  b[2] = 2;
  // Sizes are stored in two bytes, low byte first, so 300 becomes 0x2C, 0x01.
  b[12] = static_cast<std::uint8_t>(r.Width());
  b[13] = static_cast<std::uint8_t>(r.Width() >> 8);
  b[14] = static_cast<std::uint8_t>(r.Height());
  b[15] = static_cast<std::uint8_t>(r.Height() >> 8);
  b[16] = 24;
  b[17] = 0x20;  // top row first
  for (int y = 0; y < r.Height(); ++y) {
    for (int x = 0; x < r.Width(); ++x) {
      const Color c = r.Pixel(x, y);
      b.insert(b.end(), {BlueOf(c), GreenOf(c), RedOf(c)});
    }
  }
  return b;
}

Raster NoisePicture(int width, int height, unsigned seed) {
  std::mt19937 gen(seed);
  Raster r(width, height);
  for (std::uint8_t& v : r.Data()) v = static_cast<std::uint8_t>(gen());
  return r;
}

// Both sides must be at least 2, since the scaling divides by side minus 1; at width 256 red
// equals x.
Raster SmoothMap(int width, int height) {
  Raster map(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      map.SetPixel(x, y,
                   MakeColor(static_cast<std::uint8_t>(x * 255 / (width - 1)),
                             static_cast<std::uint8_t>(y * 255 / (height - 1)), 7));
  return map;
}

}  // namespace zorel::testing
