/*
 * Times the two renderers that turn a sculpt grid into product pixels. The grid, and for the mesh
 * method the mask, are made before the loop and stay out of the figures; the target rasters are
 * made inside it, so their allocation is measured.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_pictures.h"
#include "engine/product/mask.h"
#include "engine/product/renderers.h"
#include "engine/product/sculpt_grid.h"
#include "files/stamp_file.h"

namespace zorel {
namespace {

// A 64 x 64 sculpt map read into its 33 x 33 grid. SculptGrid is large:
// kept off the stack.
std::unique_ptr<SculptGrid> Grid() {
  auto grid = std::make_unique<SculptGrid>();
  // Nonzero means the map was refused; the null pointer lets each benchmark report that and return
  // before its loop.
  if (ReadSculptGrid(bench::GradientPicture(64, 64, 3), *grid) != 0) return nullptr;
  return grid;
}

// Arg: TgaSize (1 or 2).
void BM_RenderAlphaBlend(benchmark::State& state) {
  const int tgaSize = static_cast<int>(state.range(0));
  const auto grid = Grid();
  if (!grid) return state.SkipWithError("sculpt map not accepted");
  // tgaSize 1 gives a 64 x 64 product, 2 gives 128 x 128.
  const int side = 64 * tgaSize;
  for (auto _ : state) {
    Raster raster(side, side);
    RenderAlphaBlend(raster, *grid, tgaSize);
    benchmark::DoNotOptimize(raster.Data().data());
  }
}
BENCHMARK(BM_RenderAlphaBlend)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_RenderMeshTransparent(benchmark::State& state) {
  const int tgaSize = static_cast<int>(state.range(0));
  const auto grid = Grid();
  if (!grid) return state.SkipWithError("sculpt map not accepted");
  const ProtectionMask mask = MakeMask(tgaSize, 1, "");
  const int side = 64 * tgaSize;
  for (auto _ : state) {
    Raster raster(side, side);
    // This method draws into an alpha plane too, so its time includes a second raster.
    GrayRaster alpha(side, side);
    RenderMeshTransparent(raster, alpha, *grid, tgaSize, mask);
    benchmark::DoNotOptimize(raster.Data().data());
  }
}
BENCHMARK(BM_RenderMeshTransparent)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorel
