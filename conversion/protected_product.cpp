/*
 * Turns a decoded picture into a product's colours and alpha source, still in memory. Once the
 * stamp is known to be there, DrawProduct either passes the picture through at its own size or
 * samples its vertex grid and renders that anew. An unsupported size or a caught exception ends as
 * text in `skipped`.
 */
#include "conversion/protected_product.h"

#include <exception>
#include <new>
#include <utility>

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
    out.skipped = std::to_string(picture.Width()) + "x" + std::to_string(picture.Height()) +
                  " is not a supported sculpt-map size";
    return;
  }
  // The grid now holds all that is needed, so the source pixels are freed before the output is
  // allocated; the message above still needed their size.
  picture.Clear();

  const int tgaSize = TgaSizeOf(snapshot.size);
  const int d = PixelsPerStep(snapshot.size);
  // Vertices bound the cells: 33 by 33 of them at 8 pixels a step give 256 by 256.
  Raster raster((grid->columns - 1) * d, (grid->rows - 1) * d, 24);
  if (snapshot.method == Protection::kAlphaBlend) {
    RenderAlphaBlend(raster, *grid, tgaSize);
    out.alpha = MaskAlpha(*snapshot.mask);
  } else {
    GrayRaster alpha(raster.Width(), raster.Height());
    RenderMeshTransparent(raster, alpha, *grid, tgaSize, *snapshot.mask);
    out.alpha = std::move(alpha);
  }
  out.picture = std::move(raster);
  out.grid = std::move(grid);
}

}  // namespace

std::string MissingStamp(const ConversionSnapshot& snapshot) {
  if (snapshot.mask && !snapshot.mask->Empty()) return {};
  return "no stamp picture: the stamp could not be read";
}

std::string WhyNoPicture(const LoadStatus& status, const Raster& picture) {
  // Only `raised` or an empty picture counts as failure; a detail text alone does not.
  if (!status.raised && !picture.Empty()) return {};
  return status.detail.empty() ? "the file holds no picture" : status.detail;
}

DrawnProduct DrawProduct(Raster picture, const ConversionSnapshot& snapshot) {
  DrawnProduct out;
  try {
    // Must come first, as both other branches dereference snapshot.mask.
    if (std::string why = MissingStamp(snapshot); !why.empty()) {
      out.skipped = std::move(why);
    } else if (snapshot.size == OutputSize::kOriginal) {
      out.alpha = MaskAlpha(*snapshot.mask);
      out.picture = std::move(picture);
    } else {
      Rebuild(std::move(picture), snapshot, out);
    }
  } catch (const std::bad_alloc&) {
    // Drops whatever was already filled in, so a skipped product carries no picture, alpha or
    // grid.
    out = DrawnProduct{};
    out.skipped = "out of memory";
  } catch (const std::exception& e) {
    out = DrawnProduct{};
    out.skipped = e.what();
  }
  return out;
}

}  // namespace zorel
