#pragma once

#include <vector>

namespace zorel {

// L(x) = sinc(x) * sinc(x / 3) for |x| < 3, else 0.
double Lanczos3Kernel(double x);

// Nearest integer, halves to the even neighbour, whatever the FPU mode.
double RoundHalfEven(double v);

// The taps of one target pixel: `count` entries from `first` in the axis's
// index and weight lists, and the sum of those weights.
struct ResampleTap {
  int first = 0;
  int count = 0;
  int weightSum = 0;
};

// Integer weights for resampling a line of `sourceLength` samples to
// `targetLength`. Weights are fixed point with 8 fraction bits (256 = 1.0);
// source indices are already reflected and clamped into the line.
struct ResampleAxis {
  int sourceLength = 0;
  int targetLength = 0;
  std::vector<ResampleTap> taps;  // one per target pixel
  std::vector<int> index;
  std::vector<int> weight;
};

// Both lengths at least 1.
ResampleAxis BuildResampleAxis(int sourceLength, int targetLength);

// One target sample from its weighted sum: Σw·p div Σw (truncated), or
// Σw·p div 256 when the weights cancel out, clamped to 0..255.
int ResampledSample(long long weightedSum, int weightSum);

}  // namespace zorel
