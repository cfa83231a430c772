#include "engine/resample/lanczos.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/resample/lanczos_division.h"
#include "engine/resample/lanczos_reference.h"
#include "engine/resample/lanczos_weights.h"

// Both passes are the same operation on whole lines: a target line is the
// weighted sum of a few source lines, divided and clamped. For the column
// pass the lines are rows; for the row pass they are columns, so the picture
// is transposed around it. The inner loops run over fixed blocks of samples,
// which the compiler turns into vector code even at -O2.

namespace zorel {

namespace {

struct FastTap {
  int first = 0;
  int count = 0;
  ExactDivision division;
};

// An axis's weight table in the form the passes read: 16-bit weights and a
// positive divisor per tap.
struct FastAxis {
  std::vector<FastTap> taps;
  std::vector<std::int32_t> index;
  std::vector<std::int16_t> weight;
};

// Sums are kept in 32 bits: |Σw·p| <= 255·Σ|w| must stay below 2^31.
constexpr long long kMaxAbsWeightSum = ((1LL << 31) - 1) / 255;

// nullopt when a tap falls outside what the 16-bit weights, 32-bit sums and
// exact division cover; the caller then takes the plain version. Lanczos-3
// weights never get near those bounds.
std::optional<FastAxis> MakeFastAxis(const ResampleAxis& axis) {
  FastAxis fast;
  fast.taps.resize(axis.taps.size());
  fast.index = axis.index;
  fast.weight.resize(axis.weight.size());
  for (std::size_t i = 0; i < axis.taps.size(); ++i) {
    const ResampleTap& tap = axis.taps[i];
    if (tap.count == 0) return std::nullopt;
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
    }
    if (absSum > kMaxAbsWeightSum) return std::nullopt;
    fast.taps[i] = {tap.first, tap.count, MakeExactDivision(divisor)};
  }
  return fast;
}

// Tables depend only on the two lengths; a batch of pictures of one size, or
// a square target, asks for the same ones again. Building them costs two
// sines per weight.
class AxisCache {
 public:
  std::shared_ptr<const std::optional<FastAxis>> Get(int sourceLength, int targetLength) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      for (const Entry& e : entries_)
        if (e.sourceLength == sourceLength && e.targetLength == targetLength) return e.axis;
    }
    auto axis = std::make_shared<const std::optional<FastAxis>>(
        MakeFastAxis(BuildResampleAxis(sourceLength, targetLength)));
    const std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.size() == kEntries) entries_.erase(entries_.begin());
    entries_.push_back({sourceLength, targetLength, axis});
    return axis;
  }

 private:
  static constexpr std::size_t kEntries = 8;
  struct Entry {
    int sourceLength;
    int targetLength;
    std::shared_ptr<const std::optional<FastAxis>> axis;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

AxisCache& Axes() {
  static AxisCache cache;
  return cache;
}

// Samples per fixed block of the inner loops.
constexpr std::size_t kLanes = 16;
// Samples of a line handled at once, so that the sums stay in the L1 cache.
constexpr std::size_t kStrip = 2048;

// The kernels are built twice, for plain x86-64 and for AVX2, and the loader
// picks one for the machine.
#if defined(__x86_64__) && defined(__ELF__)
#define ZOREL_VECTOR_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define ZOREL_VECTOR_KERNEL
#endif

ZOREL_VECTOR_KERNEL void SetProducts(std::int32_t* __restrict sums,
                                     const std::uint8_t* __restrict line, std::int16_t w,
                                     std::size_t n) {
  std::size_t s = 0;
  for (; s + kLanes <= n; s += kLanes)
    for (std::size_t k = 0; k < kLanes; ++k)
      sums[s + k] = static_cast<std::int16_t>(line[s + k]) * w;
  for (; s < n; ++s) sums[s] = line[s] * w;
}

ZOREL_VECTOR_KERNEL void AddProducts(std::int32_t* __restrict sums,
                                     const std::uint8_t* __restrict line, std::int16_t w,
                                     std::size_t n) {
  std::size_t s = 0;
  for (; s + kLanes <= n; s += kLanes)
    for (std::size_t k = 0; k < kLanes; ++k)
      sums[s + k] += static_cast<std::int16_t>(line[s + k]) * w;
  for (; s < n; ++s) sums[s] += line[s] * w;
}

ZOREL_VECTOR_KERNEL void AddProducts2(std::int32_t* __restrict sums,
                                      const std::uint8_t* __restrict line0,
                                      const std::uint8_t* __restrict line1, std::int16_t w0,
                                      std::int16_t w1, std::size_t n) {
  std::size_t s = 0;
  for (; s + kLanes <= n; s += kLanes)
    for (std::size_t k = 0; k < kLanes; ++k)
      sums[s + k] += static_cast<std::int16_t>(line0[s + k]) * w0 +
                     static_cast<std::int16_t>(line1[s + k]) * w1;
  for (; s < n; ++s) sums[s] += line0[s] * w0 + line1[s] * w1;
}

ZOREL_VECTOR_KERNEL void DivideLine(const std::int32_t* __restrict sums,
                                    std::uint8_t* __restrict out, ExactDivision division,
                                    std::size_t n) {
  std::size_t s = 0;
  for (; s + kLanes <= n; s += kLanes)
    for (std::size_t k = 0; k < kLanes; ++k) out[s + k] = DivideExact(sums[s + k], division);
  for (; s < n; ++s) out[s] = DivideExact(sums[s], division);
}

// Target lines [begin, end) of `lineLength` samples each, from source lines
// `lineLength` samples apart. `sums` holds kStrip entries.
void CombineLines(const std::uint8_t* src, std::size_t lineLength, const FastAxis& axis, int begin,
                  int end, std::int32_t* sums, std::uint8_t* dst) {
  for (int i = begin; i < end; ++i) {
    const FastTap& tap = axis.taps[static_cast<std::size_t>(i)];
    const std::int16_t* w = axis.weight.data() + tap.first;
    const std::int32_t* index = axis.index.data() + tap.first;
    auto line = [&](int t) { return src + static_cast<std::size_t>(index[t]) * lineLength; };
    std::uint8_t* out = dst + static_cast<std::size_t>(i) * lineLength;
    for (std::size_t start = 0; start < lineLength; start += kStrip) {
      const std::size_t n = std::min(kStrip, lineLength - start);
      SetProducts(sums, line(0) + start, w[0], n);
      int t = 1;
      for (; t + 1 < tap.count; t += 2)
        AddProducts2(sums, line(t) + start, line(t + 1) + start, w[t], w[t + 1], n);
      if (t < tap.count) AddProducts(sums, line(t) + start, w[t], n);
      DivideLine(sums, out + start, tap.division, n);
    }
  }
}

// dst[x][y] = src[y][x] for pixels of kChannels bytes; src is `width` pixels
// wide and `height` high. Square tiles keep both sides in the cache.
template <int kChannels>
void Transpose(const std::uint8_t* src, int width, int height, std::uint8_t* dst) {
  constexpr int kTile = 32;
  const std::size_t srcStride = static_cast<std::size_t>(width) * kChannels;
  const std::size_t dstStride = static_cast<std::size_t>(height) * kChannels;
  for (int y0 = 0; y0 < height; y0 += kTile) {
    const int y1 = std::min(height, y0 + kTile);
    for (int x0 = 0; x0 < width; x0 += kTile) {
      const int x1 = std::min(width, x0 + kTile);
      for (int x = x0; x < x1; ++x) {
        std::uint8_t* out = dst + static_cast<std::size_t>(x) * dstStride;
        for (int y = y0; y < y1; ++y) {
          const std::uint8_t* in = src + static_cast<std::size_t>(y) * srcStride +
                                   static_cast<std::size_t>(x) * kChannels;
          for (int c = 0; c < kChannels; ++c) out[y * kChannels + c] = in[c];
        }
      }
    }
  }
}

void TransposePixels(const std::uint8_t* src, int width, int height, int channels,
                     std::uint8_t* dst) {
  if (channels == 1) {
    Transpose<1>(src, width, height, dst);
  } else {
    Transpose<3>(src, width, height, dst);
  }
}

// Runs fn(begin, end, worker) over [0, count) split into one block per core
// when the work is large enough to pay for starting threads; every thread is
// joined before it returns. fn must not throw.
template <typename Fn>
void SplitLines(int count, long long work, int maxWorkers, Fn fn) {
  // Starting a thread costs tens of microseconds: about 1M multiply-adds.
  constexpr long long kWorkPerThread = 1 << 20;
  const long long byWork = std::max(1LL, work / kWorkPerThread);
  const int workers =
      static_cast<int>(std::min({static_cast<long long>(maxWorkers), byWork, 1LL * count}));
  auto blockStart = [&](int w) { return static_cast<int>(1LL * count * w / workers); };
  std::vector<std::thread> threads;
  int started = 1;
  for (; started < workers; ++started) {
    try {
      threads.emplace_back(fn, blockStart(started), blockStart(started + 1), started);
    } catch (const std::system_error&) {
      break;  // no thread to be had: the rest runs here
    }
  }
  fn(0, blockStart(1), 0);
  if (started < workers) fn(blockStart(started), count, 0);
  for (std::thread& t : threads) t.join();
}

// At most `threads` (0: no limit) and one per core.
int WorkerCount(int threads) {
  const unsigned n = std::thread::hardware_concurrency();
  const int cores = static_cast<int>(std::clamp(n, 1u, 16u));
  return threads > 0 ? std::min(threads, cores) : cores;
}

template <typename T>
std::unique_ptr<T[]> Uninitialised(std::size_t n) {
  return std::unique_ptr<T[]>(new T[n]);
}

// Resamples interleaved samples into `dst` (target size, written whole).
// False when a table is out of the fast version's range.
bool ResampleFast(const std::uint8_t* src, int srcWidth, int srcHeight, int channels, int width,
                  int height, int threads, std::uint8_t* dst) {
  const auto across = Axes().Get(srcWidth, width);
  const auto down = Axes().Get(srcHeight, height);
  if (!*across || !*down) return false;

  const int workers = WorkerCount(threads);
  const auto sums = Uninitialised<std::int32_t>(kStrip * static_cast<std::size_t>(workers));
  auto sumsOf = [&](int worker) { return sums.get() + kStrip * static_cast<std::size_t>(worker); };

  // Row pass on the transposed picture: each source column is a line of
  // srcHeight pixels.
  const std::size_t columnLength =
      static_cast<std::size_t>(srcHeight) * static_cast<std::size_t>(channels);
  const auto columns =
      Uninitialised<std::uint8_t>(columnLength * static_cast<std::size_t>(srcWidth));
  TransposePixels(src, srcWidth, srcHeight, channels, columns.get());
  const auto wideColumns =
      Uninitialised<std::uint8_t>(columnLength * static_cast<std::size_t>(width));
  SplitLines(width, static_cast<long long>((*across)->weight.size() * columnLength), workers,
             [&](int begin, int end, int worker) {
               CombineLines(columns.get(), columnLength, **across, begin, end, sumsOf(worker),
                            wideColumns.get());
             });
  const std::size_t rowLength =
      static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  const auto rows = Uninitialised<std::uint8_t>(rowLength * static_cast<std::size_t>(srcHeight));
  TransposePixels(wideColumns.get(), srcHeight, width, channels, rows.get());

  SplitLines(height, static_cast<long long>((*down)->weight.size() * rowLength), workers,
             [&](int begin, int end, int worker) {
               CombineLines(rows.get(), rowLength, **down, begin, end, sumsOf(worker), dst);
             });
  return true;
}

}  // namespace

