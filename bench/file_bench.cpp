/*
 * Times pictures going from disk to pixels and products going from pixels to disk. Registration
 * walks the folder once and only queues the work: the timed bodies run later, when the benchmarks
 * are started, so the files must still be there then. Reading is one benchmark per file; writing
 * is two that differ in the flush alone.
 */
#include "bench/file_bench.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_pictures.h"
#include "engine/formats/image_loader.h"
#include "files/file_loader.h"
#include "files/output_file.h"
#include "support/tga_writing.h"

namespace zorel::bench {

namespace {

void DecodeFile(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    Raster picture;
    const LoadStatus status = LoadPicture(path, picture);
    if (!status.Ok()) state.SkipWithError(status.detail.c_str());
    benchmark::DoNotOptimize(picture.Data().data());
  }
}

// The product's own way to disk: a temporary file, flushed or not, then
// dropped instead of published.
void WriteFile(benchmark::State& state, const std::string& folder, bool flush) {
  const int side = static_cast<int>(state.range(0));
  const Raster picture = GradientPicture(side, side, 4);
  const GrayRaster alpha = GreyPicture(side, side);
  for (auto _ : state) {
    // Made anew in each iteration, so creating the file and dropping it at the end of the scope
    // are timed along with the writing.
    PendingFile file(folder, "bench_write", flush);
    TgaParams params;
    WriteTga(file, picture, alpha, params);
    file.Finish();
  }
}

}  // namespace

void RegisterFileBenchmarks(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    // Wall time, because waiting for the disk uses no processor time and would be missing from the
    // CPU figure.
    benchmark::RegisterBenchmark(("BM_DecodeFile/" + entry.path().filename().string()).c_str(),
                                 DecodeFile, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  const std::string parent = std::filesystem::path(folder).parent_path().string() + "/";
  benchmark::RegisterBenchmark("BM_WriteFile", WriteFile, parent, true)
      ->Arg(4096)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
  benchmark::RegisterBenchmark("BM_WriteFileNoSync", WriteFile, parent, false)
      ->Arg(4096)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace zorel::bench
