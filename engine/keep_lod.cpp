/*
 * Paints a rebuilt map's sampled pixels that lie outside its vertex grid with the source map's
 * colours. LodPixelClaims walks the product's and the source's meshes side by side, pairing the
 * pixels both read at one mesh point. KeepLodPixels then applies those pairs, so the product must
 * already be drawn.
 */
#include "engine/keep_lod.h"

#include "base/error.h"
#include "engine/sculpt_grid.h"

namespace zorel {

std::vector<LodClaim> LodPixelClaims(int productWidth, int productHeight, int sourceWidth,
                                     int sourceHeight) {
  const int step = SculptStep(productWidth, productHeight);
  if (step == 0) throw Error("The product is not a sculpt map");
  // With step 2 on a 64x64 map, vertex columns are 0, 2 to 62 and 63, while vertex rows are 0, 1,
  // 3 to 63.
  auto isVertex = [&](PixelPos p) {
    const bool column = p.x % step == 0 || p.x == productWidth - 1;
    const bool row = p.y == 0 || (p.y + 1) % step == 0;
    return column && row;
  };
  std::vector<bool> claimed(static_cast<std::size_t>(productWidth) *
                            static_cast<std::size_t>(productHeight));
  std::vector<LodClaim> claims;
  for (int lod = 1; lod <= kLodCount; ++lod) {
    const LodMesh productMesh = LodMeshFor(productWidth, productHeight, lod);
    const LodMesh sourceMesh = LodMeshFor(sourceWidth, sourceHeight, lod);
    if (productMesh.s != sourceMesh.s || productMesh.t != sourceMesh.t)
      throw Error("The product and its map have different shapes");
    for (const StitchType type : kStitchTypes) {
      for (int i = 0; i < productMesh.Rows(); ++i) {
        for (int k = 0; k < productMesh.Columns(); ++k) {
          const PixelPos p = LodSamplePixel(productMesh, type, i, k);
          if (isVertex(p)) continue;
          const std::size_t index =
              static_cast<std::size_t>(p.y) * static_cast<std::size_t>(productWidth) +
              static_cast<std::size_t>(p.x);
          // The first mesh point to read a pixel decides its colour, so the loop order matters.
          if (claimed[index]) continue;
          claimed[index] = true;
          claims.push_back({p, LodSamplePixel(sourceMesh, type, i, k)});
        }
      }
    }
  }
  return claims;
}

void KeepLodPixels(Raster& product, GrayRaster* alpha, const Raster& source) {
  // This check and the errors of LodPixelClaims come before the first SetPixel, so such a throw
  // leaves both planes unchanged.
  if (alpha != nullptr &&
      (alpha->Width() != product.Width() || alpha->Height() != product.Height()))
    throw Error("The transparency does not match the picture");
  for (const LodClaim& claim :
       LodPixelClaims(product.Width(), product.Height(), source.Width(), source.Height())) {
    product.SetPixel(claim.product.x, claim.product.y,
                     source.Pixel(claim.source.x, claim.source.y));
    if (alpha != nullptr) alpha->SetPixel(claim.product.x, claim.product.y, 0);
  }
}

}  // namespace zorel
