#include "conversion/protected_product.h"

#include <utility>

#include "base/error.h"
#include "conversion/keep_lod.h"
#include "conversion/renderers.h"

namespace zorel {

namespace {

// The grey alpha source the mask gives; a colour mask by the grey rule.
GrayRaster MaskAlpha(const ProtectionMask& mask) {
  return mask.colour ? mask.AsGrey() : mask.grey;
}

void Rebuild(Raster picture, const ConversionSnapshot& snapshot, DrawnProduct& out) {
  SculptGridPtr grid = NewSculptGrid();
  if (ReadSculptGrid(picture, *grid) != 0) {
    throw Error(std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
                " is not a supported sculpt-map size");
  }
  // Keeping the levels of detail reads the map again after drawing.
  if (!snapshot.keepLod) picture.Clear();

  const int tgaSize = TgaSizeOf(snapshot.size);
  const int d = PixelsPerStep(snapshot.size);
  Raster raster((grid->columns - 1) * d, (grid->rows - 1) * d, 24);
  if (snapshot.method == Protection::kAlphaBlend) {
    RenderAlphaBlend(raster, *grid, tgaSize);
    if (snapshot.keepLod) KeepLodPixels(raster, nullptr, picture);
    out.alpha = MaskAlpha(*snapshot.mask);
  } else {
    GrayRaster alpha(raster.Width(), raster.Height());
    RenderMeshTransparent(raster, alpha, *grid, tgaSize, *snapshot.mask);
    if (snapshot.keepLod) KeepLodPixels(raster, &alpha, picture);
    out.alpha = std::move(alpha);
  }
  out.picture = std::move(raster);
  out.grid = std::move(grid);
}

}  // namespace

void RequireStamp(const ConversionSnapshot& snapshot) {
  if (!snapshot.mask || snapshot.mask->Empty()) {
    throw Error("no stamp picture: the stamp could not be read");
  }
}

void RequirePicture(const LoadStatus& status, const Raster& picture) {
  if (!status.raised && !picture.Empty()) return;
  throw Error(status.detail.empty() ? "the file holds no picture" : status.detail);
}

DrawnProduct DrawProduct(Raster picture, const ConversionSnapshot& snapshot) {
  RequireStamp(snapshot);
  DrawnProduct out;
  if (snapshot.size == OutputSize::kOriginal) {
    out.alpha = MaskAlpha(*snapshot.mask);
    out.picture = std::move(picture);
  } else {
    Rebuild(std::move(picture), snapshot, out);
  }
  return out;
}

}  // namespace zorel
