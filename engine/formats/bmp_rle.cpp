#include "engine/formats/bmp_rle.h"

#include <algorithm>

#include "engine/formats/byte_reader.h"

namespace zorel {

namespace {

// The write position of an RLE stream. `y` counts stored rows, bottom first.
class RleCursor {
 public:
  RleCursor(const BmpPalette& palette, Raster& out)
      : palette_(palette), out_(out), width_(out.Width()), height_(out.Height()) {}

  bool Inside() const { return y_ < height_; }
  // Stored rows the data ran through to their end.
  int RowsDone() const { return y_ + (x_ == width_ ? 1 : 0); }

  // `count` pixels alternating between the indices `a` and `b` (RLE8 passes
  // the same index twice), clipped at the row end. The cursor stops at the
  // row end: what a run loses there is dropped, never wrapped.
  void Run(std::uint8_t a, std::uint8_t b, int count) {
    const int n = std::min(count, width_ - x_);
    std::uint8_t* p = out_.Row(height_ - 1 - y_) + x_ * Raster::kBytesPerPixel;
    for (int i = 0; i < n; ++i, p += Raster::kBytesPerPixel) {
      const auto& c = palette_[(i & 1) == 0 ? a : b];
      p[0] = c[0];
      p[1] = c[1];
      p[2] = c[2];
    }
    x_ += n;
  }
  void Put(std::uint8_t index) { Run(index, index, 1); }

  void EndOfRow() {
    x_ = 0;
    ++y_;
  }
  // False when the move leaves the picture. x == width stays inside: the rest
  // of that row is clipped.
  bool Move(int dx, int dy) {
    x_ += dx;
    y_ += dy;
    return x_ <= width_ && y_ < height_;
  }

 private:
  const BmpPalette& palette_;
  Raster& out_;
  const int width_;
  const int height_;
  int x_ = 0;
  int y_ = 0;
};

// An absolute run of `count` indices, padded to a 16-bit boundary. False when
// the data ends inside it.
bool AbsoluteRun(ByteReader& r, int bits, int count, RleCursor& cursor) {
  const std::size_t bytes = bits == 8 ? std::size_t(count) : std::size_t(count + 1) / 2;
  const std::span<const std::uint8_t> run = r.TakeUpTo(bytes);
  if (bits == 8) {
    for (const std::uint8_t index : run) cursor.Put(index);
  } else {
    int left = count;
    for (const std::uint8_t pair : run) {
      cursor.Run(static_cast<std::uint8_t>(pair >> 4), pair & 0x0F, std::min(left, 2));
      left -= 2;
    }
  }
  if (run.size() < bytes) return false;
  if (bytes % 2 != 0) r.Skip(1);
  return true;
}

}  // namespace

int DecodeBmpRle(std::span<const std::uint8_t> rle, int bits, const BmpPalette& palette,
                 Raster& out) {
  const auto& background = palette[0];
  out.FillRect(0, 0, out.Width(), out.Height(),
               MakeColor(background[0], background[1], background[2]));

  RleCursor cursor(palette, out);
  ByteReader r(rle);
  while (cursor.Inside()) {
    const auto count = r.U8();
    const auto value = r.U8();
    if (!count || !value) return cursor.RowsDone();
    if (*count > 0) {
      if (bits == 8) {
        cursor.Run(*value, *value, *count);
      } else {
        cursor.Run(static_cast<std::uint8_t>(*value >> 4), *value & 0x0F, *count);
      }
      continue;
    }
    switch (*value) {
      case 0:
        cursor.EndOfRow();
        break;
      case 1:
        return out.Height();
      case 2: {
        const auto dx = r.U8();
        const auto dy = r.U8();
        if (!dx || !dy) return cursor.RowsDone();
        if (!cursor.Move(*dx, *dy)) return out.Height();
        break;
      }
      default:
        if (!AbsoluteRun(r, bits, *value, cursor)) return cursor.RowsDone();
        break;
    }
  }
  return out.Height();
}

}  // namespace zorel
