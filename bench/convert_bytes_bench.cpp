/*
 * Times Convert on files already loaded into memory, so disk reads stay out of the measurement.
 * RegisterConvertBytesBenchmarks reads the inputs below the given root and registers each case
 * twice, with 1 and with 0 as the thread count; ConvertAll runs later, when the benchmark library
 * starts it.
 */
#include "bench/convert_bytes_bench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/convert.h"

namespace zorel::bench {

namespace {

struct InputFile {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// A path that cannot be opened gives an empty byte vector, not an exception.
InputFile ReadInput(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {path.filename().string(),
          std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
}

void ConvertAll(benchmark::State& state, const std::vector<InputFile>& files, OutputSize size,
                int threads) {
  // Built outside the timed loop, so its cost is not measured.
  Conversion conversion = MakeConversion(Options::Make(static_cast<int>(size), 0));
  conversion.threads = threads;
  for (auto _ : state) {
    for (const InputFile& file : files) {
      const Result product = Convert(Input(file.name, file.bytes), conversion);
      if (!product.reason.empty()) state.SkipWithError(product.reason.c_str());
      benchmark::DoNotOptimize(product.tga.data());
    }
  }
  state.counters["files"] = static_cast<double>(files.size());
}

}  // namespace

void RegisterConvertBytesBenchmarks(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<InputFile> maps;
  std::vector<fs::path> mapPaths;
  for (const auto& entry : fs::directory_iterator(fs::path(root) / "maps")) {
    if (entry.path().extension() == ".tga") mapPaths.push_back(entry.path());
  }
  // Directory order is unspecified; sorting gives the same sequence of maps from run to run.
  std::sort(mapPaths.begin(), mapPaths.end());
  for (const fs::path& path : mapPaths) maps.push_back(ReadInput(path));

  struct Case {
    const char* name;
    std::vector<InputFile> files;
    OutputSize size;
  };
  const std::vector<Case> cases = {
      {"png_512_original",
       {ReadInput(fs::path(root) / "pictures" / "grad_512.png")},
       OutputSize::kOriginal},
      {"jpeg_4096_original",
       {ReadInput(fs::path(root) / "pictures" / "grad_4096.jpg")},
       OutputSize::kOriginal},
      {"maps_1000_64_alpha", maps, OutputSize::kTwoPerStep},
  };
  for (const Case& c : cases) {
    for (int threads : {1, 0}) {
      const std::string name =
          std::string("BM_ConvertBytes/") + c.name + "/threads:" + std::to_string(threads);
      // The library keeps its own copy of c.files, as the benchmarks run after `cases` is gone.
      // Wall time is used because the calling thread's CPU time would leave out work done on other
      // threads.
      benchmark::RegisterBenchmark(name.c_str(), ConvertAll, c.files, c.size, threads)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
  }
}

}  // namespace zorel::bench
