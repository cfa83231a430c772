#include <cstdint>
#include <string>

#include "engine/formats/tga_writer.h"

namespace zorel {

namespace {

// Code points of the bytes 0x80-0x9F; 0 where Windows-1252 has no character.
constexpr char32_t kHighTable[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char ToByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (unsigned i = 0; i < 32; ++i) {
    if (kHighTable[i] != 0 && kHighTable[i] == c) return static_cast<char>(0x80 + i);
  }
  return '?';
}

constexpr char32_t kMalformed = 0xFFFD;

// Bytes in the sequence that `lead` starts; 0 when no sequence starts so.
std::size_t SequenceLength(std::uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

// Decodes the character at `pos` and moves past it; a malformed sequence
// gives U+FFFD and moves past its first byte only.
char32_t NextCodePoint(const std::string& s, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const std::size_t length = SequenceLength(byte(pos));
  if (length == 0 || length > s.size() - pos) {
    ++pos;
    return kMalformed;
  }
  // Shortest code point each length may carry; anything less is overlong.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = byte(pos) & (length == 1 ? 0x7Fu : 0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return kMalformed;
    }
    c = (c << 6) | (byte(pos + i) & 0x3Fu);
  }
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++pos;
    return kMalformed;
  }
  pos += length;
  return c;
}

}  // namespace

std::string ToWindows1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) out.push_back(ToByte(NextCodePoint(utf8, pos)));
  return out;
}

}  // namespace zorel
