#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorel {

// Little-endian reads that never go past the data: a read that does not fit
// gives nullopt and leaves the position where it was.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data, std::size_t pos = 0)
      : data_(data), pos_(pos <= data.size() ? pos : data.size()) {}

  std::size_t Pos() const { return pos_; }
  std::size_t Size() const { return data_.size(); }
  std::size_t Remaining() const { return data_.size() - pos_; }
  bool Has(std::size_t n) const { return n <= Remaining(); }

  // Moves to `pos`; false (and no move) when it lies past the end.
  bool Seek(std::size_t pos) {
    if (pos > data_.size()) return false;
    pos_ = pos;
    return true;
  }
  bool Skip(std::size_t n) {
    if (!Has(n)) return false;
    pos_ += n;
    return true;
  }

  std::optional<std::uint8_t> U8() {
    if (!Has(1)) return std::nullopt;
    return data_[pos_++];
  }
  std::optional<std::uint16_t> U16() {
    if (!Has(2)) return std::nullopt;
    const auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  std::optional<std::uint32_t> U32() {
    if (!Has(4)) return std::nullopt;
    const std::uint32_t v = std::uint32_t{data_[pos_]} | (std::uint32_t{data_[pos_ + 1]} << 8) |
                            (std::uint32_t{data_[pos_ + 2]} << 16) |
                            (std::uint32_t{data_[pos_ + 3]} << 24);
    pos_ += 4;
    return v;
  }
  std::optional<std::int32_t> I32() {
    const auto v = U32();
    if (!v) return std::nullopt;
    return static_cast<std::int32_t>(*v);
  }
  // The next `n` bytes, or an empty span when fewer remain.
  std::optional<std::span<const std::uint8_t>> Take(std::size_t n) {
    if (!Has(n)) return std::nullopt;
    auto s = data_.subspan(pos_, n);
    pos_ += n;
    return s;
  }
  // As many of the next `n` bytes as there are.
  std::span<const std::uint8_t> TakeUpTo(std::size_t n) {
    const std::size_t k = n < Remaining() ? n : Remaining();
    auto s = data_.subspan(pos_, k);
    pos_ += k;
    return s;
  }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_;
};

}  // namespace zorel
