/*
 * Draws test pictures from integer arithmetic alone, so width, height and seed fix every pixel.
 * The grey picture is one channel of a colour one.
 */
#include "bench/generated_pictures.h"

#include <cstdint>

namespace zorel::bench {

namespace {

// Small fixed generator so the pictures do not depend on the library.
std::uint32_t Mix(std::uint32_t& state) {
  // A xorshift step: a state of zero would stay zero, so the start value must not be zero.
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

std::uint8_t Clamp8(int v) {
  return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

}  // namespace

Raster GradientPicture(int width, int height, int seed) {
  Raster r(width, height);
  std::uint32_t state = 2463534242u + static_cast<std::uint32_t>(seed);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = r.Row(y);
    for (int x = 0; x < width; ++x) {
      // From -8 to 8, one draw shared by the three channels: at width 512, x = 511 gives red 254 +
      // noise, which Clamp8 holds at 255 from noise 2 up.
      const int noise = static_cast<int>(Mix(state) % 17) - 8;
      row[3 * x + 0] = Clamp8(x * 255 / width + noise);
      row[3 * x + 1] = Clamp8(y * 255 / height + noise);
      row[3 * x + 2] = Clamp8((x + y) * 127 / (width + height) + 64 + noise);
    }
  }
  return r;
}

GrayRaster GreyPicture(int width, int height) {
  const Raster colour = GradientPicture(width, height, 7);
  GrayRaster g(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) g.Row(y)[x] = colour.Row(y)[3 * x + 1];
  return g;
}

}  // namespace zorel::bench
