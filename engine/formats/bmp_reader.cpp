/*
 * Decodes a BMP held in memory into a Raster of R, G, B pixels. ReadBmp takes the checked header,
 * refuses empty and oversized pictures, copies the colour table, and then hands the pixels to the
 * run-length decoder or to DecodeRows, which picks a row routine by bit count. Both give back the
 * number of whole rows, and that number decides between a full and a partial picture.
 */
#include <algorithm>
#include <array>

#include "engine/formats/bit_fields.h"
#include "engine/formats/bmp_header.h"
#include "engine/formats/bmp_rle.h"
#include "engine/formats/limits.h"
#include "engine/formats/readers.h"

namespace zorel {

namespace {

using Channels = std::array<BitField, 3>;  // red, green, blue

// Packed indices, most significant bits first.
template <int kBits>
void IndexRow(const std::uint8_t* src, int count, const BmpPalette& palette, std::uint8_t* dst) {
  constexpr int kPerByte = 8 / kBits;
  constexpr unsigned kMask = (1u << kBits) - 1;
  for (int x = 0; x < count; ++x, dst += Raster::kBytesPerPixel) {
    // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
    // The mask keeps the index below 256, so the palette needs no bounds check.
    const int shift = 8 - kBits * (x % kPerByte + 1);
    const auto& c = palette[(src[x / kPerByte] >> shift) & kMask];
    dst[0] = c[0];
    dst[1] = c[1];
    dst[2] = c[2];
  }
}

// Bytes blue, green, red, then kBytes - 3 bytes that carry nothing for us.
template <int kBytes>
void BgrRow(const std::uint8_t* src, int count, std::uint8_t* dst) {
  for (int x = 0; x < count; ++x, src += kBytes, dst += Raster::kBytesPerPixel) {
    dst[0] = src[2];
    dst[1] = src[1];
    dst[2] = src[0];
  }
}

// The pixel is put together byte by byte, low byte first, so neither the host's byte order nor the
// alignment of src matters.
template <int kBytes>
void MaskedRow(const std::uint8_t* src, int count, const Channels& channels, std::uint8_t* dst) {
  for (int x = 0; x < count; ++x, src += kBytes, dst += Raster::kBytesPerPixel) {
    std::uint32_t pixel = std::uint32_t{src[0]} | (std::uint32_t{src[1]} << 8);
    if constexpr (kBytes == 4) {
      pixel |= (std::uint32_t{src[2]} << 16) | (std::uint32_t{src[3]} << 24);
    }
    dst[0] = channels[0].Extract(pixel);
    dst[1] = channels[1].Extract(pixel);
    dst[2] = channels[2].Extract(pixel);
  }
}

Channels ChannelsFor(const BmpHeader& h) {
  if (h.compression == kBmpBitFields) {
    return {MakeBitField(h.masks[0]), MakeBitField(h.masks[1]), MakeBitField(h.masks[2])};
  }
  // Full red, 0x7C00, is 31 after the shift and comes out as 248, not 255, because Extract only
  // shifts.
  return {MakeBitField(0x7C00), MakeBitField(0x03E0), MakeBitField(0x001F)};  // 5-5-5
}

// Uncompressed rows, each padded to 4 bytes. Pixels the file does not hold
// stay black, whatever the colour table says. Gives the number of whole rows
// the file holds.
int DecodeRows(std::span<const std::uint8_t> data, const BmpHeader& h, const BmpPalette& palette,
               Raster& out, const ReadProgress& progress) {
  const auto bits = static_cast<std::uint64_t>(h.bits);
  // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words
  // or 16 bytes, the last one padding.
  const std::uint64_t stride = (static_cast<std::uint64_t>(h.width) * bits + 31) / 32 * 4;
  const Channels channels = ChannelsFor(h);
  // Uncompressed 32-bit pixels are plain B, G, R and a spare byte, so the 5-5-5 channels made
  // above go unused for them.
  const bool masked = h.bits == 16 || (h.bits == 32 && h.compression == kBmpBitFields);
  int whole = 0;
  for (std::int64_t row = 0; row < h.height; ++row) {
    const std::uint64_t start = h.pixelStart + static_cast<std::uint64_t>(row) * stride;
    if (start >= data.size()) break;
    const std::uint64_t held = std::min(stride, data.size() - start);
    // Padding can hold more pixels than the row has, hence the width as upper bound. In a row cut
    // short only complete pixels count: 7 bytes at 24 bits give 2. A row that lacks nothing but
    // padding is still whole.
    const int count =
        static_cast<int>(std::min(static_cast<std::uint64_t>(h.width), held * 8 / bits));
    const std::uint8_t* src = data.data() + start;
    // Bottom-up files store the last row first: with 64 rows, stored row 0 goes to raster row 63.
    std::uint8_t* dst = out.Row(static_cast<int>(h.topDown ? row : h.height - 1 - row));
    switch (h.bits) {
      case 1:
        IndexRow<1>(src, count, palette, dst);
        break;
      case 2:
        IndexRow<2>(src, count, palette, dst);
        break;
      case 4:
        IndexRow<4>(src, count, palette, dst);
        break;
      case 8:
        IndexRow<8>(src, count, palette, dst);
        break;
      case 16:
        MaskedRow<2>(src, count, channels, dst);
        break;
      case 24:
        BgrRow<3>(src, count, dst);
        break;
      default:
        if (masked) {
          MaskedRow<4>(src, count, channels, dst);
        } else {
          BgrRow<4>(src, count, dst);
        }
        break;
    }
    // Rows are read in file order and the palette is a copy, so nothing before this point is
    // needed again.
    if (progress) progress(static_cast<std::size_t>(start + held));
    // A cut row keeps the pixels it got but is not counted as whole, and nothing can follow it.
    if (count < static_cast<int>(h.width)) break;
    ++whole;
  }
  return whole;
}

// The run-length data runs to the file size the file header states (or, when
// that is 0, for the image size), and never past the bytes we have.
std::span<const std::uint8_t> RleData(std::span<const std::uint8_t> data, const BmpHeader& h) {
  const std::uint64_t end = h.fileSize != 0 ? h.fileSize : h.pixelStart + h.imageSize;
  const std::uint64_t stop = std::min<std::uint64_t>(end, data.size());
  // Also keeps the subtraction below from wrapping when the pixels start at or past the end.
  if (h.pixelStart >= stop) return {};
  return data.subspan(static_cast<std::size_t>(h.pixelStart),
                      static_cast<std::size_t>(stop - h.pixelStart));
}

}  // namespace

LoadStatus ReadBmp(std::span<const std::uint8_t> data, Raster& out, const ReadProgress& progress) {
  BmpHeader h;
  if (LoadStatus s = ReadBmpHeader(data, h); !s.Ok()) return s;
  if (h.width == 0 || h.height == 0) {
    return LoadStatus::Rejected(LoadProblem::kMalformed, "width or height is 0");
  }
  // Comes before the raster is built and before width and height are narrowed to int.
  if (PictureTooLarge(h.width, h.height)) return TooLargeStatus(h.width, h.height);

  // Has to precede DecodeRows, whose progress calls allow the owner to let go of the table's
  // bytes.
  const BmpPalette palette = ReadBmpPalette(data, h);
  Raster picture(static_cast<int>(h.width), static_cast<int>(h.height), h.bits == 32 ? 32 : 24);
  const int height = static_cast<int>(h.height);
  int rows = 0;
  // Tells PartialPicture at which end the decoded rows lie: a bottom-up file that ends early lacks
  // its top rows.
  bool fromTop = h.topDown;
  if (h.compression == kBmpRle8 || h.compression == kBmpRle4) {
    rows = DecodeBmpRle(RleData(data, h), h.bits, palette, picture);
    fromTop = false;
  } else {
    rows = DecodeRows(data, h, palette, picture, progress);
  }
  // The picture is handed over even when rows are missing; only a rejected file leaves out
  // untouched.
  out = std::move(picture);
  if (rows < height) return PartialPicture(rows, height, fromTop);
  return LoadStatus::Picture();
}

// An empty ReadProgress tests as false, so DecodeRows reports nothing.
LoadStatus ReadBmp(std::span<const std::uint8_t> data, Raster& out) {
  return ReadBmp(data, out, ReadProgress{});
}

}  // namespace zorel
