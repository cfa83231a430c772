#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/convert_bytes_bench.h"
#include "bench/file_bench.h"

// Google Benchmark's own flags, plus --inputs=DIR: a folder of pictures
// (compare.sh's inputs/pictures) to decode as files, and --convert-inputs=DIR:
// make_inputs.py's folder, for the in-memory conversion the browser runs.
int main(int argc, char** argv) {
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    constexpr const char kInputs[] = "--inputs=";
    constexpr const char kConvertInputs[] = "--convert-inputs=";
    if (std::strncmp(argv[i], kInputs, sizeof kInputs - 1) == 0) {
      zorel::bench::RegisterFileBenchmarks(argv[i] + sizeof kInputs - 1);
    } else if (std::strncmp(argv[i], kConvertInputs, sizeof kConvertInputs - 1) == 0) {
      zorel::bench::RegisterConvertBytesBenchmarks(argv[i] + sizeof kConvertInputs - 1);
    } else {
      args.push_back(argv[i]);
    }
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
