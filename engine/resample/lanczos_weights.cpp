#include "engine/resample/lanczos_weights.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zorel {

namespace {

constexpr double kRadius = 3.0;
// Weights carry 8 fraction bits.
constexpr double kOne = 256.0;

double Sinc(double x) {
  if (x == 0.0) return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

// Mirrors without repeating the edge on the left and with repeating it on the
// right; a line too short for one mirror is clamped after it.
int ReflectIndex(int j, int length) {
  if (j < 0) {
    j = -j;
  } else if (j >= length) {
    j = 2 * length - 1 - j;
  }
  return std::clamp(j, 0, length - 1);
}

}  // namespace

double Lanczos3Kernel(double x) {
  if (!(std::fabs(x) < kRadius)) return 0.0;
  return Sinc(x) * Sinc(x / kRadius);
}

double RoundHalfEven(double v) {
  const double low = std::floor(v);
  const double frac = v - low;
  if (frac > 0.5) return low + 1.0;
  if (frac < 0.5) return low;
  return std::fmod(low, 2.0) == 0.0 ? low : low + 1.0;
}

ResampleAxis BuildResampleAxis(int sourceLength, int targetLength) {
  ResampleAxis axis;
  axis.sourceLength = sourceLength;
  axis.targetLength = targetLength;
  axis.taps.resize(static_cast<std::size_t>(targetLength));

  const double m = sourceLength;
  const double n = targetLength;
  // First and last pixels of source and target line up.
  const double s = (sourceLength == 1 || targetLength == 1) ? n / m : (n - 1.0) / (m - 1.0);
  const bool shrinking = s < 1.0;
  const double reach = shrinking ? kRadius / s : kRadius;

  for (int i = 0; i < targetLength; ++i) {
    const double c = i / s;
    const int jFirst = static_cast<int>(std::floor(c - reach));
    const int jLast = static_cast<int>(std::ceil(c + reach));
    ResampleTap& tap = axis.taps[static_cast<std::size_t>(i)];
    tap.first = static_cast<int>(axis.index.size());
    for (int j = jFirst; j <= jLast; ++j) {
      const double w =
          shrinking ? Lanczos3Kernel((c - j) * s) * kOne * s : Lanczos3Kernel(c - j) * kOne;
      const int weight = static_cast<int>(RoundHalfEven(w));
      if (weight == 0) continue;
      axis.index.push_back(ReflectIndex(j, sourceLength));
      axis.weight.push_back(weight);
      tap.weightSum += weight;
      ++tap.count;
    }
  }
  return axis;
}

int ResampledSample(long long weightedSum, int weightSum) {
  // C++ division truncates toward zero, as the rule asks for negative sums too.
  const long long v = weightSum != 0 ? weightedSum / weightSum : weightedSum / 256;
  return static_cast<int>(std::clamp(v, 0LL, 255LL));
}

}  // namespace zorel
