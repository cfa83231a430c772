#include "conversion/lanczos.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "conversion/lanczos_division.h"
#include "conversion/lanczos_reference.h"
#include "conversion/lanczos_weights.h"

namespace zorel {

namespace {

struct FastTap {
  int first = 0;
  int count = 0;
  ExactDivision division;
};

// An axis's weight table in the form the passes read: 16-bit weights, source
// offsets already multiplied by the stride, and a positive divisor per tap.
struct FastAxis {
  std::vector<FastTap> taps;
  std::vector<std::int32_t> offset;
  std::vector<std::int16_t> weight;
};

// Sums are kept in 32 bits: |Σw·p| <= 255·Σ|w| must stay below 2^31.
constexpr long long kMaxAbsWeightSum = ((1LL << 31) - 1) / 255;

// nullopt when a tap falls outside what the 16-bit weights, 32-bit sums and
// exact division cover; the caller then takes the plain version. Lanczos-3
// weights never get near those bounds.
std::optional<FastAxis> MakeFastAxis(const ResampleAxis& axis, int stride) {
  FastAxis fast;
  fast.taps.resize(axis.taps.size());
  fast.offset.resize(axis.index.size());
  fast.weight.resize(axis.weight.size());
  for (std::size_t i = 0; i < axis.taps.size(); ++i) {
    const ResampleTap& tap = axis.taps[i];
    // trunc(n / d) == trunc(-n / -d): a negative sum flips every weight of
    // its tap. A zero sum divides by 256.
    const int sign = tap.weightSum < 0 ? -1 : 1;
    const int divisor = tap.weightSum == 0 ? 256 : sign * tap.weightSum;
    if (divisor > kMaxExactDivisor) return std::nullopt;
    long long absSum = 0;
    for (int t = tap.first; t < tap.first + tap.count; ++t) {
      const std::size_t k = static_cast<std::size_t>(t);
      const int w = sign * axis.weight[k];
      if (w < INT16_MIN || w > INT16_MAX) return std::nullopt;
      absSum += std::abs(w);
      fast.weight[k] = static_cast<std::int16_t>(w);
      fast.offset[k] = axis.index[k] * stride;
    }
    if (absSum > kMaxAbsWeightSum) return std::nullopt;
    fast.taps[i] = {tap.first, tap.count, MakeExactDivision(divisor)};
  }
  return fast;
}

// Runs fn(begin, end, worker) over [0, count) split into one block per core
// when the work is large enough to pay for starting threads; every thread is
// joined before it returns. fn must not throw.
template <typename Fn>
void SplitRows(int count, long long work, int maxWorkers, Fn fn) {
  // Starting a thread costs tens of microseconds: about 1M multiply-adds.
  constexpr long long kWorkPerThread = 1 << 20;
  const long long byWork = std::max(1LL, work / kWorkPerThread);
  const int workers =
      static_cast<int>(std::min({static_cast<long long>(maxWorkers), byWork, 1LL * count}));
  std::vector<std::thread> threads;
  int started = 1;
  for (int w = 1; w < workers; ++w) {
    const int begin = static_cast<int>(1LL * count * w / workers);
    const int end = static_cast<int>(1LL * count * (w + 1) / workers);
    try {
      threads.emplace_back(fn, begin, end, w);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest runs here
    }
    started = w + 1;
  }
  const int firstEnd = static_cast<int>(1LL * count / workers);
  fn(0, firstEnd, 0);
  if (started < workers) fn(static_cast<int>(1LL * count * started / workers), count, 0);
  for (std::thread& t : threads) t.join();
}

int WorkerCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(n, 1u, 16u));
}

// Along each row of interleaved samples, `channels` per pixel.
template <int kChannels>
void ResampleRowsFast(const std::uint8_t* src, int srcWidth, int rows, const FastAxis& axis,
                      std::uint8_t* dst) {
  const std::size_t srcStride = static_cast<std::size_t>(srcWidth) * kChannels;
  const std::size_t dstStride = axis.taps.size() * kChannels;
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* in = src + static_cast<std::size_t>(y) * srcStride;
    std::uint8_t* out = dst + static_cast<std::size_t>(y) * dstStride;
    for (const FastTap& tap : axis.taps) {
      const std::int16_t* w = axis.weight.data() + tap.first;
      const std::int32_t* o = axis.offset.data() + tap.first;
      std::int32_t sum[kChannels] = {};
      for (int t = 0; t < tap.count; ++t)
        for (int c = 0; c < kChannels; ++c) sum[c] += w[t] * in[o[t] + c];
      for (int c = 0; c < kChannels; ++c) *out++ = DivideExact(sum[c], tap.division);
    }
  }
}

// Along each column: target rows [begin, end) from whole source rows of
// `rowSamples` samples. `sums` holds rowSamples entries.
void ResampleColumnsFast(const std::uint8_t* src, std::size_t rowSamples, const FastAxis& axis,
                         int begin, int end, std::int32_t* sums, std::uint8_t* dst) {
  for (int i = begin; i < end; ++i) {
    const FastTap& tap = axis.taps[static_cast<std::size_t>(i)];
    const std::int16_t* w = axis.weight.data() + tap.first;
    const std::int32_t* o = axis.offset.data() + tap.first;
    std::uint8_t* out = dst + static_cast<std::size_t>(i) * rowSamples;
    const std::uint8_t* r0 = src + static_cast<std::size_t>(o[0]) * rowSamples;
    const std::int32_t w0 = w[0];
    for (std::size_t s = 0; s < rowSamples; ++s) sums[s] = w0 * r0[s];
    for (int t = 1; t < tap.count; ++t) {
      const std::uint8_t* r = src + static_cast<std::size_t>(o[t]) * rowSamples;
      const std::int32_t wt = w[t];
      for (std::size_t s = 0; s < rowSamples; ++s) sums[s] += wt * r[s];
    }
    const ExactDivision division = tap.division;
    for (std::size_t s = 0; s < rowSamples; ++s) out[s] = DivideExact(sums[s], division);
  }
}

// Resamples interleaved samples into `dst` (target size, written whole).
// False when a table is out of the fast version's range.
bool ResampleFast(const std::uint8_t* src, int srcWidth, int srcHeight, int channels, int width,
                  int height, std::uint8_t* dst) {
  const std::optional<FastAxis> across = MakeFastAxis(BuildResampleAxis(srcWidth, width), channels);
  const std::optional<FastAxis> down = MakeFastAxis(BuildResampleAxis(srcHeight, height), 1);
  if (!across || !down) return false;

  const std::size_t rowSamples =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  // Written whole before it is read: no need to clear it.
  std::unique_ptr<std::uint8_t[]> rows(
      new std::uint8_t[rowSamples * static_cast<std::size_t>(srcHeight)]);
  if (channels == 1) {
    ResampleRowsFast<1>(src, srcWidth, srcHeight, *across, rows.get());
  } else {
    ResampleRowsFast<3>(src, srcWidth, srcHeight, *across, rows.get());
  }

  const int workers = WorkerCount();
  std::unique_ptr<std::int32_t[]> sums(
      new std::int32_t[rowSamples * static_cast<std::size_t>(workers)]);
  const long long work =
      static_cast<long long>(down->weight.size()) * static_cast<long long>(rowSamples);
  SplitRows(height, work, workers, [&](int begin, int end, int worker) {
    ResampleColumnsFast(rows.get(), rowSamples, *down, begin, end,
                        sums.get() + rowSamples * static_cast<std::size_t>(worker), dst);
  });
  return true;
}

}  // namespace

GrayRaster ResampleLanczos3(const GrayRaster& src, int width, int height) {
  if (src.Width() == width && src.Height() == height) return src;
  GrayRaster out(width, height);
  if (out.Empty() || src.Empty()) return out;  // nothing to sample from: black
  if (!ResampleFast(src.Data().data(), src.Width(), src.Height(), 1, width, height,
                    out.Data().data()))
    return ResampleLanczos3Reference(src, width, height);
  return out;
}

Raster ResampleLanczos3(const Raster& src, int width, int height) {
  if (src.Width() == width && src.Height() == height) return src;
  Raster out(width, height, src.Bits());
  if (out.Empty()) return out;
  if (!src.Empty() && !ResampleFast(src.Data().data(), src.Width(), src.Height(),
                                    Raster::kBytesPerPixel, width, height, out.Data().data()))
    return ResampleLanczos3Reference(src, width, height);
  if (src.HasAlpha()) out.AttachAlpha(ResampleLanczos3(*src.Alpha(), width, height));
  return out;
}

}  // namespace zorel
