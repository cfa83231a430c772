/*
 * Unpacks the fixed TGA header and judges whether its type, depth and map can be decoded; ReadTga
 * calls the two in that order and checks the size itself.
 */
#include "engine/formats/tga_header.h"

#include "engine/formats/byte_reader.h"

namespace zorel {

std::optional<TgaHeader> ParseTgaHeader(std::span<const std::uint8_t> data) {
  if (data.size() < kTgaHeaderSize) return std::nullopt;
  ByteReader in(data);
  // The size check above makes every read below succeed.
  TgaHeader h;
  h.idLength = *in.U8();
  h.mapType = *in.U8();
  h.imageType = *in.U8();
  h.mapFirst = *in.U16();
  h.mapLength = *in.U16();
  h.mapEntryBits = *in.U8();
  h.xOrigin = *in.U16();
  h.yOrigin = *in.U16();
  h.width = *in.U16();
  h.height = *in.U16();
  h.depth = *in.U8();
  h.descriptor = *in.U8();
  return h;
}

std::string TgaHeaderRefusal(const TgaHeader& h) {
  switch (h.imageType) {
    case 1:
    case 2:
    case 3:
    case 9:
    case 10:
    case 11:
      break;
    default:
      return "image type " + std::to_string(h.imageType) + " not read";
  }
  switch (h.depth) {
    case 1:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return "pixel depth " + std::to_string(h.depth) + " not read";
  }
  // ReadTga sends depth 1 to DecodeBits, which knows only packed rows and would take packet heads
  // for pixels.
  if (h.depth == 1 && h.RunLength()) return "run-length 1-bit pictures not read";
  // The entry size counts only when map entries follow. Refusing 0 here also keeps ReadPalette
  // from dividing by an entry size of 0 bytes.
  if (h.HasMap() && h.mapLength > 0) {
    switch (h.mapEntryBits) {
      case 15:
      case 16:
      case 24:
      case 32:
        break;
      default:
        return "colour-map entry size " + std::to_string(h.mapEntryBits) + " not read";
    }
  }
  return {};
}

}  // namespace zorel
