/*
 * Computes an MD5 digest in one call over bytes held in memory. Whole 64-byte blocks are hashed
 * where they lie; the bytes left over are copied out, padded and hashed after them. Both passes go
 * through one lambda that updates four running words, which are then printed as hex.
 */
#include "support/md5.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace zorel::testing {

namespace {
constexpr std::array<std::uint32_t, 64> kShift = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21};

std::uint32_t Rotl(std::uint32_t x, std::uint32_t c) {
  // c must be 1 to 31, as a shift by 32 is undefined; kShift holds 4 to 23.
  return (x << c) | (x >> (32 - c));
}

std::array<std::uint32_t, 64> Constants() {
  std::array<std::uint32_t, 64> k{};
  for (int i = 0; i < 64; ++i) {
    // The sine takes radians and stays below 1 in size, so the product fits 32 bits: i = 0 gives
    // 0xd76aa478.
    k[static_cast<std::size_t>(i)] =
        static_cast<std::uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
  }
  return k;
}
}  // namespace

std::string Md5Hex(std::span<const std::uint8_t> data) {
  static const std::array<std::uint32_t, 64> kK = Constants();
  std::uint32_t a0 = 0x67452301, b0 = 0xefcdab89, c0 = 0x98badcfe, d0 = 0x10325476;

  std::vector<std::uint8_t> tail(data.size() % 64);
  const std::size_t whole = data.size() - tail.size();
  std::copy(data.begin() + static_cast<std::ptrdiff_t>(whole), data.end(), tail.begin());
  // The 0x80 byte goes in even when no bytes are left over. Padding to 56 leaves room for the 8
  // length bytes: 60 left-over bytes grow to 120, then 128, which is two blocks.
  tail.push_back(0x80);
  while (tail.size() % 64 != 56) tail.push_back(0);
  const std::uint64_t bits = static_cast<std::uint64_t>(data.size()) * 8;
  for (int i = 0; i < 8; ++i) tail.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));

  auto block = [&](const std::uint8_t* p) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
      m[i] = std::uint32_t{p[4 * i]} | (std::uint32_t{p[4 * i + 1]} << 8) |
             (std::uint32_t{p[4 * i + 2]} << 16) | (std::uint32_t{p[4 * i + 3]} << 24);
    }
    std::uint32_t a = a0, b = b0, c = c0, d = d0;
    for (std::uint32_t i = 0; i < 64; ++i) {
      std::uint32_t f;
      std::uint32_t g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      // f takes in the old a, so this must come before the four words move along.
      f = f + a + kK[i] + m[g];
      a = d;
      d = c;
      c = b;
      b = b + Rotl(f, kShift[i]);
    }
    a0 += a;
    b0 += b;
    c0 += c;
    d0 += d;
  };
  for (std::size_t off = 0; off < whole; off += 64) block(data.data() + off);
  for (std::size_t off = 0; off < tail.size(); off += 64) block(tail.data() + off);

  std::string hex;
  for (std::uint32_t v : {a0, b0, c0, d0}) {
    for (int i = 0; i < 4; ++i) {
      char buf[3];
      // Low byte first: 0x67452301 would print as 01234567.
      std::snprintf(buf, sizeof buf, "%02x", (v >> (8 * i)) & 0xFF);
      hex += buf;
    }
  }
  return hex;
}

}  // namespace zorel::testing
