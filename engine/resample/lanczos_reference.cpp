/*
 * Resamples 8-bit pictures in two separate passes, with plain loops and integer sums. The public
 * functions copy a raster's bytes into a Plane, Resample builds one weight axis per direction and
 * hands the row pass's result to the column pass, and the bytes are copied back. Both passes
 * divide through ResampledSample, so each truncates and clamps on its own, and swapping them could
 * change bytes. Alpha takes the same path as a separate one-channel picture.
 */
#include "engine/resample/lanczos_reference.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/resample/lanczos_weights.h"

namespace zorel {

namespace {

// Interleaved 8-bit samples, `channels` per pixel, rows top-down.
struct Plane {
  int width = 0;
  int height = 0;
  int channels = 1;
  std::vector<std::uint8_t> data;

  // Offset of the pixel's first channel. Widening before multiplying keeps large pictures from
  // overflowing int, and At(0, height) is the total sample count, which sizes the buffers.
  std::size_t At(int x, int y) const {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(x)) *
           static_cast<std::size_t>(channels);
  }
};

// Along each row: width changes, height stays.
Plane ResampleRows(const Plane& src, const ResampleAxis& axis) {
  // The axis must be built for src.width: its indices go into the row unchecked.
  Plane out{axis.targetLength, src.height, src.channels, {}};
  out.data.resize(out.At(0, out.height));
  for (int y = 0; y < src.height; ++y) {
    for (int i = 0; i < out.width; ++i) {
      const ResampleTap& tap = axis.taps[static_cast<std::size_t>(i)];
      for (int ch = 0; ch < src.channels; ++ch) {
        long long sum = 0;
        for (int t = tap.first; t < tap.first + tap.count; ++t) {
          const std::size_t k = static_cast<std::size_t>(t);
          sum += static_cast<long long>(axis.weight[k]) *
                 src.data[src.At(axis.index[k], y) + static_cast<std::size_t>(ch)];
        }
        // Two samples 100 and 200 shrunk to one get total weights 114 and 142, so 39800 / 256
        // truncates to 155.
        out.data[out.At(i, y) + static_cast<std::size_t>(ch)] =
            static_cast<std::uint8_t>(ResampledSample(sum, tap.weightSum));
      }
    }
  }
  return out;
}

// Along each column: height changes, width stays.
Plane ResampleColumns(const Plane& src, const ResampleAxis& axis) {
  Plane out{src.width, axis.targetLength, src.channels, {}};
  out.data.resize(out.At(0, out.height));
  const std::size_t rowSamples =
      static_cast<std::size_t>(src.width) * static_cast<std::size_t>(src.channels);
  // One running sum per sample of a row, so whole source rows are added at a time.
  std::vector<long long> sums(rowSamples);
  for (int i = 0; i < out.height; ++i) {
    const ResampleTap& tap = axis.taps[static_cast<std::size_t>(i)];
    // Without this reset, the previous target row would leak into this one.
    std::fill(sums.begin(), sums.end(), 0LL);
    for (int t = tap.first; t < tap.first + tap.count; ++t) {
      const std::size_t k = static_cast<std::size_t>(t);
      const std::uint8_t* row = src.data.data() + src.At(0, axis.index[k]);
      for (std::size_t s = 0; s < rowSamples; ++s)
        sums[s] += static_cast<long long>(axis.weight[k]) * row[s];
    }
    std::uint8_t* outRow = out.data.data() + out.At(0, i);
    for (std::size_t s = 0; s < rowSamples; ++s)
      outRow[s] = static_cast<std::uint8_t>(ResampledSample(sums[s], tap.weightSum));
  }
  return out;
}

// Rows first; the intermediate is already clamped to 8 bits.
Plane Resample(const Plane& src, int width, int height) {
  // Must come before the axes are built, since they need lengths of at least 1.
  if (src.width == 0 || src.height == 0) {
    // Nothing to sample from: a black picture of the target size.
    Plane out{width, height, src.channels, {}};
    out.data.resize(out.At(0, height));
    return out;
  }
  const Plane rows = ResampleRows(src, BuildResampleAxis(src.width, width));
  return ResampleColumns(rows, BuildResampleAxis(src.height, height));
}

}  // namespace

GrayRaster ResampleLanczos3Reference(const GrayRaster& src, int width, int height) {
  // The passes would give the same bytes: at scale 1 the kernel rounds to zero at each whole
  // offset except 0.
  if (src.Width() == width && src.Height() == height) return src;
  GrayRaster out(width, height);
  if (out.Empty()) return out;
  Plane plane{src.Width(), src.Height(), 1, {src.Data().begin(), src.Data().end()}};
  const std::vector<std::uint8_t> bytes = Resample(plane, width, height).data;
  std::copy(bytes.begin(), bytes.end(), out.Data().begin());
  return out;
}

Raster ResampleLanczos3Reference(const Raster& src, int width, int height) {
  if (src.Width() == width && src.Height() == height) return src;
  Raster out(width, height, src.Bits());
  if (out.Empty()) return out;
  Plane plane{
      src.Width(), src.Height(), Raster::kBytesPerPixel, {src.Data().begin(), src.Data().end()}};
  const std::vector<std::uint8_t> bytes = Resample(plane, width, height).data;
  std::copy(bytes.begin(), bytes.end(), out.Data().begin());
  // Colours are resampled without being weighted by alpha.
  if (src.HasAlpha()) out.AttachAlpha(ResampleLanczos3Reference(*src.Alpha(), width, height));
  return out;
}

}  // namespace zorel
