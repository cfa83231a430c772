#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "engine/formats/byte_reader.h"
#include "engine/formats/limits.h"
#include "engine/formats/readers.h"
#include "engine/formats/tga_header.h"

namespace zorel {

namespace {

// 256 entries of R, G, B.
using Palette = std::array<std::uint8_t, 256 * 3>;

// 5-5-5 word: each 5-bit value times 8 (31 gives 248), bit 15 ignored. Used
// for 16-bit pixels and for 15/16-bit map entries alike.
inline void Put555(std::uint16_t v, std::uint8_t* rgb) {
  rgb[0] = static_cast<std::uint8_t>(((v >> 10) & 31) << 3);
  rgb[1] = static_cast<std::uint8_t>(((v >> 5) & 31) << 3);
  rgb[2] = static_cast<std::uint8_t>((v & 31) << 3);
}

// One stored pixel to R, G, B, one struct per kind so that each decode loop
// is compiled for its own depth.
struct Index8Pixel {
  static constexpr std::size_t kBytes = 1;
  const Palette* palette;
  void operator()(const std::uint8_t* s, std::uint8_t* rgb) const {
    std::memcpy(rgb, palette->data() + std::size_t{s[0]} * 3, 3);
  }
};

struct Rgb555Pixel {
  static constexpr std::size_t kBytes = 2;
  void operator()(const std::uint8_t* s, std::uint8_t* rgb) const {
    Put555(static_cast<std::uint16_t>(s[0] | (s[1] << 8)), rgb);
  }
};

// Grey types at 16 bits: grey in the low byte, alpha in the high byte.
struct Grey16Pixel {
  static constexpr std::size_t kBytes = 2;
  void operator()(const std::uint8_t* s, std::uint8_t* rgb) const {
    rgb[0] = rgb[1] = rgb[2] = s[0];
  }
};

// B, G, R and, at 32 bits, an alpha byte nobody uses.
template <std::size_t N>
struct BgrPixel {
  static constexpr std::size_t kBytes = N;
  void operator()(const std::uint8_t* s, std::uint8_t* rgb) const {
    rgb[0] = s[2];
    rgb[1] = s[1];
    rgb[2] = s[0];
  }
};

// Walks the raster in the order the file stores its pixels: first stored row
// at the top or the bottom, each row left to right or right to left.
class PixelCursor {
 public:
  PixelCursor(Raster& raster, bool topDown, bool rightToLeft)
      : raster_(raster),
        width_(raster.Width()),
        height_(raster.Height()),
        topDown_(topDown),
        step_(rightToLeft ? -Raster::kBytesPerPixel : Raster::kBytesPerPixel) {
    StartRow();
  }

  bool Done() const { return row_ == height_; }
  int RowsDone() const { return row_; }
  int Width() const { return width_; }
  int RowLeft() const { return width_ - x_; }
  std::uint8_t* Here() const { return here_; }
  std::ptrdiff_t Step() const { return step_; }

  // Moves on by n <= RowLeft() pixels.
  void Advance(int n) {
    x_ += n;
    here_ += step_ * n;
    if (x_ == width_) {
      x_ = 0;
      ++row_;
      StartRow();
    }
  }

 private:
  void StartRow() {
    if (Done()) return;
    here_ = raster_.Row(topDown_ ? row_ : height_ - 1 - row_);
    if (step_ < 0) here_ += static_cast<std::size_t>(width_ - 1) * Raster::kBytesPerPixel;
  }

