#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/formats/image_format.h"

namespace zorel {

// The first and last bytes of a file: enough to tell what kind of picture it
// looks like. Taken before a reader runs, since the loader may give the
// file's pages back while it decodes.
struct FileEnds {
  static constexpr std::size_t kHeadSize = 32;
  static constexpr std::size_t kTailSize = 26;  // a TGA footer

  std::array<std::uint8_t, kHeadSize> head{};
  std::size_t headSize = 0;
  std::array<std::uint8_t, kTailSize> tail{};
  bool hasTail = false;  // the file is long enough for a header and a footer
};

FileEnds EndsOf(std::span<const std::uint8_t> bytes);

// What the content looks like, whatever its name says: "PNG", "JPEG", "BMP",
// "TGA", "GIF", "WebP" or "TIFF"; empty when it looks like none of them. Only
// for messages: TGA has no magic number, so a TGA without footer is
// recognised by a plausible header.
std::string PictureKindOf(const FileEnds& ends);

// "; the file looks like a PNG picture" when the content looks like another
// kind than `expected` (the reader its extension chose); otherwise empty.
std::string LooksLikeNote(const FileEnds& ends, ImageFormat expected);

}  // namespace zorel
