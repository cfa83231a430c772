/*
 * Turns a conversion's pictures into JavaScript objects. CloseUpOf passes each picture that is
 * there to WholePicture, which gathers the pixels and vertex positions in vectors. ToJs then
 * copies those into new typed arrays, so the result does not depend on the vectors once they are
 * freed.
 */
#include "web/binding/close_up.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/pixels/raster.h"
#include "engine/vertex_marks.h"
#include "web/binding/js_bytes.h"

namespace zorel::web {

using emscripten::val;

namespace {

val WholePicture(const Raster& picture) {
  const GrayRaster* alpha = picture.Alpha();
  const int width = picture.Width();
  const int height = picture.Height();
  // Widened before multiplying, so the size is not computed in int; 256 x 256 takes 262144 bytes.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height) * 4);
  std::size_t at = 0;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* p = picture.Row(y);
    const std::uint8_t* a = alpha != nullptr ? alpha->Row(y) : nullptr;
    for (int x = 0; x < width; ++x, p += Raster::kBytesPerPixel) {
      rgba[at++] = p[0];
      rgba[at++] = p[1];
      rgba[at++] = p[2];
      // A picture without an alpha raster comes out opaque.
      rgba[at++] = a != nullptr ? a[x] : 255;
    }
  }
  std::vector<std::int32_t> vertices;
  // Two entries per vertex: the one numbered n has x at 2n and y at 2n + 1.
  for (const PixelPos& pixel : VertexPixels(width, height)) {
    vertices.push_back(pixel.x);
    vertices.push_back(pixel.y);
  }
  val result = val::object();
  result.set("width", width);
  result.set("height", height);
  result.set("rgba", ToJs(std::span<const std::uint8_t>(rgba), "Uint8ClampedArray"));
  result.set("vertices", ToJs(std::span<const std::int32_t>(vertices), "Int32Array"));
  return result;
}

}  // namespace

val CloseUpOf(const Result& converted) {
  val pictures = val::object();
  // An absent picture leaves its key unset.
  if (converted.mapPicture) pictures.set("map", WholePicture(*converted.mapPicture));
  if (converted.productPicture) {
    val product = WholePicture(*converted.productPicture);
    product.set("hasAlpha", converted.productPicture->HasAlpha());
    pictures.set("product", product);
  }
  return pictures;
}

}  // namespace zorel::web
