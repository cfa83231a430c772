/*
 * Turns the headers of a BMP into a BmpHeader whose positions count from the file's first byte,
 * and reads the colour table those positions point to. ReadBmpHeader checks in steps, each making
 * the next safe to read: signature, fixed fields, length of the info header, then its fields.
 * Locate runs last, as it needs the compression and bit count already accepted. ReadBmpPalette
 * expects a header that ReadBmpHeader has filled.
 */
#include "engine/formats/bmp_header.h"

#include <string>

#include "engine/formats/byte_reader.h"

namespace zorel {

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
// 16 bytes just reach the end of the bit count (offset 14, 2 bytes), so width, height and bits are
// present in every header accepted.
constexpr std::uint32_t kShortestInfoHeader = 16;
constexpr std::uint32_t kMasksInHeader = 52;  // headers this long carry the masks at 40-51

LoadStatus NotSupported(std::string why) {
  return LoadStatus::Rejected(LoadProblem::kNotSupported, std::move(why));
}

// A little-endian field of the info header, by its offset inside it. A field
// that the header's end cuts off, wholly or in part, reads as 0: the short
// OS/2 forms simply end early. The caller has checked that the file holds
// the whole header.
std::uint32_t InfoField(std::span<const std::uint8_t> data, std::uint32_t headerSize,
                        std::uint32_t offset, std::uint32_t length) {
  // An 18-byte header cuts the compression field (16 to 20) in half, so it reads as 0, which is
  // kBmpRgb.
  if (std::uint64_t{offset} + length > headerSize) return 0;
  std::uint32_t v = 0;
  for (std::uint32_t i = 0; i < length; ++i) {
    v |= std::uint32_t{data[kFileHeaderSize + offset + i]} << (8 * i);
  }
  return v;
}

// Refusing 0 here matters later: DecodeRows divides by the bit count.
bool KnownBitCount(int bits) {
  switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      return true;
    default:
      return false;
  }
}

// Needs topDown and bits settled by ReadInfoFields. The 12-byte header has no compression field,
// so it stays at kBmpRgb and passes.
LoadStatus CheckCompression(const BmpHeader& h) {
  const std::string at = " at " + std::to_string(h.bits) + " bits";
  switch (h.compression) {
    case kBmpRgb:
      return LoadStatus::Picture();
    case kBmpRle8:
    case kBmpRle4:
      if (h.bits != (h.compression == kBmpRle8 ? 8 : 4)) {
        return NotSupported("run-length compression" + at + " not supported");
      }
      if (h.topDown) return NotSupported("run-length data with rows top-down not supported");
      return LoadStatus::Picture();
    case kBmpBitFields:
      if (h.bits != 16 && h.bits != 32) return NotSupported("bit fields" + at + " not supported");
      return LoadStatus::Picture();
    default:
      return NotSupported("compression " + std::to_string(h.compression) + " not supported");
  }
}

// A mask that the end of the file cuts off counts as 0.
std::uint32_t MaskAt(std::span<const std::uint8_t> data, std::uint64_t pos) {
  ByteReader r(data);
  // Compared in 64 bits before the cast, since size_t may be narrower than the position.
  if (pos > data.size() || !r.Seek(static_cast<std::size_t>(pos))) return 0;
  return r.U32().value_or(0);
}

// Width, height, bit count, compression, image size and colours used, from
// the old 12-byte header or from the usual layout.
void ReadInfoFields(std::span<const std::uint8_t> data, BmpHeader& h, std::uint32_t& colorsUsed) {
  const auto field = [&](std::uint32_t offset, std::uint32_t length) {
    return InfoField(data, h.headerSize, offset, length);
  };
  if (h.headerSize == kCoreHeaderSize) {
    // These two are unsigned 16-bit values here, so a 12-byte header never gives a top-down
    // picture.
    h.width = field(4, 2);
    h.height = field(6, 2);
    h.bits = static_cast<int>(field(10, 2));
    h.entrySize = 3;
  } else {
    // The cast restores the sign: 0xFFFFFFC0 becomes -64, which as a height means 64 rows stored
    // top-down.
    h.width = static_cast<std::int32_t>(field(4, 4));
    h.height = static_cast<std::int32_t>(field(8, 4));
    h.bits = static_cast<int>(field(14, 2));
    h.compression = field(16, 4);
    h.imageSize = field(20, 4);
    colorsUsed = field(32, 4);
    if (h.height < 0) {
      h.topDown = true;
      // Height is 64 bits wide, so negating even -2147483648 does not overflow.
      h.height = -h.height;
    }
  }
}

