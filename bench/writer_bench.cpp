/*
 * Times the TGA writer into a sink that discards its input, at three product sizes.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>

#include "bench/bench_pictures.h"
#include "support/tga_writing.h"

namespace zorel {
namespace {

// Counts the bytes and keeps none: the writer's own work without the disk.
class NullSink final : public ByteSink {
 public:
  void Write(const void* data, std::size_t size) override {
    // Keeps the optimiser from dropping the work that made the data, since nothing reads it.
    benchmark::DoNotOptimize(data);
    written += size;
  }
  std::size_t written = 0;
};

void BM_WriteTga(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const Raster picture = bench::GradientPicture(side, side, 2);
  const GrayRaster alpha = bench::GreyPicture(side, side);
  std::size_t bytes = 0;
  for (auto _ : state) {
    // A new sink starts at zero, so bytes ends as the size of one file, which the rate below
    // multiplies by the iterations.
    NullSink sink;
    TgaParams params;
    WriteTga(sink, picture, alpha, params);
    bytes = sink.written;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_WriteTga)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorel
