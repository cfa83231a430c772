#include "web/binding/thumbnails.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/pixels/raster.h"
#include "web/binding/js_bytes.h"

namespace zorel::web {

using emscripten::val;

namespace {

constexpr int kThumbSide = 128;

// The side of a thumbnail of `length` pixels when the longer side is `longer`.
int ThumbLength(int length, int longer) {
  if (longer <= kThumbSide) return length;
  return std::max(
      1, static_cast<int>((static_cast<long long>(length) * kThumbSide + longer / 2) / longer));
}

// The most pixels a thumbnail pixel averages along each side: every pixel of
// a picture up to 1024 on its longer side, evenly spread samples of a larger
// one, whose every pixel would cost far more than the thumbnail is worth.
constexpr int kMostSamplesPerSide = 8;

// The source columns (or rows) a thumbnail pixel averages of its block
// [first, end): all of them, or kMostSamplesPerSide spread over it.
std::vector<int> SamplesOf(int first, int end) {
  const int length = end - first;
  const int count = std::min(length, kMostSamplesPerSide);
  std::vector<int> at(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    at[static_cast<std::size_t>(i)] =
        count == length ? first + i
                        : first + static_cast<int>((2LL * i + 1) * length / (2 * count));
  }
  return at;
}

// {width, height, rgba: Uint8ClampedArray}.
val ThumbnailOf(int width, int height, const std::vector<std::uint8_t>& rgba) {
  val picture = val::object();
  picture.set("width", width);
  picture.set("height", height);
  picture.set("rgba", ToJs(std::span<const std::uint8_t>(rgba), "Uint8ClampedArray"));
  return picture;
}

// A box-filtered copy at most kThumbSide on its longer side of a picture of
// `width` x `height` whose pixel (x, y), counted from the top, `pixel` gives
// as RGBA: {width, height, rgba: Uint8ClampedArray}.
template <typename PixelAt>
val Thumbnail(int width, int height, const PixelAt& pixel) {
  const int longer = std::max(width, height);
  const int w = ThumbLength(width, longer);
  const int h = ThumbLength(height, longer);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::size_t at = 0;
  if (w == width && h == height) {
    // A small picture is its own thumbnail.
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x, at += 4) {
        const std::array<std::uint8_t, 4> p = pixel(x, y);
        std::copy(p.begin(), p.end(), rgba.begin() + static_cast<std::ptrdiff_t>(at));
      }
    }
    return ThumbnailOf(w, h, rgba);
  }
  std::vector<std::vector<int>> columns(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) {
    const int x0 = static_cast<int>(static_cast<long long>(x) * width / w);
    const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / w));
    columns[static_cast<std::size_t>(x)] = SamplesOf(x0, x1);
  }
  for (int y = 0; y < h; ++y) {
    const int y0 = static_cast<int>(static_cast<long long>(y) * height / h);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / h));
    const std::vector<int> rows = SamplesOf(y0, y1);
    for (const std::vector<int>& xs : columns) {
      std::array<std::uint32_t, 4> sum{};
      for (const int sy : rows) {
        for (const int sx : xs) {
          const std::array<std::uint8_t, 4> p = pixel(sx, sy);
          for (std::size_t c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      const auto count = static_cast<std::uint32_t>(rows.size() * xs.size());
      for (std::size_t c = 0; c < 4; ++c) {
        rgba[at++] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
      }
    }
  }
  return ThumbnailOf(w, h, rgba);
}

// A picture's thumbnail with its transparency where an alpha plane is
// attached (the product's, as the conversion drew it), else opaque.
val PictureThumbnail(const Raster& picture) {
  const GrayRaster* alpha = picture.Alpha();
  return Thumbnail(picture.Width(), picture.Height(), [&](int x, int y) {
    const std::uint8_t* p = picture.Row(y) + static_cast<std::size_t>(x) * Raster::kBytesPerPixel;
    return std::array<std::uint8_t, 4>{p[0], p[1], p[2],
                                       alpha != nullptr ? alpha->Pixel(x, y) : std::uint8_t{255}};
  });
}

}  // namespace

val PicturesOf(const Result& converted) {
  val pictures = val::object();
  if (converted.mapPicture) pictures.set("map", PictureThumbnail(*converted.mapPicture));
  if (converted.productPicture) {
    val product = PictureThumbnail(*converted.productPicture);
    product.set("hasAlpha", converted.productPicture->HasAlpha());
    pictures.set("product", product);
  }
  return pictures;
}

}  // namespace zorel::web