// Where the masks, the colour table and the pixels stand.
void Locate(std::span<const std::uint8_t> data, std::uint32_t colorsUsed, std::uint32_t pixelOffset,
            BmpHeader& h) {
  h.tableStart = kFileHeaderSize + std::uint64_t{h.headerSize};
  if (h.compression == kBmpBitFields) {
    // Short headers have the masks after them, before the colour table.
    std::uint64_t maskStart = kFileHeaderSize + 40;
    // With a 40-byte header the masks stand at 54 and the table moves to 66; with 52 bytes or more
    // the masks are also at 54, but inside the header, and the table stays right after it.
    if (h.headerSize < kMasksInHeader) {
      maskStart = h.tableStart;
      h.tableStart += 12;
    }
    for (std::size_t i = 0; i < 3; ++i) h.masks[i] = MaskAt(data, maskStart + 4 * i);
  }

  // An impossible count is treated as unstated: 300 colours at 4 bits gives the full 16 entries,
  // at 24 bits none.
  if (colorsUsed > 256) colorsUsed = 0;
  h.tableEntries = colorsUsed;
  if (h.tableEntries == 0 && h.bits <= 8) h.tableEntries = std::uint64_t{1} << h.bits;

  // An offset of 0 means the pixels follow the table: a 40-byte header at 8 bits with 256 entries
  // of 4 bytes gives 54 + 1024 = 1078.
  h.pixelStart = pixelOffset != 0
                     ? pixelOffset
                     : h.tableStart + h.tableEntries * static_cast<unsigned>(h.entrySize);
}

}  // namespace

LoadStatus ReadBmpHeader(std::span<const std::uint8_t> data, BmpHeader& header) {
  ByteReader r(data);
  const auto b = r.U8();
  const auto m = r.U8();
  if (!b || !m || *b != 'B' || *m != 'M') {
    return NotSupported("not a BMP file (no \"BM\" signature)");
  }
  // 18 bytes cover the signature and the four 4-byte fields after it, so the reads below can be
  // dereferenced unchecked.
  if (data.size() < kFileHeaderSize + 4) {
    return LoadStatus::Rejected(LoadProblem::kMalformed, "file ends inside its header");
  }
  BmpHeader h;
  h.fileSize = *r.U32();
  r.Skip(4);
  const std::uint32_t pixelOffset = *r.U32();
  h.headerSize = *r.U32();
  if (h.headerSize < kCoreHeaderSize ||
      (h.headerSize > kCoreHeaderSize && h.headerSize < kShortestInfoHeader)) {
    return NotSupported("info header size " + std::to_string(h.headerSize) + " not supported");
  }
  // InfoField indexes the data without a check of its own and relies on this one.
  if (kFileHeaderSize + std::uint64_t{h.headerSize} > data.size()) {
    return LoadStatus::Rejected(LoadProblem::kMalformed, "file ends inside its header");
  }

  std::uint32_t colorsUsed = 0;
  ReadInfoFields(data, h, colorsUsed);
  if (!KnownBitCount(h.bits)) {
    return NotSupported("bit count " + std::to_string(h.bits) + " not supported");
  }
  if (LoadStatus s = CheckCompression(h); !s.Ok()) return s;
  if (h.width < 0) return LoadStatus::Rejected(LoadProblem::kMalformed, "negative width");

  Locate(data, colorsUsed, pixelOffset, h);
  // Assigned only on success; a rejected file leaves the caller's header as it was.
  header = h;
  return LoadStatus::Picture();
}

BmpPalette ReadBmpPalette(std::span<const std::uint8_t> data, const BmpHeader& header) {
  BmpPalette palette{};
  const std::uint64_t entries = header.tableEntries < 256 ? header.tableEntries : 256;
  const auto size = static_cast<unsigned>(header.entrySize);
  for (std::uint64_t i = 0; i < entries; ++i) {
    const std::uint64_t pos = header.tableStart + i * size;
    // Three bytes are enough, as the fourth of a 4-byte entry is not used. Later entries lie
    // further on, so the first one cut off ends the loop.
    if (pos + 3 > data.size()) break;
    const std::uint8_t* p = data.data() + pos;
    palette[static_cast<std::size_t>(i)] = {p[2], p[1], p[0]};
  }
  return palette;
}

}  // namespace zorel