GrayRaster ResampleLanczos3(const GrayRaster& src, int width, int height, int threads) {
  if (src.Width() == width && src.Height() == height) return src;
  GrayRaster out(width, height);
  if (out.Empty() || src.Empty()) return out;  // nothing to sample from: black
  if (!ResampleFast(src.Data().data(), src.Width(), src.Height(), 1, width, height, threads,
                    out.Data().data()))
    return ResampleLanczos3Reference(src, width, height);
  return out;
}

Raster ResampleLanczos3(const Raster& src, int width, int height, int threads) {
  if (src.Width() == width && src.Height() == height) return src;
  Raster out(width, height, src.Bits());
  if (out.Empty()) return out;
  if (!src.Empty() &&
      !ResampleFast(src.Data().data(), src.Width(), src.Height(), Raster::kBytesPerPixel, width,
                    height, threads, out.Data().data()))
    return ResampleLanczos3Reference(src, width, height);
  if (src.HasAlpha()) out.AttachAlpha(ResampleLanczos3(*src.Alpha(), width, height, threads));
  return out;
}

GrayRaster ResampleLanczos3(const GrayRaster& src, int width, int height) {
  return ResampleLanczos3(src, width, height, 0);
}

Raster ResampleLanczos3(const Raster& src, int width, int height) {
  return ResampleLanczos3(src, width, height, 0);
}

}  // namespace zorel
