#include <benchmark/benchmark.h>

#include "bench/bench_pictures.h"
#include "engine/readers/upload.h"

namespace zorel {
namespace {

// The upload reader per product: coded as the viewer codes it, decoded, and
// its vertices up close compared. A product within 128 x 128 costs the same,
// since the reader measures the lossy coding there too.
void BM_UploadReader(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Raster picture = bench::GradientPicture(side, side, 1);
  const GrayRaster alpha = bench::GreyPicture(side, side);
  for (auto _ : state) {
    ReaderFinding finding = UploadFinding(picture, alpha);
    benchmark::DoNotOptimize(finding.figures.data());
  }
  state.counters["pixels"] = static_cast<double>(side) * side;
}
BENCHMARK(BM_UploadReader)->Arg(64)->Arg(128)->Arg(512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorel
