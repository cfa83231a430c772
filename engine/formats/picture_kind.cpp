#include "engine/formats/picture_kind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string_view>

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

// Files often taken for pictures, by their first bytes.
struct OtherFile {
  std::string_view magic;
  const char* words;
};
constexpr OtherFile kOtherFiles[] = {
    // AppleDouble and AppleSingle: the "._" files macOS writes beside a
    // file it copies to another disk or into a zip.
    {std::string_view("\0\x05\x16\x07", 4), "a macOS resource file"},
    {std::string_view("\0\x05\x16\0", 4), "a macOS resource file"},
    {"PK\x03\x04", "a ZIP archive"},
    {"%PDF-", "a PDF document"},
    {"\xEF\xBB\xBF", "text"},  // a UTF-8 byte order mark
};

// A phone's HEIC or AVIF photo: an ISO media file whose brand names one.
std::string IsoMediaPicture(const FileEnds& ends) {
  if (ends.headSize < 12 || std::memcmp(&ends.head[4], "ftyp", 4) != 0) return {};
  const std::string_view brand(reinterpret_cast<const char*>(&ends.head[8]), 4);
  if (brand == "avif" || brand == "avis") return "an AVIF picture";
  if (brand == "heic" || brand == "heix" || brand == "mif1" || brand == "msf1") {
    return "an HEIC picture";
  }
  return {};
}

// A saved web page in place of the picture it showed.
bool IsWebPage(const FileEnds& ends) {
  std::size_t at = 0;
  while (at < ends.headSize && std::isspace(ends.head[at])) ++at;
  std::string start;
  for (; at < ends.headSize && start.size() < 14; ++at) {
    start += static_cast<char>(std::tolower(ends.head[at]));
  }
  return start.starts_with("<!doctype html") || start.starts_with("<html");
}

// Printable ASCII and line breaks only: no picture format starts so.
bool IsText(const FileEnds& ends) {
  if (ends.headSize < 4) return false;
  return std::all_of(ends.head.begin(),
                     ends.head.begin() + static_cast<std::ptrdiff_t>(ends.headSize),
                     [](std::uint8_t c) {
                       return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r';
                     });
}

// Whether the file starts as every file of a kind with a signature does.
bool HasSignature(const FileEnds& ends, ImageFormat format) {
  switch (format) {
    case ImageFormat::kPng:
      return StartsWith(ends, "\x89PNG\r\n\x1a\n", 8);
    case ImageFormat::kJpeg:
      return StartsWith(ends, "\xFF\xD8\xFF", 3);
    case ImageFormat::kBmp:
      return StartsWith(ends, "BM", 2);
    case ImageFormat::kTga:
    case ImageFormat::kNone:
      break;
  }
  return false;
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

std::string StartsLike(const FileEnds& ends) {
  if (const std::string kind = PictureKindOf(ends); !kind.empty()) return "a " + kind;
  for (const OtherFile& other : kOtherFiles) {
    if (StartsWith(ends, other.magic.data(), other.magic.size())) return other.words;
  }
  if (std::string brand = IsoMediaPicture(ends); !brand.empty()) return brand;
  if (IsWebPage(ends)) return "a web page";
  return IsText(ends) ? "text" : "";
}

std::string NotThatKind(const FileEnds& ends, ImageFormat expected) {
  const std::string name = FormatName(expected);
  if (name.empty() || ends.headSize == 0) return {};
  const std::string like = StartsLike(ends);
  if (like == "a " + name) return {};  // one of them, damaged or of a form not read
  const std::string notOne = "not a " + name + " picture: ";
  if (!like.empty()) return notOne + "it starts like " + like;
  // TGA has no signature: a header the reader refuses may be an odd TGA.
  if (expected == ImageFormat::kTga || HasSignature(ends, expected)) return {};
  return notOne + "it starts like no kind of picture";
}

}  // namespace zorel
