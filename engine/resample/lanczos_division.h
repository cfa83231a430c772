#pragma once

#include <cstdint>

namespace zorel {

// Σw·p div d, truncated toward zero and clamped to 0..255, for one fixed
// divisor d > 0, as a multiply and a shift instead of a division.
//
// Negative sums truncate to 0 or below and clamp to 0, and sums of 255·d or
// more give at least 255, so clamping the sum to 0..255·d first changes no
// result. What is left is floor(n / d) for 0 <= n <= 255·d, computed as
// (n · M) >> 31 with M = floor(2^31 / d) + 1. With e = M·d - 2^31 (0 < e <= d)
// and n = q·d + r (0 <= r < d):
//   n·M / 2^31 = q + r/d + n·e / (d·2^31),
// which stays below q + 1 whenever n·e < 2^31, since r <= d - 1. With n <= 255·d
// and e <= d that holds for every d with 255·d² < 2^31, that is d <= 2901.
// M fits 32 bits even for d = 1, and n·M < 2^39 fits the 64-bit product.
// Lanczos-3 weight sums stay near 256; larger divisors are not allowed here.
struct ExactDivision {
  std::uint32_t multiplier = 0;
  std::int32_t limit = 0;  // 255·d: larger sums give 255
};

constexpr int kMaxExactDivisor = 2901;
static_assert(255LL * kMaxExactDivisor * kMaxExactDivisor < (1LL << 31));

// d must be 1..kMaxExactDivisor.
constexpr ExactDivision MakeExactDivision(int d) {
  const std::uint64_t one = std::uint64_t{1} << 31;
  return {static_cast<std::uint32_t>(one / static_cast<std::uint64_t>(d) + 1), 255 * d};
}

constexpr std::uint8_t DivideExact(std::int32_t sum, ExactDivision div) {
  const std::int32_t n = sum < 0 ? 0 : (sum > div.limit ? div.limit : sum);
  return static_cast<std::uint8_t>(
      (static_cast<std::uint64_t>(static_cast<std::uint32_t>(n)) * div.multiplier) >> 31);
}

}  // namespace zorel
