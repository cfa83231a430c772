#include "bench/file_bench.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "bench/bench_pictures.h"
#include "imagefiles/image_loader.h"
#include "imagefiles/tga_writer.h"

namespace zorel::bench {

namespace {

class FileSink final : public ByteSink {
 public:
  explicit FileSink(const std::string& path)
      : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw std::runtime_error("cannot create " + path);
  }
  ~FileSink() override { close(fd_); }
  FileSink(const FileSink&) = delete;
  FileSink& operator=(const FileSink&) = delete;

  void Write(const void* data, std::size_t size) override {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = write(fd_, p, size);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) throw std::runtime_error("write failed");
      p += n;
      size -= static_cast<std::size_t>(n);
    }
  }

 private:
  int fd_;
};

void DecodeFile(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    Raster picture;
    const LoadStatus status = LoadPicture(path, picture);
    if (!status.Ok()) state.SkipWithError(status.detail.c_str());
    benchmark::DoNotOptimize(picture.Data().data());
  }
}

void WriteFile(benchmark::State& state, const std::string& path) {
  const int side = static_cast<int>(state.range(0));
  const Raster picture = GradientPicture(side, side, 4);
  const GrayRaster alpha = GreyPicture(side, side);
  for (auto _ : state) {
    {
      FileSink sink(path);
      TgaParams params;
      WriteTga(sink, picture, alpha, params);
    }
    state.PauseTiming();
    std::filesystem::remove(path);
    state.ResumeTiming();
  }
}

}  // namespace

void RegisterFileBenchmarks(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    const std::string path = entry.path().string();
    benchmark::RegisterBenchmark(("BM_DecodeFile/" + entry.path().filename().string()).c_str(),
                                 DecodeFile, path)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  const std::string product =
      (std::filesystem::path(folder).parent_path() / "bench_write_product.tga").string();
  benchmark::RegisterBenchmark("BM_WriteFile", WriteFile, product)
      ->Arg(4096)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

}  // namespace zorel::bench
