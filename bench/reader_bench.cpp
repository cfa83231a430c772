/*
 * Times each picture decoder on bytes already in memory, so no disk access is measured. The
 * encoder and the reader are template arguments, one instance per format; the encoded input comes
 * from a cache that outlives the runs.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "bench/bench_pictures.h"
#include "engine/formats/readers.h"

namespace zorel {
namespace {

using Encoder = std::vector<std::uint8_t> (*)(const Raster&);
using Reader = LoadStatus (*)(std::span<const std::uint8_t>, Raster&);

// Encoded once per format and side, then decoded from memory.
const std::vector<std::uint8_t>& File(Encoder encode, int side) {
  static std::map<std::pair<Encoder, int>, std::vector<std::uint8_t>> files;
  // operator[] adds an empty entry on first use, and empty means not encoded yet. References into
  // a std::map survive later insertions, so a caller may keep the one returned.
  auto& file = files[{encode, side}];
  if (file.empty()) file = encode(bench::GradientPicture(side, side, 1));
  return file;
}

template <Encoder kEncode, Reader kRead>
void BM_Read(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const std::vector<std::uint8_t>& file = File(kEncode, side);
  for (auto _ : state) {
    Raster picture;
    const LoadStatus status = kRead(file, picture);
    if (!status.Ok()) state.SkipWithError(status.detail.c_str());
    benchmark::DoNotOptimize(picture.Data().data());
  }
  // Throughput counts encoded bytes, not pixels: of two files decoded in the same time, the
  // smaller one shows the lower rate.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
  state.counters["pixels"] = static_cast<double>(side) * side;
}

#define ZOREL_READER_BENCH(name, encode, read) \
  BENCHMARK(BM_Read<encode, read>)->Name(name)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond)

ZOREL_READER_BENCH("BM_ReadTga", bench::EncodeTga, ReadTga);
ZOREL_READER_BENCH("BM_ReadBmp", bench::EncodeBmp, ReadBmp);
ZOREL_READER_BENCH("BM_ReadPng", bench::EncodePng, ReadPng);
ZOREL_READER_BENCH("BM_ReadJpeg", bench::EncodeJpeg, ReadJpeg);

}  // namespace
}  // namespace zorel
