// The upload reader per product, built the same way natively and as
// WebAssembly for node, so that the two can be timed side by side as whole
// processes: `zorel_upload_timing SIDE RUNS` measures RUNS products of
// SIDE x SIDE after a few unmeasured ones, and prints the mean wall time.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/generated_pictures.h"
#include "engine/readers/upload.h"

int main(int argc, char** argv) {
  const int side = argc > 1 ? std::atoi(argv[1]) : 64;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 100;
  if (side < 4 || side > 4096 || runs < 1) {
    std::fprintf(stderr, "usage: zorel_upload_timing SIDE(4..4096) RUNS(1..)\n");
    return 2;
  }
  const zorel::Raster picture = zorel::bench::GradientPicture(side, side, 1);
  const zorel::GrayRaster alpha = zorel::bench::GreyPicture(side, side);
  // WebAssembly is compiled again, optimised, once a function runs often.
  for (int n = 0; n < 5; ++n) zorel::UploadFinding(picture, alpha);
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  for (int n = 0; n < runs; ++n) {
    if (zorel::UploadFinding(picture, alpha).figures.empty()) return 1;
  }
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("upload_reader/%d %.2f ms per product (%d runs)\n", side, ms / runs, runs);
  return 0;
}
