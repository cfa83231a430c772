/*
 * Guesses a picture's format from its bytes, for use in messages. PictureKindOf reads the first 32
 * bytes and tries the magic numbers, then the TGA footer at the end of the file, and last the
 * plausibility of a TGA header, the weakest evidence. LooksLikeNote compares that guess with the
 * format the caller expected.
 */
#include "imagefiles/picture_kind.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace zorel {

namespace {

constexpr std::size_t kHeadSize = 18;
constexpr std::size_t kFooterSize = 26;
constexpr char kFooterSignature[] = "TRUEVISION-XFILE.";

// The length is passed in because some magic numbers contain a zero byte, where strlen would stop
// early.
bool StartsWith(const std::array<std::uint8_t, 32>& head, std::size_t got, const char* magic,
                std::size_t length) {
  return got >= length && std::memcmp(head.data(), magic, length) == 0;
}

// The header of an uncompressed or run-length TGA with sane fields.
bool PlausibleTgaHeader(const std::array<std::uint8_t, 32>& h, std::size_t got) {
  if (got < kHeadSize) return false;
  const std::uint8_t mapType = h[1], type = h[2], depth = h[16];
  const bool mapped = type == 1 || type == 9;
  const bool known = mapped || type == 2 || type == 3 || type == 10 || type == 11;
  const bool sizeSet = (h[12] | h[13]) != 0 && (h[14] | h[15]) != 0;
  const bool depthOk = depth == 8 || depth == 15 || depth == 16 || depth == 24 || depth == 32;
  // Types 1 and 9 need a colour map and the others must have none. The separate limit on mapType
  // catches a value such as 2, which the comparison alone would accept for an unmapped type.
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

std::string PictureKindOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::array<std::uint8_t, 32> head{};
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  if (StartsWith(head, got, "\x89PNG\r\n\x1a\n", 8)) return "PNG";
  if (StartsWith(head, got, "\xFF\xD8\xFF", 3)) return "JPEG";
  if (StartsWith(head, got, "GIF8", 4)) return "GIF";
  if (StartsWith(head, got, "II*\0", 4) || StartsWith(head, got, "MM\0*", 4)) return "TIFF";
  if (StartsWith(head, got, "RIFF", 4) && got >= 12 && std::memcmp(&head[8], "WEBP", 4) == 0) {
    return "WebP";
  }
  // Two letters are weak evidence, so a text of under 18 bytes that begins with BM is not called a
  // BMP.
  if (StartsWith(head, got, "BM", 2) && got >= 18) return "BMP";

  // A file shorter than 32 bytes has left the stream failed, and seeking would not work until that
  // is cleared.
  in.clear();
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  if (size >= static_cast<std::streamoff>(kHeadSize + kFooterSize)) {
    std::array<char, kFooterSize> footer{};
    in.seekg(size - static_cast<std::streamoff>(kFooterSize));
    in.read(footer.data(), footer.size());
    // The signature fills the footer from byte 8 to its end: 17 characters and the closing zero,
    // which sizeof counts, make 18, and 8 + 18 = 26.
    if (in && std::memcmp(&footer[8], kFooterSignature, sizeof kFooterSignature) == 0) {
      return "TGA";
    }
  }
  return PlausibleTgaHeader(head, got) ? "TGA" : "";
}

std::string LooksLikeNote(const std::string& path, ImageFormat expected) {
  const std::string kind = PictureKindOf(path);
  // GIF, TIFF and WebP match no FormatName, so they give a note whatever was expected.
  if (kind.empty() || kind == FormatName(expected)) return {};
  return "; the file looks like a " + kind + " picture";
}

}  // namespace zorel
