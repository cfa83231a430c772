/*
 * Turns a decoded picture into its product and writes that as a TGA. DrawProduct either keeps the
 * picture and gives it the stamp as alpha, or has Rebuild read the vertex grid and draw a new
 * raster from it. WriteProductTga then streams the colour and alpha planes together row by row.
 * The stamp is checked first, since both ways dereference it.
 */
#include "engine/protected_product.h"

#include <cstdint>
#include <utility>

#include "base/error.h"
#include "engine/product/keep_lod.h"
#include "engine/product/product_mark.h"
#include "engine/product/product_name.h"
#include "engine/product/renderers.h"
#include "engine/resample/lanczos.h"

namespace zorel {

namespace {

// The product's rows, B G R A, built one at a time from the picture and the
// alpha plane so that no composed copy of the whole picture is needed.
TgaRowSource ProductRows(const Raster& picture, const GrayRaster& alpha) {
  // Both planes are captured by reference and must outlive the returned source. The alpha row is
  // read across the picture's width, so the two need the same size.
  return [&picture, &alpha](int y, std::uint8_t* bgra) {
    const std::uint8_t* rgb = picture.Row(y);
    const std::uint8_t* a = alpha.Row(y);
    const int width = picture.Width();
    for (int x = 0; x < width; ++x, rgb += Raster::kBytesPerPixel, bgra += 4) {
      bgra[0] = rgb[2];
      bgra[1] = rgb[1];
      bgra[2] = rgb[0];
      bgra[3] = a[x];
    }
  };
}

// The alpha plane the mask gives a picture: by the grey rule for a colour
// mask, stretched to the picture's size.
GrayRaster MaskAlpha(const ProtectionMask& mask, const Raster& picture, int threads) {
  GrayRaster grey = mask.colour ? mask.AsGrey() : mask.grey;
  if (grey.Width() == picture.Width() && grey.Height() == picture.Height()) return grey;
  return ResampleLanczos3(grey, picture.Width(), picture.Height(), threads);
}

// Takes the picture by value so that it can free the pixels early or hand them back. The grid is
// read first, because everything drawn later comes from it.
void Rebuild(Raster picture, const Conversion& conversion, bool keepMap, DrawnProduct& out) {
  const Options& options = conversion.options;
  SculptGrid& grid = out.grid.emplace();
  if (ReadSculptGrid(picture, grid) != 0) {
    throw SizeNotRebuilt(std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
                         " is not a supported sculpt-map size (" + SupportedSculptSizes() + ")");
  }
  // Keeping the levels of detail reads the map again after drawing.
  if (!options.keepLod && !keepMap) picture.Clear();

  const int tgaSize = TgaSizeOf(options.size);
  // Has to equal 2 * tgaSize: RenderMeshTransparent throws when the raster is not (columns - 1) by
  // (rows - 1) times that. With 33 columns and d = 2 the raster is 64 pixels wide.
  const int d = PixelsPerStep(options.size);
  Raster raster((grid.columns - 1) * d, (grid.rows - 1) * d, 24);
  if (options.method == Protection::kAlphaBlend) {
    RenderAlphaBlend(raster, grid, tgaSize);
    if (options.keepLod) KeepShapePixels(raster, nullptr, picture);
    // Here the stamp lives in the alpha plane alone; the other method draws it into the colours
    // and uses alpha to clear the vertex pixels.
    out.alpha = MaskAlpha(*conversion.stamp, raster, conversion.threads);
  } else {
    GrayRaster alpha(raster.Width(), raster.Height());
    RenderMeshTransparent(raster, alpha, grid, tgaSize, *conversion.stamp, conversion.threads);
    if (options.keepLod) KeepShapePixels(raster, &alpha, picture);
    out.alpha = std::move(alpha);
  }
  out.picture = std::move(raster);
  // Moved last, since KeepShapePixels above still reads the map.
  if (keepMap) out.map = std::move(picture);
}

}  // namespace

void RequireStamp(const Conversion& conversion) {
  if (!conversion.stamp || conversion.stamp->Empty()) {
    throw Error("no stamp picture: the stamp could not be read");
  }
}

void RequirePicture(const LoadStatus& status, const Raster& picture) {
  // A load that raised is refused even if it left some pixels behind.
  if (!status.raised && !picture.Empty()) return;
  throw Error(status.detail.empty() ? "the file holds no picture" : status.detail);
}

DrawnProduct DrawProduct(Raster picture, const Conversion& conversion, bool keepMap) {
  RequireStamp(conversion);
  DrawnProduct out;
  if (conversion.options.size == OutputSize::kOriginal) {
    // The alpha is made before the move, because MaskAlpha needs the picture's size. `keepMap` has
    // no effect here: with no grid set, Map() returns the picture itself.
    out.alpha = MaskAlpha(*conversion.stamp, picture, conversion.threads);
    out.picture = std::move(picture);
  } else {
    Rebuild(std::move(picture), conversion, keepMap, out);
  }
  return out;
}

void WriteProductTga(ByteSink& sink, const Raster& picture, const GrayRaster& alphaPlane,
                     const std::string& stem, const TgaDate& date) {
  TgaParams params;
  params.author = kProductAuthor;
  params.imageName = ToWindows1252(FileNameOf(stem));
  params.compressed = true;
  params.date = date;
  WriteTga32(sink, picture.Width(), picture.Height(), ProductRows(picture, alphaPlane), params);
}

}  // namespace zorel
