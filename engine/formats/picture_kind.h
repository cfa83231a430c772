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

// What the first bytes are like, as words after "it starts like": "a JPEG",
// "a macOS resource file", "a web page", "text"; empty when like nothing
// known. Pictures and the files most often mistaken for them.
std::string StartsLike(const FileEnds& ends);

// "not a PNG picture: it starts like a JPEG", said of a file the reader its
// extension chose (`expected`) refused, when the file plainly is not of that
// kind: it starts like something else, or lacks the kind's signature.
// Empty when it may be a damaged or unusual picture of that kind.
std::string NotThatKind(const FileEnds& ends, ImageFormat expected);

}  // namespace zorel
