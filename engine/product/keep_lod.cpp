/*
 * Finds the product pixels that mesh readers sample away from the vertex pixels, and recolours
 * them in place. The two claim functions only list pixels; KeepShapePixels applies the lists in
 * three passes whose order decides who gets a shared pixel. Both lists leave out vertex pixels, so
 * the colours that later claims copy from are still as drawn.
 */
#include "engine/product/keep_lod.h"

#include "base/error.h"
#include "engine/product/sculpt_grid.h"
#include "engine/samples/read_walk.h"

namespace zorel {

namespace {

// With step 4 and width 64 the vertex columns are 0, 4, ... 60 and also 63, and the vertex rows
// are 0, 3, 7, ... 63.
bool IsVertexPixel(PixelPos p, int step, int width) {
  const bool column = p.x % step == 0 || p.x == width - 1;
  const bool row = p.y == 0 || (p.y + 1) % step == 0;
  return column && row;
}

// A step of 0 must stop here, since IsVertexPixel takes remainders by it.
int RequireStep(int width, int height) {
  const int step = SculptStep(width, height);
  if (step == 0) throw Error("The product is not a sculpt map");
  return step;
}

}  // namespace

std::vector<PhysicsClaim> PhysicsPixelClaims(int productWidth, int productHeight, ReadMesh mesh) {
  const int step = RequireStep(productWidth, productHeight);
  const int columns = SculptColumns(productWidth, productHeight);
  std::vector<PhysicsClaim> claims;
  // Repeats are not dropped here: a pixel read at two mesh points gives two claims, in walk order.
  WalkReads(mesh, productWidth, productHeight, [&](const ReadPoint& point) {
    if (IsVertexPixel(point.product, step, productWidth)) return;
    claims.push_back(
        {point.product,
         {VertexPixelX(point.column, columns, step, productWidth), VertexPixelY(point.row, step)}});
  });
  return claims;
}

std::vector<LodClaim> LodPixelClaims(int productWidth, int productHeight, int sourceWidth,
                                     int sourceHeight) {
  const int step = RequireStep(productWidth, productHeight);
  // One flag per product pixel, shared by all LODs and stitch types, so the first read in walk
  // order settles the source pixel.
  std::vector<bool> claimed(static_cast<std::size_t>(productWidth) *
                            static_cast<std::size_t>(productHeight));
  std::vector<LodClaim> claims;
  for (int lod = 1; lod <= kLodCount; ++lod) {
    WalkReads(ViewerLodMesh(lod), productWidth, productHeight, sourceWidth, sourceHeight,
              [&](const ReadPoint& point) {
                const PixelPos p = point.product;
                if (IsVertexPixel(p, step, productWidth)) return;
                const std::size_t index =
                    static_cast<std::size_t>(p.y) * static_cast<std::size_t>(productWidth) +
                    static_cast<std::size_t>(p.x);
                if (claimed[index]) return;
                claimed[index] = true;
                claims.push_back({p, point.source});
              });
  }
  return claims;
}

void KeepShapePixels(Raster& product, GrayRaster* alpha, const Raster& source) {
  // Checked before anything is written, because take uses the same coordinates in both planes.
  if (alpha != nullptr &&
      (alpha->Width() != product.Width() || alpha->Height() != product.Height()))
    throw Error("The transparency does not match the picture");
  const int width = product.Width();
  const std::size_t pixels =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(product.Height());
  std::vector<bool> physics(pixels);
  std::vector<bool> held(pixels);
  const auto index = [width](PixelPos p) {
    return static_cast<std::size_t>(p.y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(p.x);
  };
  const auto take = [&](PixelPos p, Color colour) {
    product.SetPixel(p.x, p.y, colour);
    if (alpha != nullptr) alpha->SetPixel(p.x, p.y, 0);
    held[index(p)] = true;
  };
  // No test of held here, so if a pixel is claimed twice the last claim sets its colour.
  for (const PhysicsClaim& claim : PhysicsPixelClaims(width, product.Height())) {
    take(claim.product, product.Pixel(claim.vertex.x, claim.vertex.y));
    physics[index(claim.product)] = true;
  }
  for (const LodClaim& claim :
       LodPixelClaims(width, product.Height(), source.Width(), source.Height())) {
    // LOD claims name each pixel once, so only the pixels of the first pass need to be skipped.
    if (physics[index(claim.product)]) continue;
    take(claim.product, source.Pixel(claim.source.x, claim.source.y));
  }
  for (const PhysicsClaim& claim :
       PhysicsPixelClaims(width, product.Height(), LegacyPhysicsReadMesh())) {
    // Covers both earlier passes and this one too: of two legacy claims on one pixel the first
    // wins.
    if (held[index(claim.product)]) continue;
    take(claim.product, product.Pixel(claim.vertex.x, claim.vertex.y));
  }
}

}  // namespace zorel
