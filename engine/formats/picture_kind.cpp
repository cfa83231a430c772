#include "engine/formats/picture_kind.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace zorel {

namespace {

constexpr std::size_t kTgaHeaderSize = 18;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";

bool StartsWith(const FileEnds& ends, const char* magic, std::size_t length) {
  return ends.headSize >= length && std::memcmp(ends.head.data(), magic, length) == 0;
}

std::uint32_t Le32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// "BM" and an info header of a size some BMP version has: a text that starts
// with "BM" is no BMP.
bool PlausibleBmpHeader(const FileEnds& ends) {
  if (!StartsWith(ends, "BM", 2) || ends.headSize < 18) return false;
  const std::uint32_t infoSize = Le32(&ends.head[14]);
  return infoSize >= 12 && infoSize <= 124;
}

// The header of an uncompressed or run-length TGA with sane fields.
bool PlausibleTgaHeader(const FileEnds& ends) {
  if (ends.headSize < kTgaHeaderSize) return false;
  const auto& h = ends.head;
  const std::uint8_t mapType = h[1], type = h[2], depth = h[16];
  const bool mapped = type == 1 || type == 9;
  const bool known = mapped || type == 2 || type == 3 || type == 10 || type == 11;
  const bool sizeSet = (h[12] | h[13]) != 0 && (h[14] | h[15]) != 0;
  const bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  return known && (mapType == 1) == mapped && mapType <= 1 && sizeSet && depthOk;
}

const char* FormatName(ImageFormat format) {
  switch (format) {
    case ImageFormat::kTga:
      return "TGA";
    case ImageFormat::kBmp:
      return "BMP";
    case ImageFormat::kPng:
      return "PNG";
    case ImageFormat::kJpeg:
      return "JPEG";
    case ImageFormat::kNone:
      break;
  }
  return "";
}

}  // namespace

FileEnds EndsOf(std::span<const std::uint8_t> bytes) {
  FileEnds ends;
  ends.headSize = std::min(bytes.size(), FileEnds::kHeadSize);
  std::copy_n(bytes.begin(), ends.headSize, ends.head.begin());
  ends.hasTail = bytes.size() >= kTgaHeaderSize + FileEnds::kTailSize;
  if (ends.hasTail) {
    const auto tail = bytes.last(FileEnds::kTailSize);
    std::copy(tail.begin(), tail.end(), ends.tail.begin());
  }
  return ends;
}

std::string PictureKindOf(const FileEnds& ends) {
  if (StartsWith(ends, "\x89PNG\r\n\x1a\n", 8)) return "PNG";
  if (StartsWith(ends, "\xFF\xD8\xFF", 3)) return "JPEG";
  if (StartsWith(ends, "GIF8", 4)) return "GIF";
  if (StartsWith(ends, "II*\0", 4) || StartsWith(ends, "MM\0*", 4)) return "TIFF";
  if (StartsWith(ends, "RIFF", 4) && ends.headSize >= 12 &&
      std::memcmp(&ends.head[8], "WEBP", 4) == 0) {
    return "WebP";
  }
  if (PlausibleBmpHeader(ends)) return "BMP";
  if (ends.hasTail && std::memcmp(&ends.tail[8], kFooterSignature, sizeof kFooterSignature) == 0) {
    return "TGA";
  }
  return PlausibleTgaHeader(ends) ? "TGA" : "";
}

std::string LooksLikeNote(const FileEnds& ends, ImageFormat expected) {
  const std::string kind = PictureKindOf(ends);
  if (kind.empty() || kind == FormatName(expected)) return {};
  return "; the file looks like a " + kind + " picture";
}

}  // namespace zorel