  Raster& raster_;
  int width_;
  int height_;
  bool topDown_;
  std::ptrdiff_t step_;
  int row_ = 0;
  int x_ = 0;
  std::uint8_t* here_ = nullptr;
};

// Packets may run on into the next row; whatever runs past the last pixel is cut.
void FillRun(PixelCursor& cursor, const std::uint8_t* rgb, std::size_t count) {
  while (count > 0 && !cursor.Done()) {
    const int n = static_cast<int>(std::min<std::size_t>(count, std::size_t(cursor.RowLeft())));
    std::uint8_t* p = cursor.Here();
    const std::ptrdiff_t step = cursor.Step();
    for (int i = 0; i < n; ++i, p += step) {
      p[0] = rgb[0];
      p[1] = rgb[1];
      p[2] = rgb[2];
    }
    cursor.Advance(n);
    count -= static_cast<std::size_t>(n);
  }
}

// Where the reader is in its data, told to ReadProgress.
struct Progress {
  const std::uint8_t* data;
  const ReadProgress& tell;
  void At(const std::uint8_t* p) const {
    if (tell) tell(static_cast<std::size_t>(p - data));
  }
};

template <class Pixel>
void ConvertPixels(PixelCursor& cursor, const std::uint8_t* src, std::size_t count,
                   const Pixel& pixel, const Progress* progress = nullptr) {
  while (count > 0 && !cursor.Done()) {
    const int n = static_cast<int>(std::min<std::size_t>(count, std::size_t(cursor.RowLeft())));
    std::uint8_t* p = cursor.Here();
    const std::ptrdiff_t step = cursor.Step();
    for (int i = 0; i < n; ++i, p += step, src += Pixel::kBytes) pixel(src, p);
    cursor.Advance(n);
    count -= static_cast<std::size_t>(n);
    if (progress != nullptr) progress->At(src);
  }
}

// Pixels the data does not hold stay black.
template <class Pixel>
void DecodePlain(ByteReader& in, PixelCursor& cursor, std::size_t pixelCount, const Pixel& pixel,
                 const Progress& progress) {
  const std::size_t count = std::min(pixelCount, in.Remaining() / Pixel::kBytes);
  ConvertPixels(cursor, in.TakeUpTo(count * Pixel::kBytes).data(), count, pixel, &progress);
}

template <class Pixel>
void DecodeRunLength(ByteReader& in, PixelCursor& cursor, const Pixel& pixel) {
  while (!cursor.Done()) {
    const auto head = in.U8();
    if (!head) return;
    const std::size_t count = (*head & 127u) + 1u;
    if (*head & 128u) {
      const auto value = in.Take(Pixel::kBytes);
      if (!value) return;
      std::uint8_t rgb[3];
      pixel(value->data(), rgb);
      FillRun(cursor, rgb, count);
    } else {
      const std::size_t have = std::min(count, in.Remaining() / Pixel::kBytes);
      ConvertPixels(cursor, in.TakeUpTo(have * Pixel::kBytes).data(), have, pixel);
      if (have < count) return;
    }
  }
}

template <class Pixel>
void Decode(const TgaHeader& h, ByteReader& in, PixelCursor& cursor, const Pixel& pixel,
            const Progress& progress) {
  if (h.RunLength()) {
    DecodeRunLength(in, cursor, pixel);
  } else {
    DecodePlain(in, cursor, std::size_t{h.width} * h.height, pixel, progress);
  }
}

// 1-bit rows: (width + 7) / 8 bytes, most significant bit leftmost, 0 black,
// 1 white; a colour map never recolours them.
void DecodeBits(ByteReader& in, PixelCursor& cursor) {
  const int width = cursor.Width();
  const std::size_t rowBytes = (static_cast<std::size_t>(width) + 7) / 8;
  while (!cursor.Done()) {
    const std::span<const std::uint8_t> bytes = in.TakeUpTo(rowBytes);
    const int n = static_cast<int>(std::min<std::size_t>(std::size_t(width), bytes.size() * 8));
    std::uint8_t* p = cursor.Here();
    const std::ptrdiff_t step = cursor.Step();
    for (int i = 0; i < n; ++i, p += step) {
      const bool white = (bytes[std::size_t(i) >> 3] >> (7 - (i & 7))) & 1;
      std::memset(p, white ? 255 : 0, 3);
    }
    if (bytes.size() < rowBytes) return;
    cursor.Advance(width);
  }
}

// Reads (or steps over) the colour map, which follows the image ID when the
// map type is 1, also for pictures that never look at it.
Palette ReadPalette(const TgaHeader& h, ByteReader& in) {
  Palette pal{};
  if (!h.HasMap()) {
    // Without a map an 8-bit picture is grey; other depths use no palette.
    for (std::size_t i = 0; i < 256; ++i) {
      pal[i * 3] = pal[i * 3 + 1] = pal[i * 3 + 2] = static_cast<std::uint8_t>(i);
    }
    return pal;
  }
  // A 3-3-2 colour cube under the map's entries.
  for (std::size_t i = 0; i < 256; ++i) {
    pal[i * 3] = static_cast<std::uint8_t>((i / 32) * 32 + 28);
    pal[i * 3 + 1] = static_cast<std::uint8_t>(((i / 4) % 8) * 32 + 28);
    pal[i * 3 + 2] = static_cast<std::uint8_t>((i % 4) * 64 + 60);
  }
  if (h.mapLength == 0) return pal;
  const std::size_t entryBytes = h.MapEntryBytes();
  const std::span<const std::uint8_t> map = in.TakeUpTo(h.mapLength * entryBytes);
  const std::size_t entries = map.size() / entryBytes;
  for (std::size_t k = 0; k < entries; ++k) {
    // Entries that land past position 255 are read and dropped.
    const std::size_t pos = std::size_t{h.mapFirst} + k;
    if (pos >= 256) break;
    const std::uint8_t* e = map.data() + k * entryBytes;
    std::uint8_t* rgb = pal.data() + pos * 3;
    if (entryBytes == 2) {
      Put555(static_cast<std::uint16_t>(e[0] | (e[1] << 8)), rgb);
    } else {
      BgrPixel<3>{}(e, rgb);
    }
  }
  return pal;
}

}  // namespace

LoadStatus ReadTga(std::span<const std::uint8_t> data, Raster& out, const ReadProgress& tell) {
  const std::optional<TgaHeader> header = ParseTgaHeader(data);
  if (!header) return LoadStatus::Rejected(LoadProblem::kMalformed, "file ends inside its header");
  const TgaHeader& h = *header;
  if (std::string why = TgaHeaderRefusal(h); !why.empty()) {
    return LoadStatus::Rejected(LoadProblem::kNotSupported, std::move(why));
  }
  if (h.width == 0 || h.height == 0) {
    return LoadStatus::Rejected(LoadProblem::kMalformed, "width or height 0");
  }
  if (PictureTooLarge(h.width, h.height)) return TooLargeStatus(h.width, h.height);

  ByteReader in(data, kTgaHeaderSize);
  in.TakeUpTo(h.idLength);
  const Palette palette = ReadPalette(h, in);

  // Pixels the file does not hold stay black, whatever palette entry 0 is.
  out.Reset(h.width, h.height, h.depth == 32 ? 32 : 24);
  PixelCursor cursor(out, h.TopDown(), h.RightToLeft());
  const Progress progress{data.data(), tell};
  switch (h.depth) {
    case 1:
      DecodeBits(in, cursor);
      break;
    case 8:
      Decode(h, in, cursor, Index8Pixel{&palette}, progress);
      break;
    case 16:
      if (h.Grey()) {
        Decode(h, in, cursor, Grey16Pixel{}, progress);
      } else {
        Decode(h, in, cursor, Rgb555Pixel{}, progress);
      }
      break;
    case 24:
      Decode(h, in, cursor, BgrPixel<3>{}, progress);
      break;
    default:
      Decode(h, in, cursor, BgrPixel<4>{}, progress);
      break;
  }
  if (!cursor.Done()) {
    return PartialPicture(cursor.RowsDone(), h.height, h.TopDown());
  }
  return LoadStatus::Picture();
}

LoadStatus ReadTga(std::span<const std::uint8_t> data, Raster& out) {
  return ReadTga(data, out, ReadProgress{});
}

}  // namespace zorel
