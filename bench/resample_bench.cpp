/*
 * Times Lanczos resampling of grey and colour pictures against the reference implementation. Each
 * benchmark makes its source picture and hands it to Run along with the function to time. Each
 * pair shares one size list, so rows with the same arguments can be compared directly.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_pictures.h"
#include "engine/resample/lanczos.h"
#include "engine/resample/lanczos_reference.h"

namespace zorel {
namespace {

// Args: source side, target width, target height.
template <typename Picture, Picture (*Resample)(const Picture&, int, int)>
void Run(benchmark::State& state, const Picture& src) {
  // range(0), the source side, was used by the caller to make the picture before the clock
  // started.
  const int width = static_cast<int>(state.range(1));
  const int height = static_cast<int>(state.range(2));
  for (auto _ : state) {
    Picture out = Resample(src, width, height);
    benchmark::DoNotOptimize(out.Data().data());
  }
  // Items are output pixels, whatever the source side: 64 to 128 x 32 counts 4096 an iteration.
  // The 64-bit iteration count comes first, so the whole product is computed in 64 bits.
  state.SetItemsProcessed(state.iterations() * width * height);
}

void BM_ResampleGrey(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Run<GrayRaster, ResampleLanczos3>(state, bench::GreyPicture(side, side));
}
void BM_ResampleGreyReference(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Run<GrayRaster, ResampleLanczos3Reference>(state, bench::GreyPicture(side, side));
}
void BM_ResampleRgb(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Run<Raster, ResampleLanczos3>(state, bench::GradientPicture(side, side, 3));
}
void BM_ResampleRgbReference(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  Run<Raster, ResampleLanczos3Reference>(state, bench::GradientPicture(side, side, 3));
}

// The mask to a picture kept at its size; the stamp to product shapes; a
// user's stamp to the mask side.
void GreySizes(benchmark::internal::Benchmark* b) {
  b->Args({64, 4096, 4096})->Args({64, 2048, 2048})->Args({64, 512, 512})->Args({64, 128, 32});
  b->Unit(benchmark::kMillisecond);
}
void RgbSizes(benchmark::internal::Benchmark* b) {
  b->Args({64, 128, 32})->Args({128, 1024, 16})->Args({300, 64, 64})->Args({64, 2048, 2048});
  b->Unit(benchmark::kMicrosecond);
}

// CPU time of the whole process, so work done on other threads is counted too, not just that of
// the calling one.
BENCHMARK(BM_ResampleGrey)->Apply(GreySizes)->MeasureProcessCPUTime();
BENCHMARK(BM_ResampleGreyReference)->Apply(GreySizes)->MeasureProcessCPUTime();
BENCHMARK(BM_ResampleRgb)->Apply(RgbSizes)->MeasureProcessCPUTime();
BENCHMARK(BM_ResampleRgbReference)->Apply(RgbSizes)->MeasureProcessCPUTime();

}  // namespace
}  // namespace zorel
